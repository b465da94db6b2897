// Registers the windows of backup and restore with the window registry.
#pragma once

namespace tarvo {

void registra_finestre_maintenance();

}  // namespace tarvo
