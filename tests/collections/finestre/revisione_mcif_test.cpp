#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "accounts/finestre/campo_importo.h"
#include "collections/finestre/ambiente_finestre_incassi.h"
#include "collections/finestre/mcif.h"
#include "collections/finestre/registra.h"
#include "core/base/globali.h"
#include "shell/registro_finestre.h"

namespace tarvo {
namespace {

// A collection registered as 1234 and a payment as 1236, opened in their
// revision windows.
class FinestraRevisioneIncassi : public test::FinestreIncassi {
 protected:
  void SetUp() override {
    FinestreIncassi::SetUp();
    rata(17, QStringLiteral("00000001"), QStringLiteral("00012"), QStringLiteral("20230110"),
         QStringLiteral("00300"), 100, QStringLiteral("20230228"));
    rata(19, QStringLiteral("00000007"), QStringLiteral("2023000012"), QStringLiteral("20230105"),
         QStringLiteral("00200"), 50, QStringLiteral("20230205"));
    Incasso m = incasso(QStringLiteral("Cliente Bianchi"));
    riga(m, 0, QStringLiteral("12"), QStringLiteral("10/01/2023"), 100, QStringLiteral("28/02/2023"));
    ASSERT_TRUE(registra_incasso(TipoIncasso::Incasso, m).registrato);
    Incasso p = incasso(QStringLiteral("Fornitore Rossi"));
    p.contropartita = QStringLiteral("Banca");
    riga(p, 0, QStringLiteral("12"), QStringLiteral("05/01/2023"), 50, QStringLiteral("05/02/2023"));
    ASSERT_TRUE(registra_incasso(TipoIncasso::Pagamento, p).registrato);
    msg.mostrati.clear();
  }
  FinestraIncasso* apri(TipoIncasso t, const char* numero) {
    return mostra(new FinestraIncasso(t, QString::fromLatin1(numero)));
  }
};

TEST_F(FinestraRevisioneIncassi, BothKindsOpenOnTheRegistrationAndClosingChangesNothing) {
  registra_finestre_collections();
  struct Caso {
    TipoIncasso tipo;
    const char *numero, *nome, *titolo, *etichetta, *parte, *contropartita, *importo;
  } casi[] = {
      {TipoIncasso::Incasso, "1234", "MCIF2", "Revisione incasso fattura", "Cliente:", "Cliente Bianchi", "Cassa",
       "100,00"},
      {TipoIncasso::Pagamento, "1236", "MCPF2", "Revisione pagamento fattura", "Fornitore:", "Fornitore Rossi",
       "Banca", "50,00"},
  };
  const Istantanea prima = istantanea();
  for (const Caso& k : casi) {
    EXPECT_TRUE(finestra_registrata(QString::fromLatin1(k.nome)));
    apri(k.tipo, k.numero);
    EXPECT_EQ(finestra->objectName(), QString::fromLatin1(k.nome));
    EXPECT_EQ(finestra->windowTitle(), QString::fromLatin1(k.titolo));
    EXPECT_EQ(c<QLabel>("Label5")->text(), QString::fromLatin1(k.etichetta));
    EXPECT_EQ(c<QLineEdit>("text1")->text(), QStringLiteral("20/03/2023"));
    EXPECT_EQ(c<QLineEdit>("Text2")->text(), QStringLiteral("12"));
    EXPECT_EQ(c<QLineEdit>("text5")->text(), QString::fromLatin1(k.parte));
    EXPECT_EQ(c<QLineEdit>("text7")->text(), QString::fromLatin1(k.contropartita));
    EXPECT_EQ(c<QLineEdit>("text6")->text(), QString::fromLatin1(k.importo));
    EXPECT_EQ(c<QLineEdit>("nfatt(0)")->text(), QStringLiteral("12"));
    EXPECT_EQ(c<QPushButton>("command1")->text(), QStringLiteral("&Registra"));
    EXPECT_EQ(c<QPushButton>("command4")->text(), QStringLiteral("&Elimina"));
    for (const char* n : {"text3", "text4", "dfatt(9)", "impfatt(5)", "abbuono(9)"})
      EXPECT_NE(finestra->findChild<QWidget*>(QString::fromLatin1(n)), nullptr) << n;
    // No due dates, no open-instalment list, no new-account buttons.
    for (const char* n : {"dscad(0)", "List1", "Command2", "Command3", "Command5"})
      EXPECT_EQ(finestra->findChild<QWidget*>(QString::fromLatin1(n)), nullptr) << n;
    finestra->close();
    delete finestra;
  }
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(differenze(istantanea(), prima), QStringList());
}

TEST_F(FinestraRevisioneIncassi, RegistraRegistersAgainAndAnUntouchedRowDateMaskReachesNoKey) {
  FinestraIncasso* f = apri(TipoIncasso::Pagamento, "1236");
  // A row date entered and left without typing shows only the mask; the row
  // names no invoice (a payment on account).
  c<QLineEdit>("nfatt(0)")->clear();
  c<QLineEdit>("dfatt(0)")->setText(maschera_data);
  f->command1_click();
  EXPECT_FALSE(finestra && finestra->isVisible()) << (msg.mostrati.empty() ? std::string() : msg.mostrati.back().testo.toStdString());
  EXPECT_TRUE(leggi_righe_registrazione(QStringLiteral("1236"), 0).empty());
  const std::vector<RecMovContabili> righe = leggi_righe_registrazione(QStringLiteral("1238"), 0);
  ASSERT_EQ(righe.size(), 2u);
  for (const RecMovContabili& r : righe) EXPECT_FALSE(r.chiave_partita.contains(QLatin1Char('_'))) << r.chiave_partita.toStdString();
  const std::vector<RecRigaRegistrazione> copie = leggi_copie_righe(QStringLiteral("1238"));
  ASSERT_EQ(copie.size(), 1u);
  EXPECT_TRUE(copie[0].colonna2.isEmpty());
}

TEST_F(FinestraRevisioneIncassi, EliminaDeletesOnlyAfterYes) {
  FinestraIncasso* f = apri(TipoIncasso::Incasso, "1234");
  msg.rispondi(RISPOSTA_NO);
  c<QPushButton>("command4")->click();
  EXPECT_TRUE(finestra->isVisible());
  EXPECT_EQ(leggi_righe_registrazione(QStringLiteral("1234"), 0).size(), 2u);
  msg.rispondi(RISPOSTA_SI);
  f->command4_click();
  EXPECT_FALSE(finestra && finestra->isVisible());
  EXPECT_TRUE(leggi_righe_registrazione(QStringLiteral("1234"), 0).empty());
  EXPECT_EQ(saldo(TipoIncasso::Incasso, QStringLiteral("00000001")), QString());
}

}  // namespace
}  // namespace tarvo
