// The graphic layout files as the layout designer keeps them: the list of
// layouts, the save of a whole layout and its deletion.
#pragma once

#include <QStringList>
#include <optional>

#include "printing/documenti/grafico.h"

namespace tarvo::documenti {

// Each operation below first creates, empty, any of the three layout files
// that is missing.

// Every graphic layout's name, in key order. Nothing when the headers' file
// would not open or a read of the walk failed (told): a list cut short is
// never offered as the whole one.
[[nodiscard]] std::optional<QStringList> elenca_moduli2();

enum class EsitoModulo2 {
  Registrato,
  NomeMancante,  // "Non è stato inserito il nome del modulo"
  Rinunciato,    // the user did not answer Yes to the question
  Fallito,       // a read or write failed (reported); the files are as they were
};

// Stores a layout under the typed name (cut to 40 characters, blanks at both
// ends removed; a name of blanks is refused as a missing one). An existing
// layout of that name is replaced only after an explicit Yes to "Il modulo
// risulta già registrato. Vuoi sovrascrivere?". The header, the elements
// whose type is 1 (box) or 2 (line), renumbered 1..n in slot order, and the
// columns 1..`testata.colonne` (at most 30) replace every element and column
// the name had, in one registration: a failed write leaves the three files
// as they were. A read of the name's header that fails otherwise than "not
// found" is reported (reading, archive 37, position 8811) and nothing is
// written (Fallito). `nuovo` (when given) tells whether the name was surely
// not stored before.
[[nodiscard]] EsitoModulo2 registra_modulo2(const QString& nome_digitato, const ModuloGrafico& modulo,
                                            bool* nuovo = nullptr);

// Deletes the layout of the typed name (blanks at both ends removed), its
// header, elements and columns, in one registration, after an explicit Yes
// to both "Conferma cancellazione del modulo selezionato" and "Riconferma
// cancellazione". An empty name does nothing.
[[nodiscard]] EsitoModulo2 cancella_modulo2(const QString& nome_digitato);

}  // namespace tarvo::documenti
