// The copy routines from read buffer to write buffer copy exactly the fields
// and array elements they name and leave every other one as it was.
#include <gtest/gtest.h>

#include <functional>

#include "core/record/contabilita.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"
#include "core/record/parametri.h"
#include "core/record/scadenze.h"
#include "support/riempimento.h"

namespace tarvo {
namespace {

// Fills each read buffer and its write buffer with different contents, runs the routine, then asks
// a predicate for every element of every field whether the two should now be equal. The check
// works both ways: an element the predicate names must match, and any other must still differ. A
// second test checks what clearing the article write buffer empties and what it keeps. Both tests
// work on buffers that outlive them, so they empty them again at the end.
struct Copia {
  const char* nome;
  Record& lettura;
  Record& scrittura;
  void (*routine)();
  // `n` counts fields from 1 and `e` counts elements from 0; a field without elements is asked
  // about once, with e = 0. In the "pc" row, fields after 59 are therefore copied for e = 1 to 30,
  // and their element 0 must stay as it was.
  std::function<bool(int n, int e)> copiato;
};

TEST(CopieLetturaScrittura, CopianoSoloICampiEGliElementiPrevisti) {
  const std::vector<Copia> copie = {
      {"pc", pc_lettura, pc_scrittura, copia_pc_lettura_scrittura,
       [](int n, int e) { return n <= 59 || (e >= 1 && e <= 30); }},
      {"pr", pr_lettura, pr_scrittura, copia_pr_lettura_scrittura, [](int n, int) { return n == 1; }},
      {"ma", ma_lettura, ma_scrittura, copia_ma_lettura_scrittura,
       [](int n, int e) { return n <= 37 || n == 41 || (n == 38 && e >= 1 && e <= 50); }},
      {"xx", xx_lettura, xx_scrittura, copia_xx_lettura_scrittura,
       [](int n, int e) {
         if (n >= 44 && n <= 53) return e >= 1 && e <= 400;
         return true;  // scalars 1-43, 54, 55, 60-84 and VAT slots 0-24
       }},
      // The instalment with what the registrations did to it (field 8 of
      // the customer ledger, 9 of the supplier ledger).
      {"sd", sd_lettura, sd_scrittura, copia_sd_lettura_scrittura, [](int n, int) { return n <= 8; }},
      {"sf", sf_lettura, sf_scrittura, copia_sf_lettura_scrittura, [](int n, int) { return n <= 9; }},
      {"param", param_lettura, param_scrittura, copia_param_lettura_scrittura,
       [](int n, int e) { return n != 66 || e >= 1; }},
  };
  for (const Copia& c : copie) {
    SCOPED_TRACE(c.nome);
    // The two seeds have to give different values in every element, otherwise an element the
    // routine skipped would pass for a copied one.
    test::riempi(c.lettura, 1);
    test::riempi(c.scrittura, 2);
    c.routine();
    const std::vector<RifCampo> campi = campi_di(c.lettura);
    for (size_t i = 0; i < campi.size(); ++i) {
      const int n = int(i) + 1;
      const int tot = campi[i].elementi > 0 ? campi[i].elementi : 1;
      for (int e = 0; e < tot; ++e) {
        ASSERT_EQ(test::stesso_elemento(c.lettura, c.scrittura, n, e), c.copiato(n, e))
            << "campo " << n << " (" << campi[i].nome << ") elemento " << e;
      }
    }
    azzera(c.lettura);
    azzera(c.scrittura);
  }
}

TEST(CopieLetturaScrittura, NuovoArticoloAzzeraTuttoTranneICampiRiservati) {
  test::riempi(ma_scrittura, 3);
  // A full copy, because azzera_ma_scrittura() changes the buffer in place and the kept fields
  // need their earlier values for comparison.
  const RecArticolo prima = ma_scrittura;
  azzera_ma_scrittura();
  EXPECT_TRUE(ma_scrittura.codice.isEmpty());
  EXPECT_EQ(ma_scrittura.esistenza, 0);
  EXPECT_EQ(ma_scrittura.valore_iniziale, 0);
  EXPECT_EQ(ma_scrittura.listino[1], 0);
  EXPECT_EQ(ma_scrittura.listino[50], 0);
  EXPECT_EQ(ma_scrittura.flag_descr_aggiuntiva, prima.flag_descr_aggiuntiva);
  EXPECT_EQ(ma_scrittura.riservato_39, prima.riservato_39);
  EXPECT_EQ(ma_scrittura.riservato_40, prima.riservato_40);
  EXPECT_EQ(ma_scrittura.riservato_42, prima.riservato_42);
  // Every other field and price list 1 to 50 hold an empty text or 0.
  const RecArticolo vuoto;
  const std::vector<RifCampo> campi = campi_di(ma_scrittura);
  for (size_t i = 0; i < campi.size(); ++i) {
    const int n = int(i) + 1;
    if (n == 33 || n == 39 || n == 40 || n == 42) continue;
    // Element 0 of field 38 is not checked, so clearing may leave anything there.
    const int primo = n == 38 ? 1 : 0;
    const int tot = campi[i].elementi > 0 ? campi[i].elementi : 1;
    for (int e = primo; e < tot; ++e)
      EXPECT_TRUE(test::stesso_elemento(ma_scrittura, vuoto, n, e)) << "campo " << n << " elemento " << e;
  }
  EXPECT_TRUE(ma_scrittura.chiave_letta().isEmpty());
  azzera(ma_scrittura);
}

}  // namespace
}  // namespace tarvo
