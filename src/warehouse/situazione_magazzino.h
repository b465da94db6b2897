// The stock at a date (SITMAG): every article's stock recomputed from its
// initial stock and its movements dated up to a chosen day.
#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "warehouse/stampe_magazzino.h"

namespace tarvo {

namespace stampa {
class Report;
}

struct RigaSituazione {
  QString codice;
  double iniziale = 0, carico = 0, reso_clienti = 0, scarico = 0, reso_fornitori = 0;
  double esistenza = 0;  // iniziale + carico + reso_clienti - scarico - reso_fornitori
};

// The sums of the movements dated up to `limite` ("yyyymmdd", included), by
// exact article code ("a1" and "A1" apart): "ca" loads, "rc" customer
// returns, "sc" and "sg" unloads, "rf" supplier returns; other types count
// nothing. One read of the open movement archive `h` in primary-key order.
// False, after reporting it (operation 5, archive 15, position 2207), when a
// read fails other than at the end.
using SommeMovimenti = QHash<QString, RigaSituazione>;
[[nodiscard]] bool somma_movimenti_alla_data(int16_t h, const QString& limite, SommeMovimenti& somme);

// The rows of the articles of archive 14 in code order that pass `filtro`
// (no category left out, no stock filter), each with its stock at `limite`.
// Counts the articles first and tells `avanzamento` the count (letti -1),
// then each article read. Opens archives 14 and 15 once each and closes
// them; a failed open is reported by its procedure, a failed read of the
// articles at operation 5, archive 14, position 2206; either gives none.
// Writes nothing.
[[nodiscard]] std::optional<std::vector<RigaSituazione>> calcola_situazione(
    const FiltroArticoli& filtro, const QString& limite, const std::function<void(int letti, int totale)>& avanzamento = {});

// Prints the rows on `r` (opened here): on every page the 95-macron rule,
// "Data: " `data_stampa`, 10 blanks, "MAGAZZINO AL " and `data_mostrata`, the
// company of dataz_lettura, the rule and the 95-character header; a line per
// row (code in 13, cut; the six figures "###,###,##0.00" in 14, 14, 13, 14,
// 13, 14, whole) with the page test after it; then the rule and the totals
// line (13 blanks, the sums of the figures as printed). No page number.
void stampa_situazione(const std::vector<RigaSituazione>& righe, const QString& data_mostrata,
                       const QString& data_stampa, bool anteprima, int orientamento, stampa::Report& r);

}  // namespace tarvo
