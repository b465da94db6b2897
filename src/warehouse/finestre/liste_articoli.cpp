/*
 * Lets the user pick an article and leaves its code in the global scelta_ricerca, where it stays
 * after the dialog closes. ListaArticoli loads its rows once in the constructor and cuts the code
 * out of the chosen row's text; ricercam7 searches on demand and takes the code from column 0 of
 * its grid. In ricercam7 the controls come first, then the columns, then the stored settings,
 * since each step uses the widgets of the one before. The settings go back to their files in
 * done(), through which accepting, rejecting and the close box pass.
 */
#include "warehouse/finestre/liste_articoli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/menu_popup.h"

namespace tarvo {

namespace {

// Row texts and the padded heading above them line up by character count, so they need a font of
// equal widths. The style hint lets Qt choose another typewriter face where Courier New is not
// installed.
QFont passo_fisso() {
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  return f;
}

// Grid columns 0 to 14. Column 0 is the code and 14 a narrow blank one; columns 1 to 13 belong to
// Checkx_[0] to Checkx_[12], so box i rules column i + 1. Headings 7 to 9 are empty here because
// intestazione_listino writes them.
constexpr int COLONNE = 15;
const char* const INTESTAZIONI[COLONNE] = {"Codice",    "Descrizione", "Descriz.agg.", "Descriz.agg. 2", "Categoria",
                                           "Libero 1",  "Libero 2",    "",             "",               "",
                                           "Esistenza", "Ordinato",    "Impegnato",    "Disponibilità",  ""};
const char* const CAMPI[6] = {"Codice", "Descrizione", "Descrizi. agg.", "Categoria", "Campo libero 1", "Campo libero 2"};
// Must keep the order of INTESTAZIONI from its second entry on: entry 9, "Esistenza", is grid
// column 10. The entry "invisibile" holds the place of column 3, whose box exists but is hidden.
const char* const COLONNE_X[13] = {"Descrizione", "Descriz. agg.", "invisibile", "Categoria", "Libero 1",
                                   "Libero 2",    "List.",         "List.",      "List.",     "Esistenza",
                                   "Ordinato",    "Impegnato",     "Disponibilità"};
constexpr int LARGHEZZA = 120;

}  // namespace

ListaArticoli::ListaArticoli(bool per_descrizione, QWidget* parent)
    : QDialog(parent), per_descrizione_(per_descrizione) {
  setObjectName(per_descrizione ? "ricercam" : "ricercam2");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* v = new QVBoxLayout(this);
  auto* Label1 = new QLabel(per_descrizione ? QStringLiteral("Descrizione                    Codice                ")
                                            : QStringLiteral("Codice        Descrizione                "),
                            this);
  Label1->setObjectName("Label1");
  Label1->setFont(passo_fisso());
  v->addWidget(Label1);
  List1_ = new QListWidget(this);
  List1_->setObjectName("List1");
  List1_->setFont(passo_fisso());
  List1_->setMinimumWidth(QFontMetrics(passo_fisso()).horizontalAdvance(QString(46, QLatin1Char('M'))));
  List1_->installEventFilter(this);
  connect(List1_, &QListWidget::itemDoubleClicked, this, [this] { List1_scelta(); });
  v->addWidget(List1_);
  for (const RigaArticolo& r : riempi_lista_articoli(per_descrizione)) new QListWidgetItem(r.testo, List1_);
  // With a current row from the start, Enter can pick the first article without an arrow key.
  if (List1_->count() > 0) List1_->setCurrentRow(0);
}

void ListaArticoli::List1_scelta() {
  // An empty list has no current item: the dialog still closes as accepted, with "" as the code.
  const QListWidgetItem* item = List1_->currentItem();
  scelta_ricerca = item ? codice_da_riga(item->text(), per_descrizione_) : QString();
  accept();
}

bool ListaArticoli::eventFilter(QObject* o, QEvent* e) {
  // The filter sees the list's keys before the list does. Returning true ends them here, so
  // neither the list nor the dialog handles the same Enter or Esc again.
  if (o == List1_ && e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      List1_scelta();
      return true;
    }
    if (k == Qt::Key_Escape) {
      scelta_ricerca.clear();
      reject();
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

// --- ricercam7 -----------------------------------------------------------------

ricercam7::ricercam7(QWidget* parent) : QDialog(parent) {
  setObjectName("ricercam7");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  crea_controlli();
  crea_colonne();
  // Cleared before any choice is possible: the close box runs none of the choosing code, so "" is
  // what remains.
  scelta_ricerca.clear();
  // Settings that could not be read are told, and never saved over the
  // files at the close.
  ImpostazioniRicerca imp;
  if (const QString errore = leggi_impostazioni_ricerca(imp); !errore.isEmpty()) {
    salvate_ = true;
    mostra_messaggio(errore, 48, {});
  }
  // Runs after a failed read too, with the values imp then holds; the boxes and columns need one
  // pass through here to agree with each other.
  applica(imp);
  // At 15 twips to the pixel, 11490 / 15 = 766.
  resize(766, 480);  // 11490 twips
  centra_finestra(this, 2);
}

void ricercam7::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  auto* Label2 = new QLabel(QStringLiteral("Testo da ricercare"), this);
  Label2->setObjectName("Label2");
  g->addWidget(Label2, 0, 0);
  Text1_ = new QLineEdit(this);
  Text1_->setObjectName("Text1");
  Text1_->setFont(passo_fisso());
  Text1_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Text1_, &QWidget::customContextMenuRequested, this, [] { mostra_menu_campo(); });
  connect(Text1_, &QLineEdit::returnPressed, this, [this] {
    if (Text1_->text().isEmpty()) return;
    cerca_articoli();
    XPLV1_->setFocus();
  });
  connect(Text1_, &QLineEdit::editingFinished, this, [this] {
    // Leaving the field searches as well; the focus test skips the signal when the cursor is still
    // in the field.
    if (!Text1_->hasFocus() && !Text1_->text().isEmpty()) cerca_articoli();
  });
  g->addWidget(Text1_, 0, 1, 1, 5);
  for (int i = 0; i < 6; ++i) {
    campi_[i] = new QCheckBox(QString::fromUtf8(CAMPI[i]), this);
    campi_[i]->setObjectName(QStringLiteral("Check%1").arg(i + 1));
    g->addWidget(campi_[i], 1, i);
  }
  for (int i = 0; i < 13; ++i) {
    Checkx_[i] = new QCheckBox(QString::fromUtf8(COLONNE_X[i]), this);
    Checkx_[i]->setObjectName(QStringLiteral("Checkx_%1").arg(i + 1));
    if (i == 2) Checkx_[i]->hide();
    // XPLV1_ is created further down. The slot may use it because it runs only on a toggle, and
    // the first of those comes from applica.
    connect(Checkx_[i], &QCheckBox::toggled, this,
            [this, i](bool on) { XPLV1_->setColumnWidth(i + 1, on ? LARGHEZZA : 0); });
    // Seven boxes to a row: i = 8 lands in grid row 3, column 1.
    g->addWidget(Checkx_[i], 2 + i / 7, i % 7);
  }
  for (int k = 0; k < 3; ++k) {
    listini_[k] = new QComboBox(this);
    listini_[k]->setObjectName(QStringLiteral("Combo%1").arg(k + 1));
    for (int n = 1; n <= 50; ++n) listini_[k]->addItem(QString::number(n));
    scelta_numerica(listini_[k]);
    // Chosen before the connection is made: the change of index would otherwise call
    // intestazione_listino while XPLV1_ is still null.
    listini_[k]->setCurrentIndex(k);
    connect(listini_[k], &QComboBox::currentIndexChanged, this, [this, k] { intestazione_listino(k); });
    g->addWidget(listini_[k], 4, k);
  }
  XPLV1_ = new QTreeWidget(this);
  XPLV1_->setObjectName("XPLV1");
  // The user chooses its columns, more than any window holds: it scrolls
  // across.
  XPLV1_->setProperty("tarvo_scorre_di_lato", true);
  XPLV1_->setFont(passo_fisso());
  XPLV1_->setRootIsDecorated(false);
  XPLV1_->setSortingEnabled(false);
  XPLV1_->setUniformRowHeights(true);
  XPLV1_->header()->setMinimumSectionSize(0);  // a hidden column is one of width 0
  connect(XPLV1_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { XPLV1_scelta(XPLV1_->indexOfTopLevelItem(item)); });
  v->addWidget(XPLV1_, 1);
}

void ricercam7::crea_colonne() {
  XPLV1_->setColumnCount(COLONNE);
  QStringList intestazioni;
  for (const char* t : INTESTAZIONI) intestazioni << QString::fromUtf8(t);
  XPLV1_->setHeaderLabels(intestazioni);
  for (int c = 0; c < COLONNE; ++c) {
    XPLV1_->setColumnWidth(c, c == 0 ? 110 : c == COLONNE - 1 ? 15 : LARGHEZZA);
    const bool numero = c >= 7 && c <= 13;
    XPLV1_->headerItem()->setTextAlignment(c, numero ? Qt::AlignRight : Qt::AlignLeft);
  }
  for (int k = 0; k < 3; ++k) intestazione_listino(k);
}

// Only narrows: a ticked box leaves its column as it is. Columns 0 and 14 have no box and are not
// touched.
void ricercam7::nascondi_colonne() {
  for (int i = 0; i < 13; ++i)
    if (!Checkx_[i]->isChecked()) XPLV1_->setColumnWidth(i + 1, 0);
}

// With k = 1 and "12" chosen, column 8 is headed "Listino 12".
void ricercam7::intestazione_listino(int k) {
  XPLV1_->headerItem()->setText(7 + k, QStringLiteral("Listino ") + listini_[k]->currentText());
}

void ricercam7::applica(const ImpostazioniRicerca& imp) {
  for (int i = 0; i < 6; ++i) campi_[i]->setChecked(imp.campi[size_t(i)]);
  for (int i = 0; i < 13; ++i) {
    Checkx_[i]->setChecked(imp.colonne[size_t(i)]);
    // Set directly because toggled comes only on a change: a new box is already unticked, so a
    // stored "off" sends no signal and the column would keep the width given by crea_colonne.
    XPLV1_->setColumnWidth(i + 1, imp.colonne[size_t(i)] ? LARGHEZZA : 0);
  }
  // Lists are stored from 1, combo entries counted from 0: list 3 is index 2. impostazioni() adds
  // the 1 back.
  for (int k = 0; k < 3; ++k) listini_[k]->setCurrentIndex(imp.listini[size_t(k)] - 1);
  nascondi_colonne();
  for (int k = 0; k < 3; ++k) intestazione_listino(k);
}

ImpostazioniRicerca ricercam7::impostazioni() const {
  ImpostazioniRicerca imp;
  for (int i = 0; i < 6; ++i) imp.campi[size_t(i)] = campi_[i]->isChecked();
  for (int i = 0; i < 13; ++i) imp.colonne[size_t(i)] = Checkx_[i]->isChecked();
  for (int k = 0; k < 3; ++k) imp.listini[size_t(k)] = listini_[k]->currentIndex() + 1;
  return imp;
}

void ricercam7::cerca_articoli() {
  // With no text the rows of the last search stay in the grid.
  if (Text1_->text().isEmpty()) return;
  setCursor(Qt::WaitCursor);
  XPLV1_->setUpdatesEnabled(false);
  XPLV1_->clear();
  QList<QTreeWidgetItem*> righe;
  // The tarvo:: is needed: inside the class the plain name finds this method, not the free
  // function.
  for (const auto& r : tarvo::cerca_articoli(Text1_->text(), impostazioni())) {
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < COLONNE; ++c) {
      item->setText(c, r[size_t(c)]);
      if (c >= 7 && c <= 13) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    righe << item;
  }
  // Rows are added in one call with repainting off, so a long result is drawn once. From here the
  // grid owns the items, and the next clear() deletes them.
  XPLV1_->addTopLevelItems(righe);
  XPLV1_->setUpdatesEnabled(true);
  unsetCursor();
}

void ricercam7::XPLV1_scelta(int riga) {
  // A row outside the grid, -1 included, gives a null item and so an empty code.
  const QTreeWidgetItem* item = XPLV1_->topLevelItem(riga);
  scelta_ricerca = item ? item->text(0).trimmed() : QString();
  accept();
}

void ricercam7::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    scelta_ricerca.clear();
    reject();
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;  // no default button
  QDialog::keyPressEvent(e);
}

void ricercam7::done(int r) {
  if (!salvate_) {
    // Set before the write, so a further call of done() neither saves nor reports a second time.
    salvate_ = true;
    // A settings file that could not be written is said; its earlier
    // settings stay.
    if (const QString errore = scrivi_impostazioni_ricerca(impostazioni()); !errore.isEmpty())
      mostra_messaggio(errore, 48, {});
  }
  QDialog::done(r);
}

}  // namespace tarvo
