// The nine rows of an invoice or credit note (counter-account, taxable
// amount, VAT code, VAT amount), the VAT of a row, the document total and
// the groupings by counter-account and by VAT code that the posting writes.
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "core/base/valuta.h"

namespace tarvo::fatture {

constexpr int RIGHE_GRIGLIA = 9;

struct RigaFattura {
  QString contropartita;  // account name, as typed
  double imponibile = 0;
  QString codice_iva;     // as typed
  double importo_iva = 0;
};
using Griglia = std::array<RigaFattura, RIGHE_GRIGLIA>;

// The VAT of a taxable amount at a rate in percent, half up to the cent:
// the taxable amount is taken to four decimals, the product rounded to four
// decimals as the currency type does, then half a cent added and the result
// cut down to the cent (so a negative half rounds towards zero:
// -10.25 at 10 % gives -1.02).
Valuta iva_riga(double imponibile, double aliquota);

// The document total: the taxable and VAT amounts of the nine rows summed in
// the currency type.
Valuta totale_righe(const Griglia& righe);

// The difference between the typed total and the rows, both in the currency
// type, made a whole number of cents (half up) and without sign; zero when
// they balance. An amount below half a cent balances.
Valuta sbilancio(double totale, const Griglia& righe);

// Text of an amount cell as the grid shows it and the kept rows store it:
// empty for 0, else "###,###,##0.00" with the Italian separators.
QString testo_importo(double importo);
// The amount such a text holds ("1.234,56" -> 1234.56); an empty text is 0.
double importo_da_testo(const QString& testo);

// One counter-account of the posting with the taxable sum of its rows.
struct GruppoContropartita {
  QString nome;
  Valuta imponibile;
};
// One VAT code of the register with its taxable and VAT sums.
struct GruppoIva {
  QString codice;
  Valuta imponibile;
  Valuta imposta;
};

// Rows grouped by the exact text of their counter-account (case included),
// in the order of first appearance; rows with an empty counter-account are
// left out.
std::vector<GruppoContropartita> raggruppa_contropartite(const Griglia& righe);
// Rows grouped by the exact text of their VAT code, in the order of first
// appearance; rows with an empty code are left out.
std::vector<GruppoIva> raggruppa_codici_iva(const Griglia& righe);

}  // namespace tarvo::fatture
