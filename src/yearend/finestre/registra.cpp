/*
 * Makes the year-end windows known to the window registry by name. Each entry hands over a
 * function that creates the window, not a window.
 */
#include "yearend/finestre/registra.h"

#include "shell/registro_finestre.h"
#include "yearend/finestre/agg.h"
#include "yearend/finestre/apanno.h"
#include "yearend/finestre/chiusura.h"
#include "yearend/finestre/rico.h"
#include "yearend/finestre/trapa.h"

namespace tarvo {

void registra_finestre_yearend() {
  registra_finestra("APANNO", [] { return new APANNO; }, false);
  registra_finestra("agg", [] { return new agg; }, false);
  // One class under three names, which match the "finestra" field of the descriptors; the kind
  // passed here decides what the window does.
  registra_finestra("CHE", [] { return new FinestraChiusura(TipoChiusura::ContiEconomici); }, false);
  registra_finestra("CHP", [] { return new FinestraChiusura(TipoChiusura::ContiPatrimoniali); }, false);
  registra_finestra("BAP", [] { return new FinestraChiusura(TipoChiusura::BilancioApertura); }, false);
  registra_finestra("TRAPA", [] { return new TRAPA; }, false);
  registra_finestra("RICO", [] { return new RICO; }, false);
}

}  // namespace tarvo
