#include "core/servizi/saldi.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/valuta.h"
#include "core/record/contabilita.h"
#include "core/record/ricerca.h"
#include "core/servizi/contatori.h"
#include "platform/recman/registrazione.h"

namespace tarvo {
namespace {

constexpr int16_t ARCHIVIO_PIANO_CONTI = 1;

enum class Esito { Postato, Saltato, Fallito };

Valuta al_cent(double v) { return Valuta::da_double(v).al_centesimo(); }

// A chart record being posted: as read under its lock, and what reaches it.
struct Voce {
  QString codice;
  RecPianoConti letto;
  Valuta dare, avere;
  int16_t pos_scrittura = 0;
  bool bloccato = false;
  bool assente = false;  // a parent the chart does not hold: passed over
};

// Releases every record lock the posting still holds.
void sblocca_voci(std::vector<Voce>& voci) {
  const vmx::Status st = stato_archivio;
  for (Voce& v : voci)
    if (v.bloccato) {
      (void)vmx::VmxUnlock(han_pc, v.codice);  // letting go: the posting's outcome is told apart
      v.bloccato = false;
    }
  stato_archivio = st;
}

// Locks and reads `codice` into a new entry, the read reported at
// `pos_lettura`. Fallito when the lock was not granted or the read failed,
// Saltato when the chart holds no such record.
Esito leggi_voce(std::vector<Voce>& voci, const QString& codice, int16_t pos_lettura, int16_t pos_scrittura) {
  Voce v;
  v.codice = codice;
  v.pos_scrittura = pos_scrittura;
  if (!blocca_record(han_pc, codice, ARCHIVIO_PIANO_CONTI)) return Esito::Fallito;
  v.bloccato = true;
  const Ricerca letto = cerca(han_pc, 0, codice, v.letto);
  if (!letto.letta(OP_LETTURA, ARCHIVIO_PIANO_CONTI, pos_lettura)) {
    (void)vmx::VmxUnlock(han_pc, codice);  // letting go after the failed read, told above
    stato_archivio = letto.stato();
    return Esito::Fallito;
  }
  if (letto.assente()) {
    segnala_errore_archivio(OP_LETTURA, ARCHIVIO_PIANO_CONTI, pos_lettura);
    (void)vmx::VmxUnlock(han_pc, codice);  // letting go: the record is not there, told above
    stato_archivio = letto.stato();
    v.bloccato = false;
    v.assente = true;
  } else {
    stato_archivio = vmx::OK;
  }
  voci.push_back(std::move(v));
  return letto.trovato() ? Esito::Postato : Esito::Saltato;
}

int trova_voce(const std::vector<Voce>& voci, const QString& codice) {
  for (int i = 0; i < int(voci.size()); ++i)
    if (voci[i].codice == codice) return i;
  return -1;
}

// Raises one record by what reached it and rewrites it, then unlocks it.
// The record is raised in place: the caller copies the last one into
// pc_lettura and pc_scrittura. `alzato`: the record was raised (its totals
// within the range), whether or not its rewrite went through.
bool scrivi_voce(Voce& v, bool& alzato) {
  alzato = false;
  RecPianoConti& r = v.letto;
  // In cents: the totals stay the sum of their lines, and a total that would
  // leave the range a double field holds to the cent is refused.
  const Valuta dare = al_cent(r.progressivo_dare) + v.dare;
  const Valuta avere = al_cent(r.progressivo_avere) + v.avere;
  const Valuta saldo = dare + al_cent(r.saldo_iniziale) - avere;
  if (!importo_nei_limiti(dare, LIMITI_TOTALE_CONTO) || !importo_nei_limiti(avere, LIMITI_TOTALE_CONTO) ||
      !importo_nei_limiti(saldo, LIMITI_TOTALE_CONTO)) {
    (void)esito_archivio(vmx::IMPORTO_ERRATO, OP_REGISTRAZIONE, ARCHIVIO_PIANO_CONTI, v.pos_scrittura);  // refused, told
    return false;
  }
  r.progressivo_dare = dare.a_double();
  r.progressivo_avere = avere.a_double();
  r.saldo_finale = saldo.a_double();
  alzato = true;
  const vmx::Status scritto = riscrivi(han_pc, r, r);  // the whole record, as read and raised
  segnala_errore_archivio(OP_REGISTRAZIONE, ARCHIVIO_PIANO_CONTI, v.pos_scrittura);
  (void)vmx::VmxUnlock(han_pc, v.codice);  // letting go: the rewrite's outcome is the answer
  v.bloccato = false;
  stato_archivio = scritto;
  return scritto == vmx::OK;
}

// pc_lettura and pc_scrittura as the posting leaves them: the last record
// it tried to rewrite.
void tieni_ultima(const Voce* v) {
  if (!v) return;
  const vmx::Status st = stato_archivio;
  pc_lettura = v->letto;
  pc_scrittura = v->letto;
  stato_archivio = st;
}

}  // namespace

void calcola_saldo_conto() {
  const Valuta saldo =
      al_cent(pc_lettura.progressivo_dare) + al_cent(pc_lettura.saldo_iniziale) - al_cent(pc_lettura.progressivo_avere);
  pc_lettura.saldo_finale = saldo.a_double();
}

void SaldiRegistrazione::aggiungi(const QString& conto, double dare, double avere) {
  for (Conto& c : conti_)
    if (c.codice == conto) {
      c.dare += al_cent(dare);
      c.avere += al_cent(avere);
      return;
    }
  conti_.push_back({conto, al_cent(dare), al_cent(avere)});
}

vmx::Status SaldiRegistrazione::posta() {
  std::vector<Conto> conti;
  conti.swap(conti_);
  std::vector<Voce> voci;
  voci.reserve(conti.size() * 3);
  auto ferma = [&voci]() {
    sblocca_voci(voci);
    return stato_archivio;
  };
  // Every account first: one that cannot be read posts nothing at all.
  for (const Conto& c : conti)
    if (leggi_voce(voci, c.codice, 10, 11) != Esito::Postato) return ferma();
  // Then what reaches each record: its own lines and those of the accounts
  // below it, the parents as each account named them before the update.
  for (const Conto& c : conti) {
    const int i = trova_voce(voci, c.codice);
    voci[i].dare += c.dare;
    voci[i].avere += c.avere;
    const RecPianoConti& r = voci[i].letto;
    struct Livello {
      QString codice;
      int16_t lettura, scrittura;
    } livelli[] = {{r.codice_mastro, 13, 14}, {r.codice_conto, 16, 17}};
    QString postati[2] = {c.codice, QString()};
    for (int l = 0; l < 2; ++l) {
      const QString codice = livelli[l].codice;
      if (codice.isEmpty() || codice == postati[0] || codice == postati[1]) continue;
      postati[1] = codice;
      int j = trova_voce(voci, codice);
      if (j < 0) {
        if (leggi_voce(voci, codice, livelli[l].lettura, livelli[l].scrittura) == Esito::Fallito) return ferma();
        j = int(voci.size()) - 1;
      }
      voci[j].dare += c.dare;
      voci[j].avere += c.avere;
    }
  }
  // Each record raised and rewritten once.
  const Voce* ultima = nullptr;
  for (Voce& v : voci) {
    if (v.assente) continue;
    bool alzato = false;
    const bool scritta = scrivi_voce(v, alzato);
    if (alzato) ultima = &v;
    if (!scritta) {
      tieni_ultima(ultima);
      return ferma();
    }
  }
  tieni_ultima(ultima);
  stato_archivio = vmx::OK;
  return vmx::OK;
}

void aggiorna_saldi_conto() {
  vmx::Registrazione transazione{han_pc};
  if (!esito_archivio(transazione.stato(), OP_REGISTRAZIONE, ARCHIVIO_PIANO_CONTI, 11)) return;
  SaldiRegistrazione saldi;
  saldi.aggiungi(conto_movimento, importo_dare, importo_avere);
  if (saldi.posta() != vmx::OK) return;  // undone
  if (!esito_archivio(transazione.commit(), OP_REGISTRAZIONE, ARCHIVIO_PIANO_CONTI, 17)) return;
  stato_archivio = vmx::OK;
}

}  // namespace tarvo
