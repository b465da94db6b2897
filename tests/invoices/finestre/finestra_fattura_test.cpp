#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "ambiente.h"
#include "duedates/finestre/campi.h"
#include "support/dal_desktop.h"
#include "support/date_digitate.h"
#include "support/tastiera.h"
#include "support/locali.h"
#include "core/record/apertura.h"
#include "core/record/parametri.h"
#include "invoices/finestre/finestra_fattura.h"
#include "invoices/finestre/griglia_iva.h"
#include "invoices/registra_fattura.h"
#include "shell/apertura_finestre.h"

namespace tarvo {
namespace {

using namespace fatture;

class FinestraFatturaTest : public test::ArchiviFatture {
 protected:
  void TearDown() override {
    delete finestra;
    ArchiviFatture::TearDown();
  }
  // The window opened as the desktop opens it, active: a field that
  // refused its value takes the focus back only in the active window.
  void apri(Specie s = Specie::FatturaAcquisto) {
    finestra = new FinestraFattura(descrittore(s), Modo::Nuovo);
    finestra->show();
    finestra->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(finestra->isActiveWindow());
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
  EXPECT_EQ(t("text1")->displayText(), QStringLiteral("__/__/2012"));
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
  for (const char* n : {"Text2", "text5", "text6", "text7"}) EXPECT_TRUE(t(n)->text().isEmpty()) << n;
  EXPECT_EQ(t("text3")->displayText(), QStringLiteral("__/__/____"));
  EXPECT_TRUE(r("imponibile", 0)->text().isEmpty());
  EXPECT_EQ(t("text1")->displayText(), QStringLiteral("14/03/2012"));
  EXPECT_EQ(t("text4")->text(), QStringLiteral("Fattura acquisto"));

  // The supplier's first row is proposed next time.
  t("text5")->setText(QStringLiteral("FORNITORE SPA"));
  ASSERT_TRUE(finestra->text5_uscita());
  EXPECT_EQ(r("controp", 0)->text(), QStringLiteral("MERCI C/ACQUISTI"));
  EXPECT_EQ(r("codiva", 0)->text(), QStringLiteral("22"));
}

// "Aggiorna scheda" stores the payment condition shown on the party's card;
// a write the record manager refuses (full disk, disk error, busy) is told
// with a beep and a message, and the card keeps what it had.
TEST_F(FinestraFatturaTest, AggiornaSchedaToldWhenTheWriteFails) {
  apri();
  t("text5")->setText(QStringLiteral("FORNITORE SPA"));
  ASSERT_TRUE(finestra->text5_uscita());
  c<QComboBox>(QStringLiteral("Combo1"))->setCurrentIndex(1);
  auto condizione = [] {
    RecPianoConti conto;
    EXPECT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, QStringLiteral("00100"), conto), vmx::OK);
    return conto.condizione_pagamento;
  };
  for (const vmx::Status guasto : {vmx::DISCO_PIENO, vmx::DISCO, vmx::OCCUPATO}) {
    SCOPED_TRACE(guasto);
    msg.mostrati.clear();
    msg.beeps = 0;
    vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("pc"), guasto);
    c<QPushButton>(QStringLiteral("Command5"))->click();
    vmx::nessun_guasto();
    EXPECT_GE(msg.beeps, 1);
    EXPECT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(condizione(), QStringLiteral("30 gg. rd"));
  }
  msg.mostrati.clear();
  c<QPushButton>(QStringLiteral("Command5"))->click();
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(condizione(), QStringLiteral("60 gg. 2 rate rd"));
}

// The message box as the desktop shows it: a window of its own that takes
// the activation while it is up; when it goes, the window under it gets the
// activation back later, as the desktop hands it back.
class MessaggiInFinestra : public test::MessaggiScriptati {
 public:
  int mostra(const QString& testo, int stile, const QString& titolo) override {
    const int risposta = MessaggiScriptati::mostra(testo, stile, titolo);
    QWidget finestra;
    finestra.show();
    finestra.activateWindow();
    QCoreApplication::processEvents();
    return risposta;
  }
};

// Registered without a protocol, the purchase invoice says so; with the
// message gone the window puts the next protocol into the field, selected
// whatever brought the focus back, and a click into it before typing keeps
// it selected: the key typed is the protocol stored.
TEST_F(FinestraFatturaTest, TheProtocolProposedAfterItsMessageIsReplacedByTheKeyTyped) {
  apri();
  finestra->activateWindow();
  QCoreApplication::processEvents();
  ASSERT_TRUE(finestra->isActiveWindow());
  t("text1")->setText(QStringLiteral("14/03/2012"));
  ASSERT_TRUE(finestra->text1_uscita());
  t("Text2")->setText(QStringLiteral("4711"));
  t("text3")->setText(QStringLiteral("10/03/2012"));
  ASSERT_TRUE(finestra->text3_uscita());
  t("text5")->setText(QStringLiteral("FORNITORE SPA"));
  ASSERT_TRUE(finestra->text5_uscita());
  r("controp", 0)->setText(QStringLiteral("MERCI C/ACQUISTI"));
  r("imponibile", 0)->setText(QStringLiteral("100,00"));
  r("codiva", 0)->setText(QStringLiteral("22"));
  ASSERT_TRUE(finestra->codiva_uscita(0));
  finestra->calcola_totale();
  {
    MessaggiInFinestra messaggi_desktop;
    c<QPushButton>(QStringLiteral("command1"))->click();
    ASSERT_EQ(messaggi_desktop.mostrati.size(), 1u);
    EXPECT_EQ(messaggi_desktop.mostrati[0].testo, QStringLiteral("NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO"));
  }
  imposta_messaggi(&msg);
  QCoreApplication::processEvents();
  EXPECT_FALSE(finestra->isActiveWindow());  // the desktop has not handed it back yet
  // Handed back; the loop runs on before the user looks or types.
  finestra->activateWindow();
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  QLineEdit* protocollo = t("text7");
  ASSERT_EQ(QApplication::focusWidget(), protocollo);
  EXPECT_EQ(protocollo->text(), QStringLiteral("1"));
  EXPECT_EQ(protocollo->selectedText(), QStringLiteral("1"));
  test::clic(protocollo, QPoint(protocollo->width() / 2, protocollo->height() / 2), false);
  test::digita(protocollo, QStringLiteral("1"));
  EXPECT_EQ(protocollo->text(), QStringLiteral("1"));
  c<QPushButton>(QStringLiteral("command1"))->click();
  const auto giornale = tutti<RecMovContabili>(8);
  ASSERT_EQ(giornale.size(), 3u);
  for (const auto& m : giornale) EXPECT_EQ(m.protocollo, QStringLiteral("00001"));
  EXPECT_EQ(msg.mostrati.size(), 0u);
}

// The window goes while a field of its holds the focus: the grid's handler
// and its total must not run on the window half destroyed (the sanitizer
// pass sees it if they do).
TEST_F(FinestraFatturaTest, GoingWithTheFocusInAFieldCallsNoHandler) {
  for (const char* campo : {"imponibile(0)", "codiva(0)", "text7"}) {
    SCOPED_TRACE(campo);
    apri();
    finestra->activateWindow();
    QCoreApplication::processEvents();
    auto* e = t(campo);
    e->setFocus();
    QCoreApplication::processEvents();
    e->setText(QStringLiteral("22"));
    delete finestra;
    QCoreApplication::processEvents();
  }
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


// The party's remembered first row put into row 0 over what it held: the
// row's VAT follows as leaving the code would give it, silently, and the
// total follows the rows; what "&Registra" works out again before it stores
// (GrigliaIva::ricalcola) then changes nothing on the screen. A VAT unlocked
// and typed stands while the code stays and follows a code that changes; a
// code the row refuses changes nothing (the confirmation refuses it aloud);
// a row with nothing typed leaves the total empty.
TEST_F(FinestraFatturaTest, TheRememberedRowProposedShowsTheVatAndTotalThatAreStored) {
  const struct {
    const char* nome;
    Specie specie;
    bool righe;           // row 0 typed first: "SERVIZI" 200,00 at "10"
    const char* a_mano;   // a VAT unlocked and typed in row 0 (nullptr: none)
    const char* ricordato;  // the remembered code
    const char* iva;      // row 0's VAT shown once the party is left
    const char* totale;
  } casi[] = {
      {"code changed", Specie::FatturaVendita, true, nullptr, "22", "44,00", "244,00"},
      {"VAT typed, code changed", Specie::FatturaVendita, true, "25", "22", "44,00", "244,00"},
      {"VAT typed, code the same", Specie::FatturaVendita, true, "25", "10", "25,00", "225,00"},
      {"rate 0", Specie::FatturaVendita, true, nullptr, "ES", "", "200,00"},
      {"non-deductible, refused in sales", Specie::FatturaVendita, true, nullptr, "IN", "20,00", "220,00"},
      {"non-deductible, taken in purchases", Specie::FatturaAcquisto, true, nullptr, "IN", "44,00", "244,00"},
      {"nothing typed", Specie::FatturaVendita, false, nullptr, "22", "", ""},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const Descrittore& k = descrittore(caso.specie);
    const QString parte = k.acquisto ? QStringLiteral("00100") : QStringLiteral("00102");
    RecUltimaContropartita ricordo;
    ricordo.contropartita = QStringLiteral("00050");
    ricordo.codice_iva = QLatin1String(caso.ricordato);
    apri_nx();
    ASSERT_EQ(scrivi(han_nx, QLatin1String(k.prefisso_nx_letto) + parte, ricordo, vmx::PUT_SOSTITUISCI), vmx::OK);
    chiudi_nx();
    apri(caso.specie);
    if (caso.righe) {
      r("controp", 0)->setText(QStringLiteral("SERVIZI"));
      ASSERT_TRUE(finestra->controp_uscita(0));
      r("imponibile", 0)->setText(QStringLiteral("200"));
      finestra->imponibile_uscita(0);
      r("codiva", 0)->setText(QStringLiteral("10"));
      ASSERT_TRUE(finestra->codiva_uscita(0));
      ASSERT_EQ(t("text6")->text(), QStringLiteral("220,00"));
    }
    if (caso.a_mano) {
      finestra->importoiva_sblocca(0);
      r("importoiva", 0)->setText(QLatin1String(caso.a_mano));
      finestra->importoiva_uscita(0);
    }
    msg.beeps = 0;
    t("text5")->setText(k.acquisto ? QStringLiteral("FORNITORE SPA") : QStringLiteral("CLIENTE SRL"));
    ASSERT_TRUE(finestra->text5_uscita());
    EXPECT_EQ(r("controp", 0)->text(), QStringLiteral("MERCI C/ACQUISTI"));
    EXPECT_EQ(r("codiva", 0)->text(), QLatin1String(caso.ricordato));
    EXPECT_EQ(r("importoiva", 0)->text(), QLatin1String(caso.iva));
    EXPECT_EQ(t("text6")->text(), QLatin1String(caso.totale));
    EXPECT_EQ(msg.beeps, 0);
    EXPECT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();
    // What the confirmation works out before it stores.
    finestra->griglia()->ricalcola();
    EXPECT_EQ(r("importoiva", 0)->text(), QLatin1String(caso.iva));
    EXPECT_EQ(t("text6")->text(), QLatin1String(caso.totale));
    delete finestra;
  }
}

// At "&Registra" the typed dates and numbers are read once: a text that is
// not a date or a number is refused there with the message a wrong value of
// that field gets, the focus on it and nothing written; a field with nothing
// typed goes on to the checks of a missing value, and a document date left
// as the bare mask takes the registration date.
TEST_F(FinestraFatturaTest, TextsThatDoNotReadAreRefusedAtTheConfirmation) {
  struct Caso {
    Specie specie;
    const char* campo;     // nullptr: the form as filled
    const char* testo;
    const char* messaggio;  // nullptr: registered
    const char* fuoco;
    const char* data_documento;  // registered: the register row's document date
  };
  const char* const DATA = "La data inserita non è valida";
  const Caso casi[] = {
      {Specie::FatturaAcquisto, nullptr, nullptr, nullptr, nullptr, "10/03/2012"},
      {Specie::FatturaAcquisto, "text3", "__/__/2012", nullptr, nullptr, "14/03/2012"},
      {Specie::FatturaAcquisto, "text1", "31/04/2012", DATA, "text1", nullptr},
      {Specie::FatturaAcquisto, "text1", "1_/03/2012", DATA, "text1", nullptr},
      {Specie::FatturaAcquisto, "text1", "__/__/____", "NON E' STATA INSERITA LA DATA DI REGISTRAZIONE", "text1",
       nullptr},
      {Specie::FatturaAcquisto, "text3", "30/02/2012", DATA, "text3", nullptr},
      {Specie::FatturaAcquisto, "text3", "10/03/20__", DATA, "text3", nullptr},
      {Specie::FatturaAcquisto, "text8", "x", "Il registro iva deve essere un numero da 1 a 9", "text8", nullptr},
      {Specie::FatturaAcquisto, "Text2", "12A", "Il numero del documento può avere al massimo sei cifre", "Text2",
       nullptr},
      {Specie::FatturaAcquisto, "text7", "3 7", "Il protocollo può avere al massimo cinque cifre", "text7", nullptr},
      // The total is the rows' sum, worked out again at the confirmation.
      {Specie::FatturaAcquisto, "imponibile(0)", "", "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA", "text6",
       nullptr},
      {Specie::NotaCreditoFornitore, nullptr, nullptr, nullptr, nullptr, "10/03/2012"},
      {Specie::NotaCreditoFornitore, "text8", "4-1",
       "Il numero della fattura di riferimento può avere al massimo sei cifre", "text8", nullptr},
      {Specie::NotaCreditoFornitore, "Text9", "29/02/2011", DATA, "Text9", nullptr},
      {Specie::NotaCreditoFornitore, "Text9", "__/__/2012",
       "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (DATA FATTURA)", "Text9", nullptr},
  };
  int numero = 100;
  for (const Caso& c : casi) {
    const Descrittore& k = descrittore(c.specie);
    SCOPED_TRACE(std::string(k.finestra) + " " + (c.campo ? c.campo : "") + " " + (c.testo ? c.testo : ""));
    apri(c.specie);
    ++numero;
    t("text1")->setText(QStringLiteral("14/03/2012"));
    t("Text2")->setText(QString::number(numero));
    t("text3")->setText(QStringLiteral("10/03/2012"));
    t("text7")->setText(QString::number(numero));
    t("text5")->setText(QStringLiteral("FORNITORE SPA"));
    if (k.nota_credito) {
      t(k.nomi.rif_numero)->setText(QStringLiteral("4711"));
      t(k.nomi.rif_data)->setText(QStringLiteral("10/02/2012"));
    }
    r("controp", 0)->setText(QStringLiteral("MERCI C/ACQUISTI"));
    r("imponibile", 0)->setText(QStringLiteral("100,00"));
    r("codiva", 0)->setText(QStringLiteral("22"));
    r("importoiva", 0)->setText(QStringLiteral("22,00"));
    t("text6")->setText(QStringLiteral("122,00"));
    if (c.campo) t(c.campo)->setText(QString::fromUtf8(c.testo));
    msg.mostrati.clear();
    const size_t righe = tutti<RecMovContabili>(8).size();
    finestra->command1_click();
    if (c.messaggio) {
      EXPECT_EQ(tutti<RecMovContabili>(8).size(), righe);
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.messaggio));
      QCoreApplication::processEvents();
      ASSERT_NE(finestra->focusWidget(), nullptr);
      EXPECT_EQ(finestra->focusWidget()->objectName(), QString::fromLatin1(c.fuoco));
    } else {
      EXPECT_TRUE(msg.mostrati.empty());
      EXPECT_EQ(tutti<RecMovContabili>(8).size(), righe + 3);
      EXPECT_EQ(tutti<RecIvaAcquisti>(6).back().data_documento, QString::fromLatin1(c.data_documento));
    }
    delete finestra;
  }
  EXPECT_TRUE(libero(QStringLiteral("mc")));
}

TEST_F(FinestraFatturaTest, AmountsTypedAreStoredTheSameUnderAnySystemLocale) {
  // What one registration stored: the register row, the party line and the
  // kept row of the grid.
  struct Memorizzato {
    double imponibile, imposta, avere_fornitore;
    QString tenuto;
    bool operator==(const Memorizzato&) const = default;
  };
  std::vector<Memorizzato> memorizzati;
  int documento = 100;
  for (const QLocale& locale : test::locali_di_sistema()) {
    SCOPED_TRACE(locale.name().toStdString());
    QLocale::setDefault(locale);
    apri();
    t("text1")->setText(QStringLiteral("14/03/2012"));
    ASSERT_TRUE(finestra->text1_uscita());
    t("Text2")->setText(QString::number(++documento));
    t("text3")->setText(QStringLiteral("10/03/2012"));
    finestra->text7_entrata();
    t("text5")->setText(QStringLiteral("FORNITORE SPA"));
    ASSERT_TRUE(finestra->text5_uscita());
    r("controp", 0)->setText(QStringLiteral("MERCI C/ACQUISTI"));
    test::digita(r("imponibile", 0), QStringLiteral("1.740,5"));
    finestra->imponibile_uscita(0);
    EXPECT_EQ(r("imponibile", 0)->text(), QStringLiteral("1.740,50"));
    r("codiva", 0)->setText(QStringLiteral("22"));
    ASSERT_TRUE(finestra->codiva_uscita(0));
    EXPECT_EQ(r("importoiva", 0)->text(), QStringLiteral("382,91"));
    EXPECT_EQ(t("text6")->text(), QStringLiteral("2.123,41"));
    const size_t righe = tutti<RecIvaAcquisti>(6).size();
    finestra->command1_click();
    const auto iva = tutti<RecIvaAcquisti>(6);
    ASSERT_EQ(iva.size(), righe + 1);
    const auto giornale = tutti<RecMovContabili>(8);
    const auto tenute = tutti<RecRigaRegistrazione>(25);
    ASSERT_FALSE(giornale.empty());
    ASSERT_FALSE(tenute.empty());
    const RecMovContabili& fornitore = giornale[giornale.size() - 3];
    memorizzati.push_back({iva.back().imponibile, iva.back().imposta, fornitore.avere, tenute.back().colonna2});
    delete finestra;
  }
  ASSERT_EQ(memorizzati.size(), 2u);
  EXPECT_EQ(memorizzati[0], memorizzati[1]);
  EXPECT_EQ(memorizzati[0], (Memorizzato{1740.5, 382.91, 2123.41, QStringLiteral("1.740,50")}));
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
    bool totale_digitabile;  // else the rows' sum, read-only
  };
  const Caso casi[] = {
      {Specie::FatturaAcquisto, "MCFA", "MCFA2", "text8", nullptr, true, true, false},
      {Specie::NotaCreditoFornitore, "mcca", "mcca2", "Text10", "text8", true, false, false},
      {Specie::FatturaVendita, "mcfv", "mcfv2", "Text7", nullptr, false, false, true},
      {Specie::NotaCreditoCliente, "mccv", "mccv2", "Text9", "text7", false, false, true},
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
      auto* totale = finestra->findChild<QLineEdit*>(QStringLiteral("text6"));
      EXPECT_EQ(totale->isReadOnly(), !c.totale_digitabile);
      EXPECT_EQ(totale->focusPolicy(), Qt::ClickFocus);
      // With no registration chosen the revision says so.
      EXPECT_EQ(msg.mostrati.size(), nuovo ? 0u : 1u);
      delete finestra;
    }
  }
}

// The number, register, protocol and reference fields take digits: any
// other character typed is dropped with a beep; a digit goes in silently.
TEST_F(FamigliaFinestre, DigitFieldsDropAnotherCharacterWithABeep) {
  struct Caso {
    Specie specie;
    std::vector<const char*> campi;
  };
  const Caso casi[] = {
      {Specie::FatturaAcquisto, {"text8", "Text2", "text7"}},
      {Specie::NotaCreditoFornitore, {"Text10", "Text2", "text7", "text8"}},
      {Specie::FatturaVendita, {"Text7", "Text2"}},
      {Specie::NotaCreditoCliente, {"Text9", "Text2", "text7"}},
  };
  auto tasto = [](QWidget* w, Qt::Key k, const QString& testo) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, testo);
    QCoreApplication::sendEvent(w, &e);
  };
  for (const Caso& c : casi) {
    finestra = new FinestraFattura(descrittore(c.specie), Modo::Nuovo);
    for (const char* nome : c.campi) {
      SCOPED_TRACE(nome);
      auto* w = finestra->findChild<QLineEdit*>(QString::fromLatin1(nome));
      ASSERT_NE(w, nullptr);
      w->clear();
      msg.beeps = 0;
      tasto(w, Qt::Key_A, QStringLiteral("a"));
      tasto(w, Qt::Key_Minus, QStringLiteral("-"));
      EXPECT_EQ(msg.beeps, 2);
      EXPECT_TRUE(w->text().isEmpty());
      tasto(w, Qt::Key_3, QStringLiteral("3"));
      EXPECT_EQ(msg.beeps, 2);
      EXPECT_EQ(w->text(), QStringLiteral("3"));
    }
    delete finestra;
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

// The labels and buttons each kind captions its own way.
TEST_F(FamigliaFinestre, EveryKindCaptionsItsReferenceTotalAndNewPartyAsItsOwn) {
  struct Caso {
    Specie specie;
    Modo modo;
    const char* riferimento;  // heading of the reference, nullptr without
    const char* data;         // caption of its date
    const char* totale;
    const char* nuova_parte;  // nullptr without the button
    const char* apre;
  } casi[] = {
      {Specie::FatturaAcquisto, Modo::Nuovo, nullptr, nullptr, "Totale:", "Nuovo &fornitore", "regforn"},
      {Specie::FatturaAcquisto, Modo::Revisione, nullptr, nullptr, "Totale:", nullptr, nullptr},
      {Specie::NotaCreditoFornitore, Modo::Nuovo, "Riferimento partita:", "Data", "Totale", "&Nuovo fornitore",
       "regforn"},
      {Specie::NotaCreditoFornitore, Modo::Revisione, "Riferimento partita:", "Data:", "Totale:", nullptr, nullptr},
      {Specie::FatturaVendita, Modo::Nuovo, nullptr, nullptr, "Totale:", "&Nuovo cliente", "RCLIENTE"},
      {Specie::NotaCreditoCliente, Modo::Nuovo, "Riferimento partita", "Data", "Totale:", "&Nuovo cliente",
       "RCLIENTE"},
      {Specie::NotaCreditoCliente, Modo::Revisione, "Riferimento partita", "Data", "Totale:", nullptr, nullptr},
  };
  QStringList aperte;
  imposta_apertura_per_nome([&](const QString& nome, bool modale) {
    aperte << nome + (modale ? QStringLiteral(" modale") : QString());
    return true;
  });
  for (const Caso& c : casi) {
    SCOPED_TRACE(descrittore(c.specie).finestra);
    finestra = new FinestraFattura(descrittore(c.specie), c.modo);
    auto didascalia = [&](const char* campo) {
      for (QLabel* l : finestra->findChildren<QLabel*>())
        if (l->buddy() && l->buddy()->objectName() == QLatin1String(campo)) return l->text();
      return QString();
    };
    QStringList etichette;
    for (QLabel* l : finestra->findChildren<QLabel*>()) etichette << l->text();
    EXPECT_EQ(didascalia("text6"), QString::fromLatin1(c.totale));
    EXPECT_FALSE(etichette.contains(QStringLiteral("Riferimento partita N.")));
    const Descrittore& k = descrittore(c.specie);
    if (c.riferimento) {
      EXPECT_TRUE(etichette.contains(QString::fromLatin1(c.riferimento)));
      EXPECT_EQ(didascalia(k.nomi.rif_numero), QStringLiteral("N."));
      EXPECT_EQ(didascalia(k.nomi.rif_data), QString::fromLatin1(c.data));
      // The number of the credited invoice takes five digits.
      EXPECT_EQ(finestra->findChild<QLineEdit*>(QString::fromLatin1(k.nomi.rif_numero))->maxLength(), 5);
    }
    auto* nuova = finestra->findChild<QPushButton*>(QStringLiteral("command2"));
    ASSERT_EQ(nuova != nullptr, c.nuova_parte != nullptr);
    if (nuova) {
      EXPECT_EQ(nuova->text(), QString::fromLatin1(c.nuova_parte));
      aperte.clear();
      nuova->click();
      EXPECT_EQ(aperte, QStringList{QString::fromLatin1(c.apre)});
    }
    delete finestra;
  }
  imposta_apertura_per_nome({});
}

// The sales rows refuse a code with a non-deductible share, with a beep and
// the focus kept; the purchase rows take it.
TEST_F(FamigliaFinestre, OnlyPurchaseRowsTakeANonDeductibleVatCode) {
  for (Specie s : {Specie::FatturaAcquisto, Specie::NotaCreditoFornitore, Specie::FatturaVendita,
                   Specie::NotaCreditoCliente}) {
    const Descrittore& k = descrittore(s);
    SCOPED_TRACE(k.finestra);
    msg.beeps = 0;
    finestra = new FinestraFattura(k, Modo::Nuovo);
    finestra->findChild<QLineEdit*>(QStringLiteral("imponibile(0)"))->setText(QStringLiteral("100"));
    finestra->findChild<QLineEdit*>(QStringLiteral("codiva(0)"))->setText(QStringLiteral("IN"));
    EXPECT_EQ(finestra->codiva_uscita(0), k.acquisto);
    EXPECT_EQ(msg.beeps, k.acquisto ? 0 : 1);
    EXPECT_EQ(finestra->findChild<QLineEdit*>(QStringLiteral("importoiva(0)"))->text(),
              k.acquisto ? QStringLiteral("22,00") : QString());
    EXPECT_TRUE(msg.mostrati.empty());
    delete finestra;
  }
}

// The revision of a purchase document lets its own protocol through when
// the field is left, and refuses that of another registration.
TEST_F(FamigliaFinestre, ThePurchaseRevisionTakesItsOwnProtocol) {
  for (Specie s : {Specie::FatturaAcquisto, Specie::NotaCreditoFornitore}) {
    const Descrittore& k = descrittore(s);
    SCOPED_TRACE(k.finestra);
    DatiFattura d = fattura_semplice();
    d.numero_documento = int(s) + 10;
    d.protocollo = int(s) * 10 + 40;
    d.rif_numero = 4711;
    d.rif_data = QDate(2012, 2, 10);
    DatiFattura altra = d;
    altra.numero_documento = d.numero_documento * 10 + 1;
    altra.protocollo = d.protocollo + 1;
    const Esito e = registra_fattura(d, k, Modo::Nuovo);
    ASSERT_TRUE(e.registrata);
    ASSERT_TRUE(registra_fattura(altra, k, Modo::Nuovo).registrata);
    msg.mostrati.clear();
    registrazione_scelta = e.numero_registrazione;
    finestra = new FinestraFattura(k, Modo::Revisione);
    ASSERT_TRUE(finestra->caricata());
    auto* protocollo = finestra->findChild<QLineEdit*>(QStringLiteral("text7"));
    EXPECT_EQ(protocollo->text(), QString::number(d.protocollo));
    EXPECT_TRUE(finestra->text7_uscita());
    EXPECT_TRUE(msg.mostrati.empty());
    protocollo->setText(QString::number(altra.protocollo));
    EXPECT_FALSE(finestra->text7_uscita());
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Protocollo già registrato"));
    delete finestra;
  }
}

// A protocol already registered, typed into a new purchase invoice and left
// by Tab as the desktop delivers the keys: "Protocollo già registrato" with
// one beep heard, at each try.
TEST_F(FamigliaFinestre, ATakenProtocolBeepsOnceWithItsMessage) {
  const Descrittore& k = descrittore(Specie::FatturaAcquisto);
  DatiFattura d = fattura_semplice();
  d.protocollo = 40;
  ASSERT_TRUE(registra_fattura(d, k, Modo::Nuovo).registrata);
  finestra = new FinestraFattura(k, Modo::Nuovo);
  finestra->show();
  finestra->activateWindow();
  test::lascia_correre();
  auto* protocollo = finestra->findChild<QLineEdit*>(QStringLiteral("text7"));
  ASSERT_TRUE(protocollo);
  test::clic_dal_desktop(protocollo);
  ASSERT_EQ(QApplication::focusWidget(), protocollo);
  msg.mostrati.clear();
  msg.sentiti = 0;
  for (int prova = 1; prova <= 2; ++prova) {
    SCOPED_TRACE(prova);
    protocollo->selectAll();
    test::digita_dal_desktop(protocollo, QStringLiteral("40\t"));
    EXPECT_EQ(msg.sentiti, prova);
    ASSERT_EQ(msg.mostrati.size(), size_t(prova));
    EXPECT_EQ(msg.mostrati.back().testo, QStringLiteral("Protocollo già registrato"));
    EXPECT_EQ(QApplication::focusWidget(), protocollo);
  }
}

TEST_F(FamigliaFinestre, RegisteringARevisionWithNothingLoadedLeavesTheNormalPointer) {
  registrazione_scelta.clear();
  finestra = new FinestraFattura(descrittore(Specie::FatturaAcquisto), Modo::Revisione);
  ASSERT_FALSE(finestra->caricata());
  finestra->command1_click();
  EXPECT_FALSE(finestra->testAttribute(Qt::WA_SetCursor));
  EXPECT_NE(finestra->cursor().shape(), Qt::WaitCursor);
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


TEST_F(FamigliaFinestre, EveryDateFieldTakesTheDateAsTypedAndNeverAnotherSilently) {
  struct Campo {
    Specie specie;
    const char* nome;
  };
  const Campo campi[] = {
      {Specie::FatturaAcquisto, "text1"},      {Specie::FatturaAcquisto, "text3"},
      {Specie::NotaCreditoFornitore, "text1"}, {Specie::NotaCreditoFornitore, "text3"},
      {Specie::NotaCreditoFornitore, "Text9"}, {Specie::FatturaVendita, "text1"},
      {Specie::FatturaVendita, "text3"},       {Specie::NotaCreditoCliente, "text1"},
      {Specie::NotaCreditoCliente, "text3"},   {Specie::NotaCreditoCliente, "text8"},
  };
  ASSERT_EQ(maschera_data, QStringLiteral("__/__/") + anno_lavoro);
  for (const Campo& k : campi) {
    finestra = new FinestraFattura(descrittore(k.specie), Modo::Nuovo);
    auto* campo = finestra->findChild<CampoData*>(QString::fromLatin1(k.nome));
    ASSERT_NE(campo, nullptr) << k.nome;
    for (const test::DataDigitata& c : test::date_digitate()) {
      SCOPED_TRACE(finestra->objectName().toStdString() + " " + k.nome + ": " + c.caso);
      // The registration date has the mask from the start, the others when
      // they are entered empty.
      test::prova_data_digitata(campo, campo->objectName() == QLatin1String("text1") ? maschera_data : QString(), c,
                                msg);
    }
    delete finestra;
  }
}

TEST_F(FamigliaFinestre, TheCreditedInvoicesDateWantsADateAndKeepsTheOneLoaded) {
  // A new credit note's reference date left with only the mask is refused
  // with the date message; nothing else fills it.
  for (const auto& [specie, nome] : {std::pair{Specie::NotaCreditoFornitore, "Text9"},
                                     std::pair{Specie::NotaCreditoCliente, "text8"}}) {
    SCOPED_TRACE(nome);
    finestra = new FinestraFattura(descrittore(specie), Modo::Nuovo);
    auto* campo = finestra->findChild<CampoData*>(QString::fromLatin1(nome));
    ASSERT_NE(campo, nullptr);
    msg.mostrati.clear();
    test::entra(campo);
    test::esci(campo);
    EXPECT_EQ(campo->testo(), maschera_data);
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("La data inserita non è valida"));
    delete finestra;
  }
  // The revision shows the stored reference date, and entering the field
  // leaves it there.
  DatiFattura d = fattura_semplice();
  d.rif_numero = 12;
  d.rif_data = QDate(2012, 1, 10);
  const Esito e = registra_fattura(d, descrittore(Specie::NotaCreditoFornitore), Modo::Nuovo);
  ASSERT_TRUE(e.registrata);
  registrazione_scelta = e.numero_registrazione;
  finestra = new FinestraFattura(descrittore(Specie::NotaCreditoFornitore), Modo::Revisione);
  auto* campo = finestra->findChild<CampoData*>(QStringLiteral("Text9"));
  ASSERT_NE(campo, nullptr);
  EXPECT_EQ(campo->testo(), QStringLiteral("10/01/2012"));
  msg.mostrati.clear();
  test::entra(campo);
  test::esci(campo);
  EXPECT_EQ(campo->testo(), QStringLiteral("10/01/2012"));
  EXPECT_TRUE(msg.mostrati.empty());
}

// A wrong date in either date field, then "Registra" by its key, the focus
// still in the field: the message shows once, though its window takes the
// activation from the field while it is up; nothing is stored.
TEST_F(FinestraFatturaTest, AWrongDateAtRegistraShowsItsMessageOnce) {
  apri();
  finestra->activateWindow();
  QCoreApplication::processEvents();
  MessaggiInFinestra box;
  for (const char* nome : {"text1", "text3"}) {
    SCOPED_TRACE(nome);
    auto* campo = t(nome);
    campo->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    campo->setText(QStringLiteral("31/04/2012"));
    box.mostrati.clear();
    c<QPushButton>(QStringLiteral("command1"))->click();  // as Alt+R: the focus stays
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    finestra->activateWindow();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(box.mostrati.size(), 1u);
    EXPECT_EQ(box.mostrati[0].testo, QStringLiteral("La data inserita non è valida"));
    EXPECT_TRUE(tutti<RecMovContabili>(8).empty());
    campo->setText(QStringLiteral("14/03/2012"));
  }
}

}  // namespace
}  // namespace tarvo
