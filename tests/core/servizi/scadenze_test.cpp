/*
 * Checks the generation of an invoice's due dates against real archives: the party is found by
 * name, its payment condition by description, and the instalments are stored in one of three
 * ledgers under numbers drawn from that ledger's counter. The tests read the ledgers through
 * handles of their own and judge the outcome by record counts, counters, messages and the globals
 * stato_archivio and riga_log. Faults are injected just before a call, to show that a failed
 * invoice leaves no records and that the log tells which step failed.
 */
#include "ambiente.h"
#include "core/archivi/procedure.h"
#include "core/servizi/scadenze.h"

namespace tarvo {
namespace {

using test::ArchiviServizi;

class Scadenze : public ArchiviServizi {
 protected:
  void SetUp() override {
    ArchiviServizi::SetUp();
    apri(20, han_cpag);
    // The numbers are instalments, months to the first one, day, August rule and skipping of
    // August. Parties refer to a condition by its description, not by its key, so these texts must
    // match those given to parte below.
    condizione("0001", "30 gg. 3 rate rd", "rd", 3, 1, 0, 0, 0);
    condizione("0002", "30 gg. 3 rate rb", "rb", 3, 1, 30, 0, 0);
    condizione("0003", "a vista rb", "rb", 0, 0, 0, 0, 0);
    condizione("0004", "solo descrizione", "", 2, 1, 0, 0, 0);
    // Closed once the conditions are stored, because the generation works with this same global
    // handle and a test below expects it to be 0 afterwards.
    vmx::VmxClose(han_cpag);
    parte("00100", "ROSSI SPA", "c", "30 gg. 3 rate rd");
    parte("00101", "BIANCHI SRL", "c", "30 gg. 3 rate rb");
    parte("00102", "VERDI SNC", "c", "a vista rb");
    parte("00200", "FORNITORE SPA", "f", "30 gg. 3 rate rb");
    parte("00300", "AGENTE NERI", "ag", "a vista rb");
    parte("00400", "CASSA", "s", "30 gg. 3 rate rd");
    parte("00103", "NESSUNA SRL", "c", "");
    // No stored condition has this description, unlike the empty one above, which means that the
    // party has no condition at all.
    parte("00104", "SCOMPARSA SRL", "c", "condizione cancellata");
    parte("00105", "DESCRITTA SRL", "c", "solo descrizione");
    // Starting from 0 makes the first record of each ledger 00000001, which the tests rely on when
    // they read by key.
    for (const char* c : {"scaclird", "scaclitr", "scafornrd"}) imposta_contatore(QString::fromLatin1(c), 0);
    // Handles of the test's own: the generation opens and closes the
    // ledgers through their globals.
    apri(17, sd);
    apri(18, st);
    apri(19, sf);
  }
  // Writes through han_cpag, so it works only while SetUp has that archive open.
  void condizione(const char* chiave, const char* descrizione, const char* tipo, int rate, int mesi, int giorno,
                  int agosto, int salta) {
    RecCodicePagamento c;
    c.descrizione = QString::fromLatin1(descrizione);
    c.tipo = QString::fromLatin1(tipo);
    c.numero_rate = rate;
    c.mesi_prima_rata = mesi;
    c.giorno_scadenza = giorno;
    c.regola_agosto = agosto;
    c.salta_agosto = salta;
    metti(han_cpag, QString::fromLatin1(chiave), c);
  }
  void parte(const char* codice, const char* nome, const char* tipo, const char* condizione) {
    RecPianoConti r;
    r.ragione_sociale = QString::fromLatin1(nome);
    r.tipo_conto = QString::fromLatin1(tipo);
    r.condizione_pagamento = QString::fromLatin1(condizione);
    metti(han_pc, QString::fromLatin1(codice), r);
  }
  inline static vmx::Handle sd = 0, st = 0, sf = 0;
  // The routine answers 0 whatever happens; its outcome is stato_archivio.
  static bool genera(const char* nome, double totale, const char* data = "20230131") {
    // The invoice number is the same on every call, so repeated calls for one party store further
    // records that differ by their counter key.
    EXPECT_EQ(genera_scadenze(QString::fromLatin1(nome), totale, QStringLiteral("00012"), QString::fromLatin1(data)),
              0);
    return stato_archivio == vmx::OK;
  }
  // Returns the records in the order of their keys, which is the order of the instalments when one
  // invoice has filled the ledger.
  std::vector<RecScadClientiRd> clienti_rd() {
    std::vector<RecScadClientiRd> out;
    for (const QString& k : chiavi(sd)) {
      RecScadClientiRd r;
      leggi(sd, 0, vmx::GET_UGUALE, k, r);
      out.push_back(r);
    }
    return out;
  }
  // Counts all three ledgers, so a record that lands in the wrong one is noticed as well.
  int quanti() { return chiavi(sd).size() + chiavi(st).size() + chiavi(sf).size(); }
};

TEST_F(Scadenze, InstalmentsOfACustomerGoToTheRemittanceLedgerUnderItsCounter) {
  EXPECT_TRUE(genera("ROSSI SPA", 100.00));
  EXPECT_EQ(chiavi(sd), (QStringList{"00000001", "00000002", "00000003"}));
  // The counter holds the last number used, not the next one free.
  EXPECT_EQ(contatore(QStringLiteral("scaclird")), 3);
  const auto r = clienti_rd();
  ASSERT_EQ(r.size(), 3u);
  const double importi[] = {33.34, 33.33, 33.33};
  const char* date[] = {"20230228", "20230331", "20230430"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(r[i].importo, importi[i]);
    EXPECT_EQ(r[i].data_scadenza, QString::fromLatin1(date[i]));
    EXPECT_EQ(r[i].codice_cliente, QStringLiteral("00100"));
    EXPECT_EQ(r[i].numero_fattura, QStringLiteral("00012"));
    EXPECT_EQ(r[i].data_fattura, QStringLiteral("20230131"));
    EXPECT_TRUE(r[i].data_incasso.isEmpty());
    // The secondary key joins party code and due date, as in 0010020230228.
    EXPECT_EQ(r[i].chiave_scadenza_cliente, QStringLiteral("00100") + QString::fromLatin1(date[i]));
  }
  EXPECT_TRUE(msg.mostrati.empty());
  // The three records above are all there is, so the other two ledgers stayed empty.
  EXPECT_EQ(quanti(), 3);
}

TEST_F(Scadenze, LedgerByPartyKindPaymentTypeAndSign) {
  struct Caso {
    const char* nome;
    double totale;
    int rd, rb, fornitori;
  } casi[] = {
      {"BIANCHI SRL", 300, 0, 3, 0},     // customer, bank receipts
      {"BIANCHI SRL", -122, 1, 0, 0},    // its credit note: one remittance record
      {"VERDI SNC", 50, 0, 1, 0},        // "a vista" with bank receipts
      {"FORNITORE SPA", 90, 0, 0, 3},    // supplier
      {"AGENTE NERI", 10, 0, 0, 1},      // agent
      {"CASSA", 10, 0, 0, 0},            // a general sub-account
      {"NESSUNA SRL", 10, 0, 0, 0},      // no condition
      {"DESCRITTA SRL", 10, 0, 0, 0},    // a condition that is only a description
      {"NON ESISTE", 10, 0, 0, 0},       // no such party
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    // The cases share the archives and their records pile up, so each one is judged by how much
    // the counts grow.
    const int prima_rd = chiavi(sd).size(), prima_rb = chiavi(st).size(), prima_sf = chiavi(sf).size();
    // Only a party that does not exist counts as a failure. A general sub-account, a party without
    // a condition and a condition without a type store nothing and still answer OK.
    EXPECT_EQ(genera(c.nome, c.totale), QLatin1String(c.nome) != QLatin1String("NON ESISTE"));
    EXPECT_EQ(chiavi(sd).size() - prima_rd, c.rd);
    EXPECT_EQ(chiavi(st).size() - prima_rb, c.rb);
    EXPECT_EQ(chiavi(sf).size() - prima_sf, c.fornitori);
  }
  EXPECT_TRUE(msg.mostrati.empty());  // the missing party is only logged (status 4)

  // The only remittance record is the credit note, although the customer's condition asks for
  // three bank receipts: a negative total gives a single record on the invoice date.
  const auto nota = clienti_rd();
  ASSERT_EQ(nota.size(), 1u);
  EXPECT_DOUBLE_EQ(nota[0].importo, -122.00);
  EXPECT_EQ(nota[0].data_scadenza, QStringLiteral("20230131"));
  EXPECT_EQ(nota[0].codice_cliente, QStringLiteral("00101"));

  RecScadFornitori f;
  ASSERT_EQ(leggi(sf, 0, vmx::GET_UGUALE, QStringLiteral("00000001"), f), vmx::OK);
  EXPECT_EQ(f.tipo_pagamento, QStringLiteral("rb"));
  EXPECT_EQ(f.codice_fornitore, QStringLiteral("00200"));
  EXPECT_EQ(f.chiave_scadenza_fornitore, QStringLiteral("0020020230228"));
  EXPECT_EQ(f.data_scadenza, QStringLiteral("20230228"));
  RecScadClientiRb b;
  // BIANCHI SRL took numbers 1 to 3 of this ledger, so the sight payment of VERDI SNC is number 4.
  ASSERT_EQ(leggi(st, 0, vmx::GET_UGUALE, QStringLiteral("00000004"), b), vmx::OK);
  EXPECT_EQ(b.codice_cliente, QStringLiteral("00102"));
  EXPECT_EQ(b.data_scadenza, QStringLiteral("20230131"));
  EXPECT_DOUBLE_EQ(b.importo, 50);
}

TEST_F(Scadenze, MissingConditionLockedCounterAndKeysTakenElsewhere) {
  EXPECT_FALSE(genera("SCOMPARSA SRL", 10));
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo,
            QStringLiteral("La condizione di pagamento condizione cancellata non risulta più registrata"));
  EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("Errore"));
  EXPECT_EQ(msg.mostrati[0].stile, 48);
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_EQ(quanti(), 0);

  // Keys 1 and 2 already stored by another workstation: the numbers move on.
  RecScadClientiRd esistente;
  // The failed call above used no number, so the counter is still 0. Numbers 1 and 2 are found
  // taken and the instalments get 3, 4 and 5, which makes five records and a counter of 5.
  metti(sd, QStringLiteral("00000001"), esistente);
  metti(sd, QStringLiteral("00000002"), esistente);
  EXPECT_TRUE(genera("ROSSI SPA", 100.00));
  EXPECT_EQ(chiavi(sd).size(), 5);
  EXPECT_EQ(contatore(QStringLiteral("scaclird")), 5);

  // The counter held elsewhere past the wait: no record of the invoice.
  vmx::Handle altro = 0;
  // A second handle on the counters' archive plays the other workstation: its lock on scaclird
  // keeps the generation from taking a number.
  apri(4, altro);
  ASSERT_EQ(vmx::VmxLock(altro, QStringLiteral("scaclird")), vmx::OK);
  msg.mostrati.clear();
  EXPECT_FALSE(genera("ROSSI SPA", 100.00));
  EXPECT_EQ(chiavi(sd).size(), 5);
  EXPECT_EQ(contatore(QStringLiteral("scaclird")), 5);
  EXPECT_EQ(msg.mostrati.size(), 1u);

  // Failing on the third record undoes the first two.
  vmx::VmxUnlock(altro, QStringLiteral("scaclird"));
  // The last argument lets two reads of the counter pass and fails the third. The lock has to be
  // released first, or it would stop the invoice before this fault is reached.
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("pr"), vmx::DISCO, 2);
  EXPECT_FALSE(genera("ROSSI SPA", 100.00));
  EXPECT_EQ(chiavi(sd).size(), 5);
  // The counter is back at 5 as well, so the numbers of the two undone records are not lost.
  EXPECT_EQ(contatore(QStringLiteral("scaclird")), 5);
}

// A read of the condition that fails is reported as the disk error it is,
// not as a condition that is no longer there; nothing is written.
TEST_F(Scadenze, AFailedReadOfTheConditionIsReportedAsSuch) {
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("cpag"), vmx::DISCO);
  EXPECT_FALSE(genera("ROSSI SPA", 100.00));
  EXPECT_EQ(stato_archivio, vmx::DISCO);
  EXPECT_EQ(quanti(), 0);
  // 14 is the status of the injected disk error, and position 65 marks the read of the condition,
  // one after the 64 reported when the party is not found.
  EXPECT_TRUE(riga_log.startsWith(QStringLiteral("Errore:  14 Operazione: lettura dati Archivio: ")));
  EXPECT_TRUE(riga_log.endsWith(QStringLiteral("Posizione:  65"))) << riga_log.toStdString();
  for (const auto& m : msg.mostrati) EXPECT_FALSE(m.testo.contains(QStringLiteral("non risulta"))) << m.testo.toStdString();
  EXPECT_EQ(han_cpag, 0);  // closed again
}

TEST_F(Scadenze, AFailedInsertLeavesNoneOfTheInvoicesDueDatesAndSaysSo) {
  // The second instalment cannot be stored: the first is not left behind
  // alone (its amount would not match the invoice) and the caller sees the
  // failure in stato_archivio.
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("sd"), vmx::DISCO, 1);
  EXPECT_FALSE(genera("ROSSI SPA", 100.00));
  EXPECT_EQ(stato_archivio, vmx::DISCO);
  EXPECT_EQ(quanti(), 0);
  EXPECT_TRUE(riga_log.endsWith(QStringLiteral("Archivio: scad. clienti rd Posizione:  71")))
      << riga_log.toStdString();

  // The next invoice stores all three.
  EXPECT_TRUE(genera("ROSSI SPA", 100.00));
  EXPECT_EQ(stato_archivio, 0);
  EXPECT_EQ(chiavi(sd).size(), 3);

  // The companions answer the same outcome, with the stored condition or a
  // chosen one.
  const QString rossi = QStringLiteral("ROSSI SPA"), numero = QStringLiteral("00013"), data = QStringLiteral("20230131");
  // Passed by pointer in place of the party's stored condition: ROSSI SPA normally gets three
  // remittance records, but with this one it gets a single bank receipt.
  const QString scelta = QStringLiteral("a vista rb");
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("sd"), vmx::OCCUPATO, 2);
  EXPECT_FALSE(scadenze_generate(rossi, 100.00, numero, data));
  EXPECT_EQ(stato_archivio, vmx::OCCUPATO);
  // The fault is set on st because the chosen condition leads to that ledger; one on sd would not
  // be met.
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("st"), vmx::DISCO);
  EXPECT_FALSE(scadenze_generate_condizione(rossi, &scelta, 100.00, numero, data));
  EXPECT_EQ(stato_archivio, vmx::DISCO);
  EXPECT_EQ(quanti(), 3);
  EXPECT_TRUE(scadenze_generate_condizione(rossi, &scelta, 100.00, numero, data));
  EXPECT_EQ(chiavi(st).size(), 1);
  EXPECT_TRUE(scadenze_generate(rossi, 100.00, numero, data));
  EXPECT_EQ(chiavi(sd).size(), 6);
  // A party with no condition: nothing due, nothing failed.
  EXPECT_TRUE(scadenze_generate(QStringLiteral("NESSUNA SRL"), 100.00, numero, data));
  // Six remittance records from two successful invoices and one bank receipt; the failed calls
  // added nothing.
  EXPECT_EQ(quanti(), 7);
}

// Each pairing of ledger and kind of record has three consecutive positions: reading the counter,
// rewriting it and inserting the record. Single records and instalments are numbered apart, so
// bank receipts use 72 to 74 for a sight payment and 75 to 77 for instalments.
TEST_F(Scadenze, PositionsReportedByLedgerAndKindOfRecord) {
  struct Caso {
    const char* nome;
    double totale;
    const char* tabella;
    int lettura, riscrittura, inserto;
  } casi[] = {
      {"VERDI SNC", -5, "sd", 66, 67, 68},     // credit note: "a vista" in archive 17
      {"ROSSI SPA", 100, "sd", 69, 70, 71},
      {"VERDI SNC", 50, "st", 72, 73, 74},
      {"BIANCHI SRL", 300, "st", 75, 76, 77},
      {"AGENTE NERI", 10, "sf", 78, 79, 80},
      {"FORNITORE SPA", 90, "sf", 81, 82, 83},
  };
  // The added space reproduces the two blanks that the log puts before the number.
  auto posizione = [](int n) { return QStringLiteral("Posizione: ") + QString::number(n).prepend(QLatin1Char(' ')); };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    // The first two faults hit the counters' archive, the third the ledger that the case leads to.
    const struct { const char* operazione; const char* tabella; int posizione; } guasti[] = {
        {"VmxGet", "pr", c.lettura}, {"VmxPut", "pr", c.riscrittura}, {"VmxPut", c.tabella, c.inserto}};
    for (const auto& g : guasti) {
      riga_log.clear();
      vmx::guasto_simulato(QString::fromLatin1(g.operazione), QString::fromLatin1(g.tabella), vmx::DISCO);
      EXPECT_FALSE(genera(c.nome, c.totale));
      EXPECT_TRUE(riga_log.endsWith(posizione(g.posizione))) << riga_log.toStdString();
      // Holds across all the runs because each of them fails on its first record, so the ledgers
      // never fill.
      EXPECT_EQ(quanti(), 0);
    }
  }
  riga_log.clear();
  EXPECT_FALSE(genera("NON ESISTE", 10));
  // The whole line is compared here: status 4, not found, on the read of the party at position 64,
  // before any condition or ledger is reached.
  EXPECT_EQ(riga_log, QStringLiteral("Errore:  4 Operazione: lettura dati Archivio: piano conti Posizione:  64"));
}

}  // namespace
}  // namespace tarvo
