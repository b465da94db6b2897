/*
 * Places windows by one rule, on the screen or inside the main window's area. The screen call also
 * stores its arguments on the window, and the area call reads them back, so it must come later.
 */
#include "shell/centratura.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace tarvo {

void centra_finestra(QWidget* w, int divisore_altezza, int scarto) {
  // Kept for the window registry, which places a child of the main window's
  // area the same way inside the area.
  w->setProperty(PROPRIETA_DIVISORE, divisore_altezza);
  w->setProperty(PROPRIETA_SCARTO, scarto);
  QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!s || divisore_altezza <= 0) return;
  const QRect g = s->availableGeometry();
  // Until the window is shown its frame is not known, so the plain size stands in.
  const QSize d = w->frameSize().isValid() && w->isVisible() ? w->frameSize() : w->size();
  // With 1080 free and a height of 600, divisor 8 leaves 60 above.
  w->move(g.x() + (g.width() - d.width() - scarto) / 2, g.y() + (g.height() - d.height()) / divisore_altezza);
}

void centra_in_area(QWidget* cornice, const QWidget& finestra, const QSize& area) {
  const QVariant divisore = finestra.property(PROPRIETA_DIVISORE);
  if (!divisore.isValid() || divisore.toInt() <= 0) return;
  const int scarto = finestra.property(PROPRIETA_SCARTO).toInt();
  const QSize d = cornice->size();
  // A frame larger than the area would get a negative position; zero keeps its top left corner
  // reachable.
  cornice->move(std::max(0, (area.width() - d.width() - scarto) / 2),
                std::max(0, (area.height() - d.height()) / divisore.toInt()));
}

}  // namespace tarvo
