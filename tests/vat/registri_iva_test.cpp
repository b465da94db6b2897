/*
 * Checks the printed VAT registers for sales, purchases and daily takings by comparing their text
 * line by line, along with the totals, warnings and result flags that go with them. Each print
 * test writes rows through the fixture's helpers, builds options, prints in preview onto an
 * in-memory surface and reads the pages back as strings. The fixture's company data, page
 * settings, VAT table and accounts are shared by the tests, so a change there moves many expected
 * lines. Messages collect in msg, which the tests inspect after printing. The later tests also
 * compare register totals with the monthly VAT position and simulate archive faults.
 */
#include <gtest/gtest.h>

#include "core/archivi/esito_archivio.h"
#include "core/record/aziende.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"
#include "vat/ambiente_iva.h"
#include "vat/posizione_iva.h"
#include "vat/registri_iva.h"

namespace tarvo::test {
namespace {

using iva::TipoRegistro;

// Gives each test the same small world: one company, four VAT codes and two accounts. The expected
// pages are built on these values, so changing a name, a rate or the page length means reworking
// the literals below.
class RegistriIva : public ArchiviIva {
 protected:
  // The base SetUp must run first, because the VAT codes and accounts below are written into the
  // archives it prepares. The company fields feed the heading lines, and the 60 lines per page
  // decide where the long purchase register breaks.
  void SetUp() override {
    ArchiviIva::SetUp();
    dataz_lettura.ragione_sociale = QStringLiteral("Prova srl");
    dataz_lettura.indirizzo = QStringLiteral("Via Roma 1");
    dataz_lettura.citta = QStringLiteral("Milano");
    dataz_lettura.partita_iva = QStringLiteral("01234567890");
    stampa_righe_pagina = 60;
    stampa_carattere = QStringLiteral("Courier New");
    stampa_dimensione = 7;
    // Arguments are table slot, code, rate, non-deductible percentage and description. "22" and
    // "IND" share the 22 rate on purpose: totals must be kept by slot, not by rate, or the two
    // would merge. "E" has rate 0, so the totals label it by description instead of by rate.
    codice_iva(0, QStringLiteral("22"), 22, 0, QStringLiteral("Iva 22%"));
    codice_iva(1, QStringLiteral("10"), 10, 0, QStringLiteral("Iva 10%"));
    codice_iva(2, QStringLiteral("E"), 0, 0, QStringLiteral("Esente art.10"));
    codice_iva(3, QStringLiteral("IND"), 22, 100, QStringLiteral("Indetraibile"));
    conto(QStringLiteral("00300"), QStringLiteral("Cliente Bianchi"));
    conto(QStringLiteral("00400"), QStringLiteral("Fornitore Verdi"));
  }
  // dataz_lettura outlives the fixture object, so it is put back to an empty record; otherwise
  // this company would leak into later tests. The base class is torn down last, in reverse of
  // SetUp.
  void TearDown() override {
    dataz_lettura = RecAzienda{};
    ArchiviIva::TearDown();
  }
  // Stores an account under its code. Invoice rows carry just the code, and the name printed
  // beside the amounts is looked up from here.
  static void conto(const QString& codice, const QString& nome) {
    RecPianoConti c;
    c.ragione_sociale = nome;
    metti(han_pc, codice, c);
  }

  // The register printed with the preview chosen, read from the surface.
  std::vector<QStringList> stampa(iva::OpzioniRegistro o, iva::EsitoRegistro* esito = nullptr) {
    // The options are taken by value, so forcing the preview does not alter the caller's copy. A
    // caller that reuses its options has to set the preview itself when it calls the register
    // directly.
    o.anteprima = true;
    stampa::Superficie s;
    const iva::EsitoRegistro e = iva::stampa_registro_iva(o, s);
    if (esito) *esito = e;
    // The document must be closed by the time the print returns, also when a read failed halfway.
    // Checking it here covers each test that prints through this helper.
    EXPECT_FALSE(s.documento_aperto());
    return stampa::righe_documento(s.documento());
  }
  // Sets just type, month and title and leaves the rest at their defaults. Tests that need page
  // numbers, blank first lines or the year beside the number add them afterwards.
  static iva::OpzioniRegistro opzioni(TipoRegistro tipo, int mese, const char* titolo) {
    iva::OpzioniRegistro o;
    o.tipo = tipo;
    o.mese = mese;
    o.titolo = QString::fromLatin1(titolo);
    return o;
  }
  // The lines of a page after its heading of `righe` lines.
  static QStringList corpo(const QStringList& pagina, int righe) { return pagina.mid(righe); }

  // Uses the print module's own rule, so the expected pages follow its character and need only the
  // width: 50 or 65 under totals, 91 for purchases, 92 for takings. The sales heading differs and
  // uses 98 plain hyphens.
  static QString macron(int n) { return stampa::regola(n); }
};

// Line by line, each difference shown with its text.
void confronta(const QStringList& lette, const QStringList& attese) {
  // Runs to the longer of the two lists. value() gives an empty string past the end, so a missing
  // or extra line of text shows up as a difference against "" instead of an out-of-range access.
  for (qsizetype i = 0; i < std::max(lette.size(), attese.size()); ++i)
    EXPECT_EQ(lette.value(i).toStdString(), attese.value(i).toStdString()) << "riga " << i;
}

QString sp(int n) { return QString(n, QLatin1Char(' ')); }
// The name column is 30 wide: 15 letters plus 15 blanks. A second row of the same invoice leaves
// the name out, so its indent is 16 + 30 = 46 in the sales register and 7 + 30 = 37 in the
// purchase register.
const QString CLIENTE = QStringLiteral("Cliente Bianchi") + sp(15);
const QString FORNITORE = QStringLiteral("Fornitore Verdi") + sp(15);

TEST_F(RegistriIva, VenditeDelMeseConDueAliquoteNotaDiCreditoESaltoDiNumero) {
  // Two rows with the same number make one invoice with two rates: one date line, one line with
  // the customer's name, then a continuation line for the 10% part.
  vendita("03", "00001", "01/03/2023", "00300", 1000, "22", " 22", 220);
  vendita("03", "00001", "01/03/2023", "00300", 200, "10", " 10", 20);
  vendita("03", "00002", "02/03/2023", "00300", 500, "22", " 22", 110);
  // Marks invoice 2 as deferred. Its note becomes "Esig. Differita", yet its amounts stay in the
  // 22% totals: 1000 + 500 - 100 = 1400 taxable and 220 + 110 - 22 = 308 tax. The deferred share
  // is then told again on a line of its own.
  sospesa("00002", "20230302", 500, 110, QString());
  vendita("02", "00003", "02/02/2023", "00300", 70, "22", " 22", 15.4);            // another month
  vendita("03", "00004", "03/03/2023", "00300", 70, "22", " 22", 15.4, QString(), "2");  // another register
  // a credit note: negative amounts, its registration date followed by the year it refers to
  vendita("03", "00005", "10/03/2023", "00300", -100, "22", " 22", -22, "10/03/20232022");

  iva::EsitoRegistro e;
  const auto pagine = stampa(opzioni(TipoRegistro::Vendite, 3, "REGISTRO IVA VENDITE"), &e);
  ASSERT_EQ(pagine.size(), 1u);
  const QString regola(98, QLatin1Char('-'));
  confronta(pagine[0], (QStringList{
                           regola,
                           sp(39) + "REGISTRO IVA VENDITE",
                           "Prova srl",
                           "Via Roma 1",
                           "Milano",
                           "P.IVA 01234567890",
                           regola,
                           "Data reg.   Fatt. Data   ",
                           "                Ragione sociale               Imponibile Aliq.  Imposta     Totale Note      ",
                           "01/03/2023      1 01/03/2023",
                           sp(16) + CLIENTE + "   1000,00   22    220,00    1220,00 Iva 22%",
                           sp(46) + "    200,00   10     20,00     220,00 Iva 10%",
                           "02/03/2023      2 02/03/2023",
                           sp(16) + CLIENTE + "    500,00   22    110,00     610,00 Esig. Differita",
                           "10/03/2023      5 10/03/2023",
                           sp(16) + CLIENTE + "   -100,00   22    -22,00    -122,00 Iva 22%",
                           regola,
                           "T O T A L I",
                           "Aliquota             Imponibile       Imposta",
                           "22" + sp(15) + "      1.400,00        308,00",
                           "10" + sp(15) + "        200,00         20,00",
                           macron(50),
                           sp(17) + "      1.600,00        328,00",
                           macron(50),
                           "",
                           "Esig. Differita          500,00        110,00",
                           macron(50),
                       }));
  // the gap between 2 and 5, told once; the first invoice of the month is compared with nothing
  ASSERT_EQ(msg.mostrati.size(), 1u);
  // Numbers 3 and 4 do exist in the archive, but in another month and another register. The gap is
  // therefore judged on the rows selected for this print, after filtering.
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Salto fattura dal numero: 2- 5"));
  EXPECT_EQ(msg.mostrati[0].stile, 64);
  EXPECT_TRUE(msg.mostrati[0].titolo.isEmpty());
  // The result carries the deferred tax separately, so a caller need not read it back from the
  // printed page.
  EXPECT_EQ(e.differita_imposta, Valuta::da_double(110));
}

TEST_F(RegistriIva, VenditeNumeroAnnoEFogliNumerati) {
  // The record is filled field by field instead of through vendita, which takes a registration
  // date; here that date must stay blank.
  RecIvaVendite r;
  r.mese = QStringLiteral("03");
  r.numero_documento = QStringLiteral("00007");
  r.data_documento = QStringLiteral("01/03/2023");
  r.codice_iva = QStringLiteral("22");
  r.codice_cliente = QStringLiteral("00300");
  r.registro = QStringLiteral("1");
  scrivi_in(5, QStringLiteral(" 1"), r);  // an older row: no registration date
  iva::OpzioniRegistro o = opzioni(TipoRegistro::Vendite, 3, "X");
  o.numero_anno = true;
  o.numera_fogli = true;
  o.pagina_iniziale = 7;
  // Two blank lines come before the heading and push each index below down by two: rule at 2,
  // title at 3, company at 4, column titles at 9, first row at 11.
  o.righe_iniziali = 2;
  auto pagine = stampa(o);
  ASSERT_EQ(pagine.size(), 1u);
  confronta(pagine[0].mid(0, 3), QStringList{"", "", QString(98, QLatin1Char('-'))});
  // The page number shares the company line and ends at column 94: 9 letters, 83 blanks and 2
  // characters here. With the year added, "2023/7" takes 6 characters and the blanks drop to 79,
  // so the right edge stays put.
  EXPECT_EQ(pagine[0][4], QStringLiteral("Prova srl") + sp(83) + " 7");
  EXPECT_EQ(pagine[0][9], QStringLiteral("Data reg.   Fatt.      Data   "));
  // eight blanks for the missing registration date
  EXPECT_EQ(pagine[0][11], sp(14) + "7/2023 01/03/2023");

  o.anno_nel_foglio = true;
  pagine = stampa(o);
  EXPECT_EQ(pagine[0][4], QStringLiteral("Prova srl") + sp(79) + "2023/7");

  // numbering from page 0 is refused before anything is printed
  o.pagina_iniziale = 0;
  iva::EsitoRegistro e;
  // Called directly, not through the helper, so that the surface can be examined after the
  // refusal.
  stampa::Superficie s;
  e = iva::stampa_registro_iva(o, s);
  EXPECT_FALSE(e.stampato);
  EXPECT_FALSE(s.documento_aperto());
  // The fatal check must come before back(), which is undefined on an empty list. The last message
  // is the one read, since the two earlier prints share the same list.
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().testo, QStringLiteral("Il numero di pagina iniziale non può essere zero"));
  EXPECT_EQ(msg.mostrati.back().titolo, QStringLiteral("Errore"));
  EXPECT_EQ(msg.beeps, 1);
}

TEST_F(RegistriIva, AcquistiConTreBlocchiDiTotali) {
  // Protocol 1 is split between a deductible and a non-deductible code, both at 22%. The rows
  // print together under one protocol line, but their amounts go to different totals blocks on the
  // next page.
  acquisto("03", "00001", "000011", "01/03/2023", "00400", 100, "22", " 22", 22);
  acquisto("03", "00001", "000011", "01/03/2023", "00400", 50, "IND", " 22", 11);
  acquisto("03", "00002", "000012", "02/03/2023", "00400", 200, "10", " 10", 20);
  // A document number that is not numeric, such as "A13", prints as 0, while "000012" loses its
  // zeros and prints as 12. The missing protocol 3 sets off the gap message checked at the end.
  acquisto("03", "00004", "A13", "03/03/2023", "00400", 80, "E", " 0", 0);
  const auto pagine = stampa(opzioni(TipoRegistro::Acquisti, 3, "REGISTRO IVA ACQUISTI"));
  ASSERT_EQ(pagine.size(), 2u);
  const QString regola = macron(91);
  const QStringList testata{regola,        sp(35) + "REGISTRO IVA ACQUISTI", "Prova srl", "Via Roma 1", "Milano",
                            "P.IVA 01234567890", regola};
  confronta(pagine[0], testata + (QStringList{
                           "N.Reg. Data Reg.   N.Fatt. Data fatt.",
                           "       Ragione sociale                Imponibile Aliq.  Imposta     Totale Note",
                           "     1 01/03/2023      11 01/03/2023",
                           sp(7) + FORNITORE + "     100,00 22       22,00     122,00 Iva 22%",
                           sp(37) + "      50,00 22       11,00      61,00 Indetraibile",
                           "     2 02/03/2023      12 02/03/2023",
                           sp(7) + FORNITORE + "     200,00 10       20,00     220,00 Iva 10%",
                           "     4 03/03/2023       0 03/03/2023",
                           sp(7) + FORNITORE + "      80,00 0                   80,00 Esente art.10",
                           regola,
                       }));
  // The totals start on a new page although the first holds just 17 lines. Each block has its own
  // sum: 100 + 200 = 300 taxable with 42 tax, then 50 with 11 for the non-deductible code, then 80
  // exempt, with no tax column.
  confronta(pagine[1], testata + (QStringList{
                           "  ",
                           "IVA NORMALE",
                           "Aliquota             Imponibile       Imposta",
                           "22" + sp(15) + "        100,00         22,00",
                           "10" + sp(15) + "        200,00         20,00",
                           macron(50),
                           sp(17) + "        300,00         42,00",
                           macron(50),
                           "  ",
                           "  ",
                           "IVA INDETRAIBILE",
                           "Aliquota             Imponibile       Imposta",
                           "22" + sp(15) + "         50,00         11,00",
                           macron(50),
                           sp(17) + "         50,00         11,00",
                           macron(50),
                           "  ",
                           "  ",
                           "ESENTE - NON SOGGETTO",
                           "Articolo           Imponibile  ",
                           "Esente art.10           80,00",
                           macron(50),
                           sp(15) + "         80,00",
                           macron(50),
                       }));
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Salto protocollo dal numero: 2- 4"));
}

TEST_F(RegistriIva, AcquistiVentiseiProtocolliSuPaginaDiSessantaRighe) {
  for (int p = 1; p <= 30; ++p) {
    // Protocols are stored as five digits padded with zeros, so 7 becomes "00007".
    const QString n = QString::number(p).rightJustified(5, QLatin1Char('0'));
    acquisto("03", n, "1", "01/03/2023", "00400", 10, "22", " 22", 2.2);
    // The extra row gives protocol 26 a third line just where the page is full, which forces the
    // break to fall inside a protocol.
    if (p == 26) acquisto("03", n, "1", "01/03/2023", "00400", 5, "10", " 10", 0.5);
  }
  iva::OpzioniRegistro o = opzioni(TipoRegistro::Acquisti, 3, "R");
  o.numera_fogli = true;
  o.pagina_iniziale = 3;
  const auto pagine = stampa(o);
  ASSERT_EQ(pagine.size(), 3u);
  // Counts protocol lines by shape. The number is right-aligned in 6 columns, so up to 99 the line
  // starts with four blanks, and column 6 is blank too. Such a line is 36 characters long; the
  // limit of 40 keeps out name rows, continuation lines and the centred title, which also start
  // with blanks but run longer.
  auto protocolli = [](const QStringList& righe) {
    int n = 0;
    for (const QString& r : righe) n += r.startsWith(QStringLiteral("    ")) && r.mid(6, 1) == u" " && r.size() < 40;
    return n;
  };
  EXPECT_EQ(protocolli(pagine[0]), 26);
  // Nine heading lines (seven common ones and two of column titles), 26 protocols of two lines
  // each, and the closing rule.
  EXPECT_EQ(pagine[0].size(), 9 + 52 + 1);
  EXPECT_EQ(pagine[0].last(), macron(91));
  // the second row of protocol 26 goes on the next page as a continuation line
  EXPECT_EQ(pagine[1][9].toStdString(), (sp(37) + "       5,00 10        0,50       5,50 Iva 10%").toStdString());
  // Protocols 27 to 30. The continuation line above them is not counted, being longer than 40
  // characters.
  EXPECT_EQ(protocolli(pagine[1]), 4);
  // pages 3, 4 and the totals page 5
  EXPECT_TRUE(pagine[0][2].endsWith(QStringLiteral("  3")));
  EXPECT_TRUE(pagine[1][2].endsWith(QStringLiteral("  4")));
  EXPECT_TRUE(pagine[2][2].endsWith(QStringLiteral("  5")));
  // The totals page repeats the seven common heading lines but not the column titles, so its body
  // starts at index 7.
  EXPECT_EQ(pagine[2][7], QStringLiteral("  "));
}

TEST_F(RegistriIva, CorrispettiviUnaRigaPerCodiceEOgniSlotConIva) {
  // Takings have no document number or customer: each row is printed by date and code. The 5 March
  // therefore gives two lines, and the April row must not appear.
  corrispettivo("03", "20230305", 81.97, "22", " 22", 18.03);
  corrispettivo("03", "20230305", 9.09, "10", " 10", 0.91);
  corrispettivo("03", "20230306", 55, "E", " 0", 0);
  corrispettivo("03", "20230307", 0, "IND", " 22", 2);  // VAT alone: its slot is printed all the same
  corrispettivo("04", "20230401", 10, "22", " 22", 2.2);
  const auto pagine = stampa(opzioni(TipoRegistro::Corrispettivi, 3, "REGISTRO IVA CORRISPETTIVI"));
  ASSERT_EQ(pagine.size(), 1u);
  const QString regola = macron(92);
  // Zero amounts are left blank in the rows but written as 0,00 in the totals. The rate 22 appears
  // twice there, once for code "22" and once for "IND". The sums are 81.97 + 9.09 + 55 = 146.06
  // taxable and 18.03 + 0.91 + 2 = 20.94 tax.
  confronta(pagine[0], (QStringList{
                           regola,
                           sp(33) + "REGISTRO IVA CORRISPETTIVI",
                           "Prova srl",
                           "Via Roma 1",
                           "Milano",
                           "P.IVA 01234567890",
                           regola,
                           "Data        Imponibile  Aliq.      Imposta     Totale Note",
                           "05/03/2023       81,97   22          18,03     100,00 Iva 22%",
                           "05/03/2023        9,09   10           0,91      10,00 Iva 10%",
                           "06/03/2023       55,00   0                      55,00 Esente art.10",
                           "07/03/2023               22           2,00       2,00 Indetraibile",
                           regola,
                           "T O T A L I",
                           "Aliquota             Imponibile       Imposta        Totale",
                           "22" + sp(15) + "         81,97         18,03        100,00",
                           "10" + sp(15) + "          9,09          0,91         10,00",
                           "Esente art.10    " + QStringLiteral("         55,00          0,00         55,00"),
                           "22" + sp(15) + "          0,00          2,00          2,00",
                           macron(65),
                           sp(17) + "        146,06         20,94        167,00",
                           macron(65),
                       }));
}

TEST_F(RegistriIva, CodiceMancanteAvvisatoETotalizzatoACodiceProprio) {
  // None of these three codes is in the VAT table. The rows carry their own rate, which is what
  // the totals can still use as a label.
  vendita("03", "00001", "01/03/2023", "00300", 100, "ZZ", " 4", 4);
  vendita("03", "00002", "02/03/2023", "00300", 10, "zz", " 4", 0.4);
  vendita("03", "00003", "03/03/2023", "00300", 50, "", " 0", 0);
  iva::EsitoRegistro e;
  const auto pagine = stampa(opzioni(TipoRegistro::Vendite, 3, "R"), &e);
  QStringList avvisi;
  // Keeps just the messages of this style. The warnings follow the exact spelling, so "ZZ" and
  // "zz" are each reported even though they are added up together.
  for (const auto& m : msg.mostrati)
    if (m.stile == 48) avvisi << m.testo;
  EXPECT_EQ(avvisi, (QStringList{
                        "Il codice iva ZZ non risulta più registrato nella tabella iva. Il registro non sarà stampato correttamente.",
                        "Il codice iva zz non risulta più registrato nella tabella iva. Il registro non sarà stampato correttamente.",
                        "Il codice iva  non risulta più registrato nella tabella iva. Il registro non sarà stampato correttamente.",
                    }));
  // "ZZ" and "zz" in one slot of their own, the empty code once in another
  ASSERT_EQ(e.slot.size(), 27u);
  // The first 25 slots mirror the VAT table and unknown codes are appended after them. Matching
  // ignores case, so slot 25 gets 100 + 10 = 110 taxable and 4 + 0.4 = 4.4 tax.
  EXPECT_EQ(e.slot[25].imponibile, Valuta::da_double(110));
  EXPECT_EQ(e.slot[25].imposta, Valuta::da_double(4.4));
  EXPECT_EQ(e.slot[26].imponibile, Valuta::da_double(50));
  // An unknown code must not fall into a slot of the table, where it would falsify the total of a
  // real code.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(e.slot[i].imponibile, Valuta()) << i;
  const QStringList& p = pagine.at(0);
  // With no table entry to describe it, the slot is labelled with the rate stored in the rows. The
  // grand total below still takes in the empty code: 110 + 50 = 160.
  EXPECT_TRUE(p.contains("4" + sp(16) + "        110,00          4,40"));
  EXPECT_TRUE(p.contains(sp(17) + "        160,00          4,40"));
}

TEST_F(RegistriIva, TotaliUgualiAllaPosizioneIvaDelMese) {
  vendita("05", "00001", "02/05/2023", "00300", 1234.56, "22", " 22", 271.6);
  vendita("05", "00002", "03/05/2023", "00300", 99.99, "10", " 10", 10);
  vendita("05", "00003", "04/05/2023", "00300", -10, "22", " 22", -2.2);
  acquisto("05", "00001", "1", "02/05/2023", "00400", 333.33, "22", " 22", 73.33);
  acquisto("05", "00002", "2", "02/05/2023", "00400", 100, "IND", " 22", 22);
  acquisto("05", "00003", "3", "02/05/2023", "00400", 40, "E", " 0", 0);
  corrispettivo("05", "20230510", 81.97, "22", " 22", 18.03);
  corrispettivo("05", "20230511", 18.18, "10", " 10", 1.82);
  // The same month is worked out by the VAT position, and the two must agree to the cent. Sales
  // come to 271.60 + 10 - 2.20 = 279.40 and takings to 18.03 + 1.82 = 19.85.
  const iva::PosizioneIva posizione = iva::calcola_posizione_iva(iva::periodo_mese(5));
  // Prints a register and adds up the tax of its slots. The position counts deductible purchases
  // alone, so for them the non-deductible slots are skipped: 73.33 is kept, the 22 of "IND" is
  // left out and the exempt row adds nothing.
  auto iva_registro = [&](TipoRegistro tipo, bool solo_detraibile) {
    iva::EsitoRegistro e;
    stampa(opzioni(tipo, 5, "R"), &e);
    Valuta totale;
    for (const iva::SlotRegistro& s : e.slot)
      if (!solo_detraibile || s.indetraibile == 0) totale += s.imposta;
    return totale;
  };
  EXPECT_EQ(iva_registro(TipoRegistro::Vendite, false), posizione.vendite);
  EXPECT_EQ(iva_registro(TipoRegistro::Acquisti, true), posizione.acquisti);
  EXPECT_EQ(iva_registro(TipoRegistro::Corrispettivi, false), posizione.corrispettivi);
}

TEST_F(RegistriIva, UltimoMeseStampato) {
  imposta_contatore(QStringLiteral("regiv1"), 0);
  // The purchase counter starts with March stored, while the sales one has no month and reads as
  // "(nessuno)". March is also what shows, further down, that a failed write left the old value
  // alone.
  imposta_contatore(QStringLiteral("regia1"), 0, QStringLiteral("03"));
  EXPECT_EQ(iva::nome_ultimo_mese(TipoRegistro::Vendite, "1", 805), QStringLiteral("(nessuno)"));
  EXPECT_EQ(iva::nome_ultimo_mese(TipoRegistro::Acquisti, "1", 835), QStringLiteral("Marzo"));
  ASSERT_TRUE(iva::memorizza_ultimo_mese(TipoRegistro::Vendite, "1", 11));
  EXPECT_EQ(iva::nome_ultimo_mese(TipoRegistro::Vendite, "1", 805), QStringLiteral("Novembre"));
  // For the takings register the call reports failure: no last month is remembered for that type.
  EXPECT_FALSE(iva::memorizza_ultimo_mese(TipoRegistro::Corrispettivi, "1", 11));

  // a failed write stores nothing
  vmx::guasto_simulato(QStringLiteral("commit"), QString(), vmx::DISCO);
  EXPECT_FALSE(iva::memorizza_ultimo_mese(TipoRegistro::Acquisti, "1", 4));
  EXPECT_EQ(iva::nome_ultimo_mese(TipoRegistro::Acquisti, "1", 835), QStringLiteral("Marzo"));
}

// A read that fails in the middle of a register's month: the register prints
// no row from a part of its month, says "Stampa interrotta" after the failure
// itself, and is not whole (the window then stores no month). A failed walk
// of the deferred-VAT archive is made up by the rows' own reads: whole.
TEST_F(RegistriIva, UnaLetturaFallitaInterrompeIlRegistro) {
  // Four rows in each archive, with 22 of tax apiece. This leaves room for a fault at the first
  // read, in the middle, and after the last row.
  for (int i = 1; i <= 4; ++i) {
    const QString n = QString::number(i).rightJustified(5, QLatin1Char('0'));
    vendita("03", n, "01/03/2023", "00300", 100, "22", " 22", 22);
    acquisto("03", n, n, "01/03/2023", "00400", 100, "22", " 22", 22);
    corrispettivo("03", "20230301", 100, "22", " 22", 22);
  }
  sospesa("00002", "20230301", 100, 22, QString());
  // One fault per case: the operation and table it hits, how many matching calls succeed first,
  // the status returned, and whether the register should still count as whole. With 4 rows, a
  // count of 4 lets them all through and fails the read that would have found the end.
  struct Caso {
    TipoRegistro tipo;
    const char* operazione;
    const char* tabella;
    int dopo;
    vmx::Status guasto;
    bool intero;
  } casi[] = {
      {TipoRegistro::Vendite, "VmxGet", "iv", 2, vmx::DISCO, false},
      {TipoRegistro::Vendite, "VmxGet", "iv", 0, vmx::OCCUPATO, false},
      {TipoRegistro::Vendite, "VmxBOF", "iv", 0, vmx::OCCUPATO, false},
      {TipoRegistro::Vendite, "VmxGet", "pc", 0, vmx::DISCO, false},    // an account's name
      {TipoRegistro::Vendite, "VmxGet", "civa", 0, vmx::DISCO, false},  // a slot of the VAT table
      {TipoRegistro::Vendite, "VmxGet", "is", 0, vmx::DISCO, true},     // the deferred walk: made up
      {TipoRegistro::Acquisti, "VmxGet", "ia", 3, vmx::RECORD_ERRATO, false},
      {TipoRegistro::Acquisti, "VmxGet", "ia", 1, vmx::DISCO, false},
      {TipoRegistro::Corrispettivi, "VmxGet", "ic", 1, vmx::OCCUPATO, false},
      {TipoRegistro::Corrispettivi, "VmxGet", "ic", 4, vmx::DISCO, false},  // where the end would be read
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.operazione) + " " + c.tabella + " " + std::to_string(c.dopo));
    // The message list lives as long as the test, so it is emptied here; otherwise the checks on
    // the first and last message would see those of the previous case.
    msg.mostrati.clear();
    vmx::guasto_simulato(QLatin1String(c.operazione), QLatin1String(c.tabella), c.guasto, c.dopo);
    iva::EsitoRegistro e;
    const auto pagine = stampa(opzioni(c.tipo, 3, "R"), &e);
    // The fault is removed straight after the print, so that one which was never reached cannot
    // strike in the next case.
    vmx::nessun_guasto();
    // A register cut short still counts as printed; intero is what tells it from a complete one.
    // Only a refusal before printing gives stampato false.
    EXPECT_TRUE(e.stampato);
    EXPECT_EQ(e.intero, c.intero);
    const bool interrotta =
        !msg.mostrati.empty() && msg.mostrati.back().testo == QString::fromUtf8(TESTO_STAMPA_INTERROTTA);
    EXPECT_EQ(interrotta, !c.intero) << (msg.mostrati.empty() ? std::string() : msg.mostrati.back().testo.toStdString());
    if (c.intero) {
      EXPECT_TRUE(msg.mostrati.empty());
      Valuta imposta;
      for (const iva::SlotRegistro& s : e.slot) imposta += s.imposta;
      // Four invoices at 22 each. The deferred one is among them, so its tax has not been lost or
      // counted twice.
      EXPECT_EQ(imposta, Valuta::da_double(88));
      continue;
    }
    // the failure told first, where it happened, then the print cut short
    ASSERT_GE(msg.mostrati.size(), 2u);
    const std::string tabella = c.tabella;
    // Limited to faults in the register's own archive. When an account name or the VAT table
    // cannot be read, the case asks only for the messages and flags checked above.
    if (tabella == "iv" || tabella == "ia" || tabella == "ic") {
      // no row of a month read in part
      Valuta imposta;
      for (const iva::SlotRegistro& s : e.slot) imposta += s.imposta;
      EXPECT_EQ(imposta, Valuta());
      // All rows in this test carry the same date, so finding it anywhere on the pages would mean
      // that a row was printed.
      for (const QStringList& p : pagine)
        for (const QString& l : p) EXPECT_FALSE(l.contains(QStringLiteral("01/03/2023"))) << l.toStdString();
    }
  }
}

TEST_F(RegistriIva, UnImportoLungoRestaIntero) {
  vendita("03", "00001", "01/03/2023", "00300", 10000000, "22", " 22", 2200000);
  const auto pagine = stampa(opzioni(TipoRegistro::Vendite, 3, "R"));
  // Widths are minimums, not limits: digits are never cut to fit. The taxable amount has 11
  // characters in a 10-wide column and pushes the rest one place right, while tax and total
  // exactly fill their 10 and 11, which leaves no blank between the figures.
  EXPECT_EQ(pagine.at(0).at(10).toStdString(),
            (sp(16) + CLIENTE + "10000000,00   222200000,0012200000,00 Iva 22%").toStdString());
}

}  // namespace
}  // namespace tarvo::test
