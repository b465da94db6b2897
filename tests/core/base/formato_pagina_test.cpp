/*
 * Checks which page measures typed in centimetres are accepted, which format number a paper size
 * is given, and when the page setup counts as set. Typed texts pass through cm_a_twip first, so
 * the limits are met by whole twips and not by centimetres. The last test works on program
 * globals, so it resets them before and after use.
 */
#include <gtest/gtest.h>

#include "core/base/formato_pagina.h"
#include "core/base/globali.h"
#include "core/base/numeri.h"

namespace tarvo {
namespace {

// The six boxes of the dialog as typed, in centimetres.
FormatoPagina pagina_digitata(const char* sx, const char* alto, const char* dx, const char* basso,
                              const char* larghezza, const char* altezza) {
  // The braces fill FormatoPagina by position, so this order must follow its members, or a margin
  // would be checked against the wrong side.
  return {cm_a_twip(QString::fromUtf8(sx)),    cm_a_twip(QString::fromUtf8(alto)),
          cm_a_twip(QString::fromUtf8(dx)),    cm_a_twip(QString::fromUtf8(basso)),
          cm_a_twip(QString::fromUtf8(larghezza)), cm_a_twip(QString::fromUtf8(altezza))};
}

TEST(FormatoPagina, ControlloDeiSeiValori) {
  // At 567 twips to the centimetre 28,89 gives 16380.63, rounded to 16381, whose double 32762
  // still fits in 32767. A margin as large as the paper passes, 11907 on 11907, while 21,01 gives
  // 11913 and fails.
  struct {
    const char *sx, *alto, *dx, *basso, *larghezza, *altezza;
    bool valido;
  } casi[] = {
      {"2", "2", "2", "2", "21", "29,7", true},
      {"0", "2", "2", "2", "21", "29,7", false},        // a margin of 0
      {"2", "2", "2", "0,00", "21", "29,7", false},
      {"2", "2", "2", "2", "28,89", "29,7", true},      // 16381 twips
      {"2", "2", "2", "2", "28,9", "29,7", false},      // 16386: twice the width passes 32767
      {"2", "2", "2", "2", "21", "57,79", true},        // 32767
      {"2", "2", "2", "2", "21", "57,8", false},
      {"21", "2", "21", "2", "21", "29,7", true},       // each margin against the paper alone
      {"21,01", "2", "2", "2", "21", "29,7", false},
      {"2", "29,71", "2", "2", "21", "29,7", false},
      {"2", "2", "2", "2", "0", "29,7", false},
      {"2", "2", "2", "2", "21", "", false},
      {"2", "2", "2", "2", "-21", "29,7", false},
      {"2", "2", "2", "2", "99999999999", "29,7", false},  // beyond a 32-bit count of twips
      {"99999999999", "2", "2", "2", "21", "29,7", false},
      {"-99999999999", "2", "2", "2", "21", "29,7", false},
      {"abc", "2", "2", "2", "21", "29,7", false},
  };
  for (const auto& c : casi)
    EXPECT_EQ(controlla_formato_pagina(pagina_digitata(c.sx, c.alto, c.dx, c.basso, c.larghezza, c.altezza)),
              c.valido)
        << c.sx << " " << c.alto << " " << c.dx << " " << c.basso << " " << c.larghezza << "x" << c.altezza;
}

TEST(FormatoPagina, RiconoscimentoDellaCarta) {
  // 21 x 29,7 becomes 11907 x 16840, which is 1 and 3 twips off the listed 11906 x 16837, hence
  // the tolerance. Sides are not swapped: 29,7 x 21 gives 5, the result for an unlisted size.
  struct {
    const char *larghezza, *altezza;
    int16_t formato;
  } casi[] = {
      {"21", "29,7", 0},       {"14,85", "21", 1},     {"17,6", "25", 2},   {"21,59", "27,94", 3},
      {"21,59", "35,56", 4},   {"21", "30", 5},        {"29,7", "21", 5},   {"0", "0", 5},
      {"99999999999", "99999999999", 5},  // huge sizes: no overflow, just a paper of its own
      {"-99999999999", "29,7", 5},
  };
  for (const auto& c : casi)
    EXPECT_EQ(riconosci_formato_carta(cm_a_twip(QString::fromUtf8(c.larghezza)),
                                      cm_a_twip(QString::fromUtf8(c.altezza))),
              c.formato)
        << c.larghezza << "x" << c.altezza;
  // Within 4 twips inclusive of a listed size, not 5.
  EXPECT_EQ(riconosci_formato_carta(11906 + 4, 16837 - 4), 0);
  EXPECT_EQ(riconosci_formato_carta(11906 + 5, 16837), 5);
}

TEST(FormatoPagina, ImpostatoSoloDopoUnaConferma) {
  azzera_globali();
  EXPECT_FALSE(formato_pagina_impostato());
  // One non-zero measure is enough for the setup to count as set.
  pagina_margine_basso = 567;
  EXPECT_TRUE(formato_pagina_impostato());
  azzera_globali();
  EXPECT_FALSE(formato_pagina_impostato());
  EXPECT_EQ(pagina_margine_basso, 0);
}

}  // namespace
}  // namespace tarvo
