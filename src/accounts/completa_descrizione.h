// Completion of the description typed in a registration from the
// descriptions earlier registrations remembered (memorizza_descrizione),
// shared by every registration window's description field. The widget that
// carries it is accounts/finestre/campo_descrizione.h.
#pragma once

#include <QString>

#include "accounts/campo_conto.h"

namespace tarvo {

// Completion of a key typed in a description field of at most `massimo`
// characters. Acts only when the live parameter
// RecParametri.completamento_descrizioni is 1 and the caret stands at the
// end of the text; otherwise returns false and the field takes the key as
// usual. Backspace removes the last character (an empty text leaves it to
// the field); Tab, Enter and keys without a printable character are left to
// the field; a character beyond `massimo` too. Any other character is
// appended; from the third character on the remembered descriptions are
// searched: one equal to the text leaves it as typed; else the first that
// follows and begins with the text ignoring case is shown as stored (cut to
// `massimo`), the part after the typed text selected. Opens and closes the
// descriptions' archive; reports only what its open and close report.
bool completa_descrizione(int tasto, const QString& carattere, int massimo, StatoTesto& s);

}  // namespace tarvo
