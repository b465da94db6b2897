/*
 * Checks the texts a stored document is shown with: its rows in fixed columns, its totals, its
 * transport data and the name of its party. The tests on rows, totals and transport fill a
 * RecDocumento in memory and compare exact strings, so widths, signs and separators are part of
 * what they fix. The tests on CercaVisualizzazione use the archives: one writes documents and
 * finds them by type and number or by key, the other looks up the account a document names. The
 * type asked for in a search is the index of the slot that holds the number.
 */
#include <gtest/gtest.h>

#include "ambiente_documenti.h"
#include "core/base/globali.h"
#include "documents/visualizzazione_documento.h"
#include "support/scripted.h"

namespace tarvo::test {
namespace {

using namespace documenti;

// The columns expected are 14 for the code, 31 for the description, 9 for the quantity, 12 for the
// price, one blank, 3 for each of the three discounts and 14 for the amount, 90 in all. Row 3 has
// no code and is left out, so row 4 comes back at index 2.
TEST(RigheVisualizzazione, LineRowsByColumn) {
  RecDocumento d;
  d.codice_riga[1] = "A1";
  d.descrizione_riga[1] = "Viti & bulloni";
  d.quantita_riga[1] = 3;
  d.prezzo_riga[1] = 1.5;
  d.sconto1_riga[1] = -5;
  d.sconto2_riga[1] = 10;
  d.importo_riga[1] = 4.28;
  d.codice_riga[2] = "*";
  d.descrizione_riga[2] = "Solo testo";
  d.descrizione_riga[3] = "senza codice: non mostrata";
  d.codice_riga[4] = "B2";
  d.quantita_riga[4] = 1234567.89;
  d.prezzo_riga[4] = 2;
  d.sconto3_riga[4] = 100;
  // The amount is shown as stored, not worked out again: 1234567.89 at a price of 2 could not give
  // this figure.
  d.importo_riga[4] = -12345678.5;
  const QStringList righe = righe_visualizzazione(d, 4);
  ASSERT_EQ(righe.size(), 3);
  // The "&" is doubled after the columns are laid out.
  EXPECT_EQ(righe[0], QString("A1").leftJustified(14) + "Viti && bulloni" + QString(17, ' ') + "     3,00" +
                          "      1,5000" + " " + " -5+10   " + "          4,28");
  EXPECT_EQ(righe[1], QString("*").leftJustified(14) + QString("Solo testo").leftJustified(31) + QString(45, ' '));
  // A number wider than its column is shown whole.
  EXPECT_EQ(righe[2], "B2" + QString(43, ' ') + "1234567,89" + "      2,0000" + " " + QString(6, ' ') + "+100" +
                          "  -12345678,50");
  // The price by the decimals: two for 2 or less, up to five (the row's
  // doubled "&" moves the column one to the right).
  const struct {
    int decimali;
    const char* prezzo;
  } casi[] = {{0, "        1,50"}, {2, "        1,50"}, {3, "       1,500"}, {5, "     1,50000"}, {9, "     1,50000"}};
  for (const auto& c : casi)
    EXPECT_EQ(riga_visualizzazione(d, 1, c.decimali).mid(55, 12), c.prezzo) << c.decimali;
  // The heading is compared with the "*" row because that one keeps the plain 90 characters; the
  // doubled "&" makes the first row 91 and the wide numbers make the last one 92.
  EXPECT_EQ(intestazione_righe_visualizzazione().size(), righe[1].size());
}

TEST(TotaliVisualizzazione, TaxedExemptWithholdingAndExcludedVat) {
  RecDocumento d;
  d.totale_merce = 1234.5;
  d.sconto_cassa = 2;
  // A slot counts as taxable when it also holds a tax amount, so slots 0 and 3 give 1000 + 0.1 =
  // 1.000,10, while slot 7 only enters the total.
  d.imponibile_iva[0] = 1000;
  d.imposta_iva[0] = 220;
  d.imponibile_iva[3] = 0.1;
  d.imposta_iva[3] = 0.01;
  d.imponibile_iva[7] = 234.5;  // exempt
  d.importo_ritenuta = 100;
  d.flag_ritenuta = 1;
  TotaliVisualizzazione t = totali_visualizzazione(d);
  EXPECT_EQ(t.merce, "1.234,50");
  EXPECT_EQ(t.sconto_cassa, "24,69");
  EXPECT_EQ(t.imponibile, "1.000,10");
  EXPECT_EQ(t.iva, "220,01");
  // 1000.10 taxable + 220.01 VAT + 234.50 exempt - 100 withheld = 1354.61. The cash discount, 2%
  // of 1234.5 = 24.69, is shown but not taken off here.
  EXPECT_EQ(t.totale, "1.354,61");
  EXPECT_EQ(t.ritenuta, "100,00");
  EXPECT_TRUE(t.con_ritenuta);
  d.flag_iva_unica = 1;
  d.flag_ritenuta = 2;  // the labels show only for exactly 1; the amount is subtracted anyway
  t = totali_visualizzazione(d);
  EXPECT_EQ(t.iva, "0,00");
  // With the VAT left out the sum is 1000.10 + 234.50 - 100 = 1134.60.
  EXPECT_EQ(t.totale, "1.134,60");
  EXPECT_FALSE(t.con_ritenuta);
  // Only untaxed slots: taxable and VAT 0,00, the total the exempt amounts.
  RecDocumento esente;
  esente.imponibile_iva[0] = 50;
  esente.imponibile_iva[1] = 25.25;
  esente.importo_ritenuta = 5;
  t = totali_visualizzazione(esente);
  EXPECT_EQ(t.imponibile, "0,00");
  EXPECT_EQ(t.iva, "0,00");
  // 50 + 25.25 - 5 = 70.25: the withholding is subtracted even though its flag was not set.
  EXPECT_EQ(t.totale, "70,25");
}

TEST(TrasportoVisualizzazione, WordsAndEmptyValues) {
  RecDocumento d;
  d.porto = 2;
  d.trasporto_mezzo = 2;
  d.vettore_nome = "Rapida";
  d.colli = 12;
  d.peso_netto = 1234.56;
  // With one decimal this weight rounds to 0,0, and a zero weight is shown as an empty text.
  d.peso_lordo = 0.04;
  d.data_trasporto = "20120305";
  d.ora_trasporto = "10.30";
  TrasportoVisualizzazione t = trasporto_visualizzazione(d);
  EXPECT_EQ(t.porto, "Assegnato");
  EXPECT_EQ(t.mezzo, "Vettore");
  EXPECT_EQ(t.vettore, "Rapida");
  EXPECT_EQ(t.colli, "12");
  EXPECT_EQ(t.peso_netto, "1.234,6");
  EXPECT_EQ(t.peso_lordo, "");
  EXPECT_EQ(t.data, "05/03/2012");
  EXPECT_EQ(t.ora, "10.30");
  d.porto = 1;
  d.trasporto_mezzo = 1;  // the carrier shows only for "Vettore"
  d.colli = 0;
  // An empty date, one of underscores and one of blanks must all be shown as no date. The
  // carrier's name is still in the record here, so its empty text comes from the means of
  // transport alone.
  for (const char* data : {"", "________", "        "}) {
    d.data_trasporto = data;
    d.ora_trasporto = "__.__";
    t = trasporto_visualizzazione(d);
    EXPECT_EQ(t.porto, "Franco");
    EXPECT_EQ(t.mezzo, "Mittente");
    EXPECT_EQ(t.vettore, "");
    EXPECT_EQ(t.colli, "");
    EXPECT_EQ(t.data, "") << data;
    EXPECT_EQ(t.ora, "");
  }
  d.trasporto_mezzo = 3;
  d.porto = 0;
  EXPECT_EQ(trasporto_visualizzazione(d).mezzo, "Destinatario");
  EXPECT_EQ(trasporto_visualizzazione(d).porto, "");
}

class CercaVisualizzazione : public ArchiviDocumenti {
 protected:
  // Stores one document under the given key, with a number and the same fixed date in each slot
  // listed; slots not listed keep no number.
  static void salva(const QString& chiave, std::initializer_list<std::pair<int, QString>> numeri,
                    const QString& conto = "00102") {
    RecDocumento d;
    for (const auto& [slot, n] : numeri) {
      d.numero[slot] = n;
      d.data[slot] = "20120305";
    }
    d.conto = conto;
    vmx::Handle h = 0;
    apri(12, h);
    metti(h, chiave, d);
    vmx::VmxClose(h);
  }
};

TEST_F(CercaVisualizzazione, ByTypeAndNumberOrByKey) {
  salva("00000001", {{4, "00013"}, {6, "riep."}});
  salva("00000002", {{6, "00012"}}, "00100");
  salva("00000003", {{1, "00012"}}, "09999");
  // Numbers are padded to five digits; 0 and 100000, which does not fit in five, give an empty
  // text.
  EXPECT_EQ(numero_visualizzazione(12), "00012");
  EXPECT_EQ(numero_visualizzazione(0), "");
  EXPECT_EQ(numero_visualizzazione(100000), "");
  RecDocumento d;
  QString chiave;
  ASSERT_TRUE(cerca_documento_per_numero(4, numero_visualizzazione(13), d, &chiave));
  EXPECT_EQ(chiave, "00000001");
  // A DDT covered by a summary invoice is not found as an invoice.
  EXPECT_FALSE(cerca_documento_per_numero(6, numero_visualizzazione(13), d));
  ASSERT_TRUE(cerca_documento_per_numero(6, numero_visualizzazione(12), d, &chiave));
  EXPECT_EQ(chiave, "00000002");
  // The number 00012 is stored in slots 6 and 1, so a search in slot 2 must fail; an empty number
  // must not match the slots left empty either.
  EXPECT_FALSE(cerca_documento_per_numero(2, "00012", d));
  EXPECT_FALSE(cerca_documento_per_numero(4, "", d));
  // The record still held account 00100 from the search that succeeded, so an empty account shows
  // that a failed search clears it.
  EXPECT_EQ(d.conto, "");
  EXPECT_TRUE(leggi_documento_scelto("00000003", d));
  EXPECT_EQ(d.numero[1], "00012");
  EXPECT_FALSE(leggi_documento_scelto("00000009", d));
  EXPECT_FALSE(leggi_documento_scelto("", d));
  EXPECT_EQ(han_xx, 0);
}

TEST_F(CercaVisualizzazione, PartyCaptionAndMissingAccount) {
  MessaggiScriptati msg;
  RecDocumento d;
  d.conto = "00100";
  ParteDocumento p = parte_documento(d);
  EXPECT_EQ(p.nome, "FORNITORE SPA");
  EXPECT_EQ(etichetta_parte_documento(p.tipo_conto, "Fornitore:"), "Fornitore:");
  EXPECT_EQ(etichetta_parte_documento("ag", "Fornit.:"), "Agente:");
  EXPECT_EQ(etichetta_parte_documento("c", "Fornit.:"), "Cliente:");
  // A document without an account gives an empty name in silence; an account code that is not
  // found gives the same empty name, but with one message and one beep.
  d.conto.clear();
  EXPECT_EQ(parte_documento(d).nome, "");
  EXPECT_TRUE(msg.mostrati.empty());
  d.conto = "09999";
  EXPECT_EQ(parte_documento(d).nome, "");
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Non è stato trovato nel piano dei conti il nominativo corrispondente");
  EXPECT_EQ(msg.beeps, 1);
}

}  // namespace
}  // namespace tarvo::test
