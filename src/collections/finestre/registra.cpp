#include "collections/finestre/registra.h"

#include "collections/finestre/mcif.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_collections() {
  registra_finestra(QStringLiteral("MCIF"), [] { return new FinestraIncasso(TipoIncasso::Incasso); });
  registra_finestra(QStringLiteral("MCPF"), [] { return new FinestraIncasso(TipoIncasso::Pagamento); });
}

}  // namespace tarvo
