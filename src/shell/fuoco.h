// The focus of a window's fields.
#pragma once

class QWidget;

namespace tarvo {

// Puts the focus on `w` once the current event is over, so that a field
// whose value was refused as it was left gets it back after the change of
// focus under way; nothing when `w` is gone by then.
void rimetti_focus(QWidget* w);

}  // namespace tarvo
