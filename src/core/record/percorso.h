// The one way to walk an archive: it tells the archive's end from a read that
// failed (a damaged page, a database another station holds past the wait, a
// record that does not decode), so that what a walk feeds is never taken for
// the whole archive when it was only a part of it.
//
//   const vmx::Status st = percorri(han_pc, 0, r, [&] { ...; return true; });
//   if (!esito_archivio(st, OP_LETTURA, 1, 412)) return ...;  // told, nothing recorded
//
// A walk whose answer is not OK read only part of what it walked: what it
// would store, delete, number, mark printed or show as a total is given up.
#pragma once

#include <QString>
#include <type_traits>
#include <utility>

#include "core/base/globali.h"
#include "core/record/campi.h"
#include "platform/recman/vmx.h"

namespace tarvo {

// Steps with `passo()` (a read that answers a status: OK a record read, FINE
// past the archive's end) and hands each record read to `fai()`, which
// answers whether to go on (a `fai` that answers nothing always goes on).
// Answers OK when the walk reached the end or `fai` stopped it; otherwise
// the status of the read that failed, left in stato_archivio. Reads as the
// steps read; writes nothing of its own.
template <typename Passo, typename Fai>
[[nodiscard]] vmx::Status percorri_passi(Passo&& passo, Fai&& fai) {
  for (;;) {
    const vmx::Status st = passo();
    if (st == vmx::FINE) return vmx::OK;
    if (st != vmx::OK) {
      stato_archivio = st;
      return st;
    }
    if constexpr (std::is_void_v<decltype(fai())>) {
      fai();
    } else {
      if (!fai()) return vmx::OK;
    }
  }
}

// The walk of `h` in key `chiave` from where the handle stands, in the
// direction of `modo` (GET_SUCCESSIVO or GET_PRECEDENTE), each record read
// into `r` (and its primary key into *primaria) before `fai()`. As
// percorri_passi.
template <typename Rec, typename Fai>
[[nodiscard]] vmx::Status percorri_da(vmx::Handle h, int chiave, int modo, Rec& r, Fai&& fai,
                                      QString* primaria = nullptr) {
  return percorri_passi([&] { return leggi_posizione(h, chiave, modo, r, primaria); }, std::forward<Fai>(fai));
}

// The whole archive of `h` in key `chiave` from its first record, as
// percorri_da. A failed positioning is a failed walk.
template <typename Rec, typename Fai>
[[nodiscard]] vmx::Status percorri(vmx::Handle h, int chiave, Rec& r, Fai&& fai, QString* primaria = nullptr) {
  const vmx::Status st = vmx::VmxBOF(h, chiave);
  if (st != vmx::OK) {
    stato_archivio = st;
    return st;
  }
  return percorri_da(h, chiave, vmx::GET_SUCCESSIVO, r, std::forward<Fai>(fai), primaria);
}

// Places the handle of `h` where `valore` stands in key `chiave`, for a walk
// that starts there: on the record when one has that value (it is read into
// `r`, and `trovato` says so), else before the first record past the value.
// Answers OK in both cases, the failure's status otherwise.
template <typename Rec>
[[nodiscard]] vmx::Status posiziona(vmx::Handle h, int chiave, const QString& valore, Rec& r, bool& trovato,
                                    QString* primaria = nullptr) {
  const vmx::Status st = leggi(h, chiave, vmx::GET_UGUALE, valore, r, primaria);
  trovato = st == vmx::OK;
  if (st == vmx::OK || st == vmx::NON_TROVATO) return vmx::OK;
  stato_archivio = st;
  return st;
}

}  // namespace tarvo
