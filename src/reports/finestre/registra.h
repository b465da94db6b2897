// The windows of the account reports, registered with the window registry.
#pragma once

namespace tarvo {

void registra_finestre_reports();

}  // namespace tarvo
