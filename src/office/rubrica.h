// The phone list: the customers or the suppliers that have a telephone or a
// mobile number, in name order, and their copy into the sheet.
#pragma once

#include <QString>
#include <array>
#include <vector>

namespace tarvo {

class FoglioDati;

// One row as the list shows it: name, city and address with every "&"
// doubled; the numbers as stored.
struct RigaRubrica {
  std::array<QString, 6> colonne;  // Nominativo, Tel., Cell., Città, Indirizzo, Fax
};

// The captions of the six columns, and their widths in proportion.
const std::array<QString, 6>& intestazioni_rubrica();
const std::array<int, 6>& larghezze_rubrica();

// The accounts of kind "c" (`clienti`) or "f" in name order (chart, key 1,
// han_pc open) with a telephone or a mobile number; a read that fails ends
// the list. Writes nothing.
std::vector<RigaRubrica> carica_rubrica(bool clienti);

// Fills the sheet: row 1 the captions, then one row a list row, every cell a
// text with "&&" back to "&"; columns 1 to 13 fitted over the rows written;
// row 1 column 1 the current cell.
void rubrica_su_foglio(const std::vector<RigaRubrica>& righe, FoglioDati& foglio);

}  // namespace tarvo
