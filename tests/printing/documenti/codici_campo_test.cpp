/*
 * Checks how a three-digit field code becomes printed text: the code is looked up in the
 * catalogue, resolved against the data of one document, and placed in a row of the character grid.
 * A resolved field fills exactly its catalogue width, by padding or cutting, so that the columns
 * after it stay aligned; a number too wide for its field becomes asterisks, since a cut number
 * would read as another amount. The tests share one sample document and change its current line or
 * single values to reach the edge cases.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/base/numeri.h"
#include "printing/documenti/codici_campo.h"

namespace tarvo::test {
namespace {

using namespace documenti;

QString spazi(int n) { return QString(n, QLatin1Char(' ')); }

// A document printed at its second line: an article line between a "**"
// text line and a "*" line, with the account, totals and transport texts.
DatiStampa dati_esempio() {
  // The values are picked for their edges: a price of ten digits overflows its fields, 12.5 and
  // 1234.5 sit on a rounding half, and a taxable amount of 0.4 vanishes in a whole-number mask.
  // Destination 7 has a name but the document's destination stays 0, so that name must not print
  // until a test selects it.
  DatiStampa d;
  d.azienda.ragione_sociale = QStringLiteral("Prova srl");
  d.conto.ragione_sociale = QStringLiteral("Bianchi spa");
  d.conto.destinazione_nome[7] = QStringLiteral("Magazzino sette");
  d.anno = QStringLiteral("2013");
  d.numero_documento = QStringLiteral("00012");
  d.data_documento = QStringLiteral("05/03/2013");
  d.pagina_documento = 3;
  RecDocumento& doc = d.documento;
  doc.codice_riga[1] = QStringLiteral("**");
  doc.descrizione_riga[1] = QStringLiteral("Nota di consegna");
  doc.quantita_riga[1] = 2;
  doc.codice_riga[2] = QStringLiteral("ART-0001-LUNGO");
  doc.descrizione_riga[2] = QStringLiteral("Vite a testa esagonale zincata M8");
  doc.quantita_riga[2] = 12.5;
  doc.prezzo_riga[2] = 1234567890;
  doc.importo_riga[2] = 1234.5;
  doc.sconto1_riga[2] = -10;
  doc.sconto2_riga[2] = 5;
  doc.codiva_riga[2] = QStringLiteral("22");
  doc.codice_riga[3] = QStringLiteral("*");
  doc.sconto1_riga[3] = 100;
  doc.sconto2_riga[3] = -100;
  doc.tipo_pagamento = QStringLiteral("Contanti");
  d.articolo.descrizione_aggiuntiva = QStringLiteral("Aggiuntiva dell'articolo");
  d.articolo.unita_misura = QStringLiteral("pz");
  d.riepilogo[1].codice = QStringLiteral("22");
  d.riepilogo[1].aliquota = 22;
  d.riepilogo[1].imponibile = Valuta::da_double(1234.5);
  d.riepilogo[1].imposta = Valuta::da_double(271.59);
  d.riepilogo[2].codice = QStringLiteral("4");
  d.riepilogo[2].aliquota = 4.5;
  d.riepilogo[2].imponibile = Valuta::da_double(0.4);
  d.totale_documento = Valuta::da_double(1936.27);
  // Lines count from 1; this is the one the line codes read.
  d.riga = 2;
  return d;
}

// Resolves a code given as a number, padding it to the three digits the lookup wants: 6 is sought
// as "006". An unknown code fails the test and gives an empty text, so the remaining cases still
// run.
QString campo_di(int codice, const DatiStampa& d) {
  const CodiceCampo* c = trova_codice(QStringLiteral("%1").arg(codice, 3, 10, QLatin1Char('0')));
  EXPECT_NE(c, nullptr) << codice;
  return c ? risolvi_codice(*c, d) : QString();
}

TEST(CodiciCampo, TheCatalogueHoldsTheCodesTheResolutionKnowsWithTheirWidths) {
  const auto& cat = catalogo_codici();
  EXPECT_EQ(cat.size(), 159u);
  // insert() reports false for a code already there, which catches duplicates.
  std::set<int> codici;
  int elencati = 0;
  for (const CodiceCampo& c : cat) {
    EXPECT_TRUE(codici.insert(c.codice).second) << c.codice;
    // A placeholder such as "[001]" itself takes five columns of the row, so no field can be
    // narrower.
    EXPECT_GE(c.larghezza, 5) << c.codice;
    if (!c.etichetta.isEmpty()) ++elencati;
  }
  // The other 20 of the 159 have an empty label, yet can still be looked up.
  EXPECT_EQ(elencati, 139) << "the codes the designers list";
  // Gaps in the numbering: a code between two known ones is not taken for a neighbour.
  for (int senza : {5, 8, 9, 18, 23, 27, 44, 166, 170, 173, 184, 195, 218, 222})
    EXPECT_EQ(trova_codice(QStringLiteral("%1").arg(senza, 3, 10, QLatin1Char('0'))), nullptr) << senza;
  // Only exactly three digits make a code; nothing is trimmed or padded by the lookup.
  for (const char* non_codice : {"", "01", "0010", "a01", " 01"})
    EXPECT_EQ(trova_codice(QLatin1String(non_codice)), nullptr) << non_codice;
  // The same code has two widths, one for the character grid and one for graphic layouts.
  const CodiceCampo* pagina = trova_codice(QStringLiteral("010"));
  ASSERT_NE(pagina, nullptr);
  EXPECT_EQ(pagina->larghezza, 5);
  EXPECT_EQ(pagina->larghezza_grafica, 3);
  EXPECT_EQ(trova_codice(QStringLiteral("138"))->etichetta, QStringLiteral("Importo iva 1° formato nnn.nnn.nnn,00"));
  EXPECT_EQ(trova_codice(QStringLiteral("150"))->etichetta, QStringLiteral("Importo iva 5° formato nnn.nnn.nnn,00"));
  EXPECT_EQ(trova_codice(QStringLiteral("121"))->larghezza, 14);
  EXPECT_EQ(trova_codice(QStringLiteral("122"))->larghezza, 11);
}

TEST(CodiciCampo, EachCodeWritesExactlyItsWidth) {
  DatiStampa d = dati_esempio();
  // 0 lies before the first line and 401 far past the last one filled: the width must hold there
  // too.
  for (int riga : {0, 1, 2, 3, 401}) {
    d.riga = riga;
    for (const CodiceCampo& c : catalogo_codici())
      EXPECT_EQ(risolvi_codice(c, d).size(), c.larghezza) << c.codice << " line " << riga;
  }
}

TEST(CodiciCampo, FieldsOfTheCurrentLineAndOfTheDocument) {
  const DatiStampa d = dati_esempio();
  // Whole-number codes round halves away from zero: a quantity of 12.5 gives 13 by code 57 and
  // 1234.5 gives 1235 by code 70. Code 164 instead drops the decimals: "BC" is 12, as "BC,FA" is
  // 12,50 by code 165. Amounts use a decimal comma, but VAT rates keep a point, as in "4.5".
  // "00012" loses its leading zeros, and code 221 adds the year to it. Each expected text includes
  // its blanks, so the side on which a field is padded is checked as well.
  struct Caso {
    int codice;
    QString atteso;
  } casi[] = {
      {1, QStringLiteral("Prova srl") + spazi(31)},
      {6, QStringLiteral("12   ")},
      {221, QStringLiteral("12/2013   ")},
      {7, QStringLiteral("05/03/2013")},
      {10, QStringLiteral(" 3   ")},
      {45, QStringLiteral("ART-0001-LUNG")},  // cut to its 13 columns
      {46, QStringLiteral("ART-000")},
      {48, QStringLiteral("Vite a testa esagonale zincata")},
      {185, QStringLiteral("Vite a testa esagona")},
      {49, QStringLiteral("Aggiuntiva dell'articolo") + spazi(6)},
      {186, QStringLiteral("Aggiuntiva")},
      {56, QStringLiteral("pz   ")},
      {57, QStringLiteral("    13")},
      {58, QStringLiteral("     13")},
      {59, QStringLiteral("    12,50")},
      {60, QStringLiteral("  12,50")},
      {61, QStringLiteral("*********")},  // 1234567890 never prints cut
      {62, QStringLiteral("***********")},
      {65, QStringLiteral("************")},  // "1234567890,00" is 13 characters
      {70, QStringLiteral("       1235")},
      {72, QStringLiteral("      1.235")},
      {75, QStringLiteral("    1.234,50")},
      {68, QStringLiteral("-10 +5")},
      {69, QStringLiteral("-10 +5   ")},
      {76, QStringLiteral("22   ")},
      {106, QStringLiteral("22   ")},
      {111, QStringLiteral("   22")},
      {112, QStringLiteral("  4.5")},
      {113, spazi(5)},
      {123, QStringLiteral("      1.234,50")},
      {124, spazi(14)},  // a taxable amount of 0.40 by "##,###,###,###"
      {126, QStringLiteral("          0,40")},
      {127, spazi(14)},
      {138, QStringLiteral("        271,59")},
      {164, QStringLiteral("BC    ")},
      {165, QStringLiteral("BC,FA    ")},
      {188, QStringLiteral("         1,00")},
      {189, QStringLiteral("Contanti") + spazi(12)},
      {20, spazi(30)},  // destination 0: the account's own address
      {24, spazi(30)},
      {162, QStringLiteral("0    ")},
      {163, spazi(10)},
      {172, spazi(6)},
      {193, spazi(9)},
  };
  for (const Caso& c : casi) EXPECT_EQ(campo_di(c.codice, d), c.atteso) << c.codice;
}

TEST(CodiciCampo, LinesWithoutArticleWriteTheirTextsAndNumbersOnly) {
  DatiStampa d = dati_esempio();
  d.riga = 1;  // a "**" line; the buffer still holds an article
  // These codes would otherwise print the article of another line. They still fill their width,
  // hence trimmed().
  for (int codice : {45, 46, 47, 49, 50, 51, 52, 53, 54, 55, 56, 76, 186, 187})
    EXPECT_EQ(campo_di(codice, d).trimmed(), QString()) << codice;
  EXPECT_EQ(campo_di(48, d).trimmed(), QStringLiteral("Nota di consegna"));
  EXPECT_EQ(campo_di(57, d), QStringLiteral("     2"));
  d.riga = 3;  // a "*" line with discounts too large for their three columns
  // Each discount has three columns, sign included: "+100" needs four, so all six turn to
  // asterisks.
  EXPECT_EQ(campo_di(68, d), QStringLiteral("******"));
  EXPECT_EQ(campo_di(57, d), spazi(6)) << "quantity 0";
  EXPECT_EQ(campo_di(165, d), spazi(9));
}

TEST(CodiciCampo, DestinationTransportAndWithholding) {
  DatiStampa d = dati_esempio();
  // The document's number selects the entry of the account's destinations; 31 prints blanks just
  // as 0 does.
  d.documento.destinazione = 7;
  EXPECT_EQ(campo_di(20, d), QStringLiteral("Magazzino sette") + spazi(15));
  d.documento.destinazione = 31;
  EXPECT_EQ(campo_di(20, d), spazi(30));

  // Underscores are the blanks of an input mask. A date with any left in day and month counts as
  // empty, even with its year filled in: "__/__/2013" prints ten blanks.
  struct Caso {
    const char* data;
    const char* ora;
    QString data_attesa;
    QString ora_attesa;
  } trasporti[] = {
      {"12/03/2013", "10.30", QStringLiteral("12/03/2013"), QStringLiteral("10.30")},
      {"", "", spazi(10), spazi(5)},
      {"   ", "__.__", spazi(10), spazi(5)},
      {"__/__/2013", "", spazi(10), spazi(5)},
  };
  for (const Caso& c : trasporti) {
    d.trasporto.trasp_data = QLatin1String(c.data);
    d.trasporto.trasp_ora = QLatin1String(c.ora);
    EXPECT_EQ(campo_di(158, d), c.data_attesa) << c.data;
    EXPECT_EQ(campo_di(159, d), c.ora_attesa) << c.ora;
  }

  // Code 219 prints the amount computed for the document, code 220 the rate, without decimals when
  // it is whole. Both depend on the flag, cleared further down.
  d.documento.flag_ritenuta = 1;
  d.documento.importo_ritenuta = 20;
  d.documento.aliquota_ritenuta = 20;
  d.ritenuta_documento = Valuta::da_double(20);
  EXPECT_EQ(campo_di(219, d), QStringLiteral("         20,00"));
  EXPECT_EQ(campo_di(220, d), QStringLiteral("20   "));
  d.documento.aliquota_ritenuta = 4.5;
  EXPECT_EQ(campo_di(220, d), QStringLiteral("4.5  "));
  // Amounts left in a document without withholding print nothing, as the
  // total does not count them.
  d.documento.flag_ritenuta = 0;
  d.ritenuta_documento = Valuta();
  EXPECT_EQ(campo_di(219, d), spazi(14));
  EXPECT_EQ(campo_di(220, d), spazi(5));

  // Codes 162 and 163 read entry 4. The date is stored as year, month, day and printed the other
  // way round.
  d.documento.numero[4] = QStringLiteral("00031");
  d.documento.data[4] = QStringLiteral("20130301");
  EXPECT_EQ(campo_di(162, d), QStringLiteral("31   "));
  EXPECT_EQ(campo_di(163, d), QStringLiteral("01/03/2013"));
  d.numero_documento.clear();
  // An empty document number leaves blanks, whereas code 162 prints "0" when its own number is
  // empty.
  EXPECT_EQ(campo_di(6, d), spazi(5));
}

TEST(CodiciCampo, TotalsByMaskFromTheirExactValue) {
  DatiStampa d = dati_esempio();
  struct Caso {
    double totale;
    int codice;
    QString atteso;
  } casi[] = {
      {1234567.891, 100, QStringLiteral("  1.234.567,89")},
      {0.5, 100, QStringLiteral("          0,50")},
      {1234.5, 99, QStringLiteral("         1.235")},
      {0.4, 99, spazi(14)},
      {-1234.5, 100, QStringLiteral("     -1.234,50")},
      {1234567890, 100, QStringLiteral("**************")},  // 1.234.567.890,00 never prints cut
      {123456789.99, 100, QStringLiteral("123.456.789,99")},
  };
  for (const Caso& c : casi) {
    d.totale_documento = Valuta::da_double(c.totale);
    EXPECT_EQ(campo_di(c.codice, d), c.atteso) << c.totale;
  }
  // Three taxable amounts summed exactly: 329.50, so a whole-number mask
  // rounds it up.
  d.totale_imponibile = Valuta::da_double(196.63) + Valuta::da_double(102.78) + Valuta::da_double(30.09);
  EXPECT_EQ(campo_di(96, d), QStringLiteral("        329,50"));
  // A sum even slightly below 329.50 would print 329 here, while code 96 would still show 329,50.
  EXPECT_EQ(campo_di(95, d), QStringLiteral("           330"));
}

TEST(CodiciCampo, MasksWriteDecimalTexts) {
  // Numbers come as text with a decimal point. Thousands are grouped only if the mask has a comma:
  // 1234.5 gives "1234,50" by "#####0.00". A mask of "#" alone writes nothing for a value that
  // rounds to 0, while a "0" forces the digit. Halves go away from zero, so -2.5 gives -3, and
  // -0.004 loses its sign with its digits. A result longer than the mask comes out whole:
  // asterisks are not made here. Text that is not a plain decimal, such as "1e3" or "12,5", gives
  // an empty result.
  struct Caso {
    const char* numero;
    const char* maschera;
    const char* atteso;
  } casi[] = {
      {"1234567.891", "###,###,##0.00", "1.234.567,89"},
      {"0.5", "###,###,##0.00", "0,50"},
      {"1234.5", "##,###,###,###", "1.235"},
      {"1234.5", "#####0.00", "1234,50"},
      {"1234.5", "###,###", "1.235"},
      {"1234.5", "####0.000", "1234,500"},
      {"0.4", "######", ""},
      {"329.50", "###", "330"},
      {"329.4999", "###", "329"},
      {"-0.004", "##0.00", "0,00"},
      {"-2.5", "#", "-3"},
      {"99999999999.995", "###,###,##0.00", "100.000.000.000,00"},
      {"", "###", ""},
      {"1e3", "###", ""},
      {"12,5", "###", ""},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(formatta_decimale(QLatin1String(c.numero), QLatin1String(c.maschera)), QLatin1String(c.atteso))
        << c.numero << " " << c.maschera;
}

TEST(CodiciCampo, RowsAreBuiltColumnByColumn) {
  DatiStampa d = dati_esempio();
  // "[001]" and 35 blanks make the 40 columns of that field, so "n." follows it directly: the
  // value overwrites the blanks after its placeholder.
  const QString esempio = QStringLiteral("[001]") + spazi(35) + QStringLiteral("n.[006]");
  EXPECT_EQ(riga_griglia(esempio, 60, d), QStringLiteral("Prova srl") + spazi(31) + QStringLiteral("n.12   "));
  // When no known code follows, only the "[" is dropped and the rest is copied as text, a stray
  // "]" included.
  EXPECT_EQ(riga_griglia(QStringLiteral("a[999]b"), 60, d), QStringLiteral("a999]b"));
  EXPECT_EQ(riga_griglia(QStringLiteral("fine["), 60, d), QStringLiteral("fine"));
  EXPECT_EQ(riga_griglia(QStringLiteral("[01]x"), 60, d), QStringLiteral("01]x"));
  // A short row is not padded to the width; a long one is cut to it.
  EXPECT_EQ(riga_griglia(QStringLiteral("corta"), 60, d), QStringLiteral("corta"));
  EXPECT_EQ(riga_griglia(QStringLiteral("abcdefghij"), 4, d), QStringLiteral("abcd"));
  // A field that reaches past the width is cut with the line.
  EXPECT_EQ(riga_griglia(QStringLiteral("ab[001]"), 8, d), QStringLiteral("abProva "));
  // The text after an empty transport date or time starts in the same column.
  d.trasporto.trasp_data = QStringLiteral("__/__/2013");
  d.trasporto.trasp_ora = QStringLiteral("10.30");
  // The date takes 10 columns, its placeholder and five blanks, so the first bar stays in column
  // 11 though the date prints empty.
  EXPECT_EQ(riga_griglia(QStringLiteral("[158]     |[159]|"), 60, d), spazi(10) + QStringLiteral("|10.30|"));
  d.documento.tipo_pagamento = QStringLiteral("Bonifico");
  EXPECT_EQ(riga_griglia(QStringLiteral("[189]") + spazi(15) + QStringLiteral("x"), 60, d), QStringLiteral("Bonifico") + spazi(12) + QStringLiteral("x"));
}

TEST(CodiciCampo, QuantityInLettersUsesTenDifferentLetters) {
  std::set<QChar> lettere;
  for (int cifra = 0; cifra <= 9; ++cifra) {
    // Adding 10 puts the digit under test second, behind a constant 1: for 7 the text stands for
    // "17,00". Ten distinct letters in the set mean that a quantity can be read back without
    // doubt.
    const QString t = quantita_in_lettere(cifra + 10.0);  // "1d,00" in letters
    ASSERT_EQ(t.size(), 5);
    lettere.insert(t.at(1));
    EXPECT_TRUE(t.at(1).isUpper());
  }
  EXPECT_EQ(lettere.size(), 10u);
  // Zero gives no letters at all, and the sign is lost: -3 reads as 3.
  EXPECT_EQ(quantita_in_lettere(0), QString());
  EXPECT_EQ(quantita_in_lettere(-3), quantita_in_lettere(3));
}

}  // namespace
}  // namespace tarvo::test
