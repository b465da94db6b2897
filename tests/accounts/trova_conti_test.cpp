/*
 * Looks for accounts of one kind whose name, second name line, address or city matches a pattern
 * with wildcards. trova_conti returns rows of text in columns, and nome_da_riga_trova gets the
 * account name back from a row, so the tests compare names and check the row layout just once.
 */
#include <gtest/gtest.h>

#include "accounts/trova_conti.h"
#include "piano_prova.h"

namespace tarvo::test {
namespace {

class TrovaConti : public PianoProva {
 protected:
  void SetUp() override {
    // Runs first, since metti writes through the archive it opens.
    PianoProva::SetUp();
    metti({"00101", "Rossi & C.", "c", "p", "00001", "000010000200101", 0, 0, 0, 0, "Bologna", "Via Garibaldi 3"});
    metti({"00102", "Bianchi Mario", "c", "p", "00001", "000010000200102", 0, 0, 0, 0, "Modena", "Piazza Grande",
           "Ferramenta"});
    metti({"00103", "BOLOGNA", "c", "p", "00001", "000010000200103", 0, 0, 0, 0, "Imola", "Via Emilia"});
    metti({"00201", "Verdi spa", "f", "p", "00001", "000010000300201", 0, 0, 0, 0, "Parma", "via garibaldi 10"});
    // This account and the next carry the searched word but are neither customers nor suppliers:
    // they would show up if the kind were not checked.
    metti({"00301", "Garibaldi sottoconto", "s", "p", "00001", "000010000400301"});
    metti({"00401", "Garibaldi agente", "ag", "p", "00001", "000010000400401"});
  }
  static QStringList nomi(const QStringList& righe) {
    QStringList out;
    for (const QString& r : righe) out << nome_da_riga_trova(r);
    return out;
  }
};

TEST_F(TrovaConti, ModelloSuNomeSecondaRigaIndirizzoECittaSenzaDistinguereLeMaiuscole) {
  // The pattern must cover a whole field, and one matching field is enough. "garibaldi" fails on
  // "Via Garibaldi 3", while "*#" matches it by its final digit; "b*" takes Rossi through Bologna.
  // Results keep code order, not name order. An empty pattern finds nothing, even though some
  // fields are empty.
  struct Caso {
    const char* tipo;
    const char* modello;
    QStringList attesi;
  } casi[] = {
      {"c", "*garibaldi*", {"Rossi & C."}},
      {"f", "*GARIBALDI*", {"Verdi spa"}},
      {"c", "bologna", {"Rossi & C.", "BOLOGNA"}},  // a city, a name that is the word alone
      {"c", "ferramenta", {"Bianchi Mario"}},       // the second name line
      {"c", "b*", {"Rossi & C.", "Bianchi Mario", "BOLOGNA"}},
      {"c", "*#", {"Rossi & C."}},
      {"c", "via [e-g]*", {"Rossi & C.", "BOLOGNA"}},
      {"c", "[!r]*", {"Rossi & C.", "Bianchi Mario", "BOLOGNA"}},
      {"c", "?odena", {"Bianchi Mario"}},
      {"c", "garibaldi", {}},  // no wildcard is added
      {"c", "nessuno*", {}},
      {"c", "[bologna", {}},   // an unclosed "[" matches nothing
      {"c", "*[0-9", {}},
      {"c", "", {}},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(nomi(trova_conti(c.tipo, c.modello)), c.attesi) << c.tipo << " " << c.modello;
}

TEST_F(TrovaConti, RigaInColonneConEDoppiataEIlNomeTornaIntatto) {
  const QStringList righe = trova_conti("c", "rossi*");
  ASSERT_EQ(righe.size(), 1);
  // The name is padded to 30 before "&" is doubled: 10 + 20 + 1, then a separating blank, so 21
  // blanks follow. The address fills 30 and a blank in the same way.
  EXPECT_EQ(righe[0], QString("Rossi && C.") + QString(21, ' ') + "Via Garibaldi 3" + QString(16, ' ') + "Bologna" +
                          QString(19, ' '));
  EXPECT_EQ(nome_da_riga_trova(righe[0]), "Rossi & C.");
  EXPECT_EQ(nome_da_riga_trova(QString(40, ' ')), "");
}

TEST_F(TrovaConti, SenzaClientiNessunaRiga) {
  vmx::VmxDelete(han_pc, "00101");
  vmx::VmxDelete(han_pc, "00102");
  vmx::VmxDelete(han_pc, "00103");
  // "*" matches any text, so an empty result can only come from the kind.
  EXPECT_TRUE(trova_conti("c", "*").isEmpty());
  EXPECT_EQ(trova_conti("f", "*").size(), 1);
}

}  // namespace
}  // namespace tarvo::test
