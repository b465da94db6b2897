// Placement of a window on load: centred horizontally, and vertically at the
// given fraction of the free screen height (8 for one eighth, 2 for centred).
#pragma once

class QSize;
class QWidget;

namespace tarvo {

void centra_finestra(QWidget* w, int divisore_altezza, int scarto = 0);

// A window shown as a child of the main window's area: its frame
// `cornice`, of the area's size `area`, takes the place that centra_finestra
// asked for the window, inside the area. Nothing for a window that did not ask.
void centra_in_area(QWidget* cornice, const QWidget& finestra, const QSize& area);

inline constexpr char PROPRIETA_DIVISORE[] = "tarvo_divisore_altezza";
inline constexpr char PROPRIETA_SCARTO[] = "tarvo_scarto";

}  // namespace tarvo
