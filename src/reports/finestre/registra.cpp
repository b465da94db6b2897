/*
 * Ties each window name to a function that builds a new window of the matching class; "visched"
 * and "visched1" share one class and differ only in the flag given to its constructor.
 */
#include "reports/finestre/registra.h"

#include "reports/finestre/bil.h"
#include "reports/finestre/stampe_conto.h"
#include "reports/finestre/vec.h"
#include "reports/finestre/visched.h"
#include "shell/registro_finestre.h"

namespace tarvo {

void registra_finestre_reports() {
  registra_finestra(QStringLiteral("visched"), [] { return new SchedaContabile(false); });
  registra_finestra(QStringLiteral("visched1"), [] { return new SchedaContabile(true); });
  registra_finestra(QStringLiteral("STSCHED"), [] { return new STSCHED; });
  registra_finestra(QStringLiteral("vec"), [] { return new vec; });
  registra_finestra(QStringLiteral("STEC"), [] { return new STEC; });
  registra_finestra(QStringLiteral("BIL"), [] { return new BIL; });
}

}  // namespace tarvo
