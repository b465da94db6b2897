// The layout chosen per kind of document, as the choice window keeps it:
// the rows of the window, the entries every list offers (the character-grid
// layouts, then the graphic ones), the company's stored choice and its save
// as record "1" of "ssmod", which the document print reads.
#pragma once

#include <QStringList>
#include <array>
#include <optional>

#include "core/record/moduli.h"
#include "core/record/ricerca.h"

namespace tarvo::documenti {

// One row of the choice window, top to bottom: the field of RecSceltaModulo
// it fills (the print code's slot + 1), the index of its label in `Label1`
// (the slot) and of its list in `combo1`, and the label's text.
struct RigaSceltaModulo {
  int campo;
  int etichetta;
  int lista;
  const char* testo;
};
constexpr int RIGHE_SCELTA_MODULI = 11;
const std::array<RigaSceltaModulo, RIGHE_SCELTA_MODULI>& righe_scelta_moduli();

// The entries every list offers: "tipo 1 - " & the name of each layout of
// "modulo", then "tipo 2 - " & the name of each graphic layout, each part in
// key order. Nothing when either list could not be read whole (told there):
// a part of the layouts is never offered as all of them.
[[nodiscard]] std::optional<QStringList> voci_scelta_moduli();

// The company's choice, record "1" of "ssmod", into `scelta`: found, the
// record; not there, every field empty (a company that never stored one);
// failed (a failed open or read, told), `scelta` as it was.
[[nodiscard]] Ricerca leggi_scelta_moduli(RecSceltaModulo& scelta);

// The entry a list selects for a stored field: the last entry equal to it,
// letter case included; -1 when none is (an empty field, a layout no longer
// there).
int voce_scelta(const QStringList& voci, const QString& campo);

// Stores the choice as record "1" of "ssmod", added or replaced whole: the
// fields of the window's rows take theirs from `scelta`, every other field
// (the codes "bp" and "bb", fields 14..26) is written empty. False when it
// was not stored: a failed open is reported by the open, a failed write with
// operation 4, archive 24, position 1482, and the stored record stays as it
// was. A failed close is reported too.
[[nodiscard]] bool registra_scelta_moduli(const RecSceltaModulo& scelta);

}  // namespace tarvo::documenti
