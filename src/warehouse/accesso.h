// Archive access the warehouse operations share: an archive open for one
// operation and the lock on an article held for it.
#pragma once

#include <QString>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/servizi/contatori.h"
#include "platform/recman/vmx.h"

namespace tarvo {

// Opens an archive through its open procedure when its handle is 0 (a
// caller may hold it open already) and closes it again at the end of the
// scope only then, keeping stato_archivio.
class ArchivioAperto {
 public:
  ArchivioAperto(int16_t& handle, void (*apri)(), void (*chiudi)()) : handle_(handle), chiudi_(chiudi) {
    if (handle_ == 0) {
      apri();
      apre_ = true;
    }
  }
  ~ArchivioAperto() {
    const vmx::Status st = stato_archivio;
    if (apre_ && handle_ != 0) chiudi_();
    stato_archivio = st;
  }
  ArchivioAperto(const ArchivioAperto&) = delete;
  ArchivioAperto& operator=(const ArchivioAperto&) = delete;
  bool aperto() const { return handle_ != 0; }

 private:
  int16_t& handle_;
  void (*chiudi_)();
  bool apre_ = false;
};

// The record lock on an article of archive 14 (han_ma), taken with the
// bounded wait of blocca_record (which tells the user when it is not
// granted) and released at the end of the scope.
class BloccoArticolo {
 public:
  explicit BloccoArticolo(const QString& codice) : codice_(codice) { preso_ = blocca_record(han_ma, codice_, 14); }
  ~BloccoArticolo() {
    // A lock not let go goes with the handle at its close.
    if (preso_) (void)vmx::VmxUnlock(han_ma, codice_);
  }
  BloccoArticolo(const BloccoArticolo&) = delete;
  BloccoArticolo& operator=(const BloccoArticolo&) = delete;
  bool preso() const { return preso_; }

 private:
  QString codice_;
  bool preso_ = false;
};

}  // namespace tarvo
