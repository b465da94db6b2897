// What the copies that fill one archive from another share: a walk that
// hands the records on a batch at a time, and the choice to build the
// target's indexes once at the commit.
#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/record/campi.h"
#include "platform/recman/vmx.h"

namespace tarvo {

// The records a copy reads from its source before writing them.
constexpr int RECORD_PER_LOTTO = 256;

// Walks `h` by `chiave` from its start, `leggi(record, codice)` reading each
// next record and its code, and hands each to `copia` (false stops the walk
// and is returned), which may change it; a failed read is reported at
// `posizione`. The records are read a batch at a time before any is handed
// on: a write between two steps would make each step read the archive
// afresh. Each is read in its place of the batch, whose records serve again
// for the next one.
template <typename Elemento, typename Leggi, typename Copia>
[[nodiscard]] bool per_lotti(int16_t archivio, int16_t posizione, const Leggi& leggi, const Copia& copia) {
  std::vector<std::pair<QString, Elemento>> lotto(RECORD_PER_LOTTO);
  vmx::Status st = vmx::OK;
  while (st == vmx::OK) {
    int letti = 0;
    while (letti < RECORD_PER_LOTTO &&
           (st = leggi(lotto[size_t(letti)].second, lotto[size_t(letti)].first)) == vmx::OK)
      ++letti;
    for (int i = 0; i < letti; ++i)
      if (!copia(lotto[size_t(i)].first, lotto[size_t(i)].second)) return false;
  }
  return esito_archivio(st == vmx::FINE ? vmx::OK : st, OP_LETTURA, archivio, posizione);
}

// The records of `h` in `chiave` order, decoded, handed with their codes to
// `copia` as per_lotti hands them.
template <typename Rec, typename Copia>
[[nodiscard]] bool copia_a_lotti(vmx::Handle h, int chiave, int16_t archivio, int16_t posizione, const Copia& copia) {
  if (const vmx::Status st = vmx::VmxBOF(h, chiave); st != vmx::OK)
    return esito_archivio(st, OP_LETTURA, archivio, posizione);
  return per_lotti<Rec>(
      archivio, posizione,
      [&](Rec& r, QString& codice) { return leggi_posizione(h, chiave, vmx::GET_SUCCESSIVO, r, &codice); }, copia);
}

// The same with each record as it is stored (its bytes), for a copy that
// changes the bytes and decodes only what it must.
template <typename Copia>
[[nodiscard]] bool copia_grezza_a_lotti(vmx::Handle h, int chiave, int16_t archivio, int16_t posizione, const Copia& copia) {
  if (const vmx::Status st = vmx::VmxBOF(h, chiave); st != vmx::OK)
    return esito_archivio(st, OP_LETTURA, archivio, posizione);
  QString trovata;
  return per_lotti<QByteArray>(
      archivio, posizione,
      [&](QByteArray& r, QString& codice) {
        return vmx::VmxGet(h, chiave, vmx::GET_SUCCESSIVO, QString(), trovata, codice, r);
      },
      copia);
}

// Inside the registration in progress, before up to `righe` records are
// added to the archive of `h`: when they are at least as many as it holds,
// its secondary-key indexes are set aside and built again, sorted, at the
// commit (one build per index instead of an insertion per row and key;
// nothing of the archive should be read through them meanwhile, or they are
// built then); into a fuller archive the rows go through them. A failure is
// reported as a write on `archivio` at `posizione`; true when done or not
// worth it.
[[nodiscard]] inline bool rinvia_indici_se_conviene(vmx::Handle h, int64_t righe, int16_t archivio, int16_t posizione) {
  int64_t presenti = 0;
  vmx::Status st = vmx::conta_record(h, righe + 1, presenti);
  if (st == vmx::OK && righe > 0 && presenti <= righe) st = vmx::rinvia_indici(h);
  return esito_archivio(st, OP_REGISTRAZIONE, archivio, posizione);
}

}  // namespace tarvo
