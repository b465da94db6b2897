// The character-grid layouts as their designer keeps them: the field-code
// lists it offers, the insertion of a code at the end of a row, the record
// made from what the designer shows, and the list, read, save and deletion
// of the layouts in the global archive "modulo".
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "core/record/moduli.h"

namespace tarvo::documenti {

// Bounds of a layout's four counts.
constexpr int MASSIMO_COLONNE_MODULO = 150;
constexpr int MASSIMO_RIGHE_TESTA = 50;
constexpr int MASSIMO_RIGHE_CENTRALI = 80;
constexpr int MASSIMO_RIGHE_CODA = 50;

// The entries of the code lists, in code order: every field code with a
// label, but the two quantities in letters. An entry is the label padded
// with blanks to 46 characters, the code in columns 47 to 51, a blank and
// the width as two digits in parentheses in columns 53 to 56
// ("Ragione sociale (propria azienda)" + 13 blanks + "[001] (40)").
QStringList voci_codici();

// The same entries sorted by their text, that is by label, letter case
// aside.
QStringList voci_codici_per_descrizione();

// The row with the code of a list entry appended: the code (columns 47 to
// 51 of the entry), then as many blanks as its width (columns 54-55) less 5;
// the whole cut to `limite` characters when `limite` is above 0. A text that
// is no entry leaves the row unchanged.
QString inserisci_codice(const QString& riga, const QString& voce, int limite);

// What the designer shows, as it is stored: the four counts, the body-row
// template ("  " when empty) and head and tail rows 1..50 (" " when empty);
// element 0 of the rows is not used.
struct GrigliaModulo {
  int colonne = 0;
  int righe_testa = 0;
  int righe_centrali = 0;
  int righe_coda = 0;
  QString riga_centrale;
  std::array<QString, RIGHE_MODULO + 1> testa;
  std::array<QString, RIGHE_MODULO + 1> coda;
};
RecModulo componi_modulo(const GrigliaModulo& g);

// The key of a typed name: blanks at both ends removed, at most 40
// characters. The document print finds a layout by the name the layout
// choice holds, trimmed, so a name is never stored with blanks around it.
QString nome_modulo(const QString& digitato);

// Every stored layout's name, in key order. Nothing when the archive would
// not open or a read of the walk failed (told): a list cut short is never
// offered as the whole one.
[[nodiscard]] std::optional<QStringList> elenca_moduli();

// The layout of the typed name; nothing when the name is empty, not stored
// or its read fails (the failure is told under its archive).
std::optional<RecModulo> leggi_modulo(const QString& nome_digitato);

enum class EsitoModulo {
  Registrato,
  NomeMancante,   // empty name, or only blanks: nothing written
  ValoreErrato,   // a count outside its range: nothing written
  Rinunciato,     // the user did not answer Yes: nothing changed
  Fallito,        // the archive could not be opened or written (reported)
};

// Stores the layout under the typed name (nome_modulo) with add-or-replace,
// in one registration. Refuses an empty name and counts outside 1..150,
// 1..50, 1..80, 1..50 with a beep. An existing layout of that name is
// replaced only after an explicit Yes to "Il modulo risulta già registrato.
// Vuoi sovrascrivere?". `nuovo` (when given) tells whether the name was not
// stored before. A failed write is reported (operation 4, archive 23,
// position 1480) and leaves the archive as it was.
[[nodiscard]] EsitoModulo registra_modulo(const QString& nome_digitato, const RecModulo& m, bool* nuovo = nullptr);

// Deletes the layout of the typed name after an explicit Yes to "Conferma
// cancellazione del modulo selezionato", in one registration. An empty name
// does nothing; a name not stored is no failure; a failed deletion is
// reported (operation 6, archive 23) and leaves the layout stored.
[[nodiscard]] EsitoModulo cancella_modulo(const QString& nome_digitato);

}  // namespace tarvo::documenti
