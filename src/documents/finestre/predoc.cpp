/*
 * Issues a new document from one already stored. The chosen source type decides which targets are
 * enabled; leaving the source number loads that document into origine_ and its transport data into
 * the panel, and entering the new number proposes the next one for the target. "Registra" packs
 * all this into a request for registra_successivo and keeps the outcome in registrato_, which
 * "Stampa" then prints from. Changing the source type, or going back to the source number, undoes
 * the later steps, so the fields are meant to be filled in that order.
 */
#include "documents/finestre/predoc.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "documents/finestre/trasporto.h"
#include "duedates/finestre/campi.h"
#include "parties/scheda.h"
#include "printing/antep.h"
#include "printing/documenti/stampa_documento.h"
#include "shell/campo_numero.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell_logic/servizi_shell.h"

namespace tarvo {

using namespace documenti;

namespace {

// indice is both the key in Option1_ or Option2_ and the number in the button's object name, so
// the order of the rows below affects the display alone.
struct TipoPredoc {
  int indice;
  const char* testo;
};
const TipoPredoc ORIGINI_PREDOC[] = {{ORIGINE_OFFERTA, "Offerta (preventivo)"},
                                     {ORIGINE_CONFERMA, "Conferma ordine"},
                                     {ORIGINE_DDT, "DDT (bolla vendita)"},
                                     {ORIGINE_ORDINE_FORNITORE, "Ordine fornitore"}};
const TipoPredoc DESTINAZIONI_PREDOC[] = {{DEST_CONFERMA, "Conferma ordine"},
                                          {DEST_DDT, "DDT (bolla vendita)"},
                                          {DEST_FATTURA_DIFFERITA, "Fattura differita"},
                                          {DEST_FATTURA_ACCOMPAGNATORIA, "Fattura accompagn."},
                                          {DEST_BOLLA_CARICO, "Bolla carico"}};

// Capped before the cast so that a large value cannot overflow int32_t: 12000000 comes back as
// 9999999.
int32_t numero_campo(const CampoNumero* c) { return static_cast<int32_t>(std::min(c->valore(), 9999999.0)); }

}  // namespace

// The field that holds the focus loses it while the window goes: its
// handler must not run on a window half destroyed.
PREDOC::~PREDOC() { scollega_campi(this); }

// The order matters. The three crea_ methods fetch the layout made here, and the option handlers
// touch fields and labels that must exist by then. The source comes before the target because
// Option1_click unticks and disables the targets. setChecked() does not emit clicked, hence the
// handlers called by hand.
PREDOC::PREDOC(QWidget* parent) : QWidget(parent) {
  setObjectName("PREDOC");
  setWindowTitle(QStringLiteral("Emissione documento da precedente documento"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  crea_tipi();
  crea_campi();
  crea_pulsanti();
  installa_tasti_finestra(this, true);
  adjustSize();
  centra_finestra(this, 8);
  Option1_[ORIGINE_DDT]->setChecked(true);
  Option1_click(ORIGINE_DDT);
  Option2_[DEST_FATTURA_DIFFERITA]->setChecked(true);
  Option2_click(DEST_FATTURA_DIFFERITA);
}

void PREDOC::crea_tipi() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  auto* riga = new QHBoxLayout;
  auto* origini = new QGroupBox(QStringLiteral("Documento precedente"), this);
  auto* vo = new QVBoxLayout(origini);
  auto* go = new QButtonGroup(this);
  for (const TipoPredoc& t : ORIGINI_PREDOC) {
    auto* o = new QRadioButton(QString::fromUtf8(t.testo), origini);
    o->setObjectName(QStringLiteral("Option1(%1)").arg(t.indice));
    go->addButton(o);
    vo->addWidget(o);
    const int i = t.indice;
    connect(o, &QRadioButton::clicked, this, [this, i] { Option1_click(i); });
    Option1_[i] = o;
  }
  auto* destinazioni = new QGroupBox(QStringLiteral("Documento da emettere"), this);
  auto* vd = new QVBoxLayout(destinazioni);
  // Not exclusive: choosing a source leaves no target selected.
  for (const TipoPredoc& t : DESTINAZIONI_PREDOC) {
    auto* o = new QRadioButton(QString::fromUtf8(t.testo), destinazioni);
    o->setObjectName(QStringLiteral("Option2(%1)").arg(t.indice));
    // Radio buttons with the same parent exclude one another by default, and Qt then refuses to
    // untick the checked one. With that off, Option1_click can clear them all, and Option2_click
    // keeps a single one ticked.
    o->setAutoExclusive(false);
    vd->addWidget(o);
    const int i = t.indice;
    connect(o, &QRadioButton::clicked, this, [this, i] { Option2_click(i); });
    Option2_[i] = o;
  }
  riga->addWidget(origini);
  riga->addWidget(destinazioni);
  v->addLayout(riga);
}

void PREDOC::crea_campi() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  auto* g = new QGridLayout;
  v->addLayout(g);
  g->addWidget(etichetta_nominata(this, "Label1", QStringLiteral("Numero")), 0, 0);
  text1_ = new CampoNumero(0, 0, 99999, this);
  text1_->setObjectName("text1");
  g->addWidget(text1_, 0, 1);
  g->addWidget(etichetta_nominata(this, "Label5", QStringLiteral("Data")), 0, 2);
  Label4_ = etichetta_nominata(this, "Label4", QString());
  Label4_->setMinimumWidth(80);
  g->addWidget(Label4_, 0, 3);
  Label6_ = etichetta_nominata(this, "Label6", QStringLiteral("Cliente"));
  g->addWidget(Label6_, 0, 4);
  Label7_ = etichetta_nominata(this, "Label7", QString());
  Label7_->setMinimumWidth(200);
  g->addWidget(Label7_, 0, 5);
  Label2_ = etichetta_nominata(this, "Label2", QStringLiteral("Numero"));
  g->addWidget(Label2_, 1, 0);
  Text2_ = new CampoNumero(0, 0, 9999999, this);
  Text2_->setObjectName("Text2");
  g->addWidget(Text2_, 1, 1);
  Label3_ = etichetta_nominata(this, "Label3", QStringLiteral("Data"));
  g->addWidget(Label3_, 1, 2);
  text3_ = new CampoData(this, false);
  text3_->setObjectName("text3");
  text3_->imposta(data_oggi);
  g->addWidget(text3_, 1, 3);
  connect(text1_, &CampoNumero::lasciato, this, &PREDOC::lascia_text1);
  connect(Text2_, &CampoNumero::lasciato, this, &PREDOC::lascia_Text2);
  connect(text3_, &CampoData::lasciato, this, &PREDOC::lascia_text3);
  // The fields report being left through a signal; being entered is caught by this window's
  // eventFilter.
  text1_->installEventFilter(this);
  Text2_->installEventFilter(this);
  trasporto_ = new PannelloTrasporto(this);
  v->addWidget(trasporto_);
}

void PREDOC::crea_pulsanti() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  auto* riga = new QHBoxLayout;
  Label9_ = etichetta_nominata(this, "Label9", QStringLiteral("N. copie"));
  Combo1_ = new QComboBox(this);
  Combo1_->setObjectName("Combo1");
  for (int i = 1; i <= 9; ++i) Combo1_->addItem(QString::number(i));
  scelta_numerica(Combo1_);
  // Shown only while printing is possible, in the place kept for them from
  // the start: showing them grows nothing and moves none of the buttons.
  for (QWidget* w : {static_cast<QWidget*>(Label9_), static_cast<QWidget*>(Combo1_)}) {
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
    riga->addWidget(w);
  }
  v->addLayout(riga);
  const auto b = riga_pulsanti(this, v, {{"Command1", "&Registra"}, {"Command2", "&Stampa"}, {"Command3", "&Annulla"}});
  Command1_ = b[0];
  Command2_ = b[1];
  for (QPushButton* p : b) p->setAutoDefault(false);
  connect(b[0], &QPushButton::clicked, this, &PREDOC::Command1_click);
  connect(b[1], &QPushButton::clicked, this, &PREDOC::Command2_click);
  connect(b[2], &QPushButton::clicked, this, &QWidget::close);
  trasporto_->controllo_al_pulsante(Command1_);
  // Nothing to print until a registration has filled registrato_.
  Command2_->setEnabled(false);
  mostra_copie(false);
}

// The entry handlers run before the field itself sees the focus event, which is then passed on so
// that the field still does its own work.
bool PREDOC::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusIn) {
    if (o == text1_) entra_text1();
    if (o == Text2_) entra_Text2();
  }
  return QWidget::eventFilter(o, e);
}

int PREDOC::origine() const {
  for (const auto& [i, o] : Option1_)
    if (o->isChecked()) return i;
  return ORIGINE_DDT;
}

// Returns 0 when no enabled target is ticked, as just after a change of source. The number
// handlers take 0 as "no target" and neither propose nor check a number.
int PREDOC::destinazione() const {
  for (const auto& [i, o] : Option2_)
    if (o->isChecked() && o->isEnabled()) return i;
  return 0;
}

void PREDOC::mostra_copie(bool si) {
  Label9_->setVisible(si);
  Combo1_->setVisible(si);
}

void PREDOC::Option1_click(int i) {
  for (const auto& [k, o] : Option2_) {
    o->setChecked(false);
    o->setEnabled(false);
  }
  Label6_->setText(i == ORIGINE_ORDINE_FORNITORE ? QStringLiteral("Fornitore") : QStringLiteral("Cliente"));
  // The indexes returned must be among those crea_tipi created: operator[] on a missing key would
  // insert a null button.
  for (int d : destinazioni_origine(i)) Option2_[d]->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{Text2_, text3_, Label2_, Label3_}) w->setEnabled(true);
  Text2_->clear();
  text1_->clear();
  Label4_->clear();
  Label7_->clear();
  // Dropped with the fields, so that a document loaded under the previous source type is not
  // handed to the registration under the new one.
  origine_ = {};
}

void PREDOC::Option2_click(int i) {
  // A click on the target already ticked unticks it, since the buttons are not exclusive; this
  // loop ticks it again and clears the others.
  for (const auto& [k, o] : Option2_) o->setChecked(k == i);
  Text2_->clear();
  // The default reason goes in only where the field is empty, so one already there is kept.
  if ((i == DEST_DDT || i == DEST_FATTURA_ACCOMPAGNATORIA) && trasporto_->causale()->text().isEmpty())
    trasporto_->causale()->setText(QStringLiteral("Vendita"));
}

// Going back to the source number starts another document: the proposed number goes, and the one
// registered before can no longer be printed from here.
void PREDOC::entra_text1() {
  Text2_->clear();
  Label4_->clear();
  Label7_->clear();
  Command2_->setEnabled(false);
  mostra_copie(false);
}

void PREDOC::mostra_origine(const OrigineCaricata& o) {
  origine_ = o;
  Label7_->setText(o.parte);
  Label4_->setText(o.data);
  trasporto_->carica(o.record);
}

void PREDOC::lascia_text1() {
  const int32_t n = numero_campo(text1_);
  if (n == 0) return;
  OrigineCaricata o;
  switch (carica_origine(origine(), n, o)) {
    case EsitoCaricamento::Caricato: mostra_origine(o); return;
    // An unknown number is zeroed, then handled like the other failures: no source kept, focus
    // back here. After a failure of another kind the typed number stays, ready to be tried again.
    case EsitoCaricamento::NonTrovato: text1_->imposta_valore(0); [[fallthrough]];
    default: origine_ = {}; rimetti_focus(text1_); return;
  }
}

void PREDOC::entra_Text2() {
  if (numero_campo(text1_) == 0) return;
  // The focus is back after a refusal, so the field is left blank instead of getting a proposal.
  // Say 120 is taken: lascia_Text2 beeps and sets the flag, and this clears the field. Leaving it
  // blank resets the flag, and the next entry proposes a number again.
  if (numero_rifiutato_) {
    Text2_->clear();
    return;
  }
  const int d = destinazione();
  if (d == 0) return;
  // 0: a counter or a look-up that could not be read (told), no number
  // proposed; "&Registra" refuses the empty field.
  if (const int32_t n = proponi_numero_successivo(d); n > 0)
    Text2_->imposta_valore(n);
  else
    Text2_->clear();
}

void PREDOC::lascia_Text2() {
  numero_rifiutato_ = false;
  const int32_t n = numero_campo(Text2_);
  const int d = destinazione();
  // An empty field passes without a beep, so the user can leave it to change the source or the
  // target.
  if (n <= 0 || n > 99999 || d == 0) return;
  if (numero_successivo_libero(d, n)) return;
  messaggi().beep();
  numero_rifiutato_ = true;
  rimetti_focus(Text2_);
}

void PREDOC::lascia_text3() {
  // The first text is the date mask with nothing typed in it; either form of empty becomes today's
  // date.
  if (text3_->testo() == QStringLiteral("__/__/____") || text3_->text().isEmpty()) text3_->imposta(data_oggi);
}

void PREDOC::Command1_click() {
  RichiestaSuccessivo r;
  r.opzione_origine = origine();
  r.numero_origine = numero_campo(text1_);
  r.opzione_destinazione = destinazione();
  // Read straight from the field, without the cap of numero_campo.
  r.numero = static_cast<int64_t>(Text2_->valore());
  r.data = text3_->testo();
  r.trasporto = trasporto_->valori();
  r.origine = origine_;
  const EsitoSuccessivo e = registra_successivo(r);
  // A refusal leaves the fields and registrato_ as they were and moves the focus to the field the
  // outcome names, if it is one of these four.
  if (!e.registrato) {
    if (e.fuoco == CampoSuccessivo::Numero) rimetti_focus(Text2_);
    if (e.fuoco == CampoSuccessivo::Data) rimetti_focus(text3_);
    if (e.fuoco == CampoSuccessivo::NumeroOrigine) rimetti_focus(text1_);
    if (e.fuoco == CampoSuccessivo::DataTrasporto) rimetti_focus(trasporto_->campo_data());
    return;
  }
  // Kept because printing happens later, from this outcome and not from the fields, which are
  // partly emptied next.
  registrato_ = e;
  Text2_->clear();
  trasporto_->svuota_quantita();
  Command2_->setEnabled(true);
  mostra_copie(true);
  // Must follow setEnabled(true), as a disabled button cannot take the focus.
  Command2_->setFocus();
}

void PREDOC::Command2_click() {
  RichiestaStampa s;
  s.codice_stampa = registrato_.codice_stampa_successivo;
  s.chiave_documento = registrato_.chiave;
  s.trasporto = registrato_.trasporto;
  const int copie = Combo1_->currentText().toInt();
  // A copy that did not go to the printer (a failing printer, a preview
  // closed unprinted) stops the copies and leaves "Stampa" as it is.
  for (int i = 0; i < copie; ++i)
    if (!ANTEP::stampamodulo(s)) {
      // The next press starts the count afresh: with 3 copies chosen and the second failing, it
      // sends 3 again.
      Command2_->setFocus();
      return;
    }
  Command2_->setEnabled(false);
  mostra_copie(false);
  if (registrato_.codice_stampa_successivo == QStringLiteral("fv") || registrato_.codice_stampa_successivo == QStringLiteral("fa")) {
    // chiedi_immagine_documento takes no arguments, so these globals must be set before the call.
    tipo_doc_immagine = 2;
    numero_doc_immagine = registrato_.numero;
    chiedi_immagine_documento();
  }
  text1_->clear();
  text1_->setFocus();
}

// Loads the source by the key in chiave_documento_scelto instead of by number. The source type
// must already be chosen and text1_ hold a number other than 0, or nothing happens.
void PREDOC::Vis_da_docsosp() {
  if (numero_campo(text1_) == 0) return;
  OrigineCaricata o;
  const EsitoCaricamento e = carica_origine_per_chiave(origine(), chiave_documento_scelto, o);
  if (e == EsitoCaricamento::NonTrovato) {
    text1_->imposta_valore(0);
    return;
  }
  if (e != EsitoCaricamento::Caricato) return;
  // A record carries several numbers; the slot of the source type picks the one to show, replacing
  // what text1_ held.
  const int slot = tipo_origine(origine());
  text1_->imposta_valore(o.record.numero[slot].toInt());
  mostra_origine(o);
  // Used up only on success; after a failure the key stays set.
  chiave_documento_scelto.clear();
}

}  // namespace tarvo
