// What the tests of documents over a whole year start from: the year-end
// fixture with the revenue account named in the parameters (so that each
// opening of the year finds it), a cash account and one article at 22 %.
#pragma once

#include <gtest/gtest.h>

#include "ambiente_fine_anno.h"
#include "core/archivi/procedure.h"
#include "core/record/magazzino.h"

namespace tarvo::test {

class DocumentiFineAnno : public FineAnno {
 public:
  void SetUp() override {
    FineAnno::SetUp();
    conto("00300", "Ricavi vendite", "s", "e", 0, 0, 0, "00003", "00009");
    conto("00301", "Cassa", "s", "p", 0, 0, 0, "00002", "00006");
    param_lettura.sottoconto_ricavi = QStringLiteral("Ricavi vendite");
    param_lettura.sottoconto_ritenuta.clear();
    conto_ricavi = QStringLiteral("00300");
    conto_ritenuta.clear();
    apri_magazzino();
    RecArticolo a;
    a.codice = QStringLiteral("A1");
    a.descrizione = QStringLiteral("Vite");
    a.codice_iva = QStringLiteral("22");
    ASSERT_EQ(scrivi(han_ma, a.codice, a, vmx::PUT_AGGIUNGI), vmx::OK);
    chiudi_magazzino();
  }
  void TearDown() override {
    conto_ricavi.clear();
    param_lettura = RecParametri{};
    FineAnno::TearDown();
  }
};

}  // namespace tarvo::test
