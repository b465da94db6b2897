#include "journal/cancella_riga.h"

#include "ambiente_elenchi.h"
#include "core/base/globali.h"
#include "journal/revisione_giornale.h"
#include "journal/verifica_giornale.h"

namespace tarvo {
namespace {

class CancellaRiga : public test::ElenchiGiornale {
 protected:
  test::MessaggiScriptati msg;
};

TEST_F(CancellaRiga, OnlyTwoYesesDeleteAndOnlyThatLine) {
  const QString n = registra("mg", "20230110", {{"00100", 100, 0, "a"}, {"00101", 0, 100, "b"}});
  const auto prima = istantanea();
  for (int no_alla : {1, 2}) {
    if (no_alla == 2) msg.rispondi(6);
    msg.rispondi(7);
    EXPECT_FALSE(cancella_riga_giornale("00001235"));
    EXPECT_EQ(differenze(prima, istantanea()), QStringList());
  }
  msg.mostrati.clear();
  msg.rispondi(6);
  msg.rispondi(6);
  EXPECT_TRUE(cancella_riga_giornale("00001235"));
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[1].testo, "Riconfermare la cancellazione ?");
  // Only the line went: totals, kept rows and the other line are as they were.
  EXPECT_EQ(differenze(prima, istantanea()), QStringList({"8/00001235"}));
  EXPECT_EQ(leggi_righe_registrazione(n, 0).size(), 1u);
}

TEST_F(CancellaRiga, ALineNoLongerThereAsksNothing) {
  EXPECT_FALSE(cancella_riga_giornale("00009999"));
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_TRUE(registrazione_scelta.isEmpty());
}

TEST_F(CancellaRiga, AFailedDeletionLeavesTheLine) {
  registra("mg", "20230110", {{"00100", 100, 0, "a"}, {"00101", 0, 100, "b"}});
  const auto prima = istantanea();
  msg.rispondi(6);
  msg.rispondi(6);
  vmx::guasto_simulato("VmxDelete", QString(), vmx::SISTEMA);
  EXPECT_FALSE(cancella_riga_giornale("00001235"));
  EXPECT_EQ(differenze(prima, istantanea()), QStringList());
}

TEST_F(CancellaRiga, ARegistrationWithADeletedLineIsNotRevisedAndItsDayShowsInTheCheck) {
  const QString n = registra("mg", "20230110", {{"00100", 100, 0, "a"}, {"00101", 0, 100, "b"}});
  EXPECT_EQ(scelta_revisione(leggi_righe_registrazione(n, 0)).finestra, "MCMG2");
  msg.rispondi(6);
  msg.rispondi(6);
  ASSERT_TRUE(cancella_riga_giornale("00001235"));
  // Its revision would post the deleted line again from the kept grid rows
  // on totals that still hold it: refused.
  EXPECT_EQ(scelta_revisione(leggi_righe_registrazione(n, 0)).azione, AzioneRevisione::Sbilanciata);
  msg.mostrati.clear();
  EXPECT_TRUE(verifica_prima_nota());
  EXPECT_EQ(msg.mostrati.front().testo, "Sbilancio di 100,00 il giorno 10/01/2023");
}

}  // namespace
}  // namespace tarvo
