/*
 * Builds the rows of the most-used accounts list from archive 33 and counts each choice made from
 * it. The first function joins every entry to its account in the chart; the second raises the
 * chosen entry's count. Both empty scelta_ricerca first, so leaving the list without a choice
 * hands an empty name back to the field that opened it.
 */
#include "accounts/conti_frequenti.h"

#include "accounts/ricerca.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/record/percorso.h"
#include "core/base/globali.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/ricerca.h"
#include "platform/recman/registrazione.h"

namespace tarvo {

ElencoFrequenti leggi_conti_frequenti() {
  ElencoFrequenti out;
  scelta_ricerca.clear();
  apri_facil();
  if (stato_archivio != vmx::OK) return out;
  double massimo = 0;
  QString codice;
  RecRicercaFacilitata voce;
  // Kept apart from the walk's status, so a failed chart read that stops the walk is still known
  // afterwards.
  vmx::Status conto_letto = vmx::OK;
  vmx::Status st = percorri(
      han_ff, 0, voce,
      [&] {
        RecPianoConti conto;
        conto_letto = leggi(han_pc, 0, vmx::GET_UGUALE, codice, conto);
        if (conto_letto == vmx::NON_TROVATO) {  // an account gone: not listed
          conto_letto = vmx::OK;
          return true;
        }
        if (conto_letto != vmx::OK) return false;
        // Doubling "&" after the padding keeps the 40 columns true for the text as shown.
        out.righe.push_back({raddoppia_e(conto.ragione_sociale.leftJustified(40) + codice), conto.ragione_sociale,
                             codice});
        // The strict comparison keeps the first of equals: counts 3, 7, 7 select row 1, and all
        // zeros leave -1.
        if (voce.utilizzi > massimo) {
          massimo = voce.utilizzi;
          out.selezionata = static_cast<int>(out.righe.size()) - 1;
        }
        return true;
      },
      &codice);
  // Chosen before st takes over the chart's status: 33 when the walk failed, otherwise 1.
  const int16_t archivio = st != vmx::OK ? 33 : 1;
  if (st == vmx::OK) st = conto_letto;
  // A list read in part is not offered as the whole.
  if (!esito_archivio(st, OP_LETTURA, archivio, 2449)) out = ElencoFrequenti{};
  chiudi_facil();
  return out;
}

void scegli_conto_frequente(const QString& codice, const QString& nome) {
  scelta_ricerca.clear();
  if (codice.isEmpty()) return;
  apri_facil();
  if (stato_archivio == vmx::OK) {
    vmx::Registrazione reg{han_ff};
    if (reg.stato() == vmx::OK) {
      // Only the count of uses that orders the list: a failure loses one use
      // and changes nothing else; a read that fails is told.
      const Ricerca voce = cerca(han_ff, 0, codice, ff_lettura);
      if (voce.letta(OP_LETTURA, 33, 2450) && voce.trovato()) {
        // The whole record is copied so that only the count differs, and ff_lettura stays as read
        // for the rewrite.
        ff_scrittura = ff_lettura;
        ff_scrittura.utilizzi = ff_lettura.utilizzi + 1;
        if (riscrivi(han_ff, ff_lettura, ff_scrittura) == vmx::OK) (void)reg.commit();
      }
    }
  }
  chiudi_facil();
  // Set whatever became of the count, so the choice still reaches the field.
  scelta_ricerca = nome.left(30).trimmed();
}

}  // namespace tarvo
