#include "duedates/finestre/campi.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QShortcut>
#include <QStyle>
#include <algorithm>

#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "shell/menu_popup.h"

namespace tarvo {

CampoMaschera::CampoMaschera(QWidget* parent) : QLineEdit(parent) { beep_sui_rifiuti(this); }

void CampoMaschera::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  entrato_col_clic_ = e->reason() == Qt::MouseFocusReason;
  numero_chiuso_ = false;
}

void CampoMaschera::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  numero_chiuso_ = false;
}

// A mask of digit places only, with no separator among them.
bool CampoMaschera::maschera_intera() const {
  QString m = inputMask();
  if (const qsizetype punto = m.lastIndexOf(u';'); punto >= 0) m.truncate(punto);
  if (m.isEmpty()) return false;
  for (const QChar c : m)
    if (c != u'0' && c != u'9' && c != u'#') return false;
  return true;
}

void CampoMaschera::keyPressEvent(QKeyEvent* e) {
  if (maschera_intera()) {
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) numero_chiuso_ = false;
    const QString t = e->text();
    const bool carattere = t.size() == 1 && t.at(0).isPrint() &&
                           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (carattere && (t.at(0) == u',' || t.at(0) == u'.')) numero_chiuso_ = true;
    if (carattere && numero_chiuso_) {
      messaggi().beep();
      return;
    }
  }
  QLineEdit::keyPressEvent(e);
}

// The caret after a click: where Tab puts it when the click brought the
// focus in (the first place of the mask); otherwise where it fell, unless
// no place can be typed from there.
void CampoMaschera::mousePressEvent(QMouseEvent* e) {
  QLineEdit::mousePressEvent(e);
  const bool entrato = entrato_col_clic_;
  entrato_col_clic_ = false;
  if (inputMask().isEmpty() || e->button() != Qt::LeftButton) return;
  if (entrato) {
    deselect();
    setCursorPosition(0);
    return;
  }
  const QString d = displayText();
  if (hasSelectedText() || cursorPosition() < d.size()) return;
  const QString m = inputMask();
  const int punto = static_cast<int>(m.lastIndexOf(u';'));
  const QChar vuoto = punto >= 0 && punto + 1 < m.size() ? m.at(punto + 1) : QChar(u' ');
  const int libero = static_cast<int>(d.indexOf(vuoto));
  if (libero >= 0) setCursorPosition(libero);
}

CampoData::CampoData(QWidget* parent, bool maschera_in_ingresso)
    : CampoMaschera(parent), maschera_in_ingresso_(maschera_in_ingresso) {
  setInputMask(QStringLiteral("00/00/0000;_"));
  setFont(QFont(QStringLiteral("Courier New")));
}

namespace {

// The width a whole date "dd/mm/yyyy" takes in the field, frame and margins
// included.
int larghezza_data(const QLineEdit* e) {
  const QMargins m = e->textMargins();
  return QFontMetrics(e->font()).horizontalAdvance(QStringLiteral("00/00/0000")) +
         2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) + 6 + m.left() + m.right();
}

}  // namespace

QSize CampoData::sizeHint() const {
  QSize s = QLineEdit::sizeHint();
  s.setWidth(std::max(s.width(), larghezza_data(this)));
  return s;
}

QSize CampoData::minimumSizeHint() const {
  QSize s = QLineEdit::minimumSizeHint();
  s.setWidth(std::max(s.width(), larghezza_data(this)));
  return s;
}

CampiPeriodo campi_periodo(QWidget* finestra, QGridLayout* griglia, int riga, const QString& etichetta_dal,
                           const QString& nome_dal, const QString& etichetta_al, const QString& nome_al) {
  CampiPeriodo p;
  auto* l1 = new QLabel(etichetta_dal, finestra);
  l1->setObjectName(QStringLiteral("Label1"));
  p.dal = new CampoData(finestra);
  p.dal->setObjectName(nome_dal);
  auto* l2 = new QLabel(etichetta_al, finestra);
  l2->setObjectName(QStringLiteral("Label2"));
  p.al = new CampoData(finestra);
  p.al->setObjectName(nome_al);
  griglia->addWidget(l1, riga, 0);
  griglia->addWidget(p.dal, riga, 1);
  griglia->addWidget(l2, riga + 1, 0);
  griglia->addWidget(p.al, riga + 1, 1);
  return p;
}

void regole_periodo_giornale(QWidget* finestra, const CampiPeriodo& p) {
  new QShortcut(QKeySequence(Qt::Key_Escape), p.dal, [finestra] { finestra->close(); }, Qt::WidgetShortcut);
  CampoData* dal = p.dal;
  CampoData* al = p.al;
  QObject::connect(dal, &CampoData::lasciato, finestra, [finestra, dal] {
    if (dal->non_digitata()) dal->imposta(data_oggi);
    QString testo = dal->testo();
    if (finestra->isVisible() && controlla_data_esercizio(testo) != DATA_VALIDA) dal->riprendi_fuoco();
  });
  QObject::connect(al, &CampoData::lasciato, finestra, [dal, al] {
    if (al->non_digitata()) al->imposta(dal->testo());
  });
}

bool periodo_valido(const CampiPeriodo& p, QString& dal, QString& al) {
  QString fine = p.al->testo();
  if (controlla_data(fine) != DATA_VALIDA) {
    rimetti_focus(p.al);
    return false;
  }
  dal = data_a_chiave(p.dal->testo());
  al = data_a_chiave(p.al->testo());
  if (al < dal) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("La data finale è minore della data iniziale"), 48, QStringLiteral("Errore"));
    rimetti_focus(p.al);
    return false;
  }
  return true;
}

bool CampoData::non_digitata() const {
  const QString t = testo();
  return t == maschera_data || t == QLatin1String("__/__/____");
}

void CampoData::riprendi_fuoco() { rimetti_focus(this); }

void CampoData::focusInEvent(QFocusEvent* e) {
  CampoMaschera::focusInEvent(e);
  // Coming back to the window (after a message or another program) is not
  // an entry into the field; the focus a window first shows with is, whatever
  // brings it.
  if ((e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) && entrato_) return;
  entrato_ = true;
  Q_EMIT entrato();
  if (maschera_in_ingresso_ && (non_digitata() || (!proposta_.isEmpty() && testo() == proposta_)))
    setText(maschera_data);
  // Typed over from its start, a date the window proposes on entry included.
  setCursorPosition(0);
}

namespace {

constexpr QChar LIBERO = u'_';

bool cifra(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

void CampoData::keyPressEvent(QKeyEvent* e) {
  const QString t = e->text();
  const bool carattere = t.size() == 1 && t.at(0).isPrint() &&
                         !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (!carattere) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  if (cifra(t.at(0))) {
    prepara_cifra();
    if (cursorPosition() >= displayText().size()) {
      messaggi().beep();  // every place is typed and the caret is past them
      return;
    }
    QLineEdit::keyPressEvent(e);
  } else if (t.at(0) == u'/') {
    barra();
  } else {
    messaggi().beep();
  }
}

// A digit writes over the place at the caret: a selection only says where
// the typing starts, and a caret with no free place after it goes back to
// the first free one.
void CampoData::prepara_cifra() {
  if (hasSelectedText()) {
    const int inizio = selectionStart();
    deselect();
    setCursorPosition(inizio);
  }
  const QString d = displayText();
  if (d.indexOf(LIBERO, cursorPosition()) < 0) {
    const int primo = d.indexOf(LIBERO);
    if (primo >= 0) setCursorPosition(primo);
  }
}

// "/" after the day or the month: one digit typed becomes two ("2" -> "02")
// and the caret goes on to the next part. A "/" where the field has already
// moved on past the separator, or in the year, changes nothing.
void CampoData::barra() {
  const int pos = hasSelectedText() ? selectionStart() : cursorPosition();
  deselect();
  setCursorPosition(pos);
  QString d = displayText();
  for (const int inizio : {0, 3}) {
    if (pos != inizio + 1 && pos != inizio + 2) continue;
    if (pos == inizio + 1 && cifra(d.at(inizio)) && d.at(inizio + 1) == LIBERO) {
      d[inizio + 1] = d.at(inizio);
      d[inizio] = u'0';
      setText(d);
    }
    setCursorPosition(inizio + 3);
    return;
  }
}

void CampoData::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Nor is going to another window or a popup a leaving of the field, nor
  // the window's going (closed, "Annulla").
  if (!campo_lasciato(this, e->reason())) return;
  Q_EMIT lasciato();
}

namespace {

class TastiFinestra : public QObject {
 public:
  TastiFinestra(QWidget* finestra, bool esc_chiude) : QObject(finestra), finestra_(finestra), esc_(esc_chiude) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (esc_ && k->key() == Qt::Key_Escape) {
      finestra_->close();
      return true;
    }
    if ((k->modifiers() & Qt::KeypadModifier) && (k->key() == Qt::Key_Period || k->key() == Qt::Key_Comma) &&
        k->text() != QLatin1String(",")) {
      QKeyEvent virgola(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
      QApplication::sendEvent(o, &virgola);
      return true;
    }
    return false;
  }

 private:
  QWidget* finestra_;
  bool esc_;
};

}  // namespace

void installa_tasti_finestra(QWidget* finestra, bool esc_chiude) {
  auto* filtro = new TastiFinestra(finestra, esc_chiude);
  finestra->installEventFilter(filtro);
  for (QWidget* w : finestra->findChildren<QWidget*>()) w->installEventFilter(filtro);
  menu_campo_su_campi(finestra);
}

}  // namespace tarvo
