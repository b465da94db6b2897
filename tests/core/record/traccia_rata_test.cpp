// What an instalment keeps of the registrations that settled or reduced it:
// the text read back into its entries and written again as it was, entries
// that read as neither kept as they stand.
#include <gtest/gtest.h>

#include "core/record/scadenze.h"

namespace tarvo {
namespace {

TEST(TracciaRata, ReadsAndWritesTheEntriesAndKeepsWhatItCannotRead) {
  struct Caso {
    const char* testo;
    const char* letto;    // each entry: s<number> or a<number>=<cents>; "?" an entry kept as it stands
    const char* scritto;  // written again
  } casi[] = {
      {"", "", ""},
      {"s130", "s130", "s130"},
      {"a124:3333 s130", "a124=3333 s130", "a124:3333 s130"},
      {"a7:-800  a8:0", "a7=-800 a8=0", "a7:-800 a8:0"},
      {"x12 a9 a:5 s s1a a3:1.5", "? ? ? ? ? ?", "x12 a9 a:5 s s1a a3:1.5"},
      {"a5:100 nota", "a5=100 ?", "a5:100 nota"},
  };
  for (const Caso& c : casi) {
    const TracciaRata t = TracciaRata::da_testo(QString::fromLatin1(c.testo));
    QStringList letto;
    for (const TracciaRata::Voce& v : t.voci)
      letto << (v.acconto ? QStringLiteral("a%1=%2").arg(v.numero).arg(v.centesimi) : QStringLiteral("s") + v.numero);
    for (qsizetype i = 0; i < t.altre.size(); ++i) letto << QStringLiteral("?");
    EXPECT_EQ(letto.join(QLatin1Char(' ')), QLatin1String(c.letto)) << c.testo;
    EXPECT_EQ(t.testo(), QLatin1String(c.scritto)) << c.testo;
    EXPECT_EQ(t.vuota(), QByteArray(c.testo).trimmed().isEmpty()) << c.testo;
  }
}

TEST(TracciaRata, TellsAndTakesOutTheEntryOfOneRegistration) {
  TracciaRata t = TracciaRata::da_testo(QStringLiteral("a124:3333 a125:1000 s130"));
  ASSERT_NE(t.di(QStringLiteral("125")), nullptr);
  EXPECT_EQ(t.di(QStringLiteral("125"))->centesimi, 1000);
  EXPECT_EQ(t.di(QStringLiteral("12")), nullptr);  // numbers compare whole
  t.togli(QStringLiteral("125"));
  t.togli(QStringLiteral("999"));
  EXPECT_EQ(t.testo(), QStringLiteral("a124:3333 s130"));
  t.salda(QStringLiteral("131"));
  t.acconto(QStringLiteral("132"), 5);
  EXPECT_EQ(t.testo(), QStringLiteral("a124:3333 s130 s131 a132:5"));
}

}  // namespace
}  // namespace tarvo
