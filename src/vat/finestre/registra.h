// The windows of the VAT area in the window registry.
#pragma once

namespace tarvo {

// Registers "rtiva", "vistiva", "VIVA", "REGCRED" and "RIEPCORR".
void registra_finestre_vat();

}  // namespace tarvo
