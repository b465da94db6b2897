/*
 * Checks the lists of due dates and the operations made from them: loading from a date, laying out
 * rows, showing invoice numbers, changing an item and deleting one. The tests fill the ledgers
 * with voce, call the function under test and compare its result with the records read back and
 * the messages caught by msg. Loading finds a first item at or after the date and then reads on,
 * and the flag dalla_ricerca marks an item that came from that first search. Changes and deletions
 * are also run against missing records, and changes against failed writes and locks held by
 * another handle.
 */
#include <cmath>
#include "ambiente_scadenze.h"
#include "core/record/parametri.h"

namespace tarvo {
namespace {

using test::ArchiviScadenze;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class Scadenzari : public ArchiviScadenze {};

// Integer division puts three items on each day: i of 0 to 2 gives 20230301, 3 gives 20230302, and
// 599 gives 20230916.
QString data_di(int i) {  // due dates from 2023-03-01 onwards, a few per day
  return QDate(2023, 3, 1).addDays(i / 3).toString(QStringLiteral("yyyyMMdd"));
}

TEST_F(Scadenzari, ListFromADateHoldsTheItemOnTheDateAndFiveHundredMoreOpenOnes) {
  // 600 open items from the date itself, with settled ones among them that
  // neither show nor count.
  int chiave = 0;
  // Keys come from their own counter and not from i, because the twelve settled items (i of 7, 57
  // and so on up to 557) take keys too: 612 records for 600 open items.
  for (int i = 0; i < 600; ++i) {
    const QByteArray d = data_di(i).toLatin1();
    voce(Scadenzario::ClientiRd, qPrintable(chiave_otto_cifre(++chiave)), d.constData(), 10);
    if (i % 50 == 7)
      voce(Scadenzario::ClientiRd, qPrintable(chiave_otto_cifre(++chiave)), d.constData(), 99, "00042", "20230301");
  }
  const auto elenco = carica_scadenze(Scadenzario::ClientiRd, QStringLiteral("20230301"), 500);
  // The limit counts the items after the first one, so 500 yields 501 rows.
  ASSERT_EQ(elenco.size(), 501u);
  EXPECT_TRUE(elenco.front().dalla_ricerca);
  for (const VoceScadenza& v : elenco) EXPECT_TRUE(v.aperta()) << v.chiave.toStdString();
  // Dates held as yyyyMMdd sort as text in calendar order, so comparing the strings is enough.
  for (size_t i = 1; i < elenco.size(); ++i) EXPECT_LE(elenco[i - 1].data_scadenza, elenco[i].data_scadenza);

  // The change list reaches 1001 rows the same way.
  EXPECT_EQ(carica_scadenze(Scadenzario::ClientiRd, QStringLiteral("20230301"), 1000).size(), 600u);
}

TEST_F(Scadenzari, SettledFirstItemIsSkippedBankReceiptsShowEverythingALateDateShowsNothing) {
  voce(Scadenzario::ClientiRd, "00000001", "20230310", 10, "00042", "20230311");
  voce(Scadenzario::ClientiRd, "00000002", "20230315", 20);
  voce(Scadenzario::ClientiRd, "00000003", "20230301", 30);
  // The search lands on 00000001, which is settled and dropped; 00000002 follows it, and 00000003
  // is due before the starting date.
  auto rd = carica_scadenze(Scadenzario::ClientiRd, QStringLiteral("20230310"), 500);
  ASSERT_EQ(rd.size(), 1u);
  EXPECT_EQ(rd[0].chiave, QStringLiteral("00000002"));
  // The only row left was reached by reading on, so it does not carry the flag of the searched
  // item.
  EXPECT_FALSE(rd[0].dalla_ricerca);

  voce(Scadenzario::ClientiRb, "00000001", "20230310", 10);
  voce(Scadenzario::ClientiRb, "00000002", "20230320", 20);
  // No item is due on 20230301 itself: the search starts from the next date present.
  EXPECT_EQ(carica_scadenze(Scadenzario::ClientiRb, QStringLiteral("20230301"), 500).size(), 2u);

  EXPECT_TRUE(carica_scadenze(Scadenzario::ClientiRd, QStringLiteral("20990101"), 500).empty());
}

// A read that fails ends the list without looping on, is told, and the
// list read in part is not shown as the ledger's.
TEST_F(Scadenzari, AReadFailureEndsTheListToldAndShowsNoPart) {
  for (int i = 1; i <= 5; ++i) voce(Scadenzario::Fornitori, qPrintable(chiave_otto_cifre(i)), "20230401", i, "00200");
  msg.mostrati.clear();
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("sf"), vmx::DISCO, 2);
  EXPECT_TRUE(carica_scadenze(Scadenzario::Fornitori, QStringLiteral("20230401"), 500).empty());
  EXPECT_EQ(stato_archivio, vmx::DISCO);
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(msg.mostrati.back().testo.contains(QStringLiteral("Operazione: lettura dati")));
  // The same call now returns all five, so the fault is spent and the failed load left nothing
  // behind that spoils the next.
  EXPECT_EQ(carica_scadenze(Scadenzario::Fornitori, QStringLiteral("20230401"), 500).size(), 5u);
}

// Widths are part of the contract, since the rows are plain text aligned by column. A customer row
// is 8 for the number, 10 and a space for the invoice date, 30 for the name, 14 for the amount, a
// space and 10 for the due date: 74. A supplier row has one column less for the number and may add
// a space and the payment type.
TEST_F(Scadenzari, RowsOfTheListsLineUpTheirColumns) {
  VoceScadenza c;
  c.chiave = QStringLiteral("00000007");
  c.numero_fattura = QStringLiteral("100012");
  c.data_fattura = QStringLiteral("20230110");
  c.importo = -1234.5;
  c.data_scadenza = QStringLiteral("20230228");
  const QString nome = QStringLiteral("ROSSI & FIGLI SPA");
  const QString cliente = riga_visualizzazione(Scadenzario::ClientiRd, c, nome);
  EXPECT_EQ(cliente, QStringLiteral("12      10/01/2023 ROSSI & FIGLI SPA                  -1.234,50 28/02/2023"));
  EXPECT_EQ(cliente.size(), 74);

  VoceScadenza f = c;
  f.numero_fattura = QStringLiteral("A/77");
  f.tipo_pagamento = QStringLiteral("rb");
  f.importo = 5;
  // Longer than the 30 columns of the name, so it must be cut there and not push the amount to the
  // right.
  const QString lungo = QStringLiteral("UN NOME DI FORNITORE DAVVERO TROPPO LUNGO");
  EXPECT_EQ(riga_visualizzazione(Scadenzario::Fornitori, f, lungo),
            QStringLiteral("A/77   10/01/2023 UN NOME DI FORNITORE DAVVERO T          5,00 28/02/2023 rb"));
  // A supplier item that came from the search is shown without its payment type: 76 columns less
  // the three of " rb" leave 73.
  f.dalla_ricerca = true;
  EXPECT_EQ(riga_visualizzazione(Scadenzario::Fornitori, f, lungo).size(), 73);

  const QString variazione = riga_variazione(Scadenzario::ClientiRb, c, nome);
  EXPECT_EQ(variazione.size(), 92);
  EXPECT_EQ(variazione.mid(50, 14), QStringLiteral("     -1.234,50"));
  EXPECT_EQ(variazione.mid(65, 10), QStringLiteral("28/02/2023"));
  // The record key closes the change row, in its last eight characters.
  EXPECT_EQ(variazione.right(8), QStringLiteral("00000007"));
  // dalla_ricerca is still true in f, yet the change row keeps the payment type, unlike the
  // display row above.
  const QString fornitore = riga_variazione(Scadenzario::Fornitori, f, nome);
  EXPECT_EQ(fornitore.size(), 93);
  EXPECT_EQ(fornitore.mid(75, 3), QStringLiteral(" rb"));
}

// Customer numbers lose their stored prefix and padding: 100042 shows as 42 and 2012345 as 12345.
// Supplier numbers are free text, so only leading zeros go; 12/B and the seven digits of 1234567
// stay whole.
TEST_F(Scadenzari, InvoiceNumbersAsShown) {
  struct Caso {
    Scadenzario s;
    const char* numero;
    const char* mostrato;
  } casi[] = {
      {Scadenzario::ClientiRd, "100042", "42"},   {Scadenzario::ClientiRb, "2012345", "12345"},
      {Scadenzario::Fornitori, "00012", "12"},    {Scadenzario::Fornitori, "12/B", "12/B"},
      {Scadenzario::Fornitori, "1234567", "1234567"},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(numero_mostrato(c.s, QString::fromLatin1(c.numero)), QString::fromLatin1(c.mostrato)) << c.numero;
}

// The second key contains the due date, so a new date has to rebuild it: customer 00042 moved to
// 15/04/2023 gives 0004220230415. Number, party code, open state and payment type are not passed
// to varia_scadenza and must survive the rewrite.
TEST_F(Scadenzari, ChangeRewritesAmountDateAndKeyAndCarriesTheRest) {
  voce(Scadenzario::ClientiRd, "00000005", "20230331", 100, "00042", "", "100042");
  voce(Scadenzario::Fornitori, "00000006", "20230331", 100, "00200", "", "77", "rb");
  EXPECT_EQ(varia_scadenza(Scadenzario::ClientiRd, QStringLiteral("00000005"), -50.25, QStringLiteral("15/04/2023"), 1801),
            EsitoVariazione::Fatta);
  const VoceScadenza c = rileggi(Scadenzario::ClientiRd, QStringLiteral("00000005"));
  EXPECT_DOUBLE_EQ(c.importo, -50.25);
  EXPECT_EQ(c.data_scadenza, QStringLiteral("20230415"));
  EXPECT_EQ(c.numero_fattura, QStringLiteral("100042"));
  EXPECT_EQ(c.codice_parte, QStringLiteral("00042"));
  EXPECT_TRUE(c.aperta());
  EXPECT_EQ(sd_lettura.chiave_scadenza_cliente, QStringLiteral("0004220230415"));

  EXPECT_EQ(varia_scadenza(Scadenzario::Fornitori, QStringLiteral("00000006"), 70, QStringLiteral("01/05/2023"), 1805),
            EsitoVariazione::Fatta);
  const VoceScadenza f = rileggi(Scadenzario::Fornitori, QStringLiteral("00000006"));
  EXPECT_EQ(f.tipo_pagamento, QStringLiteral("rb"));
  EXPECT_EQ(sf_lettura.chiave_scadenza_fornitore, QStringLiteral("0020020230501"));
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(Scadenzari, ChangeRefusesAMissingAmountOrDateAndNeverRewritesWhatItCouldNotRead) {
  voce(Scadenzario::ClientiRb, "00000001", "20230331", 100);
  EXPECT_EQ(varia_scadenza(Scadenzario::ClientiRb, QStringLiteral("00000001"), 0, QStringLiteral("15/04/2023"), 1803),
            EsitoVariazione::ImportoMancante);
  // A mask with nothing typed in it counts as a missing date.
  EXPECT_EQ(varia_scadenza(Scadenzario::ClientiRb, QStringLiteral("00000001"), 5, QStringLiteral("__/__/____"), 1803),
            EsitoVariazione::DataMancante);
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Non è stato inserito l'importo"));
  EXPECT_EQ(msg.mostrati[1].testo, QStringLiteral("Non è stata inserita la data"));
  // Eight integer digits at most, and a number.
  for (double importo : {100000000.0, -100000000.0, double(NAN), double(INFINITY)}) {
    msg.mostrati.clear();
    EXPECT_EQ(varia_scadenza(Scadenzario::ClientiRb, QStringLiteral("00000001"), importo, QStringLiteral("15/04/2023"),
                             1803),
              EsitoVariazione::ImportoMancante)
        << importo;
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("L'importo deve essere compreso tra -99.999.999,99 e 99.999.999,99"));
  }
  // The original 100 proves that none of the refusals above reached the archive.
  EXPECT_DOUBLE_EQ(rileggi(Scadenzario::ClientiRb, QStringLiteral("00000001")).importo, 100);
  msg.mostrati.clear();

  // Deleted by another station since the list was loaded: the read is
  // reported and nothing is written under that key.
  EXPECT_EQ(varia_scadenza(Scadenzario::ClientiRb, QStringLiteral("00000009"), 5, QStringLiteral("15/04/2023"), 1803),
            EsitoVariazione::NonFatta);
  EXPECT_EQ(chiavi_registro(Scadenzario::ClientiRb), QStringList{QStringLiteral("00000001")});

  // A rewrite that fails leaves the record as it was.
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("st"), vmx::DISCO);
  EXPECT_EQ(varia_scadenza(Scadenzario::ClientiRb, QStringLiteral("00000001"), 5, QStringLiteral("15/04/2023"), 1803),
            EsitoVariazione::NonFatta);
  EXPECT_DOUBLE_EQ(rileggi(Scadenzario::ClientiRb, QStringLiteral("00000001")).importo, 100);
  EXPECT_EQ(msg.mostrati.back().titolo, QStringLiteral("Errore durante operazione sugli archivi"));
}

// The lock belongs to a second handle on the same record, so the change must give up and answer
// NonFatta rather than wait forever or write over it.
TEST_F(Scadenzari, ChangeWaitsForTheRecordLockAndGivesUp) {
  voce(Scadenzario::ClientiRd, "00000001", "20230331", 100);
  vmx::Handle altra = 0;
  apri(17, altra);
  ASSERT_EQ(vmx::VmxLock(altra, QStringLiteral("00000001")), vmx::OK);
  EXPECT_EQ(varia_scadenza(Scadenzario::ClientiRd, QStringLiteral("00000001"), 5, QStringLiteral("15/04/2023"), 1801),
            EsitoVariazione::NonFatta);
  // Read back while the other handle still holds the lock: the lock stops the change, not this
  // read.
  EXPECT_DOUBLE_EQ(rileggi(Scadenzario::ClientiRd, QStringLiteral("00000001")).importo, 100);
  vmx::VmxClose(altra);
}

TEST_F(Scadenzari, DeletionRemovesTheRecordOrSaysItWasNotDone) {
  voce(Scadenzario::Fornitori, "00000001", "20230331", 100, "00200");
  voce(Scadenzario::Fornitori, "00000002", "20230331", 100, "00200");
  EXPECT_TRUE(elimina_scadenza(Scadenzario::Fornitori, QStringLiteral("00000001")));
  EXPECT_EQ(chiavi_registro(Scadenzario::Fornitori), QStringList{QStringLiteral("00000002")});
  EXPECT_TRUE(msg.mostrati.empty());
  // Deleting the same key again finds no record: the answer is false with one message, and the
  // other item is untouched.
  EXPECT_FALSE(elimina_scadenza(Scadenzario::Fornitori, QStringLiteral("00000001")));
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("L'operazione non è stata effettuata"));
  EXPECT_EQ(chiavi_registro(Scadenzario::Fornitori), QStringList{QStringLiteral("00000002")});
}

}  // namespace
}  // namespace tarvo
