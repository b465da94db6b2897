#include "collections/finestre/registra.h"

#include "collections/finestre/mcif.h"
#include "collections/finestre/scadnc.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_collections() {
  registra_finestra(QStringLiteral("MCIF"), [] { return new FinestraIncasso(TipoIncasso::Incasso); });
  registra_finestra(QStringLiteral("MCPF"), [] { return new FinestraIncasso(TipoIncasso::Pagamento); });
  registra_finestra(QStringLiteral("SCADNC2"), [] { return new FinestraNoteCredito(TipoIncasso::Incasso); }, false);
  registra_finestra(QStringLiteral("SCADNC1"), [] { return new FinestraNoteCredito(TipoIncasso::Pagamento); },
                    false);
}

}  // namespace tarvo
