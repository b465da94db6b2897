// A record lock of the counters archive (4) held to the end of the scope:
// the documents lock "xx" that puts the document registrations of every
// station one after another, or the lock of another counter. Taken with the
// bounded wait of blocca_record, which tells the user when it is not
// granted.
#pragma once

#include <QString>

#include "core/archivi/catalogo.h"
#include "core/servizi/contatori.h"
#include "platform/recman/vmx.h"

namespace tarvo::documenti {

class BloccoProgressivo {
 public:
  explicit BloccoProgressivo(const QString& chiave) : chiave_(chiave) { preso_ = blocca_record(han_pr, chiave_, 4); }
  ~BloccoProgressivo() {
    // Releasing the lock taken above: a lock left is dropped with the handle.
    if (preso_) static_cast<void>(vmx::VmxUnlock(han_pr, chiave_));
  }
  BloccoProgressivo(const BloccoProgressivo&) = delete;
  BloccoProgressivo& operator=(const BloccoProgressivo&) = delete;
  bool preso() const { return preso_; }

 private:
  QString chiave_;
  bool preso_ = false;
};

}  // namespace tarvo::documenti
