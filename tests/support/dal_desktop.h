// Keys and clicks as the window system delivers them: to the window first,
// then to the widget with the focus or under the mouse, a click moving the
// focus before the widget gets it (what the toolkit's test library does).
// The window must be shown.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <QWindow>

#include "support/passeggiata.h"

// The toolkit's own entries for the window system's keys and clicks.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT bool qt_handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace tarvo::test {

namespace dettaglio {

// A press and a release of the left button on `punto` of `w`, `dopo`
// milliseconds after the last one: a press soon after the last one is a
// double click.
inline void premi_e_rilascia(QWidget* w, QPoint punto, int dopo) {
  static int istante = 0;
  istante += dopo;
  QWidget* finestra = w->window();
  const QPointF p = w->mapTo(finestra, QPointF(punto));
  const QPointF globale = finestra->mapToGlobal(p);
  qt_handleMouseEvent(finestra->windowHandle(), p, globale, Qt::LeftButton, Qt::LeftButton,
                      QEvent::MouseButtonPress, Qt::NoModifier, istante);
  qt_handleMouseEvent(finestra->windowHandle(), p, globale, Qt::NoButton, Qt::LeftButton,
                      QEvent::MouseButtonRelease, Qt::NoModifier, istante + 50);
  lascia_correre();
}

}  // namespace dettaglio

// A click of the left button on the middle of `w`; no two clicks make a
// double click.
inline void clic_dal_desktop(QWidget* w) { dettaglio::premi_e_rilascia(w, w->rect().center(), 10000); }

// A double click of the left button on `punto` of `w`.
inline void doppio_clic_dal_desktop(QWidget* w, QPoint punto) {
  dettaglio::premi_e_rilascia(w, punto, 10000);
  dettaglio::premi_e_rilascia(w, punto, 100);
}

// The keys of `tasti` (digits, letters, "\t" for Tab) to the window of `w`.
inline void digita_dal_desktop(QWidget* w, const QString& tasti) {
  QWindow* finestra = w->window()->windowHandle();
  for (const QChar ch : tasti) {
    const bool tab = ch == u'\t';
    const int tasto = tab ? int(Qt::Key_Tab) : int(ch.toUpper().unicode());
    const QString testo = tab ? QString() : QString(ch);
    (void)qt_handleKeyEvent(finestra, QEvent::KeyPress, tasto, Qt::NoModifier, testo, false, 1);
    (void)qt_handleKeyEvent(finestra, QEvent::KeyRelease, tasto, Qt::NoModifier, testo, false, 1);
    lascia_correre();
  }
}

}  // namespace tarvo::test
