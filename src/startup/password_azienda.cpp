#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/record/aziende.h"
#include "platform/recman/vmx.h"
#include "startup/password.h"

namespace tarvo {

bool salva_password_azienda(const QString& memorizzata) {
  RecAzienda nuovo = dataz_lettura;
  nuovo.password = memorizzata;
  if (!esito_archivio(scrivi(han_dataz, cod_azienda, nuovo, vmx::PUT_RISCRIVI), OP_REGISTRAZIONE, 3, 0)) return false;
  // The company read keeps the password it has on disk.
  dataz_lettura.password = memorizzata;
  return true;
}

}  // namespace tarvo
