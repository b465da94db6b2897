#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/record/aziende.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"
#include "startup/password.h"

namespace tarvo {
namespace {

constexpr int16_t POSIZIONE_PASSWORD = 0;

}  // namespace

bool password_azienda_in_uso(QString& memorizzata) {
  RecAzienda r;
  if (!leggi_azienda_in_uso_intera(r, POSIZIONE_PASSWORD)) return false;
  memorizzata = r.password;
  return true;
}

bool salva_password_azienda(const QString& memorizzata) {
  RecAzienda scritto;
  {
    // Read and written under one lock: no other station's change of the
    // record in between is lost.
    vmx::Registrazione reg{han_dataz};
    if (!esito_archivio(reg.stato(), OP_REGISTRAZIONE, 3, POSIZIONE_PASSWORD)) return false;
    RecAzienda letto;
    if (!leggi_azienda_in_uso_intera(letto, POSIZIONE_PASSWORD)) return false;
    RecAzienda nuovo = letto;
    nuovo.password = memorizzata;
    if (!esito_archivio(riscrivi(han_dataz, letto, nuovo), OP_REGISTRAZIONE, 3, POSIZIONE_PASSWORD) ||
        !esito_archivio(reg.commit(), OP_REGISTRAZIONE, 3, POSIZIONE_PASSWORD))
      return false;
    scritto = nuovo;
  }
  // The company read keeps the record as it is on disk.
  dataz_lettura = scritto;
  return true;
}

}  // namespace tarvo
