/*
 * Checks the date routines that validate typed dates and convert them between screen, key and date
 * forms. The three checks share one signature, so a single table drives them all, with a scripted
 * message double recording the box and beep each refusal causes. They take the text by reference
 * and may change it, so the tests hand each call a fresh copy. The working year and the date mask
 * are globals that the fixture sets before each test, while the calendar and conversion tests run
 * without it.
 */
#include <gtest/gtest.h>

#include "core/base/date.h"
#include "core/base/globali.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

using Controllo = int16_t (*)(QString&);

struct CasoData {
  const char* testo;
  bool generale;   // controlla_data (1900..2099)
  bool ampia;      // controlla_data_ampia (1850..2100)
  bool esercizio;  // controlla_data_esercizio with working year 2013
};

class ControlliData : public ::testing::Test {
 protected:
  // The globals outlive a test, so each one sets year and mask anew; otherwise the year 2020 set
  // in a later test could leak into the others.
  void SetUp() override {
    azzera_globali();
    anno_lavoro = QStringLiteral("2013");
    maschera_data = QStringLiteral("__/__/2013");
  }
  test::MessaggiScriptati msg;
};

TEST_F(ControlliData, TableOfDatesForTheThreeChecks) {
  const CasoData casi[] = {
      {"15/03/2013", true, true, true},
      {"29/02/2012", true, true, false},   // leap year, outside the working year
      {"29/02/2013", false, false, false},
      {"30/02/2012", false, false, false},
      {"31/04/2013", false, false, false},
      {"30/04/2013", true, true, true},
      {"31/12/2013", true, true, true},
      {"00/01/2013", false, false, false},
      {"01/13/2013", false, false, false},
      {"01/01/1899", false, true, false},
      {"01/01/1850", false, true, false},
      {"31/12/1849", false, false, false},
      {"31/12/2099", true, true, false},
      {"31/12/2100", false, true, false},
      {"01/01/2101", false, false, false},
      {"29/02/2024", true, true, false},
      {"29/02/2000", true, true, false},   // divisible by 400
      {"29/02/1900", false, false, false}, // divisible by 100 only
      {"1/3/2013", false, false, false},   // eight characters
      {"1a/03/2013", false, false, false},  // a part that is not a number
      {" 1/03/2013", false, false, false},  // a blank or a sign would end up in the key
      {"+1/03/2013", false, false, false},
      {"01/+3/2013", false, false, false},
      {"01/03/ 013", false, false, false},
      {"15-03-2013", true, true, true},    // separators are not looked at
      {"", false, false, false},
      {"__/__/__", false, false, false},
      {"__/__/____", false, false, false},
      {"__/__/2013", false, false, false},
      {"ab/cd/efgh", false, false, false},
  };
  // Pairs each check with the column holding its expected answer. A new check needs a column in
  // the table and a pair here: "31/12/2100", for instance, expects false, true, false in this
  // order.
  const std::pair<Controllo, bool CasoData::*> controlli[] = {
      {&controlla_data, &CasoData::generale},
      {&controlla_data_ampia, &CasoData::ampia},
      {&controlla_data_esercizio, &CasoData::esercizio},
  };
  for (const auto& c : casi) {
    for (const auto& [controllo, atteso] : controlli) {
      // The recorder lives for the whole test, so it is emptied before each call; the counts below
      // then belong to one check and one text.
      msg.mostrati.clear();
      msg.beeps = 0;
      QString t = QString::fromUtf8(c.testo);
      const int16_t r = controllo(t);
      SCOPED_TRACE(c.testo);
      EXPECT_EQ(r, c.*atteso ? DATA_VALIDA : DATA_NON_VALIDA);
      if (c.*atteso) {
        EXPECT_TRUE(msg.mostrati.empty());
      } else {
        // Being fatal, this stops the test before the lines below can index an empty list. Exactly
        // one box also means a refusal is told only once.
        ASSERT_EQ(msg.mostrati.size(), 1u);
        EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("La data inserita non è valida"));
        EXPECT_EQ(msg.mostrati[0].stile, 48);
        EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("Errore"));
        EXPECT_EQ(msg.beeps, 1);
      }
    }
  }
}

TEST_F(ControlliData, MasksAndNonNumericTextsAreEmptiedInTheCallersVariable) {
  for (const char* m : {"__/__/__", "__/__/____", "__/__/2013", "xx/01/2013"}) {
    // A fresh copy for each check, since the previous one has emptied its own.
    for (Controllo c : {&controlla_data, &controlla_data_ampia, &controlla_data_esercizio}) {
      QString t = QString::fromLatin1(m);
      c(t);
      EXPECT_TRUE(t.isEmpty()) << m;
    }
  }
  QString errata = QStringLiteral("31/04/2013");
  controlla_data(errata);
  EXPECT_EQ(errata, QStringLiteral("31/04/2013"));  // a wrong date keeps its text
}

TEST_F(ControlliData, RegistrationDateFollowsTheWorkingYear) {
  // Replaces the fixture's 2013, so 29/02/2020 passes as a leap day of the working year and
  // 15/03/2012 fails on its year alone.
  anno_lavoro = QStringLiteral("2020");
  QString t = QStringLiteral("29/02/2020");
  EXPECT_EQ(controlla_data_esercizio(t), DATA_VALIDA);
  t = QStringLiteral("15/03/2012");
  EXPECT_EQ(controlla_data_esercizio(t), DATA_NON_VALIDA);
}

TEST(Calendario, GregorianLeapYearsAndMonthEnds) {
  // 2100 and 1900 divide by 100 but not by 400, so February ends on 28; 2000 divides by 400 and
  // gets 29. Month 13 answers 0.
  struct { int anno, mese, ultimo; } casi[] = {
      {2023, 2, 28}, {2024, 2, 29}, {2100, 2, 28}, {2000, 2, 29}, {1900, 2, 28},
      {2023, 4, 30}, {2023, 1, 31}, {2023, 12, 31}, {2023, 13, 0},
  };
  for (const auto& c : casi) EXPECT_EQ(ultimo_giorno_mese(c.anno, c.mese), c.ultimo) << c.anno << "/" << c.mese;
}

TEST(ConversioniData, KeyAndScreenFormsRoundTrip) {
  const QString data = QStringLiteral("31/03/2013");
  EXPECT_EQ(data_a_chiave(data), QStringLiteral("20130331"));
  EXPECT_EQ(chiave_a_ggmmaaaa(QStringLiteral("20130331")), QStringLiteral("31032013"));
  EXPECT_EQ(ggmmaaaa_a_data(chiave_a_ggmmaaaa(data_a_chiave(data))), data);
  // Positional cuts only: short texts give what they hold, without failing.
  EXPECT_EQ(data_a_chiave(QString()), QString());
  // The year cut finds nothing, so only month "03" and day "31" are joined.
  EXPECT_EQ(data_a_chiave(QStringLiteral("31/03")), QStringLiteral("0331"));
}

// A date field's text read once into a date: nothing typed is a null date,
// anything short of a whole calendar date does not read; the date goes back
// to the screen and key forms as it came.
TEST_F(ControlliData, TypedTextsReadIntoDatesAndBack) {
  struct Caso {
    const char* testo;
    bool letta;
    QDate data;
  };
  // A true result with a null date means an empty field, so callers need both answers. The mask
  // counts as empty only with the fixture's year, 2013. Dashes fail here although the three checks
  // accept them.
  const Caso casi[] = {
      {"29/02/2012", true, QDate(2012, 2, 29)}, {"31/12/2012", true, QDate(2012, 12, 31)},
      {"01/01/1899", true, QDate(1899, 1, 1)},  // the range is the checks'
      {"", true, QDate()},                      {"__/__/__", true, QDate()},
      {"__/__/____", true, QDate()},            {"__/__/2013", true, QDate()},
      {"29/02/2013", false, QDate()},           {"29/02/1900", false, QDate()},
      {"31/04/2013", false, QDate()},           {"00/00/0000", false, QDate()},
      {"1_/03/2013", false, QDate()},           {"15/03/20__", false, QDate()},
      {"1/3/2013", false, QDate()},             {"15-03-2013", false, QDate()},
      {"+1/03/2013", false, QDate()},           {"__/__/2012", false, QDate()},  // another year's mask
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    // Starts from a real date, so a read that left the variable untouched would fail the null
    // comparisons.
    QDate d(2000, 1, 1);
    EXPECT_EQ(leggi_data(QString::fromLatin1(c.testo), d), c.letta);
    EXPECT_EQ(d, c.data);
    // Null dates are left out because a mask does not come back: the screen form of a null date is
    // empty.
    if (c.letta && c.data.isValid()) {
      EXPECT_EQ(data_video(d), QString::fromLatin1(c.testo));
      EXPECT_EQ(chiave_data(d), data_a_chiave(data_video(d)));
      EXPECT_EQ(data_da_chiave(chiave_data(d)), d);
    }
  }
  // Unlike the checks, reading shows no box even for text it refuses.
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(chiave_data(QDate()), QString());
  EXPECT_EQ(data_video(QDate()), QString());
  // In turn: empty, seven characters, a day February lacks, and a letter o in place of a zero.
  for (const char* chiave : {"", "2012023", "20120230", "2012o229"})
    EXPECT_TRUE(data_da_chiave(QString::fromLatin1(chiave)).isNull()) << chiave;
}

}  // namespace
}  // namespace tarvo
