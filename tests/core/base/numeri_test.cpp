/*
 * Pins down the arithmetic and texts of amounts: the fixed-point Valuta, rounding of doubles,
 * number formatting and parsing, unit and currency conversions, and the VAT number check. Valuta
 * holds a whole count of ten-thousandths and sums without drift, while the functions on doubles
 * have to round by decimal value despite binary error. Most tests walk a table of inputs and
 * expected results, with the input added to the failure text. The lire test changes the global
 * exchange rate and resets it at both ends, and the VAT test captures the messages shown.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <iterator>

#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

TEST(Valuta, ConversionFromDoubleRoundsToFourDecimalsHalvesToEven) {
  // Expected values are counts of ten-thousandths. A tie goes to the even count: 0.00015 is 1.5
  // units and gives 2, 0.00025 is 2.5 units and also gives 2, and 0.00005 is half a unit and gives
  // 0.
  struct { double in; int64_t unita; } casi[] = {
      {0, 0},          {100.0, 1000000},  {0.1, 1000},       {33.3333333, 333333},
      {0.00005, 0},    {0.00015, 2},      {0.00025, 2},      {-0.00015, -2},
      {1.23456, 12346}, {-1.23454, -12345}, {99.99, 999900}, {-99999999999.99, -999999999999900},
  };
  for (const auto& c : casi) EXPECT_EQ(Valuta::da_double(c.in).unita(), c.unita) << c.in;
}

TEST(Valuta, SumsOfManyAmountsStayExact) {
  Valuta somma;
  // Each step adds 1000 whole units, so the total is exactly 1000000. The same loop on doubles
  // would drift away from 100.
  for (int i = 0; i < 1000; ++i) somma += Valuta::da_double(0.1);
  EXPECT_EQ(somma, Valuta::da_double(100.0));
  EXPECT_EQ(Valuta::da_double(100.0) - Valuta::da_double(99.99), Valuta::da_double(0.01));
  EXPECT_LT(Valuta::da_double(-0.01), Valuta());
  EXPECT_EQ(abs(Valuta::da_double(-2.5)), Valuta::da_double(2.5));
  EXPECT_EQ(Valuta::da_double(33.3333).cent_per_difetto(), Valuta::da_double(33.33));
  // Rounding down goes toward minus infinity, not toward zero: -333333 units become -333400,
  // whereas the positive amount above drops to 333300.
  EXPECT_EQ(Valuta::da_double(-33.3333).cent_per_difetto(), Valuta::da_double(-33.34));
  EXPECT_EQ(Valuta::da_double(5.0).cent_per_difetto(), Valuta::da_double(5.0));
}

// Nothing wraps or saturates: whatever does not fit is the invalid value,
// which stays invalid, equals nothing and fails every balance check.
TEST(Valuta, ValuesOutsideTheRangeAndOverflowingSumsAreInvalid) {
  // The range ends near 9.22e14, which is INT64_MAX divided by 10000, so -9.3e14 lies just outside
  // it.
  const double fuori[] = {NAN, INFINITY, -INFINITY, 1e15, -1e15, 1e20, -9.3e14};
  for (double v : fuori) {
    const Valuta x = Valuta::da_double(v);
    EXPECT_FALSE(x.valida()) << v;
    EXPECT_FALSE(Valuta::converti(v).has_value()) << v;
    // The invalid value compares like a NaN: it differs even from itself and is neither below nor
    // above zero. A check written as "not less than" would therefore let it through, so validity
    // has to be tested by itself.
    EXPECT_FALSE(x == x) << v;
    EXPECT_FALSE(x == Valuta()) << v;
    EXPECT_FALSE(x < Valuta() || x > Valuta()) << v;
    EXPECT_TRUE(std::isnan(x.a_double())) << v;
    EXPECT_FALSE(x.cent_per_difetto().valida()) << v;
    // Invalidity spreads through sums and differences from either operand, so a total cannot look
    // good after one bad amount.
    EXPECT_FALSE((x + Valuta::da_double(1)).valida()) << v;
    EXPECT_FALSE((Valuta::da_double(1) - x).valida()) << v;
  }
  const Valuta massimo = Valuta::da_unita(INT64_MAX);
  const Valuta minimo = -massimo;  // the lowest valid value
  // The second pair is the subtle one: one unit below minimo is INT64_MIN, which a 64-bit integer
  // can hold, yet the result must be invalid. The last two pairs reach 1.8e19 units in size, far
  // past the integer itself.
  struct { Valuta a, b; } traboccano[] = {
      {massimo, Valuta::da_unita(1)}, {minimo, Valuta::da_unita(-1)},
      {Valuta::da_double(9.0e14), Valuta::da_double(9.0e14)},
      {Valuta::da_double(-9.0e14), Valuta::da_double(-9.0e14)},
  };
  for (const auto& c : traboccano) {
    EXPECT_FALSE((c.a + c.b).valida()) << c.a.unita() << " + " << c.b.unita();
    // The compound addition is checked on its own, since running totals use it and it must refuse
    // the same pairs.
    Valuta s = c.a;
    s += c.b;
    EXPECT_FALSE(s.valida());
  }
  EXPECT_FALSE((minimo - Valuta::da_unita(1)).valida());
  EXPECT_FALSE((massimo - Valuta::da_unita(-1)).valida());
  // The ends of the range are valid and their negation and abs defined.
  EXPECT_TRUE(minimo.valida());
  EXPECT_EQ(-minimo, massimo);
  EXPECT_EQ(abs(minimo), massimo);
  // This amount is about 9.09e18 units, close to the limit of 9.22e18. Adding and removing a cent
  // must return the same count, which shows that sums near the end of the range do not pass
  // through a double.
  EXPECT_EQ(Valuta::da_double(1e15 / 1.1) + Valuta::da_double(0.01) - Valuta::da_double(0.01),
            Valuta::da_double(1e15 / 1.1));
  // The largest amounts any field takes convert exactly.
  EXPECT_EQ(Valuta::da_double(99999999999.99).unita(), 999999999999900);
  EXPECT_EQ(Valuta::da_double(-1e14).cent_per_difetto(), Valuta::da_double(-1e14));
}

TEST(Valuta, AmountRangesOfTheFields) {
  // Both ends belong to the range, and one cent past an end is refused. NaN and the infinities are
  // outside whatever the limits.
  struct { double v; LimitiImporto l; bool dentro; } casi[] = {
      {99999999999.0, LIMITI_RIGA_FATTURA, true},   {99999999999.01, LIMITI_RIGA_FATTURA, false},
      {-9999999999.0, LIMITI_RIGA_FATTURA, true},   {-9999999999.01, LIMITI_RIGA_FATTURA, false},
      {-9999999999.0, LIMITI_TOTALE_FATTURA, true}, {-9999999999.01, LIMITI_TOTALE_FATTURA, false},
      {-0.01, LIMITI_TOTALE_FATTURA, true},         {0, LIMITI_TOTALE_FATTURA, true},
      {99999999.99, LIMITI_OTTO_CIFRE, true},       {100000000.0, LIMITI_OTTO_CIFRE, false},
      {NAN, LIMITI_RIGA_GIORNALE, false},           {INFINITY, LIMITI_RIGA_GIORNALE, false},
      {-99999999999.0, LIMITI_RIGA_GIORNALE, true}, {1e12, LIMITI_RIGA_GIORNALE, false},
  };
  for (const auto& c : casi) EXPECT_EQ(importo_nei_limiti(c.v, c.l), c.dentro) << c.v;
}

TEST(Numeri, RoundingToTheCentHalfAwayFromZero) {
  // 1.005 and 2.675 are stored slightly below their decimal value, so a plain scale and round
  // could lose the half. The expected results follow the decimal reading, while 1.004999 must not
  // be pulled up to 1.01.
  struct { double in, out; } casi[] = {
      {1.005, 1.01}, {0.125, 0.13}, {-0.125, -0.13}, {2.675, 2.68}, {1.004999, 1.0},
      {0, 0},        {-0.004, 0},   {1234567.895, 1234567.9}, {99.995, 100.0}, {0.1 + 0.2, 0.3},
  };
  for (const auto& c : casi) EXPECT_DOUBLE_EQ(arrotonda_cent(c.in), c.out) << c.in;
  // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the table cannot catch a negative zero; the
  // sign bit is checked here.
  EXPECT_FALSE(std::signbit(arrotonda_cent(-0.004)));
}

TEST(Numeri, GeneralConversionPutsABlankInTheSignPosition) {
  // Negative zero prints as a plain zero with the blank, and 0.1 + 0.2 prints as 0.3, without the
  // binary tail. The decimal separator here is a point, unlike in formatta.
  struct { double in; const char* out; } casi[] = {
      {1250.5, " 1250.5"}, {0, " 0"},   {-3, "-3"},      {13, " 13"},
      {22, " 22"},         {0.5, " 0.5"}, {-0.0, " 0"}, {0.1 + 0.2, " 0.3"},
      {1234567.89, " 1234567.89"},
  };
  for (const auto& c : casi) EXPECT_EQ(numero_a_testo(c.in), QString::fromLatin1(c.out)) << c.in;
}

TEST(Numeri, DisplayPatternsUseItalianSeparators) {
  // In a pattern the comma asks for grouping and the point starts the decimals; the output shows
  // them the other way round. The sign is decided after rounding, so -0.001 loses its minus while
  // -0.01 keeps it.
  struct { double in; const char* modello; const char* out; } casi[] = {
      {1234567.891, "##,###,##0.00", "1.234.567,89"},
      {1234567.891, "###,###,##0.00", "1.234.567,89"},
      {-1234.5, "##,###,##0.00", "-1.234,50"},
      {0, "##,###,##0.00", "0,00"},
      {0.005, "##,###,##0.00", "0,01"},
      {-0.001, "##,###,##0.00", "0,00"},
      {999.995, "###,###,##0.00", "1.000,00"},
      {100, "##,###,##0.00", "100,00"},
      {152, "00000000", "00000152"},
      {123, "00000", "00123"},
      {0.01, "0.00", "0,01"},
      {-0.01, "0.00", "-0,01"},
      {2.5, "###0.00", "2,50"},
      {0, "###", ""},
      {7, "###", "7"},
      {0.5, "#.##", ",5"},
  };
  for (const auto& c : casi)
    EXPECT_EQ(formatta(c.in, QString::fromLatin1(c.modello)), QString::fromUtf8(c.out)) << c.in << " " << c.modello;
}

// Every display pattern the program prints with, over negatives, halves that
// round away from zero, amounts that round to zero and large amounts; the
// texts are those the printouts have always carried.
TEST(Numeri, EveryDisplayPatternOverATableOfAmounts) {
  // The order matters: the expected texts below are matched to these amounts by position, so a new
  // amount needs a new piece in every row.
  const double valori[] = {0, -0.004, 0.005, -0.005, 2.675, -1234.5, 999.995, -1234567.895, 123456789012.345, 2.5e-7};
  // The first point starts the decimals, and later separators add nothing. In "#.##0,00" five
  // places follow it, three of them zeros, so 2.675 prints 2,675 and -1234.5 prints -1234,500: at
  // least as many decimals as there are zeros. In "0,00" the comma is only grouping, so zero
  // prints 000. With "#.##" a whole result drops the separator as well, and 999.995 gives 1000.
  struct { const char* modello; const char* attesi; } casi[] = {
      {"###,###,##0.00", "0,00|0,00|0,01|-0,01|2,68|-1.234,50|1.000,00|-1.234.567,90|123.456.789.012,35|0,00"},
      {"##,###,##0.00", "0,00|0,00|0,01|-0,01|2,68|-1.234,50|1.000,00|-1.234.567,90|123.456.789.012,35|0,00"},
      {"####,###,##0.00", "0,00|0,00|0,01|-0,01|2,68|-1.234,50|1.000,00|-1.234.567,90|123.456.789.012,35|0,00"},
      {"##,###,###,##0.00", "0,00|0,00|0,01|-0,01|2,68|-1.234,50|1.000,00|-1.234.567,90|123.456.789.012,35|0,00"},
      {"##,###,###,###0.00", "0,00|0,00|0,01|-0,01|2,68|-1.234,50|1.000,00|-1.234.567,90|123.456.789.012,35|0,00"},
      {"###,##0.00", "0,00|0,00|0,01|-0,01|2,68|-1.234,50|1.000,00|-1.234.567,90|123.456.789.012,35|0,00"},
      {"#,##0.00", "0,00|0,00|0,01|-0,01|2,68|-1.234,50|1.000,00|-1.234.567,90|123.456.789.012,35|0,00"},
      {"#,###,##0.00", "0,00|0,00|0,01|-0,01|2,68|-1.234,50|1.000,00|-1.234.567,90|123.456.789.012,35|0,00"},
      {"#####0.00", "0,00|0,00|0,01|-0,01|2,68|-1234,50|1000,00|-1234567,90|123456789012,35|0,00"},
      {"########0.00", "0,00|0,00|0,01|-0,01|2,68|-1234,50|1000,00|-1234567,90|123456789012,35|0,00"},
      {"#0.00", "0,00|0,00|0,01|-0,01|2,68|-1234,50|1000,00|-1234567,90|123456789012,35|0,00"},
      {"0.00", "0,00|0,00|0,01|-0,01|2,68|-1234,50|1000,00|-1234567,90|123456789012,35|0,00"},
      {"0,00", "000|000|000|000|003|-1.235|1.000|-1.234.568|123.456.789.012|000"},
      {"#.##", "||,01|-,01|2,68|-1234,5|1000|-1234567,9|123456789012,35|"},
      {"###0.000", "0,000|-0,004|0,005|-0,005|2,675|-1234,500|999,995|-1234567,895|123456789012,345|0,000"},
      {"0.0000000000", "0,0000000000|-0,0040000000|0,0050000000|-0,0050000000|2,6750000000|-1234,5000000000|999,9950000000|-1234567,8950000000|123456789012,3450000000|0,0000002500"},
      {"00.0", "00,0|00,0|00,0|00,0|02,7|-1234,5|1000,0|-1234567,9|123456789012,3|00,0"},
      {"###", "||||3|-1235|1000|-1234568|123456789012|"},
      {"#", "||||3|-1235|1000|-1234568|123456789012|"},
      {"#####", "||||3|-1235|1000|-1234568|123456789012|"},
      {"######", "||||3|-1235|1000|-1234568|123456789012|"},
      {"##,###,###,###", "||||3|-1.235|1.000|-1.234.568|123.456.789.012|"},
      {"###,###,###", "||||3|-1.235|1.000|-1.234.568|123.456.789.012|"},
      {"0", "0|0|0|0|3|-1235|1000|-1234568|123456789012|0"},
      {"00", "00|00|00|00|03|-1235|1000|-1234568|123456789012|00"},
      {"00000", "00000|00000|00000|00000|00003|-01235|01000|-1234568|123456789012|00000"},
      {"000000", "000000|000000|000000|000000|000003|-001235|001000|-1234568|123456789012|000000"},
      {"00000000", "00000000|00000000|00000000|00000000|00000003|-00001235|00001000|-01234568|123456789012|00000000"},
      {"00000000000", "00000000000|00000000000|00000000000|00000000000|00000000003|-00000001235|00000001000|-00001234568|123456789012|00000000000"},
      {"#,##0.", "0|0|0|0|3|-1.235|1.000|-1.234.568|123.456.789.012|0"},
      {"###,###,##0.", "0|0|0|0|3|-1.235|1.000|-1.234.568|123.456.789.012|0"},
      {"#.##0,00", ",000|-,004|,005|-,005|2,675|-1234,500|999,995|-1234567,895|123456789012,345|,000"},
      {"#.##0,0", ",00|-,004|,005|-,005|2,675|-1234,50|999,995|-1234567,895|123456789012,345|,00"},
      {"#.##0", ",0|-,004|,005|-,005|2,675|-1234,5|999,995|-1234567,895|123456789012,345|,0"},
      {"00.000.000,000", "00,000000000|-00,004000000|00,005000000|-00,005000000|02,675000000|-1234,500000000|999,995000000|-1234567,895000000|123456789012,345000000|00,000000250"},
  };
  for (const auto& c : casi) {
    // Empty pieces are kept by split and stand for amounts that print as nothing, such as zero
    // under "###".
    const QStringList attesi = QString::fromUtf8(c.attesi).split(QLatin1Char('|'));
    // A row with the wrong number of pieces stops the test here, before the loop indexes past the
    // end of the list.
    ASSERT_EQ(attesi.size(), qsizetype(std::size(valori))) << c.modello;
    for (size_t i = 0; i < std::size(valori); ++i)
      EXPECT_EQ(formatta(valori[i], QString::fromLatin1(c.modello)), attesi[qsizetype(i)])
          << valori[i] << " " << c.modello;
  }
}

TEST(Numeri, RoundingToAnyCountOfDecimals) {
  // The last case asks for 11 decimals but expects the value at ten, 7.1234567890 and not
  // 7.12345678902. 1e20 has to come back unchanged, and 99999.99995 carries through to 100000.
  struct { double in; int decimali; double out; } casi[] = {
      {2.5, 0, 3},           {-2.5, 0, -3},       {0.49999, 0, 0},          {1.00005, 4, 1.0001},
      {-1.00005, 4, -1.0001}, {99999.99995, 4, 100000}, {123456789012.345, 2, 123456789012.35},
      {1e20, 2, 1e20},       {2.5e-7, 10, 2.5e-7}, {-0.00004, 4, 0},         {7.123456789015, 11, 7.1234567890},
  };
  for (const auto& c : casi) EXPECT_DOUBLE_EQ(arrotonda_decimali(c.in, c.decimali), c.out) << c.in << " " << c.decimali;
  EXPECT_FALSE(std::signbit(arrotonda_decimali(-0.00004, 4)));
}

TEST(Numeri, LeadingNumberOfAText) {
  // Reading stops at the first character that cannot continue the number, so a date yields its day
  // and "2,5" yields 2. Blanks are skipped even between digits, and a value too large for a double
  // gives 0 instead of infinity.
  struct { const char* in; double out; } casi[] = {
      {"12/03/2013", 12}, {"abc", 0},   {"", 0},        {" -1.5x", -1.5}, {"2.5", 2.5},
      {"2,5", 2},         {"1 2 3", 123}, {"1e3", 1000}, {"+7", 7},        {".5", 0.5},
      {"__/__/2013", 0},  {"1e999", 0},
  };
  for (const auto& c : casi) EXPECT_DOUBLE_EQ(valore_testo(QString::fromLatin1(c.in)), c.out) << c.in;

  // The argument is modified: its first comma becomes a point, and the number is then read up to
  // the second comma.
  QString t = QStringLiteral("2,5,1");
  EXPECT_DOUBLE_EQ(testo_a_numero(t), 2.5);
  EXPECT_EQ(t, QStringLiteral("2.5,1"));  // only the first comma changes
}

TEST(Numeri, PageSetupConversions) {
  // Halves go to the even twip: 2,5 cm is 1417.5 and gives 1418, but 1,5 cm is 850.5 and gives
  // 850. An empty box counts as 0.
  struct { const char* cm; int32_t twip; } casi[] = {
      {"2,5", 1418}, {"1", 567}, {"0", 0}, {"", 0}, {"0,5", 284}, {"1,5", 850},
  };
  for (const auto& c : casi) EXPECT_EQ(cm_a_twip(QString::fromLatin1(c.cm)), c.twip) << c.cm;
  // The way back rounds to two decimals: 1417 / 567 is 2.499, shown as 2,50.
  EXPECT_EQ(twip_a_cm(1417), QStringLiteral("2,50"));
  EXPECT_EQ(twip_a_cm(567), QStringLiteral("1,00"));
}

TEST(Numeri, LireToEuro) {
  // The reset restores the rate of 1936.27 on which the table relies, whatever an earlier test
  // left in the global.
  azzera_globali();
  // The quotient is cut to thousandths and then rounded to cents: 10000 lire give 5.1645, cut to
  // 5.164 and so 5.16, while 1000 lire give 0.516 and so 0.52.
  struct { double lire, euro; } casi[] = {
      {1936.27, 1.00}, {10000, 5.16}, {1000, 0.52}, {-10000, -5.16}, {0, 0}, {1000000, 516.46},
  };
  for (const auto& c : casi) {
    double importo = c.lire;
    EXPECT_DOUBLE_EQ(lire_a_euro(importo), c.euro) << c.lire;
    EXPECT_DOUBLE_EQ(importo, c.euro) << c.lire;  // the argument receives the result
  }
  // A rate of zero is replaced by 1 in the global itself, so the amount is only rounded and later
  // calls also find 1. The reset at the end keeps that rate from other tests.
  cambio_euro = 0;
  double importo = 12.345;
  EXPECT_DOUBLE_EQ(lire_a_euro(importo), 12.35);
  EXPECT_DOUBLE_EQ(cambio_euro, 1.0);
  // The thousandths are cut as the division gives them: 1.005 x 1000 comes
  // out just below 1005, so its last thousandth is 4 and the cents stay.
  importo = 1.005;
  EXPECT_DOUBLE_EQ(lire_a_euro(importo), 1.00);
  azzera_globali();
}

// Eleven zeros would satisfy the check digit, since both sums are 0, but are refused all the same.
// An empty number is accepted and raises no message, and ten or twelve digits fail on length.
TEST(PartitaIva, CheckDigitAndWarning) {
  // 0123456789?: s1 = 0+2+4+6+8 = 20; doubled 2,6,10,14,18 -> 2+6+1+5+9 = 23;
  // t = 3, check digit 7.
  struct { const char* piva; bool valida; } casi[] = {
      {"01234567897", true},  {"01234567890", false}, {"01234567898", false},
      {"00000000000", false}, {"", true},             {"0123456789", false},
      {"012345678970", false}, {"12345678903", true},
  };
  test::MessaggiScriptati msg;
  for (const auto& c : casi) {
    // The captured messages are shared by all the cases, so the previous warning must go before
    // the count is checked.
    msg.mostrati.clear();
    const QString piva = QString::fromLatin1(c.piva);
    EXPECT_EQ(partita_iva_valida(piva), c.valida) << c.piva;
    controlla_partita_iva(piva);
    if (c.valida) {
      EXPECT_TRUE(msg.mostrati.empty()) << c.piva;
    } else {
      // This must stop the test when no message was shown, because the lines below read the first
      // element.
      ASSERT_EQ(msg.mostrati.size(), 1u) << c.piva;
      EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("La partita iva inserita non è corretta"));
      EXPECT_EQ(msg.mostrati[0].stile, 64);
      EXPECT_TRUE(msg.mostrati[0].titolo.isEmpty());
    }
  }
}

}  // namespace
}  // namespace tarvo
