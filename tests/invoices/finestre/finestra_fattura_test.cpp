#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "ambiente.h"
#include "core/record/apertura.h"
#include "core/record/parametri.h"
#include "invoices/finestre/finestra_fattura.h"
#include "invoices/registra_fattura.h"

namespace tarvo {
namespace {

using namespace fatture;

class FinestraFatturaTest : public test::ArchiviFatture {
 protected:
  void TearDown() override {
    delete finestra;
    ArchiviFatture::TearDown();
  }
  void apri(Specie s = Specie::FatturaAcquisto) {
    finestra = new FinestraFattura(descrittore(s), Modo::Nuovo);
    finestra->show();
  }
  template <class T = QLineEdit> T* c(const QString& nome) {
    T* w = finestra->findChild<T*>(nome);
    EXPECT_NE(w, nullptr) << nome.toStdString();
    return w;
  }
  QLineEdit* t(const char* nome) { return c(QString::fromLatin1(nome)); }
  QLineEdit* r(const char* nome, int i) { return c(QStringLiteral("%1(%2)").arg(QString::fromLatin1(nome)).arg(i)); }

  QPointer<FinestraFattura> finestra;
};

TEST_F(FinestraFatturaTest, OpensWithItsNamedControlsAndStartValues) {
  apri();
  EXPECT_EQ(finestra->objectName(), QStringLiteral("MCFA"));
  EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Registrazione fattura acquisto"));
  for (const char* n : {"text1", "text8", "Text2", "text3", "text4", "text7", "text5", "text6"}) t(n);
  for (int i = 0; i < RIGHE_GRIGLIA; ++i)
    for (const char* n : {"controp", "imponibile", "codiva", "importoiva"}) r(n, i);
  for (const char* n : {"command1", "command2", "command3", "command4", "Command5"})
    c<QPushButton>(QString::fromLatin1(n));
  EXPECT_EQ(t("text1")->text(), QStringLiteral("__/__/2012"));
  EXPECT_EQ(t("text8")->text(), QStringLiteral("1"));
  EXPECT_EQ(t("text4")->text(), QStringLiteral("Fattura acquisto"));
  EXPECT_TRUE(t("text6")->isReadOnly());
  EXPECT_TRUE(r("importoiva", 4)->isReadOnly());
  auto* combo = c<QComboBox>(QStringLiteral("Combo1"));
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), QStringLiteral("30 gg. rd"));
  EXPECT_EQ(combo->currentIndex(), -1);
}

TEST_F(FinestraFatturaTest, TypingAnInvoiceComputesVatAndTotalAndRegistersIt) {
  apri();
  t("text1")->setText(QStringLiteral("14/03/2012"));
  ASSERT_TRUE(finestra->text1_uscita());
  t("Text2")->setText(QStringLiteral("4711"));
  t("text3")->setText(QStringLiteral("10/03/2012"));
  ASSERT_TRUE(finestra->text3_uscita());
  imposta_contatore(QStringLiteral("prot1"), 36);
  finestra->text7_entrata();
  EXPECT_EQ(t("text7")->text(), QStringLiteral("37"));
  t("text5")->setText(QStringLiteral("FORNITORE SPA"));
  ASSERT_TRUE(finestra->text5_uscita());
  EXPECT_EQ(c<QComboBox>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("30 gg. rd"));
  r("controp", 0)->setText(QStringLiteral("MERCI C/ACQUISTI"));
  ASSERT_TRUE(finestra->controp_uscita(0));
  r("imponibile", 0)->setText(QStringLiteral("100"));
  finestra->imponibile_uscita(0);
  EXPECT_EQ(r("imponibile", 0)->text(), QStringLiteral("100,00"));
  r("codiva", 0)->setText(QStringLiteral("22"));
  ASSERT_TRUE(finestra->codiva_uscita(0));
  EXPECT_EQ(r("importoiva", 0)->text(), QStringLiteral("22,00"));
  EXPECT_EQ(t("text6")->text(), QStringLiteral("122,00"));

  finestra->command1_click();
  EXPECT_EQ(tutti<RecMovContabili>(8).size(), 3u);
  EXPECT_EQ(tutti<RecScadFornitori>(19).size(), 1u);
  for (const char* n : {"Text2", "text3", "text5", "text6", "text7"}) EXPECT_TRUE(t(n)->text().isEmpty()) << n;
  EXPECT_TRUE(r("imponibile", 0)->text().isEmpty());
  EXPECT_EQ(t("text1")->text(), QStringLiteral("14/03/2012"));
  EXPECT_EQ(t("text4")->text(), QStringLiteral("Fattura acquisto"));

  // The supplier's first row is proposed next time.
  t("text5")->setText(QStringLiteral("FORNITORE SPA"));
  ASSERT_TRUE(finestra->text5_uscita());
  EXPECT_EQ(r("controp", 0)->text(), QStringLiteral("MERCI C/ACQUISTI"));
  EXPECT_EQ(r("codiva", 0)->text(), QStringLiteral("22"));
}

TEST_F(FinestraFatturaTest, FieldsRefuseWhatTheyCannotTake) {
  apri();
  t("text5")->setText(QStringLiteral("CLIENTE SRL"));
  EXPECT_FALSE(finestra->text5_uscita());
  r("controp", 1)->setText(QStringLiteral("CLIENTE SRL"));
  EXPECT_FALSE(finestra->controp_uscita(1));
  r("controp", 1)->setText(QStringLiteral("AGENTE NERI"));
  EXPECT_TRUE(finestra->controp_uscita(1));
  r("codiva", 1)->setText(QStringLiteral("XX"));
  EXPECT_FALSE(finestra->codiva_uscita(1));
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(msg.beeps, 3);
  r("imponibile", 1)->setText(QStringLiteral("50"));
  r("codiva", 1)->setText(QStringLiteral("ES"));
  EXPECT_TRUE(finestra->codiva_uscita(1));
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Esente art. 10"));
  EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("CODICE IVA"));
  EXPECT_EQ(t("text6")->text(), QStringLiteral("50,00"));
  t("text8")->clear();
  finestra->registro_uscita();
  EXPECT_EQ(t("text8")->text(), QStringLiteral("1"));
}

}  // namespace
}  // namespace tarvo

namespace tarvo {
namespace {

using namespace fatture;

class FamigliaFinestre : public test::ArchiviFatture {
 protected:
  void TearDown() override {
    delete finestra;
    ArchiviFatture::TearDown();
  }
  QPointer<FinestraFattura> finestra;
};

TEST_F(FamigliaFinestre, EveryKindOpensWithItsOwnFieldsInBothModes) {
  struct Caso {
    Specie specie;
    const char* nuovo;
    const char* revisione;
    const char* registro;
    const char* rif;  // reference number field, nullptr without
    bool protocollo, pagamento;
  };
  const Caso casi[] = {
      {Specie::FatturaAcquisto, "MCFA", "MCFA2", "text8", nullptr, true, true},
      {Specie::NotaCreditoFornitore, "mcca", "mcca2", "Text10", "text8", true, false},
      {Specie::FatturaVendita, "mcfv", "mcfv2", "Text7", nullptr, false, false},
      {Specie::NotaCreditoCliente, "mccv", "mccv2", "Text9", "text7", false, false},
  };
  for (const Caso& c : casi) {
    for (Modo modo : {Modo::Nuovo, Modo::Revisione}) {
      SCOPED_TRACE(c.nuovo);
      msg.mostrati.clear();
      finestra = new FinestraFattura(descrittore(c.specie), modo);
      const bool nuovo = modo == Modo::Nuovo;
      EXPECT_EQ(finestra->objectName(), QString::fromLatin1(nuovo ? c.nuovo : c.revisione));
      EXPECT_NE(finestra->findChild<QLineEdit*>(QString::fromLatin1(c.registro)), nullptr);
      if (c.rif) {
        EXPECT_NE(finestra->findChild<QLineEdit*>(QString::fromLatin1(c.rif)), nullptr);
      }
      EXPECT_EQ(finestra->findChild<QLineEdit*>(QStringLiteral("text7")) != nullptr, c.protocollo || c.rif);
      EXPECT_EQ(finestra->findChild<QComboBox*>(QStringLiteral("Combo1")) != nullptr, c.pagamento && nuovo);
      EXPECT_EQ(finestra->findChild<QWidget*>(QStringLiteral("Check1")) != nullptr, !nuovo);
      EXPECT_EQ(finestra->findChild<QPushButton*>(QStringLiteral("command4"))->text(),
                nuovo ? QStringLiteral("&Annulla") : QStringLiteral("&Elimina"));
      EXPECT_EQ(finestra->findChild<QWidget*>(QStringLiteral("command2")) != nullptr, nuovo);
      // With no registration chosen the revision says so.
      EXPECT_EQ(msg.mostrati.size(), nuovo ? 0u : 1u);
      delete finestra;
    }
  }
}

TEST_F(FamigliaFinestre, TheRevisionWindowShowsTheRegistrationAndClosingChangesNothing) {
  DatiFattura d = fattura_semplice();
  const Esito e = registra_fattura(d, descrittore(Specie::FatturaAcquisto), Modo::Nuovo);
  ASSERT_TRUE(e.registrata);
  registrazione_scelta = e.numero_registrazione;
  finestra = new FinestraFattura(descrittore(Specie::FatturaAcquisto), Modo::Revisione);
  finestra->show();
  EXPECT_TRUE(finestra->caricata());
  EXPECT_EQ(finestra->findChild<QLineEdit*>(QStringLiteral("text5"))->text(), QStringLiteral("FORNITORE SPA"));
  EXPECT_EQ(finestra->findChild<QLineEdit*>(QStringLiteral("text7"))->text(), QStringLiteral("37"));
  EXPECT_EQ(finestra->findChild<QLineEdit*>(QStringLiteral("text6"))->text(), QStringLiteral("122,00"));
  EXPECT_EQ(finestra->findChild<QLineEdit*>(QStringLiteral("imponibile(0)"))->text(), QStringLiteral("100,00"));
  msg.rispondi(RISPOSTA_NO);
  finestra->command4_click();
  EXPECT_TRUE(finestra);
  finestra->close();
  EXPECT_EQ(tutti<RecMovContabili>(8).size(), 3u);
  EXPECT_EQ(tutti<RecIvaAcquisti>(6).size(), 1u);
}

TEST_F(FamigliaFinestre, TheDescriptionCompletesFromTheRememberedOnesOnlyInANewRegistration) {
  QString ricordata = QStringLiteral("Fattura acquisto merci");
  memorizza_descrizione(ricordata);
  param_lettura.completamento_descrizioni = 1;
  for (Modo modo : {Modo::Nuovo, Modo::Revisione}) {
    const bool nuovo = modo == Modo::Nuovo;
    SCOPED_TRACE(nuovo ? "nuovo" : "revisione");
    finestra = new FinestraFattura(descrittore(Specie::FatturaAcquisto), modo);
    auto* text4 = finestra->findChild<QLineEdit*>(QStringLiteral("text4"));
    ASSERT_NE(text4, nullptr);
    text4->clear();
    for (const QChar ch : QStringLiteral("Fat")) {
      QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QCoreApplication::sendEvent(text4, &k);
    }
    EXPECT_EQ(text4->text(), nuovo ? ricordata : QStringLiteral("Fat"));
    EXPECT_EQ(text4->selectedText(), nuovo ? ricordata.mid(3) : QString());
    delete finestra;
  }
  param_lettura.completamento_descrizioni = 0;
}

}  // namespace
}  // namespace tarvo
