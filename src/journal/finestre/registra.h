// Registers the journal's windows with the window registry.
#pragma once

namespace tarvo {

void registra_finestre_journal();

}  // namespace tarvo
