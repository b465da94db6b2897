#include "core/servizi/saldi.h"

#include <QStringList>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/valuta.h"
#include "core/record/contabilita.h"
#include "core/servizi/contatori.h"
#include "platform/recman/registrazione.h"

namespace tarvo {
namespace {

constexpr int16_t ARCHIVIO_PIANO_CONTI = 1;

enum class Esito { Postato, Saltato, Fallito };

Valuta al_cent(double v) { return Valuta::da_double(v).al_centesimo(); }

// One level: lock, read, raise, rewrite, flush, unlock.
Esito posta_livello(const QString& codice, int16_t pos_lettura, int16_t pos_scrittura) {
  if (!blocca_record(han_pc, codice, ARCHIVIO_PIANO_CONTI)) return Esito::Fallito;
  leggi(han_pc, 0, vmx::GET_UGUALE, codice, pc_lettura);
  const vmx::Status letto = stato_archivio;
  segnala_errore_archivio(OP_LETTURA, ARCHIVIO_PIANO_CONTI, pos_lettura);
  if (letto != vmx::OK) {
    vmx::VmxUnlock(han_pc, codice);
    stato_archivio = letto;
    return Esito::Saltato;
  }
  // In cents: the totals stay the sum of their lines, and a total that would
  // leave the range a double field holds to the cent is refused.
  const Valuta dare = al_cent(pc_lettura.progressivo_dare) + al_cent(importo_dare);
  const Valuta avere = al_cent(pc_lettura.progressivo_avere) + al_cent(importo_avere);
  const Valuta saldo = dare + al_cent(pc_lettura.saldo_iniziale) - avere;
  if (!importo_nei_limiti(dare, LIMITI_TOTALE_CONTO) || !importo_nei_limiti(avere, LIMITI_TOTALE_CONTO) ||
      !importo_nei_limiti(saldo, LIMITI_TOTALE_CONTO)) {
    vmx::VmxUnlock(han_pc, codice);
    esito_archivio(vmx::IMPORTO_ERRATO, OP_REGISTRAZIONE, ARCHIVIO_PIANO_CONTI, pos_scrittura);
    return Esito::Fallito;
  }
  pc_lettura.progressivo_dare = dare.a_double();
  pc_lettura.progressivo_avere = avere.a_double();
  pc_lettura.saldo_finale = saldo.a_double();
  pc_scrittura = pc_lettura;  // the whole record, as read and raised
  riscrivi(han_pc, pc_lettura, pc_scrittura);
  const vmx::Status scritto = stato_archivio;
  segnala_errore_archivio(OP_REGISTRAZIONE, ARCHIVIO_PIANO_CONTI, pos_scrittura);
  if (scritto == vmx::OK) vmx::VmxFlush(han_pc);
  vmx::VmxUnlock(han_pc, codice);
  stato_archivio = scritto;
  return scritto == vmx::OK ? Esito::Postato : Esito::Fallito;
}

}  // namespace

void calcola_saldo_conto() {
  const Valuta saldo =
      al_cent(pc_lettura.progressivo_dare) + al_cent(pc_lettura.saldo_iniziale) - al_cent(pc_lettura.progressivo_avere);
  pc_lettura.saldo_finale = saldo.a_double();
}

void aggiorna_saldi_conto() {
  vmx::Registrazione transazione{han_pc};
  if (transazione.stato() != vmx::OK) {
    esito_archivio(transazione.stato(), OP_REGISTRAZIONE, ARCHIVIO_PIANO_CONTI, 11);
    return;
  }
  const QString conto = conto_movimento;
  if (posta_livello(conto, 10, 11) != Esito::Postato) return;  // nothing posted
  // Parents as the account named them before the update.
  const QString mastro = pc_lettura.codice_mastro;
  const QString conto_padre = pc_lettura.codice_conto;

  QStringList postati{conto};
  struct Livello {
    QString codice;
    int16_t lettura, scrittura;
  } livelli[] = {{mastro, 13, 14}, {conto_padre, 16, 17}};
  for (const Livello& l : livelli) {
    if (l.codice.isEmpty() || postati.contains(l.codice)) continue;
    postati << l.codice;
    if (posta_livello(l.codice, l.lettura, l.scrittura) == Esito::Fallito) return;  // undone
  }
  const vmx::Status st = transazione.commit();
  if (st != vmx::OK) {
    esito_archivio(st, OP_REGISTRAZIONE, ARCHIVIO_PIANO_CONTI, 17);
    return;
  }
  stato_archivio = vmx::OK;
}

}  // namespace tarvo
