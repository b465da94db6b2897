/*
 * Checks the arithmetic and the texts of the invoice rows without opening an archive or a window.
 * Rows go into a Griglia by index, the unused ones stay as constructed, and the sums that come
 * back are compared as Valuta, so that an expected figure holds to the cent.
 */
#include <gtest/gtest.h>

#include "invoices/griglia.h"

namespace tarvo::fatture {
namespace {

TEST(GrigliaFattura, VatOfARowIsHalfUpToTheCent) {
  struct Caso {
    double imponibile, aliquota, iva;
  };
  // A half goes up towards the larger number, not away from zero: 10,25 at 10% is 1,025 and gives
  // 1,03, while -10,25 gives -1,02.
  const Caso casi[] = {
      {100.00, 22, 22.00}, {10.25, 10, 1.03}, {-10.25, 10, -1.02}, {0.04, 4, 0.00},
      {0.125, 100, 0.13},  {-0.125, 100, -0.12}, {1234567.89, 22, 271604.94}, {100.00, 0, 0.00},
      {12.35, 22, 2.72},   {0.02, 22, 0.00},   {4.75, 22, 1.05},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(iva_riga(c.imponibile, c.aliquota), Valuta::da_double(c.iva)) << c.imponibile << " al " << c.aliquota;
}

TEST(GrigliaFattura, TotalAndBalanceAreSummedInTheCurrencyType) {
  Griglia g;
  g[0] = {QStringLiteral("A"), 123.96, QStringLiteral("ES"), 0};
  g[1] = {QStringLiteral("B"), 66.07, QStringLiteral("ES"), 0};
  g[5] = {QStringLiteral("C"), 10.17, QStringLiteral("ES"), 0};
  ASSERT_EQ(123.96 + 66.07 + 10.17, 200.19999999999996);  // what a sum of doubles gives
  EXPECT_EQ(totale_righe(g), Valuta::da_double(200.20));
  EXPECT_EQ(sbilancio(200.20, g), Valuta());
  // The difference carries no sign, 200,21 and 200,19 both giving 0,01. The total is rounded to
  // the cent first: 200,204 counts as 200,20 and 200,205 as 200,21.
  EXPECT_EQ(sbilancio(200.21, g), Valuta::da_double(0.01));
  EXPECT_EQ(sbilancio(200.19, g), Valuta::da_double(0.01));
  EXPECT_EQ(sbilancio(200.204, g), Valuta());
  EXPECT_EQ(sbilancio(200.205, g), Valuta::da_double(0.01));
}

TEST(GrigliaFattura, AmountTextsRoundTrip) {
  // Zero is written as no text at all, and no text reads back as zero.
  EXPECT_EQ(testo_importo(0), QString());
  EXPECT_EQ(testo_importo(1234.5), QStringLiteral("1.234,50"));
  EXPECT_EQ(testo_importo(-10.25), QStringLiteral("-10,25"));
  EXPECT_DOUBLE_EQ(importo_da_testo(QStringLiteral("1.234,50")), 1234.5);
  EXPECT_DOUBLE_EQ(importo_da_testo(QStringLiteral("-10,25")), -10.25);
  EXPECT_DOUBLE_EQ(importo_da_testo(QString()), 0);
}

TEST(GrigliaFattura, GroupsKeepTheOrderOfFirstAppearanceAndTheExactText) {
  Griglia g;
  g[0] = {QStringLiteral("MERCI"), 100, QStringLiteral("22"), 22};
  g[1] = {QStringLiteral("SERVIZI"), 10, QStringLiteral("10"), 1};
  g[2] = {QStringLiteral("MERCI"), 50, QStringLiteral("22"), 11};
  // In other letters it makes a group of its own, while index 3, left empty, makes none.
  g[4] = {QStringLiteral("merci"), 5, QStringLiteral("ES"), 0};
  const auto c = raggruppa_contropartite(g);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].nome, QStringLiteral("MERCI"));
  EXPECT_EQ(c[0].imponibile, Valuta::da_double(150));
  EXPECT_EQ(c[1].nome, QStringLiteral("SERVIZI"));
  EXPECT_EQ(c[2].nome, QStringLiteral("merci"));
  const auto i = raggruppa_codici_iva(g);
  ASSERT_EQ(i.size(), 3u);
  EXPECT_EQ(i[0].codice, QStringLiteral("22"));
  EXPECT_EQ(i[0].imponibile, Valuta::da_double(150));
  EXPECT_EQ(i[0].imposta, Valuta::da_double(33));
  EXPECT_EQ(i[2].codice, QStringLiteral("ES"));
}

}  // namespace
}  // namespace tarvo::fatture
