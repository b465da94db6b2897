// The parametric article listing (STAPARM): the columns the user ticks, in
// print ("STAMPA MAGAZZINO ") or into the spreadsheet.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/record/magazzino.h"
#include "warehouse/stampe_magazzino.h"

namespace tarvo {

class FoglioDati;
namespace stampa {
class Report;
}

constexpr int NUMERO_COLONNE_PARAMETRICA = 29;

enum class CellaParametrica { Testo, Quantita, Prezzo, Listino1, Listino2 };

// One column of the listing, in print order.
struct ColonnaParametrica {
  int casella;                     // n of its box Check2(n)
  const char* didascalia;          // the box's caption
  const char* intestazione;        // the printed header (the lists' get the combo's text after it)
  const char* intestazione_foglio; // the sheet's header (the lists' likewise)
  int larghezza;
  CellaParametrica cella;
  bool somma;                      // the totals line sums it
};

// The 29 columns in print order (boxes 1..5, 7..11, 13..25, 31, 26..30).
const std::array<ColonnaParametrica, NUMERO_COLONNE_PARAMETRICA>& colonne_parametrica();

// What a run lists.
struct RichiestaParametrica {
  std::array<bool, 32> spunte{};   // by box number; 0, 6 and 12 unused
  QString listino1 = QStringLiteral(" 1"), listino2 = QStringLiteral(" 1");  // the combos' texts
  FiltroArticoli filtro;
  bool solo_esistenza = false;     // check20: only stock above 0
  double decimali_prezzo = 2;      // RecParametri.decimali_prezzo
};

// The sum of the widths of the ticked boxes (400 with every box).
int larghezza_parametrica(const std::array<bool, 32>& spunte);

// The pattern of the price-list cells by the price decimals: "###,###,##0.00"
// up to 2, "##,###,##0.000", "#,###,##0.0000", "###,##0.00000" from 5.
QString formato_listino_parametrica(double decimali);

// The price list a combo's text names: its number rounded to a whole, none
// outside 0..50.
std::optional<int> numero_listino(const QString& testo_combo);

// Reads the articles of archive 14 in code order that pass the filters, are
// not of the category "**********" and, with solo_esistenza, have stock above
// 0. A failed open is reported by apri_magazzino, a failed read (operation 5,
// archive 14, position 2204); both give none. Writes nothing.
[[nodiscard]] std::optional<std::vector<RecArticolo>> leggi_articoli_parametrica(const RichiestaParametrica& q);

// Prints the listing of the articles read on `r` (opened here): on every page
// the rule of max(width, 70) macrons, "Data: " `data_stampa`, 8 blanks and
// "STAMPA MAGAZZINO ", the company of dataz_lettura, the rule and the ticked
// headers; one line per article (texts cut to their column, numbers whole
// and right-aligned), the page test after each; then the rule and the
// unlabelled totals line (the fourteen sum columns' totals, each the sum of
// the figures as printed, where ticked; blanks elsewhere).
void stampa_parametrica(const RichiestaParametrica& q, const std::vector<RecArticolo>& articoli,
                        const QString& data_stampa, bool anteprima, int orientamento, stampa::Report& r);

// Fills `foglio` with the same articles: the sheet headers of the ticked
// columns from column 1 in row 2, one article a row from row 3 with texts
// whole and numbers as stored (a list outside 0..50 leaves its cell empty),
// then row 2 in "ARIAL" 10 bold, "#.##0,00" over rows 1..last + 1 and
// columns 1..n + 1, the widths fitted over rows 1..last, cell (1, 1) active.
// No ticked box: no cell.
void foglio_parametrico(const RichiestaParametrica& q, const std::vector<RecArticolo>& articoli, FoglioDati& foglio);

}  // namespace tarvo
