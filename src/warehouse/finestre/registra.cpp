#include "warehouse/finestre/registra.h"

#include "shell/registro_finestre.h"
#include "warehouse/finestre/annmag.h"
#include "warehouse/finestre/liste_articoli.h"
#include "warehouse/finestre/scheda_articolo.h"

namespace tarvo {

void registra_finestre_warehouse() {
  registra_finestra("REGMAG", [] { return new REGMAG; });
  registra_finestra("VARMAG", [] { return new VARMAG; });
  registra_finestra("ANNMAG", [] { return new ANNMAG; }, false);
  // The pick-lists, for windows that open them by name.
  registra_finestra("ricercam", [] { return new ListaArticoli(true); }, false);
  registra_finestra("ricercam2", [] { return new ListaArticoli(false); }, false);
  registra_finestra("ricercam7", [] { return new ricercam7; }, false);
}

}  // namespace tarvo
