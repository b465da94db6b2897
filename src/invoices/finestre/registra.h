// Registers the invoice windows with the window registry under the names the
// menus, the toolbar and the journal review use.
#pragma once

namespace tarvo {

void registra_finestre_invoices();

}  // namespace tarvo
