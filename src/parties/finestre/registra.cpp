/*
 * Ties four window names per party kind, taken from the kind's descriptor, to functions that build
 * the window on request.
 */
#include "parties/finestre/registra.h"

#include "parties/finestre/finestra_anagrafica.h"
#include "parties/finestre/finestra_elenco.h"
#include "parties/finestre/finestra_scheda.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_parties() {
  for (Parte p : {Parte::Cliente, Parte::Fornitore}) {
    const TipoParte& t = tipo_parte(p);
    // p is captured by value because the function outlives the loop; each call makes a new window.
    registra_finestra(QLatin1String(t.nome_nuovo), [p] { return new FinestraAnagrafica(p, ModoAnagrafica::Nuovo); });
    registra_finestra(QLatin1String(t.nome_variazione),
                      [p] { return new FinestraAnagrafica(p, ModoAnagrafica::Variazione); });
    registra_finestra(QLatin1String(t.nome_scheda), [p] { return new FinestraScheda(p); });
    registra_finestra(QLatin1String(t.nome_elenco), [p] { return new FinestraElenco(p); });
  }
}

}  // namespace tarvo
