/*
 * Shows the stock articles in a table, with a choice of order and price list that is kept between
 * openings. The controls hold the current choice: the saved settings are loaded into them, each
 * refresh reads them to rebuild the rows, and closing writes them back. Clicking a header sorts
 * the rows already loaded, and clicking a row copies its first column to the clipboard.
 */
#include "warehouse/finestre/elmag.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "duedates/finestre/campi.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "warehouse/scheda_magazzino.h"

namespace tarvo {

namespace {

// A row of the list: the numeric columns sort by value, the others by text.
class ElmagRiga : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Called by the tree when it sorts. An item that is not in a tree has no sort column, so column
  // 0 is used.
  bool operator<(const QTreeWidgetItem& altro) const override {
    const int c = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
    return precede_cella_elenco(c, text(c), altro.text(c));
  }
};

}  // namespace

ELMAG::ELMAG(QWidget* parent) : QWidget(parent) {
  setObjectName("ELMAG");
  setWindowTitle(QStringLiteral("Articoli magazzino"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  // The order matters: the settings are written into controls that must already exist, and the
  // first fill reads those controls.
  carica_impostazioni();
  command1_click();
  installa_tasti_finestra(this, true);
  resize(900, 500);
  centra_finestra(this, 8, scarto_centratura);
}

void ELMAG::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  auto* riga = new QHBoxLayout;
  Option1 = new QRadioButton(QStringLiteral("Ordine per codice"), this);
  Option1->setObjectName("Option1");
  Option2 = new QRadioButton(QStringLiteral("Ordine per descrizione"), this);
  Option2->setObjectName("Option2");
  Option2->setChecked(true);
  auto* Label1 = new QLabel(QStringLiteral("Listino:"), this);
  Label1->setObjectName("Label1");
  Combo1 = new QComboBox(this);
  Combo1->setObjectName("Combo1");
  // Entry i sits at index i - 1, so list 7 is index 6. Loading, refreshing and saving all convert
  // with this offset.
  for (int i = 1; i <= 50; ++i) Combo1->addItem(QString::number(i));
  scelta_numerica(Combo1);
  auto* command1 = new QPushButton(QStringLiteral("&Aggiorna"), this);
  command1->setObjectName("command1");
  for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Label1, Combo1, command1}) riga->addWidget(w);
  riga->addStretch();
  v->addLayout(riga);

  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName("ListView1");
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::TypeWriter);
  ListView1->setFont(f);
  ListView1->setRootIsDecorated(false);
  ListView1->setUniformRowHeights(true);
  const auto& teste = intestazioni_elenco_articoli();
  ListView1->setHeaderLabels(QStringList(teste.begin(), teste.end()));
  ListView1->header()->setSectionsClickable(true);
  // Sorting is off at first, so the rows stay in the order righe_elenco_articoli returns them.
  ListView1->header()->setSortIndicatorShown(false);
  v->addWidget(ListView1);

  connect(command1, &QPushButton::clicked, this, &ELMAG::command1_click);
  // The first click on a header switches sorting on for the window's life.
  connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int colonna) {
    ListView1->setSortingEnabled(true);
    // Ascending is asked for on each click, so a second click on the same header does not leave
    // the column reversed.
    ListView1->sortByColumn(colonna, Qt::AscendingOrder);
  });
  // A click on any cell copies the text of column 0, whichever column was hit.
  connect(ListView1, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* item) {
    QClipboard* appunti = QApplication::clipboard();
    appunti->clear();
    appunti->setText(item->text(0));
  });
}

void ELMAG::carica_impostazioni() {
  ImpostazioniElenco imp;
  // Settings that could not be read are told, and never saved over the
  // file at the close.
  if (const QString errore = leggi_impostazioni_elenco(imp); !errore.isEmpty()) {
    // closeEvent tests this flag before it writes.
    impostazioni_lette_ = false;
    mostra_messaggio(errore, 48, {});
  }
  (imp.ordine == 1 ? Option1 : Option2)->setChecked(true);
  Combo1->setCurrentIndex(imp.listino - 1);
}

void ELMAG::command1_click() {
  ListView1->clear();
  setCursor(Qt::WaitCursor);
  // Taken from the controls, not from the saved file, so a changed order or price list shows only
  // once "&Aggiorna" is pressed.
  const ImpostazioniElenco imp{Option1->isChecked() ? 1 : 2, Combo1->currentIndex() + 1};
  QList<QTreeWidgetItem*> righe;
  for (const auto& r : righe_elenco_articoli(imp)) {
    auto* item = new ElmagRiga(QStringList(r.begin(), r.end()));
    for (int c = 2; c <= 4; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    righe << item;
  }
  // The tree takes ownership of the items, while righe still points to them for the measuring
  // below. Once a header click has switched sorting on, the tree sorts the new rows too.
  ListView1->addTopLevelItems(righe);
  // Every column as wide as its heading and its widest cell.
  const QFontMetrics testa(ListView1->header()->font()), celle(ListView1->font());
  // Room on both sides of the text plus 8 pixels: a style margin of 2 gives 2 * (2 + 1) + 8 = 14,
  // so a widest text of 100 pixels makes a column of 114.
  const int margine = 2 * (ListView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 8;
  for (int c = 0; c < ListView1->columnCount(); ++c) {
    // The heading is measured in the header's font and the cells in the list's own, as the two
    // differ. With no rows the heading alone sets the width.
    int serve = testa.horizontalAdvance(ListView1->headerItem()->text(c));
    for (const QTreeWidgetItem* r : righe) serve = std::max(serve, celle.horizontalAdvance(r->text(c)));
    ListView1->setColumnWidth(c, serve + margine);
  }
  unsetCursor();
}

// A failed write is told, but the window closes all the same. The choice is saved as the controls
// show it, even if the list was not refreshed after the last change.
void ELMAG::closeEvent(QCloseEvent* e) {
  if (impostazioni_lette_) {
    const QString errore = scrivi_impostazioni_elenco({Option1->isChecked() ? 1 : 2, Combo1->currentIndex() + 1});
    if (!errore.isEmpty()) mostra_messaggio(errore, 48, {});
  }
  QWidget::closeEvent(e);
}

}  // namespace tarvo
