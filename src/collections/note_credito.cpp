/*
 * Filters a party's open instalments down to the negative ones, lays each out as a list line
 * ending in its key, and deletes chosen keys as one unit.
 */
#include "collections/note_credito.h"

#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/servizi/scadenze.h"
#include "platform/recman/registrazione.h"

namespace tarvo {

std::vector<VoceScadenza> elenco_note_credito(TipoIncasso t, const QString& codice_parte) {
  std::vector<VoceScadenza> note;
  for (const VoceScadenza& v : partite_aperte(t, codice_parte))
    if (v.importo < 0) note.push_back(v);
  return note;
}

QString riga_nota_credito(TipoIncasso t, const VoceScadenza& v) {
  return colonne_fattura(t, v) + QString(10, QLatin1Char(' ')) + v.chiave;
}

bool elimina_note_credito(TipoIncasso t, const QStringList& chiavi) {
  // Returns before the ledger is opened, so stato_archivio keeps its earlier value.
  if (chiavi.isEmpty()) return true;
  const RegistroScadenze& reg = registro_scadenze(descrittore_incasso(t).scadenzario);
  reg.apri();
  if (stato_archivio != vmx::OK) return false;
  const vmx::Handle h = *reg.handle;
  vmx::Status st = vmx::OK;
  {
    // The inner block ends the registration before chiudi() closes its handle; without commit() no
    // deletion stays.
    vmx::Registrazione registrazione({h});
    st = registrazione.stato();
    for (const QString& chiave : chiavi) {
      if (st != vmx::OK) break;
      st = vmx::VmxDelete(h, chiave);
      // With three keys and the second already gone, the other two are still deleted and
      // committed.
      if (st == vmx::NON_TROVATO) st = vmx::OK;
    }
    if (st == vmx::OK) st = registrazione.commit();
  }
  reg.chiudi();
  stato_archivio = st;
  if (st == vmx::OK) return true;
  messaggi().beep();
  mostra_messaggio(QStringLiteral("L'operazione non è stata effettuata"), 48, QStringLiteral("Errore"));
  // Set again so the caller reads st, whatever ran while the message was shown.
  stato_archivio = st;
  return false;
}

}  // namespace tarvo
