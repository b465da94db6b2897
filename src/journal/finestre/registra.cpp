#include "journal/finestre/registra.h"

#include "core/base/globali.h"
#include "journal/finestre/mcmg.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_journal() {
  registra_finestra("MCMG", [] { return new FinestraMovimento; });
  // The revision opens on the registration the journal review chose.
  registra_finestra("MCMG2", [] { return new FinestraMovimento(registrazione_scelta); }, false);
}

}  // namespace tarvo
