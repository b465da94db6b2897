/*
 * Gives the window registry a name and a function that supplies the window for each entry; the
 * dialog entries come from two functions of their own.
 */
#include "printing/registra.h"

#include "printing/dialoghi_foglio.h"
#include "printing/dialogo_pagina.h"
#include "printing/foglio.h"
#include "printing/regmod.h"
#include "printing/regmod2.h"
#include "printing/sceltamo.h"
#include "printing/tracmod.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_printing() {
  // Hands over the one existing spreadsheet window, or a new one not yet shown.
  registra_finestra("Foglio", [] { return &apri_foglio(false); });
  registra_dialoghi_foglio();
  registra_dialogo_pagina();
  registra_finestra("REGMOD", [] { return new REGMOD; });
  registra_finestra("REGMOD2", [] { return new REGMOD2; });
  registra_finestra("TRACMOD", [] { return new TRACMOD; });
  registra_finestra("REGMOD6", [] { return new REGMOD6; }, false);
  registra_finestra("SCELTAMO", [] { return new SCELTAMO; });
}

}  // namespace tarvo
