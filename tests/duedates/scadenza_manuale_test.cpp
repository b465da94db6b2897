/*
 * Checks that a due date entered by hand either becomes one open record in the right ledger, keyed
 * by that ledger's counter, or is refused with nothing written. The tests start from the valid
 * data of cliente(), change a few fields, call registra_scadenza_manuale and read the archive back
 * through the fixture. What counts is the returned EsitoScadenzaManuale together with the messages
 * caught by msg and the stored records and counters. Simulated faults and locks are set up just
 * before the call that has to meet them.
 */
#include <cmath>
#include "ambiente_scadenze.h"
#include "duedates/scadenza_manuale.h"

namespace tarvo {
namespace {

using test::ArchiviScadenze;

class ScadenzaManuale : public ArchiviScadenze {
 protected:
  // Valid as it stands, so a refusal in a test comes from the fields that test changed. Neither
  // fornitore nor ricevuta_bancaria is set, which sends the item to ClientiRd.
  static DatiScadenzaManuale cliente() {
    DatiScadenzaManuale d;
    d.nome = QStringLiteral("ROSSI & FIGLI SPA");
    d.numero = 42;
    d.data_fattura = QStringLiteral("10/01/2023");
    d.importo = 100;
    d.data_scadenza = QStringLiteral("28/02/2023");
    return d;
  }
  // Sums the three ledgers, so a record written to the wrong one also shows up where zero is
  // expected.
  int registrate() {
    return chiavi_registro(Scadenzario::ClientiRd).size() + chiavi_registro(Scadenzario::ClientiRb).size() +
           chiavi_registro(Scadenzario::Fornitori).size();
  }
};

TEST_F(ScadenzaManuale, CustomerRemittanceTakesTheNextNumberAndAllItsFields) {
  // With the counter at 6 the new item takes 7, and the key is that number padded to eight digits:
  // 00000007.
  imposta_contatore(QStringLiteral("scaclird"), 6);
  ASSERT_EQ(registra_scadenza_manuale(cliente()), EsitoScadenzaManuale::Registrata);
  EXPECT_EQ(contatore(QStringLiteral("scaclird")), 7);
  ASSERT_EQ(chiavi_registro(Scadenzario::ClientiRd), QStringList{QStringLiteral("00000007")});
  const VoceScadenza v = rileggi(Scadenzario::ClientiRd, QStringLiteral("00000007"));
  // A customer's invoice number is stored behind a leading 1 and padded to five digits, so 42
  // becomes 100042.
  EXPECT_EQ(v.numero_fattura, QStringLiteral("100042"));
  EXPECT_EQ(v.data_fattura, QStringLiteral("20230110"));
  EXPECT_EQ(v.codice_parte, QStringLiteral("00042"));
  EXPECT_DOUBLE_EQ(v.importo, 100);
  EXPECT_EQ(v.data_scadenza, QStringLiteral("20230228"));
  EXPECT_TRUE(v.aperta());
  // The second key joins the five-digit customer code and the due date as yyyyMMdd: 00042 and
  // 20230228 give 0004220230228.
  EXPECT_EQ(sd_lettura.chiave_scadenza_cliente, QStringLiteral("0004220230228"));
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(ScadenzaManuale, BankReceiptsAndSuppliersGoToTheirLedgers) {
  DatiScadenzaManuale d = cliente();
  d.ricevuta_bancaria = true;
  // A negative amount is accepted; only zero, values out of range and non-numbers are refused.
  d.importo = -50;
  ASSERT_EQ(registra_scadenza_manuale(d), EsitoScadenzaManuale::Registrata);
  EXPECT_EQ(chiavi_registro(Scadenzario::ClientiRb), QStringList{QStringLiteral("00000001")});
  EXPECT_DOUBLE_EQ(rileggi(Scadenzario::ClientiRb, QStringLiteral("00000001")).importo, -50);
  EXPECT_EQ(contatore(QStringLiteral("scaclitr")), 1);

  // ricevuta_bancaria is still true here: for a supplier it no longer chooses the ledger, it only
  // sets the payment type, rb or rd.
  d.fornitore = true;
  d.nome = QStringLiteral("FORNITORE SPA");
  ASSERT_EQ(registra_scadenza_manuale(d), EsitoScadenzaManuale::Registrata);
  d.nome = QStringLiteral("AGENTE NERI");
  d.ricevuta_bancaria = false;
  ASSERT_EQ(registra_scadenza_manuale(d), EsitoScadenzaManuale::Registrata);
  // Both supplier items draw on the same counter whatever their payment type, hence 2 after one rb
  // and one rd.
  EXPECT_EQ(contatore(QStringLiteral("scafornrd")), 2);
  const VoceScadenza f = rileggi(Scadenzario::Fornitori, QStringLiteral("00000001"));
  // A supplier's number is stored as entered, without the prefix that customer invoices get.
  EXPECT_EQ(f.numero_fattura, QStringLiteral("42"));
  EXPECT_EQ(f.tipo_pagamento, QStringLiteral("rb"));
  // This has to come before the next rileggi, because the expected key belongs to the first
  // supplier, code 00200.
  EXPECT_EQ(sf_lettura.chiave_scadenza_fornitore, QStringLiteral("0020020230228"));
  EXPECT_EQ(rileggi(Scadenzario::Fornitori, QStringLiteral("00000002")).tipo_pagamento, QStringLiteral("rd"));
}

// Some rows break two fields at once to pin the order of the checks. A number of 100000 is refused
// before an empty name, an empty name before a number of 0, and a zero amount before an empty due
// date. The NAN rows matter because NAN compares false with any bound, so a check asking only
// whether the value is too large or too small would let it through.
TEST_F(ScadenzaManuale, RefusalsInTheirOrderWriteNothing) {
  struct Caso {
    const char* cosa;
    // Applied to a fresh cliente() for each row, so the changes of one row never reach the next.
    std::function<void(DatiScadenzaManuale&)> cambia;
    EsitoScadenzaManuale esito;
    const char* messaggio;  // nullptr: a beep only
  } casi[] = {
      {"numero 100000", [](auto& d) { d.numero = 100000; d.nome.clear(); }, EsitoScadenzaManuale::Numero, nullptr},
      {"nome vuoto", [](auto& d) { d.nome.clear(); d.numero = 0; }, EsitoScadenzaManuale::Nome, "NON E' STATO INSERITO IL CLIENTE"},
      {"numero 0", [](auto& d) { d.numero = 0; }, EsitoScadenzaManuale::Numero, "NON E' STATO INSERITO IL NUMERO DELLA FATTURA"},
      {"data fattura maschera", [](auto& d) { d.data_fattura = maschera_data; }, EsitoScadenzaManuale::DataFattura,
       "NON E' STATA INSERITA LA DATA DELLA FATTURA"},
      {"importo 0", [](auto& d) { d.importo = 0; d.data_scadenza.clear(); }, EsitoScadenzaManuale::Importo,
       "NON E' STATO INSERITO L'IMPORTO"},
      {"scadenza vuota", [](auto& d) { d.data_scadenza = QStringLiteral("__/__/____"); }, EsitoScadenzaManuale::DataScadenza,
       "NON E' STATA INSERITA LA DATA DELLA SCADENZA"},
      {"scadenza errata", [](auto& d) { d.data_scadenza = QStringLiteral("31/04/2023"); }, EsitoScadenzaManuale::DataScadenza,
       "La data inserita non è valida"},
      {"nome sconosciuto", [](auto& d) { d.nome = QStringLiteral("NESSUNO"); }, EsitoScadenzaManuale::Nome, nullptr},
      {"sottoconto tra i clienti", [](auto& d) { d.nome = QStringLiteral("CASSA"); }, EsitoScadenzaManuale::Nome, nullptr},
      {"cliente tra i fornitori", [](auto& d) { d.fornitore = true; }, EsitoScadenzaManuale::Nome, nullptr},
      // What the fields would not let through, from any caller.
      {"numero non intero", [](auto& d) { d.numero = 12.5; }, EsitoScadenzaManuale::Numero, nullptr},
      {"numero negativo", [](auto& d) { d.numero = -3; }, EsitoScadenzaManuale::Numero, nullptr},
      {"numero non numerico", [](auto& d) { d.numero = NAN; }, EsitoScadenzaManuale::Numero, nullptr},
      {"importo di nove cifre", [](auto& d) { d.importo = 100000000; }, EsitoScadenzaManuale::Importo,
       "L'IMPORTO DEVE ESSERE COMPRESO TRA -99.999.999,99 E 99.999.999,99"},
      {"importo non numerico", [](auto& d) { d.importo = NAN; }, EsitoScadenzaManuale::Importo,
       "L'IMPORTO DEVE ESSERE COMPRESO TRA -99.999.999,99 E 99.999.999,99"},
  };
  for (const Caso& c : casi) {
    // Messages and beeps pile up in msg, so both are reset or a row would be judged on the output
    // of the row before.
    msg.mostrati.clear();
    msg.beeps = 0;
    DatiScadenzaManuale d = cliente();
    c.cambia(d);
    EXPECT_EQ(registra_scadenza_manuale(d), c.esito) << c.cosa;
    // A beep is required on every refusal, with or without a message.
    EXPECT_GE(msg.beeps, 1) << c.cosa;
    if (c.messaggio) {
      ASSERT_EQ(msg.mostrati.size(), 1u) << c.cosa;
      EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.messaggio)) << c.cosa;
    } else {
      EXPECT_TRUE(msg.mostrati.empty()) << c.cosa;
    }
  }
  // Checked once after all the rows: a refusal must not use up a number either, so the counter is
  // still 0.
  EXPECT_EQ(registrate(), 0);
  EXPECT_EQ(contatore(QStringLiteral("scaclird")), 0);
  DatiScadenzaManuale d = cliente();
  // 99999 is the largest number accepted; a sixth digit would run into the leading 1 of the stored
  // customer number.
  d.numero = 99999;
  EXPECT_EQ(registra_scadenza_manuale(d), EsitoScadenzaManuale::Registrata);
}

// The counter starts at 0 while keys 1 and 2 are already in the ledger. Registration has to pass
// over the taken numbers, store under 3 and leave the counter at 3, without troubling the user
// with a message.
TEST_F(ScadenzaManuale, ACounterBehindTheLedgerTakesTheNextFreeNumber) {
  voce(Scadenzario::ClientiRd, "00000001", "20230301", 5);
  voce(Scadenzario::ClientiRd, "00000002", "20230301", 5);
  ASSERT_EQ(registra_scadenza_manuale(cliente()), EsitoScadenzaManuale::Registrata);
  EXPECT_EQ(contatore(QStringLiteral("scaclird")), 3);
  EXPECT_EQ(chiavi_registro(Scadenzario::ClientiRd).last(), QStringLiteral("00000003"));
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(ScadenzaManuale, AFailedInsertLeavesNothingAndSaysSo) {
  // The first fault hits the insert into the ledger itself; the counter must go back to 0 along
  // with it.
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("sd"), vmx::DISCO_PIENO);
  EXPECT_EQ(registra_scadenza_manuale(cliente()), EsitoScadenzaManuale::NonRegistrata);
  EXPECT_EQ(registrate(), 0);
  EXPECT_EQ(contatore(QStringLiteral("scaclird")), 0);
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().testo, QStringLiteral("La scadenza non è stata registrata."));

  // Cleared so that the last message checked below can only come from the second attempt.
  msg.mostrati.clear();
  // The second fault hits the commit, when the writes have already been made, so record and
  // counter must both be undone.
  vmx::guasto_simulato(QStringLiteral("commit"), QString(), vmx::DISCO);
  EXPECT_EQ(registra_scadenza_manuale(cliente()), EsitoScadenzaManuale::NonRegistrata);
  EXPECT_EQ(registrate(), 0);
  EXPECT_EQ(contatore(QStringLiteral("scaclird")), 0);
  EXPECT_EQ(msg.mostrati.back().testo, QStringLiteral("La scadenza non è stata registrata."));
}

TEST_F(ScadenzaManuale, ACounterHeldByAnotherStationIsWaitedForThenGivenUp) {
  // A second handle stands in for the other station: it locks the counter's own key, without which
  // no number can be taken.
  vmx::Handle altra = 0;
  apri(4, altra);
  ASSERT_EQ(vmx::VmxLock(altra, QStringLiteral("scaclird")), vmx::OK);
  EXPECT_EQ(registra_scadenza_manuale(cliente()), EsitoScadenzaManuale::NonRegistrata);
  EXPECT_EQ(registrate(), 0);
  // Closing the handle frees the lock, and the same data then goes through, so the earlier failure
  // left nothing in the way.
  vmx::VmxClose(altra);
  EXPECT_EQ(registra_scadenza_manuale(cliente()), EsitoScadenzaManuale::Registrata);
}

}  // namespace
}  // namespace tarvo
