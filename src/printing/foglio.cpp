#include "printing/foglio.h"

#include <QAction>
#include <QApplication>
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

namespace tarvo {
namespace {

int px_foglio(int twip) { return twip_a_pixel(twip); }

QPointer<Foglio>& unica() {
  static QPointer<Foglio> f;
  return f;
}

QString& cartella_configurata() {
  static QString c;
  return c;
}

QString lettere_colonna(int colonna) {
  QString s;
  for (int n = colonna; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
  return s;
}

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

}  // namespace

// ---- model ----

ModelloFoglio::ModelloFoglio(FoglioDati& dati, QObject* parent)
    : QAbstractTableModel(parent), dati_(dati) {
  rileggi();
}

void ModelloFoglio::rileggi() {
  beginResetModel();
  righe_ = std::max(1000, dati_.ultima_riga() + 100);
  colonne_ = std::max(52, dati_.ultima_colonna() + 10);
  endResetModel();
}

int ModelloFoglio::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : righe_; }
int ModelloFoglio::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : colonne_; }

QVariant ModelloFoglio::data(const QModelIndex& i, int ruolo) const {
  const CellaFoglio* c = dati_.cella(i.row() + 1, i.column() + 1);
  if (!c) return {};
  switch (ruolo) {
    case Qt::DisplayRole:
      return dati_.testo(i.row() + 1, i.column() + 1);
    case Qt::EditRole:
      if (c->tipo == CellaFoglio::Tipo::Numero) {
        QString s = QString::number(c->numero, 'g', 15);
        return s.replace(QLatin1Char('.'), QLatin1Char(','));
      }
      return c->testo;
    case Qt::TextAlignmentRole: {
      Qt::Alignment a = Qt::AlignVCenter;
      switch (c->allineamento) {
        case 2: return QVariant::fromValue(a | Qt::AlignLeft);
        case 3: case 7: return QVariant::fromValue(a | Qt::AlignHCenter);
        case 4: return QVariant::fromValue(a | Qt::AlignRight);
        default:
          return QVariant::fromValue(a | (c->tipo == CellaFoglio::Tipo::Numero ? Qt::AlignRight : Qt::AlignLeft));
      }
    }
    case Qt::FontRole: {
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
      if (c->riempimento >= 0)
        return QColor(c->riempimento & 0xFF, (c->riempimento >> 8) & 0xFF, (c->riempimento >> 16) & 0xFF);
      return {};
    default:
      return {};
  }
}

bool ModelloFoglio::setData(const QModelIndex& i, const QVariant& valore, int ruolo) {
  if (ruolo != Qt::EditRole || !i.isValid()) return false;
  const QString t = valore.toString();
  bool numero = false;
  const double v = QLocale(QLocale::Italian).toDouble(t.trimmed(), &numero);
  if (t.isEmpty()) dati_.svuota(i.row() + 1, i.column() + 1);
  else if (numero) dati_.numero(i.row() + 1, i.column() + 1, v);
  else dati_.testo(i.row() + 1, i.column() + 1, t);
  Q_EMIT dataChanged(i, i);
  Q_EMIT modificato();
  return true;
}

Qt::ItemFlags ModelloFoglio::flags(const QModelIndex& i) const {
  return QAbstractTableModel::flags(i) | Qt::ItemIsEditable;
}

QVariant ModelloFoglio::headerData(int sezione, Qt::Orientation o, int ruolo) const {
  if (ruolo != Qt::DisplayRole) return {};
  return o == Qt::Horizontal ? QVariant(lettere_colonna(sezione + 1)) : QVariant(sezione + 1);
}

// ---- window ----

Foglio::Foglio(QWidget* parent) : QWidget(parent) {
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
  modello_ = new ModelloFoglio(dati_, this);
  vista_ = new QTableView(this);
  vista_->setObjectName(QStringLiteral("F1Book1"));
  vista_->setModel(modello_);
}

void Foglio::crea_barra() {
  auto azione = [this](const char* chiave, const QString& suggerimento, void (Foglio::*f)()) {
    QAction* a = Toolbar1->addAction(suggerimento);
    a->setObjectName(QLatin1String(chiave));
    a->setToolTip(suggerimento);
    connect(a, &QAction::triggered, this, f);
  };
  azione("p1", QStringLiteral("Nuovo"), &Foglio::nuovo);
  azione("p16", QStringLiteral("Griglia"), &Foglio::griglia);
  azione("p19", QStringLiteral("Excel"), &Foglio::excel);
}

bool Foglio::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  auto* w = qobject_cast<QWidget*>(o);
  if (!w || (w != this && !isAncestorOf(w))) return false;
  auto* k = static_cast<QKeyEvent*>(e);
  // The keypad's decimal key types a comma, in the sheet and in the fields.
  if (k->modifiers().testFlag(Qt::KeypadModifier) && (k->key() == Qt::Key_Period || k->key() == Qt::Key_Comma) &&
      k->text() != QLatin1String(",")) {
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
}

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
  Frame1->hide();
  dati_.font_predefinito = QStringLiteral("arial");
  dati_.dimensione_predefinita = 10;
}

void Foglio::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int alto = px_foglio(960);
  const int h = height() - px_foglio(1000);
  if (h > 0) vista_->setGeometry(0, alto, width(), h);
}

void Foglio::imposta_zoom(const QString& testo) {
  bool ok = false;
  const double z = testo.trimmed().toDouble(&ok);
  if (!ok || z <= 0) return;
  zoom_ = z;
  aggiorna();
}

void Foglio::nome_foglio() { dati_.nome = text1->text(); }

void Foglio::aggiorna() {
  modello_->rileggi();
  QFont f(dati_.font_predefinito);
  f.setPointSizeF(dati_.dimensione_predefinita * zoom_ / 100.0);
  vista_->setFont(f);
  const QFontMetricsF m(f);
  const double carattere = m.horizontalAdvance(QLatin1Char('0'));
  for (int c = 0; c < modello_->columnCount(); ++c)
    vista_->setColumnWidth(c, qRound(dati_.larghezza_colonna(c + 1) * carattere + 6));
  vista_->verticalHeader()->setDefaultSectionSize(qRound(m.height() + 6));
  const auto [r, c] = dati_.cella_attiva();
  vista_->setCurrentIndex(modello_->index(r - 1, c - 1));
}

void Foglio::nuovo() {
  if (foglio_modificato == 1 &&
      mostra_messaggio(QStringLiteral("Cancellare il foglio ") + text1->text(), 308, QString()) != RISPOSTA_SI)
    return;
  dati_.pulisci();
  aggiorna();
  text1->clear();
  vista_->setFocus();
  foglio_modificato = 0;
}

void Foglio::griglia() {
  griglia_attiva = griglia_attiva == 1 ? 0 : 1;
  vista_->setShowGrid(griglia_attiva == 1);
}

void Foglio::excel() {
  // Every step is tried even when an earlier one failed; a failure is said.
  const QString percorso = QDir(cartella_temp_foglio()).filePath(nome_file_foglio(text1->text()));
  QDir().mkpath(cartella_temp_foglio());
  if (!scrivi_xlsx(dati_, percorso))
    mostra_messaggio(QStringLiteral("Impossibile registrare il foglio \"%1\"").arg(QDir::toNativeSeparators(percorso)),
                     48, QString());
  const QString nativo = QDir::toNativeSeparators(percorso);
  const QString programma = programma_foglio();
  const bool avviato = programma.trimmed().isEmpty() ? avviatore().apri(nativo) : avviatore().avvia(programma, {nativo});
  if (!avviato)
    mostra_messaggio(QStringLiteral("Impossibile avviare il programma \"%1\"").arg(programma.trimmed().isEmpty() ? nativo : programma),
                     48, QString());
}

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
  deleteLater();
}

// ---- the report protocol ----

QString& programma_foglio() { return param_lettura.percorso_excel; }

void imposta_cartella_foglio(const QString& cartella) { cartella_configurata() = cartella; }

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

QString nome_file_foglio(const QString& nome_foglio) {
  QString nome = nome_foglio.trimmed();
  for (QChar& c : nome)
    if (c.isSpace() || c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
  return nome + QStringLiteral(".xlsx");
}

QString percorso_esportazione() {
  return QDir(cartella_temp_foglio()).filePath(QStringLiteral("Foglio1.xlsx"));
}

Foglio* finestra_foglio() { return unica().data(); }

Foglio& apri_foglio(bool mostra) {
  if (!unica()) {
    unica() = new Foglio();
    unica()->setAttribute(Qt::WA_QuitOnClose, false);
  }
  if (mostra) {
    // A child window of the main window, through its window registry; a
    // window of its own only where there is no main window.
    QString errore;
    MDIForm1* principale = MDIForm1::principale();
    if (!principale || principale->finestre().mostra(QStringLiteral("Foglio"), false, errore) != EsitoApertura::Mostrata) {
      unica()->show();
      unica()->raise();
    }
  }
  return *unica();
}

void nascondi_foglio() {
  Foglio& f = apri_foglio(false);
  f.setWindowState(f.windowState() | Qt::WindowMinimized);
  f.hide();
  QCoreApplication::processEvents();
}

void esporta_foglio() {
  Foglio* f = finestra_foglio();
  if (!f) return;
  f->aggiorna();
  auto mostra = [f] {
    f->setWindowState(f->windowState() & ~Qt::WindowMinimized);
    apri_foglio(true);
  };
  const QString percorso = percorso_esportazione();
  QDir().mkpath(QFileInfo(percorso).absolutePath());
  if (!scrivi_xlsx(f->F1Book1(), percorso)) return mostra();
  const QString nativo = QDir::toNativeSeparators(percorso);
  const QString programma = programma_foglio();
  const bool avviato = programma.trimmed().isEmpty() ? avviatore().apri(nativo)
                                                     : avviatore().avvia(programma, {nativo});
  if (!avviato) return mostra();
  f->close();
}

FoglioDati& inizia_foglio_report(double usa_excel) {
  clessidra();
  if (Foglio* f = finestra_foglio(); f && f->isVisible()) f->close();
  Foglio& f = apri_foglio(!per_excel(usa_excel));
  if (per_excel(usa_excel)) nascondi_foglio();
  return f.F1Book1();
}

void concludi_foglio_report(double usa_excel) {
  if (Foglio* f = finestra_foglio()) {
    f->aggiorna();
    if (per_excel(usa_excel)) esporta_foglio();
  }
  puntatore_normale();
}

}  // namespace tarvo
