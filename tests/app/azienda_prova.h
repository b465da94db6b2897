// What the tests of the program's windows start from.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/magazzino.h"
#include "platform/recman/vmx.h"
#include "startup/archivi_forniti.h"
#include "startup/avvio.h"
#include "startup/creazione_azienda.h"
#include "startup/scelta.h"
#include "support/ordine_precedente.h"
#include "vat/tabella_iva.h"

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

// The VAT table kept in its earlier key order, which holds beside "E"
// (rate 0, "Esente art.10") the code "e" of rate 10, a code of its own
// there: "e" written into slot 20, the program's archives closed, the shared
// file put back in that order, the archives opened again and "Prova srl" of
// 2026 chosen. The start keeps the file in that order, "E" and "e" apart.
// For ASSERT_NO_FATAL_FAILURE.
inline void codice_e_in_ordine_precedente() {
  RecCodiceIva e;
  e.codice = "e";
  e.aliquota = 10;
  e.descrizione = "Ridotta e";
  ASSERT_EQ(scrivi(han_civa, iva::chiave_slot_iva(20), e, vmx::PUT_SOSTITUISCI), vmx::OK);
  vmx::chiudi_tutto();
  ASSERT_TRUE(al_ordine_precedente_come_scritti(dir_dati + "comune.db"));
  ASSERT_TRUE(apri_archivi_globali());
  ASSERT_TRUE(conferma_scelta("Prova srl", "2026", {}));
  for (const auto& [codice, aliquota] : {std::pair{"E", 0.0}, std::pair{"e", 10.0}}) {
    RecCodiceIva letto;
    ASSERT_EQ(leggi(han_civa, 1, vmx::GET_UGUALE, QLatin1String(codice), letto), vmx::OK) << codice;
    EXPECT_EQ(letto.aliquota, aliquota) << codice;
  }
}

}  // namespace tarvo::test
