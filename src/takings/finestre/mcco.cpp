/*
 * Takes in a takings entry from the screen and has it stored, either as a new one or from an entry
 * opened for revision. The constructor builds the header fields, the VAT grid and the buttons,
 * then fills them according to the mode. Checks run as fields are left, and a refused value gets
 * the focus back. Registering works the grid out again, reads the screen into one structure with
 * dati and passes it on with the entry opened, kept in vecchio_. While in_verifica_ is set, no
 * other field's check starts.
 */
#include "takings/finestre/mcco.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_descrizione.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/misure.h"
#include "core/base/numeri.h"
#include "core/servizi/quadratura.h"
#include "duedates/finestre/campi.h"
#include "invoices/finestre/griglia_iva.h"
#include "invoices/finestre/testata_registrazione.h"
#include "invoices/griglia.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/riga_aiuto.h"

namespace tarvo {

using namespace corrispettivi;
using fatture::Modo;

// The fields left as the window goes (the focus in one of them) call none
// of its handlers.
FinestraCorrispettivo::~FinestraCorrispettivo() { scollega_campi(this); }

FinestraCorrispettivo::FinestraCorrispettivo(Modo modo, QWidget* parent) : QWidget(parent, Qt::Window), modo_(modo) {
  const bool nuovo = modo == Modo::Nuovo;
  setObjectName(nuovo ? QStringLiteral("mcco") : QStringLiteral("mcco2"));
  setWindowTitle(nuovo ? QStringLiteral("Registrazione corrispettivo") : QStringLiteral("Revisione corrispettivo"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The layout attaches itself to the window, and the three crea_ methods fetch it through
  // layout() and cast it, so it has to exist before them.
  new QVBoxLayout(this);
  crea_testata();
  crea_griglia();
  crea_comandi();
  installa_tasti_finestra(this, false);
  // Comes after the crea_ methods, since it writes into the fields and the grid they make.
  carica();
  adjustSize();
  centra_finestra(this, nuovo ? 8 : 2, nuovo ? scarto_centratura : 0);
}

void FinestraCorrispettivo::crea_testata() {
  auto* g = new QGridLayout;
  static_cast<QVBoxLayout*>(layout())->addLayout(g);
  const bool nuovo = modo_ == Modo::Nuovo;
  const TestataRegistrazione t(this, g);
  text1_ = new CampoData(this, false);
  t.campo("text1", 10, 0, 0, QStringLiteral("Data reg.:"), text1_);
  // Ignored while another field's check runs: the messages and focus changes of that check would
  // otherwise start this one inside it.
  connect(text1_, &CampoData::lasciato, this, [this] {
    if (!in_verifica_) text1_uscita();
  });
  Text2_ = t.cifre("Text2", 5, 0, 1, QStringLiteral("N. doc.:"));
  // A new entry's document date shows the mask when entered empty; the
  // revision shows the stored date.
  text3_ = new CampoData(this, nuovo);
  t.campo("text3", 10, 0, 2, QStringLiteral("Data doc.:"), text3_);
  connect(text3_, &CampoData::lasciato, this, [this] {
    if (!in_verifica_) text3_uscita();
  });
  text4_ = t.campo("text4", 25, 1, 0, nuovo ? QStringLiteral("Descrizione :") : QStringLiteral("Descrizione:"),
                   nuovo ? new CampoDescrizione(25, this) : nullptr);
  Text7_ = t.cifre("Text7", 1, 1, 2, QStringLiteral("Registro:"), 1);
  auto* conto = new CampoConto(varianti::sottoconti(), {.f9 = true}, this);
  // The sub-account is checked on this signal, not in eventFilter, so the flag is set here by hand
  // as eventFilter does for its own fields.
  connect(conto, &CampoConto::ricerca_richiesta, this, [this] {
    if (in_verifica_) return;
    in_verifica_ = true;
    text5_uscita();
    in_verifica_ = false;
  });
  text5_ = t.campo("text5", 30, 2, 0, QStringLiteral("Sottoconto:"), conto);
  text5_->setMinimumWidth(twip_a_pixel(3735));
  // Written by calcola_totale and mostra, then read back by dati: the text of this field is the
  // total that gets registered.
  text6_ = t.totale(2, 1, QStringLiteral("Importo: "));
  // Ticked in the entry and in its revision alike; the revision's loading
  // leaves it as it is.
  Check1_ = new QCheckBox(QStringLiteral("Scorporo Iva "), this);
  Check1_->setObjectName(QStringLiteral("Check1"));
  Check1_->setChecked(true);
  g->addWidget(Check1_, 2, 4, 1, 2);
}

void FinestraCorrispettivo::crea_griglia() {
  GrigliaIva::Regole regole;
  // The answer has three states. A read that failed gives no value and counts as a refusal, so an
  // account that could not be checked is not accepted.
  regole.accetta_contropartita = [](const QString& nome) { return sottoconto_valido(nome).value_or(false); };
  // Asks the box at each call, so the grid follows the tick as it stands and not as it was when
  // the grid was made. Check1_ must therefore exist before the grid uses the rule.
  regole.scorporo = [this] { return Check1_->isChecked(); };
  griglia_ = new GrigliaIva(std::move(regole), this);
  static_cast<QVBoxLayout*>(layout())->addWidget(griglia_);
  connect(griglia_, &GrigliaIva::totale_cambiato, this, &FinestraCorrispettivo::calcola_totale);
}

void FinestraCorrispettivo::crea_comandi() {
  auto* riga = new QHBoxLayout;
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
  auto* registra = new QPushButton(QStringLiteral("&Registra"), this);
  registra->setObjectName(QStringLiteral("command1"));
  pulsante_che_registra(registra);
  riga->addWidget(registra);
  connect(registra, &QPushButton::clicked, this, &FinestraCorrispettivo::command1_click);
  // One button with two roles: command4_click tells them apart by the mode, as the label does.
  auto* chiudi =
      new QPushButton(modo_ == Modo::Nuovo ? QStringLiteral("&Annulla") : QStringLiteral("&Elimina"), this);
  chiudi->setObjectName(QStringLiteral("command4"));
  riga->addWidget(chiudi);
  connect(chiudi, &QPushButton::clicked, this, &FinestraCorrispettivo::command4_click);
}

void FinestraCorrispettivo::carica() {
  if (modo_ == Modo::Nuovo) {
    text4_->setText(QStringLiteral("Corrispettivo"));
    Text7_->setText(QStringLiteral("1"));
    text1_->setText(maschera_data);
    return;
  }
  // The entry is only read here: it is undone when the revision is
  // registered or deleted, never on opening.
  bool letta = true;
  // `letta` separates an entry that is no longer there (still true) from a read that failed
  // (false), so that the message below is not added to the one already given.
  if (carica_corrispettivo(registrazione_scelta, vecchio_, &letta)) {
    mostra(vecchio_.dati);
  } else if (letta) {  // one that could not be read is told where it failed
    // With an empty entry caricata() is false: "&Registra" then does nothing and "&Elimina" only
    // closes the window.
    vecchio_ = CorrispettivoRegistrato{};
    mostra_messaggio(QStringLiteral("La registrazione scelta non risulta più registrata"), 48,
                     QStringLiteral("Errore"));
  }
}

void FinestraCorrispettivo::closeEvent(QCloseEvent* e) {
  azzera_riga_aiuto();
  QWidget::closeEvent(e);
}

// Runs the checks of the number and the register on focus changes. The event is passed on in every
// case, so the field still handles its own focus.
bool FinestraCorrispettivo::eventFilter(QObject* o, QEvent* e) {
  auto* w = qobject_cast<QLineEdit*>(o);
  if (!w || in_verifica_) return QWidget::eventFilter(o, e);
  if (e->type() == QEvent::FocusIn) {
    if (w == Text2_) Text2_entrata();
    // Delayed until the event loop runs again, because the mouse press that gave the focus would
    // undo a selection made now. With `w` as context the call is dropped if the field is destroyed
    // first.
    if (w == text4_) QTimer::singleShot(0, w, [w] { w->selectAll(); });
  } else if (e->type() == QEvent::FocusOut && campo_lasciato(w, static_cast<QFocusEvent*>(e)->reason())) {
    // Set for the whole check: its message box and rimetti_focus move the focus, and those events
    // come back through this filter.
    in_verifica_ = true;
    if (w == Text2_) Text2_uscita();
    else if (w == Text7_) Text7_uscita();
    in_verifica_ = false;
  }
  return QWidget::eventFilter(o, e);
}

// Checks the registration date and, for a new entry only, proposes the accounts of the last one. A
// revision stops after the check, so the stored accounts are not overwritten.
bool FinestraCorrispettivo::text1_uscita() {
  if (!data_lasciata(text1_, data_oggi, controlla_data_esercizio)) return false;
  // Whatever this finds, the date stays accepted: the method goes on either way.
  controlla_stampa_giornale(text1_->testo());
  if (modo_ != Modo::Nuovo) return true;
  // The accounts of the last entry, over what was typed; row 0's VAT and
  // the total follow its code on the screen at once, as "&Registra" would
  // work them out.
  if (const auto r = ultimo_corrispettivo()) {
    // An empty account in the last entry leaves what was typed, whereas the VAT code below is
    // copied even when empty.
    if (!r->conto.isEmpty()) text5_->setText(r->conto);
    if (!r->contropartita.isEmpty()) griglia_->controp(0)->setText(r->contropartita);
    griglia_->codiva(0)->setText(r->codice_iva);
    // Has to follow the cells above, as it works from the code just put in row 0.
    griglia_->riga_proposta(0);
  }
  return true;
}

// Proposes the document number for the register typed, each time the field is entered, so a number
// typed earlier can be replaced. With 124 proposed the field shows "124", with 0 it is emptied,
// and with no value it stays as it was.
void FinestraCorrispettivo::Text2_entrata() {
  if (modo_ != Modo::Nuovo) return;
  int32_t letto = 0;
  // 0: a counter or a register that could not be read, no number proposed.
  if (const auto n = proponi_numero(numero_campo(Text7_), letto))
    Text2_->setText(*n > 0 ? QString::number(*n) : QString());
}

bool FinestraCorrispettivo::Text2_uscita() {
  // Done before the number is checked, so a new entry's document date follows the registration
  // date even when the number is then refused. A document date typed earlier is replaced as well.
  if (modo_ == Modo::Nuovo) text3_->imposta(text1_->testo());
  int32_t numero = 0;
  // A text that does not read as a number passes here; dati reads it again at registration and
  // refuses it there.
  if (!leggi_numero_campo(Text2_->text(), numero)) return true;
  // No value means the register could not be read, true that the number is taken, false that it is
  // free. Only the last lets the user go on.
  const auto registrato = numero_registrato(numero_campo(Text7_), numero, vecchio_.chiave_registro);
  if (!registrato) {
    // The register could not be read: the failure told is the refusal.
    rimetti_focus(Text2_);
    return false;
  }
  if (!*registrato) return true;
  messaggi().beep();
  mostra_messaggio(QStringLiteral("Documento già registrato"), 48, QStringLiteral("Errore"));
  rimetti_focus(Text2_);
  return false;
}

// Hands over the registration date where text1_uscita hands over today's.
bool FinestraCorrispettivo::text3_uscita() { return data_lasciata(text3_, text1_->testo(), controlla_data_esercizio); }

// An empty account may be left. A wrong one and one that could not be checked both keep the focus,
// but only the wrong one beeps here.
bool FinestraCorrispettivo::text5_uscita() {
  if (text5_->text().isEmpty()) return true;
  const std::optional<bool> valido = sottoconto_valido(text5_->text());
  if (valido && *valido) return true;
  if (valido) messaggi().beep();  // a failed read beeped as it was told
  rimetti_focus(text5_);
  return false;
}

// Keeps the register from staying at 0, since both the number proposed and the search for a number
// already used depend on it.
void FinestraCorrispettivo::Text7_uscita() {
  if (valore_testo(Text7_->text()) == 0) Text7_->setText(QStringLiteral("1"));
}

void FinestraCorrispettivo::calcola_totale() {
  text6_->setText(formatta(griglia_->totale().a_double(), QStringLiteral("##,###,##0.00")));
}

// Stops at the first field that does not read, so `esito` names that one alone and the fields
// after it keep their empty values. The total comes from the text on screen, so the grid must be
// worked out before the call.
bool FinestraCorrispettivo::dati(DatiCorrispettivo& d, fatture::Esito& esito) const {
  using fatture::Campo;
  esito = fatture::Esito{};
  d = DatiCorrispettivo{};
  // In the order the checks take the fields: the dates, then the numbers.
  if (!data_letta(text1_, Campo::DataRegistrazione, d.data_registrazione, esito) ||
      !data_letta(text3_, Campo::DataDocumento, d.data_documento, esito) ||
      !numero_letto(Text7_, Campo::Registro, 5, d.registro, esito) ||
      !numero_letto(Text2_, Campo::NumeroDocumento, 5, d.numero_documento, esito))
    return false;
  d.descrizione = text4_->text();
  d.conto = text5_->text();
  d.totale = fatture::importo_da_testo(text6_->text());
  d.righe = griglia_->righe();
  return true;
}

void FinestraCorrispettivo::mostra(const DatiCorrispettivo& d) {
  text1_->setText(data_video(d.data_registrazione));
  Text2_->setText(testo_numero_campo(d.numero_documento));
  text3_->setText(data_video(d.data_documento));
  text4_->setText(d.descrizione);
  text5_->setText(d.conto);
  // Written before the rows: a total signalled by the grid while it is filled goes through
  // calcola_totale and takes the place of this one.
  text6_->setText(formatta(d.totale, QStringLiteral("##,###,##0.00")));
  Text7_->setText(testo_numero_campo(d.registro));
  griglia_->mostra(d.righe);
}

// Finds where to put the focus for a refused field. Whatever is not in the header is looked up in
// the grid by row, and the caller must allow for a null result.
QWidget* FinestraCorrispettivo::widget_di(fatture::Campo c, int riga) const {
  switch (c) {
    case fatture::Campo::DataRegistrazione: return text1_;
    case fatture::Campo::Registro: return Text7_;
    case fatture::Campo::NumeroDocumento: return Text2_;
    case fatture::Campo::DataDocumento: return text3_;
    case fatture::Campo::Parte: return text5_;
    case fatture::Campo::Totale: return text6_;
    default: return griglia_->cella(c, riga);
  }
}

// Registers what is on screen. A revision whose entry was not loaded is left alone, since there is
// nothing it could take the place of.
void FinestraCorrispettivo::command1_click() {
  if (modo_ == Modo::Revisione && !caricata()) return;
  // What is stored is what the screen shows: the rows' VAT and the total
  // worked out again from the cells as they stand.
  griglia_->ricalcola();
  DatiCorrispettivo d;
  fatture::Esito e;
  if (!dati(d, e)) {
    if (QWidget* w = widget_di(e.campo, e.riga)) rimetti_focus(w);
    return;
  }
  // Kept to see whether registration changes it: if 12 was typed and 13 comes back in `d`, the
  // field is rewritten as 13.
  const int32_t numero = d.numero_documento;
  setCursor(Qt::WaitCursor);
  // A new entry never loads vecchio_, so it passes null here.
  e = registra_corrispettivo(d, modo_, caricata() ? &vecchio_ : nullptr);
  unsetCursor();
  // The document date the checks defaulted and the number the question
  // moved.
  if (d.data_documento.isValid()) text3_->setText(data_video(d.data_documento));
  if (d.numero_documento != numero) Text2_->setText(QString::number(d.numero_documento));
  dopo_conferma(this, modo_, e.registrata, widget_di(e.campo, e.riga), [this] { svuota_dopo_registrazione(); });
}

// Readies the window for the next entry. Registration date, description, register and the tick
// stay; leaving the date again proposes the accounts of the entry just stored.
void FinestraCorrispettivo::svuota_dopo_registrazione() {
  // The cast gives the list a single element type, which the loop needs to deduce it.
  for (QLineEdit* w : {Text2_, static_cast<QLineEdit*>(text3_), text5_, text6_}) w->clear();
  griglia_->svuota();
  text1_->setFocus();
}

void FinestraCorrispettivo::command4_click() {
  // Evaluated left to right: deletion is tried only in a revision with an entry loaded, and if it
  // does not succeed the window stays open.
  if (modo_ == Modo::Nuovo || !caricata() || elimina_corrispettivo(vecchio_)) close();
}

}  // namespace tarvo
