/*
 * Exercises the logic behind the sort and measure dialogs directly on a small in-memory sheet:
 * what key text is accepted, how it is rounded, and which selection a measure applies to.
 */
#include <gtest/gtest.h>

#include "platform/sheet/dialoghi_foglio.h"

namespace tarvo {
namespace {

// Column A: 3, 1, 2 in rows 1 to 3.
FoglioDati dialoghi_colonna() {
  FoglioDati f;
  f.numero(1, 1, 3);
  f.numero(2, 1, 1);
  f.numero(3, 1, 2);
  // Only A1:A3 is selected, so column 1 is the one valid sort key in these cases.
  f.seleziona(1, 1, 3, 1);
  return f;
}

// Joins A1 to A3 into one string: "312" is the untouched order.
QString dialoghi_ordine(const FoglioDati& f) {
  return f.testo(1, 1) + f.testo(2, 1) + f.testo(3, 1);
}

TEST(DialoghiFoglioLogica, ChiaveDellOrdinamentoLettaEArrotondata) {
  struct {
    const char* chiave;
    bool decrescente;
    bool ordinato;
    const char* ordine;
  } casi[] = {
      {" 1", false, true, "123"},
      {" 1", true, true, "321"},
      {"1,4", false, true, "123"},
      {"1,5", false, false, "312"},  // halves to even: 2, beyond the one-column range
      {"0,5", false, false, "312"},  // 0: refused, nothing moves
      {"abc", false, false, "312"},
      {"", true, false, "312"},
      {"99999999999", false, false, "312"},
  };
  // A fresh column for each case, so a sort that succeeded cannot leave its order to the next.
  for (const auto& c : casi) {
    FoglioDati f = dialoghi_colonna();
    EXPECT_EQ(applica_ordinamento(f, true, c.decrescente, QString::fromUtf8(c.chiave)), c.ordinato) << c.chiave;
    EXPECT_EQ(dialoghi_ordine(f), QString::fromUtf8(c.ordine)) << c.chiave;
  }
}

TEST(DialoghiFoglioLogica, MisuraSoloPerRigheOColonne) {
  FoglioDati f = dialoghi_colonna();
  EXPECT_EQ(leggi_misura_foglio(f, 0).titolo, QString());
  applica_misura_foglio(f, 0, 30);  // misura_foglio never set: nothing changes
  EXPECT_DOUBLE_EQ(f.altezza_riga(1), 12.75);
  EXPECT_DOUBLE_EQ(f.larghezza_colonna(1), 8.43);
  EXPECT_DOUBLE_EQ(limita_misura_foglio(50000), 32000);
  EXPECT_DOUBLE_EQ(limita_misura_foglio(31999.6), 31999.6);
  // 12.5 becomes 12, and only selected column A takes it: B keeps its width.
  applica_misura_foglio(f, 2, 12.5);  // halves to even
  EXPECT_DOUBLE_EQ(f.larghezza_colonna(1), 12);
  EXPECT_DOUBLE_EQ(f.larghezza_colonna(2), 8.43);
}

}  // namespace
}  // namespace tarvo
