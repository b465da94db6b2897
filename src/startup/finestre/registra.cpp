/*
 * Ties four window names to lambdas that build the dialogs. Each lambda reads
 * MDIForm1::principale() when it runs, not at registration, so the parent is the main window of
 * that moment.
 */
#include "startup/finestre/registra.h"

#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "startup/finestre/aprirz.h"
#include "startup/finestre/pass.h"
#include "startup/finestre/scelta.h"

namespace tarvo {

void registra_finestre_startup() {
  registra_finestra("SCELTA", [] { return new SCELTA(MDIForm1::principale()); }, false);
  registra_finestra("APRIAZ", [] { return new APRIAZ(MDIForm1::principale()); }, false);
  registra_finestra("PASSW", [] { return new PASSW(MDIForm1::principale()); }, false);
  registra_finestra("PASS2", [] { return crea_pass2(MDIForm1::principale()); }, false);
}

}  // namespace tarvo
