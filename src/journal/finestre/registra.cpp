/*
 * Pairs each journal window's name with a function that builds a new instance when called. The
 * functions capture nothing, so the registration to revise is read from its global when the
 * revision window is built, not when this registration runs.
 */
#include "journal/finestre/registra.h"

#include "core/base/globali.h"
#include "journal/finestre/amc.h"
#include "journal/finestre/annsr.h"
#include "journal/finestre/mcmg.h"
#include "journal/finestre/numeraz.h"
#include "journal/finestre/regxx.h"
#include "journal/finestre/stgc.h"
#include "journal/finestre/stmc.h"
#include "journal/finestre/varrifp.h"
#include "journal/finestre/verpn.h"
#include "journal/finestre/vmc.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_journal() {
  registra_finestra("MCMG", [] { return new FinestraMovimento; });
  // The revision opens on the registration the journal review chose.
  registra_finestra("MCMG2", [] { return new FinestraMovimento(registrazione_scelta); }, false);
  // Goes through da_causale because the constructor that takes the window's kind is private; a
  // plain new FinestraMovimento would give the generic entry of MCMG instead.
  registra_finestra("MCXX", [] { return FinestraMovimento::da_causale(); });
  registra_finestra("regxx", [] { return new regxx; });
  registra_finestra(QStringLiteral("STMC"), [] { return new STMC; });
  registra_finestra(QStringLiteral("STMC1"), [] { return new STMC1; });
  registra_finestra(QStringLiteral("NUMERAZ"), [] { return new NUMERAZ; });
  registra_finestra(QStringLiteral("STGC"), [] { return new STGC; });
  registra_finestra("AMC", [] { return new AMC; });
  registra_finestra("VMC", [] { return new VMC; });
  registra_finestra("VERPN", [] { return new VERPN; });
  registra_finestra("annsr", [] { return new annsr; });
  registra_finestra("VARRIFP", [] { return new VARRIFP; });
}

}  // namespace tarvo
