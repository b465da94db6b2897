// Another year's archives, opened by a year-end operation or a statistic that
// reads the year before the working one: a year whose file is not there may
// be passed over, one whose file is there and does not open is told.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/recman/vmx.h"

namespace tarvo {

// An archive of year `anno` of the working company opened on a handle of
// its own (never a shared han_xx), closed when the object goes. Nothing is
// reported here: stato() is the open's status.
class ArchivioAltroAnno {
 public:
  ArchivioAltroAnno(const QString& suffisso, const QString& anno);
  ~ArchivioAltroAnno();
  ArchivioAltroAnno(const ArchivioAltroAnno&) = delete;
  ArchivioAltroAnno& operator=(const ArchivioAltroAnno&) = delete;
  bool aperto() const { return handle_ != 0; }
  vmx::Status stato() const { return stato_; }
  vmx::Handle handle() const { return handle_; }
  // The archive's base name ("" for a year the company has no name for).
  const QString& base() const { return base_; }
  // Not there: no year of that name, no file, or no such archive in it.
  bool assente() const;

 private:
  QString base_;
  vmx::Handle handle_ = 0;
  vmx::Status stato_ = vmx::OK;
};

// Whether the open of another year's archive answered that it is not there:
// SISTEMA, which the record manager gives only when the file layer finds no
// database file or the file's catalogue lists no such archive. Any other
// failure (a damaged file, one this station may only read with a
// registration left half done in it, a database busy past the wait, a disk
// error) is a year that is there and does not open.
[[nodiscard]] inline bool archivio_altro_anno_assente(vmx::Status st) { return st == vmx::SISTEMA; }

// Tells that archive `base` of year `anno` (archive number `archivio`) is
// there and did not open with status `st`: first the status's report at
// (OP_APERTURA, `archivio`, `posizione`), which says why and is logged, then
// one box (48, "Errore") "Il file <file>, che contiene gli archivi
// dell'anno <anno>, è presente ma non si può aprire: " & `conseguenza`,
// the file in the system's form. Leaves `st` in stato_archivio.
void segnala_altro_anno_non_aperto(vmx::Status st, const QString& base, const QString& anno, int16_t archivio,
                                   int16_t posizione, const QString& conseguenza);

}  // namespace tarvo
