/*
 * Deletes a single journal line through a handle opened just for the call. The line is first read
 * to prove it is there, then two confirmations are asked, and only then does a registration wrap
 * the delete and its commit. The outcome goes both to the caller and to the shared stato_archivio.
 */
#include "journal/cancella_riga.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/ricerca.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

namespace tarvo {

QString avviso_cancellazione_riga() {
  return QStringLiteral(
      "L'opzione richiesta annulla solo una riga di registrazione di prima nota senza effettuare l'aggiornamento "
      "dei valori contabili del piano dei conti e senza annullare l'eventuale movimento iva. Per effettuare una "
      "cancellazione completa di un articolo di prima nota si deve scegliere la voce Revisione del menù Prima nota.");
}

bool cancella_riga_giornale(const QString& chiave) {
  // Stays set after a No to either question and after the deletion; only a failed open or a line
  // not read empties it.
  registrazione_scelta = chiave;
  vmx::Handle h = 0;
  if (vmx::VmxOpen(nome_archivio(8), 0, 3, h, QString()) != vmx::OK) {
    registrazione_scelta.clear();
    return false;
  }
  struct Chiusura {
    vmx::Handle h;
    // After the registration, committed or rolled back and answered.
    ~Chiusura() { (void)vmx::VmxClose(h); }
  } chiusura{h};
  // Filled only to learn whether the line exists; an empty key counts as not found without a read.
  RecMovContabili r;
  // A line that cannot be read is told; one no longer there is passed over.
  const Ricerca riga = chiave.isEmpty() ? Ricerca(vmx::NON_TROVATO) : cerca(h, 0, chiave, r);
  if (!riga.letta(OP_LETTURA, 8, 29784) || riga.assente()) {
    registrazione_scelta.clear();
    return false;
  }
  if (mostra_messaggio(QStringLiteral("Viene cancellato solo una riga di registrazione di prima nota senza effettuare "
                                      "l'aggiornamento dei valori contabili del piano dei conti e senza annullare "
                                      "l'eventuale movimento iva. Cancellare la registrazione?"),
                       292, QStringLiteral("Attenzione - Confermare solo se si è sicuri dell'operazione richiesta")) != 6)
    return false;
  if (mostra_messaggio(QStringLiteral("Riconfermare la cancellazione ?"), 292, QStringLiteral("Attenzione")) != 6)
    return false;
  // Begun after both answers, so no registration is held open while the user decides.
  vmx::Registrazione reg{h};
  vmx::Status st = reg.stato();
  // The first status that is not OK skips the steps after it, so a failed delete is never
  // committed.
  if (st == vmx::OK) st = vmx::VmxDelete(h, chiave);
  if (st == vmx::OK) st = reg.commit();
  stato_archivio = st;
  return st == vmx::OK;
}

}  // namespace tarvo
