/*
 * Runs the one spreadsheet window: a table model shows the cells of a FoglioDati and writes typed
 * text back, while toolbar, menu and keys work on the same data. An editing command typically
 * copies the view's selection into dati_, changes dati_, marks foglio_modificato and ends in
 * dopo_comando, which resets the model and puts the selection back. Data positions count from 1,
 * model indexes from 0. Reports go through inizia_foglio_report, which hands out the cells to
 * fill, and concludi_foglio_report, which refreshes the view and, for Excel, exports the workbook
 * and starts the program.
 */
#include "printing/foglio.h"
#include "printing/icone.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPrinter>
#include <QStyle>
#include <QToolButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>
#include <QTableView>
#include <QToolBar>
#include <algorithm>

#include "core/base/misure.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "shell/mdiform1.h"
#include "shell/menu_popup.h"
#include "shell/registro_finestre.h"
#include "shell_logic/comandi_shell.h"
#include "core/record/parametri.h"
#include "platform/base/file_aperto.h"
#include "platform/print/superficie.h"
#include "platform/sheet/file_foglio.h"
#include "printing/antep.h"
#include "printing/comandi_stampa.h"
#include "printing/stampa_foglio.h"

namespace tarvo {
namespace {

int px_foglio(int twip) { return twip_a_pixel(twip); }

// The window in use, or null. The QPointer empties itself when the window is destroyed, so a
// lookup cannot return a deleted window even if it went away without passing through closeEvent.
QPointer<Foglio>& unica() {
  static QPointer<Foglio> f;
  return f;
}

QString& cartella_configurata() {
  static QString c;
  return c;
}

// Only the exact value 1 asks for the external program; any other number keeps the report in the
// sheet window.
bool per_excel(double usa_excel) { return usa_excel == 1.0; }

// The mouse pointer is one setting, as the message box treats it: the
// hourglass goes on once, the normal pointer takes every override away.
void clessidra() {
  const QCursor* c = QApplication::overrideCursor();
  if (!c || c->shape() != Qt::WaitCursor) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void puntatore_normale() {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// "Impossibile registrare il foglio" with the file, and on a line of its own
// why: the disk full, the folder refused, ...
QString testo_foglio_non_registrato(const QString& percorso, const QString& motivo) {
  QString testo = QStringLiteral("Impossibile registrare il foglio \"%1\"").arg(QDir::toNativeSeparators(percorso));
  if (!motivo.isEmpty()) testo += QLatin1Char('\n') + motivo;
  return testo;
}

// Writes an export of the sheet, its folder made first. False with the
// reason in `motivo`: the folder that could not be made, or why the
// workbook was not written.
bool scrivi_esportazione(const FoglioDati& foglio, const QString& percorso, QString& motivo) {
  // The folder comes before the workbook because the export path may point into a folder that does
  // not exist yet, as on a user's first export.
  const QString cartella = QFileInfo(percorso).absolutePath();
  int codice = 0;
  if (!crea_cartella(cartella, true, &codice)) {
    motivo = QStringLiteral("Impossibile creare la cartella \"%1\" (%2).")
                 .arg(QDir::toNativeSeparators(cartella), testo_errore_sistema(codice));
    return false;
  }
  return scrivi_xlsx(foglio, percorso, &motivo);
}

}  // namespace

// ---- model ----

ModelloFoglio::ModelloFoglio(FoglioDati& dati, QObject* parent)
    : QAbstractTableModel(parent), dati_(dati) {
  rileggi();
}

// Sizes the grid with room beyond the used cells, inside a model reset because both counts may
// change. Data ending at row 950 and column 50 gives 1050 rows and 60 columns; an almost empty
// sheet gets 1000 by 52. The reset also drops the view's selection, which is why aggiorna puts it
// back afterwards.
void ModelloFoglio::rileggi() {
  beginResetModel();
  righe_ = std::max(1000, dati_.ultima_riga() + 100);
  colonne_ = std::max(52, dati_.ultima_colonna() + 10);
  endResetModel();
}

// A valid parent is a cell, and cells have no children: Qt expects 0 there for a flat table.
int ModelloFoglio::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : righe_; }
int ModelloFoglio::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : colonne_; }

// Answers the view from the cell record. A position without a record returns nothing for every
// role, so the empty part of the grid takes the view's defaults.
QVariant ModelloFoglio::data(const QModelIndex& i, int ruolo) const {
  const CellaFoglio* c = dati_.cella(i.row() + 1, i.column() + 1);
  if (!c) return {};
  switch (ruolo) {
    case Qt::DisplayRole:
      return dati_.testo(i.row() + 1, i.column() + 1);
    case Qt::EditRole:
      // The editor gets the formula with its "=" and not the result, so that confirming the edit
      // unchanged sends a formula back to setData.
      if (c->tipo == CellaFoglio::Tipo::Formula) return QLatin1Char('=') + dati_.testo_formula(i.row() + 1, i.column() + 1);
      if (c->tipo == CellaFoglio::Tipo::Numero) {
        // The decimal comma matches the Italian parsing in setData: 2.5 is edited as "2,5" and
        // read back as 2.5. Fifteen digits keep binary noise out of the editor, so 0.1 shows as
        // "0,1".
        QString s = QString::number(c->numero, 'g', 15);
        return s.replace(QLatin1Char('.'), QLatin1Char(','));
      }
      return c->testo;
    case Qt::TextAlignmentRole: {
      Qt::Alignment a = Qt::AlignVCenter;
      // The codes are those the toolbar passes to allinea. 3 and 7 look alike in this view, though
      // the cell keeps the code it was given; without one of these codes numbers go right and the
      // rest left.
      switch (c->allineamento) {
        case 2: return QVariant::fromValue(a | Qt::AlignLeft);
        case 3: case 7: return QVariant::fromValue(a | Qt::AlignHCenter);
        case 4: return QVariant::fromValue(a | Qt::AlignRight);
        default:
          return QVariant::fromValue(a | (c->tipo == CellaFoglio::Tipo::Numero ? Qt::AlignRight : Qt::AlignLeft));
      }
    }
    case Qt::FontRole: {
      // With no font setting of its own the cell returns nothing and so follows the view's font,
      // which aggiorna scales with the zoom.
      if (c->font.isEmpty() && c->dimensione <= 0 && !c->grassetto && !c->corsivo && !c->sottolineato)
        return {};
      QFont f(c->font.isEmpty() ? dati_.font_predefinito : c->font);
      if (c->dimensione > 0) f.setPointSizeF(c->dimensione);
      f.setBold(c->grassetto);
      f.setItalic(c->corsivo);
      f.setUnderline(c->sottolineato);
      return f;
    }
    case Qt::BackgroundRole:
      // The colour holds red in the low byte, then green, then blue: 65535 is 0x00FFFF, so red
      // 255, green 255, blue 0, a yellow. A negative value means no fill.
      if (c->riempimento >= 0)
        return QColor(c->riempimento & 0xFF, (c->riempimento >> 8) & 0xFF, (c->riempimento >> 16) & 0xFF);
      return {};
    default:
      return {};
  }
}

// Turns typed or pasted text into a cell, trying in order empty, number, formula, text. Empty text
// clears the cell, "1,5" becomes the number 1.5, and a formula that dati_ does not accept is kept
// as the text typed.
bool ModelloFoglio::setData(const QModelIndex& i, const QVariant& valore, int ruolo) {
  if (ruolo != Qt::EditRole || !i.isValid()) return false;
  const QString t = valore.toString();
  bool numero = false;
  const double v = QLocale(QLocale::Italian).toDouble(t.trimmed(), &numero);
  // A typed sum becomes a formula; any other text starting with "=" stays
  // a text.
  if (t.isEmpty()) dati_.svuota(i.row() + 1, i.column() + 1);
  else if (numero) dati_.numero(i.row() + 1, i.column() + 1, v);
  else if (!t.startsWith(QLatin1Char('=')) || !dati_.formula(i.row() + 1, i.column() + 1, t))
    dati_.testo(i.row() + 1, i.column() + 1, t);
  // A sum elsewhere may have changed with this cell.
  Q_EMIT dataChanged(index(0, 0), index(righe_ - 1, colonne_ - 1));
  // The window marks the sheet as changed on this signal; incolla relies on it and does not set
  // foglio_modificato itself.
  Q_EMIT modificato();
  return true;
}

// Every cell can be edited, including those that have no record yet; setData creates the content.
Qt::ItemFlags ModelloFoglio::flags(const QModelIndex& i) const {
  return QAbstractTableModel::flags(i) | Qt::ItemIsEditable;
}

QVariant ModelloFoglio::headerData(int sezione, Qt::Orientation o, int ruolo) const {
  if (ruolo != Qt::DisplayRole) return {};
  return o == Qt::Horizontal ? QVariant(lettere_colonna(sezione + 1)) : QVariant(sezione + 1);
}

// ---- window ----

Foglio::Foglio(QWidget* parent) : QWidget(parent) {
  // The order matters: the toolbar and the connections use widgets made here, and collega needs
  // the selection model, which the view has only after setModel. carica comes last because it
  // fills the fields and refreshes the view.
  crea_controlli();
  crea_barra();
  collega();
  carica();
}

void Foglio::crea_controlli() {
  setObjectName(QStringLiteral("Foglio"));
  setWindowTitle(QStringLiteral("Foglio elettronico"));
  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  text1 = new QLineEdit(this);
  text1->setObjectName(QStringLiteral("text1"));
  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  // The model works on the window's own dati_, so a command may change the data directly as long
  // as it calls aggiorna afterwards.
  modello_ = new ModelloFoglio(dati_, this);
  vista_ = new QTableView(this);
  vista_->setObjectName(QStringLiteral("F1Book1"));
  vista_->setModel(modello_);
  crea_bordi();
}

void Foglio::crea_barra() {
  // Adds one toolbar button. The key becomes the object name, by which the sort texts and the
  // pictures below find the action again with findChild; a key in those places without an action
  // here would give a null pointer.
  auto azione = [this](const char* chiave, const QString& suggerimento, auto&& f) {
    QAction* a = Toolbar1->addAction(suggerimento);
    a->setObjectName(QLatin1String(chiave));
    a->setToolTip(suggerimento);
    connect(a, &QAction::triggered, this, f);
  };
  azione("p1", QStringLiteral("Nuovo"), &Foglio::nuovo);
  azione("p2", QStringLiteral("Apri"), &Foglio::apri);
  azione("p3", QStringLiteral("Salva"), &Foglio::salva);
  azione("p4", QStringLiteral("Stampa"), &Foglio::stampa);
  azione("p5", QStringLiteral("Taglia"), &Foglio::taglia);
  azione("p6", QStringLiteral("Copia"), &Foglio::copia);
  azione("p7", QStringLiteral("Incolla"), &Foglio::incolla);
  Toolbar1->addSeparator();
  azione("p8", QStringLiteral("Ordina"), [this] { ordina(true); });
  azione("p9", QStringLiteral("Ordina"), [this] { ordina(false); });
  azione("p10", QStringLiteral("Font"), &Foglio::font);
  azione("p11", QStringLiteral("Colore sfondo"), &Foglio::colore_sfondo);
  azione("p12", QStringLiteral("Allinea a sinistra"), [this] { allinea(2); });
  azione("p13", QStringLiteral("Centra"), [this] { allinea(3); });
  azione("p14", QStringLiteral("Allinea a destra"), [this] { allinea(4); });
  azione("p15", QStringLiteral("Centra fra le celle"), [this] { allinea(7); });
  azione("p16", QStringLiteral("Griglia"), &Foglio::griglia);
  azione("p17", QStringLiteral("Bordi"), &Foglio::pannello_bordi_mostra);
  azione("p19", QStringLiteral("Excel"), &Foglio::excel);
  // The sort buttons show their direction.
  Toolbar1->findChild<QAction*>(QStringLiteral("p8"))->setText(QStringLiteral("Ordina A-Z"));
  Toolbar1->findChild<QAction*>(QStringLiteral("p9"))->setText(QStringLiteral("Ordina Z-A"));
  // Pictures from the desktop's theme, or the style's own, or drawn; a
  // button without one shows its name.
  const struct {
    const char* chiave;
    const char* tema;
    // SP_CustomBase marks an entry with no style picture; the loop then goes on to the drawn one.
    QStyle::StandardPixmap stile;
    IconaDisegnata disegno;
  } icone[] = {
      {"p1", "document-new", QStyle::SP_FileIcon, IconaDisegnata::Nessuna},
      {"p2", "document-open", QStyle::SP_DialogOpenButton, IconaDisegnata::Nessuna},
      {"p3", "document-save", QStyle::SP_DialogSaveButton, IconaDisegnata::Nessuna},
      {"p4", "document-print", QStyle::SP_CustomBase, IconaDisegnata::Stampa},
      {"p5", "edit-cut", QStyle::SP_CustomBase, IconaDisegnata::Taglia},
      {"p6", "edit-copy", QStyle::SP_CustomBase, IconaDisegnata::Copia},
      {"p7", "edit-paste", QStyle::SP_CustomBase, IconaDisegnata::Incolla},
      {"p8", "view-sort-ascending", QStyle::SP_ArrowUp, IconaDisegnata::Nessuna},
      {"p9", "view-sort-descending", QStyle::SP_ArrowDown, IconaDisegnata::Nessuna},
      {"p10", "preferences-desktop-font", QStyle::SP_CustomBase, IconaDisegnata::Carattere},
      {"p11", "format-fill-color", QStyle::SP_CustomBase, IconaDisegnata::Colore},
      {"p12", "format-justify-left", QStyle::SP_CustomBase, IconaDisegnata::AllineaSinistra},
      {"p13", "format-justify-center", QStyle::SP_CustomBase, IconaDisegnata::Centra},
      {"p14", "format-justify-right", QStyle::SP_CustomBase, IconaDisegnata::AllineaDestra},
      {"p15", "format-justify-fill", QStyle::SP_CustomBase, IconaDisegnata::Giustifica},
  };
  // Tries the theme, then the style, then the drawn picture, each only when the one before gave
  // nothing. The actions missing from the table, p16, p17 and p19, get no icon and keep their
  // text.
  for (const auto& i : icone) {
    QIcon icona = QIcon::fromTheme(QLatin1String(i.tema));
    if (icona.isNull() && i.stile != QStyle::SP_CustomBase) icona = style()->standardIcon(i.stile);
    if (icona.isNull()) icona = icona_disegnata(i.disegno);
    if (!icona.isNull()) Toolbar1->findChild<QAction*>(QLatin1String(i.chiave))->setIcon(icona);
  }
  Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

namespace {
// The sides a border button draws, as in the button table: left, right,
// top, bottom (-1 unchanged), and their colour.
struct BordoPulsante {
  // Besides -1, the picture code tells the line styles apart: 0 draws no line, 2 a thick one, 4 a
  // dotted one, 6 a double one, and other positive values a thin solid one.
  int sinistro, destro, alto, basso, colore;
};
// The position in the table is the button's index: crea_bordi takes the picture from it and bordo
// the sides to apply, so the two cannot disagree. The count 12 is repeated in the loop of
// crea_bordi, in the range check of bordo (0 to 11) and in the panel width set by carica; a new
// entry has to change them all.
constexpr BordoPulsante bordi_pulsanti[12] = {
    {0, 0, 0, 0, -1},     {1, -1, -1, -1, 4},  {-1, -1, 1, -1, 4},  {-1, 1, -1, -1, 4},
    {-1, -1, -1, 1, 4},   {2, -1, -1, -1, 4},  {-1, -1, 2, -1, 4},  {-1, 2, -1, -1, 4},
    {-1, -1, -1, 2, 4},   {-1, -1, 6, -1, 4},  {-1, -1, -1, 6, 4},  {-1, -1, -1, 4, 4},
};

// The picture of a border button: a dotted square with the side it draws.
QIcon icona_bordo(const BordoPulsante& b) {
  QPixmap pm(18, 18);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
  p.drawRect(2, 2, 13, 13);
  // Draws one side, or nothing for 0 and -1. `doppia` is the step towards the inside for the
  // second line of a double border: the top side runs at y = 2 and its second line at y = 4.
  auto lato = [&](int stile, QLine linea, QPoint doppia) {
    if (stile <= 0) return;
    QPen penna(Qt::black, stile == 2 ? 2 : 1, stile == 4 ? Qt::DotLine : Qt::SolidLine);
    p.setPen(penna);
    p.drawLine(linea);
    if (stile == 6) p.drawLine(linea.translated(doppia));
  };
  lato(b.sinistro, QLine(2, 2, 2, 15), QPoint(2, 0));
  lato(b.destro, QLine(15, 2, 15, 15), QPoint(-2, 0));
  lato(b.alto, QLine(2, 2, 15, 2), QPoint(0, 2));
  lato(b.basso, QLine(2, 15, 15, 15), QPoint(0, -2));
  // Only the first entry sets the left side to 0; its red stroke tells the button that draws no
  // border from the others.
  if (b.sinistro == 0) {
    p.setPen(QPen(Qt::red, 1));
    p.drawLine(4, 13, 13, 4);
  }
  return QIcon(pm);
}
}  // namespace

// Builds the border panel, one row of buttons. Each click handler captures its own index by value,
// since the loop variable is gone by the time a button is pressed.
void Foglio::crea_bordi() {
  auto* griglia = new QGridLayout(Frame1);
  griglia->setContentsMargins(2, 2, 2, 2);
  griglia->setSpacing(1);
  for (int i = 0; i < 12; ++i) {
    auto* b = new QToolButton(Frame1);
    b->setObjectName(QStringLiteral("bordo(%1)").arg(i));
    b->setIcon(icona_bordo(bordi_pulsanti[i]));
    b->setAutoRaise(true);
    griglia->addWidget(b, 0, i);
    connect(b, &QToolButton::clicked, this, [this, i] { bordo(i); });
  }
}

// Sees the key presses of the whole application, because collega installs it on qApp, and passes
// on those not meant for this window. isAncestorOf stops at window borders, so the font and colour
// dialogs keep their keys although the sheet is their parent.
bool Foglio::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  auto* w = qobject_cast<QWidget*>(o);
  if (!w || (w != this && !isAncestorOf(w))) return false;
  auto* k = static_cast<QKeyEvent*>(e);
  // The keypad's decimal key types a comma, in the sheet and in the fields.
  if (k->modifiers().testFlag(Qt::KeypadModifier) && (k->key() == Qt::Key_Period || k->key() == Qt::Key_Comma) &&
      k->text() != QLatin1String(",")) {
    // The replacement carries the text "," and no keypad modifier, so it does not match the
    // condition above when it comes through this same filter; otherwise it would be replaced
    // without end. Returning true swallows the original key.
    QKeyEvent virgola(QEvent::KeyPress, Qt::Key_Comma, k->modifiers() & ~Qt::KeypadModifier, QStringLiteral(","));
    QCoreApplication::sendEvent(o, &virgola);
    return true;
  }
  if (k->key() == Qt::Key_F5 && k->modifiers() == Qt::NoModifier) {
    ricerca_conto();
    return true;
  }
  return false;
}

// Looks up a value for the current cell: its text goes into testo_ricerca, the window "ricerca1"
// opens, and scelta_ricerca is written back into the cell. The active cell moves one row down
// first, so `riga` and `colonna` keep the starting position: from row 5 the cursor goes to row 6
// and the answer lands in row 5. With no current cell it starts from row 1, column 1. If the
// window cannot be opened, the cell stays as it was.
void Foglio::ricerca_conto() {
  const QModelIndex attiva = vista_->currentIndex();
  const int riga = attiva.isValid() ? attiva.row() + 1 : 1;
  const int colonna = attiva.isValid() ? attiva.column() + 1 : 1;
  dati_.cella_attiva(riga + 1, colonna);
  vista_->setCurrentIndex(modello_->index(riga, colonna - 1));
  testo_ricerca = dati_.testo(riga, colonna);
  MDIForm1* principale = MDIForm1::principale();
  if (!principale || !apri_finestra(principale->finestre(), QStringLiteral("ricerca1"), true)) return;
  dati_.testo(riga, colonna, scelta_ricerca);
  foglio_modificato = 1;
  modello_->rileggi();
}

// Connects the controls and registers the popup commands. The signals belong to this window and
// are connected for each new one, while the commands are registered once for the whole run.
void Foglio::collega() {
  qApp->installEventFilter(this);
  // Right button: the sheet's own menu on the sheet, the edit menu on the name.
  vista_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(vista_, &QWidget::customContextMenuRequested, this, [] { mostra_menu_foglio(); });
  text1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(text1, &QWidget::customContextMenuRequested, this, [] { mostra_menu_campo(); });
  connect(Combo1, &QComboBox::textActivated, this, &Foglio::imposta_zoom);
  connect(text1, &QLineEdit::editingFinished, this, &Foglio::nome_foglio);
  connect(modello_, &ModelloFoglio::modificato, this, [this] { foglio_modificato = 1; });
  // The sheet's selection is always the view's, for the commands and the
  // dialogs that read it.
  connect(vista_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { leggi_selezione(); });
  connect(vista_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { leggi_selezione(); });
  // The popup commands that act on the sheet of the one window there is.
  static const bool registrati = [] {
    // Wraps a command so that it looks the window up when it runs. Closing the sheet destroys the
    // window and the next use makes another, so a captured `this` would be left pointing at the
    // old one; with no window the command does nothing.
    auto su_foglio = [](auto comando) {
      return [comando] {
        if (Foglio* f = finestra_foglio()) comando(*f);
      };
    };
    const struct {
      const char* chiave;
      SpostamentoFoglio tipo;
      bool inserisci;
    } spostamenti[] = {
        {"pop3a", SpostamentoFoglio::Destra, true},  {"pop3b", SpostamentoFoglio::Basso, true},
        {"pop3c", SpostamentoFoglio::Righe, true},   {"pop3d", SpostamentoFoglio::Colonne, true},
        {"pop3e", SpostamentoFoglio::Destra, false}, {"pop3f", SpostamentoFoglio::Basso, false},
        {"pop3g", SpostamentoFoglio::Righe, false},  {"pop3h", SpostamentoFoglio::Colonne, false},
    };
    for (const auto& s : spostamenti) {
      // Copied out of the table because the registered commands outlive it.
      const SpostamentoFoglio tipo = s.tipo;
      if (s.inserisci)
        registra_comando_popup(QLatin1String(s.chiave), su_foglio([tipo](Foglio& f) { f.inserisci(tipo); }));
      else
        registra_comando_popup(QLatin1String(s.chiave), su_foglio([tipo](Foglio& f) { f.elimina(tipo); }));
    }
    registra_comando_popup(QStringLiteral("pop3m"), su_foglio([](Foglio& f) { f.adatta_tutte_le_colonne(); }));
    registra_comando_popup(QStringLiteral("pop3p"), su_foglio([](Foglio& f) { f.somma_automatica_foglio(); }));
    return true;
  }();
  Q_UNUSED(registrati);
}

// Copies the view's current cell and selection into dati_, adding 1 to each index: row 2, column 1
// of the model is cell B3. Of several selected blocks only the first counts. When the view has no
// current cell or no selection, dati_ keeps what it had.
void Foglio::leggi_selezione() {
  // Refreshing resets the model and moves the selection; without this check the passing states
  // would overwrite the selection that mostra_selezione is about to restore.
  if (in_aggiornamento_) return;
  const QModelIndex attuale = vista_->currentIndex();
  const QItemSelection sel = vista_->selectionModel()->selection();
  if (attuale.isValid()) dati_.cella_attiva(attuale.row() + 1, attuale.column() + 1);
  if (!sel.isEmpty()) {
    const QItemSelectionRange& r = sel.first();
    dati_.seleziona(r.top() + 1, r.left() + 1, r.bottom() + 1, r.right() + 1);
  }
}

// The reverse of leggi_selezione: shows in the view the active cell and the area kept in dati_.
void Foglio::mostra_selezione() {
  in_aggiornamento_ = true;
  const AreaFoglio s = dati_.selezione();
  const auto [r, c] = dati_.cella_attiva();
  // NoUpdate moves the current cell without touching the selection, so the active cell can lie
  // anywhere in the area selected next.
  vista_->selectionModel()->setCurrentIndex(modello_->index(r - 1, c - 1), QItemSelectionModel::NoUpdate);
  vista_->selectionModel()->select(
      QItemSelection(modello_->index(s.riga1 - 1, s.colonna1 - 1), modello_->index(s.riga2 - 1, s.colonna2 - 1)),
      QItemSelectionModel::ClearAndSelect);
  in_aggiornamento_ = false;
}

// The closing step of the commands that change dati_: the view does not notice such changes by
// itself and has to be refreshed.
void Foglio::dopo_comando(bool fuoco) {
  aggiorna();
  if (fuoco) vista_->setFocus();
}

// Sets the starting state of a new window: geometry, zoom list, sheet name, flags and default
// font. Setting the combo box from code does not emit textActivated, hence the direct call to
// imposta_zoom.
void Foglio::carica() {
  move(px_foglio(5), px_foglio(5));
  resize(px_foglio(10200), 480);
  Toolbar1->setGeometry(0, 0, px_foglio(10200), 30);
  text1->setGeometry(4, 34, 200, 24);
  Combo1->setGeometry(210, 34, 80, 24);
  Combo1->addItems({QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("60"),
                    QStringLiteral("70"), QStringLiteral("80"), QStringLiteral("90"),
                    QStringLiteral("100"), QStringLiteral("150"), QStringLiteral("200"),
                    QStringLiteral("300"), QStringLiteral("400")});
  Combo1->setCurrentText(QStringLiteral("100"));
  imposta_zoom(QStringLiteral("100"));
  dati_.nome = QStringLiteral("Foglio1");
  text1->setText(dati_.nome);
  griglia_attiva = 1;
  pannello_bordi = 0;
  foglio_modificato = 0;
  Frame1->setGeometry(296, 32, 12 * 26 + 4, 28);
  Frame1->hide();
  dati_.font_predefinito = QStringLiteral("arial");
  dati_.dimensione_predefinita = 10;
}

void Foglio::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Toolbar1->resize(width(), Toolbar1->height());
  const int alto = px_foglio(960);
  // The table starts 960 twips down and gives up 1000 in height, which leaves a small strip free
  // at the bottom. In a window too low for that the table keeps its last geometry.
  const int h = height() - px_foglio(1000);
  if (h > 0) vista_->setGeometry(0, alto, width(), h);
}

// Takes the zoom as a percentage. Text that is not a number, zero and negative values are ignored
// and the previous zoom stays.
void Foglio::imposta_zoom(const QString& testo) {
  bool ok = false;
  const double z = testo.trimmed().toDouble(&ok);
  if (!ok || z <= 0) return;
  zoom_ = z;
  aggiorna();
}

void Foglio::nome_foglio() { dati_.nome = text1->text(); }

// Brings the view in line with dati_: grid size, font, column widths, row heights and, last, the
// selection lost in the model reset. Needed after each change made to dati_ without going through
// the model, reports included.
void Foglio::aggiorna() {
  in_aggiornamento_ = true;
  modello_->rileggi();
  in_aggiornamento_ = false;
  QFont f(dati_.font_predefinito);
  // A default size of 10 points at zoom 150 gives a 15 point font, and the column widths and
  // default row height below follow from its metrics.
  f.setPointSizeF(dati_.dimensione_predefinita * zoom_ / 100.0);
  vista_->setFont(f);
  const QFontMetricsF m(f);
  const double carattere = m.horizontalAdvance(QLatin1Char('0'));
  // Widths are kept in characters, measured on the digit 0, plus 6 pixels of margin: 10 characters
  // of 7 pixels give 76.
  for (int c = 0; c < modello_->columnCount(); ++c)
    vista_->setColumnWidth(c, qRound(dati_.larghezza_colonna(c + 1) * carattere + 6));
  vista_->verticalHeader()->setDefaultSectionSize(qRound(m.height() + 6));
  // Row heights are in points, 72 to the inch: 15 points at zoom 100 on a 96 dpi screen are 20
  // pixels. Heights stored for rows beyond the grid are skipped.
  for (const auto& [riga, punti] : dati_.altezze())
    if (riga <= modello_->rowCount()) vista_->setRowHeight(riga - 1, qRound(punti * zoom_ / 100.0 * logicalDpiY() / 72.0));
  mostra_selezione();
}

// Empties the sheet, after a question if there are changes; any answer but yes leaves everything
// as it is.
void Foglio::nuovo() {
  if (foglio_modificato == 1 &&
      mostra_messaggio(QStringLiteral("Cancellare il foglio ") + text1->text(), 308, QString()) != RISPOSTA_SI)
    return;
  dati_.pulisci();
  // With no file remembered, the next save proposes a name made from the name field and not the
  // path of the sheet just discarded.
  file_.clear();
  aggiorna();
  text1->clear();
  vista_->setFocus();
  foglio_modificato = 0;
}

void Foglio::griglia() {
  griglia_attiva = griglia_attiva == 1 ? 0 : 1;
  vista_->setShowGrid(griglia_attiva == 1);
  // The switch also decides whether the grid is printed.
  dati_.stampa.griglia = griglia_attiva == 1;
}

void Foglio::pannello_bordi_mostra() {
  pannello_bordi = pannello_bordi == 1 ? 0 : 1;
  Frame1->setVisible(pannello_bordi == 1);
  if (pannello_bordi == 1) Frame1->raise();
  vista_->setFocus();
}

// Applies the sides of one button to the selection. Button 2 has only the top side set, so the
// other three go out as -1 and stay unchanged.
void Foglio::bordo(int indice) {
  if (indice < 0 || indice > 11) return;
  const BordoPulsante& b = bordi_pulsanti[indice];
  leggi_selezione();
  dati_.bordi(-1, b.sinistro, b.destro, b.alto, b.basso, -1, b.colore, b.colore, b.colore, b.colore);
  foglio_modificato = 1;
  dopo_comando();
}

void Foglio::allinea(int orizzontale) {
  leggi_selezione();
  dati_.allineamento(orizzontale);
  foglio_modificato = 1;
  dopo_comando();
}

void Foglio::ordina(bool crescente) {
  leggi_selezione();
  const AreaFoglio s = dati_.selezione();
  // The sheet counts as changed only when the data reports that it sorted something.
  if (dati_.ordina(s.riga1, s.colonna1, s.riga2, s.colonna2, true, crescente ? 1 : -1)) foglio_modificato = 1;
  dopo_comando();
}

// The dialog starts from the active cell's font, falling back to the sheet's default separately
// for family and size, so a cell with only a size of its own still shows the right family.
void Foglio::font() {
  leggi_selezione();
  const auto [r, c] = dati_.cella_attiva();
  const CellaFoglio* cella = dati_.cella(r, c);
  QFont iniziale(cella && !cella->font.isEmpty() ? cella->font : dati_.font_predefinito);
  iniziale.setPointSizeF(cella && cella->dimensione > 0 ? cella->dimensione : dati_.dimensione_predefinita);
  if (cella) {
    iniziale.setBold(cella->grassetto);
    iniziale.setItalic(cella->corsivo);
    iniziale.setUnderline(cella->sottolineato);
    iniziale.setStrikeOut(cella->barrato);
  }
  bool ok = false;
  const QFont scelto = QFontDialog::getFont(&ok, iniziale, this, QStringLiteral("Font"));
  if (ok) applica_font(scelto);
  vista_->setFocus();
}

void Foglio::applica_font(const QFont& f) {
  leggi_selezione();
  // pointSizeF is -1 for a font sized in pixels; 0 is passed instead, and data() reads a size of 0
  // or less as none set.
  dati_.font(f.family(), f.pointSizeF() > 0 ? f.pointSizeF() : 0, f.bold(), f.italic(), f.underline(), -1,
             f.strikeOut());
  foglio_modificato = 1;
  dopo_comando();
}

void Foglio::colore_sfondo() {
  const QColor scelto = QColorDialog::getColor(Qt::white, this);
  // A cancelled dialog leaves the fill as it was.
  if (scelto.isValid()) applica_colore_sfondo(scelto);
  vista_->setFocus();
}

void Foglio::applica_colore_sfondo(const QColor& colore) {
  leggi_selezione();
  // Packs the colour in the byte order that data() unpacks: red 255, green 165, blue 0 becomes 255
  // + 165 * 256 = 42495.
  dati_.riempimento(colore.red() | (colore.green() << 8) | (colore.blue() << 16));
  foglio_modificato = 1;
  dopo_comando();
}

// Puts the selected area on the clipboard as text, with tabs between cells and a line feed between
// rows, the layout incolla splits again.
void Foglio::copia() {
  leggi_selezione();
  const AreaFoglio s = dati_.selezione();
  QStringList righe;
  for (int r = s.riga1; r <= s.riga2; ++r) {
    QStringList celle;
    // The edit text, not the displayed one: formulas travel with their "=" and numbers with up to
    // 15 digits, in the form setData accepts.
    for (int c = s.colonna1; c <= s.colonna2; ++c) celle << modello_->data(modello_->index(r - 1, c - 1), Qt::EditRole).toString();
    righe << celle.join(QLatin1Char('\t'));
  }
  QGuiApplication::clipboard()->setText(righe.join(QLatin1Char('\n')));
  vista_->setFocus();
}

// Copies before it clears. copia has also just read the selection from the view, so the area
// emptied is the one copied.
void Foglio::taglia() {
  copia();
  const AreaFoglio s = dati_.selezione();
  for (int r = s.riga1; r <= s.riga2; ++r)
    for (int c = s.colonna1; c <= s.colonna2; ++c) dati_.svuota(r, c);
  foglio_modificato = 1;
  dopo_comando();
}

// Writes the clipboard text from the active cell to the right and down, whatever the size of the
// selection, one setData per cell. "1", tab, "2", line feed, "3", tab, "4" pasted on B2 fills B2
// to C3. Empty pieces clear their cells, and cells beyond the limits of the sheet are dropped.
void Foglio::incolla() {
  leggi_selezione();
  QString testo = QGuiApplication::clipboard()->text();
  // A final line feed only ends the last row. Left in, it would add an empty row to the split, and
  // its empty piece would clear the cell below the pasted block.
  if (testo.endsWith(QLatin1Char('\n'))) testo.chop(1);
  if (testo.isEmpty()) return;
  const auto [r0, c0] = dati_.cella_attiva();
  const QStringList righe = testo.split(QLatin1Char('\n'));
  for (int i = 0; i < righe.size() && r0 + i <= modello_->rowCount(); ++i) {
    QString riga = righe[i];
    if (riga.endsWith(QLatin1Char('\r'))) riga.chop(1);
    const QStringList celle = riga.split(QLatin1Char('\t'));
    for (int j = 0; j < celle.size(); ++j)
      if (r0 + i <= RIGHE_FOGLIO && c0 + j <= COLONNE_FOGLIO) {
        // Writing past the right edge needs a wider grid first. After a value in column 52 of 52,
        // rileggi gives 62 columns, and the paste can go on in column 53.
        if (r0 + i > modello_->rowCount() || c0 + j > modello_->columnCount()) modello_->rileggi();
        modello_->setData(modello_->index(r0 - 1 + i, c0 - 1 + j), celle[j], Qt::EditRole);
      }
  }
  dopo_comando();
}

// Inserts cells, rows or columns at the selection; like elimina below, it marks the sheet as
// changed only when dati_ says that the move was made.
void Foglio::inserisci(SpostamentoFoglio tipo) {
  leggi_selezione();
  if (dati_.inserisci(tipo)) foglio_modificato = 1;
  dopo_comando();
}

void Foglio::elimina(SpostamentoFoglio tipo) {
  leggi_selezione();
  if (dati_.elimina(tipo)) foglio_modificato = 1;
  dopo_comando();
}

void Foglio::adatta_tutte_le_colonne() {
  dati_.adatta_colonne(1, 1, dati_.ultima_riga(), dati_.ultima_colonna(), true);
  foglio_modificato = 1;
  dopo_comando();
}

// When no sum can be placed it only beeps: the sheet is not marked as changed and the view is not
// refreshed.
void Foglio::somma_automatica_foglio() {
  leggi_selezione();
  if (!dati_.somma_automatica()) {
    messaggi().beep();
    return;
  }
  foglio_modificato = 1;
  dopo_comando();
}

void Foglio::apri() {
  const QString scelto = QFileDialog::getOpenFileName(
      this, QString(), cartella_file_,
      QStringLiteral("Fogli elettronici (*.xlsx *.csv);;Cartelle di lavoro (*.xlsx);;Testo CSV (*.csv)"));
  if (!scelto.isEmpty()) (void)apri_file(scelto);  // a file that does not open is told there
}

// Replaces the sheet with the one in the file; false when the user declines or the file cannot be
// read.
bool Foglio::apri_file(const QString& percorso) {
  // Unsaved work is not replaced without asking.
  if (foglio_modificato == 1 &&
      mostra_messaggio(QStringLiteral("Aprire il file senza registrare il foglio ") + text1->text(), 308, QString()) !=
          RISPOSTA_SI)
    return false;
  QString errore;
  // Read into a separate object, so a failed read leaves the open sheet, its file name and its
  // folder untouched. The new sheet starts with the print settings and default font of the present
  // one.
  FoglioDati letto;
  letto.stampa = dati_.stampa;
  letto.font_predefinito = dati_.font_predefinito;
  letto.dimensione_predefinita = dati_.dimensione_predefinita;
  if (leggi_file_foglio(percorso, letto, &errore) != EsitoFileFoglio::Letto) {
    mostra_messaggio(errore, 48, QString());
    return false;
  }
  cartella_file_ = QFileInfo(percorso).absolutePath();
  file_ = QFileInfo(percorso).absoluteFilePath();
  // Assigned into the existing object rather than swapped for another, since the model and callers
  // of F1Book1 refer to dati_.
  dati_ = std::move(letto);
  text1->setText(dati_.nome);
  griglia_attiva = 1;
  vista_->setShowGrid(true);
  vista_->scrollToTop();
  dopo_comando();
  return true;
}

// The file last opened or saved, or else the cleaned sheet name in the last folder used, or in the
// home folder when there is none.
QString Foglio::nome_proposto() const {
  if (!file_.isEmpty()) return file_;
  return QDir(cartella_file_.isEmpty() ? QDir::homePath() : cartella_file_).filePath(nome_file_foglio(text1->text()));
}

void Foglio::salva() {
  const QString proposto = nome_proposto();
  // Starts the dialog on the type of the proposed file; afterwards the variable holds the type the
  // user picked.
  QString filtro = proposto.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? QStringLiteral("Testo CSV (*.csv)")
                                                                                  : QStringLiteral("Cartella di lavoro (*.xlsx)");
  const QString scelto = QFileDialog::getSaveFileName(
      this, QStringLiteral("Salva"), proposto, QStringLiteral("Cartella di lavoro (*.xlsx);;Testo CSV (*.csv)"),
      &filtro);
  if (scelto.isEmpty()) return;
  QString percorso = scelto;
  const bool csv = filtro.contains(QLatin1String("csv"));
  // An extension typed by the user wins over the chosen type. Without one of the two, the type
  // decides: "conti" under CSV becomes "conti.csv", and "conti.bis" under the workbook type
  // "conti.bis.xlsx".
  if (!percorso.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) &&
      !percorso.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
    percorso += csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
  (void)salva_file(percorso);  // a file not written is told there
}

// Takes the name from the field first, because editingFinished comes only with Enter or loss of
// focus and a toolbar click may cause neither. File and folder are remembered only after a
// successful write.
bool Foglio::salva_file(const QString& percorso) {
  nome_foglio();
  QString errore;
  if (!scrivi_file_foglio(dati_, percorso, &errore)) {
    mostra_messaggio(testo_foglio_non_registrato(percorso, errore), 48, QString());
    return false;
  }
  cartella_file_ = QFileInfo(percorso).absolutePath();
  file_ = QFileInfo(percorso).absoluteFilePath();
  return true;
}

void Foglio::stampa() {
  leggi_selezione();
  nome_foglio();
  stampa::Superficie superficie;
  // The pages are composed on the surface in preview mode before the printer is asked for, so a
  // sheet that cannot be laid out shows no dialog and a cancelled dialog prints nothing.
  superficie.anteprima(true);
  if (!stampa_foglio(dati_, superficie, true)) return;
  QPrinter stampante(QPrinter::HighResolution);
  if (!ANTEP::dialogo_stampante()(stampante)) return;
  bool detto = false;
  // `detto` keeps a failure already reported from being announced twice.
  if (!stampa_su_stampante(superficie, &stampante, &detto) && !detto)
    mostra_messaggio(QStringLiteral("Stampa del foglio non riuscita"), 48, QString());
}

void Foglio::excel() {
  // Every step is tried even when an earlier one failed; a failure is said.
  const QString percorso = QDir(cartella_temp_foglio()).filePath(nome_file_foglio(text1->text()));
  QString motivo;
  if (!scrivi_esportazione(dati_, percorso, motivo))
    mostra_messaggio(testo_foglio_non_registrato(percorso, motivo), 48, QString());
  const QString nativo = QDir::toNativeSeparators(percorso);
  const QString programma = programma_foglio();
  // With no program set, the file itself is handed over to be opened; otherwise the program is
  // started with the file as its argument.
  const bool avviato = programma.trimmed().isEmpty() ? avviatore().apri(nativo) : avviatore().avvia(programma, {nativo});
  if (!avviato)
    mostra_messaggio(QStringLiteral("Impossibile avviare il programma \"%1\"").arg(programma.trimmed().isEmpty() ? nativo : programma),
                     48, QString());
}

// Asks before unsaved changes are lost; answering no keeps the window, and close() then returns
// false, which inizia_foglio_report relies on.
void Foglio::closeEvent(QCloseEvent* e) {
  if (foglio_modificato == 1 &&
      mostra_messaggio(QStringLiteral("Uscire senza registrare il foglio ") + text1->text(), 308,
                       QString()) == RISPOSTA_NO) {
    e->ignore();
    return;
  }
  e->accept();
  // Closing discards the sheet: the next use gets a new window.
  if (unica() == this) unica() = nullptr;
  // Deletion waits for the event loop, since the window is still handling its own close event and
  // callers such as esporta_foglio are still inside f->close().
  deleteLater();
}

// ---- the report protocol ----

QString& programma_foglio() { return param_lettura.percorso_excel; }

void imposta_cartella_foglio(const QString& cartella) { cartella_configurata() = cartella; }

// Works out the export folder without creating it; scrivi_esportazione does that. "Temp" is added
// to the configured folder as well as to the user's own.
QString cartella_temp_foglio() {
  QString base = cartella_configurata();
  if (base.isEmpty()) {
    // Per user: a fixed file name in a folder that several workstations share
    // would let one export overwrite another's.
#ifdef Q_OS_WIN
    base = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/Tarvo");
#else
    base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
#endif
  }
  return QDir(base).filePath(QStringLiteral("Temp"));
}

// Makes a file name from the sheet name. Outer blanks go first, so they leave no underscores;
// inside, blanks, control characters and those not allowed in Windows file names become "_":
// "Conto 1/2" gives "Conto_1_2.xlsx".
QString nome_file_foglio(const QString& nome_foglio) {
  QString nome = nome_foglio.trimmed();
  for (QChar& c : nome)
    if (c.isSpace() || c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
  return nome + QStringLiteral(".xlsx");
}

// The name is fixed, so report exports all go to the same file, unlike the Excel button, which
// uses the sheet's name.
QString percorso_esportazione() {
  return QDir(cartella_temp_foglio()).filePath(QStringLiteral("Foglio1.xlsx"));
}

// Does not create the window: null means that no sheet is open. apri_foglio is the call that makes
// one.
Foglio* finestra_foglio() { return unica().data(); }

Foglio& apri_foglio(bool mostra) {
  if (!unica()) {
    unica() = new Foglio();
    // Otherwise closing the sheet as the last visible window could end the application.
    unica()->setAttribute(Qt::WA_QuitOnClose, false);
  }
  if (mostra) {
    // A child window of the main window, through its window registry; a
    // window of its own only where there is no main window.
    QString errore;
    MDIForm1* principale = MDIForm1::principale();
    // Any outcome but Mostrata falls back to a separate window, so the caller gets a visible sheet
    // either way.
    if (!principale || principale->finestre().mostra(QStringLiteral("Foglio"), false, errore) != EsitoApertura::Mostrata) {
      unica()->show();
      unica()->raise();
    }
  }
  return *unica();
}

// Keeps the sheet out of sight while a report fills it, creating the window if needed. The
// minimised state set here is taken off again in esporta_foglio if the sheet has to be shown after
// all.
void nascondi_foglio() {
  Foglio& f = apri_foglio(false);
  f.setWindowState(f.windowState() | Qt::WindowMinimized);
  f.hide();
  QCoreApplication::processEvents();
}

// Writes the sheet to the export file and starts the program on it. The window is closed only when
// both worked; after a failure it is shown instead, so the data of the report is not lost.
void esporta_foglio() {
  Foglio* f = finestra_foglio();
  if (!f) return;
  f->aggiorna();
  auto mostra = [f] {
    // apri_foglio shows the window but does not clear the minimised state left by nascondi_foglio.
    f->setWindowState(f->windowState() & ~Qt::WindowMinimized);
    apri_foglio(true);
  };
  const QString percorso = percorso_esportazione();
  QString motivo;
  if (!scrivi_esportazione(f->F1Book1(), percorso, motivo)) {
    // Told, and the sheet shown in place of the program.
    mostra_messaggio(testo_foglio_non_registrato(percorso, motivo), 48, QString());
    return mostra();
  }
  const QString nativo = QDir::toNativeSeparators(percorso);
  const QString programma = programma_foglio();
  const bool avviato = programma.trimmed().isEmpty() ? avviatore().apri(nativo)
                                                     : avviatore().avvia(programma, {nativo});
  if (!avviato) return mostra();
  f->close();
}

// Prepares the sheet for a report and returns its cells, or null when the user keeps the open
// sheet. A caller that gets the cells must end with concludi_foglio_report and the same usa_excel,
// since the hourglass stays on until then; on null the pointer is already back to normal.
FoglioDati* inizia_foglio_report(double usa_excel) {
  clessidra();
  // Only a visible sheet is put to the user; close() asks about unsaved changes and returns false
  // if they want to keep it.
  if (Foglio* f = finestra_foglio(); f && f->isVisible() && !f->close()) {
    // The user kept the sheet: it is theirs, no report writes over it.
    puntatore_normale();
    mostra_messaggio(QStringLiteral("Il foglio elettronico aperto non è stato sostituito: "
                                    "registrarlo o chiuderlo, poi ripetere l'operazione."),
                     64, QString());
    return nullptr;
  }
  Foglio& f = apri_foglio(!per_excel(usa_excel));
  if (per_excel(usa_excel)) nascondi_foglio();
  return &f.F1Book1();
}

void concludi_foglio_report(double usa_excel) {
  if (Foglio* f = finestra_foglio()) {
    // The report has written straight into the FoglioDati, past the model, so the view is still
    // out of date here.
    f->aggiorna();
    if (per_excel(usa_excel)) esporta_foglio();
  }
  // Outside the check, so the hourglass goes away even if the window was closed in the meantime.
  puntatore_normale();
}

}  // namespace tarvo
