// The focus of a window's fields.
#pragma once

class QWidget;

namespace tarvo {

// Puts the focus on `w` once the current event is over, so that a field
// whose value was refused as it was left gets it back after the change of
// focus under way; nothing when `w` is gone by then.
void rimetti_focus(QWidget* w);

// Cuts every connection from the window's fields to the window itself. A
// window calls it from its destructor: the field that holds the focus loses
// it while the window goes, and its handler must not run on a window half
// destroyed. Connections to other objects stay.
void scollega_campi(QWidget* finestra);

}  // namespace tarvo
