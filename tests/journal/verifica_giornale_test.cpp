/*
 * Checks the search for days on which the two sides of the journal differ. The tests put rows into
 * the archive, run the check and read the recorded messages and beeps. Unbalanced days are told in
 * date order, and a closing message says that the run reached its end. The last test calls the
 * function that takes callbacks, one for unbalanced days and one for progress.
 */
#include "journal/verifica_giornale.h"

#include "ambiente_elenchi.h"

namespace tarvo {
namespace {

class VerificaGiornale : public test::ElenchiGiornale {
 protected:
  test::MessaggiScriptati msg;
  QStringList testi() const {
    QStringList out;
    for (const auto& m : msg.mostrati) out << m.testo;
    return out;
  }
};

TEST_F(VerificaGiornale, BalancedOrEmptyJournalOnlySaysDone) {
  EXPECT_TRUE(verifica_prima_nota());
  registra("mg", "20230110", {{"00100", 100, 0, "a"}, {"00101", 0, 100, "b"}});
  // In doubles 0.1 + 0.2 is not exactly 0.3, yet this day counts as balanced, while the 0.004 of
  // the next test is reported: the comparison forgives rounding noise, not small amounts.
  registra("fa", "20230110", {{"00100", 0.1, 0, "a"}, {"00101", 0.2, 0, "b"}, {"00200", 0, 0.3, "c"}});
  EXPECT_TRUE(verifica_prima_nota());
  EXPECT_EQ(testi(), QStringList({"Operazione effettuata", "Operazione effettuata"}));
  EXPECT_EQ(msg.mostrati.back().stile, 64);
  EXPECT_EQ(msg.beeps, 0);
}

TEST_F(VerificaGiornale, EachUnbalancedDayIsReportedInDateOrderWithItsSignedAmount) {
  registra("mg", "20230110", {{"00100", 100, 0, "a"}, {"00101", 0, 100, "b"}});
  riga_sola("00000001", "20230105", 100, 90);      // +10.00
  riga_sola("00000002", "20230110", 0, 10);        // -10.00 on a day that balanced
  riga_sola("00000003", "20230201", 0.004, 0);     // below half a cent, still out
  riga_sola("00000004", "20221231", 5, 0);         // year before: not read
  riga_sola("00000005", "20240102", 7, 0);         // year after, last day
  EXPECT_TRUE(verifica_prima_nota());
  EXPECT_EQ(testi().join("|").toStdString(), QStringList({"Sbilancio di 10,00 il giorno 05/01/2023", "Sbilancio di -10,00 il giorno 10/01/2023",
                                  "Sbilancio di 0,00 il giorno 01/02/2023", "Sbilancio di 7,00 il giorno 02/01/2024",
                                  "Operazione effettuata"}).join("|").toStdString());
  EXPECT_EQ(msg.mostrati.front().titolo, "ATTENZIONE");
  EXPECT_EQ(msg.mostrati.front().stile, 48);
  EXPECT_EQ(msg.beeps, 4);
}

TEST_F(VerificaGiornale, AFailedReadClaimsNothingForTheUnreadPart) {
  // The rows of 6 January balance once both are read. Judged on the first alone, that day would be
  // told as 100,00 out.
  riga_sola("00000001", "20230105", 100, 90);
  riga_sola("00000002", "20230106", 100, 0);
  riga_sola("00000003", "20230106", 0, 100);
  // The third step fails: the first day was complete and is reported, the
  // second was cut short and is not, and the run does not say it was done.
  vmx::guasto_simulato("VmxGet", QString(), vmx::SISTEMA, 3);
  EXPECT_FALSE(verifica_prima_nota());
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.front().testo, "Sbilancio di 10,00 il giorno 05/01/2023");
  EXPECT_FALSE(testi().contains("Operazione effettuata"));
  EXPECT_FALSE(testi().filter("06/01/2023").size());
}

TEST_F(VerificaGiornale, ProgressFollowsTheLineNumbers) {
  registra("mg", "20230110", {{"00100", 1, 0, "a"}, {"00101", 0, 1, "b"}});
  std::vector<int64_t> numeri;
  EXPECT_TRUE(verifica_giornale([](const GiornoSbilanciato&) {}, [&](const QString& d, int64_t n) {
    EXPECT_EQ(d, "20230110");
    numeri.push_back(n);
  }));
  // Progress is called once for each row, also on a day that balances, with the line number as an
  // integer.
  EXPECT_EQ(numeri, (std::vector<int64_t>{1234, 1235}));
}

}  // namespace
}  // namespace tarvo
