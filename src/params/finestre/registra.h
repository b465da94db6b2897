// The windows of the parameters area in the window registry.
#pragma once

namespace tarvo {

// Registers the parameters, the counters, the about box and the advertising
// pages under the names the menus use ("Parges", "PROGRES", "ABOUT",
// "INFO1", "INFO3").
void registra_finestre_params();

}  // namespace tarvo
