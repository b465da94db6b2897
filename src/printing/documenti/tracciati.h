// The ruler sheets for designing layouts on pre-printed stationery: the
// character ruler of the character-grid layouts (numbered lines of column
// digits in the document print font) and the centimetre grid of the graphic
// layouts. Both go straight to the printer and read no archive.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace tarvo::stampa {
class Superficie;
}

namespace tarvo {

// The size of the centimetre grid handed back by its dialog (REGMOD6), whole
// centimetres; 0 when the dialog was cancelled. indice1 says 1 confirmed,
// 0 not.
inline int16_t tracciato_righe = 0;
inline int16_t tracciato_colonne = 0;

}  // namespace tarvo

namespace tarvo::documenti {

// The lines of the character ruler for `righe` rows, each cut to `colonne`
// characters: the first line (the tens digit in columns 10, 20, ... 150),
// then pairs of a units line (its number as two digits, a blank and the
// units digit of columns 4 to 150) and a tens line (its number and a "0" in
// columns 10, 20, ... 140), numbered from 02, while the last number printed
// is below `righe` + 2. `righe` 0 gives no line; `colonne` 0 or less gives
// empty lines.
QStringList righe_righello(int righe, int colonne);

// Prints the character ruler straight to the printer on `s`, in the
// document print font (stampa_carattere, stampa_dimensione), with the
// surface's own margins and orientation. False, printing nothing, when
// `righe` is 0 or less.
[[nodiscard]] bool stampa_righello(stampa::Superficie& s, int righe, int colonne);

// Prints the centimetre grid of `righe` x `colonne` centimetres straight to
// the printer on `s`, from the sheet's corner as the graphic layouts place
// their elements: solid lines every centimetre, dotted ones at every half,
// the column numbers along the top and the row numbers down the left side
// (Courier New 10). A count below 0 counts as 0: a grid of no rows is its
// vertical lines of no length and the column numbers.
void stampa_griglia_cm(stampa::Superficie& s, int righe, int colonne);

}  // namespace tarvo::documenti
