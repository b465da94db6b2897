// Numbers as the program writes and reads them: rounding of amounts to the
// cent, the plain conversion to text with the blank in the sign position, the
// display patterns ("##,###,##0.00", "00000000", "0.00", ...) with the
// Italian separators, and the reading of the number a text begins with.
#pragma once

#include <QString>
#include <cstdint>

namespace tarvo {

// Rounds to the cent, halves away from zero (1.005 -> 1.01, -0.125 -> -0.13).
// The double is first read as the decimal number of its 15 significant digits,
// so an amount typed as 1.005 rounds as 1.005 and not as its binary neighbour.
double arrotonda_cent(double importo);

// Rounds to `decimali` decimals (0..10), halves away from zero, as above.
double arrotonda_decimali(double importo, int decimali);

// The general number-to-text conversion: up to 15 significant digits, "." as
// the decimal point, no thousands separator, no trailing zeros, and one blank
// in front of a number that is not negative (1250.5 -> " 1250.5", 0 -> " 0",
// -3 -> "-3", 0.5 -> " 0.5"). Very large or small magnitudes use an exponent.
QString numero_a_testo(double numero);

// Writes a number by a display pattern: "0" a digit always written, "#" a
// digit written only when significant, "," anywhere in the whole part groups
// thousands, "." marks the decimals; the separators written are the Italian
// ones ("." groups, "," decimals) whatever the system's locale. Rounds half away from zero to
// the decimals of the pattern. A result that rounds to zero carries no minus.
// Examples (Italian): formatta(1234567.891, "##,###,##0.00") -> "1.234.567,89";
// formatta(152, "00000000") -> "00000152"; formatta(0, "###") -> "".
QString formatta(double numero, const QString& modello);

// The same pattern applied to a plain decimal text ("-1234.5678", "329.50"),
// rounded on its own digits, so that no binary neighbour of the number is
// ever rounded instead; an empty text or one that is not such a number gives
// the empty text.
QString formatta_decimale(const QString& decimale, const QString& modello);

// The number a text begins with: blanks, tabs and line feeds are skipped
// wherever they stand; then an optional sign, digits, an optional "." with
// digits and an optional exponent (E or D). A text that begins with anything
// else reads as 0 ("12/03/2013" -> 12, "abc" -> 0, " -1.5x" -> -1.5).
double valore_testo(const QString& testo);

// The amount an amount field's text holds, typed with the decimal comma and
// the thousands point ("1.234,5" -> 1234.50), rounded to the cent; 0 for an
// empty text.
double valore_importo(const QString& testo);

// Replaces the first "," of the text by "." (in the caller's variable) and
// returns the number the text then begins with ("2,5" -> 2.5).
double testo_a_numero(QString& testo);

// Centimetres typed in the page setup to twips (567 to the centimetre),
// rounded to the nearest whole twip, halves to the even number ("2,5" -> 1418).
int32_t cm_a_twip(QString testo);

// Twips to centimetres as text with two decimals and the decimal comma
// (1417 -> "2,50").
QString twip_a_cm(float twip);

}  // namespace tarvo
