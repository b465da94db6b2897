// The printing windows in the window registry.
#pragma once

namespace tarvo {

// Registers the spreadsheet window "Foglio", a child window of the main
// window, and its dialogs (the preview ANTEP is shown by the reports
// themselves), the character-grid layout designer "REGMOD", the graphic
// layout designer "REGMOD2", the character ruler "TRACMOD", the centimetre
// grid's dialog "REGMOD6" and the layout choice "SCELTAMO".
void registra_finestre_printing();

}  // namespace tarvo
