/*
 * Checks counter sales from the single row up to the revision of a registered sale. riga_banco
 * builds rows, vendita wraps them in a sale, and registra_vendita_banco writes the document, its
 * stock movements, the article totals and the counter as one unit. leggi_vendita_banco and
 * righe_documento_banco turn a stored sale back into rows; passed in again with the old key, these
 * replace that sale. Amounts include VAT, so the net value and the tax are derived from the gross.
 * Injected faults check that a registration that does not complete changes nothing and releases
 * its lock on "xx".
 */
#include <gtest/gtest.h>

#include "ambiente_documenti.h"
#include "accounts/ricerca.h"
#include "core/base/globali.h"
#include "documents/vendita_banco.h"
#include "platform/base/numeri.h"
#include "vat/tabella_iva.h"

namespace tarvo::test {
namespace {

using namespace documenti;

// The amount comes from importo_banco, which is itself under test, so expected values elsewhere
// are written out as figures and not taken from the row.
RigaBanco riga_banco(const QString& codice, double quantita, double prezzo, int sconto = 0,
                     const QString& descrizione = {}) {
  RigaBanco r;
  r.codice = codice;
  r.descrizione = descrizione.isEmpty() ? QStringLiteral("Articolo ") + codice : descrizione;
  r.quantita = quantita;
  r.prezzo = prezzo;
  r.sconto = static_cast<int16_t>(sconto);
  r.importo = importo_banco(prezzo, quantita, sconto);
  return r;
}

// The halves are the cases that matter: 10.05 less 50 % is 5.025 and gives 5.03, and 0.01 less 50
// % is 0.005 and gives 0.01. 3.33 x 3 less 15 % is 8.4915 and gives 8.49.
TEST(RigheBanco, AmountsAreHalfUpToTheCentAndRowsShowEveryFigureWhole) {
  struct Caso {
    double prezzo, quantita;
    int sconto;
    double importo;
  } casi[] = {{12.20, 2, 0, 24.40}, {10.05, 1, 50, 5.03}, {3.33, 3, 15, 8.49}, {123456.78, 1, 0, 123456.78},
              {0.01, 1, 50, 0.01}, {99.99, 0, 10, 0}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.prezzo << " x " << c.quantita << " -" << c.sconto);
    EXPECT_EQ(importo_banco(c.prezzo, c.quantita, c.sconto), Valuta::da_double(c.importo));
  }

  // The row text doubles each "&" so that it is displayed as a character. The width is therefore
  // measured after dimezza_e has halved them again: 76 characters for a sale, 75 for a revision.
  // The quantity 3 and the price 123456,78 touch because the price fills its column. The amount is
  // 370370.34 less 5 %, that is 351851.82.
  const RigaBanco a = riga_banco("A&B", 3, 123456.78, 5, "Viti & bulloni");
  const QString sale = testo_riga_banco(a, false);
  EXPECT_EQ(sale, QStringLiteral("A&&B           Viti && bulloni                        3123456,78  5  351851,82"));
  EXPECT_EQ(dimezza_e(sale).size(), 76);
  const QString rev = testo_riga_banco(a, true);
  EXPECT_EQ(rev, QStringLiteral("A&&B           Viti && bulloni                        3123456,78   5351851,82"));
  EXPECT_EQ(dimezza_e(rev).size(), 75);
  // The rows are the model: the text is never read back, so the row keeps
  // its "&" and its whole amount.
  EXPECT_EQ(a.descrizione, "Viti & bulloni");
  // An amount of ten characters is wider than the nine of the row above and must still come out
  // with its first digit.
  RigaBanco grande = riga_banco("G1", 1, 1234567.89);
  EXPECT_TRUE(testo_riga_banco(grande, true).endsWith("1234567,89"));
  EXPECT_EQ(grande.importo, Valuta::da_double(1234567.89));
  EXPECT_EQ(totale_banco({a, grande}), a.importo + grande.importo);
}

// Each heading ends where its column ends, in the sale's rows and in the
// revision's (whose amount is a character narrower).
TEST(RigheBanco, HeadingsStandOverTheirColumns) {
  // indexOf takes the first match, so the figures are chosen to be found in their own column:
  // there is no digit in the description, and the quantity 123 stands before the price that also
  // begins with 123.
  const RigaBanco a = riga_banco("P1", 123, 1234.56, 15, "Descrizione lunga trenta carat");
  for (bool revisione : {false, true}) {
    SCOPED_TRACE(revisione ? "revision" : "sale");
    const QString riga = testo_riga_banco(a, revisione);
    const QString intestazione = intestazione_banco(revisione);
    const struct {
      const char* titolo;
      QString cifra;
    } colonne[] = {{"Quantità", "123"}, {"Prezzo", "1234,56"}, {"Sc.", "15"},
                   {"Importo", formatta(a.importo.a_double(), QStringLiteral("#####0.00"))}};
    for (const auto& c : colonne) {
      SCOPED_TRACE(c.titolo);
      // Decoded from UTF-8 so that the "à" of "Quantità" counts as one character; counted in
      // bytes, the end of the heading would be one place off.
      const QString titolo = QString::fromUtf8(c.titolo);
      const int fine_titolo = static_cast<int>(intestazione.indexOf(titolo)) + static_cast<int>(titolo.size());
      const int fine_cifra = static_cast<int>(riga.indexOf(c.cifra)) + static_cast<int>(c.cifra.size());
      ASSERT_GE(intestazione.indexOf(titolo), 0);
      EXPECT_EQ(fine_titolo, fine_cifra);
    }
    // Nothing over the code and the description, nothing past the row.
    EXPECT_TRUE(intestazione.left(44).trimmed().isEmpty());
    EXPECT_EQ(intestazione.size(), riga.size());
  }
}

// Mode 1 applies the promotion only to a row without a discount, mode 2 takes the larger of the
// two, and mode 3 adds it to an existing discount, so 5 becomes 15, 0 stays 0 and 95 stops at 99.
// Another mode, such as 4, changes nothing. Both the first and the last day count: 20120301 and
// 20120331 give 15, the days just outside leave 5.
TEST(RigheBanco, PromotionChangesTheDiscountOfItsModeWithinItsDates) {
  RecOffertaVendita o;
  o.data_inizio = "20120301";
  o.data_fine = "20120331";
  RecArticolo art;
  art.sconto_promozione = 10;
  struct Caso {
    int modo, sconto;
    const char* data;
    double promo;
    int atteso;
  } casi[] = {
      {1, 0, "20120315", 10, 10}, {1, 5, "20120315", 10, 5},   {2, 5, "20120315", 10, 10},
      {2, 20, "20120315", 10, 20}, {3, 0, "20120315", 10, 0},  {3, 95, "20120315", 10, 99},
      {3, 5, "20120301", 10, 15},  {3, 5, "20120331", 10, 15}, {3, 5, "20120401", 10, 5},
      {3, 5, "20120229", 10, 5},   {1, 0, "20120315", 0, 0},   {4, 5, "20120315", 10, 5},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.modo << " " << c.sconto << " " << c.data);
    o.modo = static_cast<int16_t>(c.modo);
    art.sconto_promozione = c.promo;
    EXPECT_EQ(sconto_promozione(c.sconto, art, o, c.data), c.atteso);
  }
}

// Adds two articles to those of the base fixture: C3 with VAT code 10, and E4 with code ES, which
// has no slot in the breakdown.
class VenditaBanco_ : public ArchiviDocumenti {
 protected:
  void SetUp() override {
    ArchiviDocumenti::SetUp();
    articolo_iva("C3", "10");
    articolo_iva("E4", "ES");
  }
  static void articolo_iva(const QString& codice, const QString& iva) {
    vmx::Handle h = 0;
    apri(14, h);
    RecArticolo a;
    a.codice = codice;
    a.descrizione = QStringLiteral("Articolo ") + codice;
    a.codice_iva = iva;
    metti(h, codice, a);
    vmx::VmxClose(h);
  }
  // The date is given as it is displayed; registration stores it as "20120314".
  static VenditaBanco vendita(int32_t numero, std::vector<RigaBanco> righe) {
    VenditaBanco v;
    v.numero = numero;
    v.data = "14/03/2012";
    v.tipo_pagamento = "Contanti";
    v.riga_note = "grazie";
    v.righe = std::move(righe);
    return v;
  }
  // A missing sale fails the test but does not stop it: the caller then gets a record that was not
  // found, and its own checks fail too.
  static RecDocumento per_numero(int32_t numero) {
    RecDocumento d;
    QString chiave;
    EXPECT_TRUE(leggi_vendita_banco(numero, d, chiave).trovato()) << numero;
    return d;
  }
  // Tests compare this whole list, so an extra message fails them as much as a missing one.
  QStringList testi() const {
    QStringList out;
    for (const auto& x : msg.mostrati) out << x.testo;
    return out;
  }
};

// The net is cut to the cent and the tax is what remains of the gross, so the two always add up
// again. 10.06 / 1.22 is 8.2459: the net is 8.24, not 8.25, and the tax 1.82.
TEST_F(VenditaBanco_, BreakdownSplitsEachSlotsGrossAndLeavesCodelessLinesOut) {
  struct Caso {
    double lordo, imponibile, imposta;
  } casi[] = {{12.20, 10.00, 2.20}, {10.06, 8.24, 1.82}, {0.30, 0.24, 0.06}, {24.40, 20.00, 4.40}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.lordo);
    const ModelloDocumento m = modello_banco({riga_banco("A1", 1, c.lordo)}, {"22"});
    EXPECT_EQ(m.iva_imponibile[22], Valuta::da_double(c.imponibile));
    EXPECT_EQ(m.iva_imposta[22], Valuta::da_double(c.imposta));
  }
  // A line with a code no slot holds, and one without a code, count in the
  // goods total and in no slot.
  const ModelloDocumento m =
      modello_banco({riga_banco("A1", 1, 12.20), riga_banco("E4", 1, 5), riga_banco("Z9", 1, 7)}, {"22", "ES", ""});
  // The goods total takes the three rows, 12.20 + 5 + 7 = 24.20, while the document total takes
  // only the row whose code has a slot.
  EXPECT_DOUBLE_EQ(m.totale_merce, 24.20);
  EXPECT_DOUBLE_EQ(m.totale_documento, 12.20);
  Valuta slot;
  // The sum runs over every slot, so an amount of the other two rows that landed in a wrong slot
  // would show up here.
  for (int j = 0; j < SLOT_MODELLO; ++j) slot += m.iva_imponibile[j] + m.iva_imposta[j];
  EXPECT_EQ(slot, Valuta::da_double(12.20));
}

TEST_F(VenditaBanco_, RegistersTheRecordTheMovementsAndTheCounter) {
  const EsitoBanco e =
      registra_vendita_banco(vendita(3, {riga_banco("A1", 2, 12.20), riga_banco("C3", 1, 11, 10)}));
  ASSERT_TRUE(e.registrato);
  EXPECT_EQ(e.numero, 3);
  EXPECT_EQ(e.chiave, "00000001");
  EXPECT_EQ(chiave_documento, e.chiave);
  const auto docs = tutti<RecDocumento>(12);
  ASSERT_EQ(docs.size(), 1u);
  const RecDocumento& d = docs[0];
  EXPECT_EQ(d.numero[12], "00003");
  EXPECT_EQ(d.data[12], "20120314");
  // A counter sale fills slot 12 alone. A number in another slot would make it count as a document
  // of that kind too.
  for (int s = 1; s <= 11; ++s) EXPECT_TRUE(d.numero[s].isEmpty() && d.data[s].isEmpty()) << s;
  EXPECT_EQ(d.num_registrazione, "0");
  EXPECT_EQ(d.riservato_28, "      ");
  EXPECT_EQ(d.porto, 1);
  EXPECT_EQ(d.trasporto_mezzo, 3);
  EXPECT_EQ(d.causale_trasporto, "Vendita");
  EXPECT_EQ(d.tipo_pagamento, "Contanti");
  EXPECT_EQ(d.riga_note, "grazie");
  EXPECT_TRUE(d.conto.isEmpty());
  EXPECT_TRUE(d.registro_iva.isEmpty());
  EXPECT_EQ(d.flag_ritenuta, 0);
  EXPECT_EQ(d.importo_ritenuta, 0);
  EXPECT_EQ(d.nascosto, 0);
  EXPECT_DOUBLE_EQ(d.totale_merce, 34.30);
  EXPECT_DOUBLE_EQ(d.importo_ricevuto, 34.30);
  EXPECT_DOUBLE_EQ(d.imponibile_iva[22], 20.00);
  EXPECT_DOUBLE_EQ(d.imposta_iva[22], 4.40);
  EXPECT_DOUBLE_EQ(d.imponibile_iva[10], 9.00);
  EXPECT_DOUBLE_EQ(d.imposta_iva[10], 0.90);
  EXPECT_EQ(d.codice_riga[1], "A1");
  EXPECT_EQ(d.codiva_riga[1], "22");
  EXPECT_EQ(d.codiva_riga[2], "10");
  // The discount is stored with its sign reversed: 10 on the row becomes -10 in the record.
  EXPECT_EQ(d.sconto1_riga[2], -10);
  EXPECT_DOUBLE_EQ(d.importo_riga[2], 9.90);
  EXPECT_TRUE(d.codice_riga[3].isEmpty());
  const auto mov = tutti<RecMovMagazzino>(15);
  ASSERT_EQ(mov.size(), 2u);
  EXPECT_EQ(mov[0].causale, "sc");
  // The movement carries the plain number, without the zeros that pad it to "00003" in the
  // document.
  EXPECT_EQ(mov[0].numero_documento, "3");
  EXPECT_DOUBLE_EQ(mov[0].quantita, 2);
  EXPECT_DOUBLE_EQ(mov[0].valore, 20.00);
  EXPECT_EQ(mov[0].categoria, "VITI");
  EXPECT_DOUBLE_EQ(mov[1].valore, 9.00);
  // The row keeps the key of its movement, through which a revision later finds the movement to
  // take back. Both sides are trimmed because keys may carry padding.
  EXPECT_EQ(d.movimento_riga[1].trimmed(), chiavi(15)[0].trimmed());
  const RecArticolo a = leggi_articolo("A1");
  EXPECT_DOUBLE_EQ(a.scarico, 2);
  EXPECT_DOUBLE_EQ(a.valore_scarico, 20.00);
  EXPECT_EQ(contatore("co1"), 3);
  EXPECT_TRUE(libero("xx"));
  EXPECT_TRUE(msg.mostrati.empty());
}

// The same cut as in the breakdown applies to the movement, where rounding would give 8.20. The
// code of E4 has no rate, so its whole 7.77 counts as net.
TEST_F(VenditaBanco_, MovementValueIsNetOfVatCutToTheCentAndACodelessRateCountsAtZero) {
  ASSERT_TRUE(registra_vendita_banco(vendita(1, {riga_banco("A1", 1, 10.00), riga_banco("E4", 1, 7.77)})).registrato);
  const auto mov = tutti<RecMovMagazzino>(15);
  ASSERT_EQ(mov.size(), 2u);
  EXPECT_DOUBLE_EQ(mov[0].valore, 8.19);  // 8.1967 cut to the cent
  EXPECT_DOUBLE_EQ(mov[1].valore, 7.77);
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").valore_scarico, 8.19);  // the movement's value
}

// Asked for 5, the registration passes over 5 and 6 and settles on 7, since only slot 12 makes a
// number taken. The counter is raised by higher numbers but never lowered, so it stays at 20.
TEST_F(VenditaBanco_, ATakenNumberMovesOnSilentlyAndAFreeNumberBelowTheCounterStays) {
  imposta_contatore("co1", 20);
  documento("00000050", 12, 5);  // another station registered 5 meanwhile
  documento("00000051", 12, 6);
  documento("00000052", 6, 7);   // an invoice numbered 7 does not take it
  const EsitoBanco e = registra_vendita_banco(vendita(5, {riga_banco("A1", 1, 1)}));
  ASSERT_TRUE(e.registrato);
  EXPECT_EQ(e.numero, 7);
  EXPECT_EQ(per_numero(7).tipo_pagamento, "Contanti");
  EXPECT_EQ(tutti<RecMovMagazzino>(15)[0].numero_documento, "7");
  EXPECT_EQ(contatore("co1"), 20);
  EXPECT_TRUE(msg.mostrati.empty());
  imposta_contatore("co1", 99998);
  // 99999 is the last number that five digits can hold. Once it is taken there is nowhere to move
  // on to, and the sale is refused with a message.
  documento("00000053", 12, 99999);
  EXPECT_FALSE(registra_vendita_banco(vendita(99999, {riga_banco("A1", 1, 1)})).registrato);
  EXPECT_EQ(testi(), QStringList{"Non è disponibile un numero di documento successivo"});
}

TEST_F(VenditaBanco_, AMissingArticleOrAFailedStepLeavesEveryArchiveAsItWas) {
  const auto prima = istantanea();
  // The first row is good and only the second names an unknown article, so the refusal must also
  // cover what was done for A1.
  EXPECT_FALSE(registra_vendita_banco(vendita(1, {riga_banco("A1", 1, 5), riga_banco("ZZ", 1, 5)})).registrato);
  EXPECT_EQ(testi(), QStringList{"L'articolo ZZ non è registrato: il movimento non è stato registrato"});
  EXPECT_EQ(istantanea(), prima);
  EXPECT_TRUE(libero("xx"));
  struct Caso {
    const char* operazione;
    const char* tabella;
    int dopo;
  } casi[] = {{"VmxPut", "mm", 1}, {"VmxPut", "ma", 0}, {"VmxPut", "xx", 0}, {"VmxPut", "pr", 0},
              {"VmxGet", "xx", 0}, {"VmxGet", "ma", 0}, {"commit", "", 0}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.operazione << " " << c.tabella << " " << c.dopo);
    vmx::guasto_simulato(c.operazione, c.tabella, vmx::DISCO, c.dopo);
    EXPECT_FALSE(registra_vendita_banco(vendita(1, {riga_banco("A1", 1, 5), riga_banco("B2", 2, 5)})).registrato);
    vmx::nessun_guasto();
    EXPECT_EQ(istantanea(), prima);
    EXPECT_TRUE(libero("xx"));
  }
  // The same kind of sale goes through once the fault is gone, so the failed attempts have left no
  // lock or open transaction in the way.
  EXPECT_TRUE(registra_vendita_banco(vendita(1, {riga_banco("A1", 1, 5)})).registrato);
}

// A VAT slot that cannot be read, in either read of the code table the
// registration makes (the movements' net values, then the breakdown): told
// and nothing registered, never a sale with a line out of its breakdown.
TEST_F(VenditaBanco_, AVatTableNotReadWholeRegistersNoSale) {
  // Only slots 10 and 22 keep a code. The fault at slot 3 then hits a slot that no row of the sale
  // uses, and must stop the registration all the same.
  for (int i = 0; i < iva::SLOT_CODICI_IVA; ++i)
    if (i != 10 && i != 22) metti(han_civa, iva::chiave_slot_iva(i), RecCodiceIva{});
  const auto prima = istantanea();
  const VenditaBanco v = vendita(4, {riga_banco("A1", 2, 12.20), riga_banco("C3", 1, 11)});
  for (const vmx::Status guasto : {vmx::DISCO, vmx::OCCUPATO})
    for (int dopo : {3, 10, 22, iva::SLOT_CODICI_IVA + 10, iva::SLOT_CODICI_IVA + 22}) {
      SCOPED_TRACE(testing::Message() << guasto << " " << dopo);
      msg.mostrati.clear();
      vmx::guasto_simulato("VmxGet", "civa", guasto, dopo);
      EXPECT_FALSE(registra_vendita_banco(v).registrato);
      vmx::nessun_guasto();
      EXPECT_FALSE(msg.mostrati.empty());
      EXPECT_EQ(istantanea(), prima);
      EXPECT_TRUE(libero("xx"));
    }
  // The preview reads the table as well and returns no record when slot 22 fails, instead of one
  // with an incomplete breakdown.
  vmx::guasto_simulato("VmxGet", "civa", vmx::DISCO, 22);
  EXPECT_FALSE(documento_anteprima_banco(v).has_value());
  vmx::nessun_guasto();
  // Blank slots are no obstacle in themselves: the same sale registers once each slot can be read.
  ASSERT_TRUE(registra_vendita_banco(v).registrato);
  const RecDocumento d = per_numero(4);
  EXPECT_DOUBLE_EQ(d.imponibile_iva[22], 20.00);
  EXPECT_DOUBLE_EQ(d.imponibile_iva[10], 10.00);
}

TEST_F(VenditaBanco_, LoadFindsOnlyCounterSalesAndRecomputesTheRowAmounts) {
  ASSERT_TRUE(registra_vendita_banco(vendita(7, {riga_banco("A1", 3, 9.99, 15), riga_banco("B2", 1, 4)})).registrato);
  // An invoice with number 8 must neither be found as a sale nor count when the next sale number
  // is proposed.
  documento("00000040", 6, 8);
  RecDocumento d;
  QString chiave;
  EXPECT_TRUE(leggi_vendita_banco(8, d, chiave).assente());
  EXPECT_TRUE(leggi_vendita_banco(0, d, chiave).assente());
  ASSERT_TRUE(leggi_vendita_banco(7, d, chiave).trovato());
  EXPECT_EQ(chiave, "00000001");
  // The rows are rebuilt from the record: the discount is positive again, and the amount is worked
  // out anew, 9.99 x 3 less 15 % = 25.4745, giving 25.47.
  const std::vector<RigaBanco> r = righe_documento_banco(d);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].sconto, 15);
  EXPECT_EQ(r[0].importo, Valuta::da_double(25.47));
  EXPECT_DOUBLE_EQ(d.importo_riga[1], 25.47);
  EXPECT_EQ(numero_proposto_banco(), 8);
  EXPECT_TRUE(numero_banco_usato(7));
  EXPECT_FALSE(numero_banco_usato(8));
}

TEST_F(VenditaBanco_, RevisionReplacesTheOldSaleInOneRegistration) {
  ASSERT_TRUE(registra_vendita_banco(vendita(7, {riga_banco("A1", 3, 12.20), riga_banco("B2", 1, 4)})).registrato);
  RecDocumento d;
  QString chiave;
  ASSERT_TRUE(leggi_vendita_banco(7, d, chiave).trovato());
  std::vector<RigaBanco> righe = righe_documento_banco(d);
  // The revised sale keeps the A1 row as it was read, drops B2 and gains C3, so each way a row can
  // change is checked against the article totals below.
  righe.erase(righe.begin() + 1);
  righe.push_back(riga_banco("C3", 2, 11, 15));
  VenditaBanco v = vendita(7, righe);
  v.tipo_pagamento = "Carta";

  // A failure at any step leaves the old sale as it was.
  const auto prima = istantanea();
  // The deletions belong to undoing the old sale and the writes to registering the new one. A
  // fault in either half must bring back both.
  const std::pair<const char*, const char*> guasti[] = {
      {"VmxDelete", "xx"}, {"VmxDelete", "mm"}, {"VmxPut", "xx"}, {"VmxPut", "ma"}, {"commit", ""}};
  for (const auto& [op, tabella] : guasti) {
    SCOPED_TRACE(testing::Message() << op << " " << tabella);
    vmx::guasto_simulato(op, tabella, vmx::DISCO);
    EXPECT_FALSE(registra_vendita_banco(v, chiave, true).registrato);
    vmx::nessun_guasto();
    EXPECT_EQ(istantanea(), prima);
  }

  // The counter is set below the sale's number to show that a revision leaves it alone, whereas a
  // new sale numbered 7 would raise it to 7.
  imposta_contatore("co1", 3);
  msg.mostrati.clear();
  const EsitoBanco e = registra_vendita_banco(v, chiave, true);
  ASSERT_TRUE(e.registrato);
  // The old sale gives up its number within the same registration, so 7 is free again and the
  // revision does not move on to 8.
  EXPECT_EQ(e.numero, 7);
  EXPECT_NE(e.chiave, chiave);
  EXPECT_EQ(contatore("co1"), 3);
  const auto docs = tutti<RecDocumento>(12);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].numero[12], "00007");
  EXPECT_EQ(docs[0].tipo_pagamento, "Carta");
  EXPECT_DOUBLE_EQ(docs[0].importo_riga[2], 18.70);  // the 15 % row keeps its amount
  const auto mov = tutti<RecMovMagazzino>(15);
  ASSERT_EQ(mov.size(), 2u);
  EXPECT_EQ(mov[0].codice_articolo, "A1");
  EXPECT_EQ(mov[1].codice_articolo, "C3");
  // The old 3 pieces are taken back before the new 3 are added; otherwise this would be 6. The
  // value follows, 36.60 / 1.22 = 30.00, B2 returns to 0, and C3 gets 18.70 / 1.10 = 17.00.
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").scarico, 3);
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").valore_scarico, 30.00);
  EXPECT_DOUBLE_EQ(leggi_articolo("B2").scarico, 0);
  EXPECT_DOUBLE_EQ(leggi_articolo("C3").valore_scarico, 17.00);
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_TRUE(libero("xx"));

  // A key no longer there undoes nothing: the rows are a new sale.
  const EsitoBanco nuovo = registra_vendita_banco(vendita(7, {riga_banco("B2", 1, 1)}), chiave, true);
  ASSERT_TRUE(nuovo.registrato);
  // The number 7 belongs to the revised sale, which this call does not replace, so the new one
  // moves on to 8.
  EXPECT_EQ(nuovo.numero, 8);
  EXPECT_EQ(tutti<RecDocumento>(12).size(), 2u);
}

TEST_F(VenditaBanco_, RevisionTellsAMovementDeletedElsewhereAndGoesOn) {
  ASSERT_TRUE(registra_vendita_banco(vendita(2, {riga_banco("A1", 1, 5), riga_banco("B2", 1, 5)})).registrato);
  RecDocumento d;
  QString chiave;
  ASSERT_TRUE(leggi_vendita_banco(2, d, chiave).trovato());
  vmx::Handle h = 0;
  apri(15, h);
  // Only the movement is removed and the article's total still includes its piece, as if another
  // station had deleted the movement directly.
  ASSERT_EQ(vmx::VmxDelete(h, d.movimento_riga[1]), vmx::OK);
  vmx::VmxClose(h);
  ASSERT_TRUE(registra_vendita_banco(vendita(2, {riga_banco("B2", 3, 5)}), chiave, true).registrato);
  EXPECT_EQ(testi(), QStringList{"Non è stato trovato il movimento di magazzino corrispondente"});
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").scarico, 1);  // not taken back: its movement was gone
  // The movement of B2 was still there, so its 1 piece is taken back before the 3 new ones are
  // added.
  EXPECT_DOUBLE_EQ(leggi_articolo("B2").scarico, 3);
  EXPECT_EQ(tutti<RecMovMagazzino>(15).size(), 1u);
}

// The preview fills the record as a registration would, totals and breakdown included (24.40 +
// 5.50 = 29.90), but writes to no archive. The rows therefore have no movement key.
TEST_F(VenditaBanco_, PreviewRecordHoldsTheRowsWithoutMovements) {
  const RecDocumento d = documento_anteprima_banco(vendita(4, {riga_banco("A1", 2, 12.20), riga_banco("C3", 1, 5.50)})).value();
  EXPECT_EQ(d.numero[12], "00004");
  EXPECT_EQ(d.codiva_riga[1], "22");
  EXPECT_EQ(d.codiva_riga[2], "10");
  EXPECT_TRUE(d.movimento_riga[1].isEmpty());
  EXPECT_DOUBLE_EQ(d.importo_ricevuto, 29.90);
  EXPECT_DOUBLE_EQ(d.imponibile_iva[22], 20.00);
  EXPECT_EQ(d.causale_trasporto, "Vendita");
  EXPECT_TRUE(tutti<RecDocumento>(12).empty());
  EXPECT_TRUE(tutti<RecMovMagazzino>(15).empty());
}

}  // namespace
}  // namespace tarvo::test
