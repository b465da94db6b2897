/*
 * Registers the window factory "ETIC", which allocates a new ETIC on each call.
 */
#include "labels/finestre/registra.h"

#include "labels/finestre/etic.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_labels() {
  registra_finestra("ETIC", [] { return new ETIC; });
}

}  // namespace tarvo
