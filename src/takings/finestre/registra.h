// Registers the windows of the daily takings and of the deferred-VAT sales
// with the window registry under the names the menus, the toolbar and the
// journal review use.
#pragma once

namespace tarvo {

void registra_finestre_takings();

}  // namespace tarvo
