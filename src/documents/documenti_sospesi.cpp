/*
 * Lists the documents of one kind that nothing later in their chain has followed, and marks chosen
 * chains so that they drop out of those lists. elenco_sospesi walks the index of the kind's slot,
 * keeps the records that pass sospeso and turns them into text rows with a running total. A row is
 * tied to its chain by the registration key at its end, which chiave_riga_sospeso cuts off again
 * and which is the kind of key nascondi_sospesi looks up.
 */
#include "documents/documenti_sospesi.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/testo.h"
#include "core/record/campi.h"
#include "core/record/percorso.h"
#include "core/record/contabilita.h"
#include "core/record/ricerca.h"
#include "platform/recman/registrazione.h"
#include "warehouse/accesso.h"

namespace tarvo::documenti {

// One list, elenco_sospesi, serves the four kinds.
int slot_sospesi(int opzione) {
  switch (opzione) {
    case SOSP_OFFERTE: return 1;            // elenca_offerte_sospese
    case SOSP_CONFERME: return 2;           // elenca_conferme_sospese
    case SOSP_DDT: return 4;                // elenca_ddt_sospesi
    case SOSP_ORDINI_FORNITORE: return 10;  // elenca_ordini_fornitore_sospesi
    default: return 0;
  }
}

QString intestazione_sospesi(int opzione) {
  return opzione == SOSP_ORDINI_FORNITORE
             ? QStringLiteral(" N. e data        Fornitore                           Importo")
             : QStringLiteral(" N. e data        Cliente                             Importo");
}

bool sospeso(const RecDocumento& d, int opzione) {
  const int slot = slot_sospesi(opzione);
  // The slot test comes first, so an unknown kind is refused before numero is indexed with 0.
  if (slot == 0 || d.numero[slot].isEmpty() || d.nascosto != 0) return false;
  switch (opzione) {
    case SOSP_OFFERTE:
    // Slot 2 is not tested, so a quote that has a confirmation stays listed until slot 4 or 6 is
    // filled.
    case SOSP_CONFERME: return d.numero[4].isEmpty() && d.numero[6].isEmpty();
    case SOSP_DDT: return d.numero[6].isEmpty();
    case SOSP_ORDINI_FORNITORE: return d.numero[11].isEmpty();
    default: return false;
  }
}

QString riga_sospeso(const RecDocumento& d, int slot, const QString& nome, const QString& chiave) {
  const QString numero = formatta(valore_testo(d.numero[slot]), QStringLiteral("#####"));
  const QString data = ggmmaaaa_a_data(chiave_a_ggmmaaaa(d.data[slot]));
  const QString importo =
      d.totale_merce == 0 ? QString() : formatta(d.totale_merce, QStringLiteral("###,###,##0.00"));
  // Only the columns pass through raddoppia_e; the key is appended afterwards untouched, so its
  // eight characters stay the end of the row even when a doubled "&" lengthens the name.
  return raddoppia_e(numero.rightJustified(5) + QLatin1Char(' ') + data.leftJustified(10) + QLatin1Char(' ') +
                     nome.leftJustified(30) + importo.rightJustified(14) + QStringLiteral("    ")) +
         chiave;
}

QString chiave_riga_sospeso(const QString& riga) { return riga.right(8); }

ElencoSospesi elenco_sospesi(int opzione) {
  ElencoSospesi e;
  const int slot = slot_sospesi(opzione);
  if (slot == 0) return e;
  ArchivioAperto xx{han_xx, apri_documenti, chiudi_documenti};
  if (!xx.aperto()) return e;
  RecDocumento d;
  QString chiave;
  // The whole index: a read that fails is told, then "Stampa interrotta",
  // and the list is empty, never a part with a part's total. So is a party
  // that cannot be read; one not in the chart shows no name.
  vmx::Status parte = vmx::OK;
  const vmx::Status st = percorri(
      han_xx, slot, d,
      [&] {
        // Returning true goes on to the next record, false ends the walk.
        if (!sospeso(d, opzione)) return true;
        RecPianoConti p;
        const Ricerca r = cerca(han_pc, 0, d.conto, p);
        if (r.fallita()) {
          // The walk's own status does not say that the party failed, so this one is kept apart
          // and decides below which archive, 12 or 1, the error is told for.
          parte = r.stato();
          return false;
        }
        e.righe << riga_sospeso(d, slot, r.trovato() ? p.ragione_sociale.left(30) : QString(), chiave);
        e.totale += Valuta::da_double(d.totale_merce);
        return true;
      },
      &chiave);
  const bool letti = parte == vmx::OK ? esito_archivio(st, OP_LETTURA, 12, 2598)
                                      : Ricerca(parte).letta(OP_LETTURA, 1, 2598);
  if (!letti) {
    mostra_messaggio(QString::fromUtf8(TESTO_STAMPA_INTERROTTA), 48, QStringLiteral("Errore"));
    return ElencoSospesi{};
  }
  return e;
}

namespace {

// The chain record rewritten with its hidden mark.
bool nascondi_documento(const RecDocumento& d) {
  RecDocumento n = d;
  // riscrivi takes the record both as read and as changed, so the mark goes on a copy.
  n.nascosto = 1;
  return esito_archivio(riscrivi(han_xx, d, n), OP_REGISTRAZIONE, 12, 2599);
}

}  // namespace

bool nascondi_sospesi(const QStringList& chiavi) {
  ArchivioAperto xx{han_xx, apri_documenti, chiudi_documenti};
  if (!xx.aperto()) return false;
  // A return before the commit leaves the registration uncommitted, so marks already written for
  // earlier keys do not stay.
  vmx::Registrazione reg{han_xx};
  if (!esito_archivio(reg.stato(), OP_REGISTRAZIONE, 12, 2599)) return false;
  for (const QString& k : chiavi) {
    RecDocumento d;
    const Ricerca r = cerca(han_xx, 0, k, d);
    if (!r.letta(OP_LETTURA, 12, 2599)) return false;  // nothing hidden
    if (r.assente()) continue;
    if (!nascondi_documento(d)) return false;
  }
  return esito_archivio(reg.commit(), OP_REGISTRAZIONE, 12, 2599);
}

}  // namespace tarvo::documenti
