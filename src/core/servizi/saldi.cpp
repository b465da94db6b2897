#include "core/servizi/saldi.h"

#include <QStringList>

#include "core/archivi/catalogo.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/record/contabilita.h"
#include "core/servizi/contatori.h"
#include "platform/recman/registrazione.h"

namespace tarvo {
namespace {

constexpr int16_t ARCHIVIO_PIANO_CONTI = 1;

enum class Esito { Postato, Saltato, Fallito };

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
  pc_lettura.progressivo_dare += importo_dare;
  pc_lettura.progressivo_avere += importo_avere;
  calcola_saldo_conto();
  copia_pc_lettura_scrittura();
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
  const long double saldo = (static_cast<long double>(pc_lettura.progressivo_dare) + pc_lettura.saldo_iniziale) -
                            pc_lettura.progressivo_avere;
  pc_lettura.saldo_finale = static_cast<double>(saldo);
}

void aggiorna_saldi_conto() {
  vmx::Registrazione transazione{han_pc};
  if (transazione.stato() != vmx::OK) {
    stato_archivio = transazione.stato();
    segnala_errore_archivio(OP_REGISTRAZIONE, ARCHIVIO_PIANO_CONTI, 11);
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
    stato_archivio = st;
    segnala_errore_archivio(OP_REGISTRAZIONE, ARCHIVIO_PIANO_CONTI, 17);
    return;
  }
  stato_archivio = vmx::OK;
}

}  // namespace tarvo
