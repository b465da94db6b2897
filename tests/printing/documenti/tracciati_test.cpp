/*
 * Checks two sheets meant for measuring a printer: a ruler of numbered lines with column digits,
 * and a grid of centimetres. The ruler is tested first as plain strings, then as a print job whose
 * page must carry those same strings, so the two tests hold text and paper together. The grid
 * exists only as drawing steps, which are read back from the recorded page and compared with lines
 * worked out by hand in millimetres.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "core/base/globali.h"
#include "platform/print/superficie.h"
#include "printing/documenti/tracciati.h"
#include "support/stampante.h"

namespace tarvo::test {
namespace {

using namespace documenti;

// The three patterns a ruler repeats. This one carries its own line number "01"; the next two are
// stored without theirs, which is why they are shorter. The tens digit stands at columns 10, 20
// and so on up to the 5 at column 150.
const QString RIGHELLO_PRIMA = QStringLiteral(
    "01       1         2         3         4         5         6         7         8         9         0         1"
    "         2         3         4         5");
// Begins at 4 because the prefix "02 " fills columns 1 to 3: 3 + 147 = 150.
const QString RIGHELLO_UNITA = QStringLiteral(
    "4567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012"
    "34567890123456789012345678901234567890");
// The prefix "03" fills two columns, so the first zero, eighth here, lands in column 10; the last
// falls in column 140.
const QString RIGHELLO_DECINE = QStringLiteral(
    "       0         0         0         0         0         0         0         0         0         0         0"
    "         0         0         0");

TEST(Righello, NumberedLinesOfColumnDigitsCutToTheColumns) {
  ASSERT_EQ(RIGHELLO_PRIMA.size(), 150);
  ASSERT_EQ(RIGHELLO_UNITA.size(), 147);
  ASSERT_EQ(RIGHELLO_DECINE.size(), 138);
  EXPECT_TRUE(righe_righello(0, 80).isEmpty());
  EXPECT_EQ(righe_righello(1, 20),
            (QStringList{RIGHELLO_PRIMA.left(20), "02 " + RIGHELLO_UNITA.left(17), "03" + RIGHELLO_DECINE.left(18)}));
  // Lines after the first come in pairs, so 4 and 5 give the same seven lines.
  for (int righe : {4, 5}) {
    const QStringList r = righe_righello(righe, 150);
    ASSERT_EQ(r.size(), 7) << righe;
    for (int n = 2; n <= 7; ++n) EXPECT_EQ(r[n - 1].left(2), QStringLiteral("%1").arg(n, 2, 10, QChar('0')));
  }
  // A width beyond the patterns adds no padding, while width 0 still returns the three lines, each
  // empty.
  EXPECT_EQ(righe_righello(1, 500), (QStringList{RIGHELLO_PRIMA, "02 " + RIGHELLO_UNITA, "03" + RIGHELLO_DECINE}));
  EXPECT_EQ(righe_righello(1, 0), (QStringList{"", "", ""}));
  // In every line the digit of a column stands in that column.
  const QStringList r = righe_righello(2, 150);
  for (int colonna : {10, 37, 140}) {
    EXPECT_EQ(r[1][colonna - 1], QChar(u'0' + colonna % 10)) << colonna;
    EXPECT_EQ(r[2][colonna - 1], colonna % 10 == 0 ? QChar('0') : QChar(' ')) << colonna;
  }
  EXPECT_EQ(r[0][149], QChar('5'));
  // A three-digit number takes one more column from the pattern: 3 + 7 = 10.
  EXPECT_EQ(righe_righello(99, 10).last(), QStringLiteral("101") + RIGHELLO_DECINE.left(7));
}

TEST(Righello, GoesStraightToThePrinterInTheDocumentFont) {
  StampanteRegistrata stampante;
  stampa_carattere = QStringLiteral("Courier New");
  stampa_dimensione = 11;
  stampa::Superficie s;
  s.anteprima(true);  // whatever the surface held, the sheet is not previewed
  EXPECT_FALSE(stampa_righello(s, 0, 80));
  EXPECT_EQ(stampante.registro.lavori_iniziati, 0);
  EXPECT_TRUE(stampa_righello(s, 4, 30));
  EXPECT_FALSE(s.in_anteprima());
  EXPECT_EQ(stampante.registro.lavori_finiti, 1);
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  QStringList righe = stampante.registro.pagine[0].righe;
  while (!righe.isEmpty() && righe.last().isEmpty()) righe.removeLast();
  EXPECT_EQ(righe, righe_righello(4, 30));
  ASSERT_FALSE(s.documento().caratteri.empty());
  EXPECT_EQ(s.documento().caratteri.back().dimensione, 11);
}

// A line of the grid as drawn: from, to (mm) and the pen's style.
struct LineaGriglia {
  double x1, y1, x2, y2;
  int stile;
  bool operator<(const LineaGriglia& a) const {
    return std::tie(stile, x1, y1, x2, y2) < std::tie(a.stile, a.x1, a.y1, a.x2, a.y2);
  }
  bool operator==(const LineaGriglia& a) const {
    return stile == a.stile && x1 == a.x1 && y1 == a.y1 && x2 == a.x2 && y2 == a.y2;
  }
};

// Each cell is 10 mm, so two rows by three columns cover 30 by 20 mm.
TEST(GrigliaCentimetri, TwoRowsThreeColumns) {
  StampanteRegistrata stampante;
  stampa::Superficie s;
  stampa_griglia_cm(s, 2, 3);
  ASSERT_EQ(stampante.registro.lavori_finiti, 1);
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  std::vector<stampa::Passo> appoggio;
  const std::vector<stampa::Passo>& passi = stampa::passi_pagina(stampante.registro.pagine[0].passi, appoggio);
  std::vector<LineaGriglia> linee;
  QStringList numeri;
  for (const stampa::Passo& p : passi) {
    if (p.tipo == stampa::TipoPasso::Linea) {
      linee.push_back({p.area.left(), p.area.top(), p.area.right(), p.area.bottom(), p.stile_penna});
      EXPECT_EQ(p.colore, QColor(Qt::black));
      EXPECT_EQ(p.spessore_mm, 0);
    } else if (p.tipo == stampa::TipoPasso::Testo) {
      numeri << QStringLiteral("%1@%2,%3").arg(p.testo).arg(p.area.left()).arg(p.area.top());
    }
  }
  std::vector<LineaGriglia> attese = {
      // solid: 4 vertical, 3 horizontal
      {0, 0, 0, 20, 0}, {10, 0, 10, 20, 0}, {20, 0, 20, 20, 0}, {30, 0, 30, 20, 0},
      {0, 0, 30, 0, 0}, {0, 10, 30, 10, 0}, {0, 20, 30, 20, 0},
      // dotted: 2 horizontal, 3 vertical at the half centimetres
      {0, 5, 30, 5, 2}, {0, 15, 30, 15, 2}, {5, 0, 5, 20, 2}, {15, 0, 15, 20, 2}, {25, 0, 25, 20, 2}};
  // Sorting both sides makes the drawing order of the lines irrelevant; the numbers below are not
  // sorted, so their order counts.
  std::sort(linee.begin(), linee.end());
  std::sort(attese.begin(), attese.end());
  EXPECT_TRUE(linee == attese);
  // Columns come first, then rows, 6 mm into their cell: column 3 is at 20 + 6 = 26. The 1 is
  // drawn twice on the same spot, once for each direction.
  EXPECT_EQ(numeri, (QStringList{"1@6,6", "2@16,6", "3@26,6", "1@6,6", "2@6,16"}));
}

}  // namespace
}  // namespace tarvo::test
