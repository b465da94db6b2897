// The ways a user leaves a window, as the desktop delivers them: a click on
// its "Annulla" or on the close box of its frame in the main window's area.
// The click comes as the desktop sends it: the mouse over the spot, the
// focus given as the focus policy says, the press, the release. A message
// shown on the way is a modal box: the rest of the click goes to it, not to
// the window.
#pragma once

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include "support/scripted.h"

namespace tarvo::test {

enum class UscitaFinestra { Annulla, CasellaChiusura };

inline const char* nome_uscita(UscitaFinestra u) {
  return u == UscitaFinestra::Annulla ? "Annulla" : "CloseBox";
}

// Shows `finestra` in a frame of `area`, as the program shows its windows,
// the area's window shown and active. The frame goes with the window.
inline QMdiSubWindow* mostra_in_area(QMdiArea& area, QWidget* finestra) {
  QMdiSubWindow* cornice = area.addSubWindow(finestra);
  cornice->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(finestra, &QObject::destroyed, cornice, &QObject::deleteLater);
  area.resize(1000, 700);
  area.show();
  finestra->show();
  cornice->show();
  area.setActiveSubWindow(cornice);
  area.activateWindow();
  QApplication::processEvents();
  return cornice;
}

namespace dettaglio {

// The mouse over `punto` of `w`, the focus given to `fuoco` (when not null)
// by the mouse, then the press and the release; a message shown as the
// focus moves or at the press takes the rest of the click.
inline void clic_del_desktop(MessaggiScriptati& msg, QWidget* w, QPoint punto, QWidget* fuoco) {
  const size_t prima = msg.mostrati.size();
  const QPointF p(punto);
  QMouseEvent sopra(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &sopra);
  if (fuoco && !fuoco->hasFocus()) fuoco->setFocus(Qt::MouseFocusReason);
  if (msg.mostrati.size() != prima) return;
  QMouseEvent giu(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(w, &giu);
  if (msg.mostrati.size() != prima) return;
  QMouseEvent su(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  QApplication::sendEvent(w, &su);
}

}  // namespace dettaglio

// Where `parte` of the title bar of the frame stands, in the frame.
inline QRect parte_barra_titolo(QMdiSubWindow* cornice, QStyle::SubControl parte) {
  QStyleOptionTitleBar opzioni;
  opzioni.initFrom(cornice);
  opzioni.subControls = QStyle::SC_All;
  opzioni.titleBarFlags = cornice->windowFlags();
  opzioni.titleBarState = int(cornice->windowState());
  opzioni.rect = QRect(0, 0, cornice->width(),
                       cornice->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opzioni, cornice));
  return cornice->style()->subControlRect(QStyle::CC_TitleBar, &opzioni, parte, cornice);
}

// A click on the close box of the frame that holds the window.
inline void clic_casella_chiusura(MessaggiScriptati& msg, QMdiSubWindow* cornice) {
  dettaglio::clic_del_desktop(msg, cornice, parte_barra_titolo(cornice, QStyle::SC_TitleBarCloseButton).center(),
                              cornice);
}

// A click in the middle of the button.
inline void clic_pulsante_del_desktop(MessaggiScriptati& msg, QPushButton* b) {
  dettaglio::clic_del_desktop(msg, b, b->rect().center(), b);
}

}  // namespace tarvo::test
