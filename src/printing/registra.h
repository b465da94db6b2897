// The printing windows in the window registry.
#pragma once

namespace tarvo {

// Registers the spreadsheet window "Foglio", a child window of the main
// window (the preview ANTEP is shown by the reports themselves), the
// character-grid layout designer "REGMOD", the character ruler "TRACMOD"
// and the centimetre grid's dialog "REGMOD6".
void registra_finestre_printing();

}  // namespace tarvo
