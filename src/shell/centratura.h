// Placement of a window on load: centred horizontally, and vertically at the
// given fraction of the free screen height (8 for one eighth, 2 for centred).
#pragma once

class QWidget;

namespace tarvo {

void centra_finestra(QWidget* w, int divisore_altezza, int scarto = 0);

}  // namespace tarvo
