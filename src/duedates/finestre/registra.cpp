/*
 * Registers six window names, each with a function that makes a new window when called.
 * ElencoScadenze and REGPAG serve two names each, and the flag given to their constructor selects
 * the form.
 */
#include "duedates/finestre/registra.h"

#include "duedates/finestre/elenco_scadenze.h"
#include "duedates/finestre/regpag.h"
#include "duedates/finestre/regsca.h"
#include "duedates/finestre/stscad.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_duedates() {
  registra_finestra(QStringLiteral("REGSCA"), [] { return new REGSCA; });
  registra_finestra(QStringLiteral("VISSCA"), [] { return new ElencoScadenze(false); });
  registra_finestra(QStringLiteral("VARSCA"), [] { return new ElencoScadenze(true); });
  registra_finestra(QStringLiteral("STSCAD"), [] { return new STSCAD; });
  registra_finestra(QStringLiteral("REGPAG"), [] { return new REGPAG(false); });
  registra_finestra(QStringLiteral("REGPAG2"), [] { return new REGPAG(true); });
}

}  // namespace tarvo
