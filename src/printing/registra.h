// The printing windows in the window registry.
#pragma once

namespace tarvo {

// Registers the spreadsheet window "Foglio", a child window of the main
// window (the preview ANTEP is shown by the reports themselves).
void registra_finestre_printing();

}  // namespace tarvo
