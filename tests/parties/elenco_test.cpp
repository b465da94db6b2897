/*
 * Prints the customer and supplier lists from a small chart and compares the resulting text, line
 * by line, and checks the same list written as a sheet, cell by cell. The fixture stores three
 * customers, one supplier and one account of another kind, so each test also shows which accounts
 * a list leaves out. Ticks choose the columns and a flag drops zero balances. The page length
 * travels through a global that the printing helper sets before each print.
 */
#include "ambiente_parti.h"
#include "parties/elenco.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"
#include "platform/sheet/foglio_dati.h"

namespace tarvo {
namespace {

class ElencoParti : public test::ArchiviParti {
 protected:
  // Codes run Gamma, Alfa, Beta, so lists that come out Alfa, Beta, Gamma prove sorting by name
  // and not by code. The customer balances add up to -20 + 1234.5 + 0 = 1214.5, the total expected
  // below.
  void SetUp() override {
    ArchiviParti::SetUp();
    cliente("00051", "Gamma", "", -20);
    cliente("00052", "Alfa & C.", "10100", 1234.5);
    cliente("00053", "Beta", "", 0);
    RecPianoConti f = conto(QStringLiteral("f"), QStringLiteral("Delta fornitore"));
    f.saldo_finale = -99;
    metti_conto(han_pc, QStringLiteral("00054"), f);
    metti_conto(han_pc, QStringLiteral("00003"), conto(QStringLiteral("s"), QStringLiteral("Cassa")));
  }
  void cliente(const char* codice, const char* nome, const char* cap, double saldo) {
    RecPianoConti r = conto(QStringLiteral("c"), QString::fromUtf8(nome));
    r.cap = QLatin1String(cap);
    r.saldo_finale = saldo;
    metti_conto(han_pc, QLatin1String(codice), r);
  }
  // The pages of the list as text lines.
  std::vector<QStringList> stampa(const SpunteElenco& spunte, bool solo_saldo, int righe_pagina,
                                  Parte parte = Parte::Cliente) {
    stampa::Superficie s;
    stampa::Report r(s);
    // A global, not an argument of stampa_elenco, so it has to be set before the call.
    stampa_righe_pagina = static_cast<int16_t>(righe_pagina);
    stampa_elenco(tipo_parte(parte), spunte, solo_saldo, QStringLiteral("15/03/2023"), QStringLiteral("Ditta Prova"),
                  true, 0, r);
    std::vector<QStringList> pagine = stampa::righe_documento(s.documento());
    // Trailing blank lines are dropped so that size() and last() refer to the last line with text.
    for (QStringList& righe : pagine)
      while (!righe.isEmpty() && righe.last().isEmpty()) righe.removeLast();
    return pagine;
  }
  static SpunteElenco spunte(std::initializer_list<int> caselle) {
    // The braces clear every tick first; the order of the indexes passed in is therefore lost and
    // cannot affect the column order.
    SpunteElenco s{};
    for (int c : caselle) s[c] = true;
    return s;
  }
};

TEST_F(ElencoParti, LineWidthOfTheTickedColumns) {
  EXPECT_EQ(larghezza_elenco(spunte({0})), 31);
  // Widths add up: 31 for column 0 plus 14 for column 11 gives 45.
  EXPECT_EQ(larghezza_elenco(spunte({0, 11})), 45);
  EXPECT_EQ(larghezza_elenco(spunte({3})), 6);
  EXPECT_EQ(larghezza_elenco(spunte({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})), 302);
  EXPECT_EQ(larghezza_elenco(spunte({})), 0);
}

TEST_F(ElencoParti, PrintedListGoldenLines) {
  // Ticks given as 11, 3, 0 still print as name, CAP, balance. The total line starts with 37
  // blanks, the 31 + 6 of the two columns before the balance.
  const auto pagine = stampa(spunte({11, 3, 0}), false, 65);
  ASSERT_EQ(pagine.size(), 1u);
  const QString regola(70, QChar(0x00AF));
  const QStringList attese{
      regola,
      QStringLiteral("Data: 15/03/2023") + QString(18, u' ') + QStringLiteral("STAMPA CLIENTI") + QString(14, u' ') +
          QStringLiteral("Pag. 1"),
      QStringLiteral("Ditta Prova"),
      regola,
      QStringLiteral("Ragione sociale                CAP             Saldo "),
      QStringLiteral("Alfa & C.                      10100        1.234,50 "),
      QStringLiteral("Beta                                            0,00 "),
      QStringLiteral("Gamma                                         -20,00 "),
      regola,
      QString(37, u' ') + QStringLiteral("       1.214,50 "),
  };
  EXPECT_EQ(pagine[0], attese);
}

TEST_F(ElencoParti, PagesBreakAfterTheirRowsAndOnlyNonZeroBalancesWhenAsked) {
  // Three rows a page with 7 lines: a list filling its page exactly starts
  // a page of headings for the rule and the total.
  const auto pagine = stampa(spunte({0}), false, 7);
  ASSERT_EQ(pagine.size(), 2u);
  // Five heading lines, three rows and the closing rule; the second page holds the five headings,
  // a rule and the total.
  EXPECT_EQ(pagine[0].size(), 5 + 3 + 1);
  EXPECT_EQ(pagine[0].last(), QString(70, QChar(0x00AF)));
  EXPECT_EQ(pagine[1][1], QStringLiteral("Data: 15/03/2023") + QString(20, u' ') + QStringLiteral("STAMPA CLIENTI") +
                              QString(14, u' ') + QStringLiteral("Pag. 2"));
  EXPECT_EQ(pagine[1].size(), 5 + 2);

  const auto diversi = stampa(spunte({0, 11}), true, 65);
  ASSERT_EQ(diversi.size(), 1u);
  // Alfa and Gamma remain, followed by rule and total. Dropping Beta leaves the total unchanged
  // because its balance is zero.
  EXPECT_EQ(diversi[0].size(), 5 + 2 + 2);
  EXPECT_FALSE(diversi[0].join(u'|').contains(QLatin1String("Beta")));
  EXPECT_TRUE(diversi[0].last().endsWith(QLatin1String("1.214,50 ")));

  // Suppliers only in the supplier list, with its title.
  const auto fornitori = stampa(spunte({0, 11}), false, 65, Parte::Fornitore);
  ASSERT_EQ(fornitori.size(), 1u);
  EXPECT_TRUE(fornitori[0][1].contains(QLatin1String("STAMPA FORNITORI")));
  EXPECT_EQ(fornitori[0].size(), 5 + 1 + 2);
  EXPECT_TRUE(fornitori[0][5].startsWith(QLatin1String("Delta fornitore")));
}

TEST_F(ElencoParti, ALongValueIsCutToItsColumn) {
  RecPianoConti r = conto(QStringLiteral("c"), QStringLiteral("Omega"));
  r.email = QStringLiteral("amministrazione.generale@omega-spa.it");
  r.saldo_finale = 1;
  metti_conto(han_pc, QStringLiteral("00060"), r);
  const auto pagine = stampa(spunte({13, 11}), true, 65);
  ASSERT_EQ(pagine.size(), 1u);
  // Five heading lines, then Alfa and Gamma, put Omega at index 7. The address is cut after 25
  // characters, with no gap kept, and column 13 prints ahead of column 11, so columns do not
  // follow their index.
  const QString riga = pagine[0][7];
  EXPECT_EQ(riga, QStringLiteral("amministrazione.generale@           1,00 "));
}

TEST_F(ElencoParti, SheetCellsHeadingsNumbersAndFormat) {
  FoglioDati f;
  foglio_elenco(tipo_parte(Parte::Cliente), spunte({0, 5, 1, 11}), false, f);
  EXPECT_EQ(f.testo(2, 1), u"Ragione sociale");
  EXPECT_EQ(f.testo(2, 2), u"");
  EXPECT_EQ(f.testo(2, 3), u"Prov.");
  EXPECT_EQ(f.testo(2, 4), u"Saldo");
  EXPECT_EQ(f.cella(1, 1), nullptr);
  EXPECT_EQ(f.testo(3, 1), u"Alfa & C.");
  // Row 1 is left empty, headings are in row 2 and data starts in row 3. Three customers therefore
  // end at row 5, with no total row after them.
  const CellaFoglio* saldo = f.cella(3, 4);
  ASSERT_NE(saldo, nullptr);
  EXPECT_EQ(saldo->tipo, CellaFoglio::Tipo::Numero);
  EXPECT_DOUBLE_EQ(saldo->numero, 1234.5);
  EXPECT_EQ(saldo->formato, u"#.##0,00");
  EXPECT_EQ(f.testo(5, 1), u"Gamma");
  EXPECT_EQ(f.ultima_riga(), 5);
  EXPECT_EQ(f.cella_attiva(), std::make_pair(1, 1));
  EXPECT_GT(f.larghezza_colonna(1), 8.43);
}

}  // namespace
}  // namespace tarvo
