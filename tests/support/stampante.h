// The printer of the tests: every job that the report surface sends to the
// printer is kept in one recording, pages as text lines, while it lives.
#pragma once

#include <memory>

#include "platform/print/destinazioni.h"

namespace tarvo::test {

class StampanteRegistrata {
 public:
  StampanteRegistrata() {
    stampa::imposta_fabbrica_stampante([this](QPrinter*) -> std::unique_ptr<stampa::Destinazione> {
      return std::make_unique<Inoltro>(registro);
    });
  }
  ~StampanteRegistrata() { stampa::imposta_fabbrica_stampante({}); }
  StampanteRegistrata(const StampanteRegistrata&) = delete;
  StampanteRegistrata& operator=(const StampanteRegistrata&) = delete;

  stampa::RegistroPagine registro;

 private:
  struct Inoltro : stampa::Destinazione {
    explicit Inoltro(stampa::RegistroPagine& r) : r(r) {}
    bool inizio(const stampa::Documento& d) override { return r.inizio(d); }
    bool pagina(const stampa::Documento& d, const stampa::Pagina& p) override { return r.pagina(d, p); }
    bool fine() override { return r.fine(); }
    stampa::RegistroPagine& r;
  };
};

}  // namespace tarvo::test
