// Every window of the program, registered by area under the names the menus
// use. The program calls it once at start; the tests that walk every window
// call it too, so a window an area registers is in both.
#pragma once

namespace tarvo {

void registra_finestre_programma();

}  // namespace tarvo
