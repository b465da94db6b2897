/*
 * Ties each window name to a function that builds the window, so that other code can open it by
 * name without including its class, as BACK2 does with "SCANN2".
 */
#include "maintenance/finestre/registra.h"

#include "maintenance/finestre/back1.h"
#include "maintenance/finestre/back2.h"
#include "maintenance/finestre/cancella.h"
#include "maintenance/finestre/duplica.h"
#include "maintenance/finestre/copiapc.h"
#include "maintenance/finestre/regdati.h"
#include "maintenance/finestre/scann2.h"
#include "maintenance/finestre/vall2.h"
#include "shell/registro_finestre.h"

namespace tarvo {

// The functions capture nothing and build a window without a parent when called, not at
// registration. The names must match those passed to apri_finestra_per_nome, letter case included.
void registra_finestre_maintenance() {
  registra_finestra("BACK1", [] { return new BACK1; }, false);
  registra_finestra("BACK2", [] { return new BACK2; }, false);
  registra_finestra("SCANN2", [] { return new SCANN2; }, false);
  registra_finestra("cancella", [] { return new cancella; }, false);
  registra_finestra("DUPLICA", [] { return new DUPLICA; }, false);
  registra_finestra("VALL2", [] { return new VALL2; }, false);
  registra_finestra("REGDATI", [] { return new REGDATI; }, false);
  registra_finestra("copiapc", [] { return new copiapc; }, false);
}

}  // namespace tarvo
