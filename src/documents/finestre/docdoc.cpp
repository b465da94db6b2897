/*
 * Runs the counter-sale window, either for a new sale or, with revisione_ set, for a stored one
 * loaded by its number. A code goes through cerca_codice, receives a quantity and a price, becomes
 * a row in aggiungi_riga, and dopo_riga readies the fields for the next one. righe_ holds the sale
 * and List1 shows the same rows at the same positions, so the two must change together.
 * articolo_in_attesa_ marks an article found but not yet added. registra checks date and number,
 * stores the sale and, if asked, prints its copies.
 */
#include "documents/finestre/docdoc.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/testo.h"
#include "core/record/apertura.h"
#include "core/record/parametri.h"
#include "documents/finestre/suono_riga.h"
#include "duedates/finestre/campi.h"
#include "platform/base/numeri.h"
#include "printing/antep.h"
#include "printing/documenti/stampa_documento.h"
#include "shell/campo_numero.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/intestazioni_colonne.h"
#include "warehouse/finestre/campo_articolo.h"
#include "warehouse/registrazione_movimenti.h"

namespace tarvo {

using documenti::RigaBanco;

namespace {

// The number a new sale proposes; none (the field empty) when the counter
// could not be read.
QString numero_proposto() {
  const int32_t n = documenti::numero_proposto_banco();
  return n > 0 ? QString::number(n) : QString();
}

// The field takes whole numbers from 0 to massimo, and cifre limits the characters typed, so the
// two must agree: 99999 goes with 5, 99 with 2.
QLineEdit* campo_intero_banco(QWidget* parent, const char* nome, int massimo, int cifre) {
  auto* c = campo_numerico(parent, {.intere = cifre, .minimo = 0, .massimo = double(massimo)});
  c->setObjectName(nome);
  c->setAlignment(Qt::AlignRight);
  c->setMaxLength(cifre);
  c->setText(QStringLiteral("0"));
  return c;
}

// Read-only and left out of the Tab order; a click can still enter it, for instance to select the
// amount.
QLineEdit* campo_grigio_banco(QWidget* parent, const char* nome) {
  auto* c = new QLineEdit(parent);
  c->setObjectName(nome);
  c->setAlignment(Qt::AlignRight);
  c->setReadOnly(true);
  c->setFocusPolicy(Qt::ClickFocus);
  c->setText(QStringLiteral("0,00"));
  return c;
}

QString importo_testo_banco(double v) { return formatta(v, QStringLiteral("#,##0.00")); }

// Text that is not a number, the empty field included, gives 0, so the callers need no separate
// test for an empty field.
int intero_banco(const QLineEdit* c) { return c->text().toInt(); }

}  // namespace

// The reference leads to one function object shared by the windows of this class: assigning to it
// changes how each of them prints and previews. Its answer matters in registra, where false ends
// the run of copies.
std::function<bool(const documenti::RichiestaStampa&)>& DOCDOC::stampa_documento() {
  static std::function<bool(const documenti::RichiestaStampa&)> f = &ANTEP::stampamodulo;
  return f;
}

// The order of the steps matters: crea_campi makes the layout that crea_lista and crea_piede
// extend, collega needs the fields those three create, and apri fills them. The size is adjusted
// before centring, since the position depends on it.
DOCDOC::DOCDOC(bool revisione, QWidget* parent) : QWidget(parent), revisione_(revisione) {
  setObjectName(revisione_ ? QStringLiteral("REVDOCDOC") : QStringLiteral("DOCDOC"));
  setWindowTitle(revisione_ ? QStringLiteral("Revisione documento scarico interno/corrispettivo ric.fiscale")
                            : QStringLiteral("Documento scarico interno/corrispettivo ric.fiscale"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_campi();
  crea_lista();
  crea_piede();
  collega();
  apri();
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 8);
}

void DOCDOC::crea_campi() {
  auto* v = new QVBoxLayout(this);
  auto* testa = new QGridLayout;
  v->addLayout(testa);
  Label1 = etichetta_nominata(this, "Label1", QStringLiteral("Numero:"));
  testa->addWidget(Label1, 0, 0);
  text1 = campo_intero_banco(this, "text1", 99999, 5);
  testa->addWidget(text1, 0, 1);
  testa->addWidget(etichetta_nominata(this, "Label2", QStringLiteral("Data:")), 0, 2);
  text2 = new CampoData(this);
  text2->setObjectName("text2");
  testa->addWidget(text2, 0, 3);
  testa->addWidget(etichetta_nominata(this, "Label3", QStringLiteral("Listino:")), 0, 4);
  combo1 = new QComboBox(this);
  combo1->setObjectName("combo1");
  combo1->setFocusPolicy(Qt::ClickFocus);
  // Position 0 holds price list 1, so cerca_codice adds 1 to the position: the fourth entry, at
  // position 3, is list 4.
  for (int n = 1; n <= 50; ++n) combo1->addItem(QString::number(n));
  scelta_numerica(combo1);
  testa->addWidget(combo1, 0, 5);
  testa->addWidget(etichetta_nominata(this, "Label4", QStringLiteral("Sconto:")), 0, 6);
  Sconto1 = campo_intero_banco(this, "Sconto1", 99, 2);
  testa->addWidget(Sconto1, 0, 7);
  Check1 = new QCheckBox(QStringLiteral("Quantità automatica \"1\""), this);
  Check1->setObjectName("Check1");
  // Ticked from the start: a code whose article has a price becomes a row of quantity 1 with no
  // further key.
  Check1->setChecked(true);
  testa->addWidget(Check1, 0, 8);

  auto* riga = new QGridLayout;
  v->addLayout(riga);
  riga->addWidget(etichetta_nominata(this, "Label6", QStringLiteral("Codice")), 0, 0);
  riga->addWidget(etichetta_nominata(this, "Label7", QStringLiteral("Descrizione")), 0, 1);
  riga->addWidget(etichetta_nominata(this, "Label8", QStringLiteral("Quantità")), 0, 2);
  riga->addWidget(etichetta_nominata(this, "Label9", QStringLiteral("Prezzo   ")), 0, 3);
  Codice = new CampoArticolo(TastiArticolo::F5F6F7, this);
  Codice->setObjectName("Codice");
  Codice->setMaxLength(13);
  riga->addWidget(Codice, 1, 0);
  Label5 = new QLabel(this);
  Label5->setObjectName("Label5");
  Label5->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QString(30, QLatin1Char('M'))));
  riga->addWidget(Label5, 1, 1);
  Quantita = campo_intero_banco(this, "Quantita", 99999, 5);
  riga->addWidget(Quantita, 1, 2);
  text10 = new CampoNumero(2, 0, 999999.99, this);
  text10->setObjectName("text10");
  text10->setFocusPolicy(Qt::ClickFocus);
  riga->addWidget(text10, 1, 3);
}

void DOCDOC::crea_lista() {
  // The cast relies on crea_campi having already set a QVBoxLayout as the window's layout.
  auto* v = static_cast<QVBoxLayout*>(layout());
  // The row text is laid out in columns by character count, so it lines up only in a font whose
  // characters are equally wide.
  QFont fisso(QStringLiteral("Courier New"));
  fisso.setStyleHint(QFont::TypeWriter);
  List1 = new QListWidget(this);
  List1->setObjectName("List1");
  List1->setFont(fisso);
  List1->setMinimumWidth(QFontMetrics(fisso).horizontalAdvance(QString(80, QLatin1Char('M'))));
  auto* Label10 = etichetta_nominata(this, "Label10", documenti::intestazione_banco(revisione_));
  v->addWidget(intestazioni_colonne(List1, {{Label10, 0}}));
  v->addWidget(List1);
}

void DOCDOC::crea_piede() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  auto* g = new QGridLayout;
  v->addLayout(g);
  g->addWidget(etichetta_nominata(this, "Label11", QStringLiteral("Pagamento")), 0, 0);
  Combo2 = new QComboBox(this);
  Combo2->setObjectName("Combo2");
  g->addWidget(Combo2, 0, 1);
  g->addWidget(etichetta_nominata(this, "Label12", QStringLiteral("Totale:")), 0, 2);
  text50 = campo_grigio_banco(this, "text50");
  g->addWidget(text50, 0, 3);
  g->addWidget(etichetta_nominata(this, "Label13", QStringLiteral("Riga di note")), 1, 0);
  Riganote = new QLineEdit(this);
  Riganote->setObjectName("Riganote");
  Riganote->setMaxLength(50);
  g->addWidget(Riganote, 1, 1);
  g->addWidget(etichetta_nominata(this, "Label14", QStringLiteral("Importo ricevuto")), 1, 2);
  text3 = new CampoNumero(2, 0, 999999.99, this);
  text3->setObjectName("text3");
  g->addWidget(text3, 1, 3);
  g->addWidget(etichetta_nominata(this, "Label15", QStringLiteral("N. copie stampa:")), 2, 0);
  Combo3 = new QComboBox(this);
  Combo3->setObjectName("Combo3");
  Combo3->setFocusPolicy(Qt::ClickFocus);
  // registra takes the position plus 1 as the number of copies, so the entries must start at 1
  // without gaps.
  for (int n = 1; n <= 9; ++n) Combo3->addItem(QString::number(n));
  scelta_numerica(Combo3);
  g->addWidget(Combo3, 2, 1);
  g->addWidget(etichetta_nominata(this, "Label16", QStringLiteral("Resto")), 2, 2);
  text4 = campo_grigio_banco(this, "text4");
  g->addWidget(text4, 2, 3);
  const auto b = riga_pulsanti(this, v,
                               {{"Command1", "&Stampa e registra"}, {"Command2", "Solo &registrazione"},
                                {"Command5", "A&nteprima"}, {"Command3", "&Cancella riga"}, {"Command4", "A&zzera tutto"}});
  for (QPushButton* p : b) p->setAutoDefault(false);
  Command1 = b[0];
  connect(b[0], &QPushButton::clicked, this, &DOCDOC::Command1_click);
  connect(b[1], &QPushButton::clicked, this, &DOCDOC::Command2_click);
  connect(b[2], &QPushButton::clicked, this, &DOCDOC::Command5_click);
  connect(b[3], &QPushButton::clicked, this, &DOCDOC::Command3_click);
  pulsante_che_azzera(b[4]);
  connect(b[4], &QPushButton::clicked, this, &DOCDOC::Command4_click);
}

// Disconnecting comes first, while the members the slots use still exist: the child fields are
// destroyed later, in the base destructor, and a signal from them must not reach this class then.
DOCDOC::~DOCDOC() { scollega_campi(this); }

void DOCDOC::collega() {
  connect(Codice, &QLineEdit::returnPressed, this, [this] {
    if (!Codice->text().isEmpty()) cerca_codice();
  });
  connect(Codice, &CampoArticolo::controllo_richiesto, this, &DOCDOC::cerca_codice);
  connect(Codice, &CampoArticolo::lista_chiusa, this, [this] { Codice->setFocus(); });
  connect(Quantita, &QLineEdit::returnPressed, this, &DOCDOC::Quantita_lasciato);
  // editingFinished also comes on Enter, with the focus still in the field, and that case belongs
  // to returnPressed. lasciato_, set by the event filter just before, tells whether a loss of
  // focus counts as leaving the field.
  connect(Quantita, &QLineEdit::editingFinished, this, [this] {
    if (!Quantita->hasFocus() && lasciato_) Quantita_lasciato();
  });
  // One entry can raise both signals. The first adds the row and dopo_riga resets
  // articolo_in_attesa_, so the second finds nothing waiting and adds no duplicate.
  connect(text10, &CampoNumero::lasciato, this, &DOCDOC::text10_lasciato);
  connect(text10, &QLineEdit::returnPressed, this, &DOCDOC::text10_lasciato);
  connect(text3, &CampoNumero::lasciato, this, &DOCDOC::text3_lasciato);
  connect(text3, &QLineEdit::returnPressed, this, &DOCDOC::text3_lasciato);
  // The note line is the sale's last field: Enter, Tab or Shift+Tab leave it
  // for "&Stampa e registra" (the event filter); a click goes where it lands.
  connect(Riganote, &QLineEdit::returnPressed, this, [this] { Command1->setFocus(); });
  Riganote->installEventFilter(this);
  // A date left as the empty mask takes today's, so the rows added after it
  // find the promotion of today.
  connect(text2, &CampoData::lasciato, this, [this] {
    if (text2->non_digitata()) text2->imposta(data_oggi);
  });
  Codice->installEventFilter(this);
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_doppio_click(); });
  connect(text1, &QLineEdit::editingFinished, this, [this] {
    if (!text1->hasFocus() && lasciato_) text1_lasciato();
  });
  // Enter only moves the focus on; it is leaving the field that checks the number or loads the
  // document.
  connect(text1, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
  text1->installEventFilter(this);
  Quantita->installEventFilter(this);
}

void DOCDOC::apri() {
  // Empty payment types are skipped, so a position in Combo2 is not an index into the table: with
  // entry 1 empty, entry 2 sits at position 1. The sale therefore carries the type as text.
  for (int i = 0; i <= 50; ++i)
    if (!param_lettura.tipi_pagamento[static_cast<size_t>(i)].isEmpty())
      Combo2->addItem(param_lettura.tipi_pagamento[static_cast<size_t>(i)]);
  if (revisione_) {
    text1->clear();
    text2->clear();
  } else {
    text2->imposta(data_oggi);
    text1->setText(numero_proposto());
  }
  // A bar-code reader that sends no Enter: a pause after the last key ends
  // the code, as in the document window.
  Codice->imposta_senza_invio(param_lettura.lettore_barre_senza_invio == 1);
  leggi_offerta_vendita();
  // Taken right after the read above and kept for the window's life: aggiungi_riga works out
  // promotions from offerta_ and does not read them again.
  offerta_ = fx_lettura;
  blocca_prezzo(true);
  (revisione_ ? static_cast<QWidget*>(text1) : Codice)->setFocus();
}

// A locked price is greyed, read-only and skipped by Tab. The read-only state is also a signal:
// text10_lasciato adds a row only when the price is unlocked, so passing through a locked price
// adds nothing.
void DOCDOC::blocca_prezzo(bool bloccato) {
  text10->setReadOnly(bloccato);
  QPalette p = text10->palette();
  p.setColor(QPalette::Base, bloccato ? QColor(224, 224, 224) : palette().color(QPalette::Base));
  text10->setPalette(p);
  text10->setFocusPolicy(bloccato ? Qt::ClickFocus : Qt::StrongFocus);
}

// Finds the article and decides where the entry goes on. With Check1 ticked, a priced article is
// added at once and an unpriced one waits in text10; without the tick the focus goes to the
// quantity, and Quantita_lasciato goes on from there.
void DOCDOC::cerca_codice() {
  if (Codice->text().isEmpty()) return;
  RecArticolo a;
  // The bar code only when the code is surely not there.
  Ricerca trovato = trova_articolo(Codice->text(), RicercaArticolo::Codice, a);
  if (trovato.assente()) trovato = trova_articolo(Codice->text(), RicercaArticolo::Barre, a);
  if (!trovato.trovato()) {
    // The beep is for a code found neither way; after a failed read the user has already been
    // told.
    if (trovato.assente()) messaggi().beep();  // a failure was told
    Codice->clear();
    articolo_in_attesa_ = false;
    rimetti_focus(Codice);
    return;
  }
  articolo_ = a;
  articolo_in_attesa_ = true;
  // The article may have been found by its bar code, so the field now shows the article's own
  // code.
  Codice->setText(a.codice);
  Label5->setText(a.descrizione);
  const int listino = combo1->currentIndex() + 1;
  // listino is indexed by the list number itself, from 1. With nothing chosen, currentIndex() is
  // -1, which gives list 0 and a price of 0, so the price has to be typed.
  const double prezzo = listino >= 1 && listino <= 50 ? a.listino[static_cast<size_t>(listino)] : 0;
  text10->imposta_valore(prezzo);
  blocca_prezzo(prezzo != 0);
  if (Check1->isChecked()) {
    Quantita->setText(QStringLiteral("1"));
    if (prezzo != 0) {
      aggiungi_riga();
      dopo_riga();
    } else {
      rimetti_focus(text10);
    }
  } else {
    rimetti_focus(Quantita);
  }
}

// Does nothing unless an article is waiting. Quantity 0 goes back to the code without adding a
// row, a missing price unlocks text10 and waits there, and otherwise the row is added.
void DOCDOC::Quantita_lasciato() {
  if (!articolo_in_attesa_) return;
  if (intero_banco(Quantita) == 0) {
    rimetti_focus(Codice);
    return;
  }
  if (text10->valore() == 0) {
    blocca_prezzo(false);
    rimetti_focus(text10);
    return;
  }
  aggiungi_riga();
  dopo_riga();
}

// The second way to a row, for an article without a list price: it needs an unlocked price field
// and an article waiting. A price of 0 is refused with a message and the article stays waiting.
void DOCDOC::text10_lasciato() {
  if (!articolo_in_attesa_ || text10->isReadOnly()) return;
  if (text10->valore() == 0) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Inserire il prezzo"), 48, QString());
    return;
  }
  // A price typed with the quantity still at 0 counts as one piece.
  if (intero_banco(Quantita) == 0) Quantita->setText(QStringLiteral("1"));
  aggiungi_riga();
  dopo_riga();
}

// Builds the row from articolo_ and the fields as they stand, so it must run before dopo_riga
// clears them. On a full sale or an invalid amount it returns without a row; the callers run
// dopo_riga all the same, and the code must then be entered again.
void DOCDOC::aggiungi_riga() {
  if (righe_.size() >= documenti::RIGHE_BANCO) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Non si possono inserire più di 100 articoli"), 48, QStringLiteral("Tarvo"));
    return;
  }
  RigaBanco r;
  r.codice = articolo_.codice;
  r.descrizione = articolo_.descrizione;
  r.quantita = intero_banco(Quantita);
  r.prezzo = text10->valore();
  // A promotion changes this row's discount only: the one typed stays in
  // the field for the rows that follow.
  const int sconto_in_uso = intero_banco(Sconto1);
  // The discount depends on the date in text2 at this moment; rows already added keep theirs if
  // the date changes later.
  r.sconto = static_cast<int16_t>(
      documenti::sconto_promozione(sconto_in_uso, articolo_, offerta_, data_a_chiave(text2->testo())));
  r.importo = documenti::importo_banco(r.prezzo, r.quantita, r.sconto);
  // An amount that does not come out valid is refused before righe_ and List1 are touched, so the
  // two stay in step.
  if (!r.importo.valida()) {
    messaggi().beep();
    return;
  }
  righe_.push_back(r);
  List1->addItem(dimezza_e(documenti::testo_riga_banco(r, revisione_)));
  List1->setCurrentRow(List1->count() - 1);
  if (param_lettura.beep_riga == 1) suono().suona(dir_dati + QStringLiteral("suono.wav"));
  aggiorna_totale();
}

// Resetting articolo_in_attesa_ is what keeps a late signal from the quantity or price field from
// adding the same article again.
void DOCDOC::dopo_riga() {
  articolo_in_attesa_ = false;
  Codice->clear();
  Label5->clear();
  Quantita->setText(QStringLiteral("0"));
  text10->imposta_valore(0);
  blocca_prezzo(true);
  rimetti_focus(Codice);
}

// The amount received is set back to the total and the change to zero, so an amount typed before a
// row was added or removed must be typed again.
void DOCDOC::aggiorna_totale() {
  const double totale = documenti::totale_banco(righe_).a_double();
  text50->setText(importo_testo_banco(totale));
  text3->imposta_valore(totale);
  text4->setText(importo_testo_banco(0));
}

void DOCDOC::text3_lasciato() {
  // The total is read back from the text shown in text50. With 12,50 to pay and 20,00 received the
  // change is 7,50; less received than due gives a negative change. Rounding to the cent removes
  // the binary remainder of the subtraction.
  text4->setText(importo_testo_banco(arrotonda_cent(text3->valore() - valore_campo(text50->text()))));
  rimetti_focus(Command1);
}

void DOCDOC::Command3_click() {
  const int r = List1->currentRow();
  // A list can have a current row that is not selected; without the last test the button would
  // delete a row the user does not see highlighted.
  if (r < 0 || r >= static_cast<int>(righe_.size()) || !List1->currentItem()->isSelected()) {
    messaggi().beep();
    return;
  }
  // takeItem hands the item over to the caller, hence the delete. The same position then goes from
  // righe_, which keeps the two lists aligned.
  delete List1->takeItem(r);
  righe_.erase(righe_.begin() + r);
  aggiorna_totale();
  rimetti_focus(Codice);
}

// Takes the row out of the sale and puts its code back in the field to be entered again. Quantity,
// price and discount are not carried over: they are worked out anew when the code is confirmed.
void DOCDOC::List1_doppio_click() {
  const int r = List1->currentRow();
  if (r < 0 || r >= static_cast<int>(righe_.size())) {
    messaggi().beep();
    return;
  }
  // The code is copied before the erase below destroys the row; 13 is the length the field
  // accepts.
  Codice->setText(righe_[static_cast<size_t>(r)].codice.left(13));
  delete List1->takeItem(r);
  righe_.erase(righe_.begin() + r);
  aggiorna_totale();
  rimetti_focus(Codice);
}

// Empties the rows, the entry fields and the amounts. Number, date, price list, discount and
// payment type stay, so the callers reset what their mode needs.
void DOCDOC::svuota_vendita() {
  List1->clear();
  righe_.clear();
  articolo_in_attesa_ = false;
  Codice->clear();
  Label5->clear();
  text50->clear();
  text3->clear();
  text4->clear();
  Riganote->clear();
  text10->imposta_valore(0);
  blocca_prezzo(true);
}

void DOCDOC::Command4_click() {
  if (mostra_messaggio(QStringLiteral("Azzerare tutto?"), 292, QStringLiteral("Tarvo")) != RISPOSTA_SI) return;
  svuota_vendita();
  if (revisione_) {
    // Forgetting the key ends the tie to the document loaded, and enabling the number again lets
    // another one be called up.
    chiave_caricata_.clear();
    text1->clear();
    text2->clear();
    text1->setEnabled(true);
    Label1->setEnabled(true);
    rimetti_focus(text1);
  } else {
    rimetti_focus(Codice);
  }
}

// Gathers the sale as it stands on the screen, unchecked: registra replaces the date with the one
// it has verified, while the preview uses the values as they are.
documenti::VenditaBanco DOCDOC::vendita() const {
  documenti::VenditaBanco v;
  v.righe = righe_;
  v.numero = intero_banco(text1);
  v.data = text2->testo();
  v.tipo_pagamento = Combo2->currentText();
  v.riga_note = Riganote->text();
  return v;
}

// Date, rows and number are checked in that order, and nothing is stored until they pass. An empty
// sale ends quietly; a bad date or number sends the focus to its field.
void DOCDOC::registra(bool stampa) {
  QString data = text2->testo();
  // An empty date and the unfilled masks count as no date and take today's, which must still pass
  // the check below.
  if (data.isEmpty() || data == maschera_data || data == QStringLiteral("__/__/____")) {
    text2->imposta(data_oggi);
    data = data_oggi;
  }
  if (controlla_data_esercizio(data) != DATA_VALIDA) {
    rimetti_focus(text2);
    return;
  }
  if (righe_.empty()) return;
  documenti::VenditaBanco v = vendita();
  v.data = data;
  if (v.numero <= 0 || v.numero > 99999) {
    messaggi().beep();
    rimetti_focus(text1);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // chiave_caricata_ and revisione_ tell the registration which stored document is being revised.
  // The key is cleared only after success, so a failed attempt can be repeated on the same
  // document.
  const documenti::EsitoBanco e = documenti::registra_vendita_banco(v, chiave_caricata_, revisione_);
  QApplication::restoreOverrideCursor();
  if (!e.registrato) return;  // told or reported; the sale stays on the screen
  chiave_registrata_ = e.chiave;
  chiave_caricata_.clear();
  text1->setText(QString::number(e.numero));
  if (stampa) {
    documenti::RichiestaStampa r;
    r.codice_stampa = QStringLiteral("rr");
    r.chiave_documento = e.chiave;
    // A copy that did not go to the printer stops the copies; the sale is stored.
    for (int copia = 1; copia <= Combo3->currentIndex() + 1; ++copia)
      if (!stampa_documento()(r)) break;
  }
  // Runs after printing and only for a stored sale. A revision then waits for another number,
  // while a new sale proposes the next one and keeps its date.
  svuota_vendita();
  if (revisione_) {
    text1->clear();
    text2->clear();
    text1->setEnabled(true);
    Label1->setEnabled(true);
    rimetti_focus(text1);
  } else {
    text1->setText(numero_proposto());
    rimetti_focus(Codice);
  }
}

// Needs a number other than 0, but makes none of the date, range or row checks of registra. The
// draft comes from the screen values, so no document key is given.
void DOCDOC::Command5_click() {
  if (intero_banco(text1) == 0) return;
  documenti::RichiestaStampa r;
  r.codice_stampa = QStringLiteral("rr");
  r.anteprima_bozza = documenti::documento_anteprima_banco(vendita());
  if (!r.anteprima_bozza) return;  // an article could not be read: told
  r.anteprima_documento = true;
  r.trasporto.trasp_a_mezzo = QStringLiteral("Destinatario");
  // The preview of a sale not stored yet cannot print: nothing to mark.
  static_cast<void>(stampa_documento()(r));
}

// Sees focus and key events before the fields do. Only Tab and Shift+Tab in the note line are
// consumed; the rest goes on to the field.
bool DOCDOC::eventFilter(QObject* o, QEvent* e) {
  if (o == text1 && e->type() == QEvent::FocusIn) text1_entrato();
  if (o == Codice && e->type() == QEvent::FocusIn) {
    // The window coming back to the front, or a popup going, is no entry.
    const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
    if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) Codice_entrato();
  }
  if (o == Riganote && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    const bool ctrl = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // Both keys go to Command1, so Shift+Tab does not step back here. Ctrl and Alt combinations
    // keep their usual meaning.
    if (!ctrl && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)) {
      Command1->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  // Seen before the field's own handler tells the end of the editing.
  if ((o == text1 || o == Quantita) && e->type() == QEvent::FocusOut)
    lasciato_ = campo_lasciato(static_cast<QWidget*>(o), static_cast<QFocusEvent*>(e)->reason());
  return QWidget::eventFilter(o, e);
}

// A new code is being typed: the description, quantity and price of the
// article before go, and the price is locked until an article without one
// is found.
void DOCDOC::Codice_entrato() {
  Label5->clear();
  Quantita->setText(QStringLiteral("0"));
  text10->imposta_valore(0);
  blocca_prezzo(true);
}

void DOCDOC::text1_entrato() {
  // For a new sale, each entry into the field puts the proposed number back, replacing what was
  // there; a revision keeps what the user typed.
  if (!revisione_) text1->setText(numero_proposto());
}

void DOCDOC::text1_lasciato() {
  const int n = intero_banco(text1);
  if (revisione_) {
    // Once a document is loaded the field is disabled, so a further signal cannot load it again
    // and double its rows.
    if (text1->text().isEmpty() || !text1->isEnabled()) return;
    carica(n);
    return;
  }
  // The order of the tests keeps the look-up to numbers from 1 to 99999. A number already used
  // beeps; 0 or an empty field goes back without a sound.
  if (n == 0 || n > 99999 || documenti::numero_banco_usato(n)) {
    if (n != 0 && n <= 99999) messaggi().beep();
    rimetti_focus(text1);
  }
}

// Fills the window from a stored sale; reached only in revision. When nothing is read, the
// window's contents stay as they were and the focus returns to the number. The rows are appended
// to righe_, which svuota_vendita leaves empty between one document and the next.
void DOCDOC::carica(int32_t numero) {
  RecDocumento d;
  QString chiave;
  const Ricerca letta = documenti::leggi_vendita_banco(numero, d, chiave);
  if (!letta.trovato()) {
    if (letta.assente()) messaggi().beep();  // a failure was told
    rimetti_focus(text1);
    return;
  }
  // Kept so that registra can name the stored document being revised.
  chiave_caricata_ = chiave;
  text2->imposta(ggmmaaaa_a_data(chiave_a_ggmmaaaa(d.data[documenti::TIPO_SCARICO_INTERNO])));
  for (const RigaBanco& r : documenti::righe_documento_banco(d)) {
    if (righe_.size() >= documenti::RIGHE_BANCO) break;
    righe_.push_back(r);
    List1->addItem(dimezza_e(documenti::testo_riga_banco(r, true)));
  }
  // Comes after the rows, because the total is summed from righe_; the amount received starts
  // equal to it.
  aggiorna_totale();
  Riganote->setText(d.riga_note);
  // A payment type no longer in the list is not found, and Combo2 then keeps its current choice.
  const int i = Combo2->findText(d.tipo_pagamento, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (i >= 0) Combo2->setCurrentIndex(i);
  // The number stays locked while its document is open; Command4_click or a successful
  // registration frees it.
  text1->setEnabled(false);
  Label1->setEnabled(false);
  rimetti_focus(Codice);
}

}  // namespace tarvo
