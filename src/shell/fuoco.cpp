#include "shell/fuoco.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QValidator>
#include <QTimer>
#include <QWidget>

#include "core/base/interazione.h"

namespace tarvo {

namespace {

// The field rimetti_focus() last gave the focus back to, while it holds it.
QPointer<QWidget> rimesso;

// A give-back is moving the focus: the field it leaves is not checked in
// turn, or two refusing fields would take the focus from each other without
// end.
bool rimessa_in_corso = false;

// Scrolls every scroll area that holds `w` so that `w` is in sight, the
// innermost first.
void porta_in_vista(QWidget* w) {
  for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(p);
    if (area && area->widget() && area->widget()->isAncestorOf(w)) area->ensureWidgetVisible(w);
  }
}

// Every focus that lands on a field of a page not shown brings that page
// forward, once the event that moved it is over (a page change under way
// ends first); then a field in a scroll area (a window larger than the
// screen) is scrolled into sight, wherever the focus came from (a window
// that puts it on its first field after a store included). A focus leaving
// the field given back ends its hold.
void segui_il_fuoco() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  QObject::connect(app, &QApplication::focusChanged, app, [](QWidget* prima, QWidget* ora) {
    if (prima && prima == rimesso) rimesso = nullptr;
    if (!ora) return;
    if (!ora->isVisible())
      QTimer::singleShot(0, ora, [ora] {
        if (ora->hasFocus() && !ora->isVisible() && ora->window()->isVisible()) mostra_pagine(ora);
      });
    QTimer::singleShot(0, ora, [ora] {
      if (ora->hasFocus() && ora->isVisible()) porta_in_vista(ora);
    });
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(segui_il_fuoco)

void mostra_pagine(QWidget* w) {
  for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
    auto* pila = qobject_cast<QStackedWidget*>(p->parentWidget());
    if (!pila || pila->currentWidget() == p) continue;
    if (auto* schede = qobject_cast<QTabWidget*>(pila->parentWidget()))
      schede->setCurrentWidget(p);
    else
      pila->setCurrentWidget(p);
  }
}

namespace {

void rimetti_ora(QWidget* w);

constexpr const char* NOME_ATTESA = "tarvo_attesa_fuoco";

// The give-back that waits for its window to be active again: one for each
// window, the last one asked. It lands once the activation is over (the
// window's own return of the focus included).
class AttesaAttivazione : public QObject {
 public:
  explicit AttesaAttivazione(QWidget* finestra) : QObject(finestra) {
    setObjectName(QLatin1String(NOME_ATTESA));
    finestra->installEventFilter(this);
  }
  QPointer<QWidget> campo;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::WindowActivate && campo) {
      QPointer<QWidget> c = campo;
      campo = nullptr;
      QTimer::singleShot(0, c, [c] {
        if (c) rimetti_ora(c);
      });
    }
    return false;
  }
};

void attendi_attivazione(QWidget* w) {
  QWidget* finestra = w->window();
  auto* attesa = static_cast<AttesaAttivazione*>(
      finestra->findChild<QObject*>(QLatin1String(NOME_ATTESA), Qt::FindDirectChildrenOnly));
  if (!attesa) attesa = new AttesaAttivazione(finestra);
  attesa->campo = w;
}

void rimetti_ora(QWidget* w) {
  if (!w->isEnabled()) return;
  QWidget* finestra = w->window();
  // A message (or another window) is up, or the window is not active again
  // yet after it: nothing moves under it, the focus lands once the window is
  // active, as an entry into the field (the caret where Tab puts it).
  const QWidget* modale = QApplication::activeModalWidget();
  const QWidget* attiva = QApplication::activeWindow();
  if ((modale && modale != finestra) || (attiva && attiva != finestra) || (!attiva && finestra->isVisible())) {
    attendi_attivazione(w);
    return;
  }
  QWidget* fuoco = QApplication::focusWidget();
  if (rimesso && fuoco == rimesso && fuoco != w && !w->isVisible()) return;
  mostra_pagine(w);
  {
    const QScopedValueRollback<bool> in_corso(rimessa_in_corso, true);
    w->setFocus();
  }
  if (w->hasFocus()) rimesso = w;
}

// The window a field belongs to: its own window, or the child of a frame of
// the main window's area.
const QWidget* finestra_del_campo(const QWidget* w) {
  const QWidget* f = w;
  while (!f->isWindow() && f->parentWidget() && !qobject_cast<const QMdiSubWindow*>(f->parentWidget()))
    f = f->parentWidget();
  return f;
}

constexpr const char* PROPRIETA_AZZERA = "tarvo_azzera";
constexpr const char* PROPRIETA_REGISTRA = "tarvo_registra";

// "Annulla", or a button that clears the window or starts it anew.
bool e_annulla(const QWidget* w) {
  const auto* b = qobject_cast<const QAbstractButton*>(w);
  if (!b) return false;
  if (b->property(PROPRIETA_AZZERA).toBool()) return true;
  QString testo = b->text();
  testo.remove(QLatin1Char('&'));
  return testo.compare(QLatin1String("Annulla"), Qt::CaseInsensitive) == 0;
}

}  // namespace

void rimetti_focus(QWidget* w) {
  QTimer::singleShot(0, w, [w] { rimetti_ora(w); });
}

bool campo_lasciato(const QWidget* campo, Qt::FocusReason motivo) {
  if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) return false;
  if (rimessa_in_corso) return false;
  // Its window shown and now hidden: it closes.
  const QWidget* finestra = finestra_del_campo(campo);
  if (!finestra->isVisible() && finestra->testAttribute(Qt::WA_WState_ExplicitShowHide)) return false;
  const QWidget* ora = QApplication::focusWidget();
  if (!ora || ora == campo) return true;
  // Its frame: a click on the close box or the title bar (which hands the
  // focus back to the field) leaves nothing, while Tab lands there when no
  // control after the field is enabled, and moves on from there.
  if (ora->isAncestorOf(finestra)) return motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason;
  if ((motivo == Qt::MouseFocusReason || motivo == Qt::ShortcutFocusReason) && e_annulla(ora)) return false;
  return true;
}

void pulsante_che_azzera(QAbstractButton* pulsante) { pulsante->setProperty(PROPRIETA_AZZERA, true); }

void pulsante_che_registra(QAbstractButton* pulsante) { pulsante->setProperty(PROPRIETA_REGISTRA, true); }

bool lasciato_per_registrare(const QWidget* campo, Qt::FocusReason motivo) {
  if (motivo != Qt::MouseFocusReason && motivo != Qt::ShortcutFocusReason) return false;
  const auto* pulsante = qobject_cast<const QAbstractButton*>(QApplication::focusWidget());
  return pulsante && pulsante->property(PROPRIETA_REGISTRA).toBool() &&
         finestra_del_campo(pulsante) == finestra_del_campo(campo);
}

void scollega_campi(QWidget* finestra) {
  for (QObject* figlio : finestra->findChildren<QObject*>()) QObject::disconnect(figlio, nullptr, finestra, nullptr);
}

void beep_sui_rifiuti(QLineEdit* campo) {
  QObject::connect(campo, &QLineEdit::inputRejected, campo, [] { messaggi().beep(); });
}

namespace {

// The typing of a number into a list of numbers: what was typed within the
// keyboard's interval, when, and the item shown before it.
class DigitazioneNumerica : public QObject {
 public:
  explicit DigitazioneNumerica(QComboBox* lista) : QObject(lista), lista_(lista) { lista->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusOut) digitato_.clear();
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = k->text();
    if (t.size() != 1 || !t.at(0).isPrint() || t.at(0).isSpace()) return false;
    if (!tempo_.isValid() || tempo_.elapsed() > QApplication::keyboardInputInterval()) digitato_.clear();
    tempo_.start();
    if (digitato_.isEmpty()) prima_ = lista_->currentIndex();
    const QString cercato = digitato_ + t;
    for (int i = 0; i < lista_->count(); ++i) {
      if (!lista_->itemText(i).startsWith(cercato, Qt::CaseInsensitive)) continue;
      digitato_ = cercato;
      scegli(i);
      return true;
    }
    // What was typed names no item: the item shown before it comes back, and
    // the next key begins a number anew.
    messaggi().beep();
    digitato_.clear();
    if (prima_ >= 0 && prima_ < lista_->count()) scegli(prima_);
    return true;
  }

 private:
  void scegli(int i) {
    if (i == lista_->currentIndex()) return;
    lista_->setCurrentIndex(i);
    Q_EMIT lista_->activated(i);
    Q_EMIT lista_->textActivated(lista_->itemText(i));
  }

  QComboBox* lista_;
  QString digitato_;
  int prima_ = -1;
  QElapsedTimer tempo_;
};

}  // namespace

void scelta_numerica(QComboBox* lista) { new DigitazioneNumerica(lista); }

namespace {

// Takes what can become a number of the field's form as it is typed: an
// empty text and a lone sign are on their way to one; a blank, a letter, a
// misplaced sign, point or comma, a digit too many or a value out of the
// range are not.
class ValidatoreNumero : public QValidator {
 public:
  explicit ValidatoreNumero(CampoSelezionato* campo) : QValidator(campo), campo_(campo) {}
  State validate(QString& s, int&) const override {
    const FormaNumero& f = campo_->forma();
    static const QRegularExpression numero(QStringLiteral("^([+-]?)([0-9.]*)(,([0-9]*))?$"));
    const QRegularExpressionMatch m = numero.match(s);
    if (!m.hasMatch()) return Invalid;
    const QString segno = m.captured(1);
    QString intere = m.captured(2);
    const bool virgola = m.capturedLength(3) > 0;
    if (!segno.isEmpty() && !f.segno) return Invalid;
    if (intere.contains(QLatin1Char('.')) && !f.migliaia) return Invalid;
    if (virgola && f.decimali == 0) return Invalid;
    if (m.capturedLength(4) > f.decimali) return Invalid;
    intere.remove(QLatin1Char('.'));
    if (intere.size() > f.intere) return Invalid;
    const bool vuoto = intere.isEmpty() && m.capturedLength(4) == 0;
    if (f.minimo <= f.massimo) {
      if (segno == QLatin1String("-") && f.minimo >= 0) return Invalid;
      if (vuoto) return Intermediate;
      QString t = segno + intere + QLatin1Char('.') + m.captured(4);
      const double v = t.toDouble();
      if (v < f.minimo || v > f.massimo) return Invalid;
    }
    return vuoto ? Intermediate : Acceptable;
  }

 private:
  const CampoSelezionato* campo_;
};

}  // namespace

void CampoSelezionato::come_numero(const FormaNumero& forma) {
  forma_ = forma;
  if (seleziona_) return;
  seleziona_ = true;
  QLineEdit::setValidator(new ValidatoreNumero(this));
  beep_sui_rifiuti(this);
  // Qt tells an edit (textEdited) before the change (textChanged); a change
  // without an edit is a text the window set.
  connect(this, &QLineEdit::textEdited, this, [this] {
    modifica_utente_ = true;
    clic_di_ingresso_ = false;
  });
  connect(this, &QLineEdit::textChanged, this, [this] { testo_cambiato(); });
}

CampoSelezionato* campo_numerico(QWidget* parent, const FormaNumero& forma, const QString& testo) {
  auto* c = new CampoSelezionato(testo, parent);
  c->come_numero(forma);
  return c;
}

void CampoSelezionato::testo_cambiato() {
  if (modifica_utente_) {
    modifica_utente_ = false;
    return;
  }
  if (!hasFocus()) return;
  selectAll();
  clic_di_ingresso_ = true;
  testo_posto_ = true;
}

void CampoSelezionato::keyPressEvent(QKeyEvent* e) {
  if (seleziona_ && forma_.decimali > 0 && e->key() == Qt::Key_Period && (e->modifiers() & Qt::KeypadModifier)) {
    insert(QStringLiteral(","));
    return;
  }
  QLineEdit::keyPressEvent(e);
}

// Without the window active (a message just closed) the focus comes in
// only when it is active again.
void CampoSelezionato::metti_fuoco_selezionato() {
  selectAll();
  if (hasFocus()) {
    clic_di_ingresso_ = true;
    return;
  }
  testo_posto_ = true;
  setFocus();
}

// The window's own handlers of the focus (filters) have run by now, so a
// number they proposed is selected with the rest.
void CampoSelezionato::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  const bool posto = testo_posto_;
  testo_posto_ = false;
  const bool rientro = entrato_;
  entrato_ = true;
  const Qt::FocusReason r = e->reason();
  if (!seleziona_) return;
  if (posto) {
    selectAll();
    clic_di_ingresso_ = true;
    return;
  }
  if (rientro && (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason)) return;
  selectAll();
  clic_di_ingresso_ = true;
}

void CampoSelezionato::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  testo_posto_ = false;
  const Qt::FocusReason r = e->reason();
  if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) clic_di_ingresso_ = false;
}

// Hidden (its window closed, its page turned), the field is entered anew
// when the focus next comes in, by its window's opening too.
void CampoSelezionato::hideEvent(QHideEvent* e) {
  QLineEdit::hideEvent(e);
  entrato_ = false;
}

void CampoSelezionato::mousePressEvent(QMouseEvent* e) {
  if (clic_di_ingresso_ && e->button() == Qt::LeftButton) {
    selectAll();
    return;
  }
  clic_di_ingresso_ = false;
  QLineEdit::mousePressEvent(e);
}

void CampoSelezionato::mouseMoveEvent(QMouseEvent* e) {
  if (clic_di_ingresso_) return;
  QLineEdit::mouseMoveEvent(e);
}

void CampoSelezionato::mouseReleaseEvent(QMouseEvent* e) {
  if (clic_di_ingresso_ && e->button() == Qt::LeftButton) {
    clic_di_ingresso_ = false;
    selectAll();
    return;
  }
  QLineEdit::mouseReleaseEvent(e);
}

}  // namespace tarvo
