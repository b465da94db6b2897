#include "shell/centratura.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tarvo {

void centra_finestra(QWidget* w, int divisore_altezza, int scarto) {
  QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!s || divisore_altezza <= 0) return;
  const QRect g = s->availableGeometry();
  const QSize d = w->frameSize().isValid() && w->isVisible() ? w->frameSize() : w->size();
  w->move(g.x() + (g.width() - d.width() - scarto) / 2, g.y() + (g.height() - d.height()) / divisore_altezza);
}

}  // namespace tarvo
