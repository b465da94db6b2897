/*
 * Checks the statement of a party: which journal lines it lists, how they are grouped into items,
 * the text of a row and the printed pages. Tests store lines with righe, then compare the rows of
 * estratto_conto with expected descriptions or with the pages that stampa returns. Open-items mode
 * leaves out items whose debits equal their credits, while Storico keeps them; both put a
 * separator ahead of every item.
 */
#include "reports/estratto_conto.h"

#include "ambiente_reports.h"

namespace tarvo {
namespace {

class Estratto : public test::ArchiviReport {
 protected:
  // The descriptions of the rows, "-" for a separator.
  static QStringList descrizioni(const std::vector<RigaEstratto>& righe) {
    QStringList out;
    for (const RigaEstratto& r : righe) out << (r.separatore ? QStringLiteral("-") : r.riga.descrizione);
    return out;
  }
  // The account is looked up by name, not by code. The check is an EXPECT because a helper that
  // returns a value can't use ASSERT.
  std::vector<QStringList> stampa(const char* nome, ModoEstratto modo) {
    RichiestaEstratto r;
    r.nome = QString::fromUtf8(nome);
    r.modo = modo;
    r.azienda = QStringLiteral("DITTA DI PROVA SRL");
    r.anteprima = true;
    EXPECT_EQ(stampa_estratto_conto(r), EsitoEstratto::Stampato);
    return pagine();
  }
  // Three invoices of the customer: one settled to the cent in two
  // collections, one off by a cent, one without any collection; a line of
  // another account between them in the journal.
  void partite() {
    // Lines belong to one item when account, document date and number agree, so a collection
    // repeats those of its invoice. Item 1 is 70.05 + 30.05 against 100.10, amounts that binary
    // fractions can't hold exactly; item 2 misses 0.01. The Cassa line shares number and date with
    // item 1 but not the account.
    righe({{"00300", "20230110", 100.10, 0, "000001", "20230110", "Fattura 1"},
           {"00300", "20230111", 50, 0, "000002", "20230111", "Fattura 2"},
           {"00100", "20230115", 0, 1, "000001", "20230110", "Altro conto"},
           {"00300", "20230120", 0, 70.05, "000001", "20230110", "Incasso 1a"},
           {"00300", "20230121", 0, 49.99, "000002", "20230111", "Incasso 2"},
           {"00300", "20230125", 0, 30.05, "000001", "20230110", "Incasso 1b"},
           {"00300", "20230126", 20, 0, "000003", "20230126", "Fattura 3"}});
  }
};

TEST_F(Estratto, AnItemSettledToTheCentIsNotOpenOneOffByACentIs) {
  partite();
  EXPECT_EQ(descrizioni(estratto_conto("00300", ModoEstratto::PartiteAperte).value()),
            QStringList({"-", "Fattura 2", "Incasso 2", "-", "Fattura 3"}));
  // Items stay together whatever the registration dates: "Incasso 1b" of 25 January comes before
  // "Fattura 2" of 11 January.
  EXPECT_EQ(descrizioni(estratto_conto("00300", ModoEstratto::Storico).value()),
            QStringList({"-", "Fattura 1", "Incasso 1a", "Incasso 1b", "-", "Fattura 2", "Incasso 2", "-",
                         "Fattura 3"}));
  EXPECT_TRUE(estratto_conto("00400", ModoEstratto::Storico).value().empty());
}

TEST_F(Estratto, EveryLineIsReadHoweverLongTheStatement) {
  // 1,200 lines settled in pairs, then an open item: nothing is cut.
  std::vector<Linea> linee;
  for (int i = 0; i < 600; ++i) {
    const QString numero = QString::number(i + 1).rightJustified(6, '0');
    linee.push_back({"00300", "20230110", 10, 0, numero, "20230110", "Fattura"});
    linee.push_back({"00300", "20230210", 0, 10, numero, "20230110", "Incasso"});
  }
  linee.push_back({"00300", "20230301", 5, 0, "999999", "20230301", "Aperta"});
  righe(linee);
  EXPECT_EQ(descrizioni(estratto_conto("00300", ModoEstratto::PartiteAperte).value()), QStringList({"-", "Aperta"}));
  // 601 separators, one for each item, and 1201 lines.
  EXPECT_EQ(estratto_conto("00300", ModoEstratto::Storico).value().size(), 601u + 1201u);
}

TEST_F(Estratto, TheRowTextHasTheStatementColumns) {
  RigaEstratto r;
  r.riga.numero_documento = "000123";
  r.riga.data_documento = "20230110";
  r.riga.descrizione = "Fattura & nota";
  r.riga.dare = 1234567.5;
  // The number loses its leading zeros and is aligned right in seven columns; the side that is 0
  // stays blank.
  EXPECT_EQ(testo_riga_estratto(r),
            "    123 10/01/2023 Fattura & nota                        1.234.567,50              ");
  EXPECT_EQ(testo_riga_estratto({.separatore = true}), " ");
}

TEST_F(Estratto, ThePrintShowsTheLinesTheScreenListsWithTheStoredTotals) {
  // These totals match the lines of partite: 100.10 + 50 + 20 and 70.05 + 49.99 + 30.05. The 7.00
  // added below is not in them, so the foot of the page must come from the account's record, 10 +
  // 170.10 - 150.09 = 30.01, and not from a sum of the printed lines.
  figure("00300", 10, 170.10, 150.09);
  partite();
  // A line without document date: listed on screen and printed alike.
  righe({{"00300", "20230201", 7, 0, "000004", "", "Senza data"}});
  for (ModoEstratto modo : {ModoEstratto::PartiteAperte, ModoEstratto::Storico}) {
    const auto schermo = estratto_conto("00300", modo).value();
    const auto p = stampa("Rossi & Figli", modo);
    ASSERT_EQ(p.size(), 1u);
    // Drops the seven heading lines and the six closing ones, leaving just the rows to compare
    // with the screen.
    QStringList stampate = p[0].mid(7, p[0].size() - 7 - 6);
    QStringList elencate;
    for (const RigaEstratto& r : schermo) elencate << testo_riga_estratto(r);
    EXPECT_EQ(stampate, elencate);
  }
  const QString regola(87, QChar(0x00AF));
  const auto p = stampa("Rossi & Figli", ModoEstratto::PartiteAperte);
  // The undated item comes first: with no date in its key, the number "000004" is compared with
  // keys that go on with "2023".
  const QStringList attese{
      regola,
      "Data: 15/03/2023                    ESTRATTO CONTO                            Pag. 1",
      "DITTA DI PROVA SRL",
      "Cliente: Rossi & Figli",
      regola,
      "  N. e data doc.   Descrizione movimento                         Dare         Avere",
      " ",
      " ",
      "      4 // Senza data                                    7,00              ",
      " ",
      "      2 11/01/2023 Fattura 2                                    50,00              ",
      "      2 11/01/2023 Incasso 2                                                  49,99",
      " ",
      "      3 26/01/2023 Fattura 3                                    20,00              ",
      regola,
      "Saldo iniz. :           10,00",
      "Prog. dare  :          170,10",
      "Prog. Avere :          150,09",
      "Saldo Finale:           30,01",
      regola,
  };
  EXPECT_EQ(p[0], attese);
}

TEST_F(Estratto, SuppliersAgentsAndSubAccountsAreHeadedFornitore) {
  for (const char* nome : {"Fornitore Rossi", "Agente Verdi", "Cassa"}) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(stampa(nome, ModoEstratto::Storico)[0][3], QStringLiteral("Fornitore: ") + QString::fromUtf8(nome));
  }
  RichiestaEstratto r;
  // An empty name, an unknown one and a mastro all end without a print.
  for (const char* nome : {"", "Nessuno", "Attivo"}) {
    r.nome = QString::fromUtf8(nome);
    EXPECT_EQ(stampa_estratto_conto(r), EsitoEstratto::Nessuno) << nome;
  }
}

TEST_F(Estratto, PagesBreakAfterSixtyFiveLinesStoricoCountingItsSeparators) {
  // 29 items of two lines: Storico counts 87 lines, the open items 58 (up
  // to 65 with the heading) plus the uncounted separators.
  std::vector<Linea> linee;
  for (int i = 0; i < 29; ++i) {
    const QString numero = QString::number(i + 1).rightJustified(6, '0');
    // Each collection leaves 9 open, so both modes list all 29 items and differ only in how they
    // count lines.
    linee.push_back({"00300", "20230110", 10, 0, numero, "20230110", "Fattura"});
    linee.push_back({"00300", "20230210", 0, 1, numero, "20230110", "Incasso"});
  }
  righe(linee);
  const QString regola(87, QChar(0x00AF));
  const auto storico = stampa("Rossi & Figli", ModoEstratto::Storico);
  ASSERT_EQ(storico.size(), 2u);
  // Heading 7, then 59 lines up to the row that takes the count to 66.
  EXPECT_EQ(storico[0].size(), 7 + 59 + 1);
  EXPECT_EQ(storico[0].last(), regola);
  EXPECT_TRUE(storico[1][1].endsWith("Pag. 2"));
  // 7 + 58 makes 65, which is still within the limit, so the page holds 100 lines in all with
  // separators and foot.
  const auto aperte = stampa("Rossi & Figli", ModoEstratto::PartiteAperte);
  ASSERT_EQ(aperte.size(), 1u);
  EXPECT_EQ(aperte[0].size(), 7 + 87 + 6);
}

}  // namespace
}  // namespace tarvo
