// A read of one record by its key has three outcomes: found, not there, and
// a read that failed (a damaged page, a database another station holds past
// the wait, a record that does not decode). A failed read is never "not
// there": what follows it stores, deletes, settles or leaves out nothing.
//
//   const Ricerca r = cerca(han_pc, 0, codice, pc_lettura);
//   if (!r.letta(OP_LETTURA, 1, 412)) return ...;  // failed: told, nothing recorded
//   if (r.assente()) return ...;                   // not there
//   ...                                            // found: pc_lettura holds it
#pragma once

#include <QString>
#include <cstdint>

#include "core/archivi/esito_archivio.h"
#include "core/record/campi.h"
#include "platform/recman/vmx.h"

namespace tarvo {

// The outcome of a keyed read. Not a bool on purpose: a caller says which of
// the three it asks about.
class [[nodiscard]] Ricerca {
 public:
  constexpr explicit Ricerca(vmx::Status stato) : stato_(stato) {}

  // The read of an archive that would not open (`apertura`, the open's
  // status, told by the open): failed, whatever the open left.
  [[nodiscard]] static constexpr Ricerca senza_archivio(vmx::Status apertura) {
    const bool fallimento = apertura != vmx::OK && apertura != vmx::NON_TROVATO && apertura != vmx::FINE;
    return Ricerca(fallimento ? apertura : vmx::SISTEMA);
  }

  // The record was read whole.
  [[nodiscard]] constexpr bool trovato() const { return stato_ == vmx::OK; }
  // The archive answered that no record has that key.
  [[nodiscard]] constexpr bool assente() const { return stato_ == vmx::NON_TROVATO || stato_ == vmx::FINE; }
  // The read failed: neither found nor known to be absent.
  [[nodiscard]] constexpr bool fallita() const { return !trovato() && !assente(); }
  [[nodiscard]] constexpr vmx::Status stato() const { return stato_; }

  // Tells a failed read at (`operazione`, `archivio`, `posizione`) through
  // esito_archivio (a damaged page as damage) and answers false; answers true,
  // telling nothing, when the record was found or is not there.
  [[nodiscard]] bool letta(int16_t operazione, int16_t archivio, int16_t posizione) const {
    if (!fallita()) return true;
    (void)esito_archivio(stato_, operazione, archivio, posizione);  // false: the failure is the answer
    return false;
  }

 private:
  vmx::Status stato_;
};

// The record whose key `chiave` has exactly `valore`, read into `out` as
// leggi() reads it (cleared on anything but found); stato_archivio holds the
// read's status.
[[nodiscard]] inline Ricerca cerca(vmx::Handle h, int chiave, const QString& valore, Record& out,
                                   QString* primaria = nullptr) {
  return Ricerca(leggi(h, chiave, vmx::GET_UGUALE, valore, out, primaria));
}

}  // namespace tarvo
