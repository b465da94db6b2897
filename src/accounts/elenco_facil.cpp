#include "accounts/elenco_facil.h"

#include "accounts/campo_conto.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "platform/recman/registrazione.h"

namespace tarvo {
namespace {

constexpr int16_t ARCHIVIO_FACIL = 33;

// The account named `nome` (exact find on key 1) into `conto`; its code, or
// "" when there is none.
QString codice_da_nome(const QString& nome, RecPianoConti& conto) {
  QString codice;
  if (nome.isEmpty() || cerca_conto_per_nome(nome, conto, &codice) != vmx::OK) return {};
  return codice;
}

}  // namespace

bool inserisci_conto_facil(const QString& nome, QString& trovato) {
  trovato.clear();
  RecPianoConti conto;
  const QString codice = codice_da_nome(nome, conto);
  if (codice.isEmpty()) return false;
  trovato = conto.ragione_sociale;
  apri_facil();
  vmx::Status st;
  {
    vmx::Registrazione reg{han_ff};
    st = reg.stato();
    if (st == vmx::OK) {
      // An account already listed keeps the count of its uses.
      RecRicercaFacilitata voce;
      const vmx::Status letto = leggi(han_ff, 0, vmx::GET_UGUALE, codice, voce);
      if (letto != vmx::OK && letto != vmx::NON_TROVATO) st = letto;
      if (st == vmx::OK) {
        azzera(ff_scrittura);
        ff_scrittura.utilizzi = voce.utilizzi;
        st = scrivi(han_ff, codice, ff_scrittura, 0);
      }
      if (st == vmx::OK) st = reg.commit();
    }
  }
  const bool riuscito = esito_archivio(st, OP_REGISTRAZIONE, ARCHIVIO_FACIL, 6001);
  chiudi_facil();
  return riuscito;
}

bool elimina_conto_facil(const QString& nome) {
  RecPianoConti conto;
  const QString codice = codice_da_nome(nome, conto);
  if (codice.isEmpty()) return false;
  apri_facil();
  const vmx::Status st = vmx::VmxDelete(han_ff, codice);
  // One no longer listed is gone as asked; any other failure is told.
  const bool tolto = st == vmx::NON_TROVATO || esito_archivio(st, OP_CANCELLAZIONE, ARCHIVIO_FACIL, 6002);
  chiudi_facil();
  return tolto;
}

void crea_archivio_facil() {
  const RecRicercaFacilitata campione;
  const FormatoArchivio& f = campione.formato();
  stato_archivio = vmx::VmxCreate(nome_archivio(ARCHIVIO_FACIL), f.lunghezza_chiave, 0, 0, 0, f.elenco_campi);
}

}  // namespace tarvo
