/*
 * Checks the year's balance from its computation to the printed pages and the spreadsheet. The
 * first fixture fills a small chart of accounts; a test then sets balances with saldo or writes
 * journal lines with righe, and calcola_bilancio turns either source into the same kind of result.
 * That result is read back section by section as short texts, or handed to stampa_bilancio or
 * bilancio_su_foglio with a request that supplies headings and options. Company data, lines per
 * page and working year are globals, so a test sets them before the call that uses them.
 */
#include "reports/bilancio.h"

#include "ambiente_reports.h"
#include "core/record/aziende.h"
#include "platform/sheet/foglio_dati.h"

namespace tarvo {
namespace {

using TipoRigaBilancio = RigaBilancio::Tipo;

// Lays over the base chart one with four mastri, two for each half of the balance: nature "p"
// feeds assets and liabilities, "e" costs and revenues. On the balance sheet the sign of an
// account's balance picks the section, not its mastro, so Cassa in credit shows among the
// liabilities.
class Bilanci : public test::ArchiviReport {
 protected:
  void SetUp() override {
    // The base goes first: voce writes through han_pc, and codes the base has already stored, such
    // as 00100 and 00300, are overwritten below with the places this chart gives them.
    test::ArchiviReport::SetUp();
    dataz_lettura = RecAzienda{};
    dataz_lettura.ragione_sociale = "DITTA DI PROVA SRL";
    dataz_lettura.indirizzo = "Via Roma 1";
    dataz_lettura.citta = "40100 Bologna";
    dataz_lettura.partita_iva = "01234567890";
    voce("00001", "Crediti", "m", "p", "00001", "");
    voce("00002", "Debiti", "m", "p", "00002", "");
    voce("00003", "Ricavi", "m", "e", "00003", "");
    voce("00004", "Costi", "m", "e", "00004", "");
    voce("00005", "Crediti clienti", "cc", "p", "00001", "00005");
    voce("00006", "Debiti verso fornitori", "cc", "p", "00002", "00006");
    voce("00017", "Disponibilita'", "cc", "p", "00001", "00017");
    voce("00008", "Debiti diversi", "cc", "p", "00002", "00008");
    voce("00009", "Ricavi diversi", "cc", "e", "00003", "00009");
    voce("00010", "Costi diversi", "cc", "e", "00004", "00010");
    voce("00100", "Cassa", "s", "p", "00001", "00017");
    voce("00101", "Banca", "s", "p", "00001", "00017");
    voce("00200", "Mutuo", "s", "p", "00002", "00008");
    // Customers, suppliers and agents have no nature of their own. Their balances appear under the
    // name of their conto, never as lines of their own: 00300 in "Crediti clienti", 00310 and
    // 00400 together in "Debiti verso fornitori".
    voce("00300", "Rossi & Figli", "c", "", "00001", "00005");
    voce("00310", "Fornitore Neri", "f", "", "00002", "00006");
    voce("00400", "Agente Verdi", "ag", "", "00002", "00006");
    voce("00500", "Vendite", "s", "e", "00003", "00009");
    voce("00600", "Acquisti", "s", "e", "00004", "00010");
  }
  // An account of the chart with its nature and hierarchical code.
  static void voce(const QString& codice, const QString& nome, const QString& tipo, const QString& natura,
                   const QString& mastro, const QString& conto, double iniziale = 0) {
    // Starts from a new record instead of reading the stored one, so calling it again for a code
    // replaces the whole account; a balance given earlier with saldo is lost.
    RecPianoConti r;
    r.ragione_sociale = nome;
    r.tipo_conto = tipo;
    r.natura = natura;
    r.codice_mastro = mastro;
    r.codice_conto = conto;
    // Fifteen digits, five each for mastro, conto and account, with zeros for the levels below.
    // Mastro 00001 gives 000010000000000, its conto 00005 gives 000010000500000, and Cassa under
    // conto 00017 gives 000010001700100, so text order puts a heading ahead of its accounts.
    r.codice_gerarchico = tipo == "m" ? codice + "0000000000" : tipo == "cc" ? mastro + codice + "00000"
                                                                             : mastro + conto + codice;
    r.saldo_iniziale = iniziale;
    r.saldo_finale = iniziale;
    metti(han_pc, codice, r);
  }
  // Takes a signed balance, debit positive: -1200 becomes avere 1200 and a final balance of 0 + 0
  // - 1200. The opening balance is set back to 0.
  static void saldo(const QString& codice, double v) { figure(codice, 0, v > 0 ? v : 0, v < 0 ? -v : 0); }
  // The lines of a section as "kind:name:amount".
  static QStringList testo(const std::vector<RigaBilancio>& righe) {
    QStringList out;
    for (const RigaBilancio& r : righe) {
      // A type not named here falls through to "T", the closing total. Rules lose name and amount,
      // and totals have an empty name, hence texts like "T::1200".
      const char* k = r.tipo == TipoRigaBilancio::Gruppo ? "G" : r.tipo == TipoRigaBilancio::Conto ? "C" : r.tipo == TipoRigaBilancio::Regola ? "-"
                      : r.tipo == TipoRigaBilancio::Utile ? "U" : r.tipo == TipoRigaBilancio::Perdita ? "P" : "T";
      // QString::number keeps six significant digits by default: 1174.5 comes out whole, but an
      // amount such as 1234567 would be rounded, so amounts in these tests stay short.
      out << QString::fromLatin1(k) + (r.tipo == TipoRigaBilancio::Regola ? QString() : ":" + r.nome + ":" +
                                                                              QString::number(r.importo.a_double()));
    }
    return out;
  }
  static QStringList sezione(const Bilancio& b, SezioneBilancio s) { return testo(sezione_bilancio(b, s)); }
};

TEST_F(Bilanci, ChartOrderPutsEmptyKeysLastAndKeepsEqualKeysInOrder) {
  struct Caso {
    std::vector<const char*> chiavi;
    std::vector<const char*> attese;
  } casi[] = {
      {{}, {}},
      {{"000010000700100"}, {"000010000700100"}},
      {{"000010000500000", "000010000700100", "000020000600000"},
       {"000010000500000", "000010000700100", "000020000600000"}},
      {{"000020000800200", "000010000700100", "0", "000010000500000"},
       {"0", "000010000500000", "000010000700100", "000020000800200"}},
      {{"", "000010000700101", "", "000010000700100"}, {"000010000700100", "000010000700101", "", ""}},
      // Customers' total after the lower conti of its mastro, before the
      // sub-accounts of its own conto.
      {{"000010000500300", "000010000500000", "000010000400100"},
       {"000010000400100", "000010000500000", "000010000500300"}},
  };
  // The codes are just running numbers and only the keys are compared here, so a swap of two equal
  // keys would go unnoticed; the check after the loop covers that. The "0" case shows that keys
  // are compared as text: it is a prefix of the others and goes first. An empty key would go first
  // too, yet must end last.
  for (const Caso& c : casi) {
    std::vector<VoceBilancio> voci;
    int n = 0;
    for (const char* k : c.chiavi) voci.push_back({QString::number(++n), QString::fromLatin1(k), {}});
    ordina_voci_bilancio(voci);
    QStringList ottenute, attese;
    for (const VoceBilancio& v : voci) ottenute << v.gerarchico;
    for (const char* k : c.attese) attese << QString::fromLatin1(k);
    EXPECT_EQ(ottenute, attese);
  }
  // Equal (empty) keys keep their order.
  std::vector<VoceBilancio> vuote{{"a", "", {}}, {"b", "000010000700100", {}}, {"c", "", {}}};
  // Only "b" has a key, so it moves to the front and the two empty ones follow in the order they
  // came.
  ordina_voci_bilancio(vuote);
  EXPECT_EQ(vuote[1].codice, "a");
  EXPECT_EQ(vuote[2].codice, "c");
}

// The four balances add up to 0, so both halves show the same loss: 1200 - 1000 on the balance
// sheet, 1000 - 800 on costs and revenues. The loss goes to the smaller section of each half,
// between two rules, and both sections then close at the larger total.
TEST_F(Bilanci, ALossOnTheBalanceSheetClosesTheAssetsAtTheLiabilitiesTotal) {
  saldo("00100", 1000);
  saldo("00200", -1200);
  saldo("00500", -800);
  saldo("00600", 1000);
  const Bilancio b = calcola_bilancio(FonteBilancio::PianoConti, {}, {});
  EXPECT_EQ(sezione(b, SezioneBilancio::Attivita),
            QStringList({"G:Disponibilita':0", "C:Cassa:1000", "-", "P::200", "-", "T::1200"}));
  EXPECT_EQ(sezione(b, SezioneBilancio::Passivita), QStringList({"G:Debiti diversi:0", "C:Mutuo:1200", "-", "T::1200"}));
  // Costs 1,000 above revenues 800: the loss closes the revenues.
  EXPECT_EQ(sezione(b, SezioneBilancio::Costi), QStringList({"G:Costi diversi:0", "C:Acquisti:1000", "-", "T::1000"}));
  EXPECT_EQ(sezione(b, SezioneBilancio::Ricavi),
            QStringList({"G:Ricavi diversi:0", "C:Vendite:800", "-", "P::200", "-", "T::1000"}));
  // With Cassa at 1400 the assets exceed the liabilities by 200 and the closing line moves to the
  // other side as a profit. Costs still exceed revenues, so this profit is taken from assets and
  // liabilities alone.
  saldo("00100", 1400);
  const Bilancio utile = calcola_bilancio(FonteBilancio::PianoConti, {}, {});
  EXPECT_EQ(sezione(utile, SezioneBilancio::Attivita).last(), "T::1400");
  // The first two lines, the group and Mutuo, are as before and are skipped.
  EXPECT_EQ(sezione(utile, SezioneBilancio::Passivita).mid(2), QStringList({"-", "U::200", "-", "T::1400"}));
}

TEST_F(Bilanci, PartiesAndAgentsAreGatheredIntoTheirContoSoTheHalvesBalance) {
  // Typed opening balances of the parties, never posted to 00005 or 00006.
  voce("00300", "Rossi & Figli", "c", "", "00001", "00005", 500);
  voce("00310", "Fornitore Neri", "f", "", "00002", "00006", -300);
  voce("00400", "Agente Verdi", "ag", "", "00002", "00006", -50);
  voce("00100", "Cassa", "s", "p", "00001", "00017", -150);
  const Bilancio b = calcola_bilancio(FonteBilancio::PianoConti, {}, {});
  EXPECT_EQ(sezione(b, SezioneBilancio::Attivita), QStringList({"C:Crediti clienti:500", "-", "T::500"}));
  // Cassa is 150 in credit and so crosses to the liabilities, taking its group heading along; it
  // precedes the suppliers because mastro 00001 sorts before 00002. 300 + 50 of supplier and agent
  // make 350, and 150 + 350 equals the 500 of the assets, so there is no closing line for profit
  // or loss.
  EXPECT_EQ(sezione(b, SezioneBilancio::Passivita),
            QStringList({"G:Disponibilita':0", "C:Cassa:150", "C:Debiti verso fornitori:350", "-", "T::500"}));
  EXPECT_EQ(b.patrimoniale.differenza, 0);
}

TEST_F(Bilanci, FromBalancesAndFromMovementsTheYearGivesTheSameSheet) {
  righe({{"00100", "20230110", 1000, 0}, {"00500", "20230110", 0, 1000},
         {"00300", "20230201", 610, 0},  {"00500", "20230201", 0, 500},   {"00200", "20230201", 0, 110},
         {"00600", "20230301", 300, 0},  {"00310", "20230301", 0, 300},
         {"00400", "20230310", 0, 25.5}, {"00600", "20230310", 25.5, 0},
         {"00101", "20230401", 90, 0},   {"00300", "20230401", 0, 90}});
  // righe writes only journal lines and leaves the chart untouched, so the same figures are set
  // here by hand: 610 - 90 = 520 for the customer, 300 + 25.5 = 325.5 for Acquisti. A change to
  // the lines above needs the matching change here.
  saldo("00100", 1000);
  saldo("00500", -1500);
  saldo("00300", 520);
  saldo("00200", -110);
  saldo("00600", 325.5);
  saldo("00310", -300);
  saldo("00400", -25.5);
  saldo("00101", 90);
  const Bilancio piano = calcola_bilancio(FonteBilancio::PianoConti, {}, {});
  const Bilancio movimenti = calcola_bilancio(FonteBilancio::Movimenti, "20230101", "20231231");
  for (SezioneBilancio s : {SezioneBilancio::Attivita, SezioneBilancio::Passivita, SezioneBilancio::Costi,
                            SezioneBilancio::Ricavi})
    EXPECT_EQ(sezione(piano, s), sezione(movimenti, s)) << static_cast<int>(s);
  EXPECT_EQ(sezione(piano, SezioneBilancio::Attivita),
            QStringList({"C:Crediti clienti:520", "G:Disponibilita':0", "C:Cassa:1000", "C:Banca:90", "-", "T::1610"}));
  // Assets of 1610 less 325.5 + 110 leave a profit of 1174.5, the same as revenues of 1500 less
  // costs of 325.5. Since every registration balances, the two differences are equal with opposite
  // signs.
  EXPECT_EQ(sezione(piano, SezioneBilancio::Passivita),
            QStringList({"C:Debiti verso fornitori:325.5", "G:Debiti diversi:0", "C:Mutuo:110", "-", "U::1174.5",
                         "-", "T::1610"}));
  EXPECT_EQ(piano.patrimoniale.differenza, -piano.economico.differenza);
}

TEST_F(Bilanci, FromMovementsOnlyTheLinesOfThePeriodInTheWorkingYearCount) {
  righe({{"00100", "20230110", 100, 0},
         {"00100", "20230301", 40, 0},   // after the period
         {"00100", "20221231", 7, 0},    // before it
         {"00300", "20230115", 0, 60},   // a customer in credit: a liability
         {"00999", "20230115", 0, 5}});  // no such account
  const Bilancio b = calcola_bilancio(FonteBilancio::Movimenti, "20230101", "20230228");
  // Of the three Cassa lines only the 100 of January falls in the period. The line on 00999 has no
  // account to go to and leaves no trace: the profit below is 100 - 60 = 40, not 35.
  EXPECT_EQ(sezione(b, SezioneBilancio::Attivita), QStringList({"G:Disponibilita':0", "C:Cassa:100", "-", "T::100"}));
  EXPECT_EQ(sezione(b, SezioneBilancio::Passivita), QStringList({"C:Crediti clienti:60", "-", "U::40", "-", "T::100"}));
  // No lines at all: only the two totals, both 0, and every section closes at 0.
  const Bilancio vuoto = calcola_bilancio(FonteBilancio::Movimenti, "20230601", "20230630");
  for (SezioneBilancio s : {SezioneBilancio::Attivita, SezioneBilancio::Passivita, SezioneBilancio::Costi,
                            SezioneBilancio::Ricavi})
    EXPECT_EQ(sezione(vuoto, s), QStringList({"-", "T::0"}));
}

class StampaBilanci : public Bilanci {
 protected:
  // The request holds dates as "dd/mm/yyyy" while calcola_bilancio takes "yyyymmdd". The figures
  // are computed before printing, so the request's period reaches only the headings and must be
  // kept in step with the computation by the test.
  RichiestaBilancio richiesta() {
    RichiestaBilancio r;
    r.dalla_data = "01/01/2023";
    r.alla_data = "31/12/2023";
    r.data_stampa = "15/03/2023";
    r.anteprima = true;
    return r;
  }
};

TEST_F(StampaBilanci, FourSectionsEachFromANewPageWithTheirClosingLines) {
  saldo("00100", 1000);
  saldo("00200", -1234.5);
  saldo("00600", 234.5);
  const RichiestaBilancio r = richiesta();
  stampa_bilancio(r, calcola_bilancio(FonteBilancio::PianoConti, {}, {}));
  const auto p = pagine();
  ASSERT_EQ(p.size(), 4u);
  // The long rule spans the 95 columns of the page, the short one the 45 of a section's lines.
  const QString lunga(95, QChar(0x00AF)), corta(45, QChar(0x00AF));
  EXPECT_EQ(p[0], QStringList({lunga,
                               "Data: 15/03/2023                    SITUAZIONE PATRIMONIALE                             Pag. 1",
                               "DITTA DI PROVA SRL", lunga, " ", "A T T I V I T A'", "Disponibilita'",
                               "Cassa                                1.000,00", corta,
                               "Perdita d'esercizio                    234,50", corta,
                               "Totale a pareggio                    1.234,50"}));
  // Five heading lines are skipped: rule, date and title, company, rule and blank.
  EXPECT_EQ(p[1].mid(5), QStringList({"P A S S I V I T A'", "Debiti diversi",
                                      "Mutuo                                1.234,50", corta,
                                      "Totale a pareggio                    1.234,50"}));
  EXPECT_EQ(p[2][1], "Data: 15/03/2023                        PROFITTI E PERDITE                             Pag. 3");
  // The title stands one column further right than on the costs page; whole lines are compared, so
  // the spacing counts.
  EXPECT_EQ(p[3][1], "Data: 15/03/2023                         PROFITTI E PERDITE                             Pag. 4");
  // No revenues: their total is blank.
  EXPECT_EQ(p[3].mid(5), QStringList({"R I C A V I", corta, "Perdita d'esercizio                    234,50", corta,
                                      "Totale a pareggio                      234,50"}));
  EXPECT_EQ(p[2].last(), "Totale a pareggio                      234,50");
  RichiestaBilancio rm = r;
  rm.fonte = FonteBilancio::Movimenti;
  // No journal lines were written, so from movements the sheet is empty although the chart still
  // has balances. The period joins the title, and a total of 0 prints as blanks.
  stampa_bilancio(rm, calcola_bilancio(FonteBilancio::Movimenti, "20230101", "20231231"));
  const auto m = pagine();
  EXPECT_EQ(m[0][1],
            "Data: 15/03/2023          SITUAZIONE PATRIMONIALE (01/01/2023-31/12/2023)               Pag. 1");
  EXPECT_EQ(m[0].mid(5), QStringList({"A T T I V I T A'", corta, "Totale a pareggio                            "}));
}

TEST_F(StampaBilanci, SheetNumbersFullHeadingAndPageBreaks) {
  stampa_righe_pagina = 10;
  for (int i = 0; i < 6; ++i) {
    const QString codice = QString::number(700 + i).rightJustified(5, '0');
    voce(codice, "Conto " + QString::number(i), "s", "p", "00001", "00017");
    saldo(codice, 10);
  }
  RichiestaBilancio r = richiesta();
  r.intestazione_completa = true;
  r.numera_fogli = true;
  r.primo_foglio = 7;
  r.foglio_con_anno = true;
  // A year other than that of the dates shows that the sheet prefix comes from the working year.
  anno_lavoro = "2013";
  stampa_bilancio(r, calcola_bilancio(FonteBilancio::PianoConti, {}, {}));
  const auto p = pagine();
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p[0][1], "Data: 15/03/2023                    SITUAZIONE PATRIMONIALE");
  // Sheet numbers end at column 93 with or without the year: 87 + 6 characters for "2013/7", 91 +
  // 2 for " 7". They replace the "Pag." of the date line.
  EXPECT_EQ(p[0][2], QString("DITTA DI PROVA SRL").leftJustified(87, ' ') + "2013/7");
  EXPECT_EQ(p[0].mid(3, 3), QStringList({"Via Roma 1", "40100 Bologna", "P.IVA 01234567890"}));
  // Heading 9, the group 1, then accounts up to the one that takes the count to 11.
  EXPECT_EQ(p[0].size(), 9 + 1 + 1 + 1);
  EXPECT_EQ(p[0].last(), QString(95, QChar(0x00AF)));
  EXPECT_EQ(p[1][2], QString("DITTA DI PROVA SRL").leftJustified(87, ' ') + "2013/8");
  // A continued page repeats the heading without the section title, so an account stands where the
  // title was on the first page.
  EXPECT_EQ(p[1][8], "Conto 1                                 10,00");
  EXPECT_EQ(p[2][2], QString("DITTA DI PROVA SRL").leftJustified(87, ' ') + "2013/9");
  r.foglio_con_anno = false;
  stampa_bilancio(r, calcola_bilancio(FonteBilancio::PianoConti, {}, {}));
  EXPECT_EQ(pagine()[0][2], QString("DITTA DI PROVA SRL").leftJustified(91, ' ') + " 7");
}

TEST_F(StampaBilanci, TheSpreadsheetHoldsTheWalkWithNumbersAndRules) {
  saldo("00100", 1000);
  saldo("00200", -1200);
  RichiestaBilancio r = richiesta();
  r.fonte = FonteBilancio::Movimenti;
  r.intestazione_completa = true;
  righe({{"00100", "20230110", 1000, 0}, {"00200", "20230110", 0, 1200}});
  FoglioDati f;
  bilancio_su_foglio(r, calcola_bilancio(FonteBilancio::Movimenti, "20230101", "20231231"), f);
  auto t = [&](int riga) { return f.cella(riga, 1) ? f.cella(riga, 1)->testo : QString(); };
  // A missing cell reads as -1, so it can't pass for the zero totals expected further down.
  auto n = [&](int riga) { return f.cella(riga, 2) ? f.cella(riga, 2)->numero : -1.0; };
  EXPECT_EQ(t(1), "Data: 15/03/2023");
  EXPECT_EQ(t(2), "DITTA DI PROVA SRL");
  EXPECT_EQ(t(5), "P.IVA 01234567890");
  EXPECT_EQ(t(7), "Periodo: dal 01/01/2023 al 31/12/2023");
  EXPECT_EQ(t(9), "SITUAZIONE PATRIMONIALE");
  EXPECT_EQ(t(10), "ATTIVITA'");
  EXPECT_EQ(t(11), "Disponibilita'");
  EXPECT_EQ(t(12), "Cassa");
  EXPECT_EQ(n(12), 1000);
  // The rule is a top border on the row of the closing line below it.
  EXPECT_EQ(t(13), "Perdita d'esercizio ");
  EXPECT_EQ(n(13), 200);
  EXPECT_EQ(f.cella(13, 1)->alto.stile, 2);
  EXPECT_EQ(f.cella(13, 2)->alto.stile, 2);
  EXPECT_EQ(f.cella(13, 2)->alto.colore, 4);
  EXPECT_EQ(t(14), "Totale a pareggio   ");
  EXPECT_EQ(n(14), 1200);
  EXPECT_EQ(f.cella(14, 1)->alto.stile, 2);
  EXPECT_EQ(f.cella(12, 1)->alto.stile, 0);
  EXPECT_EQ(t(16), "PASSIVITA'");
  EXPECT_EQ(t(17), "Debiti diversi");
  EXPECT_EQ(t(18), "Mutuo");
  EXPECT_EQ(n(18), 1200);
  EXPECT_EQ(t(19), "Totale a pareggio   ");
  EXPECT_EQ(t(22), "PROFITTI E PERDITE");
  EXPECT_EQ(t(23), "COSTI");
  EXPECT_EQ(t(24), "Totale a pareggio   ");
  // Unlike on paper, a total of 0 is written as a number. Rules take no row of their own, which
  // keeps the last row at 27.
  EXPECT_EQ(n(24), 0);
  EXPECT_EQ(t(26), "RICAVI");
  EXPECT_EQ(t(27), "Totale a pareggio   ");
  EXPECT_EQ(f.ultima_riga(), 27);
  EXPECT_EQ(f.cella(27, 2)->formato, "#.##0,00");
  EXPECT_EQ(f.cella(12, 2)->formato, "#.##0,00");
  EXPECT_EQ(f.cella_attiva(), std::make_pair(1, 1));
  EXPECT_GT(f.larghezza_colonna(1), 8.43);

  FoglioDati piano;
  r.fonte = FonteBilancio::PianoConti;
  r.intestazione_completa = false;
  bilancio_su_foglio(r, calcola_bilancio(FonteBilancio::PianoConti, {}, {}), piano);
  // Without the full heading and the period the title moves up from row 9 to 4: three address
  // rows, the period row and a blank one are gone. The title of the liabilities moves by the same
  // five rows and here ends in a blank, which is compared too.
  EXPECT_EQ(piano.cella(4, 1)->testo, "SITUAZIONE PATRIMONIALE");
  EXPECT_EQ(piano.cella(11, 1)->testo, "PASSIVITA' ");
}

}  // namespace
}  // namespace tarvo
