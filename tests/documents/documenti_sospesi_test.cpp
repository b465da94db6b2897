/*
 * Checks the lists of documents still waiting for a follow-up and the hiding of chains from them.
 * Tests write chains directly, with a number in the slot of each document kind, then compare the
 * formatted rows and total that elenco_sospesi returns, or the archive after nascondi_sospesi. A
 * chain is listed under a kind while the slots that would close that kind are empty and its
 * nascosto flag is 0. Reading and hiding are both whole or nothing, which the later tests prove
 * with simulated faults.
 */
#include <gtest/gtest.h>

#include "ambiente_documenti.h"
#include "core/archivi/esito_archivio.h"
#include "core/base/globali.h"
#include "documents/documenti_sospesi.h"

namespace tarvo::test {
namespace {

using namespace documenti;

class DocumentiSospesi : public ArchiviDocumenti {
 protected:
  // numeri pairs a slot with its number: 1 quote, 2 confirmation, 4 DDT, 6 invoice, 10 supplier's
  // order, 11 goods receipt. The filled slots share one date.
  static void salva(const QString& chiave, std::initializer_list<std::pair<int, QString>> numeri, double merce,
                    const QString& conto = "00102", int16_t nascosto = 0) {
    RecDocumento d;
    for (const auto& [slot, n] : numeri) {
      d.numero[slot] = n;
      d.data[slot] = "20120305";
    }
    d.conto = conto;
    d.totale_merce = merce;
    d.nascosto = nascosto;
    vmx::Handle h = 0;
    apri(12, h);
    metti(h, chiave, d);
    vmx::VmxClose(h);
  }
};

TEST_F(DocumentiSospesi, EachKindListsWhatNoLaterDocumentFollowed) {
  salva("00000001", {{1, "00007"}, {2, "00003"}}, 1234.5);      // confirmed quote: in both lists
  salva("00000002", {{4, "00012"}, {6, "riep."}}, 10);          // covered DDT
  salva("00000003", {{4, "00002"}}, 0, "09999");                // no party, no amount
  salva("00000004", {{4, "00001"}}, 5, "00102", 1);             // hidden
  salva("00000005", {{10, "00004"}, {11, "00004"}}, 8, "00100"); // received
  // Although a DDT and an invoice fill other slots, the order still counts as open, because slot
  // 11 is empty. Its DDT 9 stays out of the DDT list, since slot 6 is filled.
  salva("00000006", {{10, "00005"}, {4, "00009"}, {6, "00009"}}, 2000000000, "00100");
  salva("00000007", {{1, "00008"}, {6, "00011"}}, 3);           // quote invoiced
  const ElencoSospesi offerte = elenco_sospesi(SOSP_OFFERTE);
  ASSERT_EQ(offerte.righe.size(), 1);
  EXPECT_EQ(offerte.righe[0],
            "    7 05/03/2012 CLIENTE SRL                         1.234,50    00000001");
  // 5 for the number, a space, 10 for the date, a space, 30 for the name, 14 for the amount, 4
  // blanks and 8 for the key make 73.
  EXPECT_EQ(offerte.righe[0].size(), 73);
  EXPECT_EQ(elenco_sospesi(SOSP_CONFERME).righe.size(), 1);
  const ElencoSospesi ddt = elenco_sospesi(SOSP_DDT);
  ASSERT_EQ(ddt.righe.size(), 1);
  EXPECT_EQ(ddt.righe[0], "    2 05/03/2012 " + QString(30 + 14 + 4, ' ') + "00000003");
  EXPECT_EQ(ddt.totale, Valuta());
  const ElencoSospesi ordini = elenco_sospesi(SOSP_ORDINI_FORNITORE);
  ASSERT_EQ(ordini.righe.size(), 1);
  // An amount wider than its column is shown whole; the key stays last.
  EXPECT_EQ(ordini.righe[0], "    5 05/03/2012 FORNITORE SPA" + QString(17, ' ') + "2.000.000.000,00    00000006");
  // The amount takes 16 characters instead of 14 and pushes the key 2 places to the right, so the
  // key cannot be read at a fixed distance from the start of the row.
  EXPECT_EQ(chiave_riga_sospeso(ordini.righe[0]), "00000006");
  EXPECT_EQ(intestazione_sospesi(SOSP_ORDINI_FORNITORE),
            " N. e data        Fornitore                           Importo");
}

TEST_F(DocumentiSospesi, AmpersandsDoubledAndHiddenChainsLeaveEveryList) {
  conto("00104", "B&B SRL", "c", "00003", "00006");
  salva("00000001", {{1, "00001"}, {2, "00001"}}, 1, "00104");
  salva("00000002", {{4, "00002"}}, 2);
  EXPECT_TRUE(elenco_sospesi(SOSP_OFFERTE).righe[0].contains("B&&B SRL"));
  const auto prima = istantanea();
  // Key 00000099 has no chain; it is skipped and the call still succeeds.
  ASSERT_TRUE(nascondi_sospesi({"00000001", "00000099"}));
  EXPECT_TRUE(elenco_sospesi(SOSP_OFFERTE).righe.isEmpty());
  EXPECT_TRUE(elenco_sospesi(SOSP_CONFERME).righe.isEmpty());
  const ElencoSospesi ddt = elenco_sospesi(SOSP_DDT);
  EXPECT_EQ(ddt.righe.size(), 1);
  EXPECT_EQ(ddt.totale, Valuta::da_double(2));
  // Only the flag changed.
  auto dopo = tutti<RecDocumento>(12);
  EXPECT_EQ(dopo[0].nascosto, 1);
  EXPECT_EQ(dopo[0].numero[1], "00001");
  EXPECT_EQ(dopo[1].nascosto, 0);
  // A failed rewrite leaves every chain as it was.
  const auto nascosti = istantanea();
  vmx::guasto_simulato("VmxPut", "xx", vmx::DISCO, 0);
  EXPECT_FALSE(nascondi_sospesi({"00000002"}));
  vmx::nessun_guasto();
  EXPECT_EQ(istantanea(), nascosti);
  // Proves that the snapshot sees the flag, without which the comparison above would say nothing.
  EXPECT_NE(nascosti, prima);
}

TEST_F(DocumentiSospesi, AnEmptyArchiveGivesAnEmptyListAndZero) {
  const ElencoSospesi e = elenco_sospesi(SOSP_DDT);
  EXPECT_TRUE(e.righe.isEmpty());
  EXPECT_EQ(e.totale, Valuta());
}

// A read that fails in the middle of the index: told, then "Stampa
// interrotta", and no list nor total from a part.
TEST_F(DocumentiSospesi, AReadThatFailsListsNoPart) {
  salva("00000001", {{4, "00001"}}, 10);
  salva("00000002", {{4, "00002"}}, 20);
  for (const vmx::Status guasto : {vmx::DISCO, vmx::OCCUPATO}) {
    msg.mostrati.clear();
    // The first read goes through and the second fails, so a row already read must not reach the
    // result.
    vmx::guasto_simulato("VmxGet", "xx", guasto, 1);
    const ElencoSospesi e = elenco_sospesi(SOSP_DDT);
    vmx::nessun_guasto();
    EXPECT_TRUE(e.righe.isEmpty());
    EXPECT_EQ(e.totale, Valuta());
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.back().testo, QString::fromUtf8(TESTO_STAMPA_INTERROTTA));
  }
  EXPECT_EQ(elenco_sospesi(SOSP_DDT).righe.size(), 2);
}

// A chain or a party that cannot be read is never a chain gone or a party
// without a name: hiding, at each read in turn, hides all or none and says
// so; the list shows no part.
TEST_F(DocumentiSospesi, AChainOrPartyThatCannotBeReadIsToldNeverPassedOver) {
  salva("00000001", {{4, "00001"}}, 10);
  // Another party than the first chain's, so that the fault on the second read of "pc" has a read
  // to strike.
  salva("00000002", {{4, "00002"}}, 20, "00100");
  for (const vmx::Status guasto : {vmx::DISCO, vmx::OCCUPATO}) {
    msg.mostrati.clear();
    vmx::guasto_simulato("VmxGet", "pc", guasto, 1);
    const ElencoSospesi e = elenco_sospesi(SOSP_DDT);
    vmx::nessun_guasto();
    EXPECT_TRUE(e.righe.isEmpty());
    EXPECT_EQ(e.totale, Valuta());
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.back().testo, QString::fromUtf8(TESTO_STAMPA_INTERROTTA));
  }
  ASSERT_EQ(elenco_sospesi(SOSP_DDT).righe.size(), 2);

  const auto prima = istantanea();
  bool nascosti = false;
  // Moves the fault one read further each time, with both statuses, until hiding gets past it; the
  // limit of 10 ends a loop that otherwise would not stop.
  for (int dopo = 0; !nascosti; ++dopo) {
    ASSERT_LT(dopo, 10);
    for (const vmx::Status guasto : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE(testing::Message() << guasto << " " << dopo);
      msg.mostrati.clear();
      msg.beeps = 0;
      vmx::guasto_simulato("VmxGet", "xx", guasto, dopo);
      nascosti = nascondi_sospesi({"00000001", "00000002"});
      vmx::nessun_guasto();
      if (nascosti) break;
      EXPECT_EQ(istantanea(), prima);
      EXPECT_GE(msg.beeps, 1);
      EXPECT_FALSE(msg.mostrati.empty());
    }
  }
  EXPECT_TRUE(elenco_sospesi(SOSP_DDT).righe.isEmpty());
  for (const RecDocumento& d : tutti<RecDocumento>(12)) EXPECT_EQ(d.nascosto, 1);
}

}  // namespace
}  // namespace tarvo::test
