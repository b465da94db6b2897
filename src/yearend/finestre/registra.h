// The windows of the year end and of the rebuild of the account totals,
// registered with the window registry.
#pragma once

namespace tarvo {

void registra_finestre_yearend();

}  // namespace tarvo
