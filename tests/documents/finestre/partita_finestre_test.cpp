// An invoice issued in "Emissione documenti" and collected in "Incasso
// fattura" leaves no open item in "Estratto Conto": the invoice's line and
// its collection's fall into one item, settled.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <memory>

#include "accounts/finestre/campo_conto.h"
#include "ambiente_documenti.h"
#include "collections/finestre/mcif.h"
#include "core/base/globali.h"
#include "documents/finestre/emdoc.h"
#include "reports/estratto_conto.h"
#include "reports/finestre/vec.h"
#include "shell/apertura_finestre.h"
#include "support/passeggiata.h"

namespace tarvo::test {
namespace {

class PartitaFinestre : public ArchiviDocumenti {
 protected:
  void SetUp() override {
    ArchiviDocumenti::SetUp();
    crea(51);
    imposta_apertura_per_nome([](const QString&, bool) { return true; });
    imposta_contatore(QStringLiteral("fv1"), 5);
  }
  void TearDown() override {
    imposta_apertura_per_nome(nullptr);
    param_lettura = RecParametri{};
    ArchiviDocumenti::TearDown();
  }
  template <class T> static T* c(QWidget* f, const char* nome) {
    T* w = f->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
  }
  template <class F> static void mostra(F* f) {
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    f->activateWindow();
    lascia_correre();
  }
};

TEST_F(PartitaFinestre, AnIssuedInvoiceCollectedInFullLeavesNoOpenItem) {
  {
    // Invoice 6 for 36,60: one article row of 30,00 at 22 %.
    auto e = std::make_unique<EMDOC>();
    mostra(e.get());
    e->entra_numero();
    e->lascia_numero();
    c<QLineEdit>(e.get(), "text7")->setText(QStringLiteral("CLIENTE SRL"));
    e->lascia_parte();
    c<QTabWidget>(e.get(), "TabPro1")->setCurrentIndex(1);
    lascia_correre();
    c<QLineEdit>(e.get(), "codice(1)")->setFocus();
    lascia_correre();
    digita_nel_fuoco(QStringLiteral("A1\t1\t30\t"));
    premi_mnemonico(c<QAbstractButton>(e.get(), "Command1"));
    ASSERT_EQ(tutti<RecDocumento>(12).size(), 1u);
    EXPECT_EQ(tutti<RecDocumento>(12)[0].numero[6], QStringLiteral("00006"));
  }
  msg.mostrati.clear();
  {
    // Collected from the list of the customer's open instalments.
    auto f = std::make_unique<FinestraIncasso>(TipoIncasso::Incasso);
    mostra(f.get());
    auto* cliente = c<CampoConto>(f.get(), "text5");
    cliente->setText(QStringLiteral("CLIENTE SRL"));
    Q_EMIT cliente->ricerca_richiesta();
    auto* lista = c<QListWidget>(f.get(), "List1");
    ASSERT_EQ(lista->count(), 1);
    lista->setCurrentRow(0);
    f->List1_dblclick();
    EXPECT_EQ(c<QLineEdit>(f.get(), "nfatt(0)")->text(), QStringLiteral("6"));
    c<QLineEdit>(f.get(), "text1")->setText(QStringLiteral("20/03/2012"));
    c<QLineEdit>(f.get(), "Text2")->setText(QStringLiteral("7"));
    c<QLineEdit>(f.get(), "text7")->setText(QStringLiteral("SERVIZI"));
    f->command1_click();
    EXPECT_TRUE(msg.mostrati.empty()) << msg.mostrati.front().testo.toStdString();
  }
  const auto righe = tutti<RecMovContabili>(8);
  ASSERT_EQ(righe.size(), 5u);  // the invoice's three lines, the collection's two
  {
    auto s = std::make_unique<vec>();
    mostra(s.get());
    auto* cliente = c<CampoConto>(s.get(), "text1");
    cliente->setText(QStringLiteral("CLIENTE SRL"));
    Q_EMIT cliente->ricerca_richiesta();
    EXPECT_EQ(s->righe(), QStringList{});
    c<QRadioButton>(s.get(), "Option2")->click();
    ASSERT_EQ(s->righe().size(), 3);  // one item: a separator, the invoice, the collection
    EXPECT_EQ(s->righe()[0], QStringLiteral(" "));
  }
  const std::optional<std::vector<RigaEstratto>> storico = estratto_conto(QStringLiteral("00102"), ModoEstratto::Storico);
  ASSERT_TRUE(storico.has_value());
  for (const RigaEstratto& r : *storico) {
    if (!r.separatore) {
      // The customer, the invoice's date (today's, as the window proposes
      // it) and its number in six digits.
      EXPECT_EQ(r.riga.chiave_partita.toStdString(), "0010220120315000006");
    }
  }
}

}  // namespace
}  // namespace tarvo::test
