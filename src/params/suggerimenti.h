// The marker file "sugg6.dat" in the data folder, which stops the window
// advertising the next version from showing after the company choice.
#pragma once

#include <QString>

namespace tarvo {

enum class ModoSuggerimenti {
  Modale,     // no marker file: the window is shown and waited for
  NonModale,  // a marker whose first item is not "n": shown without waiting
  Nessuno     // first item "n": not shown
};

// The marker's full name: dir_dati & "sugg6.dat".
QString file_suggerimenti();

// How the advertising window is to be shown, from the marker in dir_dati.
// The first item is the first line up to a comma, without blanks and quotes
// around it. A marker that exists but cannot be read, or whose check
// failed, counts as not "n".
ModoSuggerimenti modo_suggerimenti();

// Creates or overwrites the marker with the single line "n". False when the
// file could not be written (the window shows nothing about it).
[[nodiscard]] bool scrivi_marcatore_suggerimenti();

}  // namespace tarvo
