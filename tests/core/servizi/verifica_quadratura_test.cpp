/*
 * Feeds grids of twenty entry lines to verifica_quadratura and compares the outcome with the
 * expected line, column, title and message. One test covers lines that are wrong in themselves,
 * the other the balance of debits against credits once the lines pass. No archive is needed, since
 * the check works on the vector alone.
 */
#include <gtest/gtest.h>

#include "core/servizi/verifica_quadratura.h"

namespace tarvo {
namespace {

// Rows not named stay default, so a case lists only the lines that matter; an index must lie
// between 0 and 19, as r[i] is unchecked.
std::vector<RigaQuadratura> righe(std::initializer_list<std::pair<int, RigaQuadratura>> piene) {
  std::vector<RigaQuadratura> r(20);
  for (const auto& [i, riga] : piene) r[i] = riga;
  return r;
}

TEST(VerificaQuadratura, PassesRunInOrderOverAllLines) {
  struct Caso {
    const char* nome;
    std::vector<RigaQuadratura> righe;
    int riga, colonna;
    const char* messaggio;
  };
  const Caso casi[] = {
      {"amount without account is found before account without amount",
       righe({{5, {"00010", 0, 0}}, {9, {"", 10, 0}}}), 9, 1, "E' STATO INSERITO UN IMPORTO MA NON IL CONTO"},
      {"account without amount",
       righe({{0, {"00010", 10, 0}}, {3, {"00011", 0, 0}}}), 3, 2, "E' STATO INSERITO UN CONTO MA NON L'IMPORTO"},
      {"both sides on one line",
       righe({{0, {"00010", 0.01, 0}}, {1, {"00011", 0.01, 0.01}}}), 1, 2,
       "E' STATO INSERITO UN IMPORTO SIA IN DARE CHE IN AVERE"},
      {"a credit without account", righe({{19, {"", 0, 5}}}), 19, 1, "E' STATO INSERITO UN IMPORTO MA NON IL CONTO"},
  };
  for (const auto& c : casi) {
    const EsitoQuadratura e = verifica_quadratura(c.righe);
    EXPECT_FALSE(e.valida) << c.nome;
    EXPECT_EQ(e.riga, c.riga) << c.nome;
    EXPECT_EQ(e.colonna, c.colonna) << c.nome;
    EXPECT_EQ(e.messaggio, QString::fromLatin1(c.messaggio)) << c.nome;
    EXPECT_EQ(e.titolo, QStringLiteral("Errore")) << c.nome;
  }
}

TEST(VerificaQuadratura, BalanceUsesExactSumsAndShowsTheDifference) {
  EsitoQuadratura e = verifica_quadratura(righe({{0, {"00010", 100, 0}}, {1, {"00011", 0, 99.99}}}));
  EXPECT_FALSE(e.valida);
  // A missing balance belongs to no single line, hence -1.
  EXPECT_EQ(e.riga, -1);
  EXPECT_EQ(e.titolo, QStringLiteral("SBILANCIO"));
  EXPECT_EQ(e.messaggio, QStringLiteral("0,01"));
  // The difference is shown without its sign, whichever side is larger.
  e = verifica_quadratura(righe({{0, {"00010", 99.99, 0}}, {1, {"00011", 0, 100}}}));
  EXPECT_EQ(e.messaggio, QStringLiteral("0,01"));

  // Ten debits of 0.10 against one credit of 1.00 balance exactly.
  std::vector<RigaQuadratura> dieci(20);
  // Added as doubles, ten times 0.1 gives 0.9999999999999999, which would not equal 1.0.
  for (int i = 0; i < 10; ++i) dieci[i] = {"00010", 0.1, 0};
  dieci[10] = {"00011", 0, 1.0};
  e = verifica_quadratura(dieci);
  EXPECT_TRUE(e.valida);
  EXPECT_TRUE(e.messaggio.isEmpty());

  EXPECT_TRUE(verifica_quadratura(std::vector<RigaQuadratura>(20)).valida);  // empty lines count nowhere
  e = verifica_quadratura(righe({{0, {"00010", 1234.5, 0}}, {1, {"00011", 0, 2469}}}));
  EXPECT_EQ(e.messaggio, QStringLiteral("1234,50"));
}

}  // namespace
}  // namespace tarvo
