/*
 * Shows customers or suppliers in a six-column list and copies the rows on view to a spreadsheet.
 * The constructor sets the columns and fills the list; after that a click on a radio button
 * reloads it. righe_ links the two halves: carica_rubrica fills it together with the list, and
 * Command1_click passes it on without reading again, so the sheet is given the same entries as the
 * list.
 */
#include "office/finestre/rubrica.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/testo.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "platform/sheet/foglio_dati.h"
#include "printing/foglio.h"
#include "shell/centratura.h"

namespace tarvo {

namespace {

// Pixels of one unit of the list's column widths.
constexpr double PIXEL_PER_UNITA_RUBRICA = 0.6;

}  // namespace

RUBRICA::RUBRICA(QWidget* parent) : QWidget(parent) {
  setObjectName("RUBRICA");
  setWindowTitle(QStringLiteral("Rubrica"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* riga = new QHBoxLayout;
  Option1 = new QRadioButton(QStringLiteral("Clienti"), this);
  Option1->setObjectName("Option1");
  Option1->setChecked(true);
  Option2 = new QRadioButton(QStringLiteral("Fornitori"), this);
  Option2->setObjectName("Option2");
  auto* Command1 = new QPushButton(QStringLiteral("Copia nel foglio el."), this);
  Command1->setObjectName("Command1");
  riga->addWidget(Option1);
  riga->addWidget(Option2);
  riga->addStretch();
  riga->addWidget(Command1);
  v->addLayout(riga);
  XPLV1 = new QTreeWidget(this);
  XPLV1->setObjectName("XPLV1");
  XPLV1->setRootIsDecorated(false);
  XPLV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // With sorting off the list keeps the order of righe_.
  XPLV1->setSortingEnabled(false);
  QFont f(QStringLiteral("Courier New"), 9);
  f.setStyleHint(QFont::Monospace);
  XPLV1->setFont(f);
  XPLV1->header()->setFont(f);
  v->addWidget(XPLV1, 1);
  // clicked comes from the user's click alone, so a change of kind loads once; toggled would fire
  // for both buttons.
  connect(Option1, &QRadioButton::clicked, this, &RUBRICA::carica_rubrica);
  connect(Option2, &QRadioButton::clicked, this, &RUBRICA::carica_rubrica);
  connect(Command1, &QPushButton::clicked, this, &RUBRICA::Command1_click);
  imposta_colonne_rubrica();
  carica_rubrica();
  installa_tasti_finestra(this, true);
  adjustSize();
  centra_finestra(this, 8);
}

void RUBRICA::imposta_colonne_rubrica() {
  XPLV1->clear();
  XPLV1->setColumnCount(6);
  QStringList t(intestazioni_rubrica().begin(), intestazioni_rubrica().end());
  XPLV1->setHeaderLabels(t);
  int totale = 0;
  for (int c = 0; c < 6; ++c) {
    // Cut down to whole pixels: 101 units times 0.6 give 60.
    const int w = static_cast<int>(larghezze_rubrica()[c] * PIXEL_PER_UNITA_RUBRICA);
    XPLV1->setColumnWidth(c, w);
    totale += w;
  }
  XPLV1->setMinimumWidth(totale + 2 * XPLV1->frameWidth() + 4);
}

// The wait cursor and the disabled updates are both undone at the end; a return added in between
// would have to restore them too.
void RUBRICA::carica_rubrica() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  XPLV1->setUpdatesEnabled(false);
  XPLV1->clear();
  // The tarvo:: is needed, as inside the class the plain name finds this method. The rows are kept
  // as read, with "&&" intact; only the copies for the list are shortened.
  righe_ = tarvo::carica_rubrica(Option1->isChecked());
  QList<QTreeWidgetItem*> voci;
  for (const RigaRubrica& r : righe_) {
    QStringList colonne;
    // The list shows "&&" as the one "&" it stands for.
    for (const QString& c : r.colonne) colonne << dimezza_e(c);
    voci << new QTreeWidgetItem(colonne);
  }
  XPLV1->addTopLevelItems(voci);
  XPLV1->setUpdatesEnabled(true);
  QApplication::restoreOverrideCursor();
}

// A null sheet ends the copy before concludi_foglio_report, which is called only once a sheet has
// been begun and filled.
void RUBRICA::Command1_click() {
  FoglioDati* foglio = inizia_foglio_report(param_lettura.usa_excel);
  if (!foglio) return;
  rubrica_su_foglio(righe_, *foglio);
  concludi_foglio_report(param_lettura.usa_excel);
}

}  // namespace tarvo
