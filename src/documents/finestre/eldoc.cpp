/*
 * Shows the issued documents of one type in a grid, all of them or those of a date range, and
 * copies them to a spreadsheet. Nothing is read until OK: command2_click checks the dates, empties
 * the old list, reads the rows into righe_ and fills the grid from them. A click on an option only
 * empties the list, so rows of one type do not stay under the option of another. The copy takes
 * its rows from righe_ and not from the grid, so the two must be filled and emptied together.
 */
#include "documents/finestre/eldoc.h"
#include "documents/finestre/opzioni_tipo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/base/globali.h"
#include "core/base/misure.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "printing/foglio.h"
#include "shell/centratura.h"
#include "shell/menu_popup.h"

namespace tarvo {

using namespace documenti;

namespace {

QFont carattere_elenco() {
  QFont fisso = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fisso.setFamilies({QStringLiteral("Courier New"), fisso.family()});
  return fisso;
}

}  // namespace

// The option handlers end in svuota_elenco, which uses Grid1_; as the grid is built after the
// options, no option may be clicked from code before crea_griglia has run.
ELDOC::ELDOC(QWidget* parent) : QWidget(parent) {
  setObjectName("ELDOC");
  setWindowTitle(QStringLiteral("Elenco documenti emessi"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  crea_opzioni(g);
  crea_date(g);
  crea_griglia(v);
  crea_pulsanti(v);
  menu_campo_su_campi(this);
  installa_tasti_finestra(this, true);
  adjustSize();
  centra_finestra(this, 8);
}

void ELDOC::crea_opzioni(QGridLayout* g) {
  std::vector<OpzioneTipo> opzioni;
  // Each entry carries two numbers: opzione names the button and finds it in tipi_, while slot is
  // what the reading of the list takes.
  for (const TipoElenco& t : TIPI_ELENCO)
    opzioni.push_back({QStringLiteral("Option%1").arg(t.opzione), QString::fromUtf8(t.testo), t.opzione});
  tipi_ = crea_opzioni_tipo(this, this, g, opzioni, "Label15", [this](int) { svuota_elenco(); });
  // The table must keep an option 8: on a missing key the map would insert a null pointer, and
  // this call would go through it.
  tipi_[8]->setChecked(true);
}

void ELDOC::crea_date(QGridLayout* g) {
  // Radio buttons under one parent exclude each other unless grouped; a group of their own keeps
  // the date choice from unchecking the document type.
  auto* gruppo = new QButtonGroup(this);
  Option13_ = new QRadioButton(QStringLiteral("Tutti"), this);
  Option13_->setObjectName("Option13");
  Option14_ = new QRadioButton(QStringLiteral("Dalla data:"), this);
  Option14_->setObjectName("Option14");
  for (QRadioButton* o : {Option13_, Option14_}) {
    gruppo->addButton(o);
    connect(o, &QRadioButton::clicked, this, &ELDOC::svuota_elenco);
  }
  Option13_->setChecked(true);
  text2_ = new CampoData(this);
  text2_->setObjectName("text2");
  text3_ = new CampoData(this);
  text3_->setObjectName("text3");
  for (CampoData* c : {text2_, text3_}) {
    c->setFont(carattere_elenco());
    c->imposta(data_oggi);
  }
  g->setColumnMinimumWidth(2, twip_a_pixel(600));
  g->addWidget(Option13_, 0, 3);
  g->addWidget(Option14_, 1, 3);
  g->addWidget(text2_, 1, 4);
  g->addWidget(etichetta_nominata(this, "Label1", QStringLiteral("Alla data:")), 2, 3);
  g->addWidget(text3_, 2, 4);
  auto* copia = new QPushButton(QStringLiteral("&Copia nel foglio el."), this);
  copia->setObjectName("command1");
  copia->setAutoDefault(false);
  connect(copia, &QPushButton::clicked, this, &ELDOC::command1_click);
  g->addWidget(copia, 3, 5);
}

void ELDOC::crea_griglia(QVBoxLayout* v) {
  Grid1_ = new QTableWidget(0, COLONNE_ELENCO, this);
  Grid1_->setObjectName("Grid1");
  Grid1_->setFont(carattere_elenco());
  Grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid1_->verticalHeader()->hide();
  // The headings come before the widths, because adatta_colonne reads the text of each header
  // item.
  scrivi_intestazioni_elenco();
  adatta_colonne();
  v->addWidget(Grid1_);
}

// The ten columns of the design are wider than a 1024x768 screen: the
// figures and dates keep the room their heading and their widest value need,
// the names (party, town, carrier) share what is left, so that every column
// shows at the window's opening size without scrolling sideways.
void ELDOC::adatta_colonne() {
  const QFontMetrics intestazione(Grid1_->horizontalHeader()->font());
  const QFontMetrics celle(Grid1_->font());
  // Both margins count the left and the right side: a style header margin of 4 pixels gives 2 * (4
  // + 1) + 2 = 12.
  const int margine_intestazione = 2 * (Grid1_->style()->pixelMetric(QStyle::PM_HeaderMargin) + 1) + 2;
  const int margine_cella = 2 * (Grid1_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 4;
  // The widest value of each column, for the room it needs ("" for a name).
  static const char* const campioni[COLONNE_ELENCO] = {
      "00000", "00/00/0000", "", "", "000.000.000,00", "000.000.000,00", "00/00/0000", "", "000", "00000,0"};
  int progetto = 0;
  for (int c = 0; c < COLONNE_ELENCO; ++c) progetto += twip_a_pixel(larghezza_colonna_elenco(c));
  // Room for the frame and for a vertical scroll bar, so that the bar, once it appears, does not
  // cover part of the last column.
  const int bordo = 2 * Grid1_->frameWidth() + Grid1_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
  const int schermo = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry().width()
                                                       : 1024;
  // On a screen 1024 pixels wide the limit is 940: a design of 1100 with its border is cut to 940
  // and stretto is true, one of 900 keeps its 900 and stretto is false.
  const int larghezza = std::min(progetto + bordo, schermo - 84);
  const bool stretto = progetto + bordo > larghezza;
  for (int c = 0; c < COLONNE_ELENCO; ++c) {
    const bool nome = campioni[c][0] == '\0';
    // The wider of heading and sample. A name column has an empty sample, so its heading alone
    // decides.
    const int serve = std::max(intestazione.horizontalAdvance(Grid1_->horizontalHeaderItem(c)->text()) + margine_intestazione,
                               celle.horizontalAdvance(QLatin1String(campioni[c])) + margine_cella);
    const int disegno = twip_a_pixel(larghezza_colonna_elenco(c));
    // When narrow, the columns get just what they need; otherwise the design width holds unless
    // the text needs more. A stretched section then ignores the width set here and cannot be
    // dragged by the user, an interactive one can.
    Grid1_->setColumnWidth(c, stretto ? serve : std::max(serve, disegno));
    Grid1_->horizontalHeader()->setSectionResizeMode(c, nome && stretto ? QHeaderView::Stretch : QHeaderView::Interactive);
  }
  Grid1_->setMinimumSize(larghezza, twip_a_pixel(2775));
}

void ELDOC::crea_pulsanti(QVBoxLayout* v) {
  const auto b = riga_pulsanti(this, v, {{"command2", "OK"}, {"Command3", "&Annulla"}});
  for (QPushButton* p : b) p->setAutoDefault(false);
  connect(b[0], &QPushButton::clicked, this, &ELDOC::command2_click);
  connect(b[1], &QPushButton::clicked, this, &QWidget::close);
}

void ELDOC::scrivi_intestazioni_elenco() {
  QStringList t;
  for (const QString& i : intestazioni_elenco()) t << i;
  // This call creates the header items that the loop below aligns, so it must run first and have a
  // label for each column.
  Grid1_->setHorizontalHeaderLabels(t);
  for (int c = 0; c < COLONNE_ELENCO; ++c)
    Grid1_->horizontalHeaderItem(c)->setTextAlignment(
        Qt::AlignVCenter | (colonna_elenco_a_destra(c) ? Qt::AlignRight : Qt::AlignLeft));
}

// Turns the checked option into its slot, with 6 as the answer when none is checked. at() throws
// if an option of the table has no button.
int ELDOC::slot_scelto() const {
  for (const TipoElenco& t : TIPI_ELENCO)
    if (tipi_.at(t.opzione)->isChecked()) return t.slot;
  return 6;
}

void ELDOC::svuota_elenco() {
  // Without this, a copy made after a change of option would still export the rows of the earlier
  // one.
  righe_.clear();
  Grid1_->clearContents();
  Grid1_->setRowCount(0);
  scrivi_intestazioni_elenco();
}

// With "Tutti" the dates are not checked and both keys stay empty. A refused date returns before
// svuota_elenco, so the list loaded earlier stays on show.
void ELDOC::command2_click() {
  const bool tutti = !Option14_->isChecked();
  QString chiave_dalla_data, chiave_alla_data;
  if (!tutti) {
    QString t2 = text2_->testo(), t3 = text3_->testo();
    const int esito = date_elenco(t2, t3, data_oggi, chiave_dalla_data, chiave_alla_data);
    // Both texts go back to their fields before the result is looked at, so whatever the check
    // made of them shows even when a date is refused.
    text2_->imposta(t2);
    text3_->imposta(t3);
    if (esito == 2) {
      text2_->riprendi_fuoco();
      return;
    }
    if (esito == 3) {
      text3_->riprendi_fuoco();
      return;
    }
  }
  // Set only after the early returns, since each override cursor needs its restore.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  svuota_elenco();
  righe_ = elenco_documenti(slot_scelto(), tutti, chiave_dalla_data, chiave_alla_data);
  Grid1_->setUpdatesEnabled(false);
  // The rows must exist before the cells are set: setItem does nothing for a row outside the
  // table.
  Grid1_->setRowCount(static_cast<int>(righe_.size()));
  for (int r = 0; r < static_cast<int>(righe_.size()); ++r)
    for (int c = 0; c < COLONNE_ELENCO; ++c) {
      auto* cella = new QTableWidgetItem(righe_[r][c]);
      cella->setTextAlignment(Qt::AlignVCenter | (colonna_elenco_a_destra(c) ? Qt::AlignRight : Qt::AlignLeft));
      // The table takes ownership of the cell and deletes it when the list is emptied.
      Grid1_->setItem(r, c, cella);
    }
  Grid1_->setUpdatesEnabled(true);
  QApplication::restoreOverrideCursor();
}

// Copies what the last OK loaded, whatever the date fields show now. With nothing loaded the sheet
// is still begun and concluded, with no rows passed; if no sheet can be begun, nothing happens.
void ELDOC::command1_click() {
  FoglioDati* foglio = inizia_foglio_report(param_lettura.usa_excel);
  if (!foglio) return;
  elenco_su_foglio(righe_, *foglio);
  concludi_foglio_report(param_lettura.usa_excel);
}

}  // namespace tarvo
