/*
 * Carries the closing balances of the previous year's chart into the opening balances of the
 * working year. The checks run first, and a refusal or a failed read returns before anything is
 * written; the result starts as Fallita, so a return that sets no outcome reports a failure. Then
 * the old chart is scanned while the matching accounts of han_pc are rewritten inside one
 * registration. Names missing from the working year are gathered on the way and shown after the
 * commit.
 */
#include "yearend/saldi_iniziali.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/percorso.h"
#include "core/record/contabilita.h"
#include "platform/recman/registrazione.h"
#include "yearend/comuni.h"

namespace tarvo {
namespace {

void rifiuta_saldi_iniziali(const char* testo) {
  messaggi().beep();
  mostra_messaggio(QString::fromUtf8(testo), 48, QStringLiteral("Errore"));
}

// The rewrites, in one registration on the working year's chart.
bool riporta_saldi(vmx::Handle precedente, RisultatoSaldiIniziali& r) {
  // A return before t.commit() leaves the registration uncommitted, and that is what keeps a
  // half-done run from changing the chart.
  vmx::Registrazione t{han_pc};
  if (!esito_archivio(t.stato(), OP_REGISTRAZIONE, 1, 969)) return false;
  RecPianoConti vecchio;
  QString codice;
  bool fallito = false;  // a failure of this year's chart, reported
  const vmx::Status st = percorri(
      precedente, 1, vecchio,
      [&] {
        if (vecchio.natura != QLatin1String("p")) return true;
        RecPianoConti letto;
        const vmx::Status trovato = leggi(han_pc, 0, vmx::GET_UGUALE, codice, letto);
        // A missing account is no failure, so this status is sorted out before esito_archivio sees
        // it; the scan then goes on.
        if (trovato == vmx::NON_TROVATO) {
          r.mancanti << vecchio.ragione_sociale;
          return true;
        }
        fallito = !esito_archivio(trovato, OP_LETTURA, 1, 969);
        if (fallito) return false;
        RecPianoConti nuovo = letto;
        // The order matters, because the balance is worked out from the opening just set: opening
        // 100, debits 30 and credits 50 give 80.
        nuovo.saldo_iniziale = arrotonda_4(vecchio.saldo_finale);
        aggiorna_saldo_finale(nuovo);
        fallito = !esito_archivio(riscrivi(han_pc, letto, nuovo), OP_REGISTRAZIONE, 1, 969);
        if (fallito) return false;
        ++r.aggiornati;
        return true;
      },
      &codice);
  // A failure inside the lambda has been reported there; testing fallito first avoids a second
  // report on the scan's status.
  if (fallito || !esito_archivio(st, OP_LETTURA, 1, 969)) return false;
  return esito_archivio(t.commit(), OP_REGISTRAZIONE, 1, 969);
}

}  // namespace

RisultatoSaldiIniziali aggiorna_saldi_iniziali() {
  RisultatoSaldiIniziali r;
  switch (anno_precedente_presente(968)) {
    case AnnoPrecedente::Presente:
      break;
    case AnnoPrecedente::Assente:
      r.esito = EsitoSaldiIniziali::AnnoPrecedenteAssente;
      return r;
    case AnnoPrecedente::NonAperto:
      return r;  // told, nothing done: the operation failed
  }
  RecStatoEsercizio stato;
  if (!leggi_stato_esercizio(stato, 968)) {
    avvisa_operazione_non_effettuata();
    return r;
  }
  if (stato.apertura_patrimoniali == QLatin1String("n")) {
    rifiuta_saldi_iniziali("Operazione non effettuabile. Bilancio apertura già effettuato.");
    r.esito = EsitoSaldiIniziali::AperturaGiaFatta;
    return r;
  }
  {
    ArchivioAltroAnno ct(QStringLiteral("ct"), anno_precedente());
    RecStatoEsercizio precedente;
    const vmx::Status st = leggi(ct.handle(), 0, vmx::GET_UGUALE, QStringLiteral("1"), precedente);
    // A state record that is not found does not stop the update, unlike a failed read.
    if (st != vmx::NON_TROVATO && !esito_archivio(st, OP_LETTURA, 2, 968)) {
      avvisa_operazione_non_effettuata();
      return r;
    }
    if (precedente.chiusura_patrimoniali == QLatin1String("n")) {
      rifiuta_saldi_iniziali(
          "Operazione non effettuabile. Chiusura conti patrimoniali dell'anno precedente già effettuata.");
      r.esito = EsitoSaldiIniziali::ChiusuraGiaFatta;
      return r;
    }
  }
  ArchivioAltroAnno pc(QStringLiteral("pc"), anno_precedente());
  if (!esito_archivio(pc.stato(), OP_APERTURA, 1, 969) || !riporta_saldi(pc.handle(), r)) {
    avvisa_operazione_non_effettuata();
    // Accounts may have been counted before the failure, but their rewrites were not committed, so
    // the result must not show them.
    r.aggiornati = 0;
    r.mancanti.clear();
    return r;
  }
  r.esito = EsitoSaldiIniziali::Aggiornati;
  for (const QString& nome : r.mancanti) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Il conto ") + nome +
                         QStringLiteral(" non è registrato. Il saldo dovrà essere aggiornato manualmente."),
                     64, QStringLiteral("ATTENZIONE"));
  }
  return r;
}

}  // namespace tarvo
