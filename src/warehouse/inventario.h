// The inventory (STAINV): the stock of the articles valued by one of four
// methods.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "warehouse/stampe_magazzino.h"

namespace tarvo {

struct RecArticolo;
namespace stampa {
class Report;
}

enum class MetodoInventario {
  UltimoPrezzo = 1,     // last purchase price (0 when below 0)
  MedioAcquisto = 2,    // load value / loaded quantity
  MedioVendita = 3,     // unload value / unloaded quantity
  CostoMedioPonderato = 4,  // (initial value + load value) / (initial stock + loaded quantity)
};

struct RigaInventario {
  QString codice, descrizione;
  double esistenza = 0;
  double unitario = 0;  // the unit value of the method, not rounded
  double valore = 0;    // stock x unit value, rounded to the cent (halves up)
};

// The line of article `a` by method `m`: the unit value (0 when the method's
// divisor is 0) and the value, stock times unit value rounded to the cent.
// Reads nothing.
RigaInventario valuta_articolo(const RecArticolo& a, MetodoInventario m);

// The lines of the articles of archive 14 in code order that pass `filtro`,
// are not of the category "**********" and, with `solo_positive`, have stock
// above 0. A failed open is reported by apri_magazzino, a failed read
// (operation 5, archive 14, position 2208); either gives none. Writes nothing.
[[nodiscard]] std::optional<std::vector<RigaInventario>> calcola_inventario(const FiltroArticoli& filtro, bool solo_positive,
                                                              MetodoInventario m);

// Prints the lines on `r` (opened here): on every page the 95-macron rule,
// "Data: " `data_stampa`, 8 blanks and "INVENTARIO DI MAGAZZINO " (method 4:
// "INVENTARIO DI MAGAZZINO (al costo medio ponderato)"), the company of
// dataz_lettura, the rule and the method's header; the lines (code 14,
// description 31, stock 15, value 17; method 4: 14, 30, stock 14, unit value
// 14, value 14; texts cut, numbers whole), the page test before every line
// but the first; then the rule and the totals (after 45 blanks: stock in 15,
// value in 17; method 4: after 44, stock in 14, value in 28), each the sum of
// the figures as printed.
void stampa_inventario(const std::vector<RigaInventario>& righe, MetodoInventario m, const QString& data_stampa,
                       bool anteprima, int orientamento, stampa::Report& r);

}  // namespace tarvo
