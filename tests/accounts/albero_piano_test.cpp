/*
 * Checks how albero_piano_conti turns the chart into a flat list of nodes linked by parent index.
 * The tests store accounts with metti, build the tree and compare it as indented text made by
 * righe, then look at some node keys by position.
 */
#include <gtest/gtest.h>

#include "accounts/albero_piano.h"
#include "piano_prova.h"

namespace tarvo::test {
namespace {

class AlberoPiano : public PianoProva {};

// The tree as indented lines, two blanks a level.
QStringList righe(const std::vector<NodoPiano>& nodi) {
  std::vector<int> livello;
  QStringList out;
  for (const NodoPiano& n : nodi) {
    // The parent's level is looked up among those already computed, so a parent must come before
    // its children. A negative padre is a root at level 0; its children get level 1 and two
    // blanks.
    livello.push_back(n.padre < 0 ? 0 : livello[n.padre] + 1);
    out << QString(2 * livello.back(), ' ') + n.testo;
  }
  return out;
}

TEST_F(AlberoPiano, RamiMastriContiESottocontiOrdinatiPerTesto) {
  metti({"00001", "Immobilizzazioni", "m", "p", "00001", "000010000000000"});
  metti({"00002", "Attivo circolante", "m", "p", "00002", "000020000000000"});
  metti({"00003", "Ricavi", "m", "e", "00003", "000030000000000"});
  metti({"00004", "costi", "m", "e", "00004", "000040000000000"});
  metti({"00005", "Piano dei conti", "m", "p", "00005", "000050000000000"});
  metti({"00009", "Senza natura", "m", "", "00009", "000090000000000"});
  metti({"00020", "Doppio", "m", "p", "00001", "000010000000000"});  // a mastro key already there
  metti({"00010", "Crediti", "cc", "p", "00002", "000020001000000"});
  metti({"00011", "Banche", "cc", "p", "00002", "000020001100000"});
  metti({"00012", "Sperso", "cc", "p", "00077", "000770001200000"});  // its mastro is missing
  metti({"00013", "Cassa", "s", "p", "00002", "000020001100013"});
  metti({"00014", "Banca Uno", "s", "p", "00002", "000020001100014"});
  metti({"00015", "Orfano", "s", "p", "00002", "000020009900015"});  // its conto is missing
  // The customer, supplier and agent below hang under the same conto as Cassa, 0000200011, yet the
  // tree leaves them out.
  metti({"00016", "Rossi", "c", "p", "00002", "000020001100016"});
  metti({"00017", "Bianchi", "f", "p", "00002", "000020001100017"});
  metti({"00018", "Verdi", "ag", "p", "00002", "000020001100018"});

  const std::vector<NodoPiano> nodi = albero_piano_conti();
  // Siblings are sorted without regard to case: by character code "costi" would come after
  // "Ricavi".
  const QStringList attese = {
      "Piano dei conti",
      "  Mastri patrimoniali",
      "    Attivo circolante",
      "      Banche",
      "        Banca Uno",
      "        Cassa",
      "      Crediti",
      "    Immobilizzazioni",
      "    Piano dei conti",
      "  Mastri economici",
      "    costi",
      "    Ricavi",
  };
  EXPECT_EQ(righe(nodi), attese);
  ASSERT_EQ(nodi.size(), 12u);
  EXPECT_EQ(nodi[0].chiave, "piano");
  EXPECT_EQ(nodi[1].chiave, "patrimoniale");
  // A mastro's key is x and its five digits, a conto's x and fifteen digits, and a sottoconto has
  // none.
  EXPECT_EQ(nodi[2].chiave, "x00002");
  EXPECT_EQ(nodi[3].chiave, "x000020001100000");
  EXPECT_TRUE(nodi[4].chiave.isEmpty());
  EXPECT_EQ(nodi[9].chiave, "economico");
}

TEST_F(AlberoPiano, PianoVuotoSoloINodiFissi) {
  EXPECT_EQ(righe(albero_piano_conti()),
            (QStringList{"Piano dei conti", "  Mastri patrimoniali", "  Mastri economici"}));
}

}  // namespace
}  // namespace tarvo::test
