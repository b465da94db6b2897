/*
 * Turns the parameters in force into the brush painted behind the windows, either a small drawn
 * tile or a plain colour.
 */
#include "shell/sfondo_area.h"

#include <QColor>
#include <QMdiArea>
#include <QPainter>

#include "core/record/parametri.h"

namespace tarvo {

QPixmap disegna_immagine_sfondo() {
  constexpr int LATO = 64;
  constexpr int RIGA = 16;
  QPixmap p(LATO, LATO);
  p.fill(QColor(0xEE, 0xF3, 0xE8));
  QPainter pittore(&p);
  pittore.setPen(QColor(0xCF, 0xDC, 0xC8));
  // The lines fall at y 15, 31, 47 and 63, so the spacing carries on into the tile below.
  for (int y = RIGA - 1; y < LATO; y += RIGA) pittore.drawLine(0, y, LATO - 1, y);
  pittore.setPen(QColor(0xE6, 0xC8, 0xC4));
  pittore.drawLine(0, 0, 0, LATO - 1);
  return p;
}

QBrush sfondo_area() {
  // Drawn each time (a small tile): no picture outlives the application.
  if (param_lettura.immagine_sfondo == 1) return QBrush(disegna_immagine_sfondo());
  // For example 0x0080FF gives red 255, green 128, blue 0.
  const int32_t c = param_lettura.colore_sfondo;
  return QBrush(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
}

void applica_sfondo_area(QMdiArea* area) {
  if (area) area->setBackground(sfondo_area());
}

}  // namespace tarvo
