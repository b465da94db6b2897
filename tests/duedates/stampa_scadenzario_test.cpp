/*
 * Prints the ledgers as a preview and compares the resulting pages line by line as text. The
 * fixture fixes the font and the lines per page, which are shared settings that decide where pages
 * break. A test fills a ledger with voce, runs the print over a range of dates and reads the pages
 * back from the print surface. A page opens with five lines (rule, title, company, rule, column
 * heads), and a complete print closes with a rule and the total.
 */
#include "ambiente_scadenze.h"
#include "duedates/stampa_scadenzario.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"

namespace tarvo {
namespace {

using test::ArchiviScadenze;

class StampaScadenzario : public ArchiviScadenze {
 protected:
  // The base fixture is set up first, so the print settings given here are the last ones applied.
  void SetUp() override {
    ArchiviScadenze::SetUp();
    stampa_carattere = QStringLiteral("Courier New");
    stampa_dimensione = 6;  // every line of a 65-line page fits the sheet
    stampa_righe_pagina = 65;
  }
  // The pages of the report, held for the preview, as lines of text.
  std::vector<QStringList> stampa(Scadenzario s, const char* dal, const char* al) {
    RichiestaScadenzario r;
    r.scadenzario = s;
    r.dalla_data = QString::fromLatin1(dal);
    r.alla_data = QString::fromLatin1(al);
    r.data_stampa = QStringLiteral("15/03/2023");
    r.azienda = QStringLiteral("DITTA DI PROVA SRL");
    // The preview keeps the finished document on the print surface, where it can be read back as
    // text.
    r.anteprima = true;
    stampa_scadenzario(r);
    return stampa::righe_documento(stampa::superficie_stampa().documento());
  }
  const QString regola = QString(85, QChar(0x00AF));
};

// Both ends of the range are included, as the items of 1 and 10 March show. The collected item is
// left out, while the one without an account prints with an empty name and still counts: 100 +
// 1.234,50 - 34,50 = 1.300,00.
TEST_F(StampaScadenzario, RemittancesInTheRangeWithHeadRuleAndTotal) {
  voce(Scadenzario::ClientiRd, "00000001", "20230301", 100);
  voce(Scadenzario::ClientiRd, "00000002", "20230305", 1234.5, "00043", "", "100007");
  voce(Scadenzario::ClientiRd, "00000003", "20230306", 70, "00042", "20230306");  // collected
  voce(Scadenzario::ClientiRd, "00000004", "20230310", -34.5, "09999");             // no such account
  voce(Scadenzario::ClientiRd, "00000005", "20230311", 999);                        // after the range
  voce(Scadenzario::ClientiRd, "00000006", "20230228", 999);                        // before it
  const auto r = stampa(Scadenzario::ClientiRd, "20230301", "20230310");
  ASSERT_EQ(r.size(), 1u);
  const QStringList attese{
      regola,
      QStringLiteral("Data: 15/03/2023        SCADENZARIO CLIENTI RIMESSE DIRETTE               Pag.  1"),
      QStringLiteral("DITTA DI PROVA SRL"),
      regola,
      QStringLiteral(" N. e data fatt.   Cliente                              Importo  Scadenza "),
      QStringLiteral("12     10/01/2023  ROSSI & FIGLI SPA                     100,00  01/03/2023"),
      QStringLiteral("7      10/01/2023  BIANCHI SRL                         1.234,50  05/03/2023"),
      QStringLiteral("12     10/01/2023                                        -34,50  10/03/2023"),
      regola,
      QStringLiteral("Totale importo: 1.300,00"),
  };
  EXPECT_EQ(r[0], attese);
}

// The first row comes from the search and prints without its payment type, although it is stored
// as rb; the rows read after it carry theirs. The paid item is neither printed nor added, so the
// total is 10 + 20 + 40 = 70.
TEST_F(StampaScadenzario, SupplierRowsAfterTheFirstReadCarryThePaymentType) {
  voce(Scadenzario::Fornitori, "00000001", "20230301", 10, "00200", "", "A/1", "rb");
  voce(Scadenzario::Fornitori, "00000002", "20230301", 20, "00200", "", "A/2", "rb");
  voce(Scadenzario::Fornitori, "00000003", "20230302", 30, "00300", "20230302", "A/3", "rd");  // paid
  voce(Scadenzario::Fornitori, "00000004", "20230303", 40, "00300", "", "A/4", "rd");
  const auto r = stampa(Scadenzario::Fornitori, "20230301", "20230331");
  const QStringList& p = r[0];
  EXPECT_EQ(p[1], QStringLiteral("Data: 15/03/2023          SCADENZARIO FORNITORI                    Pag.  1"));
  EXPECT_EQ(p[4], QStringLiteral(" N. e data fatt.   Fornitore                            Importo  Scadenza "));
  // Five lines of head, three items, the rule and the total.
  ASSERT_EQ(p.size(), 10);
  EXPECT_TRUE(p[5].endsWith(QStringLiteral("01/03/2023")));
  EXPECT_TRUE(p[6].endsWith(QStringLiteral("01/03/2023 rb")));
  EXPECT_TRUE(p[7].startsWith(QStringLiteral("A/4    10/01/2023  AGENTE NERI")));
  EXPECT_TRUE(p[7].endsWith(QStringLiteral("03/03/2023 rd")));
  EXPECT_EQ(p[9], QStringLiteral("Totale importo: 70,00"));
}

TEST_F(StampaScadenzario, BankReceiptsPrintEveryItemAndAnEmptyRangeStillTotals) {
  voce(Scadenzario::ClientiRb, "00000001", "20230301", 10);
  const auto r = stampa(Scadenzario::ClientiRb, "20230301", "20230301");
  EXPECT_EQ(r[0][1],
            QStringLiteral("Data: 15/03/2023          SCADENZARIO CLIENTI RICEVUTE BANCARIE               Pag.  1"));
  // Five lines of head, one item, the rule and the total; without items the count drops to 7, as
  // the empty range below shows.
  EXPECT_EQ(r[0].size(), 8);
  const auto vuota = stampa(Scadenzario::ClientiRb, "20240101", "20241231");
  EXPECT_EQ(vuota[0].size(), 7);
  EXPECT_EQ(vuota[0].last(), QStringLiteral("Totale importo: 0,00"));
}

// With 65 lines per page a page takes 61 items, so the 62nd opens a second one.
TEST_F(StampaScadenzario, APageHoldsTheLinesPerPageLessFourRows) {
  for (int i = 1; i <= 62; ++i) voce(Scadenzario::ClientiRd, qPrintable(chiave_otto_cifre(i)), "20230302", 1);
  auto r = stampa(Scadenzario::ClientiRd, "20230301", "20230331");
  ASSERT_EQ(r.size(), 2u);
  // Head, items and the closing rule; a page that is not the last has no total.
  EXPECT_EQ(r[0].size(), 5 + 61 + 1);
  EXPECT_EQ(r[0].last(), regola);
  const QStringList& p2 = r[1];
  // The title of page 2 starts two columns further right than on page 1 of the same ledger.
  EXPECT_EQ(p2[1], QStringLiteral("Data: 15/03/2023          SCADENZARIO CLIENTI RIMESSE DIRETTE               Pag.  2"));
  EXPECT_EQ(p2.size(), 5 + 1 + 2);
  // The total covers the whole print, not just the single item on this page.
  EXPECT_EQ(p2.last(), QStringLiteral("Totale importo: 62,00"));

  // A page filled exactly by the last item still breaks: the new page has
  // only its head, the rule and the total.
  for (int i = 1; i <= 61; ++i) voce(Scadenzario::ClientiRb, qPrintable(chiave_otto_cifre(i)), "20230302", 1);
  r = stampa(Scadenzario::ClientiRb, "20230301", "20230331");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].size(), 7);
}

// A read that fails ends the list where it stands, told, without the total
// of a part: the print answers that it is not whole.
TEST_F(StampaScadenzario, AFailedReadEndsTheListWithoutItsTotal) {
  // The items are stored before the fault is set, so it can only strike the reads of the print.
  for (int i = 1; i <= 6; ++i)
    voce(Scadenzario::ClientiRd, qPrintable(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'))), "20230305", 10);
  RichiestaScadenzario r;
  r.scadenzario = Scadenzario::ClientiRd;
  r.dalla_data = QStringLiteral("20230301");
  r.alla_data = QStringLiteral("20230331");
  r.anteprima = true;
  msg.mostrati.clear();
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("sd"), vmx::DISCO, 3);
  EXPECT_FALSE(stampa_scadenzario(r));
  // The pages built before the failure are still on the surface, so every line of them is searched
  // for a total.
  for (const QStringList& p : stampa::righe_documento(stampa::superficie_stampa().documento()))
    for (const QString& riga : p) EXPECT_FALSE(riga.startsWith(QStringLiteral("Totale importo")));
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(msg.mostrati.back().testo.contains(QStringLiteral("Operazione: lettura dati")));
  // The same request succeeds once the fault is spent, so a broken print does not block the next
  // one.
  EXPECT_TRUE(stampa_scadenzario(r));
}

}  // namespace
}  // namespace tarvo
