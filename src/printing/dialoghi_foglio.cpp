/*
 * Lets the user change the open sheet from small windows: a row height or column width, a number
 * format, a sort, and the print settings. Each dialog fills its fields from the sheet while it is
 * constructed, then passes its layout to completa(), which adds the buttons, sizes the window and
 * centres it. OK runs the dialog's own conferma(), which writes to the sheet and calls
 * foglio_cambiato() once something has been applied. The sheet is looked up through foglio() at
 * each use, and a null answer means there is nothing to read or change.
 */
#include "printing/dialoghi_foglio.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "platform/sheet/dialoghi_foglio.h"
#include "printing/comandi_stampa.h"
#include "printing/foglio.h"
#include "shell/apertura_finestre.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/menu_popup.h"
#include "shell/registro_finestre.h"

namespace tarvo {
namespace {

// A size as the numeric field shows it: up to two decimals, decimal comma.
QString dialoghi_testo_misura(double valore) {
  // Zeros are stripped only while a point remains, so whole numbers keep theirs: 12.5 goes
  // "12.50", "12.5", "12,5", while 100 goes "100.00", "100.", "100".
  QString s = QString::number(valore, 'f', 2);
  while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
  return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

QLabel* dialoghi_etichetta(QWidget* parent, const QString& testo, const QString& nome = QString()) {
  auto* l = new QLabel(testo, parent);
  if (!nome.isEmpty()) l->setObjectName(nome);
  return l;
}

QLineEdit* dialoghi_campo(QWidget* parent, const char* nome) {
  auto* c = new QLineEdit(parent);
  c->setObjectName(QLatin1String(nome));
  return c;
}

QRadioButton* dialoghi_opzione(QWidget* parent, const char* nome, const QString& testo) {
  auto* o = new QRadioButton(testo, parent);
  o->setObjectName(QLatin1String(nome));
  return o;
}

// The keypad's decimal key, pressed in a text field, types the decimal comma.
bool dialoghi_virgola_tastierino(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  auto* campo = qobject_cast<QLineEdit*>(o);
  auto* k = static_cast<QKeyEvent*>(e);
  // A key that already yields a comma is left to the field's normal handling, as is a point typed
  // on the main keyboard.
  if (!campo || !k->modifiers().testFlag(Qt::KeypadModifier) ||
      (k->key() != Qt::Key_Period && k->key() != Qt::Key_Comma) || k->text() == QLatin1String(","))
    return false;
  // insert() replaces selected text just as typing does. Returning true then consumes the key,
  // otherwise the field would add its own character after the comma.
  campo->insert(QStringLiteral(","));
  return true;
}

}  // namespace

// ---- common part of the sheet dialogs ----

DialogoFoglio::DialogoFoglio(const char* nome, const QString& titolo, QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setObjectName(QLatin1String(nome));
  setWindowTitle(titolo);
  // The dialog frees itself once closed, so a pointer kept to it is not valid after that.
  setAttribute(Qt::WA_DeleteOnClose);
}

// Call it last in a constructor: adjustSize() and the centring measure the content present at that
// moment.
void DialogoFoglio::completa(QBoxLayout* layout, int divisore_altezza) {
  // The fields are read before the window closes, and it closes even when conferma() applied
  // nothing.
  layout->addLayout(riga_ok_annulla(this, [this] {
    conferma();
    close();
  }));
  // riga_ok_annulla() returns only the layout, so the buttons are recovered by the object names it
  // gives them. They are already children of this window, and renaming them there would leave null
  // pointers here.
  command1 = findChild<QPushButton*>(QStringLiteral("command1"));
  Command2 = findChild<QPushButton*>(QStringLiteral("Command2"));
  command1->setDefault(true);
  menu_campo_su_campi(this);
  adjustSize();
  centra_finestra(this, divisore_altezza);
}

FoglioDati* DialogoFoglio::foglio() {
  Foglio* f = finestra_foglio();
  return f ? &f->F1Book1() : nullptr;
}

// Call it after the change is written, since it redraws the sheet as well as marking it modified.
// Without a sheet window it does nothing.
void DialogoFoglio::foglio_cambiato() {
  if (Foglio* f = finestra_foglio()) {
    f->foglio_modificato = 1;
    f->aggiorna();
  }
}

// ---- fogliod1: row height or column width ----

fogliod1::fogliod1(QWidget* parent) : DialogoFoglio("fogliod1", QString(), parent), misura_(misura_foglio) {
  auto* v = new QVBoxLayout(this);
  auto* riga = new QHBoxLayout;
  Label1 = dialoghi_etichetta(this, QString(), QStringLiteral("Label1"));
  text1 = campo_numerico(this, {.intere = 9, .decimali = 4});
  text1->setObjectName(QStringLiteral("text1"));
  riga->addWidget(Label1);
  riga->addWidget(text1);
  v->addLayout(riga);
  // Load: the texts and the size by misura_foglio.
  if (const FoglioDati* f = foglio(); f && (misura_ == 1 || misura_ == 2)) {
    const MisuraFoglio m = leggi_misura_foglio(*f, misura_);
    setWindowTitle(m.titolo);
    Label1->setText(m.etichetta);
    text1->setText(dialoghi_testo_misura(m.valore));
  } else if (misura_ == 1 || misura_ == 2) {
    // With no sheet open, an empty one still supplies the title and the label, and the field gets
    // no value. Any measure other than 1 or 2 leaves the texts blank.
    const MisuraFoglio m = leggi_misura_foglio(FoglioDati{}, misura_);
    setWindowTitle(m.titolo);
    Label1->setText(m.etichetta);
  }
  completa(v);
}

void fogliod1::conferma() {
  QString testo = text1->text();
  const double valore = testo_a_numero(testo);
  if (valore > MISURA_FOGLIO_MASSIMA) text1->setText(dialoghi_testo_misura(MISURA_FOGLIO_MASSIMA));
  FoglioDati* f = foglio();
  // Leaving here also skips foglio_cambiato(), so a sheet that received no size is not marked
  // modified.
  if (!f || (misura_ != 1 && misura_ != 2)) return;
  applica_misura_foglio(*f, misura_, valore);
  foglio_cambiato();
}

// ---- fogliod2: number format ----

fogliod2::fogliod2(QWidget* parent) : DialogoFoglio("fogliod2", QStringLiteral("Formato numero"), parent) {
  auto* v = new QVBoxLayout(this);
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  List1->addItems(formati_numero_foglio());
  v->addWidget(List1);
  auto* riga = new QHBoxLayout;
  Text1 = dialoghi_campo(this, "Text1");
  riga->addWidget(dialoghi_etichetta(this, QStringLiteral("Formato ")));
  riga->addWidget(Text1);
  v->addLayout(riga);
  if (const FoglioDati* f = foglio()) Text1->setText(formato_numero_mostrato(*f));
  // The list is only a shortcut for filling Text1, which is what conferma() reads, so a format
  // missing from the list can be typed. Moving through the list with the arrow keys does not copy
  // anything, because only a click does.
  connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* voce) { Text1->setText(voce->text()); });
  completa(v);
}

void fogliod2::conferma() {
  FoglioDati* f = foglio();
  if (!f) return;
  // The sheet is marked modified even when the format is the one it already had.
  f->formato_numero(Text1->text());
  foglio_cambiato();
}

// ---- fogliod3: sort ----

fogliod3::fogliod3(QWidget* parent) : DialogoFoglio("fogliod3", QStringLiteral("Ordinamento"), parent) {
  auto* v = new QVBoxLayout(this);
  auto* griglia = new QGridLayout;
  Option1 = dialoghi_opzione(this, "Option1", QStringLiteral("Per riga"));
  Option2 = dialoghi_opzione(this, "Option2", QStringLiteral("Per colonna"));
  Option3 = dialoghi_opzione(this, "Option3", QStringLiteral("Crescente"));
  Option4 = dialoghi_opzione(this, "Option4", QStringLiteral("Decrescente"));
  // Radio buttons with the same parent exclude one another by default. Without the two groups,
  // choosing "Decrescente" would clear "Per riga" or "Per colonna".
  auto* verso = new QButtonGroup(this);
  verso->addButton(Option1);
  verso->addButton(Option2);
  auto* ordine = new QButtonGroup(this);
  ordine->addButton(Option3);
  ordine->addButton(Option4);
  Option1->setChecked(true);
  Option3->setChecked(true);
  griglia->addWidget(Option1, 0, 0);
  griglia->addWidget(Option2, 1, 0);
  griglia->addWidget(Option3, 0, 1);
  griglia->addWidget(Option4, 1, 1);
  v->addLayout(griglia);
  auto* riga = new QHBoxLayout;
  combo1 = new QComboBox(this);
  combo1->setObjectName(QStringLiteral("combo1"));
  combo1->setEditable(true);
  riga->addWidget(dialoghi_etichetta(this, QStringLiteral("Chiave")));
  riga->addWidget(combo1);
  v->addLayout(riga);
  // Without a sheet the keys are worked out from a default AreaFoglio.
  const AreaFoglio s = foglio() ? foglio()->selezione() : AreaFoglio{};
  riempi_chiavi(chiavi_iniziali(s));
  // The selection is read again at each click, so the keys follow what is selected in the sheet
  // then, not when the dialog opened.
  connect(Option1, &QRadioButton::clicked, this, [this] {
    riempi_chiavi(chiavi_per_riga(foglio() ? foglio()->selezione() : AreaFoglio{}));
  });
  connect(Option2, &QRadioButton::clicked, this, [this] {
    riempi_chiavi(chiavi_per_colonna(foglio() ? foglio()->selezione() : AreaFoglio{}));
  });
  completa(v);
}

void fogliod3::riempi_chiavi(const QStringList& chiavi) {
  // Clearing an editable combo also empties its text, so a key typed by hand is lost when the
  // direction changes.
  combo1->clear();
  combo1->addItems(chiavi);
  combo1->setCurrentIndex(chiavi.isEmpty() ? -1 : 0);
}

void fogliod3::conferma() {
  // Option1 and Option4 carry the whole choice, since each group keeps one button checked: with
  // both off, the sort is by column and ascending. The key is the combo's text, whether picked or
  // typed.
  FoglioDati* f = foglio();
  // A sort the sheet refuses leaves it as it was; the dialog closes anyway.
  if (f && applica_ordinamento(*f, Option1->isChecked(), Option4->isChecked(), combo1->currentText()))
    foglio_cambiato();
}

// ---- FOGLIO2: print settings ----

FOGLIO2::FOGLIO2(QWidget* parent) : DialogoFoglio("FOGLIO2", QStringLiteral("Impostazioni stampa"), parent) {
  auto* v = new QVBoxLayout(this);
  auto* campi = new QGridLayout;
  text1 = dialoghi_campo(this, "text1");
  Text2 = dialoghi_campo(this, "Text2");
  campi->addWidget(dialoghi_etichetta(this, QStringLiteral("Intestazione")), 0, 0);
  campi->addWidget(text1, 0, 1);
  campi->addWidget(dialoghi_etichetta(this, QStringLiteral("Piè di pagina")), 1, 0);
  campi->addWidget(Text2, 1, 1);
  v->addLayout(campi);
  // These two need no button group: they are the only radio buttons under this parent, so they
  // already exclude each other.
  Option7 = dialoghi_opzione(this, "Option7", QStringLiteral("Orientamento verticale"));
  Option8 = dialoghi_opzione(this, "Option8", QStringLiteral("Orientamento orizzontale"));
  v->addWidget(Option7);
  v->addWidget(Option8);
  Check1 = new QCheckBox(QStringLiteral("Stampa griglia"), this);
  Check1->setObjectName(QStringLiteral("Check1"));
  v->addWidget(Check1);
  Command3 = new QPushButton(QStringLiteral("&Formato pagina..."), this);
  Command3->setObjectName(QStringLiteral("Command3"));
  v->addWidget(Command3);
  connect(Command3, &QPushButton::clicked, this, [] { apri_finestra_per_nome(QStringLiteral("frmPageDlg"), true); });
  const StampaFoglio stampa = foglio() ? foglio()->stampa : StampaFoglio{};
  text1->setText(stampa.intestazione);
  Text2->setText(stampa.pie_pagina);
  (stampa.verticale ? Option7 : Option8)->setChecked(true);
  Check1->setChecked(stampa.griglia);
  // Only these two fields send their events through eventFilter(), which gives them the keypad
  // comma.
  text1->installEventFilter(this);
  Text2->installEventFilter(this);
  completa(v, 2);
}

bool FOGLIO2::eventFilter(QObject* o, QEvent* e) {
  // A key turned into a comma stops here, and everything else goes on to the base class.
  return dialoghi_virgola_tastierino(o, e) || DialogoFoglio::eventFilter(o, e);
}

void FOGLIO2::conferma() {
  FoglioDati* f = foglio();
  if (!f) return;
  // Starting from the sheet's current settings, not from a blank StampaFoglio, keeps whatever this
  // dialog does not edit.
  StampaFoglio nuova = f->stampa;
  nuova.intestazione = text1->text();
  nuova.pie_pagina = Text2->text();
  nuova.verticale = Option7->isChecked();
  nuova.griglia = Check1->isChecked();
  const StampaFoglio& prima = f->stampa;
  // Pressing OK without having changed anything returns here, so the sheet is neither marked
  // modified nor redrawn. The comparison has to come before the assignment, because prima refers
  // to the sheet's own settings.
  if (nuova.intestazione == prima.intestazione && nuova.pie_pagina == prima.pie_pagina &&
      nuova.verticale == prima.verticale && nuova.griglia == prima.griglia)
    return;
  f->stampa = nuova;
  foglio_cambiato();
}

// Each factory call builds a new dialog without a parent, so its fields show the sheet as it is at
// that opening.
void registra_dialoghi_foglio() {
  registra_finestra("fogliod1", [] { return new fogliod1; }, false);
  registra_finestra("fogliod2", [] { return new fogliod2; }, false);
  registra_finestra("fogliod3", [] { return new fogliod3; }, false);
  registra_finestra("FOGLIO2", [] { return new FOGLIO2; }, false);
}

}  // namespace tarvo
