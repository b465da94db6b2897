// The windows of the agenda and the notes, registered with the window
// registry, and their archives shipped with the program.
#pragma once

namespace tarvo {

void registra_finestre_office();

}  // namespace tarvo
