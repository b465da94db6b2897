// What the read-only article windows show: the article list (ELMAG), the
// article card (VISMAG) and the card's monthly statistics of the working
// year and the previous one.
#pragma once

#include <QMap>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/archivi/catalogo.h"  // anno_precedente
#include "warehouse/ricerca_articoli.h"

namespace tarvo {

class FoglioDati;
struct RecArticolo;

// --- Article list ---------------------------------------------------------

// The eight column headers of the list.
const std::array<QString, 8>& intestazioni_elenco_articoli();

// The rows of the list: every article of archive 14 in code order (ordine 1)
// or description order (ordine 2), each with code, description, stock and
// availability ("#,##0.00"), the price of list `imp.listino` (by the price
// decimals: "#,##0.00" up to 2, then 3 to 5 decimals), category and the two
// free fields. Opens and closes archive 14; a failed open (reported) or a
// read error ends the list with the rows read so far.
std::vector<std::array<QString, 8>> righe_elenco_articoli(const ImpostazioniElenco& imp);

// Whether column `colonna` (0-based) of the list holds numbers (stock,
// availability, price): those sort by value, the others by text.
bool colonna_numerica_elenco(int colonna);
// The ordering of two cells of a column: by value for the numeric columns
// (an empty cell as 0), by text otherwise.
bool precede_cella_elenco(int colonna, const QString& a, const QString& b);

// --- Article card ---------------------------------------------------------

// The texts of the card's value labels for article `a`, by the labels'
// names: "Label2".."Label26" as stored, the quantities "###,###,##0.00",
// the values "##,###,##0.00", last and average prices and "listino(1)".."
// listino(50)" by the price decimals (2 when 0), the dates "dd/mm/yyyy" or
// empty. The averages are the load value over the load quantity and the
// unload value over the unload quantity, 0 when the quantity is 0.
QMap<QString, QString> testi_scheda_articolo(const RecArticolo& a);

// The code of the article after (`successivo`) or before `codice` in code
// order; none at either end or when archive 14 cannot be read. An empty or
// unknown code starts from the first article going forward. Opens and
// closes archive 14.
[[nodiscard]] std::optional<QString> articolo_adiacente(const QString& codice, bool successivo);

// --- Monthly statistics ---------------------------------------------------

enum class Statistica { Venduto, Acquistato };

// Net monthly figures; elements 1..12 are January..December, 0 unused.
struct FigureMensili {
  std::array<double, 13> quantita_mese{};
  std::array<double, 13> valore_mese{};
};

// Adds to `f` the movements of the open movement archive `h` whose article
// code is exactly `codice` ("A1" and "a1" are two articles): sold counts
// "sc" less "rc", bought "ca" less "rf"; month from characters 5-6 of the
// date, other months and types not counted. Reads the article-code index
// from the first movement of that code (letter case aside) to the first of
// another. A read that fails is told, leaves `f` empty and answers false.
[[nodiscard]] bool somma_movimenti_articolo(int16_t h, const QString& codice, Statistica s, FigureMensili& f);

// The figures of the working year (archive 15, opened and closed, a failed
// open reported) and of the previous year (the company's movement archive
// one year earlier, opened on its own) for article `codice`. A previous year
// whose archive is not there gives zeros and no message; one that is there
// and does not open gives zeros, told with its reason and its file
// (segnala_altro_anno_non_aperto: "... le cifre dell'anno <anno> non sono
// mostrate."). An empty code gives zeros.
struct StatisticaArticolo {
  FigureMensili anno;
  FigureMensili precedente;  // quantita_mese_prec and valore_mese_prec
};
StatisticaArticolo statistica_articolo(const QString& codice, Statistica s);

// The 13 texts of a quantity column and of a value column (row 13 the
// totals): quantities "##,###,###,###", values "##,###,##0.00", 0 empty.
struct ColonneStatistica {
  std::array<QString, 13> quantita;
  std::array<QString, 13> valore;
};
ColonneStatistica testi_statistica(const FigureMensili& f);

// The 12 points of one chart series: the quantities, or the values in
// thousands of euro.
std::array<double, 12> punti_grafico(const FigureMensili& f, bool valori);

// The three-letter month labels of the chart ("Gen".."Dic").
std::array<QString, 12> mesi_grafico();

// The copy of the statistics table into the sheet: title in (1,1), the years
// in row 3, the column heads in row 4, the months and the shown texts in rows
// 5..17 (17 the totals), then the formats (totals' top border, number
// format, alignment, centred heads and years, fitted widths) and the cell
// (2,1) active.
void foglio_statistica(FoglioDati& foglio, Statistica s, const QString& codice, const QString& descrizione,
                       const QString& anno, const QString& anno_prec, const ColonneStatistica& questo,
                       const ColonneStatistica& prec);

}  // namespace tarvo
