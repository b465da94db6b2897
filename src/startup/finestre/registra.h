// The windows of the start-up area in the window registry.
#pragma once

namespace tarvo {

// Registers the company choice, the new company and the password windows
// under the names the menus use ("SCELTA", "APRIAZ", "PASSW", "PASS2"),
// each a window of its own over the main window.
void registra_finestre_startup();

}  // namespace tarvo
