// The windows as the program shows them: opened by the menus inside the main
// window's area, worked by keys and clicks. The document windows read their
// party again each time they come back to the front and empty the hint line
// when another window does; the window one comes from comes back to the
// front, with the keys, when a window it opened closes; a party that cannot
// be read is told as such and traps nothing.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "accounts/nuovo_conto.h"
#include "azienda_prova.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/record/magazzino.h"
#include "core/record/documento.h"
#include "core/record/parametri.h"
#include "documents/finestre/emdoc.h"
#include "parties/anagrafica.h"
#include "platform/recman/vmx.h"
#include "programma_in_area.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "shell/riga_aiuto.h"
#include "startup/archivi_forniti.h"
#include "startup/avvio.h"
#include "startup/creazione_azienda.h"
#include "startup/scelta.h"
#include "support/scripted.h"

namespace tarvo::test {
namespace {

class FinestreInArea : public ProgrammaInArea {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(scegli_azienda_prova());
    ASSERT_NO_FATAL_FAILURE(scrivi_articolo_prova());
    DatiAnagrafica d;
    d.ragione_sociale = "Rossi Mario";
    d.citta = "Bologna";
    d.sconto1 = -10;
    d.proponi_sconti = 1;
    ASSERT_EQ(registra_nuova_parte(tipo_parte(Parte::Cliente), d), EsitoParte::Registrato);
    mostra_principale();
    msg.beeps = 0;
  }
  void TearDown() override {
    vmx::nessun_guasto();
    vmx::chiudi_tutto();
  }

  QWidget* attiva() const {
    QMdiSubWindow* s = principale.area()->activeSubWindow();
    return s ? s->widget() : nullptr;
  }
  template <typename T = QWidget>
  static T* c(QWidget* w, const char* nome) {
    T* t = w->findChild<T*>(QLatin1String(nome));
    EXPECT_NE(t, nullptr) << nome;
    return t;
  }
  static void tasti(const QString& t) {
    QTest::keyClicks(QApplication::focusWidget(), t);
    gira();
  }
  static void tasto(int k) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k));
    gira();
  }
  static void clicca_pagina(QWidget* w, int pagina) {
    QTabBar* barra = c<QTabWidget>(w, "TabPro1")->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(pagina).center());
    gira();
  }
  // An invoice of the document window with its number and the customer
  // typed and left by Tab.
  QWidget* fattura_per_rossi() {
    QWidget* w = dal_menu("mp", "q1", "EMDOC");
    if (!w) return nullptr;
    clicca(c(w, "text1"));
    tasto(Qt::Key_Tab);  // the number taken, the date
    tasto(Qt::Key_Tab);  // the customer
    EXPECT_EQ(QApplication::focusWidget(), c(w, "text7"));
    tasti("Rossi Mario");
    tasto(Qt::Key_Tab);
    EXPECT_EQ(c<QLabel>(w, "Label36")->text(), " Bologna");
    return w;
  }
  // A row of article A1 typed on grid row `riga` of the page "Articoli".
  void riga_a1(QWidget* w, int riga) {
    clicca_pagina(w, 1);
    clicca(c(w, qPrintable(QStringLiteral("codice(%1)").arg(riga))));
    tasti("A1");
    tasto(Qt::Key_Tab);  // the quantity
    tasti("2");
    tasto(Qt::Key_Tab);  // the price, 0 on the article
    tasti("10");
    tasto(Qt::Key_Tab);
  }
};

// The customer's discount changed in its card while the invoice is open: the
// invoice brought back to the front by its menu entry reads the customer
// again, and the next row takes the new discount; the rows typed before keep
// theirs.
TEST_F(FinestreInArea, TheDocumentWindowReadsItsPartyAgainWhenItComesBackToTheFront) {
  QPointer<QWidget> w = fattura_per_rossi();
  ASSERT_TRUE(w);
  riga_a1(w, 1);
  EXPECT_EQ(c<QLineEdit>(w, "sconto1(1)")->text(), "-10");

  QWidget* scheda = dal_menu("mg", "g3", "VARCLI");
  ASSERT_NE(scheda, nullptr);
  ASSERT_EQ(attiva(), scheda);
  EXPECT_EQ(QApplication::focusWidget(), c(scheda, "text17"));
  tasti("Rossi Mario");
  tasto(Qt::Key_Tab);
  auto* sconto = c<QLineEdit>(scheda, "sconto1");
  ASSERT_EQ(sconto->text(), "-10");
  sconto->selectAll();
  sconto->setText("-20");
  clicca(c(scheda, "command1"));
  ASSERT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();

  ASSERT_EQ(dal_menu("mp", "q1", "EMDOC"), w.data());
  ASSERT_EQ(attiva(), w.data());
  riga_a1(w, 2);
  EXPECT_EQ(c<QLineEdit>(w, "sconto1(2)")->text(), "-20");
  EXPECT_EQ(c<QLineEdit>(w, "sconto1(1)")->text(), "-10");
  auto* e = qobject_cast<EMDOC*>(w.data());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->modello().parte.sconto1, -20);
  EXPECT_TRUE(msg.mostrati.empty());
}

// Coming back while the customer cannot be read again (a disk error, a busy
// database): told once, not again at the next returns while it goes on
// failing, and the customer loaded stays for the rows that follow.
TEST_F(FinestreInArea, AReadAgainThatFailsIsToldOnceAndTheCustomerStays) {
  for (const vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO}) {
    SCOPED_TRACE(stato);
    QPointer<QWidget> w = fattura_per_rossi();
    ASSERT_TRUE(w);
    msg.mostrati.clear();
    int detti = 0;
    for (int volta = 1; volta <= 2; ++volta) {
      SCOPED_TRACE(volta);
      ASSERT_NE(dal_menu("mc", "c1", "visched"), nullptr);
      vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("pc"), stato);
      ASSERT_EQ(dal_menu("mp", "q1", "EMDOC"), w.data());
      vmx::nessun_guasto();
      for (const auto& m : msg.mostrati) detti += m.titolo == "Errore durante operazione sugli archivi";
      msg.mostrati.clear();
      EXPECT_EQ(detti, 1);
      EXPECT_EQ(c<QLabel>(w, "Label36")->text(), " Bologna");
    }
    riga_a1(w, 1);
    EXPECT_EQ(c<QLineEdit>(w, "sconto1(1)")->text(), "-10");
    for (const char* nome : {"EMDOC", "visched"}) principale.finestre().caricata(QLatin1String(nome))->close();
    gira();
  }
}

// Another window becoming the active one empties the hint line the document
// window wrote; the destination chosen goes back to 1 when the window comes
// back; in the revision it stays.
TEST_F(FinestreInArea, AnotherWindowInFrontEmptiesTheHintLine) {
  QPointer<QWidget> w = fattura_per_rossi();
  ASSERT_TRUE(w);
  riga_a1(w, 1);
  // The hint written while the focus is in a field whose leave leaves it.
  clicca(c(w, "quantita(1)"));
  etichetta_pannello(QStringLiteral("Label1"))->setText(QStringLiteral("F8 prosegue descrizione"));
  QWidget* revisione = dal_menu("mp", "q4", "REVDOC");
  ASSERT_NE(revisione, nullptr);
  ASSERT_EQ(attiva(), revisione);
  EXPECT_EQ(testo_riga_aiuto(), "");

  // Back to the invoice by its menu entry: the destination spinner at 1.
  clicca_pagina(w, 0);
  dal_menu("mp", "q4", "REVDOC");
  c<QSpinBox>(w, "Spin1")->setValue(0);
  ASSERT_EQ(dal_menu("mp", "q1", "EMDOC"), w.data());
  EXPECT_EQ(c<QSpinBox>(w, "Spin1")->value(), 1);
  EXPECT_EQ(c<QLabel>(w, "LabelSPIN")->text(), "1");

  // The revision keeps the destination of the document it shows.
  ASSERT_EQ(dal_menu("mp", "q4", "REVDOC"), revisione);
  c<QSpinBox>(revisione, "Spin1")->setValue(3);
  ASSERT_EQ(dal_menu("mp", "q1", "EMDOC"), w.data());
  ASSERT_EQ(dal_menu("mp", "q4", "REVDOC"), revisione);
  EXPECT_EQ(c<QSpinBox>(revisione, "Spin1")->value(), 3);
  EXPECT_EQ(qobject_cast<EMDOC*>(revisione)->modello().testata.destinazione, 3);
}

// A window opened by the invoice's button and left by "Annulla": the invoice,
// not the oldest window, comes back to the front and the next key goes into
// the field it had.
TEST_F(FinestreInArea, TheWindowOneCameFromComesBackWhenTheWindowItOpenedCloses) {
  const struct {
    const char* voce;
    const char* fattura;
    const char* pulsante;
    const char* aperta;
    const char* annulla;
  } casi[] = {
      {"sb3", "MCFA", "command3", "RPC", "Command3"},
      {"sb2", "mcfv", "command2", "RCLIENTE", "command2"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.fattura);
    QWidget* scheda = dal_menu("mc", "c1", "visched");
    ASSERT_NE(scheda, nullptr);
    QWidget* fattura = dal_menu("mbs1", k.voce, k.fattura);
    ASSERT_NE(fattura, nullptr);
    ASSERT_EQ(attiva(), fattura);
    auto* pulsante = c(fattura, k.pulsante);
    clicca(pulsante);
    QWidget* aperta = principale.finestre().caricata(QLatin1String(k.aperta));
    ASSERT_NE(aperta, nullptr);
    ASSERT_EQ(attiva(), aperta);
    clicca(c(aperta, k.annulla));
    EXPECT_EQ(principale.finestre().caricata(QLatin1String(k.aperta)), nullptr);
    EXPECT_EQ(attiva(), fattura);
    // The button clicked has the focus again, and the keys go on in the invoice.
    EXPECT_EQ(QApplication::focusWidget(), pulsante);
    tasto(Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(fattura->isAncestorOf(QApplication::focusWidget()))
        << QApplication::focusWidget()->objectName().toStdString();
    for (QWidget* f : {fattura, scheda}) f->close();
    gira();
  }
}

// The customer typed while its archive cannot be read (a disk error, a busy
// database): the failure is told as such, the click on the number or on the
// page "Articoli" takes the focus there, and the next leave of the field
// reads again and takes the customer.
TEST_F(FinestreInArea, APartyThatCannotBeReadIsToldAndTrapsNothing) {
  for (const vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO}) {
    for (const bool pagina : {false, true}) {
      SCOPED_TRACE(std::to_string(stato) + (pagina ? " Articoli" : " numero"));
      QPointer<QWidget> w = dal_menu("mp", "q1", "EMDOC");
      ASSERT_TRUE(w);
      auto* parte = c<QLineEdit>(w, "text7");
      auto* numero = c<QLineEdit>(w, "text1");
      if (pagina) {
        clicca(numero);
        tasto(Qt::Key_Tab);
        tasto(Qt::Key_Tab);
      } else {
        clicca(parte);
      }
      ASSERT_EQ(QApplication::focusWidget(), parte);
      tasti("Rossi Mario");
      msg.mostrati.clear();
      msg.beeps = 0;
      vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("pc"), stato);
      if (pagina)
        clicca_pagina(w, 1);
      else
        clicca(numero);
      vmx::nessun_guasto();
      ASSERT_FALSE(msg.mostrati.empty());
      EXPECT_EQ(msg.mostrati.back().titolo, "Errore durante operazione sugli archivi");
      EXPECT_TRUE(msg.mostrati.back().testo.contains("piano conti")) << msg.mostrati.back().testo.toStdString();
      EXPECT_EQ(msg.beeps, 1) << "the failure's, and no other";
      EXPECT_EQ(c<QLabel>(w, "Label36")->text(), "");
      if (pagina) {
        EXPECT_EQ(c<QTabWidget>(w, "TabPro1")->currentIndex(), 1);
        EXPECT_NE(QApplication::focusWidget(), parte);
        EXPECT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
        clicca_pagina(w, 0);
      } else {
        EXPECT_EQ(QApplication::focusWidget(), numero);
        tasto(Qt::Key_Backspace);
        tasti("5");
        EXPECT_EQ(numero->text(), "5");
      }
      // The archive answers again: the same name, left again, is read.
      msg.mostrati.clear();
      msg.beeps = 0;
      clicca(parte);
      tasto(Qt::Key_Tab);
      EXPECT_EQ(c<QLabel>(w, "Label36")->text(), " Bologna");
      EXPECT_NE(QApplication::focusWidget(), parte);
      EXPECT_TRUE(msg.mostrati.empty());
      EXPECT_EQ(msg.beeps, 0);
      w->close();
      gira();
    }
  }
}


// "&Mostra scheda" with one customer, then another, then the first: the card
// open is shown anew on the customer typed each time, by the button or by
// the card opened as the customer is left; "&Varia dati" shows a new change
// window, empty, in place of one open on the customer before with what was
// typed there.
TEST_F(FinestreInArea, TheCardAndTheChangeWindowShowTheCustomerTypedEachTime) {
  DatiAnagrafica d;
  d.ragione_sociale = "Bianchi Anna";
  d.citta = "Modena";
  ASSERT_EQ(registra_nuova_parte(tipo_parte(Parte::Cliente), d), EsitoParte::Registrato);
  for (const bool automatica : {false, true}) {
    SCOPED_TRACE(automatica ? "at the leave" : "by the button");
    param_lettura.apri_scheda_partner = automatica ? 1 : 0;
    QPointer<QWidget> w = fattura_per_rossi();
    ASSERT_TRUE(w);
    for (const char* nome : {"Rossi Mario", "Bianchi Anna", "Rossi Mario"}) {
      SCOPED_TRACE(nome);
      ASSERT_EQ(dal_menu("mp", "q1", "EMDOC"), w.data());
      auto* parte = c<QLineEdit>(w, "text7");
      clicca(parte);
      parte->selectAll();
      tasti(QLatin1String(nome));
      tasto(Qt::Key_Tab);
      if (!automatica) clicca(c(w, "Command5"));
      QWidget* scheda = principale.finestre().caricata(QStringLiteral("VISCLI"));
      ASSERT_NE(scheda, nullptr);
      EXPECT_EQ(attiva(), scheda);
      EXPECT_EQ(c<QLabel>(scheda, "Label1")->text(), nome);
      EXPECT_EQ(c<QLineEdit>(scheda, "text1")->text(), nome);
      EXPECT_EQ(testo_appoggio, "");
    }
    param_lettura.apri_scheda_partner = 0;

    // The change window with something typed in it, then "&Varia dati" again.
    ASSERT_EQ(dal_menu("mp", "q1", "EMDOC"), w.data());
    clicca(c(w, "Command6"));
    QPointer<QWidget> variazione = principale.finestre().caricata(QStringLiteral("VARCLI"));
    ASSERT_TRUE(variazione);
    clicca(c(variazione, "text17"));
    tasti("Rossi");
    ASSERT_EQ(c<QLineEdit>(variazione, "text17")->text(), "Rossi");
    ASSERT_EQ(dal_menu("mp", "q1", "EMDOC"), w.data());
    clicca(c(w, "Command6"));
    EXPECT_FALSE(variazione);
    QWidget* nuova = principale.finestre().caricata(QStringLiteral("VARCLI"));
    ASSERT_NE(nuova, nullptr);
    EXPECT_EQ(c<QLineEdit>(nuova, "text17")->text(), "");
    EXPECT_TRUE(msg.mostrati.empty());
    for (const char* nome : {"VARCLI", "VISCLI", "EMDOC"}) principale.finestre().caricata(QLatin1String(nome))->close();
    gira();
  }
}

// The card open on one customer, another typed in the party field and then
// a click into the card: the party is left for the card, which is shown anew
// on the customer typed while the click is still on its way to the card
// that goes.
TEST_F(FinestreInArea, AClickIntoTheOpenCardAfterAnotherCustomerShowsItAnew) {
  DatiAnagrafica d;
  d.ragione_sociale = "Bianchi Anna";
  d.citta = "Modena";
  ASSERT_EQ(registra_nuova_parte(tipo_parte(Parte::Cliente), d), EsitoParte::Registrato);
  param_lettura.apri_scheda_partner = 1;
  QPointer<QWidget> w = fattura_per_rossi();
  ASSERT_TRUE(w);
  QPointer<QWidget> scheda = principale.finestre().caricata(QStringLiteral("VISCLI"));
  ASSERT_TRUE(scheda);
  ASSERT_EQ(c<QLabel>(scheda, "Label1")->text(), "Rossi Mario");
  ASSERT_EQ(dal_menu("mp", "q1", "EMDOC"), w.data());
  auto* parte = c<QLineEdit>(w, "text7");
  clicca(parte);
  parte->selectAll();
  tasti("Bianchi Anna");
  clicca(c(scheda, "text1"));
  // The card that went is deleted as the event loop comes to it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(scheda);
  QPointer<QWidget> nuova = principale.finestre().caricata(QStringLiteral("VISCLI"));
  ASSERT_TRUE(nuova);
  EXPECT_EQ(c<QLabel>(nuova, "Label1")->text(), "Bianchi Anna");

  // That card minimized (its content hidden), then the first customer typed
  // and left by Tab: the minimized card goes and a new one shows him.
  QMdiSubWindow* cornice = nullptr;
  for (QMdiSubWindow* s : principale.area()->subWindowList())
    if (s->widget() == nuova.data()) cornice = s;
  ASSERT_NE(cornice, nullptr);
  cornice->showMinimized();
  gira();
  ASSERT_EQ(dal_menu("mp", "q1", "EMDOC"), w.data());
  clicca(parte);
  parte->selectAll();
  tasti("Rossi Mario");
  tasto(Qt::Key_Tab);
  param_lettura.apri_scheda_partner = 0;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(nuova);
  QWidget* terza = principale.finestre().caricata(QStringLiteral("VISCLI"));
  ASSERT_NE(terza, nullptr);
  EXPECT_TRUE(terza->isVisible());
  EXPECT_EQ(c<QLabel>(terza, "Label1")->text(), "Rossi Mario");
  EXPECT_TRUE(msg.mostrati.empty());
}

// The stored invoice of Rossi Mario (row 1: A1, 2 at 10,00, -10, 18,00)
// after Rossi's discount became -40.
class RevisioneInArea : public FinestreInArea {
 protected:
  void SetUp() override {
    FinestreInArea::SetUp();
    const EsitoInserimento vendite =
        registra_nuovo_conto({.descrizione = "Vendite", .tipo = "s", .natura = {}, .codice_genitore = "00009"});
    ASSERT_EQ(vendite.esito, EsitoNuovoConto::Registrato);
    conto_ricavi = vendite.codice;
    QPointer<QWidget> w = fattura_per_rossi();
    ASSERT_TRUE(w);
    numero = c<QLineEdit>(w, "text1")->text();
    riga_a1(w, 1);
    ASSERT_EQ(c<QLineEdit>(w, "importo(1)")->text(), "18,00");
    clicca(c(w, "Command1"));
    ASSERT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();
    chiave = chiave_documento;
    ASSERT_FALSE(chiave.isEmpty());
    memorizzato = leggi_documento();
    ASSERT_EQ(memorizzato.sconto1_riga[1], -10);
    w->close();
    gira();

    QWidget* v = dal_menu("mg", "g3", "VARCLI");
    ASSERT_NE(v, nullptr);
    tasti("Rossi Mario");
    tasto(Qt::Key_Tab);
    auto* sconto = c<QLineEdit>(v, "sconto1");
    sconto->setText("-40");
    clicca(c(v, "command1"));
    ASSERT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();
    v->close();
    gira();
  }
  void TearDown() override {
    conto_ricavi.clear();
    FinestreInArea::TearDown();
  }
  RecDocumento leggi_documento() const {
    RecDocumento d;
    apri_documenti();
    EXPECT_EQ(leggi(han_xx, 0, vmx::GET_UGUALE, chiave, d), vmx::OK);
    chiudi_documenti();
    return d;
  }
  // The revision window, from the menu, with the invoice loaded.
  QWidget* revisione_caricata() {
    QWidget* r = dal_menu("mp", "q4", "REVDOC");
    if (!r) return nullptr;
    clicca(c(r, "text1"));
    tasti(numero);
    tasto(Qt::Key_Return);
    EXPECT_EQ(c<QLineEdit>(r, "text7")->text(), "Rossi Mario");
    return r;
  }

  QString numero, chiave;
  RecDocumento memorizzato;
};

// The page "Articoli" shown by a click, then a click on another row: row 1
// stays as stored (no code field was entered, none is left), and "&Registra"
// stores it unchanged. A code field the user enters and leaves reads its
// article again: the customer's discount of today.
TEST_F(RevisioneInArea, ThePageShownTouchesNoRowAndACodeEnteredReadsItsArticleAgain) {
  QPointer<QWidget> r = revisione_caricata();
  ASSERT_TRUE(r);
  clicca_pagina(r, 1);
  EXPECT_NE(QApplication::focusWidget(), c(r, "codice(1)"));
  clicca(c(r, "quantita(3)"));
  EXPECT_EQ(c<QLineEdit>(r, "sconto1(1)")->text(), "-10");
  EXPECT_EQ(c<QLineEdit>(r, "importo(1)")->text(), "18,00");
  EXPECT_EQ(QApplication::focusWidget(), c(r, "quantita(3)"));  // the keys go where the user clicked
  clicca_pagina(r, 0);
  clicca_pagina(r, 1);
  EXPECT_EQ(c<QLineEdit>(r, "sconto1(1)")->text(), "-10");
  clicca(c(r, "Command1"));
  ASSERT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();
  const RecDocumento d = leggi_documento();
  EXPECT_EQ(d.sconto1_riga[1], -10);
  EXPECT_EQ(d.importo_riga[1], memorizzato.importo_riga[1]);
  EXPECT_EQ(d.totale_merce, memorizzato.totale_merce);

  // Loaded again: the code field clicked and left by Tab reads A1 again.
  ASSERT_EQ(revisione_caricata(), r.data());
  clicca_pagina(r, 1);
  clicca(c(r, "codice(1)"));
  tasto(Qt::Key_Tab);
  EXPECT_EQ(c<QLineEdit>(r, "sconto1(1)")->text(), "-40");
  EXPECT_EQ(c<QLineEdit>(r, "importo(1)")->text(), "12,00");
}

// The document window: the page "Articoli" with an empty first code takes
// the focus there; come back to, the page gives it to the field last used.
TEST_F(FinestreInArea, TheDocumentWindowsPageGivesTheFocusToItsFirstCodeOrTheFieldLastUsed) {
  QPointer<QWidget> w = fattura_per_rossi();
  ASSERT_TRUE(w);
  clicca_pagina(w, 1);
  EXPECT_EQ(QApplication::focusWidget(), c(w, "codice(1)"));
  riga_a1(w, 1);
  clicca(c(w, "des(2)"));
  clicca_pagina(w, 0);
  clicca(c(w, "text7"));
  clicca_pagina(w, 1);
  EXPECT_EQ(QApplication::focusWidget(), c(w, "des(2)"));
  EXPECT_EQ(c<QLineEdit>(w, "sconto1(1)")->text(), "-10");
}

}  // namespace
}  // namespace tarvo::test
