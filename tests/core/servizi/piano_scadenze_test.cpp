/*
 * Checks the arithmetic of payment schedules on plain values: how a total splits into instalments,
 * on which dates they fall, what schedule a signed total yields and which ledger receives it. The
 * split and the dates are pinned separately in tables of cases, then piano_scadenze is checked to
 * join them. No test opens an archive or leaves state behind, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "core/base/valuta.h"
#include "core/servizi/piano_scadenze.h"

namespace tarvo {
namespace {

// The total is divided and cut down to the cent, and the first slot takes what is left: 999.99 in
// 4 gives 249.99 three times, which leaves 250.02. For 0.01 in 3 the cut share is zero, so the
// first slot holds the whole cent. A count of 5, beyond the four slots, gives zeros throughout.
TEST(RateScadenze, SplitTakesTheOddCentsOnTheFirstAndAlwaysSumsToTheTotal) {
  struct { double totale; int n; std::array<double, 4> rate; } casi[] = {
      {100.00, 3, {33.34, 33.33, 33.33, 0}},
      {0.05, 2, {0.03, 0.02, 0, 0}},
      {100.00, 4, {25, 25, 25, 25}},
      {1234.57, 1, {1234.57, 0, 0, 0}},
      {0.01, 3, {0.01, 0, 0, 0}},
      {999.99, 4, {250.02, 249.99, 249.99, 249.99}},
      {100.00, 5, {0, 0, 0, 0}},
  };
  for (const auto& c : casi) {
    const auto rate = dividi_in_rate(c.totale, c.n);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(rate[i], c.rate[i]) << c.totale << "/" << c.n << " slot " << i;
  }
  // Any total and count: the instalments add up to the cent.
  for (int cent = 1; cent < 5000; cent += 7) {
    for (int n = 1; n <= 4; ++n) {
      const double totale = cent / 100.0 + 1000;
      const auto rate = dividi_in_rate(totale, n);
      Valuta somma;
      // Adding in Valuta keeps double rounding out of the comparison. All four slots are added, so
      // a stray amount past the count would show too.
      for (double r : rate) somma += Valuta::da_double(r);
      ASSERT_EQ(somma, Valuta::da_double(totale)) << totale << "/" << n;
    }
  }
}

struct CasoDate {
  const char* fattura;
  RegoleScadenza regole;
  std::vector<const char*> attese;
};

// A giorno_scadenza of 0 keeps the invoice's day. For 20 June with one month and day 10, the date
// first lands on 20 July; 20 is past 10, so it moves to 10 August.
TEST(RateScadenze, DueDatesFollowTheDayAugustAndDecemberRules) {
  // regole: numero_rate, mesi_prima_rata, giorno_scadenza, regola_agosto, salta_agosto
  const CasoDate casi[] = {
      // "30 gg." 3 instalments on the invoice's day: the running day stays 31
      {"20230131", {3, 1, 0, 0, 0}, {"20230228", "20230331", "20230430"}},
      // month end in February of leap and common years, 2100 not leap
      {"20240115", {1, 1, 30, 0, 0}, {"20240229"}},
      {"20230115", {1, 1, 30, 0, 0}, {"20230228"}},
      {"21000115", {1, 1, 30, 0, 0}, {"21000228"}},
      // "al 10" with a day above 10 moves to the next month
      {"20230620", {2, 1, 10, 0, 0}, {"20230810", "20230910"}},
      {"20230605", {2, 1, 15, 0, 0}, {"20230715", "20230815"}},
      {"20231225", {1, 0, 20, 0, 0}, {"20240120"}},
      // August skipped
      {"20230615", {2, 1, 0, 0, 1}, {"20230715", "20230915"}},
      // August and December to the 15th after
      {"20231105", {1, 1, 30, 2, 0}, {"20240115"}},
      {"20230710", {1, 1, 0, 2, 0}, {"20230915"}},
      // August at month end, the carried day 31 pushes "al 10" one month on
      {"20230605", {2, 2, 10, 1, 0}, {"20230831", "20231010"}},
      {"20230710", {3, 1, 0, 1, 0}, {"20230831", "20230930", "20231031"}},
      // the year turns
      {"20231130", {3, 1, 0, 0, 0}, {"20231230", "20240130", "20240229"}},
      {"20231015", {1, 14, 0, 0, 0}, {"20241215"}},
      {"20230101", {0, 1, 0, 0, 0}, {}},
  };
  for (const auto& c : casi) {
    const auto date = date_scadenza(QString::fromLatin1(c.fattura), c.regole);
    // Has to stop the test on a mismatch, because the loop below indexes attese up to date.size().
    ASSERT_EQ(date.size(), c.attese.size()) << c.fattura;
    for (size_t i = 0; i < date.size(); ++i) EXPECT_EQ(date[i], QString::fromLatin1(c.attese[i])) << c.fattura << " #" << i;
  }
}

TEST(RateScadenze, CreditNotesAndSightPaymentsGiveOneRecordOnTheInvoiceDate) {
  const RegoleScadenza tre_rate{3, 1, 30, 0, 0};
  auto piano = piano_scadenze(-122.00, QStringLiteral("20230315"), tre_rate);
  ASSERT_EQ(piano.size(), 1u);
  EXPECT_DOUBLE_EQ(piano[0].importo, -122.00);
  EXPECT_EQ(piano[0].data_scadenza, QStringLiteral("20230315"));

  // With zero instalments the two months, the day and both August rules are ignored.
  piano = piano_scadenze(500.00, QStringLiteral("20230315"), RegoleScadenza{0, 2, 30, 1, 1});
  ASSERT_EQ(piano.size(), 1u);
  EXPECT_DOUBLE_EQ(piano[0].importo, 500.00);
  EXPECT_EQ(piano[0].data_scadenza, QStringLiteral("20230315"));

  piano = piano_scadenze(100.00, QStringLiteral("20230131"), RegoleScadenza{3, 1, 0, 0, 0});
  ASSERT_EQ(piano.size(), 3u);
  EXPECT_DOUBLE_EQ(piano[0].importo, 33.34);
  EXPECT_EQ(piano[2].data_scadenza, QStringLiteral("20230430"));
}

// A customer needs a payment type to get a ledger, while suppliers and agents share one.
TEST(RateScadenze, LedgerByKindOfAccountAndPaymentType) {
  struct { const char* conto; const char* tipo; Scadenzario atteso; } casi[] = {
      {"c", "rd", Scadenzario::ClientiRd}, {"c", "rb", Scadenzario::ClientiRb},
      {"c", "", Scadenzario::Nessuno},     {"f", "rb", Scadenzario::Fornitori},
      {"ag", "rd", Scadenzario::Fornitori}, {"s", "rd", Scadenzario::Nessuno},
      {"m", "rb", Scadenzario::Nessuno},
  };
  for (const auto& c : casi)
    EXPECT_EQ(scegli_scadenzario(QString::fromLatin1(c.conto), QString::fromLatin1(c.tipo)), c.atteso) << c.conto << c.tipo;
}

}  // namespace
}  // namespace tarvo
