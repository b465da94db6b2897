/*
 * Gives the window registry one factory for each window name of this area; the window is created,
 * with its kind, when the factory is called. Paired names share one class and differ in the
 * TipoIncasso passed to it.
 */
#include "collections/finestre/registra.h"

#include "collections/finestre/mcif.h"
#include "collections/finestre/mcifac.h"
#include "collections/finestre/scadnc.h"
#include "core/base/globali.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_collections() {
  registra_finestra(QStringLiteral("MCIF"), [] { return new FinestraIncasso(TipoIncasso::Incasso); });
  registra_finestra(QStringLiteral("MCPF"), [] { return new FinestraIncasso(TipoIncasso::Pagamento); });
  registra_finestra(QStringLiteral("MCIFAC"), [] { return new FinestraAcconto(TipoIncasso::Incasso); });
  registra_finestra(QStringLiteral("MCPFAC"), [] { return new FinestraAcconto(TipoIncasso::Pagamento); });
  registra_finestra(QStringLiteral("SCADNC2"), [] { return new FinestraNoteCredito(TipoIncasso::Incasso); }, false);
  registra_finestra(QStringLiteral("SCADNC1"), [] { return new FinestraNoteCredito(TipoIncasso::Pagamento); },
                    false);
  // The revisions open on the registration the journal review chose.
  registra_finestra(QStringLiteral("MCIF2"),
                    [] { return new FinestraIncasso(TipoIncasso::Incasso, registrazione_scelta); }, false);
  // registrazione_scelta is read when the factory runs, not while the names are registered, so it
  // has to be set before the window is opened by name.
  registra_finestra(QStringLiteral("MCPF2"),
                    [] { return new FinestraIncasso(TipoIncasso::Pagamento, registrazione_scelta); }, false);
}

}  // namespace tarvo
