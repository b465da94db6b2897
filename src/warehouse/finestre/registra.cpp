/*
 * Ties names to factories in the window registry, so that a window can be opened by a string
 * without its caller knowing the class. No window is built here: each lambda creates one when it
 * is called. Several names share a class and differ in the constructor argument. The registration
 * has to run before the first request for one of these names.
 */
#include "warehouse/finestre/registra.h"

#include "shell/registro_finestre.h"
#include "warehouse/finestre/annmag.h"
#include "warehouse/finestre/elmag.h"
#include "warehouse/finestre/liste_articoli.h"
#include "warehouse/finestre/listini.h"
#include "warehouse/finestre/reges.h"
#include "warehouse/finestre/regmovm.h"
#include "warehouse/finestre/regvel.h"
#include "warehouse/finestre/ricmag.h"
#include "warehouse/finestre/scheda_articolo.h"
#include "warehouse/finestre/stampe_magazzino.h"
#include "warehouse/finestre/statistiche.h"
#include "warehouse/finestre/vismag.h"
#include "warehouse/finestre/vismovm.h"

namespace tarvo {

// The factories return objects without a parent. Windows that set Qt::WA_DeleteOnClose, such as
// REGMOVM and REGVEL, delete themselves when closed, so a pointer kept past that moment would
// dangle.
void registra_finestre_warehouse() {
  registra_finestra("VISMAG", [] { return new VISMAG; });
  registra_finestra("ELMAG", [] { return new ELMAG; });
  // REGMOVM's "Nuovo articolo" button asks for this same string, so a change here needs the same
  // change there.
  registra_finestra("REGMAG", [] { return new REGMAG; });
  registra_finestra("VARMAG", [] { return new VARMAG; });
  registra_finestra("ANNMAG", [] { return new ANNMAG; }, false);
  registra_finestra("REGMOVM", [] { return new REGMOVM; });
  registra_finestra("REGVEL", [] { return new REGVEL; });
  registra_finestra("VISMOVM", [] { return new VISMOVM; });
  registra_finestra("ANNMOVM", [] { return new ANNMOVM; }, false);
  // Name and kind must agree in these three lines. The constructor takes its object name from the
  // kind, so EsistenzaIniziale yields REGES; a different pairing would open a window whose object
  // name is not the one registered.
  registra_finestra("REGES", [] { return new FinestraValoreArticolo(ValoreArticolo::EsistenzaIniziale); });
  registra_finestra("REGSM", [] { return new FinestraValoreArticolo(ValoreArticolo::ScortaMinima); });
  registra_finestra("VARPA", [] { return new FinestraValoreArticolo(ValoreArticolo::PrezzoAcquisto); });
  registra_finestra("RICMAG", [] { return new RICMAG; }, false);
  registra_finestra("STAMOVM", [] { return new STAMOVM(false); });
  registra_finestra("STAMOVM2", [] { return new STAMOVM(true); });
  registra_finestra("STAPARM", [] { return new STAPARM; });
  registra_finestra("STASCOR", [] { return new STASCOR; });
  registra_finestra("SITMAG", [] { return new SITMAG; });
  registra_finestra("STAINV", [] { return new STAINV; });
  registra_finestra("VARLIST", [] { return new VARLIST; });
  // StampaListino serves both STALIST and CALCLIST, told apart by the flag alone.
  registra_finestra("STALIST", [] { return new StampaListino(false); });
  registra_finestra("AGGLIST", [] { return new AGGLIST; });
  registra_finestra("CALCLIST", [] { return new StampaListino(true); });
  registra_finestra("COPIALIS", [] { return new COPIALIS; });
  // The six statistics are one class; the enumerator passed here is what sets one apart from
  // another.
  registra_finestra("STVXART", [] { return new FinestraStatistica(StatisticaMovimenti::VendutoArticolo); });
  registra_finestra("STVXclix", [] { return new FinestraStatistica(StatisticaMovimenti::VendutoCliente); });
  registra_finestra("STAXCLI", [] { return new FinestraStatistica(StatisticaMovimenti::VendutoArticoliCliente); });
  registra_finestra("STAXper", [] { return new FinestraStatistica(StatisticaMovimenti::VendutoPeriodo); });
  registra_finestra("STAQXART", [] { return new FinestraStatistica(StatisticaMovimenti::AcquistatoArticolo); });
  registra_finestra("STAQXFOR", [] { return new FinestraStatistica(StatisticaMovimenti::AcquistatoFornitore); });
  // The pick-lists, for windows that open them by name.
  registra_finestra("ricercam", [] { return new ListaArticoli(true); }, false);
  registra_finestra("ricercam2", [] { return new ListaArticoli(false); }, false);
  registra_finestra("ricercam7", [] { return new ricercam7; }, false);
}

}  // namespace tarvo
