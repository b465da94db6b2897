// The journal archive as the account reports read it: a handle of their own
// on archive 8, so a report never moves the cursor of the shared han_mc,
// with a positioning that gives the first line at or after a key value. Its
// reads, and every other read of the report while it lives, run in bounded
// read transactions (vmx::LetturaALotti), a batch counted in its lines.
#pragma once

#include <QString>

#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "platform/recman/lettura.h"
#include "platform/recman/vmx.h"

namespace tarvo {

class GiornaleConto {
 public:
  // Opens archive 8; a failure is reported (operation 2, archive 8,
  // position 27) and aperto() is false.
  GiornaleConto();
  // Closes it; a failure is reported (operation 3, archive 8, position 46).
  ~GiornaleConto();
  GiornaleConto(const GiornaleConto&) = delete;
  GiornaleConto& operator=(const GiornaleConto&) = delete;

  bool aperto() const { return h_ != 0; }

  // The first line whose value of key `chiave` is `valore` or, when none
  // is, the first greater one (FINE when there is none).
  [[nodiscard]] vmx::Status primo(int chiave, const QString& valore, RecMovContabili& m, QString& primaria);
  // The next line in key `chiave`.
  [[nodiscard]] vmx::Status successivo(int chiave, RecMovContabili& m, QString& primaria);
  // The line with primary key `primaria`.
  [[nodiscard]] vmx::Status leggi_chiave(const QString& primaria, RecMovContabili& m);

  // The walk of key `chiave` from primo(`valore`), each line into `m` (its
  // primary key into `primaria`) before `fai()`, as percorri_passi: OK when
  // it reached the end or `fai` stopped it, else the status of the read that
  // failed (HANDLE_ERRATO when the archive was not opened: that was reported).
  template <typename Fai>
  [[nodiscard]] vmx::Status percorri(int chiave, const QString& valore, RecMovContabili& m, QString& primaria,
                                     Fai&& fai) {
    bool inizio = true;
    return percorri_passi(
        [&] {
          if (!inizio) return successivo(chiave, m, primaria);
          inizio = false;
          return primo(chiave, valore, m, primaria);
        },
        std::forward<Fai>(fai));
  }

 private:
  vmx::Handle h_ = 0;
  vmx::LetturaALotti lotto_;
};

}  // namespace tarvo
