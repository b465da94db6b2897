// The list of the windows registered with the window registry, for the tests
// that walk every window of the program.
#pragma once

#include <QStringList>

namespace tarvo {

// The names of every registered window, in alphabetical order.
QStringList finestre_registrate();

}  // namespace tarvo
