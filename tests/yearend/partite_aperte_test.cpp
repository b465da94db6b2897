/*
 * Checks the year-end transfer of open items: the journal lines of unsettled items and the unpaid
 * instalments of 2025 are copied into 2026. SetUp fills 2025, opens 2026 from it and leaves 2026
 * selected, since the transfer works on the selected year and reads the one before. Tests queue
 * the answer to the confirmation first, then run the transfer, then read back the journal, both
 * due-date ledgers, the counters and the year's state. Refusals and failures are checked by
 * comparing a snapshot of the year taken before with one taken after.
 */
#include "ambiente_fine_anno.h"
#include "yearend/apertura_anno.h"
#include "yearend/partite_aperte.h"

namespace tarvo::test {
namespace {

// The data has one case for each way an item can be treated: settled, part-settled, account gone
// from the new year, no key, and last in the walk. From it come three copied journal lines, one
// customer instalment and one supplier instalment.
class PartiteAperte : public FineAnno {
 protected:
  void SetUp() override {
    FineAnno::SetUp();
    conto("00200", "Cliente Uno", "c", "p");
    conto("00201", "Cliente Due", "c", "p");
    conto("00202", "Fornitore Tre", "f", "p", 0, 0, 0, "00002", "00006");
    conto("00203", "Agente Quattro", "ag", "p", 0, 0, 0, "00002", "00006");
    conto("00300", "Ricavi", "s", "e", 0, 0, 0, "00003", "00009");
    // Settled in full: invoice and collection under one key.
    riga("00000001", "20250310", "00200", 122, 0, "0020020250310000001");
    // This line shares its date and number with the invoice, but its key starts with its own
    // account code, so it forms an item apart from the customer's. It is not among the lines
    // expected in 2026, though its key has no offsetting line; its account is an income one,
    // marked s and e.
    riga("00000002", "20250310", "00300", 0, 100, "0030020250310000001");
    riga("00000003", "20250410", "00200", 0, 122, "0020020250310000001");
    // Settled in part.
    riga("00000004", "20250512", "00201", 200, 0, "0020120250512000007");
    // 200 less 50 leaves 150 open. The transfer copies both lines as they stand and does not write
    // a single net line of 150.
    riga("00000005", "20250612", "00201", 0, 50, "0020120250512000007");
    // On a supplier the new year no longer has.
    riga("00000006", "20250701", "00202", 0, 80, "0020220250701000003");
    // No open-item key.
    riga("00000007", "20250702", "00201", 10, 0);
    // The last item of the journal, an agent's.
    riga("00000008", "20250801", "00203", 0, 30, "0020320250801000009");
    // In each ledger the first instalment has no settlement date and must be copied, while the
    // second has one and must stay behind.
    scadenza_cliente("00000001", "00201", 150, "");
    scadenza_cliente("00000002", "00200", 122, "20250410");
    // The account of this instalment is deleted from 2026 below, yet the instalment is still
    // expected there: a missing account stops the copy of journal lines, not of instalments.
    scadenza_fornitore("00000001", "00202", 80, "");
    scadenza_fornitore("00000002", "00202", 20, "20250901");
    // The opening must come after the 2025 data, because the new year gets its accounts from the
    // old one. Only then can 00202 be removed from 2026 alone, leaving its 2025 lines without an
    // account to go to.
    ASSERT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
    scegli("2026");
    elimina_conto("00202");
    // With the journal counter at 5, the first copied line must take 6. A transfer that numbered
    // from 1 would show up at once.
    imposta_contatore("mc", 5);
  }
  // Returns void because ASSERT_EQ can only be used in a function that returns nothing. The ledger
  // is opened and closed around the single write, so callers need not have it open.
  static void scadenza_cliente(const QString& chiave, const QString& cliente, double importo, const QString& incasso) {
    apri_scad_clienti_rd();
    RecScadClientiRd s;
    s.numero_fattura = "00007";
    s.data_fattura = "20250512";
    s.codice_cliente = cliente;
    s.importo = importo;
    s.data_scadenza = "20260131";
    s.data_incasso = incasso;
    s.chiave_scadenza_cliente = cliente + "20260131";
    // Given a value on purpose, so that the test can see the transfer blank it in the copy.
    s.registrazioni = "a12:3333";
    ASSERT_EQ(scrivi(han_sd, chiave, s, vmx::PUT_AGGIUNGI), vmx::OK);
    chiudi_scad_clienti_rd();
  }
  static void scadenza_fornitore(const QString& chiave, const QString& fornitore, double importo,
                                 const QString& pagamento) {
    apri_scad_fornitori();
    RecScadFornitori s;
    s.numero_fattura = "00003";
    s.data_fattura = "20250701";
    s.codice_fornitore = fornitore;
    s.importo = importo;
    s.data_scadenza = "20260228";
    s.data_pagamento = pagamento;
    s.chiave_scadenza_fornitore = fornitore + "20260228";
    s.tipo_pagamento = "rd";
    s.registrazioni = "a9:2000";
    ASSERT_EQ(scrivi(han_sf, chiave, s, vmx::PUT_AGGIUNGI), vmx::OK);
    chiudi_scad_fornitori();
  }
};

TEST_F(PartiteAperte, CopiesTheLinesOfOpenItemsAndTheOpenInstalments) {
  // The answer is queued before the call, since the transfer asks for confirmation while it runs.
  msg.rispondi(RISPOSTA_SI);
  const RisultatoTrasferimento r = trasferisci_partite_aperte();
  ASSERT_EQ(r.esito, EsitoTrasferimento::Trasferite);
  EXPECT_EQ(msg.mostrati.front().testo, "Conferma l'operazione.");
  EXPECT_EQ(msg.mostrati.front().stile, 292);
  const auto righe = righe_giornale("2026");
  ASSERT_EQ(righe.size(), 3u);
  struct Attesa {
    const char* chiave;
    const char* conto;
    const char* data;
    double dare, avere;
  };
  // Expected lines in open-item key order: the two of customer 00201, then the agent's. The
  // agent's item is the last in the walk, so no following key marks its end and it is lost if
  // items are closed only on a change of key.
  const Attesa attese[] = {{"00000006", "00201", "20250512", 200, 0},
                           {"00000007", "00201", "20250612", 0, 50},
                           {"00000008", "00203", "20250801", 0, 30}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& [k, m] = righe[i];
    EXPECT_EQ(k, attese[i].chiave);
    EXPECT_EQ(m.codice_conto, attese[i].conto);
    EXPECT_EQ(m.data_registrazione, attese[i].data);
    EXPECT_EQ(m.dare, attese[i].dare);
    EXPECT_EQ(m.avere, attese[i].avere);
    // Numbers go on from the counter: 5 gives 6, 7 and 8. The record key holds the same number
    // padded to eight digits.
    EXPECT_EQ(m.numero_registrazione, QString::number(6 + int(i)));
    // The journal key is built again from the original 2025 date. The three copied lines have
    // different dates, so each one ends in 000001.
    EXPECT_EQ(m.chiave_giornale, QString(attese[i].data) + "000001");
    EXPECT_EQ(m.descrizione, "riga 0000000" + QString::number(i == 0 ? 4 : i == 1 ? 5 : 8));
    EXPECT_TRUE(m.registro_iva.isEmpty());
    EXPECT_EQ(m.iva_sospesa, 0);
  }
  EXPECT_EQ(contatore("mc").valore, 8);
  // The open-item key, built again at the commit, lists the lines copied.
  apri_mov_contabili();
  RecMovContabili per_partita;
  QString trovata;
  // Two copied lines share this key, 00000006 and 00000007. The equal read on index 10 gives the
  // first of them.
  ASSERT_EQ(leggi(han_mc, 10, vmx::GET_UGUALE, "0020120250512000007", per_partita, &trovata), vmx::OK);
  EXPECT_EQ(trovata, "00000006");
  chiudi_mov_contabili();
  // Not posted.
  EXPECT_EQ(leggi_conto("00201").progressivo_dare, 0);
  EXPECT_EQ(leggi_conto("00201").progressivo_avere, 0);

  apri_scad_clienti_rd();
  RecScadClientiRd c;
  ASSERT_EQ(leggi(han_sd, 0, vmx::GET_UGUALE, "00000001", c), vmx::OK);
  EXPECT_EQ(c.codice_cliente, "00201");
  EXPECT_EQ(c.importo, 150);
  // Last year's registration numbers are not this year's: none is carried.
  EXPECT_EQ(c.registrazioni, "");
  EXPECT_NE(leggi(han_sd, 0, vmx::GET_UGUALE, "00000002", c), vmx::OK);
  chiudi_scad_clienti_rd();
  apri_scad_fornitori();
  RecScadFornitori f;
  ASSERT_EQ(leggi(han_sf, 0, vmx::GET_UGUALE, "00000001", f), vmx::OK);
  EXPECT_EQ(f.importo, 80);
  EXPECT_EQ(f.tipo_pagamento, "rd");
  EXPECT_EQ(f.registrazioni, "");
  EXPECT_NE(leggi(han_sf, 0, vmx::GET_UGUALE, "00000002", f), vmx::OK);
  chiudi_scad_fornitori();
  EXPECT_EQ(contatore("scaclird").valore, 1);
  EXPECT_EQ(contatore("scafornrd").valore, 1);
  EXPECT_EQ(r.righe, 3);
  EXPECT_EQ(r.clienti, 1);
  EXPECT_EQ(r.fornitori, 1);
  // The value n marks the step as done, as it does for the opening flag in this state record.
  EXPECT_EQ(stato_esercizio().trasferimento_partite, "n");

  // Once only.
  const Istantanea prima = istantanea("2026");
  msg.mostrati.clear();
  EXPECT_EQ(trasferisci_partite_aperte().esito, EsitoTrasferimento::GiaEffettuato);
  EXPECT_TRUE(mostrato("Operazione già effettuata"));
  EXPECT_EQ(istantanea("2026"), prima);
}

// The lines are copied in the order of the open-item key whatever the order
// of their numbers; an item is a run of lines under one key as written, so
// spellings that the key does not tell apart make items of their own where
// they alternate.
TEST_F(PartiteAperte, CopiesInOpenItemKeyOrder) {
  // SetUp leaves 2026 selected, so the extra lines need a switch back to 2025. They are added
  // after the opening, which shows that the transfer reads the old year as it is when called.
  scegli("2025");
  riga("00000009", "20250901", "00200", 40, 0, "0020020250101000002");  // an item that sorts first
  riga("00000010", "20250902", "00201", 5, 0, "abc");
  riga("00000011", "20250903", "00201", 1, 0, "ABC");
  riga("00000012", "20250904", "00201", 0, 5, "abc");
  // Accented keys: settled under one spelling, open under another that the
  // key orders the same, after the plain letters.
  riga("00000013", "20250905", "00201", 5, 0, "àbc");
  riga("00000014", "20250906", "00201", 0, 5, "àbc");
  riga("00000015", "20250907", "00201", 3, 0, "ÀBC ");
  scegli("2026");
  msg.rispondi(RISPOSTA_SI);
  ASSERT_EQ(trasferisci_partite_aperte().esito, EsitoTrasferimento::Trasferite);
  QStringList copiate;
  for (const auto& [k, m] : righe_giornale("2026")) copiate << k + " " + m.descrizione + " " + m.numero_registrazione;
  EXPECT_EQ(copiate, (QStringList{"00000006 riga 00000009 6", "00000007 riga 00000004 7", "00000008 riga 00000005 8",
                                  "00000009 riga 00000008 9", "00000010 riga 00000010 10",
                                  "00000011 riga 00000011 11", "00000012 riga 00000012 12",
                                  "00000013 riga 00000015 13"}));
}

TEST_F(PartiteAperte, NothingWithoutAYesOrAPreviousYear) {
  const Istantanea prima = istantanea("2026");
  msg.rispondi(RISPOSTA_NO);
  EXPECT_EQ(trasferisci_partite_aperte().esito, EsitoTrasferimento::NonConfermato);
  EXPECT_EQ(istantanea("2026"), prima);
  // 2025 has no year before it.
  scegli("2025");
  const Istantanea primo = istantanea("2025");
  EXPECT_EQ(trasferisci_partite_aperte().esito, EsitoTrasferimento::AnnoPrecedenteAssente);
  EXPECT_TRUE(mostrato("Archivi anno precedente non presenti"));
  EXPECT_EQ(istantanea("2025"), primo);
}

// A last year without one of its due-date ledgers: that one is told and
// skipped, the journal's open items and the other ledger are transferred.
TEST_F(PartiteAperte, ALedgerLastYearDoesNotHaveIsToldAndSkipped) {
  // The old year's supplier ledger is removed before the transfer starts, so opening it fails
  // while the rest of 2025 can still be read.
  ASSERT_EQ(vmx::VmxKill(nome_archivio_anno("sf", "2025")), vmx::OK);
  msg.rispondi(RISPOSTA_SI);
  const RisultatoTrasferimento r = trasferisci_partite_aperte();
  ASSERT_EQ(r.esito, EsitoTrasferimento::Trasferite);
  EXPECT_TRUE(std::any_of(msg.mostrati.begin(), msg.mostrati.end(), [](const auto& m) {
    return m.testo.contains("Archivio: scad. fornitori") && m.testo.contains("Posizione:  2226");
  }));
  EXPECT_FALSE(mostrato("Operazione non effettuata"));
  EXPECT_EQ(r.righe, 3);
  EXPECT_EQ(r.clienti, 1);
  EXPECT_EQ(r.fornitori, 0);
  EXPECT_EQ(righe_giornale("2026").size(), 3u);
  EXPECT_EQ(contatore("scaclird").valore, 1);
  EXPECT_EQ(contatore("scafornrd").valore, 0);
  // The transfer counts as done even with a ledger skipped.
  EXPECT_EQ(stato_esercizio().trasferimento_partite, "n");
}

TEST_F(PartiteAperte, AFailureAtAnyStepLeavesNothing) {
  const Istantanea prima = istantanea("2026");
  struct Guasto {
    const char* operazione;
    const char* tabella;
    int dopo;
  };
  // The last number is how many matching calls succeed before the failure. Three lines are copied,
  // so 0 and 2 on the journal writes hit the first and the last; the later steps fail when earlier
  // writes are already made and must be undone.
  const Guasto guasti[] = {
      {"VmxPut", "mc", 0}, {"VmxPut", "mc", 2}, {"VmxPut", "pr", 0}, {"VmxPut", "pr", 1}, {"VmxPut", "pr", 2},
      {"VmxPut", "sd", 0}, {"VmxPut", "sf", 0}, {"VmxPut", "ct", 0}, {"VmxGet", "mc", 3},
      {"VmxGet", "sd", 0}, {"VmxGet", "pc", 1}, {"VmxOpen", "sf", 0}, {"Transazione", "", 0},
      {"commit", "", 0},       {"conta_record", "mc", 0}, {"rinvia_indici", "mc", 0}, {"ricrea_indici", "mc", 2},
  };
  for (const Guasto& g : guasti) {
    SCOPED_TRACE(std::string(g.operazione) + " " + g.tabella + " " + std::to_string(g.dopo));
    msg.mostrati.clear();
    msg.rispondi(RISPOSTA_SI);
    vmx::guasto_simulato(g.operazione, g.tabella, vmx::DISCO, g.dopo);
    EXPECT_EQ(trasferisci_partite_aperte().esito, EsitoTrasferimento::Fallito);
    // The fault is lifted before the snapshot, whose own reads could otherwise meet it.
    vmx::nessun_guasto();
    EXPECT_TRUE(mostrato("Operazione non effettuata"));
    EXPECT_EQ(istantanea("2026"), prima);
  }
  // A final run with no fault succeeds, so none of the failed ones left the year marked as
  // transferred.
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(trasferisci_partite_aperte().esito, EsitoTrasferimento::Trasferite);
}

}  // namespace
}  // namespace tarvo::test
