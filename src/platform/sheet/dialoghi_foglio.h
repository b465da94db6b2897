// What the sheet's dialogs read from the sheet when they open and apply to it
// when confirmed: row height or column width, number format, sort. (The
// print settings are the sheet's own `stampa` fields, read and written as
// they are.)
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/sheet/foglio_dati.h"

namespace tarvo {

// ---- row height or column width (misura_foglio: 1 row height, 2 column width)

inline constexpr double MISURA_FOGLIO_MASSIMA = 32000;

struct MisuraFoglio {
  QString titolo;     // "Altezza riga" or "Larghezza colonna"
  QString etichetta;  // " Altezza" or "Larghezza"
  double valore = 0;  // of the selection's first row or first column
};

// The dialog's texts and the size it shows, for `misura` 1 or 2; empty texts
// and 0 for any other value.
MisuraFoglio leggi_misura_foglio(const FoglioDati& foglio, int16_t misura);

// The size typed capped at MISURA_FOGLIO_MASSIMA (what the field shows then).
double limita_misura_foglio(double valore);

// Applies a confirmed size: the capped value rounded to a whole number
// (halves to the even neighbour) becomes the height of every row of the
// selection (`misura` 1) or the width of every column (2). Any other
// `misura` changes nothing. The sheet keeps its own limits on sizes.
void applica_misura_foglio(FoglioDati& foglio, int16_t misura, double valore);

// ---- number format

// The formats offered, in their order: "general", "#", "0,0", "0,00",
// "0,000", "#.###", "#.##0,0", "#.##0,00".
const QStringList& formati_numero_foglio();
// The number format of the selection as the dialog shows it ("general" for
// a cell without a format of its own).
QString formato_numero_mostrato(const FoglioDati& foglio);

// ---- sort

// The key list: the numbers from `da` to `a`, each with one leading blank.
QStringList chiavi_ordinamento(int da, int a);
// The keys listed when the dialog opens (1 to the selection's last column),
// after "Per riga" (the selection's columns) and after "Per colonna" (its
// rows).
QStringList chiavi_iniziali(const AreaFoglio& s);
QStringList chiavi_per_riga(const AreaFoglio& s);
QStringList chiavi_per_colonna(const AreaFoglio& s);

// Sorts the selection by rows (`per_righe`) or by columns on the key typed or
// chosen: its text read as a number and rounded to a whole number (halves to
// the even neighbour), its sign changed when `decrescente`. False, the sheet
// unchanged, when the sheet refuses the key.
[[nodiscard]] bool applica_ordinamento(FoglioDati& foglio, bool per_righe, bool decrescente, const QString& chiave);

}  // namespace tarvo
