/*
 * Builds the windows that ask for filters, dates and options and turn them into a warehouse
 * report. A window lays out its fields in the constructor and hands command1_click to the OK row;
 * that method reads the fields into a filter or request, gets the rows from a reading or
 * calculating function, and stops if no value comes back. The rows then go to a print function
 * with a fresh Report, closed by concludi_report, or in STAMOVM and STAPARM to a spreadsheet that
 * is begun, filled and concluded in that order. The windows share the filter fields built here,
 * the print date, and the settings in param_lettura.
 */
#include "warehouse/finestre/stampe_magazzino.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/campo_conto.h"
#include "accounts/finestre/campo_conto.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "platform/print/report.h"
#include "printing/antep.h"
#include "printing/comandi_stampa.h"
#include "printing/foglio.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "warehouse/finestre/campo_articolo.h"
#include "warehouse/fuori_scorta.h"
#include "warehouse/inventario.h"
#include "warehouse/situazione_magazzino.h"
#include "warehouse/stampa_movimenti.h"
#include "warehouse/stampa_parametrica.h"

namespace tarvo {

namespace {

// Captions of the movement types. The index ties a caption to its radio button and to the code at
// the same place in STAMPE_CAUSALI, so both arrays must be reordered together.
const char* const STAMPE_TIPI[6] = {"Tutti", "Carico", "Scarico", "Reso clienti", "Reso fornitori",
                                    "Scarico generico"};
// The empty code at index 0 belongs to "Tutti"; for example index 3, "Reso clienti", gives "rc".
const char* const STAMPE_CAUSALI[6] = {"", "ca", "sc", "rc", "rf", "sg"};

// The label becomes a child of `w`, which deletes it; an empty `nome` leaves the object name
// unset.
QLabel* stampe_mag_etichetta(QWidget* w, const QString& nome, const QString& testo) {
  auto* l = new QLabel(testo, w);
  if (!nome.isEmpty()) l->setObjectName(nome);
  return l;
}

// A date field left untyped or empty.
bool stampe_mag_vuota(const CampoData* c) { return c->text().isEmpty() || c->non_digitata(); }

}  // namespace

// Takes the day from the clock at the moment of printing, not from data_oggi, which only fills in
// empty date fields. "MM" must stay in capitals, since Qt reads "mm" as minutes.
QString data_stampa_magazzino() { return orologio().adesso().toString(QStringLiteral("dd/MM/yyyy")); }

// Fills three consecutive grid rows starting at `riga`, with labels in column 0 and fields across
// columns 1 and 2, so a caller must place its next widget at `riga` + 3 or below. With `riga` 5
// the rows are 5, 6 and 7. The fields belong to `finestra`; the returned pointers are only for
// reading them later.
std::array<QLineEdit*, 3> campi_filtro_articoli(QWidget* finestra, QGridLayout* g, int riga,
                                                const std::array<const char*, 3>& nomi,
                                                const std::array<const char*, 3>& etichette) {
  const char* const testi[3] = {"Categoria:", "Campo libero 1:", "Campo libero 2:"};
  std::array<QLineEdit*, 3> out{};
  for (int i = 0; i < 3; ++i) {
    g->addWidget(stampe_mag_etichetta(finestra, QString::fromLatin1(etichette[size_t(i)]), QString::fromUtf8(testi[i])),
                 riga + i, 0);
    out[size_t(i)] = new QLineEdit(finestra);
    out[size_t(i)]->setObjectName(QString::fromLatin1(nomi[size_t(i)]));
    g->addWidget(out[size_t(i)], riga + i, 1, 1, 2);
  }
  return out;
}

// The values are matched by position: category, free field 1, free field 2. This is the order in
// which campi_filtro_articoli creates the fields, and it has to agree with the members of
// FiltroArticoli.
FiltroArticoli filtro_dei_campi(const std::array<QLineEdit*, 3>& campi) {
  return {campi[0]->text(), campi[1]->text(), campi[2]->text()};
}

// --- STAMOVM, STAMOVM2 ----------------------------------------------------------

STAMOVM::STAMOVM(bool foglio, QWidget* parent) : QWidget(parent), foglio_(foglio) {
  // One class serves two windows: `foglio` picks the name and title here, the last rows of the
  // card in crea_campi, and the output route in command1_click.
  setObjectName(foglio ? QStringLiteral("STAMOVM2") : QStringLiteral("STAMOVM"));
  setWindowTitle(foglio ? QStringLiteral("Inserimento movimenti di magazzino nel foglio elettronico")
                        : QStringLiteral("Stampa movimenti di magazzino"));
  // Closing the window destroys it along with its child fields, so a pointer kept elsewhere must
  // not be used after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  // The types come first because crea_campi sets up the account field for the type that starts out
  // checked. Qt's default tab order also follows the order of creation.
  crea_tipi(g);
  crea_campi(g);
  v->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  installa_tasti_finestra(this, false);
  // The size is settled from the finished layout before the window is centred.
  adjustSize();
  centra_finestra(this, 8, foglio ? scarto_centratura : 0);
}

// Lays the six types out in two columns of three, going down first: index 4 lands in row 4 % 3 =
// 1, column 4 / 3 = 1.
void STAMOVM::crea_tipi(QGridLayout* g) {
  auto* riquadro = new QGridLayout;
  auto* gruppo = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    opzioni_[size_t(i)] = new QRadioButton(QString::fromUtf8(STAMPE_TIPI[i]), this);
    opzioni_[size_t(i)]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
    gruppo->addButton(opzioni_[size_t(i)]);
    riquadro->addWidget(opzioni_[size_t(i)], i % 3, i / 3);
    // `clicked` fires for the user's clicks but not for setChecked. The setChecked below therefore
    // doesn't run scegli_tipo, which would use Label4_ and text4_ before crea_campi has made them.
    connect(opzioni_[size_t(i)], &QRadioButton::clicked, this, &STAMOVM::scegli_tipo);
  }
  opzioni_[0]->setChecked(true);
  g->addLayout(riquadro, 0, 0, 1, 3);
}

// Uses grid rows 1 to 4 in both forms of the window, since row 0 holds the types; what starts at
// row 5 depends on foglio_.
void STAMOVM::crea_campi(QGridLayout* g) {
  g->addWidget(stampe_mag_etichetta(this, "Label1", QStringLiteral("Dalla data:")), 1, 0);
  text1_ = new CampoData(this);
  text1_->setObjectName("text1");
  g->addWidget(text1_, 1, 1);
  g->addWidget(stampe_mag_etichetta(this, "Label2", QStringLiteral("Alla data:")), 2, 0);
  text2_ = new CampoData(this);
  text2_->setObjectName("text2");
  g->addWidget(text2_, 2, 1);
  g->addWidget(stampe_mag_etichetta(this, "Label3", QStringLiteral("Codice:")), 3, 0);
  text3_ = new CampoArticolo(TastiArticolo::F5F6F7, this);
  text3_->setObjectName("text3");
  g->addWidget(text3_, 3, 1);
  Label5_ = stampe_mag_etichetta(this, "Label5", {});
  Label5_->setMinimumWidth(220);
  g->addWidget(Label5_, 3, 2);
  // The label and the field's variant start from the empty code, matching the "Tutti" button
  // checked in crea_tipi. A different starting type would need its own code here.
  Label4_ = stampe_mag_etichetta(this, "Label4", etichetta_parte_movimenti({}));
  g->addWidget(Label4_, 4, 0);
  text4_ = new CampoConto(variante_parte_movimenti({}), {}, this);
  text4_->setObjectName("text4");
  g->addWidget(text4_, 4, 1, 1, 2);
  // Only one branch runs, so filtri_ is filled only in the spreadsheet form and Check1_ is created
  // only in the print form. Code using either must test foglio_ first, as command1_click does.
  if (foglio_) {
    filtri_ = campi_filtro_articoli(this, g, 5, {"text5", "text6", "text7"}, {"Label6", "Label7", "Label8"});
  } else {
    Check1_ = new QCheckBox(QStringLiteral("Anteprima"), this);
    Check1_->setObjectName("Check1");
    g->addWidget(Check1_, 5, 0, 1, 3);
  }
  connect(text1_, &CampoData::lasciato, this, &STAMOVM::lascia_dal);
  connect(text2_, &CampoData::lasciato, this, &STAMOVM::lascia_al);
  connect(text3_, &CampoArticolo::controllo_richiesto, this, &STAMOVM::controlla_articolo);
  connect(text4_, &CampoConto::ricerca_richiesta, this, &STAMOVM::controlla_parte);
}

// Gives the code of the checked button. An empty result means "Tutti", and is also what comes back
// if no button is checked.
QString STAMOVM::causale() const {
  for (size_t i = 0; i < 6; ++i)
    if (opzioni_[i]->isChecked()) return QString::fromLatin1(STAMPE_CAUSALI[i]);
  return {};
}

// Adapts the account field to the type just clicked. The typed name is cleared because an account
// accepted for the former type may be of a kind that the new one refuses.
void STAMOVM::scegli_tipo() {
  const QString c = causale();
  Label4_->setText(etichetta_parte_movimenti(c));
  Label4_->setEnabled(true);
  text4_->setEnabled(true);
  text4_->imposta_variante(variante_parte_movimenti(c));
  text4_->clear();
}

// A start date left empty becomes data_oggi before the check, so leaving the field untouched is
// allowed. The check works on a local copy that is not written back; a refused date takes the
// focus back to the field.
void STAMOVM::lascia_dal() {
  if (stampe_mag_vuota(text1_)) text1_->imposta(data_oggi);
  QString t = text1_->testo();
  if (controlla_data_esercizio(t) != DATA_VALIDA) text1_->riprendi_fuoco();
}

// An empty end date copies the start date, giving a period of one day. The end date itself is
// checked in command1_click, not on leaving the field.
void STAMOVM::lascia_al() {
  if (stampe_mag_vuota(text2_)) text2_->imposta(text1_->testo());
}

// Label5_ is cleared before the lookup so that the text of the former article doesn't stay beside
// a new code.
void STAMOVM::controlla_articolo() {
  Label5_->clear();
  (void)leggi_articolo_del_campo(text3_, Label5_);  // a code not found is told by the field
}

// An empty name is accepted and means no filter by account. Otherwise the name must be found and
// its account kind must suit the current type; `p` is looked at only after a successful search, so
// the order of the two tests matters.
void STAMOVM::controlla_parte() {
  if (text4_->text().isEmpty()) return;
  RecPianoConti p;
  if (cerca_conto_per_nome(text4_->text(), p) != vmx::OK || !parte_movimenti_accettata(causale(), p.tipo_conto)) {
    messaggi().beep();
    rimetti_focus(text4_);
  }
}

// Repeats the defaults of lascia_dal and lascia_al, so the command doesn't depend on the fields
// having been left first. The start date must be filled before the end date, which copies it: with
// both empty, both become data_oggi.
void STAMOVM::command1_click() {
  if (stampe_mag_vuota(text1_)) text1_->imposta(data_oggi);
  if (stampe_mag_vuota(text2_)) text2_->imposta(text1_->testo());
  QString al = text2_->testo();
  // A refused end date puts the focus back on its field and stops before any movement is read.
  if (controlla_data_esercizio(al) != DATA_VALIDA) {
    rimetti_focus(text2_);
    return;
  }
  FiltroMovimenti f;
  f.causale = causale();
  f.dal = data_a_chiave(text1_->testo());
  f.al = data_a_chiave(text2_->testo());
  f.articolo = text3_->text();
  if (!text4_->text().isEmpty()) {
    // A name the chart lacks, or of a kind the type refuses, lists nothing.
    RecPianoConti p;
    // Filled by the name search; the filter then selects by this code, not by the name shown in
    // the field.
    QString codice;
    if (cerca_conto_per_nome(text4_->text(), p, &codice) != vmx::OK ||
        !parte_movimenti_accettata(f.causale, p.tipo_conto)) {
      messaggi().beep();
      rimetti_focus(text4_);
      return;
    }
    f.conto = codice;
  }
  // The print form has no filter fields, so there f.articoli keeps its default value.
  if (foglio_) f.articoli = filtro_dei_campi(filtri_);
  const std::optional<std::vector<MovimentoElencato>> movimenti = leggi_movimenti_periodo(f);
  // Stops only when no value came back. An empty list is still a value and goes on to the output.
  if (!movimenti) return;
  if (foglio_) {
    // The sheet is begun only after the movements have been read, so a failed read leaves none
    // open. The same usa_excel setting goes to the opening and closing calls, which must agree on
    // the kind of sheet.
    FoglioDati* foglio = inizia_foglio_report(param_lettura.usa_excel);
    if (!foglio) return;
    foglio_movimenti(*movimenti, *foglio);
    concludi_foglio_report(param_lettura.usa_excel);
    // Keeps the spreadsheet form out of the print code below, which reads the Check1_ that this
    // form doesn't create.
    return;
  }
  stampa::Report r;
  stampa_movimenti(*movimenti, data_stampa_magazzino(), Check1_->isChecked(), param_lettura.orientamento, r);
  (void)concludi_report();  // a failed print is told there; nothing here is marked printed
}

// --- STAPARM --------------------------------------------------------------------

STAPARM::STAPARM(QWidget* parent) : QWidget(parent) {
  setObjectName("STAPARM");
  setWindowTitle(QStringLiteral("Stampa parametrica di magazzino"));
  setAttribute(Qt::WA_DeleteOnClose);
  // This layout must exist before the crea_ methods run, because they reach it through layout().
  // Their order is also the order of the blocks from top to bottom.
  auto* v = new QVBoxLayout(this);
  crea_filtri();
  crea_colonne();
  crea_scelte();
  v->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 16);
}

void STAPARM::crea_filtri() {
  auto* g = new QGridLayout;
  filtri_ = campi_filtro_articoli(this, g, 0, {"text2", "text3", "text4"}, {"Label1", "Label2", "Label3"});
  // layout() returns a plain QLayout, which has no addLayout. The cast holds as long as the
  // constructor installs a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->addLayout(g);
}

void STAPARM::crea_colonne() {
  auto* Picture1 = new QWidget(this);
  Picture1->setObjectName("Picture1");
  auto* g = new QGridLayout(Picture1);
  int i = 0;
  for (const ColonnaParametrica& c : colonne_parametrica()) {
    auto* b = new QCheckBox(QString::fromUtf8(c.didascalia), Picture1);
    b->setObjectName(QStringLiteral("Check2(%1)").arg(c.casella));
    // A slot whose number no column uses gets no box, which is why the readers of Check2_ test the
    // pointer first.
    Check2_[size_t(c.casella)] = b;
    connect(b, &QCheckBox::clicked, this, &STAPARM::calcola_larghezza);
    // Three columns: boxes 1..11, 13..22, then the rest with the lists.
    const int colonna = i < 10 ? 0 : i < 20 ? 1 : 2;
    const int riga = i < 10 ? i : i < 20 ? i - 10 : i - 20;
    // Boxes go in even grid columns, leaving the odd ones free for the lists. Index 12 gives
    // colonna 1 and riga 2, so grid column 2; index 23 gives colonna 2 and riga 3, so grid column
    // 4.
    g->addWidget(b, riga, colonna * 2);
    ++i;
  }
  combo1_ = new QComboBox(Picture1);
  combo1_->setObjectName("combo1");
  combo2_ = new QComboBox(Picture1);
  combo2_->setObjectName("combo2");
  // The entries run from " 1" to " 50" with a leading blank, and richiesta passes that text on as
  // it stands, blank included.
  for (int n = 1; n <= 50; ++n) {
    combo1_->addItem(QStringLiteral(" %1").arg(n));
    combo2_->addItem(QStringLiteral(" %1").arg(n));
  }
  // Column 5 lies just right of the third group of boxes, so the lists at rows 7 and 8 stand
  // beside the boxes of index 27 and 28.
  g->addWidget(combo1_, 7, 5);
  g->addWidget(combo2_, 8, 5);
  Label4_ = new QLabel(Picture1);
  Label4_->setObjectName("Label4");
  g->addWidget(Label4_, 9, 5);
  layout()->addWidget(Picture1);
  // Must come after the loop, since it colours the boxes already stored in Check2_.
  colora_colonne(Picture1);
}

// Styles 1, 2 and 3 pick a colour and any other value leaves the palette alone. The exact
// comparison also keeps the index within the table: style 2 gives index 1, the colour (182, 207,
// 248).
void STAPARM::colora_colonne(QWidget* pannello) {
  const double stile = param_lettura.stile_sfondo;
  if (stile != 1 && stile != 2 && stile != 3) return;
  static const QColor colori[] = {QColor(195, 227, 240), QColor(182, 207, 248), QColor(238, 238, 238)};
  const QColor c = colori[int(stile) - 1];
  QList<QWidget*> colorati{pannello};
  for (QCheckBox* b : Check2_)
    if (b) colorati << b;
  for (QWidget* w : colorati) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    // Without this a plain child widget doesn't paint its own Window colour, and the palette
    // change would not show on the panel.
    w->setAutoFillBackground(true);
  }
}

void STAPARM::crea_scelte() {
  check20_ = new QCheckBox(QStringLiteral("Solo con esistenza > 0"), this);
  check20_->setObjectName("check20");
  Check1_ = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
  Check1_->setObjectName("Check1");
  check3_ = new QCheckBox(QStringLiteral("Carica dati nel foglio elettronico"), this);
  check3_->setObjectName("check3");
  for (QCheckBox* b : {check20_, Check1_, check3_}) layout()->addWidget(b);
  // Makes preview and spreadsheet exclude each other: checking one disables and clears the other,
  // unchecking it only enables the other again. Since the handlers hang on `clicked`, the
  // setChecked here doesn't set off the other box's handler.
  auto esclusi = [](QCheckBox* cliccata, QCheckBox* altra) {
    altra->setEnabled(!cliccata->isChecked());
    if (cliccata->isChecked()) altra->setChecked(false);
  };
  // `esclusi` is captured by value because the connection outlives this method.
  connect(Check1_, &QCheckBox::clicked, this, [this, esclusi] { esclusi(Check1_, check3_); });
  connect(check3_, &QCheckBox::clicked, this, [this, esclusi] { esclusi(check3_, Check1_); });
}

// Recounts from all the boxes at each click instead of adding and subtracting, so the figure can't
// drift from what is checked. Slots without a box count as unchecked. Label4_ stays blank until
// the first click.
void STAPARM::calcola_larghezza() {
  std::array<bool, 32> spunte{};
  for (size_t i = 0; i < spunte.size(); ++i) spunte[i] = Check2_[i] && Check2_[i]->isChecked();
  Label4_->setText(QString::number(larghezza_parametrica(spunte)));
}

// Gathers the whole card into one value, so the print and spreadsheet routes select and show the
// same data. Both price lists are passed on even when no box for them is checked; the flags in
// `spunte` are indexed by box number, not by position on the card.
RichiestaParametrica STAPARM::richiesta() const {
  RichiestaParametrica q;
  for (size_t i = 0; i < q.spunte.size(); ++i) q.spunte[i] = Check2_[i] && Check2_[i]->isChecked();
  q.listino1 = combo1_->currentText();
  q.listino2 = combo2_->currentText();
  q.filtro = filtro_dei_campi(filtri_);
  q.solo_esistenza = check20_->isChecked();
  q.decimali_prezzo = param_lettura.decimali_prezzo;
  return q;
}

// The spreadsheet box decides the route. Preview needs no test here, because the two boxes exclude
// each other and stampa_listino reads it itself.
void STAPARM::command1_click() {
  if (check3_->isChecked()) carica_foglio_parametrico();
  else stampa_listino();
}

void STAPARM::stampa_listino() {
  const RichiestaParametrica q = richiesta();
  // The same request `q` selects the articles here and shapes the printout below, so rows and
  // columns come from a single reading of the card.
  const std::optional<std::vector<RecArticolo>> articoli = leggi_articoli_parametrica(q);
  if (!articoli) return;
  stampa::Report r;
  stampa_parametrica(q, *articoli, data_stampa_magazzino(), Check1_->isChecked(), param_lettura.orientamento, r);
  (void)concludi_report();  // a failed print is told there; nothing here is marked printed
  // The focus returns to the first filter, ready for another selection; the early return above
  // leaves it where it was.
  filtri_[0]->setFocus();
}

void STAPARM::carica_foglio_parametrico() {
  const RichiestaParametrica q = richiesta();
  const std::optional<std::vector<RecArticolo>> articoli = leggi_articoli_parametrica(q);
  if (!articoli) return;
  // Comes after the read so that a failed read opens no sheet. If no sheet can be begun, nothing
  // is written and there is nothing to conclude.
  FoglioDati* foglio = inizia_foglio_report(param_lettura.usa_excel);
  if (!foglio) return;
  foglio_parametrico(q, *articoli, *foglio);
  concludi_foglio_report(param_lettura.usa_excel);
}

// --- STASCOR --------------------------------------------------------------------

STASCOR::STASCOR(QWidget* parent) : QWidget(parent) {
  setObjectName("STASCOR");
  setWindowTitle(QStringLiteral("Stampa articoli fuori scorta"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  filtri_ = campi_filtro_articoli(this, g, 0, {"text2", "text3", "text4"}, {"Label1", "Label2", "Label3"});
  Check1_ = new QCheckBox(QStringLiteral("Anteprima"), this);
  Check1_->setObjectName("Check1");
  // Row 3 is the first one free after the filter rows 0 to 2.
  g->addWidget(Check1_, 3, 0, 1, 3);
  v->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  installa_tasti_finestra(this, true);
  adjustSize();
  centra_finestra(this, 8);
}

void STASCOR::command1_click() {
  const std::optional<std::vector<ArticoloSottoScorta>> articoli =
      leggi_articoli_sotto_scorta(filtro_dei_campi(filtri_));
  // Without a value nothing is printed; an empty list still goes to the print function.
  if (!articoli) return;
  stampa::Report r;
  stampa_fuori_scorta(*articoli, data_stampa_magazzino(), Check1_->isChecked(), param_lettura.orientamento, r);
  (void)concludi_report();  // a failed print is told there; nothing here is marked printed
  filtri_[0]->setFocus();
}

// --- SITMAG ---------------------------------------------------------------------

SITMAG::SITMAG(QWidget* parent) : QWidget(parent) {
  setObjectName("SITMAG");
  setWindowTitle(QStringLiteral("Stampa magazzino ad una determinata data"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  g->addWidget(stampe_mag_etichetta(this, "Label1", QStringLiteral("Fino alla data:")), 0, 0);
  text1_ = new CampoData(this);
  text1_->setObjectName("text1");
  g->addWidget(text1_, 0, 1);
  connect(text1_, &CampoData::lasciato, this, &SITMAG::lascia_data);
  // Starts at row 1, below the date, so the filters take rows 1 to 3 and the preview box follows
  // at row 4.
  filtri_ = campi_filtro_articoli(this, g, 1, {"text2", "text3", "text4"}, {"Label2", "Label3", "Label4"});
  Check1_ = new QCheckBox(QStringLiteral("Anteprima"), this);
  Check1_->setObjectName("Check1");
  g->addWidget(Check1_, 4, 0, 1, 3);
  ProgressBar1_ = new QProgressBar(this);
  ProgressBar1_->setObjectName("ProgressBar1");
  ProgressBar1_->setValue(0);
  ProgressBar1_->setTextVisible(false);
  g->addWidget(ProgressBar1_, 5, 0, 1, 3);
  v->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 8);
  text1_->setFocus();
}

// Same rule as the start date of STAMOVM: empty becomes data_oggi, and a refused date takes the
// focus back.
void SITMAG::lascia_data() {
  if (stampe_mag_vuota(text1_)) text1_->imposta(data_oggi);
  QString t = text1_->testo();
  if (controlla_data_esercizio(t) != DATA_VALIDA) text1_->riprendi_fuoco();
}

// Fills an empty date, computes the stock situation up to it while moving the progress bar, then
// prints the rows. `data` is read once, so the calculation and the printout work with the same
// date.
void SITMAG::command1_click() {
  if (stampe_mag_vuota(text1_)) text1_->imposta(data_oggi);
  const QString data = text1_->testo();
  const std::optional<std::vector<RigaSituazione>> righe =
      calcola_situazione(filtro_dei_campi(filtri_), data_a_chiave(data), [this](int letti, int totale) {
        // A negative `letti` is the signal to set up the bar; later calls give the count read so
        // far. With `totale` 100 the maximum is 102, so 100 articles read still leave the bar
        // short of full.
        if (letti < 0) {
          ProgressBar1_->setMaximum(totale + 2);
          ProgressBar1_->setValue(0);
        } else {
          ProgressBar1_->setValue(letti);
        }
      });
  // There is no early return here, unlike the other windows, so that the bar goes back to zero
  // below even when the calculation gives no rows to print.
  if (righe) {
    stampa::Report r;
    stampa_situazione(*righe, data, data_stampa_magazzino(), Check1_->isChecked(), param_lettura.orientamento, r);
    (void)concludi_report();  // a failed print is told there; nothing here is marked printed
  }
  ProgressBar1_->setValue(0);
}

// --- STAINV ---------------------------------------------------------------------

STAINV::STAINV(QWidget* parent) : QWidget(parent) {
  setObjectName("STAINV");
  setWindowTitle(QStringLiteral("Stampa inventario"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  filtri_ = campi_filtro_articoli(this, g, 0, {"text2", "text3", "text4"}, {"Label2", "Label3", "Label4"});
  const char* const nomi[4] = {"Option1", "Option2", "Option3", "Option6"};
  const char* const testi[4] = {"Ultimo prezzo acquisto", "Prezzo medio acquisto", "Prezzo medio vendita",
                                "Costo medio ponderato"};
  auto* gruppo = new QButtonGroup(this);
  // The position in metodi_ is what command1_click tests, so the captions must keep the order last
  // purchase price, average purchase, average sale, weighted average cost. The buttons take rows 3
  // to 6, after the filters.
  for (size_t i = 0; i < 4; ++i) {
    metodi_[i] = new QRadioButton(QString::fromUtf8(testi[i]), this);
    metodi_[i]->setObjectName(QString::fromLatin1(nomi[i]));
    gruppo->addButton(metodi_[i]);
    g->addWidget(metodi_[i], 3 + int(i), 0, 1, 3);
  }
  // One method is checked from the start, and the group then keeps exactly one checked.
  metodi_[0]->setChecked(true);
  Check2_ = new QCheckBox(QStringLiteral("Solo con esistenza > 0"), this);
  Check2_->setObjectName("Check2");
  Check2_->setChecked(true);
  g->addWidget(Check2_, 7, 0, 1, 3);
  Check1_ = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
  Check1_->setObjectName("Check1");
  g->addWidget(Check1_, 8, 0, 1, 3);
  v->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  installa_tasti_finestra(this, true);
  adjustSize();
  centra_finestra(this, 8);
  filtri_[0]->setFocus();
}

// Maps the checked button to a method; with button 0 no test below matches and the starting value
// stands. The same `m` goes to the calculation and to the print, so the report is told the method
// its values were computed with.
void STAINV::command1_click() {
  MetodoInventario m = MetodoInventario::UltimoPrezzo;
  if (metodi_[1]->isChecked()) m = MetodoInventario::MedioAcquisto;
  if (metodi_[2]->isChecked()) m = MetodoInventario::MedioVendita;
  if (metodi_[3]->isChecked()) m = MetodoInventario::CostoMedioPonderato;
  const std::optional<std::vector<RigaInventario>> righe =
      calcola_inventario(filtro_dei_campi(filtri_), Check2_->isChecked(), m);
  if (!righe) return;
  stampa::Report r;
  stampa_inventario(*righe, m, data_stampa_magazzino(), Check1_->isChecked(), param_lettura.orientamento, r);
  (void)concludi_report();  // a failed print is told there; nothing here is marked printed
  filtri_[0]->setFocus();
}

}  // namespace tarvo
