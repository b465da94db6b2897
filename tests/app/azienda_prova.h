// What the tests of the program's windows start from.
#pragma once

#include <gtest/gtest.h>

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/record/magazzino.h"
#include "platform/recman/vmx.h"
#include "startup/archivi_forniti.h"
#include "startup/avvio.h"
#include "startup/creazione_azienda.h"
#include "startup/scelta.h"

namespace tarvo::test {

// The shipped archives made and opened, the company "Prova srl" of 2026
// created and chosen, today 15/06/2026. For ASSERT_NO_FATAL_FAILURE.
inline void scegli_azienda_prova() {
  ASSERT_TRUE(crea_archivi_forniti());
  ASSERT_TRUE(apri_archivi_globali());
  data_oggi = "15/06/2026";
  ASSERT_EQ(crea_azienda({"Prova srl", "Via Roma 1", "Bologna", "01234567890", "2026"}), EsitoCreazione::Creata);
  ASSERT_TRUE(conferma_scelta("Prova srl", "2026", {}));
}

// The article "A1", "Vite", VAT code "22", in the warehouse.
inline void scrivi_articolo_prova() {
  RecArticolo a;
  a.codice = "A1";
  a.descrizione = "Vite";
  a.codice_iva = "22";
  apri_magazzino();
  ASSERT_EQ(scrivi(han_ma, a.codice, a, vmx::PUT_SOSTITUISCI), vmx::OK);
  chiudi_magazzino();
}

}  // namespace tarvo::test
