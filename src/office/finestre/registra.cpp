#include "office/finestre/registra.h"

#include "office/finestre/agenda.h"
#include "office/finestre/rubrica.h"
#include "shell/registro_finestre.h"
#include "startup/archivi_forniti.h"

namespace tarvo {

void registra_finestre_office() {
  registra_archivio_fornito(QStringLiteral("gg"), 21, 30, QStringLiteral("$,$"), [](int16_t) { return true; });
  registra_finestra("AGENDA", [] { return new AGENDA; });
  registra_finestra("RUBRICA", [] { return new RUBRICA; });
}

}  // namespace tarvo
