/*
 * Gathers the user's choices for the price lists and hands them to the functions that print,
 * recompute, copy or change prices, leaving the window open for a further run. Shared helpers name
 * the window, build the list-number field and the recompute block, and finish the layout; each
 * constructor calls the naming first and the sizing last. A click checks the list number before
 * any work is done, and AGGLIST and COPIALIS also ask before they write. The global param_lettura
 * supplies price decimals and page orientation, while VARLIST shows the current price out of
 * ma_lettura.
 */
#include "warehouse/finestre/listini.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/magazzino.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "platform/print/report.h"
#include "printing/antep.h"
#include "printing/comandi_stampa.h"
#include "shell/campo_numero.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/menu_popup.h"
#include "warehouse/finestre/campo_articolo.h"
#include "warehouse/finestre/stampe_magazzino.h"
#include "warehouse/ricerca_articoli.h"

namespace tarvo {

namespace {

// Object name and label of each rounding option. The row number is the Arrotondamento value that
// CampiRicalcolo::ricalcolo casts it to, so the rows must stay in the order of that enum:
// "nnnnn,n5" is row 2 and gives Arrotondamento(2).
const char* const LISTINI_REGOLE[8][2] = {{"Option6", "Nessuno"},   {"Option20", "nnnnn,nn"}, {"Option7", "nnnnn,n5"},
                                          {"Option8", "nnnnn,10"},  {"Option9", "nnnnn,50"},  {"Option10", "nnnnn,00"},
                                          {"Option11", "nnnn5,00"}, {"Option12", "nnn10,00"}};

// The hourglass for the length of a run.
class ClessidraListini {
 public:
  // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
  // gives it on every way out of the block, and the deleted copies keep a second object from
  // restoring twice.
  ClessidraListini() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~ClessidraListini() { QApplication::restoreOverrideCursor(); }
  ClessidraListini(const ClessidraListini&) = delete;
  ClessidraListini& operator=(const ClessidraListini&) = delete;
};

// Esc in the field closes its window.
class EscChiudeListini : public QObject {
 public:
  // The field is the parent, so the filter is deleted with it and needs no other owner. The window
  // must outlive the field, as it does when the field is its child.
  EscChiudeListini(QWidget* campo, QWidget* finestra) : QObject(campo), finestra_(finestra) {
    campo->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
      finestra_->close();
      return true;
    }
    // Every other event goes on to the field, which would otherwise take no typing.
    return false;
  }

 private:
  QWidget* finestra_;
};

// First step of each constructor. WA_DeleteOnClose makes Qt delete the window when it closes, so
// it has to be created with new and no pointer to it may be used after the close.
void apri_finestra_listini(QWidget* w, const char* nome, const QString& titolo) {
  w->setObjectName(QString::fromLatin1(nome));
  w->setWindowTitle(titolo);
  w->setAttribute(Qt::WA_DeleteOnClose);
}

// Despite its name this closes nothing: it is the last step of each constructor. The fields must
// all be in place by then, because adjustSize measures them, and the centring comes after because
// it depends on the final size.
void chiudi_finestra_listini(QWidget* w, bool esc_chiude) {
  installa_tasti_finestra(w, esc_chiude);
  w->adjustSize();
  centra_finestra(w, 8);
}

QString prezzo_listini(double prezzo) {
  return formatta(prezzo, formato_prezzo(int(param_lettura.decimali_prezzo)));
}

}  // namespace

// With `controlla` the window does not let go of an unusable number: the check runs when the field
// is left and calls the focus back. Without it the number is checked only by listino_del_campo at
// the click.
CampoTesto* campo_numero_listino(QWidget* finestra, const char* nome, const QString& iniziale, bool controlla) {
  auto* c = new CampoTesto(iniziale, finestra);
  c->come_numero({.intere = 2, .minimo = LISTINO_MINIMO, .massimo = LISTINO_MASSIMO});
  c->setObjectName(QString::fromLatin1(nome));
  c->setMaxLength(2);
  c->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(c, &QWidget::customContextMenuRequested, c, [] { mostra_menu_campo(); });
  if (controlla)
    QObject::connect(c, &CampoTesto::lasciato, c, [c] {
      if (listino_valido(numero_listino(c))) return;
      messaggi().beep();
      rimetti_focus(c);
    });
  return c;
}

// toInt gives 0 for text that is not a number as well, so an empty field and an unreadable one are
// refused alike by listino_valido.
int numero_listino(const QLineEdit* campo) { return campo->text().trimmed().toInt(); }

bool listino_del_campo(QLineEdit* campo) {
  if (listino_valido(numero_listino(campo))) return true;
  messaggi().beep();
  rimetti_focus(campo);
  return false;
}

// Reads the widgets at the moment of the call and hands the percentages on as typed text. All
// pointers must be set, so it may be called only after campi_ricalcolo has filled the structure;
// StampaListino calls it for the computed list alone.
Ricalcolo CampiRicalcolo::ricalcolo() const {
  Ricalcolo r;
  for (size_t i = 0; i < 3; ++i) r.sconti[i] = sconti[i]->text();
  for (size_t i = 0; i < regole.size(); ++i)
    if (regole[i]->isChecked()) r.regola = Arrotondamento(i);
  return r;
}

// Takes two grid rows, riga for the percentages and riga + 1 for the rounding options; callers go
// on from riga + 2.
CampiRicalcolo campi_ricalcolo(QWidget* finestra, QGridLayout* g, int riga) {
  CampiRicalcolo c;
  g->addWidget(etichetta_nominata(finestra, "Label5", QStringLiteral("Sconto/Maggior.:")), riga, 0);
  auto* fila = new QHBoxLayout;
  for (size_t i = 0; i < 3; ++i) {
    c.sconti[i] = new CampoMaschera(finestra);
    c.sconti[i]->setObjectName(QStringLiteral("sconto%1").arg(i + 1));
    // The mask allows a sign or digit and then two digits, none of them required: "-15" and "+5"
    // can both be typed.
    c.sconti[i]->setInputMask(QStringLiteral("#00"));
    c.sconti[i]->setMaximumWidth(60);
    fila->addWidget(c.sconti[i]);
  }
  fila->addStretch();
  g->addLayout(fila, riga, 1, 1, 2);
  auto* riquadro = new QGridLayout;
  // Radio buttons with the same parent exclude one another by default. The group keeps the
  // rounding options apart from the description and order options that CALCLIST puts in the same
  // window.
  auto* gruppo = new QButtonGroup(finestra);
  for (size_t i = 0; i < c.regole.size(); ++i) {
    c.regole[i] = new QRadioButton(QString::fromLatin1(LISTINI_REGOLE[i][1]), finestra);
    c.regole[i]->setObjectName(QString::fromLatin1(LISTINI_REGOLE[i][0]));
    gruppo->addButton(c.regole[i]);
    // Filled downwards, four to a column: i = 5, "nnnnn,00", goes to row 1 of the second column.
    riquadro->addWidget(c.regole[i], int(i % 4), int(i / 4));
  }
  // One option is ticked from the start and the group keeps it so, which means ricalcolo() finds a
  // rule.
  c.regole[1]->setChecked(true);
  g->addLayout(riquadro, riga + 1, 0, 1, 3);
  return c;
}

// --- AGGLIST ----------------------------------------------------------------------

AGGLIST::AGGLIST(QWidget* parent) : QWidget(parent) {
  apri_finestra_listini(this, "AGGLIST", QStringLiteral("Aggiorna listino "));
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  crea_campi(g);
  v->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  chiudi_finestra_listini(this, true);
}

void AGGLIST::crea_campi(QGridLayout* g) {
  g->addWidget(etichetta_nominata(this, "Label1", QStringLiteral("Listino numero:")), 0, 0);
  text1_ = campo_numero_listino(this, "text1", QStringLiteral("1"));
  g->addWidget(text1_, 0, 1);
  filtri_ = campi_filtro_articoli(this, g, 1, {"text2", "text3", "text4"}, {"Label2", "Label3", "Label4"});
  for (QLineEdit* f : filtri_) f->setMaxLength(10);
  // Row 0 holds the list number and the filters start at row 1, so the recompute block follows at
  // row 4.
  ricalcolo_ = campi_ricalcolo(this, g, 4);
}

void AGGLIST::command1_click() {
  if (!listino_del_campo(text1_)) return;
  // The question comes after the number check, so nobody confirms a run that cannot start. Any
  // answer but 6 leaves the prices and the fields as they were.
  if (mostra_messaggio(QStringLiteral("Sostituire i prezzi con i nuovi calcolati?"), 292, QStringLiteral("Tarvo")) != 6)
    return;
  {
    // The inner block ends the hourglass before the focus goes back to the field.
    ClessidraListini clessidra;
    // A failure is told by the update, which then changed no price.
    (void)aggiorna_listino(numero_listino(text1_), filtro_dei_campi(filtri_), ricalcolo_.ricalcolo());
  }
  // Selected for the next list's number, typed over by its first key.
  text1_->metti_fuoco_selezionato();
}

// --- STALIST, CALCLIST -----------------------------------------------------------

StampaListino::StampaListino(bool calcolato, QWidget* parent) : QWidget(parent), calcolato_(calcolato) {
  // The one flag picks name, title and fields. It is stored before crea_campi runs, which reads it
  // to decide what to build.
  apri_finestra_listini(this, calcolato ? "CALCLIST" : "STALIST",
                        calcolato ? QStringLiteral("Stampa listino calcolato") : QStringLiteral("Stampa listino prezzi"));
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  crea_campi(g);
  v->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  chiudi_finestra_listini(this, true);
}

void StampaListino::crea_campi(QGridLayout* g) {
  g->addWidget(etichetta_nominata(this, "Label1", QStringLiteral("Listino numero:")), 0, 0);
  text1_ = campo_numero_listino(this, "text1", QStringLiteral("1"));
  g->addWidget(text1_, 0, 1);
  filtri_ = campi_filtro_articoli(this, g, 1, {"text2", "text3", "text4"}, {"Label2", "Label3", "Label4"});
  for (QLineEdit* f : filtri_) f->setMaxLength(10);
  int riga = 4;
  // For CALCLIST the recompute block takes rows 4 and 5 and the heading row 6, so the options
  // start at row 7; for STALIST they start at row 4. In STALIST text6_ and the pointers in
  // ricalcolo_ stay null.
  if (calcolato_) {
    ricalcolo_ = campi_ricalcolo(this, g, riga);
    riga += 2;
    g->addWidget(etichetta_nominata(this, "Label6", QStringLiteral("Intestazione:")), riga, 0);
    text6_ = new QLineEdit(this);
    text6_->setObjectName("text6");
    text6_->setMaxLength(30);
    g->addWidget(text6_, riga, 1, 1, 2);
    ++riga;
  }
  crea_opzioni(g, riga);
}

void StampaListino::crea_opzioni(QGridLayout* g, int riga) {
  auto opzione = [this](const char* nome, const char* testo) {
    auto* o = new QRadioButton(QString::fromUtf8(testo), this);
    o->setObjectName(QString::fromLatin1(nome));
    return o;
  };
  Option1_ = opzione("Option1", "Principale");
  Option2_ = opzione("Option2", "Alternativa");
  Option4_ = opzione("Option4", "Per codice");
  Option5_ = opzione("Option5", "Per descrizione");
  // Two groups, so that choosing the order does not untick the choice of description.
  auto* descrizione = new QButtonGroup(this);
  descrizione->addButton(Option1_);
  descrizione->addButton(Option2_);
  auto* ordine = new QButtonGroup(this);
  ordine->addButton(Option4_);
  ordine->addButton(Option5_);
  Option1_->setChecked(true);
  Option4_->setChecked(true);
  g->addWidget(Option1_, riga, 0);
  g->addWidget(Option2_, riga + 1, 0);
  g->addWidget(Option4_, riga, 1);
  g->addWidget(Option5_, riga + 1, 1);
  // clicked comes from the user only, not from setChecked. The initial state needs no call:
  // Option1 is ticked and Option5 is enabled.
  connect(Option1_, &QRadioButton::clicked, this, &StampaListino::scegli_descrizione);
  connect(Option2_, &QRadioButton::clicked, this, &StampaListino::scegli_descrizione);
  Check1_ = new QCheckBox(QStringLiteral("Anteprima"), this);
  Check1_->setObjectName("Check1");
  g->addWidget(Check1_, riga + 2, 0);
  // Check2_ stays null for CALCLIST, and command1_click tests the pointer before using it.
  if (!calcolato_) {
    Check2_ = new QCheckBox(QStringLiteral("Solo se prezzo >0"), this);
    Check2_->setObjectName("Check2");
    g->addWidget(Check2_, riga + 2, 1);
  }
}

void StampaListino::scegli_descrizione() {
  // The order by description follows the main description only.
  const bool alternativa = Option2_->isChecked();
  // The tick moves before Option5 is disabled; a disabled button can stay ticked, and the click
  // would then still ask for the order by description. Going back to the main description enables
  // Option5 but leaves the order by code chosen.
  if (alternativa) Option4_->setChecked(true);
  Option5_->setEnabled(!alternativa);
}

void StampaListino::command1_click() {
  if (!listino_del_campo(text1_)) return;
  RichiestaListino q;
  q.listino = numero_listino(text1_);
  q.filtro = filtro_dei_campi(filtri_);
  q.alternativa = Option2_->isChecked();
  q.per_descrizione = Option5_->isChecked();
  q.solo_positivi = Check2_ && Check2_->isChecked();
  // For STALIST q.ricalcolo keeps its default value; its option pointers are null and must not be
  // read.
  if (calcolato_) q.ricalcolo = ricalcolo_.ricalcolo();
  std::optional<std::vector<RigaListino>> righe;
  {
    ClessidraListini clessidra;
    righe = leggi_listino(q);
  }
  // Without a value nothing is printed. A list that was read but has no rows does have a value and
  // still goes to the report.
  if (righe) {
    const QString data = data_stampa_magazzino();
    // The computed list is titled with the date and the typed heading, the stored one with the
    // date, the list number and the three filters. text6_ may be read only in the first case.
    const QString titolo = calcolato_ ? titolo_listino_calcolato(data, text6_->text())
                                      : titolo_stampa_listino(data, text1_->text(), filtri_[0]->text(),
                                                              filtri_[1]->text(), filtri_[2]->text());
    // Declared in this block so that the report still exists when concludi_report runs.
    stampa::Report r;
    stampa_listino_prezzi(*righe, titolo, int(param_lettura.decimali_prezzo), Check1_->isChecked(),
                          int(param_lettura.orientamento), r);
    (void)concludi_report();  // a failed print is told there; nothing here is marked printed
  }
  text1_->setFocus();
}

// --- VARLIST ---------------------------------------------------------------------

VARLIST::VARLIST(QWidget* parent) : QWidget(parent) {
  apri_finestra_listini(this, "VARLIST", QStringLiteral("Variazione prezzo di listino"));
  // Must come before crea_campi, which gives the new-price field its number of decimals from here.
  // The value is changed in the shared record, so prezzo_listini formats the current price with
  // the same decimals.
  if (param_lettura.decimali_prezzo == 0) param_lettura.decimali_prezzo = 2;
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  crea_campi(g);
  const auto b = riga_pulsanti(this, v, {{"command1", "OK"}, {"Command2", "&Annulla"}});
  for (QPushButton* p : b) p->setAutoDefault(false);
  connect(b[0], &QPushButton::clicked, this, &VARLIST::command1_click);
  connect(b[1], &QPushButton::clicked, this, &QWidget::close);
  // This window passes false for esc_chiude below, and the list-number field gets its own Esc
  // filter instead.
  new EscChiudeListini(text3_, this);
  chiudi_finestra_listini(this, false);
}

void VARLIST::crea_campi(QGridLayout* g) {
  g->addWidget(etichetta_nominata(this, "Label5", QStringLiteral("Listino numero:")), 0, 0);
  text3_ = campo_numero_listino(this, "text3", QStringLiteral("1"));
  g->addWidget(text3_, 0, 1);
  g->addWidget(etichetta_nominata(this, "Label1", QStringLiteral("Codice articolo")), 1, 0);
  g->addWidget(etichetta_nominata(this, "Label3", QStringLiteral("Descrizione")), 1, 1);
  g->addWidget(etichetta_nominata(this, "Label6", QStringLiteral("Prezzo")), 1, 2);
  text1_ = new CampoArticolo(TastiArticolo::F5F6F7, this);
  text1_->setObjectName("text1");
  g->addWidget(text1_, 2, 0);
  Label2_ = new QLabel(this);
  Label2_->setObjectName("Label2");
  Label2_->setMinimumWidth(220);
  g->addWidget(Label2_, 2, 1);
  Label4_ = new QLabel(this);
  Label4_->setObjectName("Label4");
  Label4_->setMinimumWidth(110);
  Label4_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  g->addWidget(Label4_, 2, 2);
  g->addWidget(etichetta_nominata(this, "Label7", QStringLiteral("Nuovo prezzo")), 3, 0);
  const int decimali = int(param_lettura.decimali_prezzo);
  text2_ = new CampoNumero(decimali, -9999999.99999, 9999999.99999, this);
  text2_->setObjectName("text2");
  // Emptied so that the field opens blank, ready for a new price.
  text2_->clear();
  g->addWidget(text2_, 3, 1);
  // Three ways lead to the same reading of the article: the field's own request for a check, the
  // closing of a pick-list, and Enter.
  connect(text1_, &CampoArticolo::controllo_richiesto, this, &VARLIST::controlla_codice);
  connect(text1_, &CampoArticolo::lista_chiusa, this, &VARLIST::controlla_codice);
  // Enter shows the article of the code typed at once, as leaving the field does.
  connect(text1_, &QLineEdit::returnPressed, this, &VARLIST::controlla_codice);
}

void VARLIST::controlla_codice() {
  // The article is read first because the price below comes from the shared record ma_lettura;
  // when the reading does not succeed, that record is not used.
  if (!leggi_articolo_del_campo(text1_, Label2_)) return;
  const int n = numero_listino(text3_);
  // The list number is the index itself, list 1 being element 1. It is tested first because an
  // empty field gives 0, and then the price label is emptied instead.
  Label4_->setText(listino_valido(n) ? prezzo_listini(ma_lettura.listino[size_t(n)]) : QString());
}

void VARLIST::command1_click() {
  // Without a code there is nothing to change, and the click ends without a beep or message.
  if (text1_->text().isEmpty()) return;
  if (!listino_del_campo(text3_)) return;
  // On any other outcome the fields keep what was typed, so the user can correct it and click
  // again.
  if (varia_prezzo(text1_->text(), numero_listino(text3_), text2_->valore()) != EsitoVariazione::Variato) return;
  // Only the article's fields are emptied: the list number stays, so prices of one list can be
  // changed one article after another.
  text1_->clear();
  text2_->clear();
  Label2_->clear();
  Label4_->clear();
  text1_->setFocus();
}

// --- COPIALIS --------------------------------------------------------------------

COPIALIS::COPIALIS(QWidget* parent) : QWidget(parent) {
  apri_finestra_listini(this, "COPIALIS", QStringLiteral("Copia listino prezzi"));
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  g->addWidget(etichetta_nominata(this, "Label1", QStringLiteral("Dal listino numero:")), 0, 0);
  // Both fields open empty and without the check on leaving, so the user can move between them
  // freely; the click checks them.
  text1_ = campo_numero_listino(this, "text1", {}, false);
  g->addWidget(text1_, 0, 1);
  g->addWidget(etichetta_nominata(this, "Label2", QStringLiteral("Al listino numero:")), 1, 0);
  text2_ = campo_numero_listino(this, "text2", {}, false);
  g->addWidget(text2_, 1, 1);
  Check1_ = new QCheckBox(QStringLiteral("e viceversa"), this);
  Check1_->setObjectName("Check1");
  g->addWidget(Check1_, 2, 1);
  v->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  chiudi_finestra_listini(this, true);
}

void COPIALIS::command1_click() {
  // The second field is looked at only when the first is good, so there is one beep and the focus
  // goes to the first field at fault.
  if (!listino_del_campo(text1_) || !listino_del_campo(text2_)) return;
  if (mostra_messaggio(QStringLiteral("Copiare il listino prezzi indicato?"), 292, QStringLiteral("Tarvo")) != 6) return;
  bool fatto = false;
  {
    ClessidraListini clessidra;
    // The tick "e viceversa" is passed on as the third argument, which makes the exchange of the
    // two lists part of the same call.
    fatto = copia_listino(numero_listino(text1_), numero_listino(text2_), Check1_->isChecked());
  }
  // After a copy that did not succeed both numbers stay for another try; after a good one they are
  // emptied, so a second click cannot repeat it unawares.
  if (fatto) {
    text1_->clear();
    text2_->clear();
  }
  text1_->setFocus();
}

}  // namespace tarvo
