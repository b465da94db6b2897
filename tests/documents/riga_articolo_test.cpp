/*
 * Checks what happens to a document row when the user leaves its code field, and how the
 * withholding tax tick and the cash discount change the total. The fixture stores two articles and
 * keeps one document model, which esci_codice changes while returning where the focus goes and
 * what stock was found. entra_codice comes before esci wherever it matters whether the entry is
 * fresh, because that decides if discounts are proposed again. Grid rows are turned into document
 * rows through scorrimento: document row = scorrimento + grid row - 1. Parameters and the
 * withholding account are global, so the fixture sets or clears them around each test.
 */
#include <gtest/gtest.h>

#include "core/base/globali.h"
#include "core/record/parametri.h"
#include "documents/riga_articolo.h"
#include "magazzino_prova.h"

namespace tarvo::test {
namespace {

using namespace documenti;

class RigaArticolo : public MagazzinoProva {
 protected:
  void SetUp() override {
    MagazzinoProva::SetUp();
    // Automatic quantity and both stock warnings start switched off; a test that needs one turns
    // it on itself.
    param_lettura.quantita_automatica = 0;
    param_lettura.avviso_non_esistente = 0;
    param_lettura.avviso_non_disponibile = 0;
    param_lettura.decimali_prezzo = 2;
    RecArticolo a;
    a.codice = "A1";
    a.codice_barre = "8001234";
    a.codice_fornitore = "F-1";
    a.descrizione = "Vite";
    a.codice_iva = "22";
    // Both articles have a price in list 2 alone, so a test that expects a price must first set
    // m.parte.listino to 2.
    a.listino[2] = 4.5;
    a.esistenza = 5;
    a.disponibilita = 3;
    metti_articolo(a);
    RecArticolo b;
    b.codice = "B2";
    b.descrizione = "Bullone";
    b.codice_iva = "10";
    b.listino[2] = 7;
    // The flag and the text make B2 open a "**" row under its own, which is why several tests
    // clear row 2 after using it.
    b.flag_descr_aggiuntiva = 1;
    b.descrizione_aggiuntiva = "zincato";
    b.sconto_promozione = 10;
    metti_articolo(b);
    m.tipo_documento = TIPO_FATTURA;
    // The VAT tables are filled from index 1, and their codes match those of the two articles so
    // that totals can be worked out.
    m.iva_codice[1] = "22";
    m.iva_aliquota[1] = Valuta::da_double(22);
    m.iva_codice[2] = "10";
    m.iva_aliquota[2] = Valuta::da_double(10);
    azzera_pc_lettura(m);
  }
  void TearDown() override {
    // Global, so a value left here would let a later test tick the withholding without setting up
    // an account.
    conto_ritenuta.clear();
    MagazzinoProva::TearDown();
  }
  // The document date is fixed at 10 March 2024. The promotion test sets its periods around that
  // day.
  EsitoCodice esci(int i, const QString& t, RicercaArticolo ricerca = RicercaArticolo::Codice) {
    return esci_codice(m, i, t, ricerca, "10/03/2024", offerta);
  }
  QStringList testi() const {
    QStringList out;
    for (const auto& x : msg.mostrati) out << x.testo;
    return out;
  }
  ModelloDocumento m;
  RecOffertaVendita offerta;
};

TEST_F(RigaArticolo, LookUpOnTheChosenKeyAndNotFoundLeavesTheRow) {
  m.riga_descrizione[1] = "kept";
  // A bar code searched among the article codes finds nothing. That gives one beep and no message,
  // and the focus stays on the code of the same row.
  EsitoCodice e = esci(1, "8001234");
  EXPECT_FALSE(e.trovato);
  EXPECT_EQ(e.codice, "");
  EXPECT_EQ(e.fuoco, Fuoco::Codice);
  EXPECT_EQ(e.riga_fuoco, 1);
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(m.riga_codice[1], "");
  EXPECT_EQ(m.riga_descrizione[1], "kept");

  struct Caso {
    RicercaArticolo ricerca;
    const char* testo;
  } casi[] = {{RicercaArticolo::Barre, "8001234"}, {RicercaArticolo::Fornitore, "F-1"}, {RicercaArticolo::Codice, "A1"}};
  // Whichever key finds the article, the row receives the article's own code and not the text
  // typed.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    e = esci(1, c.testo, c.ricerca);
    EXPECT_TRUE(e.trovato);
    EXPECT_EQ(e.codice, "A1");
    EXPECT_EQ(m.riga_codice[1], "A1");
    EXPECT_EQ(m.riga_descrizione[1], "Vite");
    EXPECT_EQ(m.riga_codiva[1], "22");
    EXPECT_EQ(m.codice_letto, 1);
    EXPECT_EQ(m.riga_codice_letto, 1);
    EXPECT_TRUE(e.giacenze);
    EXPECT_EQ(e.esistenza, 5);
    EXPECT_EQ(e.disponibilita, 3);
  }
}

TEST_F(RigaArticolo, FreshEntryProposesListPriceAndDiscountsAnOverwriteKeepsThem) {
  m.parte.listino = 2;
  m.parte.sconto1 = -10;
  m.parte.sconto2 = -5;
  m.parte.proponi_sconti = 1;
  m.scorrimento = 11;  // grid row 2 is document row 12
  // An empty code on entry makes the row fresh, so both the list price and the customer's
  // discounts are proposed.
  entra_codice(m, "");
  EsitoCodice e = esci(2, "A1");
  EXPECT_EQ(m.riga_prezzo[12], 4.5);
  EXPECT_EQ(m.riga_sconto1[12], -10);
  EXPECT_EQ(m.riga_sconto2[12], -5);
  EXPECT_EQ(e.fuoco, Fuoco::Quantita);
  m.riga_quantita[12] = 2;
  ASSERT_TRUE(calcola_riga(m, 12));
  EXPECT_DOUBLE_EQ(m.riga_importo[12], 7.70);  // 9 - 10 % = 8.10, - 5 % = 7.695

  // Typed over with another article: not fresh.
  m.riga_sconto1[12] = -3;
  // Entered as A1 and left as B2, the row takes the new article's code, VAT code and price, but
  // keeps the discount typed by hand, the quantity and the old amount.
  entra_codice(m, "A1");
  e = esci(2, "B2");
  EXPECT_EQ(m.riga_codice[12], "B2");
  EXPECT_EQ(m.riga_codiva[12], "10");
  EXPECT_EQ(m.riga_prezzo[12], 7);
  EXPECT_EQ(m.riga_sconto1[12], -3);
  EXPECT_EQ(m.riga_quantita[12], 2);
  EXPECT_DOUBLE_EQ(m.riga_importo[12], 7.70);  // not recomputed
  EXPECT_EQ(e.fuoco, Fuoco::Resta);

  // The same code again, and its bar code, are fresh.
  entra_codice(m, "A1");
  // The row holds B2 at this point, yet the entry counts as fresh: what is compared is the code
  // given to entra_codice, not the row's content.
  esci(2, "A1");
  EXPECT_EQ(m.riga_sconto1[12], -10);
  // Reset to 0 so that the -10 expected below must have been written again. The bar code resolves
  // to A1, so it is the article found, not the typed text, that is compared with the code on
  // entry.
  m.riga_sconto1[12] = 0;
  entra_codice(m, "A1");
  esci(2, "8001234", RicercaArticolo::Barre);
  EXPECT_EQ(m.riga_sconto1[12], -10);

  // List 0, and a list outside 1..50, leave the price as it was.
  for (int16_t listino : {0, 51, -1}) {
    SCOPED_TRACE(listino);
    m.parte.listino = listino;
    // 1.25 is in neither article's lists, so finding it afterwards proves that the price was not
    // touched.
    m.riga_prezzo[12] = 1.25;
    entra_codice(m, "");
    esci(2, "A1");
    EXPECT_EQ(m.riga_prezzo[12], 1.25);
  }
}

TEST_F(RigaArticolo, PromotionChangesDiscountOneByItsMode) {
  offerta.data_inizio = "20240301";
  offerta.data_fine = "20240331";
  // Customer discounts are negative, promotions positive. Mode 1 uses the promotion if the
  // customer has no discount; mode 2 takes the larger of the two; mode 3 adds them, but just for a
  // customer who has one, and stops at -99 (-95 with 10 would be -105). In mode 3, -5 with 2.5
  // gives -7, not -8. Mode 4 leaves the customer's 0.
  struct Caso {
    int16_t modo;
    int16_t cliente;
    double promozione;
    int16_t atteso;
  } casi[] = {
      {1, 0, 10, -10},   {1, -5, 10, -5},   {2, -5, 10, -10}, {2, -20, 10, -20}, {2, 0, 10, -10},
      {3, -95, 10, -99}, {3, 0, 10, 0},     {3, -5, 10, -15}, {3, -5, 2.5, -7},  {4, 0, 10, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.modo << " " << c.cliente << " " << c.promozione);
    // The promotion is saved into the stored article, because the look-up reads it from the
    // archive.
    RecArticolo b = leggi_articolo("B2");
    b.sconto_promozione = c.promozione;
    metti_articolo(b);
    offerta.modo = c.modo;
    m.parte.sconto1 = c.cliente;
    entra_codice(m, "");
    esci(1, "B2");
    EXPECT_EQ(m.riga_sconto1[1], c.atteso);
    // B2's additional description went into row 2; clearing its code gives the next pass a free
    // row there.
    m.riga_codice[2].clear();
  }
  // Outside the period, or with an empty promotion record: the customer's.
  offerta.modo = 1;
  m.parte.sconto1 = 0;
  // The first end date is one day before the document date; the second leaves the period without
  // an end. In both cases the article's 10 % is ignored.
  for (const char* fine : {"20240309", ""}) {
    offerta.data_fine = fine;
    entra_codice(m, "");
    esci(1, "B2");
    EXPECT_EQ(m.riga_sconto1[1], 0);
    m.riga_codice[2].clear();
  }
}

TEST_F(RigaArticolo, AdditionalDescriptionRowNearTheEndAndWhenTheDocumentIsFull) {
  m.scorrimento = 86;  // grid row 12 is document row 97
  // Row 98 is taken, so opening the additional row has to push X98 down to row 99 instead of
  // overwriting it.
  m.riga_codice[98] = "X98";
  esci(12, "B2");
  EXPECT_EQ(m.riga_codice[98], "**");
  EXPECT_EQ(m.riga_descrizione[98], "zincato");
  EXPECT_EQ(m.riga_codice[99], "X98");
  EXPECT_EQ(m.riga_aggiuntiva, 1);

  // On row 98 no additional row is made.
  m.riga_codice[99] = "Y";
  // Grid row 13 is document row 98. B2 replaces the "**" there and row 99 keeps its content.
  esci(13, "B2");
  EXPECT_EQ(m.riga_codice[98], "B2");
  EXPECT_EQ(m.riga_codice[99], "Y");

  // With row 100 filled the row below is not opened.
  for (int r = 1; r <= 100; ++r) m.riga_codice[r] = QStringLiteral("R%1").arg(r);
  m.scorrimento = 1;
  msg.mostrati.clear();
  // The article itself is still accepted in row 3; just the additional description is given up,
  // with one message.
  esci(3, "B2");
  EXPECT_EQ(m.riga_codice[3], "B2");
  EXPECT_EQ(m.riga_codice[4], "R4");
  EXPECT_EQ(m.riga_codice[100], "R100");
  EXPECT_EQ(m.riga_aggiuntiva, 0);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Il documento ha già 100 righe: la descrizione aggiuntiva non è stata inserita");
  EXPECT_EQ(msg.mostrati[0].stile, 48);
  EXPECT_EQ(msg.mostrati[0].titolo, "Attenzione");
  // An empty row 100 lets the row be opened.
  m.riga_codice[100].clear();
  esci(5, "B2");
  EXPECT_EQ(m.riga_codice[6], "**");
  // R6 moves to row 7 and R99 to row 100: the shift runs to the last row, which is why that row
  // has to be empty.
  EXPECT_EQ(m.riga_codice[7], "R6");
  EXPECT_EQ(m.riga_codice[100], "R99");
}

TEST_F(RigaArticolo, StockWarningsOnlyForTheFourSellingTypes) {
  param_lettura.avviso_non_esistente = 1;
  param_lettura.avviso_non_disponibile = 1;
  // When both warnings apply they are shown in this order, missing stock first.
  const QStringList entrambi = {"Articolo non esistente in magazzino", "Articolo non disponibile in magazzino"};
  struct Caso {
    int tipo;
    bool avvisa;
  } casi[] = {{TIPO_OFFERTA, true},       {TIPO_CONFERMA_ORDINE, true},  {TIPO_DDT, true},
              {TIPO_FATTURA, true},       {TIPO_BOLLA_RESO, false},      {TIPO_NOTA_CREDITO, false},
              {TIPO_ORDINE_FORNITORE, false}, {TIPO_BOLLA_CARICO, false}, {TIPO_SCARICO_INTERNO, false}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tipo);
    msg.mostrati.clear();
    m.tipo_documento = c.tipo;
    esci(1, "B2");  // no stock, nothing available
    EXPECT_EQ(testi(), c.avvisa ? entrambi : QStringList());
    for (const auto& x : msg.mostrati) {
      EXPECT_EQ(x.stile, 64);
      EXPECT_EQ(x.titolo, "Attenzione");
    }
    m.riga_codice[2].clear();
  }
  // Stock above zero, or the parameter off, warns of nothing.
  m.tipo_documento = TIPO_FATTURA;
  msg.mostrati.clear();
  esci(1, "A1");
  EXPECT_TRUE(msg.mostrati.empty());
  // The two parameters work independently: with this one off, the availability warning still
  // appears.
  param_lettura.avviso_non_esistente = 0;
  esci(1, "B2");
  EXPECT_EQ(testi(), QStringList{"Articolo non disponibile in magazzino"});
}

TEST_F(RigaArticolo, QuantityOneMovesTheFocusOnAndScrollsTheGrid) {
  param_lettura.quantita_automatica = 1;
  // The grid shows 15 rows. Focus goes to the next row, or two rows on after B2 and its "**" row,
  // and the grid scrolls when that row is out of sight: from row 14 the target is document row 16,
  // reached as scroll 3, grid row 14. Scroll 85, row 15 is document row 99, where B2 opens no
  // extra row, so focus goes to row 100. From row 100 there is nowhere to go and focus moves to
  // the quantity.
  struct Caso {
    int scorrimento;
    int riga;
    const char* codice;
    int scorrimento_dopo;
    Fuoco fuoco;
    int riga_fuoco;
  } casi[] = {
      {1, 3, "A1", 1, Fuoco::Codice, 4},      {1, 13, "B2", 1, Fuoco::Codice, 15},
      {1, 15, "A1", 2, Fuoco::Codice, 15},    {1, 14, "B2", 3, Fuoco::Codice, 14},
      {85, 15, "B2", 86, Fuoco::Codice, 15},  {86, 15, "A1", 86, Fuoco::Quantita, 15},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.scorrimento << "/" << c.riga);
    // A new model drops the rows and the VAT table of the previous pass, so the 22 % rate has to
    // be entered again.
    m = ModelloDocumento{};
    m.iva_codice[1] = "22";
    m.iva_aliquota[1] = Valuta::da_double(22);
    azzera_pc_lettura(m);
    m.scorrimento = c.scorrimento;
    m.parte.listino = 2;
    entra_codice(m, "");
    const int r = c.scorrimento + c.riga - 1;
    const EsitoCodice e = esci(c.riga, c.codice);
    EXPECT_EQ(m.riga_quantita[r], 1);
    EXPECT_EQ(m.scorrimento, c.scorrimento_dopo);
    EXPECT_EQ(e.fuoco, c.fuoco);
    EXPECT_EQ(e.riga_fuoco, c.riga_fuoco);
  }
  // The model of the last case outlives the loop: A1 in row 100, 4.50 plus 22 % = 5.49.
  EXPECT_DOUBLE_EQ(m.riga_importo[100], 4.5);
  EXPECT_DOUBLE_EQ(m.totale_documento, 5.49);
}

TEST_F(RigaArticolo, EmptyCodeClearsTheRowAndTextRowsKeepTheirDescription) {
  entra_codice(m, "");
  m.parte.listino = 2;
  esci(1, "A1");
  m.riga_quantita[1] = 2;
  ASSERT_TRUE(calcola_riga(m, 1));
  // 2 x 4.50 = 9.00, plus 22 % = 10.98.
  ASSERT_DOUBLE_EQ(m.totale_documento, 10.98);
  m.riga_descrizione[1] = "Vite speciale";
  // Turning the row into a text row keeps the edited description but clears quantity and VAT code,
  // and the total follows without a separate call to calcola_riga.
  esci(1, "**");
  EXPECT_EQ(m.riga_codice[1], "**");
  EXPECT_EQ(m.riga_descrizione[1], "Vite speciale");
  EXPECT_EQ(m.riga_quantita[1], 0);
  EXPECT_EQ(m.riga_codiva[1], "");
  EXPECT_DOUBLE_EQ(m.totale_documento, 0);
  // Puts the article back so that the empty code has a filled row to clear.
  esci(1, "A1");
  esci(1, "");
  EXPECT_EQ(m.riga_codice[1], "");
  EXPECT_EQ(m.riga_descrizione[1], "");
  EXPECT_EQ(m.riga_prezzo[1], 0);
}

TEST_F(RigaArticolo, WithholdingNeedsSubAccountThenRate) {
  const QString senza_conto =
      "Non risulta registrato nei parametri di gestione il sottoconto al quale imputare l'importo della "
      "ritenuta d'acconto. La fattura non può essere emessa. Registrare prima il sottoconto.";
  const QString senza_aliquota =
      "Non risulta registrata nei parametri di gestione l'aliquota della ritenuta d'acconto da applicare. La "
      "fattura non può essere emessa.";
  // The account is checked before the rate, so with both missing just the account message appears.
  struct Caso {
    const char* conto;
    int16_t aliquota;
    bool spuntato;
    QString messaggio;
  } casi[] = {{"", 20, false, senza_conto}, {"", 0, false, senza_conto}, {"00090", 0, false, senza_aliquota},
              {"00090", 20, true, ""}};
  RigaDocumento v;
  v.codice = "X";
  v.quantita = 1;
  v.prezzo = 1000;
  v.codiva = "22";
  ASSERT_TRUE(imposta_riga(m, 1, v));
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.messaggio.toStdString());
    msg.mostrati.clear();
    conto_ritenuta = c.conto;
    param_lettura.aliquota_ritenuta = c.aliquota;
    EXPECT_EQ(spunta_ritenuta(m, true), c.spuntato);
    EXPECT_EQ(m.ritenuta, c.spuntato);
    EXPECT_EQ(testi(), c.messaggio.isEmpty() ? QStringList() : QStringList{c.messaggio});
    for (const auto& x : msg.mostrati) {
      EXPECT_EQ(x.stile, 48);
      EXPECT_EQ(x.titolo, "");
    }
    // 1000 plus 22 % = 1220; the 20 % withholding takes 200 off the 1000, leaving 1020. A refused
    // tick leaves the total at 1220.
    EXPECT_DOUBLE_EQ(m.totale_documento, c.spuntato ? 1020 : 1220);
  }
  // The last case left the withholding ticked, so this removes it and the 200 comes back.
  EXPECT_FALSE(spunta_ritenuta(m, false));
  EXPECT_DOUBLE_EQ(m.totale_documento, 1220);

  // 10 % off 1000 is 900, plus 22 % = 1098. An empty text takes the discount away again.
  cambia_sconto_cassa(m, "10");
  EXPECT_DOUBLE_EQ(m.totale_documento, 1098);
  cambia_sconto_cassa(m, "");
  EXPECT_DOUBLE_EQ(m.totale_documento, 1220);
}

}  // namespace
}  // namespace tarvo::test
