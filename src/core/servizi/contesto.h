// The whole working context in one reset: what a new start of the program
// would find before the data folder is read.
#pragma once

#include <functional>

namespace tarvo {

// Closes every archive (an open transaction is rolled back), sets every
// archive handle to 0, empties every record buffer (with the key it was
// read under), puts the globals, the balance-check arrays, the message-box
// state and the lock-wait bound back to their start values, then runs every
// reset registered with registra_azzeramento. Refuses nothing; the tests
// call it before every test.
void azzera_contesto();

// Adds the reset of state kept outside the core (an area's own globals) to
// azzera_contesto; call it from a static initializer of the file that owns
// the state.
void registra_azzeramento(std::function<void()> azzeramento);

}  // namespace tarvo
