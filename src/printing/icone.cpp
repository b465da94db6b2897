/*
 * Paints small button pictures on a clear 20 by 20 pixmap, one branch for each picture. The theme
 * lookup comes first in icona_o_disegnata, which draws only when the theme gives a null icon. The
 * grey pen is set once and serves every outline.
 */
#include "printing/icone.h"

#include <QPainter>
#include <QPixmap>

namespace tarvo {

QIcon icona_disegnata(IconaDisegnata icona) {
  if (icona == IconaDisegnata::Nessuna) return {};
  QPixmap pm(20, 20);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 1.2));
  auto righe = [&](int allineamento) {  // 0 left, 1 centre, 2 right, 3 across
    const int lunghezze[] = {14, 9, 14, 9};
    for (int i = 0; i < 4; ++i) {
      // The four lines stand at heights 4, 8, 12 and 16, between x = 3 and x = 17. A short line of
      // 9 starts at 3 on the left, at 10 - 4 = 6 centred (9 / 2 rounds down) and at 17 - 9 = 8 on
      // the right.
      const int l = allineamento == 3 ? 14 : lunghezze[i];
      const int x = allineamento == 0 || allineamento == 3 ? 3 : allineamento == 1 ? 10 - l / 2 : 17 - l;
      p.drawLine(x, 4 + i * 4, x + l, 4 + i * 4);
    }
  };
  switch (icona) {
    case IconaDisegnata::Stampa:
      p.drawRect(5, 2, 10, 6);
      p.drawRect(2, 8, 16, 7);
      p.drawRect(5, 13, 10, 5);
      break;
    case IconaDisegnata::Taglia:
      p.drawEllipse(3, 12, 5, 5);
      p.drawEllipse(12, 12, 5, 5);
      p.drawLine(7, 13, 14, 2);
      p.drawLine(13, 13, 6, 2);
      break;
    case IconaDisegnata::Copia:
      p.drawRect(3, 2, 9, 11);
      // The white fill hides the corner of the back sheet, so it comes after that outline and
      // before the front one.
      p.fillRect(8, 7, 9, 11, Qt::white);
      p.drawRect(8, 7, 9, 11);
      break;
    case IconaDisegnata::Incolla:
      p.drawRect(3, 4, 12, 14);
      p.fillRect(6, 2, 6, 4, QColor(160, 160, 160));
      p.fillRect(9, 9, 9, 10, Qt::white);
      p.drawRect(9, 9, 9, 10);
      break;
    case IconaDisegnata::Carattere: {
      QFont f = p.font();
      f.setBold(true);
      f.setPixelSize(16);
      p.setFont(f);
      p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("A"));
      break;
    }
    case IconaDisegnata::Colore:
      p.fillRect(3, 3, 14, 14, QColor(255, 230, 80));
      p.drawRect(3, 3, 14, 14);
      break;
    case IconaDisegnata::AllineaSinistra: righe(0); break;
    case IconaDisegnata::Centra: righe(1); break;
    case IconaDisegnata::AllineaDestra: righe(2); break;
    case IconaDisegnata::Giustifica: righe(3); break;
    case IconaDisegnata::Nessuna: break;
  }
  return QIcon(pm);
}

QIcon icona_o_disegnata(const char* tema, IconaDisegnata icona) {
  QIcon i = QIcon::fromTheme(QLatin1String(tema));
  return i.isNull() ? icona_disegnata(icona) : i;
}

}  // namespace tarvo
