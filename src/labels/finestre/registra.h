// The labels window, registered with the window registry.
#pragma once

namespace tarvo {

void registra_finestre_labels();

}  // namespace tarvo
