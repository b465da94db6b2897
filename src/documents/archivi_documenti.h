// The archives a document registration writes, opened for it when they are
// not open already and closed again after: documents, articles and stock
// movements, and as the registration needs them the sales VAT register and
// the two customer due-date archives (the journal service opens its own).
#pragma once

#include <optional>

#include "warehouse/accesso.h"

namespace tarvo::documenti {

class ArchiviDocumenti {
 public:
  // What the registration writes besides documents, articles and movements.
  enum class Anche { Niente, Iva, IvaEScadenze };
  explicit ArchiviDocumenti(Anche anche) {
    if (anche == Anche::Niente) return;
    iv_.emplace(han_iv, apri_iva_vendite, chiudi_iva_vendite);
    if (anche != Anche::IvaEScadenze) return;
    sd_.emplace(han_sd, apri_scad_clienti_rd, chiudi_scad_clienti_rd);
    st_.emplace(han_st, apri_scad_clienti_rb, chiudi_scad_clienti_rb);
  }
  // True when every archive asked for is open.
  bool aperti() const {
    auto aperto = [](const std::optional<ArchivioAperto>& a) { return !a || a->aperto(); };
    return xx_.aperto() && ma_.aperto() && mm_.aperto() && aperto(iv_) && aperto(sd_) && aperto(st_);
  }

 private:
  // Opened in this order, closed in the reverse one.
  ArchivioAperto xx_{han_xx, apri_documenti, chiudi_documenti};
  ArchivioAperto ma_{han_ma, apri_magazzino, chiudi_magazzino};
  ArchivioAperto mm_{han_mm, apri_movim_magazzino, chiudi_movim_magazzino};
  std::optional<ArchivioAperto> iv_, sd_, st_;
};

}  // namespace tarvo::documenti
