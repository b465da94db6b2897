/*
 * Builds and prints two measuring sheets: a character ruler made of text lines, and a centimetre
 * grid drawn as lines and numbers. The ruler's three line bodies reach 150 columns; righe_righello
 * numbers them and cuts them to width, and stampa_righello sends the result out. Both print
 * functions turn the preview off first and keep their output between inizio_documento and
 * fine_documento.
 */
#include "printing/documenti/tracciati.h"

#include <QColor>
#include <algorithm>
#include <QPointF>
#include <QRectF>

#include "core/base/globali.h"
#include "core/servizi/contesto.h"
#include "platform/print/superficie.h"

namespace tarvo::documenti {
namespace {

constexpr int COLONNE_RIGHELLO = 150;

// The first line: "01", then the tens digit of every tenth column.
QString prima_riga_righello() {
  QString r = QStringLiteral("01");
  // The blanks fill up to the column before the digit: for k = 1 the line holds two characters, so
  // 10 - 2 - 1 = 7 blanks put "1" in column 10. k % 10 makes column 100 show 0 and column 150 show
  // 5.
  for (int k = 1; k <= COLONNE_RIGHELLO / 10; ++k)
    r += QString(10 * k - r.size() - 1, QLatin1Char(' ')) + QChar(u'0' + k % 10);
  return r;
}

// The units digit of columns 4 to 150, after a number and a blank.
QString riga_unita_righello() {
  QString r;
  for (int c = 4; c <= COLONNE_RIGHELLO; ++c) r += QChar(u'0' + c % 10);
  return r;
}

// A "0" in columns 10, 20, ... 140, after a number.
QString riga_decine_righello() {
  QString r;
  // The 3 covers the two-digit line number put in front later and the "0" itself: for column 10
  // that leaves 7 blanks, and 2 + 7 + 1 = 10.
  for (int c = 10; c < COLONNE_RIGHELLO; c += 10) r += QString(c - 3 - r.size(), QLatin1Char(' ')) + QLatin1Char('0');
  return r;
}

QString taglia_righello(const QString& riga, int colonne) { return riga.left(std::max(colonne, 0)); }

// Registers the reset of the grid size while the program loads; the comma expression only gives
// the call a constant to initialise.
const bool tracciati_azzeramento = (registra_azzeramento([] {
                                      tracciato_righe = 0;
                                      tracciato_colonne = 0;
                                    }),
                                    true);

}  // namespace

QStringList righe_righello(int righe, int colonne) {
  QStringList out;
  if (righe <= 0) return out;
  static const QString prima = prima_riga_righello(), unita = riga_unita_righello(), decine = riga_decine_righello();
  out << taglia_righello(prima, colonne);
  for (int n = 1; n < righe + 2;) {
    ++n;
    out << taglia_righello(QStringLiteral("%1 ").arg(n, 2, 10, QLatin1Char('0')) + unita, colonne);
    ++n;
    out << taglia_righello(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) + decine, colonne);
  }
  return out;
}

bool stampa_righello(stampa::Superficie& s, int righe, int colonne) {
  if (righe <= 0) return false;
  s.anteprima(false);
  s.inizio_documento();
  s.carattere(stampa_carattere);
  s.dimensione(stampa_dimensione);
  for (const QString& r : righe_righello(righe, colonne)) s.stampa_riga(r);
  s.fine_documento();
  return true;
}

void stampa_griglia_cm(stampa::Superficie& s, int righe, int colonne) {
  righe = std::max(righe, 0);
  colonne = std::max(colonne, 0);
  const double cm = 10;  // the surface places in millimetres
  const double alto = righe * cm, largo = colonne * cm;
  s.anteprima(false);
  s.inizio_documento();
  s.penna(QColor(Qt::black), 0, 0);
  s.carattere(QStringLiteral("Courier New"));
  s.dimensione(10);
  // One line more than there are columns, to close the last one: 3 columns need lines at 0, 10, 20
  // and 30 mm.
  for (int i = 0; i <= colonne; ++i) s.linea(QPointF(i * cm, 0), QPointF(i * cm, alto));
  for (int i = 0; i <= righe; ++i) s.linea(QPointF(0, i * cm), QPointF(largo, i * cm));
  s.penna(QColor(Qt::black), 0, 2);
  for (int i = 0; i < righe; ++i) s.linea(QPointF(0, (i + 0.5) * cm), QPointF(largo, (i + 0.5) * cm));
  for (int i = 0; i < colonne; ++i) s.linea(QPointF((i + 0.5) * cm, 0), QPointF((i + 0.5) * cm, alto));
  // Each number from its print position (0.6 cm in, 0.4 cm back from its
  // line), left and top aligned.
  const QSizeF casella(cm, cm);
  for (int v = 1; v <= colonne; ++v)
    s.testo_in(QRectF(QPointF(v * cm - 4, 6), casella), QString::number(v), 0);
  for (int v = 1; v <= righe; ++v)
    s.testo_in(QRectF(QPointF(6, v * cm - 4), casella), QString::number(v), 0);
  s.fine_documento();
}

}  // namespace tarvo::documenti
