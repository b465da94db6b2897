// Articles under minimum stock (STASCOR): those whose available quantity is
// below a minimum stock other than 0, with the quantity that is missing.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "warehouse/stampe_magazzino.h"

namespace tarvo {

namespace stampa {
class Report;
}

struct ArticoloSottoScorta {
  QString codice, descrizione;
  double mancante = 0;  // minimum stock less the available quantity, above 0
};

// The shortfall of an article, when it is listed: minimum stock not 0 and the
// available quantity below it (compared to four decimals, as the figures are
// kept); the minimum less the available quantity.
std::optional<double> mancanza_scorta(double disponibilita, double scorta_minima);

// Reads the articles of archive 14 in code order that pass `filtro` and are
// under their minimum stock, the category "**********" included. A failed
// open is reported by apri_magazzino, a failed read (operation 5, archive 14,
// position 2205); both give none. Writes nothing.
[[nodiscard]] std::optional<std::vector<ArticoloSottoScorta>> leggi_articoli_sotto_scorta(const FiltroArticoli& filtro);

// Prints them on `r` (opened here): on every page the 65-macron rule, "Data: "
// `data_stampa`, 8 blanks and "ARTICOLI FUORI SCORTA  Magazzino: ", the
// company of dataz_lettura, the rule and the 59-character header; one line
// per article (code in 14 and description in 31, cut; the shortfall
// "###,###,##0.00" in 14, whole) with the page test after it; then the rule
// and "Totale: " with the sum of the shortfalls as printed.
void stampa_fuori_scorta(const std::vector<ArticoloSottoScorta>& articoli, const QString& data_stampa,
                         bool anteprima, int orientamento, stampa::Report& r);

}  // namespace tarvo
