#include "journal/finestre/registra.h"

#include "core/base/globali.h"
#include "journal/finestre/mcmg.h"
#include "journal/finestre/numeraz.h"
#include "journal/finestre/stmc.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_journal() {
  registra_finestra("MCMG", [] { return new FinestraMovimento; });
  // The revision opens on the registration the journal review chose.
  registra_finestra("MCMG2", [] { return new FinestraMovimento(registrazione_scelta); }, false);
  registra_finestra(QStringLiteral("STMC"), [] { return new STMC; });
  registra_finestra(QStringLiteral("STMC1"), [] { return new STMC1; });
  registra_finestra(QStringLiteral("NUMERAZ"), [] { return new NUMERAZ; });
}

}  // namespace tarvo
