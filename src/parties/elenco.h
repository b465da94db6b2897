// The parametric list of customers or suppliers: the columns the user ticks,
// printed as a character-grid report or loaded into the sheet.
#pragma once

#include <QString>
#include <array>

#include "parties/anagrafica.h"

namespace tarvo {

class FoglioDati;
namespace stampa {
class Report;
}

constexpr int NUMERO_COLONNE_ELENCO = 14;

// One column, in the order the list shows them.
struct ColonnaElenco {
  int casella;                   // index of its tick box Check2(n)
  const char* didascalia;        // caption of the tick box
  int larghezza;                 // room in a printed row
  int conteggio;                 // counted in the line width
  const char* intestazione;      // printed heading (padded to the room)
  const char* intestazione_foglio;
  bool saldo;                    // the final balance, a number
};

// The 14 columns in list order (boxes 0..9, 12, 13, 10, 11).
const std::array<ColonnaElenco, NUMERO_COLONNE_ELENCO>& colonne_elenco();

// The column of tick box n.
const ColonnaElenco& colonna_della_casella(int casella);

// Ticks by box index (Check2(0)..Check2(13)).
using SpunteElenco = std::array<bool, NUMERO_COLONNE_ELENCO>;

// The line width of the ticked columns (the balance counts 14).
int larghezza_elenco(const SpunteElenco& spunte);

// The text of column `c` of an account, as the sheet takes it.
QString valore_colonna(const ColonnaElenco& c, const RecPianoConti& r);

// Prints the list of the kind's accounts in name order, only those with a
// final balance other than zero when `solo_saldo`, as the line report `r`
// (opened here with the preview choice and the orientation given): heading
// block with `data` ("dd/mm/yyyy") and `ditta`, a new page when the line
// count passes stampa_righe_pagina, the rule and the total line at the end.
// A text longer than its column is cut to the column, so the columns after
// it stay in place; an amount is never cut. A read of the chart that fails
// is reported (read, archive 1, position 1180) and ends the list there,
// without its total: false then.
[[nodiscard]] bool stampa_elenco(const TipoParte& t, const SpunteElenco& spunte, bool solo_saldo, const QString& data,
                   const QString& ditta, bool anteprima, int orientamento, stampa::Report& r);

// Fills `foglio` with the same list: headings in row 2, one party a row from
// row 3, texts as texts and the balance as a number, the "#.##0,00" format
// on the data rows, widths fitted, row 1 column 1 active. No total. False
// when a read failed (reported as above): the sheet holds only a part.
[[nodiscard]] bool foglio_elenco(const TipoParte& t, const SpunteElenco& spunte, bool solo_saldo, FoglioDati& foglio);

}  // namespace tarvo
