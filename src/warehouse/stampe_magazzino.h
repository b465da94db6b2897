// What the warehouse reports share: the article filters of their windows,
// the category that some of them leave out, the walk of every article read
// before anything is printed, and the totals summed as printed.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "core/base/valuta.h"

namespace tarvo {

struct RecArticolo;

// Articles of this category are left out of the movement reports, the
// parametric listing and the inventory.
inline const QString CATEGORIA_ESCLUSA = QStringLiteral("**********");

// The three filter fields "Categoria:", "Campo libero 1:", "Campo libero 2:".
struct FiltroArticoli {
  QString categoria, libero1, libero2;

  // True when every filled field equals its article field as a whole text,
  // upper and lower case alike, with no trimming. Reads nothing.
  bool passa(const RecArticolo& a) const;
};

// The text of a number put in a column: the pattern's text right-aligned in
// `larghezza`, whole when longer (the line is pushed, never cut).
QString numero_in_colonna(double valore, const QString& modello, int larghezza);
// A text left-aligned in `larghezza`, cut when longer.
QString testo_in_colonna(const QString& testo, int larghezza);

// A figure as a printed total adds it: rounded half up to the cents shown.
Valuta cent_stampati(double valore);

// Hands every article of archive 14 to `prendi`, in code order. Opens and
// closes archive 14 (apri_magazzino reports a failed open at its own
// position). A read that fails other than at the end is reported (operation
// 5, archive 14, `posizione`) and ends the walk. True when the walk reached
// the end; false after a failed open or read, `prendi` having seen the
// articles read before. Writes nothing.
[[nodiscard]] bool percorri_articoli(int16_t posizione, const std::function<void(const RecArticolo&)>& prendi);

}  // namespace tarvo
