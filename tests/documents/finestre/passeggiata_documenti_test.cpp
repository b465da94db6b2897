// "Emissione documenti" walked: an invoice with a customer and an article
// row, a shipping date that is no date ("31/02"), then the "Documento" tab,
// a click on "&Registra", its mnemonic (a menu opened before it too, or the
// date left by Tab or the tab first), each message closed by Esc, Enter or a
// click: no document stored, the date's page in front with the focus in the
// date, one message.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabWidget>
#include <memory>

#include "ambiente_documenti.h"
#include "core/base/globali.h"
#include "documents/finestre/emdoc.h"
#include "shell/apertura_finestre.h"
#include "support/passeggiata.h"

namespace tarvo::test {
namespace {

class PasseggiataDocumenti : public ArchiviDocumenti {
 protected:
  void SetUp() override {
    ArchiviDocumenti::SetUp();
    imposta_apertura_per_nome([](const QString&, bool) { return true; });
    imposta_contatore(QStringLiteral("fv1"), 2);
  }
  void TearDown() override {
    imposta_apertura_per_nome(nullptr);
    param_lettura = RecParametri{};
    ArchiviDocumenti::TearDown();
  }

  // An invoice with its number, its customer and one article row, typed as
  // the fields' handlers take them.
  static QWidget* apri() {
    auto* e = new EMDOC;
    e->setAttribute(Qt::WA_DeleteOnClose, false);
    e->show();
    e->activateWindow();
    lascia_correre();
    e->entra_numero();
    e->lascia_numero();
    e->findChild<QLineEdit*>(QStringLiteral("text7"))->setText(QStringLiteral("CLIENTE SRL"));
    e->lascia_parte();
    auto* pagine = e->findChild<QTabWidget*>(QStringLiteral("TabPro1"));
    pagine->setCurrentIndex(1);
    lascia_correre();
    e->findChild<QLineEdit*>(QStringLiteral("codice(1)"))->setFocus();
    lascia_correre();
    digita_nel_fuoco(QStringLiteral("A1\t2\t1,5\t"));
    return e;
  }
};

TEST_F(PasseggiataDocumenti, AShippingDateThatIsNoDateIsNeverStored) {
  // The invoice as filled is stored by the mnemonic.
  {
    std::unique_ptr<QWidget> w(apri());
    premi_mnemonico(w->findChild<QAbstractButton*>(QStringLiteral("Command1")));
    ASSERT_EQ(tutti<RecDocumento>(12).size(), 1u);
    msg.mostrati.clear();
  }
  const QStringList difetti = cammina_tutto(&apri, {"datatrasporto", "31022012", "Command1", {12}}, msg);
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
}

// The customer renamed by another station between its choice and
// "&Registra": "Non è stato inserito il cliente/fornitore", as the
// registration tells a name the chart does not hold (never a beep alone),
// once; nothing stored, the customer's field with the focus.
TEST_F(PasseggiataDocumenti, ACustomerRenamedMeanwhileIsToldAsTheRegistrationTellsIt) {
  std::unique_ptr<QWidget> w(apri());
  {
    RecPianoConti p;
    ASSERT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, QStringLiteral("00102"), p), vmx::OK);
    p.ragione_sociale = QStringLiteral("CLIENTE NUOVO SRL");
    metti(han_pc, QStringLiteral("00102"), p);
  }
  msg.mostrati.clear();
  auto* registra = w->findChild<QAbstractButton*>(QStringLiteral("Command1"));
  for (int volta = 0; volta < 2; ++volta) {
    SCOPED_TRACE(volta);
    premi_mnemonico(registra);
    if (!w->isActiveWindow()) {
      w->activateWindow();
      lascia_correre();
    }
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Non è stato inserito il cliente/fornitore"));
    EXPECT_TRUE(tutti<RecDocumento>(12).empty());
    EXPECT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit*>(QStringLiteral("text7")));
  }
}

}  // namespace
}  // namespace tarvo::test
