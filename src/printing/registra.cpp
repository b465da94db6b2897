#include "printing/registra.h"

#include "printing/foglio.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_printing() {
  registra_finestra("Foglio", [] { return &apri_foglio(false); });
}

}  // namespace tarvo
