// The button row of the print windows: "OK" and "&Annulla" side by side.
#pragma once

#include <functional>

class QHBoxLayout;
class QWidget;

namespace tarvo {

// Builds "OK" (objectName "command1"), which runs `ok`, and "&Annulla"
// ("Command2"), which closes `finestra`, in one row that the caller places in
// its layout.
QHBoxLayout* riga_ok_annulla(QWidget* finestra, std::function<void()> ok);

}  // namespace tarvo
