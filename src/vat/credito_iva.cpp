/*
 * Replaces one balance slot of record "1" of "si" and writes the other slots back as read. The
 * public call checks slot and amount, opens the archive and takes the record lock; the helper then
 * reads, changes and commits. The outcome travels in the global stato_archivio, so it is set aside
 * around the unlock and the close.
 */
#include "vat/credito_iva.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/valuta.h"
#include "core/record/contabilita.h"
#include "core/servizi/contatori.h"
#include "platform/recman/registrazione.h"

namespace tarvo::iva {
namespace {

bool credito_scrivi_slot(int slot, double valore, int16_t pos_lettura, int16_t pos_scrittura) {
  const QString chiave = QStringLiteral("1");
  if (!esito_archivio(leggi(han_si, 0, vmx::GET_UGUALE, chiave, si_lettura), OP_LETTURA, 11, pos_lettura))
    return false;
  vmx::Registrazione t{han_si};
  stato_archivio = t.stato();
  if (stato_archivio == vmx::OK) {
    si_scrittura = si_lettura;
    // Last year's credit is a field of its own; the periods index the array directly, so slot 3
    // goes to saldo[3].
    if (slot == 13)
      si_scrittura.credito_anno_precedente = valore;
    else
      si_scrittura.saldo[static_cast<size_t>(slot)] = valore;
    stato_archivio = riscrivi(han_si, si_lettura, si_scrittura);
  }
  if (stato_archivio == vmx::OK) stato_archivio = t.commit();
  segnala_errore_archivio(OP_REGISTRAZIONE, 11, pos_scrittura);
  return stato_archivio == vmx::OK;
}

}  // namespace

bool registra_saldo_iva(int slot, double valore, int16_t pos_lettura, int16_t pos_scrittura) {
  if (slot < 1 || slot > 13) return false;
  if (!importo_nei_limiti(valore, LIMITI_OTTO_CIFRE))
    return esito_archivio(vmx::IMPORTO_ERRATO, OP_REGISTRAZIONE, 11, pos_scrittura);
  apri_saldi_iva();
  if (stato_archivio != vmx::OK) return false;
  const QString chiave = QStringLiteral("1");
  bool fatto = false;
  if (blocca_record(han_si, chiave, 11)) {
    fatto = credito_scrivi_slot(slot, valore, pos_lettura, pos_scrittura);
    const vmx::Status st = stato_archivio;
    // Releasing the lock taken above: a lock left is dropped with the handle.
    static_cast<void>(vmx::VmxUnlock(han_si, chiave));
    stato_archivio = st;
  }
  const vmx::Status st = stato_archivio;
  chiudi_saldi_iva();
  // A failed close keeps its own status; otherwise the status of the write comes back. `fatto`
  // still tells whether the commit succeeded.
  if (stato_archivio == vmx::OK) stato_archivio = st;
  return fatto;
}

bool registra_credito_anno_precedente(double credito) { return registra_saldo_iva(13, credito, 1613, 1614); }

}  // namespace tarvo::iva
