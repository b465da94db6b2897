/*
 * Checks the arithmetic and row handling of a sales document held in a ModelloDocumento. Each test
 * fills a fresh model with three VAT slots, or a bare one, passes rows through imposta_riga or
 * writes the fields directly, and reads the results back from the same model. Setting a row also
 * recomputes the totals, so discount and withholding must be in place beforehand, or calcola1 must
 * be called afterwards. Expected figures are typed to the cent, because the cases turn on whether
 * a step rounds or cuts.
 */
#include <gtest/gtest.h>

#include "documents/modello_documento.h"
#include "support/scripted.h"

namespace tarvo::test {
namespace {

using namespace documenti;

// A model with three VAT slots: "22" at 22 %, "10" at 10 %, "E" exempt.
ModelloDocumento modello(int tipo = TIPO_FATTURA) {
  // The exempt slot gets a code but no rate, so its zero tax rests on the default value of
  // iva_aliquota. Slots 3 and 4 stay unset, which shows that slots need not be contiguous.
  ModelloDocumento m;
  m.tipo_documento = tipo;
  m.iva_codice[1] = "22";
  m.iva_aliquota[1] = Valuta::da_double(22);
  m.iva_codice[2] = "10";
  m.iva_aliquota[2] = Valuta::da_double(10);
  m.iva_codice[5] = "E";
  return m;
}

// The amount is left at its default, so the model computes it from quantity, price and discounts.
// A test that needs a typed amount sets importo on the returned row.
RigaDocumento articolo(double q, double p, const QString& iva = "22", int16_t s1 = 0, int16_t s2 = 0,
                       int16_t s3 = 0) {
  RigaDocumento v;
  v.codice = "A";
  v.quantita = q;
  v.prezzo = p;
  v.sconto1 = s1;
  v.sconto2 = s2;
  v.sconto3 = s3;
  v.codiva = iva;
  return v;
}

TEST(RigheDocumento, RowAmountAppliesThePercentagesInTurnAndRoundsHalfUpOnTheExactValue) {
  // The discounts are signed percentages applied one after the other: -10 lowers 30 to 27, -5
  // lowers that to 25.65, and +2 raises it to 26.163, stored as 26.16.
  struct Caso {
    double q, p;
    int16_t s1, s2, s3;
    double typed;
    double atteso;
  } casi[] = {
      {3, 10, -10, -5, 2, 0, 26.16},  // 30.0000, 27.0000, 25.6500, 26.1630
      {4.5, 0.35, 0, 0, 0, 0, 1.58},  // 1.5750 exactly: the half cent goes up
      {1, -1.234, 0, 0, 0, 0, -1.23},
      {1, -1.236, 0, 0, 0, 0, -1.24},
      {1, 0.125, 0, 0, 0, 0, 0.13},
      {1, -1.235, 0, 0, 0, 0, -1.23},  // halves towards plus infinity
      {0, 0, 0, 0, 0, 12.345, 12.35},  // a typed amount is kept, rounded
      {2, 0, 0, 0, 0, 12.345, 0},      // a quantity makes it computed
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.q << " x " << c.p);
    // A new model for each case keeps the goods total equal to the single row, so both can be
    // compared with the same figure.
    ModelloDocumento m = modello();
    RigaDocumento v = articolo(c.q, c.p, "22", c.s1, c.s2, c.s3);
    // Set in every case, not just for quantity 0: the last case shows that 12.345 gives way to 2 x
    // 0 as soon as a quantity is present.
    v.importo = c.typed;
    ASSERT_TRUE(imposta_riga(m, 7, v));
    EXPECT_DOUBLE_EQ(m.riga_importo[7], c.atteso);
    EXPECT_DOUBLE_EQ(m.totale_merce, c.atteso);
  }
}

TEST(RigheDocumento, TotalsWithCashDiscountVatAndWithholding) {
  MessaggiScriptati msg;
  {
    // 99.99 less 3 %: 96.9903 cut to 96.99, VAT 21.34; the goods total stays.
    ModelloDocumento m = modello();
    // The discount goes in before the row, since imposta_riga computes the totals. VAT is taken on
    // the reduced base: 22 % of 96.99 is 21.3378, rounded to 21.34, and 96.99 + 21.34 gives
    // 118.33.
    m.sconto_cassa = 3;
    ASSERT_TRUE(imposta_riga(m, 1, articolo(1, 99.99)));
    EXPECT_DOUBLE_EQ(m.totale_merce, 99.99);
    EXPECT_EQ(m.iva_imponibile[1], Valuta::da_double(96.99));
    EXPECT_EQ(m.iva_imposta[1], Valuta::da_double(21.34));
    EXPECT_DOUBLE_EQ(m.totale_documento, 118.33);
  }
  {
    ModelloDocumento m = modello();
    m.sconto_cassa = 2;
    ASSERT_TRUE(imposta_riga(m, 1, articolo(1, 100.01)));
    // Rounding would give 98.01 here, so this case tells a cut from a rounding, which 96.9903
    // above cannot do.
    EXPECT_EQ(m.iva_imponibile[1], Valuta::da_double(98.00));  // 98.0098 cut down
  }
  {
    ModelloDocumento m = modello();
    // The VAT code picks the slot, not the row number: row 1 lands in slot 2. Its tax is 1.005, a
    // half cent that goes up to 1.01.
    ASSERT_TRUE(imposta_riga(m, 1, articolo(1, 10.05, "10")));
    ASSERT_TRUE(imposta_riga(m, 2, articolo(1, 100, "22")));
    EXPECT_EQ(m.iva_imposta[2], Valuta::da_double(1.01));
    EXPECT_EQ(m.iva_imposta[1], Valuta::da_double(22.00));
    EXPECT_DOUBLE_EQ(m.totale_imponibile, 110.05);
    EXPECT_DOUBLE_EQ(m.totale_imposta, 23.01);
    EXPECT_DOUBLE_EQ(m.totale_documento, 133.06);
  }
  {
    // Withholding 20 % of 1,234.56 exempt: 246.912 to 246.91.
    ModelloDocumento m = modello();
    m.ritenuta = true;
    m.aliquota_ritenuta = 20;
    ASSERT_TRUE(imposta_riga(m, 1, articolo(1, 1234.56, "E")));
    EXPECT_EQ(m.importo_ritenuta, Valuta::da_double(246.91));
    EXPECT_DOUBLE_EQ(m.totale_documento, 987.65);
    // Clearing the flag alone changes nothing until calcola1 runs. The recomputation must also
    // empty the old 246.91, or the total would stay reduced.
    m.ritenuta = false;
    calcola1(m);
    EXPECT_EQ(m.importo_ritenuta, Valuta());
    EXPECT_DOUBLE_EQ(m.totale_documento, 1234.56);
  }
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST(RigheDocumento, ARowInNoSlotCountsOnlyInTheGoodsTotal) {
  ModelloDocumento m = modello();
  ASSERT_TRUE(imposta_riga(m, 1, articolo(1, 50, "22")));
  ASSERT_TRUE(imposta_riga(m, 2, articolo(1, 30, "")));
  ASSERT_TRUE(imposta_riga(m, 3, articolo(1, 20, "XX")));
  ASSERT_TRUE(imposta_riga(m, 4, articolo(1, 5, "e")));  // the match is exact: "e" is not "E"
  // Goods are 50 + 30 + 20 + 5 = 105, but only the 50 found in slot 1 is taxed, so the document
  // comes to 50 + 11 = 61.
  EXPECT_DOUBLE_EQ(m.totale_merce, 105);
  EXPECT_DOUBLE_EQ(m.totale_imponibile, 50);
  EXPECT_DOUBLE_EQ(m.totale_documento, 61);
}

TEST(RigheDocumento, VatInclusiveSplitMovesTheCentThatMakesTheVatRight) {
  // The net is cut to the cent and the VAT takes the remainder, so the two add up to the gross.
  // For 1.30 the net is 1.0655, cut to 1.06. Its rounded tax of 0.23 would make 1.29, and a net of
  // 1.07 with 0.24 would make 1.31, so the VAT becomes 0.24.
  struct Caso {
    double lordo, imponibile, imposta;
  } casi[] = {{122.00, 100.00, 22.00}, {1.30, 1.06, 0.24}, {10.06, 8.24, 1.82}, {0.08, 0.06, 0.02}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.lordo);
    ModelloDocumento m = modello(TIPO_SCARICO_INTERNO);
    ASSERT_TRUE(imposta_riga(m, 1, articolo(1, c.lordo)));
    EXPECT_EQ(m.iva_imponibile[1], Valuta::da_double(c.imponibile));
    EXPECT_EQ(m.iva_imposta[1], Valuta::da_double(c.imposta));
    EXPECT_DOUBLE_EQ(m.totale_documento, c.lordo);
    // The cash discount's recomputation keeps the unload VAT-inclusive.
    calcola1(m);
    EXPECT_DOUBLE_EQ(m.totale_documento, c.lordo);
    EXPECT_EQ(m.iva_imponibile[1], Valuta::da_double(c.imponibile));
  }
  // The explicit VAT-inclusive call on another type splits too.
  ModelloDocumento m = modello();
  // The fields are written directly because imposta_riga on an invoice would take 122 as a price
  // without VAT and add 22 % to it.
  m.riga_quantita[1] = 1;
  m.riga_prezzo[1] = 122;
  m.riga_codice[1] = "A";
  m.riga_codiva[1] = "22";
  ASSERT_TRUE(calcola_riga_ivata(m, 1));
  EXPECT_DOUBLE_EQ(m.totale_documento, 122);
}

TEST(RigheDocumento, NetOfVatIsCutToTheCent) {
  // The cut goes downwards, not towards zero: 10 / 1.22 = 8.1967 gives 8.19, while -10 gives
  // -8.20. A gross of one cent leaves a net of 0.
  struct Caso {
    double lordo, aliquota, netto;
  } casi[] = {{122, 22, 100},  {10, 22, 8.19},   {9.99, 22, 8.18}, {-10, 22, -8.20},
              {7.77, 0, 7.77}, {0.01, 22, 0},    {100, 4, 96.15},  {1, 10, 0.90}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.lordo << " al " << c.aliquota);
    EXPECT_EQ(netto_iva(Valuta::da_double(c.lordo), Valuta::da_double(c.aliquota)), Valuta::da_double(c.netto));
  }
  // At -100 % the divisor 1 + rate / 100 is zero and beyond that it is negative, so no net exists
  // and the result must be marked invalid.
  for (double aliquota : {-100.0, -150.0})
    EXPECT_FALSE(netto_iva(Valuta::da_double(10), Valuta::da_double(aliquota)).valida());
  EXPECT_FALSE(netto_iva(Valuta::non_valida(), Valuta::da_double(22)).valida());
}

TEST(RigheDocumento, AnAmountBeyondTheRowRangeIsRefusedAndTheRowKeepsItsValues) {
  MessaggiScriptati msg;
  // The range is not symmetric: it runs from -99999999999.99 to 99999999999.00. The first two
  // cases lie one cent outside it, and the last product exceeds what a double can hold and becomes
  // infinite.
  struct Caso {
    double q, p;
  } casi[] = {{1, 99999999999.01}, {1, -100000000000.0}, {1e9, 1e9}, {1e300, 1e10}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.q << " x " << c.p);
    msg.mostrati.clear();
    ModelloDocumento m = modello();
    // A good row comes first, so that a refusal has something to preserve: 2 x 5 = 10, with VAT
    // 12.20. A refused row must leave both the row and the totals as they were.
    ASSERT_TRUE(imposta_riga(m, 3, articolo(2, 5)));
    EXPECT_FALSE(imposta_riga(m, 3, articolo(c.q, c.p)));
    EXPECT_DOUBLE_EQ(m.riga_quantita[3], 2);
    EXPECT_DOUBLE_EQ(m.riga_prezzo[3], 5);
    EXPECT_DOUBLE_EQ(m.riga_importo[3], 10);
    EXPECT_DOUBLE_EQ(m.totale_documento, 12.2);
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, "Importo della riga fuori dai limiti consentiti");
    EXPECT_EQ(msg.mostrati[0].stile, 48);
    EXPECT_EQ(msg.mostrati[0].titolo, "Errore");
  }
  // The ends of the range are accepted.
  ModelloDocumento m = modello();
  EXPECT_TRUE(imposta_riga(m, 1, articolo(1, 99999999999.00)));
  EXPECT_TRUE(imposta_riga(m, 2, articolo(1, -99999999999.99)));
}

TEST(RigheDocumento, InsertOpensARowAndLosesRowHundred) {
  ModelloDocumento m = modello();
  // Every row carries its own number, so after the insertion a code tells which row it came from.
  for (int r = 97; r <= 100; ++r) {
    m.riga_codice[r] = QString::number(r);
    m.riga_movimento[r] = QStringLiteral("M%1").arg(r);
  }
  // Position 0 means no insertion point, and the call must leave the codes as they were.
  m.riga_inserimento = 0;
  ModelloDocumento prima = m;
  inserisci_riga(m);
  EXPECT_EQ(m.riga_codice, prima.riga_codice);

  // Opening row 99 pushes the old 99 to 100. The old 100 has nowhere to go and is dropped.
  m.riga_inserimento = 99;
  inserisci_riga(m);
  EXPECT_EQ(m.riga_codice[98], "98");
  EXPECT_EQ(m.riga_codice[99], "");
  EXPECT_EQ(m.riga_codice[100], "99");
  EXPECT_EQ(m.riga_movimento[99], "M99");  // movement keys stay in place
  EXPECT_EQ(m.riga_movimento[100], "M100");
}

TEST(RigheDocumento, PartyClearingLeavesTheNeutralCustomer) {
  ModelloDocumento m;
  m.parte.ragione_sociale = "Rossi";
  m.parte.listino = 4;
  m.parte.sconto1 = -5;
  m.parte.proponi_sconti = 0;
  m.parte.destinazione_nome[3] = "Magazzino";
  m.parte.saldo_finale = 7;
  // Clearing does not zero everything: proponi_sconti goes to 1 and saldo_finale survives.
  azzera_pc_lettura(m);
  EXPECT_EQ(m.parte.ragione_sociale, "");
  EXPECT_EQ(m.parte.listino, 0);
  EXPECT_EQ(m.parte.sconto1, 0);
  EXPECT_EQ(m.parte.proponi_sconti, 1);
  EXPECT_EQ(m.parte.destinazione_nome[3], "");
  EXPECT_EQ(m.parte.saldo_finale, 7);
}

TEST(RigheDocumento, GridShowsFifteenRowsFromTheScrollPosition) {
  ModelloDocumento m = modello();
  m.riga_codice[86] = "X";
  m.riga_sconto1[86] = -10;
  m.riga_sconto2[86] = 5;
  // 86 is the last position from which fifteen rows fit, as 86 + 14 = 100. Discounts are shown
  // with an explicit sign and zero as blank.
  const auto g = visual(m, 86);
  EXPECT_EQ(g[0].prog, 86);
  EXPECT_EQ(g[14].prog, 100);
  EXPECT_EQ(g[0].codice, "X");
  EXPECT_EQ(g[0].sconto1, "-10");
  EXPECT_EQ(g[0].sconto2, "+5");
  EXPECT_EQ(g[0].sconto3, "");
  const auto h = visual(m, 1);
  EXPECT_EQ(h[0].prog, 1);
  EXPECT_EQ(h[14].prog, 15);
}

TEST(RigheDocumento, SortByCodeKeepsContinuationRowsWithTheirArticle) {
  ModelloDocumento m = modello();
  // Codes compare as text by character: "10" precedes "9" and "B" precedes "a". The two "9" rows
  // keep their order, and "**" travels with the "A" above it.
  const char* codici[] = {"B", "a", "10", "9", "A", "**", "", "9"};
  for (int r = 1; r <= 8; ++r) {
    m.riga_codice[r] = codici[r - 1];
    m.riga_descrizione[r] = QStringLiteral("d%1").arg(r);
    m.riga_movimento[r] = QStringLiteral("M%1").arg(r);
  }
  m.riga_codice[10] = "0";  // after an empty row
  m.scorrimento = 40;
  ordinacodice(m);
  const char* attesi[] = {"0", "10", "9", "9", "A", "**", "B", "a", "", ""};
  const char* descrizioni[] = {"", "d3", "d4", "d8", "d5", "d6", "d1", "d2", "d7", ""};
  for (int r = 1; r <= 10; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(m.riga_codice[r], attesi[r - 1]);
    EXPECT_EQ(m.riga_descrizione[r], descrizioni[r - 1]);
    // Movement keys belong to the position and not to the article, so they must not follow the
    // sorted rows.
    EXPECT_EQ(m.riga_movimento[r], r <= 8 ? QStringLiteral("M%1").arg(r) : QString());
  }
  EXPECT_EQ(m.scorrimento, 1);

  // "**" heading the document sorts as its own code, before digits.
  ModelloDocumento n = modello();
  n.riga_codice[1] = "**";
  n.riga_codice[2] = "Z";
  n.riga_codice[3] = "1";
  ordinacodice(n);
  EXPECT_EQ(n.riga_codice[1], "**");
  EXPECT_EQ(n.riga_codice[2], "1");
  EXPECT_EQ(n.riga_codice[3], "Z");
}

TEST(RigheDocumento, ResetEmptiesTheDocumentAndTheRevisionKeepsTheCashDiscount) {
  // Both runs expect the same outcome except for the cash discount, which the revision keeps at 5
  // and a plain reset brings to 0.
  for (bool revisione : {false, true}) {
    SCOPED_TRACE(revisione);
    ModelloDocumento m = modello();
    ASSERT_TRUE(imposta_riga(m, 1, articolo(1, 10)));
    m.riga_movimento[1] = "00000001";
    m.sconto_cassa = 5;
    m.ritenuta = true;
    m.importo_ritenuta = Valuta::da_double(2);
    m.testata.numero = 12;
    m.testata.data = "05/03/2024";
    m.testata.parte = "Rossi";
    m.testata.colli = 3;
    m.testata.dest_nome[4] = "x";
    m.testata.causale_trasporto = "Vendita";
    m.scorrimento = 20;
    azzeratutto(m, revisione);
    EXPECT_EQ(m.riga_codice[1], "");
    EXPECT_EQ(m.riga_movimento[1], "");
    EXPECT_EQ(m.iva_imponibile[1], Valuta());
    // The VAT table, date, transport reason, withholding flag and document type outlive the reset;
    // the amounts computed from the rows do not.
    EXPECT_EQ(m.iva_codice[1], "22");
    EXPECT_EQ(m.iva_aliquota[1], Valuta::da_double(22));
    EXPECT_EQ(m.importo_ritenuta, Valuta());
    EXPECT_EQ(m.testata.numero, 0);
    EXPECT_EQ(m.testata.parte, "");
    EXPECT_EQ(m.testata.colli, 0);
    EXPECT_EQ(m.testata.dest_nome[4], "");
    EXPECT_EQ(m.scorrimento, 1);
    EXPECT_EQ(m.testata.data, "05/03/2024");
    EXPECT_EQ(m.testata.causale_trasporto, "Vendita");
    EXPECT_TRUE(m.ritenuta);
    EXPECT_EQ(m.tipo_documento, TIPO_FATTURA);
    EXPECT_EQ(m.sconto_cassa, revisione ? 5 : 0);
  }
}

}  // namespace
}  // namespace tarvo::test
