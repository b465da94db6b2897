#include "parties/finestre/registra.h"

#include "parties/finestre/finestra_anagrafica.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_parties() {
  for (Parte p : {Parte::Cliente, Parte::Fornitore}) {
    const TipoParte& t = tipo_parte(p);
    registra_finestra(QLatin1String(t.nome_nuovo), [p] { return new FinestraAnagrafica(p, ModoAnagrafica::Nuovo); });
    registra_finestra(QLatin1String(t.nome_variazione),
                      [p] { return new FinestraAnagrafica(p, ModoAnagrafica::Variazione); });
  }
}

}  // namespace tarvo
