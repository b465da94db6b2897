/*
 * Gives the shell a factory for each window under the name used to open it, so nothing is built
 * until a factory runs; suggestions go through a separate callback that receives the parent.
 */
#include "params/finestre/registra.h"

#include "params/finestre/about.h"
#include "params/finestre/finestre_info.h"
#include "params/finestre/parges.h"
#include "params/finestre/progres.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_params() {
  imposta_suggerimenti([](QWidget* parent) { mostra_suggerimenti(parent); });
  registra_finestra("Parges", [] { return new Parges; });
  registra_finestra("PROGRES", [] { return new PROGRES; });
  registra_finestra("ABOUT", [] { return new ABOUT; }, false);
  registra_finestra("INFO1", [] { return crea_info1(); }, false);
  registra_finestra("INFO3", [] { return crea_info3(); }, false);
}

}  // namespace tarvo
