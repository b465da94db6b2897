/*
 * Checks how the pending documents of 2011 are copied into the working year 2012. The fixture
 * creates the archives of both years and sets the document counter; precedente then writes chains
 * into 2011, and trasferisci_documenti_sospesi runs with one flag for each kind of document. The
 * tests look at the result it returns, the keys and records now in the working year, the counter,
 * the messages shown and the flag in the year-state record. That flag links one run to the next:
 * once it is set, a further transfer is refused. Injected faults check that a run which fails
 * halfway leaves the archives and the flag as they were.
 */
#include <gtest/gtest.h>

#include "ambiente_documenti.h"
#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/contabilita.h"
#include "documents/trasferimento_documenti.h"

namespace tarvo::test {
namespace {

using namespace documenti;

// The working year 2012 with its year-state record, and 2011's documents.
class TrasferimentoDocumenti : public ArchiviDocumenti {
 protected:
  // The "ct" archive is created for both years but opened only for 2012. The one of 2011 stays
  // empty: its mere presence tells the transfer that a previous year exists, as the test that
  // removes it shows.
  void SetUp() override {
    ArchiviDocumenti::SetUp();
    const RecStatoEsercizio ct;
    const RecDocumento xx;
    for (const QString& anno : {QStringLiteral("2011"), QStringLiteral("2012")})
      ASSERT_EQ(vmx::VmxCreate(nome_archivio_anno("ct", anno), ct.formato().lunghezza_chiave, ct.formato().dimensione,
                               0, 0, ct.formato().elenco_campi),
                vmx::OK);
    ASSERT_EQ(vmx::VmxCreate(nome_archivio_anno("xx", "2011"), xx.formato().lunghezza_chiave,
                             xx.formato().dimensione, 0, 0, xx.formato().elenco_campi),
              vmx::OK);
    ASSERT_EQ(vmx::VmxOpen(nome_archivio_anno("ct", "2012"), 0, 3, han_ct, QString()), vmx::OK);
    // The transfer flag is left blank here, which stands for a transfer not yet made; flag() reads
    // it back as an empty string.
    RecStatoEsercizio s;
    s.chiusura_economici = "n";
    s.data_apertura = "20120101";
    metti(han_ct, "1", s);
    // With the counter at 7, the first copied chain must get the key 00000008.
    imposta_contatore("xx", 7);
  }
  void TearDown() override {
    han_ct = 0;
    ArchiviDocumenti::TearDown();
  }
  // Writes one chain into the 2011 archive, with a number and a date in each slot given. The
  // number is key * 10 + slot, so key 00000003 with slot 1 gives "00031" and a copy can be traced
  // to its source whatever its new key. A failed ASSERT leaves only this helper, not the test that
  // called it.
  static void precedente(const QString& chiave, std::initializer_list<int> slot, int16_t nascosto = 0) {
    RecDocumento d;
    for (int s : slot) {
      d.numero[s] = numero_documento_testo(chiave.toInt() * 10 + s);
      d.data[s] = "20111120";
    }
    d.conto = "00102";
    d.codice_riga[1] = "A1";
    d.quantita_riga[1] = 3;
    d.totale_merce = 30;
    d.vettore_nome = "VETTORE";
    d.nascosto = nascosto;
    vmx::Handle h = 0;
    ASSERT_EQ(vmx::VmxOpen(nome_archivio_anno("xx", "2011"), 0, 3, h, QString()), vmx::OK);
    metti(h, chiave, d);
    vmx::VmxClose(h);
  }
  // Reduces each 2011 record to its key, the length of numero[1], numero[2] and conto, in index
  // order. Comparing two such lists shows whether the source year was touched, but a change in
  // another field would go unnoticed.
  static std::vector<std::pair<QString, QByteArray>> anno_precedente_xx() {
    std::vector<std::pair<QString, QByteArray>> out;
    vmx::Handle h = 0;
    vmx::VmxOpen(nome_archivio_anno("xx", "2011"), 0, 3, h, QString());
    RecDocumento d;
    QString k;
    vmx::VmxBOF(h, 0);
    while (leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, d, &k) == vmx::OK)
      out.emplace_back(k, QByteArray::number(d.numero[1].size()) + d.numero[2].toLatin1() + d.conto.toLatin1());
    vmx::VmxClose(h);
    return out;
  }
  static QString flag() {
    RecStatoEsercizio s;
    leggi(han_ct, 0, vmx::GET_UGUALE, "1", s);
    return s.trasferimento_documenti;
  }
};

// A chain is pending as a kind when that kind's slot is filled, no later step has followed and it
// is not hidden. No row of the table answers to two kinds, so ticking every box cannot copy a
// chain twice.
TEST(SospesiAnnoPrecedente, PendingChainsChosenByKind) {
  struct Caso {
    std::initializer_list<int> slot;
    int16_t nascosto;
    bool offerta, conferma, ordine;
  };
  const Caso casi[] = {
      {{1}, 0, true, false, false},
      {{1, 2}, 0, false, true, false},   // copied once, as a confirmation
      {{1, 4}, 0, false, false, false},
      {{1, 6}, 0, false, false, false},
      {{2, 4}, 0, false, false, false},  // delivered, not yet invoiced
      {{10}, 0, false, false, true},
      {{10, 11}, 0, false, false, false},
      {{1}, 1, false, false, false},
      {{10}, 1, false, false, false},
      {{4}, 0, false, false, false},
  };
  for (const Caso& c : casi) {
    RecDocumento d;
    // The same number goes into each slot, so the choice can rest only on which slots are filled.
    for (int s : c.slot) d.numero[s] = "00001";
    d.nascosto = c.nascosto;
    EXPECT_EQ(da_trasferire(d, SospesoAnnoPrecedente::Offerta), c.offerta);
    EXPECT_EQ(da_trasferire(d, SospesoAnnoPrecedente::Conferma), c.conferma);
    EXPECT_EQ(da_trasferire(d, SospesoAnnoPrecedente::OrdineFornitore), c.ordine);
  }
}

TEST_F(TrasferimentoDocumenti, CopiesWholeChainsUnderNewKeysOnce) {
  precedente("00000003", {1});         // quote 31
  precedente("00000001", {1});         // quote 11
  precedente("00000002", {1, 2});      // confirmation 22
  precedente("00000004", {1, 4});      // followed
  precedente("00000005", {10});        // supplier order 60
  precedente("00000006", {10, 11});    // received
  precedente("00000007", {1}, 1);      // hidden
  // This key is also used by a 2011 chain, which therefore cannot keep its own key when copied.
  documento("00000001", 1, 99);        // the working year's own chain stays
  const auto prima = anno_precedente_xx();
  const RisultatoTrasferimentoDocumenti r = trasferisci_documenti_sospesi(true, true, true);
  EXPECT_EQ(r.esito, EsitoTrasferimentoDocumenti::Trasferiti);
  EXPECT_EQ(r.offerte, 2);
  EXPECT_EQ(r.conferme, 1);
  EXPECT_EQ(r.ordini, 1);
  EXPECT_TRUE(msg.mostrati.empty());
  // New keys from the counter, in the order of each kind's numbers.
  EXPECT_EQ(chiavi(12), (QStringList{"00000001", "00000008", "00000009", "00000010", "00000011"}));
  // The records come in key order: docs[0] is the working year's own chain and docs[1] to docs[4]
  // are the four copies.
  const auto docs = tutti<RecDocumento>(12);
  EXPECT_EQ(docs[1].numero[1], "00011");
  EXPECT_EQ(docs[2].numero[1], "00031");
  EXPECT_EQ(docs[3].numero[2], "00022");
  // The quote behind the confirmation comes along, 2 * 10 + 1 = 21, though the chain is counted
  // only among the confirmations.
  EXPECT_EQ(docs[3].numero[1], "00021");
  EXPECT_EQ(docs[4].numero[10], "00060");
  // The whole chain as it was.
  EXPECT_EQ(docs[1].data[1], "20111120");
  EXPECT_EQ(docs[1].conto, "00102");
  EXPECT_EQ(docs[1].codice_riga[1], "A1");
  EXPECT_EQ(docs[1].quantita_riga[1], 3);
  EXPECT_EQ(docs[1].totale_merce, 30);
  EXPECT_EQ(docs[1].vettore_nome, "VETTORE");
  // Four copies take the counter from 7 to 11. The supplier order draws on this same counter, so
  // "of" stays at 0.
  EXPECT_EQ(contatore("xx"), 11);
  EXPECT_EQ(contatore("of"), 0);
  EXPECT_EQ(flag(), "n");
  EXPECT_EQ(anno_precedente_xx(), prima);
  // A second run is refused.
  const auto dopo = istantanea();
  // The refusal comes from the flag the first run set to "n".
  EXPECT_EQ(trasferisci_documenti_sospesi(true, true, true).esito, EsitoTrasferimentoDocumenti::GiaEffettuato);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Operazione già effettuata");
  EXPECT_EQ(istantanea(), dopo);
}

TEST_F(TrasferimentoDocumenti, NoBoxTickedOnlySetsTheFlag) {
  precedente("00000001", {1});
  const RisultatoTrasferimentoDocumenti r = trasferisci_documenti_sospesi(false, false, false);
  EXPECT_EQ(r.esito, EsitoTrasferimentoDocumenti::Trasferiti);
  EXPECT_TRUE(chiavi(12).isEmpty());
  EXPECT_EQ(flag(), "n");
  // Only quotes.
  metti(han_ct, "1", RecStatoEsercizio{});
  // The blank state record just written clears the flag, otherwise this run would be refused. The
  // supplier order must stay behind because its box is not ticked.
  precedente("00000002", {10});
  EXPECT_EQ(trasferisci_documenti_sospesi(true, false, false).offerte, 1);
  EXPECT_EQ(chiavi(12).size(), 1);
}

TEST_F(TrasferimentoDocumenti, WithoutThePreviousYearNothingChanges) {
  precedente("00000001", {1});
  // The documents archive of 2011 is still there with a pending quote, yet without "ct" the year
  // counts as absent. The flag stays blank, so the transfer remains possible later.
  ASSERT_EQ(vmx::VmxKill(nome_archivio_anno("ct", "2011")), vmx::OK);
  EXPECT_EQ(trasferisci_documenti_sospesi(true, true, true).esito,
            EsitoTrasferimentoDocumenti::AnnoPrecedenteAssente);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Archivi anno precedente non presenti");
  EXPECT_EQ(flag(), "");
  EXPECT_TRUE(chiavi(12).isEmpty());
}

TEST_F(TrasferimentoDocumenti, AFailureLeavesNothingCopiedAndTheFlagUnset) {
  precedente("00000001", {1});
  precedente("00000002", {2});
  precedente("00000003", {10});
  const auto prima = istantanea();
  const auto stato_prima = flag();
  struct Guasto {
    const char* operazione;
    const char* tabella;
    // How many matching operations succeed before the fault strikes: {"VmxPut", "xx", 1} lets the
    // first copy through and fails the second.
    int dopo;
  };
  // The second copy, the counter, the flag's rewrite, a previous-year read,
  // the commit.
  const Guasto guasti[] = {{"VmxPut", "xx", 1}, {"VmxPut", "pr", 2}, {"VmxPut", "ct", 0},
                           {"VmxGet", "xx", 3}, {"commit", "", 0}};
  for (const Guasto& g : guasti) {
    msg.mostrati.clear();
    vmx::guasto_simulato(g.operazione, g.tabella, vmx::DISCO, g.dopo);
    EXPECT_EQ(trasferisci_documenti_sospesi(true, true, true).esito, EsitoTrasferimentoDocumenti::Fallito)
        << g.operazione << g.dopo;
    // The fault is lifted before the comparison, whose own reads could otherwise run into it.
    vmx::nessun_guasto();
    EXPECT_EQ(istantanea(), prima) << g.operazione << g.dopo;
    EXPECT_EQ(flag(), stato_prima);
    ASSERT_FALSE(msg.mostrati.empty());
    // Only the last message is compared, since one about the failed operation may come before it.
    EXPECT_EQ(msg.mostrati.back().testo, "Operazione non effettuata");
  }
  // A previous year's documents archive that does not open.
  ASSERT_EQ(vmx::VmxKill(nome_archivio_anno("xx", "2011")), vmx::OK);
  msg.mostrati.clear();
  // Here "ct" of 2011 still exists, so the outcome is a failure and not an absent year.
  EXPECT_EQ(trasferisci_documenti_sospesi(true, false, false).esito, EsitoTrasferimentoDocumenti::Fallito);
  EXPECT_EQ(istantanea(), prima);
  EXPECT_EQ(flag(), stato_prima);
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().testo, "Operazione non effettuata");
}

}  // namespace
}  // namespace tarvo::test
