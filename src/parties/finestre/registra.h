// Registers the customer and supplier windows with the window registry.
#pragma once

namespace tarvo {

void registra_finestre_parties();

}  // namespace tarvo
