// Numbered blank sheets for the account books (NUMERAZ): one page per sheet
// number, each with up to four heading lines, the number printed on the first
// line after a chosen column, optionally as working year "/" number.
#pragma once

#include <QString>

namespace tarvo {

namespace stampa {
class Superficie;
}

struct NumerazioneFogli {
  QString riga1 = {};                 // heading lines as typed
  QString riga2 = {};
  QString riga3 = {};
  QString riga4 = {};
  double iniziale = 0;                 // first sheet number
  double finale = 0;                   // last sheet number
  double colonna = 0;                  // the number follows this column of line 1
  double righe_vuote = 0;              // empty lines before line 1 (rounded)
  bool con_anno = false;               // anno_lavoro & "/" before the number
};

// The first failed check of a run, as the window shows it (empty when the
// run may print): initial number 0, final number 0, final before initial,
// column 0, column not past the first line without its outer blanks.
QString controlla_numerazione(const NumerazioneFogli& n);

// Prints one page per number from `iniziale` to `finale` straight to the
// printer of the surface (no preview): the empty lines, line 1 as typed with
// blanks up to the column and the number ("###"), lines 2..4 as typed (an
// empty one an empty line). The caller has run controlla_numerazione.
void stampa_numerazione_fogli(const NumerazioneFogli& n, stampa::Superficie& s);

}  // namespace tarvo
