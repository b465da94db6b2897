#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "ambiente_documenti.h"
#include "core/archivi/procedure.h"
#include "core/record/apertura.h"
#include "core/record/magazzino.h"
#include "documents/finestre/docdoc.h"
#include "documents/finestre/registra.h"
#include "documents/finestre/riepdoc.h"
#include "documents/finestre/suono_riga.h"
#include "documents/vendita_banco.h"
#include "duedates/finestre/campi.h"
#include "parties/scheda.h"
#include "printing/documenti/stampa_documento.h"
#include "shell/apertura_finestre.h"
#include "shell/campo_numero.h"
#include "shell/intestazioni_colonne.h"
#include "shell/registro_finestre.h"
#include "support/tastiera.h"
#include "warehouse/finestre/campo_articolo.h"

namespace tarvo::test {
namespace {

using namespace documenti;

class FinestreBanco : public ArchiviDocumenti {
 protected:
  void SetUp() override {
    ArchiviDocumenti::SetUp();
    param_lettura.tipi_pagamento[0] = "Contanti";
    param_lettura.tipi_pagamento[3] = "Carta";
    articolo_listino("P1", "800123", 12.20);
    articolo_listino("P0", "", 0);
    DOCDOC::stampa_documento() = [this](const RichiestaStampa& r) {
      stampe.push_back(r);
      return true;
    };
    imposta_apertura_per_nome([this](const QString& nome, bool) {
      aperte << nome + " " + chiave_documento_scelto;
      return true;
    });
  }
  void TearDown() override {
    imposta_apertura_per_nome(nullptr);
    DOCDOC::stampa_documento() = {};
    ArchiviDocumenti::TearDown();
  }
  static void articolo_listino(const QString& codice, const QString& barre, double prezzo) {
    vmx::Handle h = 0;
    apri(14, h);
    RecArticolo a;
    a.codice = codice;
    a.descrizione = QStringLiteral("Pezzo & C ") + codice;
    a.codice_barre = barre;
    a.codice_iva = "22";
    a.listino[1] = prezzo;
    metti(h, codice, a);
    vmx::VmxClose(h);
  }
  template <class T> static T* c(QWidget* w, const char* nome) {
    T* x = w->findChild<T*>(nome);
    EXPECT_TRUE(x) << nome;
    return x;
  }
  // The window, kept by the test when it closes, shown and made the active one.
  static void mostra(DOCDOC& w) {
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.activateWindow();
    QApplication::processEvents();
  }
  static void codice(DOCDOC& w, const QString& testo) {
    c<CampoArticolo>(&w, "Codice")->setText(testo);
    w.cerca_codice();
  }
  // A sale of one "P1" at 10,00 registered on 14/03/2012 with `numero`.
  static void vendita_registrata(int32_t numero) {
    VenditaBanco v;
    v.numero = numero;
    v.data = "14/03/2012";
    RigaBanco r;
    r.codice = "P1";
    r.descrizione = "Pezzo & C P1";
    r.quantita = 1;
    r.prezzo = 10;
    r.importo = importo_banco(10, 1, 0);
    v.righe = {r};
    ASSERT_TRUE(registra_vendita_banco(v).registrato);
  }
  std::vector<RichiestaStampa> stampe;
  QStringList aperte;
};

TEST_F(FinestreBanco, WindowsOpenWithTheirNamedControls) {
  registra_finestre_documents();
  for (const char* nome : {"DOCDOC", "REVDOCDOC", "RIEPDOC"}) EXPECT_TRUE(finestra_registrata(nome)) << nome;
  for (bool revisione : {false, true}) {
    DOCDOC w(revisione);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w.objectName(), revisione ? "REVDOCDOC" : "DOCDOC");
    for (const char* k : {"Codice", "Quantita", "text10", "List1", "Combo2", "text3", "Riganote", "Combo3", "Command1",
                          "Command2", "Command3", "Command4", "Command5", "text1", "text2", "combo1", "Sconto1",
                          "Check1", "text4", "text50", "Label5", "Label1"})
      EXPECT_TRUE(w.findChild<QWidget*>(k)) << k;
    EXPECT_EQ(c<QComboBox>(&w, "Combo2")->count(), 2);
    EXPECT_EQ(c<QComboBox>(&w, "combo1")->count(), 50);
    EXPECT_EQ(c<QComboBox>(&w, "Combo3")->currentText(), "1");
    EXPECT_TRUE(c<QCheckBox>(&w, "Check1")->isChecked());
    EXPECT_EQ(c<QLineEdit>(&w, "text1")->text(), revisione ? "" : "1");
    if (revisione)
      EXPECT_TRUE(c<CampoData>(&w, "text2")->non_digitata());
    else
      EXPECT_EQ(c<CampoData>(&w, "text2")->testo(), "15/03/2012");
  }
  RIEPDOC r;
  r.setAttribute(Qt::WA_DeleteOnClose, false);
  for (const char* k : {"TabPro1", "text1", "text2", "Option1", "Option2", "combo2", "List1", "Label2", "Label10",
                        "Label11", "Label12", "List2", "Label3", "Label13", "Label14", "command1", "command3",
                        "Command2"})
    EXPECT_TRUE(r.findChild<QWidget*>(k)) << k;
  EXPECT_TRUE(c<QRadioButton>(&r, "Option1")->isChecked());
  EXPECT_FALSE(c<QComboBox>(&r, "combo2")->isEnabled());
}

// "Azzera tutto" clicked, or its mnemonic typed, while the price of the row
// being entered is 0: the first press asks "Azzerare tutto?" and clears, the
// price left unchecked ("Inserire il prezzo" never shown).
TEST_F(FinestreBanco, AzzeraTuttoIsNeverStoppedByThePriceItTakesTheFocusFrom) {
  for (const bool mnemonico : {false, true}) {
    SCOPED_TRACE(mnemonico ? "Alt+Z" : "click");
    DOCDOC w;
    mostra(w);
    codice(w, "P1");
    c<CampoNumero>(&w, "text10")->imposta_valore(12.2);
    w.text10_lasciato();
    ASSERT_EQ(w.righe().size(), 1u);
    codice(w, "P0");
    auto* prezzo = c<CampoNumero>(&w, "text10");
    ASSERT_FALSE(prezzo->isReadOnly());
    prezzo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), prezzo);
    msg.mostrati.clear();
    msg.rispondi(RISPOSTA_SI);
    auto* azzera = c<QPushButton>(&w, "Command4");
    if (mnemonico) {
      azzera->setFocus(Qt::ShortcutFocusReason);
      azzera->click();
    } else {
      clic_sullo_schermo(&w, azzera->mapTo(&w, azzera->rect().center()));
    }
    QApplication::processEvents();
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, "Azzerare tutto?");
    EXPECT_TRUE(w.righe().empty());
  }
}

TEST_F(FinestreBanco, RowsByCodeOrBarCodeTotalsAndRegistrationWithCopies) {
  DOCDOC w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  codice(w, "800123");  // the bar code: the row shows the article code
  ASSERT_EQ(w.righe().size(), 1u);
  EXPECT_EQ(w.righe()[0].codice, "P1");
  EXPECT_EQ(w.righe()[0].descrizione, "Pezzo & C P1");
  EXPECT_TRUE(c<QListWidget>(&w, "List1")->item(0)->text().startsWith("P1            Pezzo & C P1"));
  codice(w, "P1");
  EXPECT_EQ(c<QLineEdit>(&w, "text50")->text(), "24,40");
  EXPECT_EQ(c<CampoNumero>(&w, "text3")->valore(), 24.40);
  c<CampoNumero>(&w, "text3")->imposta_valore(30);
  w.text3_lasciato();
  EXPECT_EQ(c<QLineEdit>(&w, "text4")->text(), "5,60");
  // A code found by neither key beeps and empties the field.
  codice(w, "NESSUNO");
  EXPECT_TRUE(c<CampoArticolo>(&w, "Codice")->text().isEmpty());
  EXPECT_EQ(w.righe().size(), 2u);
  // Price 0: the price is asked for; left at 0 it is refused.
  codice(w, "P0");
  EXPECT_FALSE(c<CampoNumero>(&w, "text10")->isReadOnly());
  w.text10_lasciato();
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().testo, "Inserire il prezzo");
  c<CampoNumero>(&w, "text10")->imposta_valore(3);
  w.text10_lasciato();
  EXPECT_EQ(w.righe().size(), 3u);
  // The last row added is selected: "&Cancella riga" removes it.
  w.Command3_click();
  EXPECT_EQ(w.righe().size(), 2u);
  EXPECT_EQ(c<QLineEdit>(&w, "text50")->text(), "24,40");
  w.Command5_click();  // preview: nothing stored
  ASSERT_EQ(stampe.size(), 1u);
  EXPECT_TRUE(stampe[0].anteprima_bozza.has_value());
  EXPECT_EQ(stampe[0].codice_stampa, "rr");
  EXPECT_TRUE(tutti<RecDocumento>(12).empty());
  stampe.clear();
  c<QComboBox>(&w, "Combo3")->setCurrentIndex(2);
  c<QComboBox>(&w, "Combo2")->setCurrentIndex(1);
  w.Command1_click();
  ASSERT_EQ(stampe.size(), 3u);
  for (const RichiestaStampa& r : stampe) {
    EXPECT_EQ(r.chiave_documento, w.chiave_registrata());
    EXPECT_FALSE(r.anteprima_bozza.has_value());
  }
  const auto docs = tutti<RecDocumento>(12);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].tipo_pagamento, "Carta");
  EXPECT_DOUBLE_EQ(docs[0].importo_ricevuto, 24.40);
  EXPECT_EQ(tutti<RecMovMagazzino>(15).size(), 2u);
  // Ready for the next sale.
  EXPECT_TRUE(w.righe().empty());
  EXPECT_EQ(c<QListWidget>(&w, "List1")->count(), 0);
  EXPECT_EQ(c<QLineEdit>(&w, "text1")->text(), "2");
  // An empty list registers nothing.
  w.Command2_click();
  EXPECT_EQ(tutti<RecDocumento>(12).size(), 1u);
}

// The date left at the empty mask takes today's as it is left, so the
// article of this month's promotion (10% while the discount field is 0)
// added next takes the promotion.
TEST_F(FinestreBanco, TheDateLeftAtTheEmptyMaskTakesTodaysAndTheRowItsPromotion) {
  RecOffertaVendita o;
  o.data_inizio = "20120301";
  o.data_fine = "20120331";
  o.modo = 1;
  apri_offerta_vendita();
  metti(han_fx, QStringLiteral("1"), o);
  chiudi_offerta_vendita();
  RecArticolo a = leggi_articolo(QStringLiteral("P1"));
  a.sconto_promozione = 10;
  vmx::Handle h = 0;
  apri(14, h);
  metti(h, QStringLiteral("P1"), a);
  vmx::VmxClose(h);

  DOCDOC w;
  mostra(w);
  auto* data = c<CampoData>(&w, "text2");
  data->clear();
  data->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(data->non_digitata());
  premi(data, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_NE(QApplication::focusWidget(), data);
  EXPECT_EQ(data->testo(), "15/03/2012");
  codice(w, "P1");
  ASSERT_EQ(w.righe().size(), 1u);
  EXPECT_EQ(w.righe()[0].sconto, 10);
  w.Command2_click();
  const auto docs = tutti<RecDocumento>(12);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].sconto1_riga[1], -10);  // a discount is stored negative
}

// The code field entered again after an article without a price was found
// (the quantity asked for, "Quantità automatica" not ticked): the
// description, the quantity and the open price of that article go, the
// price locked and grey again. The note line left by Tab, Shift+Tab or Enter
// hands the focus to "&Stampa e registra".
TEST_F(FinestreBanco, EnteringTheCodeDropsTheArticleBeforeAndTheNoteLineLeadsToRegistration) {
  DOCDOC w;
  mostra(w);
  codice(w, "P1");
  ASSERT_EQ(w.righe().size(), 1u);
  c<QCheckBox>(&w, "Check1")->setChecked(false);
  codice(w, "P0");
  QApplication::processEvents();
  auto* prezzo = c<CampoNumero>(&w, "text10");
  auto* descrizione = c<QLabel>(&w, "Label5");
  auto* quantita = c<QLineEdit>(&w, "Quantita");
  ASSERT_EQ(QApplication::focusWidget(), quantita);
  ASSERT_FALSE(prezzo->isReadOnly());
  ASSERT_EQ(descrizione->text(), "Pezzo & C P0");
  auto* campo = c<CampoArticolo>(&w, "Codice");
  campo->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), campo);
  EXPECT_EQ(descrizione->text(), "");
  EXPECT_EQ(quantita->text(), "0");
  EXPECT_EQ(prezzo->valore(), 0);
  EXPECT_TRUE(prezzo->isReadOnly());
  EXPECT_EQ(prezzo->palette().color(QPalette::Base), QColor(224, 224, 224));
  EXPECT_EQ(w.righe().size(), 1u);
  campo->clear();  // no code to look up as it is left

  auto* note = c<QLineEdit>(&w, "Riganote");
  auto* registra = c<QPushButton>(&w, "Command1");
  for (const auto& [tasto, modificatori] : {std::pair{int(Qt::Key_Tab), Qt::KeyboardModifiers(Qt::NoModifier)},
                                           {int(Qt::Key_Backtab), Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                           {int(Qt::Key_Return), Qt::KeyboardModifiers(Qt::NoModifier)}}) {
    SCOPED_TRACE(tasto);
    note->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), note);
    premi(note, tasto, {}, modificatori);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), registra);
  }
  EXPECT_TRUE(tutti<RecDocumento>(12).empty());
}

// The price list typed as a user types it over list 3: digits that name no
// list beep once and put list 3 back, so the next article comes at list 3's
// price (list 9 has none).
TEST_F(FinestreBanco, APriceListTypedPastTheListsKeepsTheOneShown) {
  vmx::Handle h = 0;
  apri(14, h);
  RecArticolo a;
  a.codice = "P3";
  a.descrizione = "Pezzo tre";
  a.codice_iva = "22";
  a.listino[3] = 7.5;
  metti(h, a.codice, a);
  vmx::VmxClose(h);
  for (const char* tasti : {"99", "4x"}) {
    SCOPED_TRACE(tasti);
    DOCDOC w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* listino = c<QComboBox>(&w, "combo1");
    listino->setCurrentIndex(2);
    entra(listino, Qt::MouseFocusReason);
    msg.beeps = 0;
    digita(listino, QString::fromLatin1(tasti));
    EXPECT_EQ(msg.beeps, 1);
    EXPECT_EQ(listino->currentText(), "3");
    codice(w, "P3");
    ASSERT_EQ(w.righe().size(), 1u);
    EXPECT_EQ(w.righe()[0].prezzo, 7.5);
  }
}

class SuonoRegistrato : public Suono {
 public:
  void suona(const QString& file) override { suonati << file; }
  QStringList suonati;
};

TEST_F(FinestreBanco, AReaderWithoutEnterEndsTheCodeAfterAPause) {
  struct Lettore {
    Lettore() { param_lettura.lettore_barre_senza_invio = 1; }
    ~Lettore() { param_lettura.lettore_barre_senza_invio = 0; }
  } lettore;
  DOCDOC w;
  mostra(w);
  auto* campo = c<CampoArticolo>(&w, "Codice");
  campo->setFocus();
  for (const QChar ch : QStringLiteral("800123")) {
    QKeyEvent tasto(QEvent::KeyPress, Qt::Key_0 + (ch.unicode() - '0'), Qt::NoModifier, QString(ch));
    QApplication::sendEvent(campo, &tasto);
  }
  EXPECT_TRUE(w.righe().empty());  // no Enter: nothing looked up yet
  QElapsedTimer attesa;
  attesa.start();
  while (w.righe().empty() && attesa.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(w.righe().size(), 1u);
  EXPECT_EQ(w.righe()[0].codice, "P1");
}

// The window goes while a field of its holds the focus: the field's
// handlers must not run on the window half destroyed (the sanitizer pass
// sees it if they do).
TEST_F(FinestreBanco, GoingWithTheFocusInAFieldCallsNoHandler) {
  for (const char* campo : {"Quantita", "Codice", "text1"}) {
    SCOPED_TRACE(campo);
    auto w = std::make_unique<DOCDOC>();
    mostra(*w);
    auto* e = c<QLineEdit>(w.get(), campo);
    e->setFocus();
    e->setText(QStringLiteral("1"));
    QApplication::processEvents();
    w.reset();
    QApplication::processEvents();
  }
}

TEST_F(FinestreBanco, HundredRowsAtMostEachWithItsSound) {
  SuonoRegistrato s;
  imposta_suono(&s);
  param_lettura.beep_riga = 1;
  DOCDOC w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  for (int i = 0; i < 101; ++i) codice(w, "P1");
  imposta_suono(nullptr);
  EXPECT_EQ(w.righe().size(), 100u);
  ASSERT_EQ(s.suonati.size(), 100);
  EXPECT_EQ(s.suonati[0], dir_dati + "suono.wav");
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Non si possono inserire più di 100 articoli");
  EXPECT_EQ(msg.mostrati[0].titolo, "Tarvo");
  msg.rispondi(RISPOSTA_NO);
  w.Command4_click();
  EXPECT_EQ(w.righe().size(), 100u);
  msg.rispondi(RISPOSTA_SI);
  w.Command4_click();
  EXPECT_TRUE(w.righe().empty());
}

TEST_F(FinestreBanco, RevisionLoadsRegistersAgainAndForgetsAfterClearing) {
  VenditaBanco v;
  v.numero = 7;
  v.data = "10/03/2012";
  v.tipo_pagamento = "Carta";
  v.riga_note = "nota";
  RigaBanco r;
  r.codice = "P1";
  r.descrizione = "Pezzo";
  r.quantita = 2;
  r.prezzo = 10;
  r.sconto = 15;
  r.importo = importo_banco(10, 2, 15);
  v.righe = {r};
  ASSERT_TRUE(registra_vendita_banco(v).registrato);
  documento("00000090", 6, 8);

  DOCDOC w(true);
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  auto* numero = c<QLineEdit>(&w, "text1");
  numero->setText("8");  // only an invoice has 8
  w.text1_lasciato();
  EXPECT_TRUE(w.righe().empty());
  EXPECT_GT(msg.beeps, 0);
  numero->setText("7");
  w.text1_lasciato();
  ASSERT_EQ(w.righe().size(), 1u);
  EXPECT_FALSE(numero->isEnabled());
  EXPECT_EQ(c<CampoData>(&w, "text2")->testo(), "10/03/2012");
  EXPECT_EQ(c<QLineEdit>(&w, "Riganote")->text(), "nota");
  EXPECT_EQ(c<QComboBox>(&w, "Combo2")->currentText(), "Carta");
  EXPECT_EQ(c<QLineEdit>(&w, "text50")->text(), "17,00");
  codice(w, "P1");
  w.Command2_click();
  const auto docs = tutti<RecDocumento>(12);
  ASSERT_EQ(docs.size(), 2u);  // the invoice and the revised sale
  const RecDocumento& d = docs[0];  // a new key, before the invoice's
  EXPECT_EQ(d.numero[12], "00007");
  EXPECT_DOUBLE_EQ(d.importo_riga[1], 17.00);
  EXPECT_DOUBLE_EQ(d.importo_riga[2], 12.20);
  EXPECT_EQ(tutti<RecMovMagazzino>(15).size(), 2u);
  EXPECT_TRUE(numero->isEnabled());
  EXPECT_TRUE(numero->text().isEmpty());
  EXPECT_TRUE(w.chiave_caricata().isEmpty());

  // After "A&zzera tutto" following a load the loaded sale is untouched.
  numero->setText("7");
  w.text1_lasciato();
  EXPECT_FALSE(w.chiave_caricata().isEmpty());
  msg.rispondi(RISPOSTA_SI);
  w.Command4_click();
  EXPECT_TRUE(w.chiave_caricata().isEmpty());
  c<QLineEdit>(&w, "text1")->setText("30");
  c<CampoData>(&w, "text2")->imposta("12/03/2012");
  codice(w, "P1");
  w.Command2_click();
  EXPECT_EQ(tutti<RecDocumento>(12).size(), 3u);
  EXPECT_EQ(tutti<RecMovMagazzino>(15).size(), 3u);
}

TEST_F(FinestreBanco, SummaryListsTheSalesAndOpensTheViewerByName) {
  vendita_registrata(4);
  RIEPDOC w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  c<CampoData>(&w, "text1")->imposta("01/03/2012");
  c<CampoData>(&w, "text2")->imposta("31/03/2012");
  w.command1_click();
  auto* lista = c<QListWidget>(&w, "List1");
  ASSERT_EQ(lista->count(), 1);
  EXPECT_EQ(c<QLabel>(&w, "Label10")->text(), "10,00");
  EXPECT_EQ(c<QLabel>(&w, "Label11")->text(), " 1");
  EXPECT_EQ(c<QListWidget>(&w, "List2")->count(), 1);
  lista->setCurrentRow(0);
  w.List1_doppio_click();
  EXPECT_EQ(aperte, QStringList{"VISDOC1 00000001"});
  // A to-date before the from-date beeps and finds nothing.
  c<CampoData>(&w, "text2")->imposta("01/02/2012");
  msg.beeps = 0;
  w.command1_click();
  EXPECT_EQ(lista->count(), 0);
  EXPECT_GT(msg.beeps, 0);
}

// The headings of the counter-sale lists, as the user sees them after typing
// an article or computing the summary: each stands over its list's first
// character and every heading ends where its column's figures end; the
// summary's rows hold nothing past their headings, and its double click
// still finds the document.
TEST_F(FinestreBanco, ListHeadingsStandOverTheirColumns) {
  for (bool revisione : {false, true}) {
    SCOPED_TRACE(revisione ? "revision" : "sale");
    DOCDOC w(revisione);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* campo = c<CampoArticolo>(&w, "Codice");
    c<QCheckBox>(&w, "Check1")->setChecked(false);
    entra(campo);
    digita(campo, "P1");
    premi(campo, Qt::Key_Return);
    auto* quantita = c<QLineEdit>(&w, "Quantita");
    quantita->clear();
    digita(quantita, "12");
    premi(quantita, Qt::Key_Return);
    auto* lista = c<QListWidget>(&w, "List1");
    ASSERT_EQ(lista->count(), 1);
    auto* intestazione = c<QLabel>(&w, "Label10");
    EXPECT_EQ(intestazione->property(PROPRIETA_COLONNA).toInt(), 0);
    EXPECT_EQ(intestazione->property(PROPRIETA_LISTA).value<QListWidget*>(), lista);
    // The description holds a "&": shown once, the figures keep their
    // columns.
    const QString riga = lista->item(0)->text();
    EXPECT_TRUE(riga.startsWith("P1            Pezzo & C P1 ")) << riga.toStdString();
    const QString testa = intestazione->text();
    const struct {
      const char* titolo;
      const char* cifra;
    } colonne[] = {{"Quantità", "12"}, {"Prezzo", "12,20"}, {"Importo", "146,40"}};
    for (const auto& k : colonne) {
      SCOPED_TRACE(k.titolo);
      const QString titolo = QString::fromUtf8(k.titolo), cifra = QString::fromLatin1(k.cifra);
      ASSERT_GE(testa.indexOf(titolo), 0);
      EXPECT_EQ(testa.indexOf(titolo) + titolo.size(), riga.indexOf(cifra) + cifra.size());
    }
  }

  vendita_registrata(8);
  RIEPDOC w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  c<CampoData>(&w, "text1")->imposta("01/03/2012");
  c<CampoData>(&w, "text2")->imposta("31/03/2012");
  c<QPushButton>(&w, "command1")->click();
  auto* lista = c<QListWidget>(&w, "List1");
  ASSERT_EQ(lista->count(), 1);
  auto* intestazione = c<QLabel>(&w, "Label2");
  EXPECT_EQ(intestazione->property(PROPRIETA_LISTA).value<QListWidget*>(), lista);
  EXPECT_EQ(c<QLabel>(&w, "Label3")->property(PROPRIETA_LISTA).value<QListWidget*>(),
            c<QListWidget>(&w, "List2"));
  // "8", the date and the amount, under "N.", "Data" and "Importo"; no
  // column without a heading.
  EXPECT_EQ(lista->item(0)->text(), "8     14/03/2012           10,00");
  EXPECT_EQ(lista->item(0)->text().size(), intestazione->text().size());
  // The article's description holds a "&": shown once, its quantity and
  // value end where their headings end.
  const QString articolo = c<QListWidget>(&w, "List2")->item(0)->text();
  EXPECT_TRUE(articolo.startsWith("P1            Pezzo & C P1 ")) << articolo.toStdString();
  const QString testa_articoli = c<QLabel>(&w, "Label3")->text();
  const struct {
    const char* titolo;
    const char* cifra;
  } cifre[] = {{"Quantità", "1,00 "}, {"Valore", "10,00"}};
  for (const auto& k : cifre) {
    SCOPED_TRACE(k.titolo);
    const QString titolo = QString::fromUtf8(k.titolo), cifra = QString::fromLatin1(k.cifra).trimmed();
    const int fine = articolo.indexOf(QString::fromLatin1(k.cifra)) + cifra.size();
    EXPECT_EQ(testa_articoli.indexOf(titolo) + titolo.size(), fine);
  }
  const QPointF punto = lista->visualItemRect(lista->item(0)).center();
  QMouseEvent clic(QEvent::MouseButtonPress, punto, lista->viewport()->mapToGlobal(punto), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(lista->viewport(), &clic);
  QMouseEvent doppio(QEvent::MouseButtonDblClick, punto, lista->viewport()->mapToGlobal(punto), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(lista->viewport(), &doppio);
  EXPECT_EQ(aperte, QStringList{"VISDOC1 00000001"});
}

}  // namespace
}  // namespace tarvo::test
