// Registers the windows of the chart of accounts with the window registry.
#pragma once

namespace tarvo {

void registra_finestre_accounts();

}  // namespace tarvo
