// The windows of the due dates and the payment conditions in the window
// registry.
#pragma once

namespace tarvo {

// Registers "REGSCA", "VARSCA", "VISSCA", "STSCAD", "REGPAG" and "REGPAG2".
void registra_finestre_duedates();

}  // namespace tarvo
