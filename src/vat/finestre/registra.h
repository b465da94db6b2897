// The windows of the VAT area in the window registry.
#pragma once

namespace tarvo {

// Registers "rtiva", "vistiva", "VIVA", "REGCRED", "RIEPCORR" and the register prints
// "STRIV", "STRIA", "STRIC".
void registra_finestre_vat();

}  // namespace tarvo
