/*
 * Checks which layouts can be chosen for printing and how a company's choice is read and saved.
 * Grid and graphic layouts are merged into one list of labelled names, and the choice is a record
 * of numbered fields that hold such labels as text. Faults simulated in the database layer show
 * that a failed read or write is told and does not pass for an empty list or an empty choice;
 * nessun_guasto ends each fault before the stored data are checked again.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/recman/vmx.h"
#include "printing/documenti/ambiente_stampa.h"
#include "printing/documenti/archivio_grafico.h"
#include "printing/documenti/scelta_moduli.h"

namespace tarvo::test {
namespace {

using namespace documenti;

class SceltaModuli : public ArchiviStampa {
 protected:
  // An entry shows just the type and the name, so the same small header serves for all graphic
  // layouts here.
  static ModuloGrafico grafico() {
    ModuloGrafico m;
    m.testata.righe = 5;
    m.testata.colonne = 1;
    return m;
  }
};

TEST_F(SceltaModuli, EntriesAreTheGridLayoutsThenTheGraphicOnesEachInNameOrder) {
  EXPECT_EQ(voci_scelta_moduli(), QStringList{});
  // Stored against name order, so the sorting must come from the list itself. Alfa exists in both
  // kinds, and the type prefix keeps the two entries apart.
  modulo(QStringLiteral("Zeta"), RecModulo{});
  modulo(QStringLiteral("Alfa"), RecModulo{});
  ASSERT_EQ(registra_modulo2(QStringLiteral("Alfa"), grafico()), EsitoModulo2::Registrato);
  ASSERT_EQ(registra_modulo2(QStringLiteral("Beta"), grafico()), EsitoModulo2::Registrato);
  EXPECT_EQ(voci_scelta_moduli(),
            (QStringList{"tipo 1 - Alfa", "tipo 1 - Zeta", "tipo 2 - Alfa", "tipo 2 - Beta"}));
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST(VoceScelta, TheLastEqualEntryLetterCaseIncludedOrNone) {
  const QStringList voci = {"tipo 1 - A", "tipo 2 - A", "tipo 1 - B", "tipo 1 - A"};
  // The first entry stands at both 0 and 3, and 3 is the answer. A differing letter case or an
  // empty field matches nothing and gives -1.
  const std::pair<const char*, int> casi[] = {
      {"tipo 1 - A", 3}, {"tipo 2 - A", 1}, {"tipo 1 - b", -1}, {"", -1}, {"tipo 1 - Gone", -1}};
  for (const auto& [campo, indice] : casi) EXPECT_EQ(voce_scelta(voci, QString::fromUtf8(campo)), indice) << campo;
}

TEST_F(SceltaModuli, ACompanyWithoutAStoredChoiceReadsEveryFieldEmpty) {
  scegli(QStringLiteral("fv"), QStringLiteral("tipo 1 - Alfa"));
  RecSceltaModulo letta;
  EXPECT_TRUE(leggi_scelta_moduli(letta).trovato());
  EXPECT_EQ(letta.modulo[8], QStringLiteral("tipo 1 - Alfa"));
  togli_scelta();
  // Field 8 of letta still holds the label read before, so an absent record has to empty the
  // caller's fields and not merely report absence.
  EXPECT_TRUE(leggi_scelta_moduli(letta).assente());
  for (size_t i = 1; i < letta.modulo.size(); ++i) EXPECT_TRUE(letta.modulo[i].isEmpty()) << i;
  EXPECT_TRUE(msg.mostrati.empty()) << "a missing record is no error";
}

// A choice that cannot be read (its archive's open or its read failing with
// a disk error or a busy database) is told and answered as failed, the
// caller's choice as it was: never an empty one.
TEST_F(SceltaModuli, AChoiceThatCannotBeReadIsToldAndNeverAnEmptyOne) {
  scegli(QStringLiteral("fv"), QStringLiteral("tipo 1 - Alfa"));
  for (const char* operazione : {"VmxOpen", "VmxGet"})
    for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE(testing::Message() << operazione << " " << st);
      msg.mostrati.clear();
      RecSceltaModulo letta;
      // This label differs from the stored one and from an empty text, so both a partial read and
      // a clearing would be noticed.
      letta.modulo[8] = QStringLiteral("tipo 2 - Prima");
      vmx::guasto_simulato(QLatin1String(operazione), QStringLiteral("ssmod"), st);
      const Ricerca r = leggi_scelta_moduli(letta);
      vmx::nessun_guasto();
      EXPECT_TRUE(r.fallita());
      EXPECT_FALSE(msg.mostrati.empty()) << "told";
      EXPECT_EQ(letta.modulo[8], QStringLiteral("tipo 2 - Prima"));
    }
}

// The entries are offered only when both layout lists were read whole: a
// walk that fails (at its first read or further on) is told and gives none.
TEST_F(SceltaModuli, NoEntriesWhenEitherLayoutListIsCutShort) {
  modulo(QStringLiteral("Alfa"), RecModulo{});
  modulo(QStringLiteral("Beta"), RecModulo{});
  ASSERT_EQ(registra_modulo2(QStringLiteral("Alfa"), grafico()), EsitoModulo2::Registrato);
  ASSERT_EQ(registra_modulo2(QStringLiteral("Beta"), grafico()), EsitoModulo2::Registrato);
  // Each list holds two layouts. With dopo at 1 the first read succeeds, so an entry already
  // collected must be thrown away too.
  for (const char* tabella : {"modulo", "modulo2"})
    for (const int dopo : {0, 1})
      for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
        SCOPED_TRACE(testing::Message() << tabella << " " << dopo << " " << st);
        msg.mostrati.clear();
        vmx::guasto_simulato(QStringLiteral("VmxGet"), QLatin1String(tabella), st, dopo);
        EXPECT_EQ(voci_scelta_moduli(), std::nullopt);
        vmx::nessun_guasto();
        EXPECT_FALSE(msg.mostrati.empty()) << "told";
      }
  EXPECT_EQ(voci_scelta_moduli(), (QStringList{"tipo 1 - Alfa", "tipo 1 - Beta", "tipo 2 - Alfa", "tipo 2 - Beta"}));
}

TEST_F(SceltaModuli, TheSaveWritesTheWindowsFieldsAndEmptiesTheOthers) {
  RecSceltaModulo tutte;
  for (size_t i = 1; i < tutte.modulo.size(); ++i) tutte.modulo[i] = QStringLiteral("tipo 1 - M%1").arg(i);
  ASSERT_TRUE(registra_scelta_moduli(tutte));
  RecSceltaModulo salvata = scelta_salvata();
  for (size_t i = 1; i < salvata.modulo.size(); ++i) {
    // Of fields 1 to 13 all but 3 and 5 are kept, eleven in total. The others are saved empty even
    // though the caller filled them.
    const bool della_finestra = i <= 13 && i != 3 && i != 5;
    EXPECT_EQ(salvata.modulo[i], della_finestra ? tutte.modulo[i] : QString()) << i;
  }
  // A later save replaces the record whole.
  RecSceltaModulo una;
  una.modulo[7] = QStringLiteral("tipo 2 - Scarico");
  ASSERT_TRUE(registra_scelta_moduli(una));
  salvata = scelta_salvata();
  for (size_t i = 1; i < salvata.modulo.size(); ++i) EXPECT_EQ(salvata.modulo[i], una.modulo[i]) << i;
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(SceltaModuli, AFailedWriteIsReportedAndLeavesTheStoredChoice) {
  scegli(QStringLiteral("fv"), QStringLiteral("tipo 1 - Alfa"));
  for (const char* operazione : {"VmxPut", "commit"}) {
    SCOPED_TRACE(operazione);
    RecSceltaModulo nuova;
    nuova.modulo[8] = QStringLiteral("tipo 1 - Beta");
    msg.mostrati.clear();
    // The commit concerns the whole transaction, so its fault is set without a table name. The old
    // label found afterwards shows that the new one was not left behind.
    vmx::guasto_simulato(QLatin1String(operazione), QLatin1String(operazione) == QLatin1String("commit") ? QString()
                                                                                                       : QStringLiteral("ssmod"),
                         vmx::DISCO);
    EXPECT_FALSE(registra_scelta_moduli(nuova));
    vmx::nessun_guasto();
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_TRUE(msg.mostrati.back().testo.contains(QStringLiteral("1482"))) << msg.mostrati.back().testo.toStdString();
    EXPECT_EQ(scelta_salvata().modulo[8], QStringLiteral("tipo 1 - Alfa"));
  }
}

}  // namespace
}  // namespace tarvo::test
