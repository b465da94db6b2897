// The keyboard as a user types: key presses sent to a field one by one, and
// the focus arriving in or leaving a field for a reason.
#pragma once

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QString>
#include <QWidget>

namespace tarvo::test {

// One key press and release with the text it types (empty for Home, End,
// Tab and the like).
inline void premi(QWidget* w, int tasto, const QString& testo = QString(), Qt::KeyboardModifiers m = Qt::NoModifier) {
  QKeyEvent giu(QEvent::KeyPress, tasto, m, testo);
  QCoreApplication::sendEvent(w, &giu);
  QKeyEvent su(QEvent::KeyRelease, tasto, m, testo);
  QCoreApplication::sendEvent(w, &su);
}

// Types the characters of `testo` one key at a time.
inline void digita(QWidget* w, const QString& testo) {
  for (const QChar c : testo) {
    const char16_t u = c.toUpper().unicode();
    const int tasto = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ? int(u)
                      : u == u'/'                                         ? int(Qt::Key_Slash)
                      : u == u' '                                         ? int(Qt::Key_Space)
                                                                          : int(Qt::Key_unknown);
    premi(w, tasto, QString(c));
  }
}

// The focus arrives in the field (Tab by default) or leaves it.
inline void entra(QWidget* w, Qt::FocusReason motivo = Qt::TabFocusReason) {
  QFocusEvent e(QEvent::FocusIn, motivo);
  QCoreApplication::sendEvent(w, &e);
}
inline void esci(QWidget* w, Qt::FocusReason motivo = Qt::TabFocusReason) {
  QFocusEvent e(QEvent::FocusOut, motivo);
  QCoreApplication::sendEvent(w, &e);
}

// A click of the left button at `punto`, as the desktop delivers it: the
// focus arrives by the mouse first (unless the field has it already), then
// the press and the release.
inline void clic(QWidget* w, QPoint punto, bool porta_il_fuoco = true) {
  if (porta_il_fuoco) entra(w, Qt::MouseFocusReason);
  QMouseEvent giu(QEvent::MouseButtonPress, QPointF(punto), QPointF(w->mapToGlobal(punto)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &giu);
  QMouseEvent su(QEvent::MouseButtonRelease, QPointF(punto), QPointF(w->mapToGlobal(punto)), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &su);
}

// A click of the left button on the point `punto` of `finestra`, as the
// desktop delivers it: it reaches the widget shown there (nothing of a page
// not shown), the first enabled one on its way up that a click gives the
// focus to takes it (unless one on the way holds it already), then the
// press and the release. Returns the widget clicked.
inline QWidget* clic_sullo_schermo(QWidget* finestra, QPoint punto) {
  QWidget* w = finestra->childAt(punto);
  if (!w) w = finestra;
  for (QWidget* f = w; f; f = f->parentWidget()) {
    if (f->isEnabled() && (f->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
      f->setFocus(Qt::MouseFocusReason);
      break;
    }
    if (f->isWindow() || f->hasFocus()) break;
  }
  clic(w, w->mapFrom(finestra, punto), false);
  return w;
}

// The same at the right end of the field, past what it shows.
inline void clic_a_destra(QWidget* w, bool porta_il_fuoco = true) {
  clic(w, QPoint(w->width() - 3, w->height() / 2), porta_il_fuoco);
}

}  // namespace tarvo::test
