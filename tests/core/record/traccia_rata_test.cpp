// What an instalment keeps of the registrations that settled or reduced it:
// the text read back into its entries and written again as it was, entries
// that read as neither kept as they stand.
#include <gtest/gtest.h>

#include <QRegularExpression>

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
      {"a6:250:20250414 s7", "a6=250@20250414 s7", "a6:250:20250414 s7"},
      {"a6:250:2025041 a7:1:x a8:1:20250414:1", "? ? ?", "a6:250:2025041 a7:1:x a8:1:20250414:1"},
  };
  for (const Caso& c : casi) {
    const TracciaRata t = TracciaRata::da_testo(QString::fromLatin1(c.testo));
    QStringList letto;
    for (const TracciaRata::Voce& v : t.voci)
      letto << (v.acconto ? QStringLiteral("a%1=%2").arg(v.numero).arg(v.centesimi) +
                                (v.scadenza_prima.isEmpty() ? QString() : QLatin1Char('@') + v.scadenza_prima)
                          : QStringLiteral("s") + v.numero);
    for (qsizetype i = 0; i < t.altre.size(); ++i) letto << QStringLiteral("?");
    EXPECT_EQ(letto.join(QLatin1Char(' ')), QLatin1String(c.letto)) << c.testo;
    EXPECT_EQ(t.testo(), QLatin1String(c.scritto)) << c.testo;
    // What reads as no entry names no registration.
    EXPECT_EQ(t.vuota(), t.voci.empty()) << c.testo;
    EXPECT_EQ(t.vuota(), !QString::fromLatin1(c.letto).contains(QRegularExpression(QStringLiteral("[as]")))) << c.testo;
  }
}

// A part payment undone gives back the due date it moved, or hands it to the
// next part payment that moved the date after it, whatever the order of the
// undos.
TEST(TracciaRata, TheDueDateAPartPaymentMovedGoesBackWithItsUndo) {
  struct Caso {
    const char* togli;      // the registrations undone, in order
    const char* ridate;     // the due date each undo gives back ("-": none)
  } casi[] = {{"1 2 3", "- - 20250101"}, {"3 2 1", "20250301 20250201 20250101"}, {"2 1 3", "- - 20250101"},
              {"2 3 1", "- 20250201 20250101"}};
  for (const Caso& c : casi) {
    // Three part payments moving the date 01/01 -> 01/02 -> 01/03 -> 01/04,
    // and a collection that moved none.
    TracciaRata t = TracciaRata::da_testo(
        QStringLiteral("a1:100:20250101 s9 a2:100:20250201 a3:100:20250301"));
    QStringList ridate;
    for (const QString& n : QString::fromLatin1(c.togli).split(QLatin1Char(' '))) {
      const QString d = t.togli(n);
      ridate << (d.isEmpty() ? QStringLiteral("-") : d);
    }
    EXPECT_EQ(ridate.join(QLatin1Char(' ')), QLatin1String(c.ridate)) << c.togli;
    EXPECT_EQ(t.testo(), QStringLiteral("s9")) << c.togli;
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
