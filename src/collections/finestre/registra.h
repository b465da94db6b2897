#pragma once

namespace tarvo {

// Registers the windows of collections and payments with the window registry.
void registra_finestre_collections();

}  // namespace tarvo
