/*
 * Registers sales invoices and customer credit notes through registra_fattura, then reads the
 * archives back to check what was written. The fixture supplies one valid invoice, which each test
 * alters before registering it. Successful cases follow the amounts into the journal, the VAT
 * register and the customer due dates, while refused ones check the result, and for a duplicate
 * number also the message, the counter and the lock. The last test reloads a stored invoice with
 * carica_fattura and registers it again as a revision.
 */
#include "ambiente.h"
#include "invoices/registra_fattura.h"
#include "invoices/revisione_fattura.h"

namespace tarvo::fatture {
namespace {

using test::ArchiviFatture;

class Vendite : public ArchiviFatture {
 protected:
  static const Descrittore& fv() { return descrittore(Specie::FatturaVendita); }
  static const Descrittore& cv() { return descrittore(Specie::NotaCreditoCliente); }
  // Returned by value, so a test can change its copy freely. Only the first row's counter-account
  // is replaced; the amounts stay those of fattura_semplice, 100 taxable plus 22 VAT.
  static DatiFattura vendita() {
    DatiFattura d = fattura_semplice();
    d.protocollo = 0;
    d.numero_documento = 123;
    d.descrizione = QStringLiteral("Fattura vendita");
    d.parte = QStringLiteral("CLIENTE SRL");
    d.righe[0].contropartita = QStringLiteral("SERVIZI");
    return d;
  }
};

TEST_F(Vendite, ASalesInvoiceDebitsTheCustomerAndCreditsRevenueAndVat) {
  DatiFattura d = vendita();
  const Esito e = registra_fattura(d, fv(), Modo::Nuovo);
  ASSERT_TRUE(e.registrata);
  const auto m = tutti<RecMovContabili>(8);
  // The assertion stops the test on a wrong count, before the indexing below could run past the
  // end.
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].codice_conto, QStringLiteral("00102"));
  EXPECT_DOUBLE_EQ(m[0].dare, 122);
  // Account 00102, date 20120310 and the number padded to six digits make up the open-item key.
  EXPECT_EQ(m[0].chiave_partita, QStringLiteral("0010220120310000123"));
  EXPECT_EQ(m[1].codice_conto, QStringLiteral("00051"));
  EXPECT_DOUBLE_EQ(m[1].avere, 100);
  EXPECT_EQ(m[2].codice_conto, QStringLiteral("00012"));
  EXPECT_DOUBLE_EQ(m[2].avere, 22);
  for (const RecMovContabili& r : m) {
    EXPECT_EQ(r.tipo_movimento, QStringLiteral("fv"));
    EXPECT_TRUE(r.protocollo.isEmpty());
    EXPECT_EQ(r.chiave_giornale, QStringLiteral("20120314000123"));
  }
  const auto r = tutti<RecIvaVendite>(5);
  ASSERT_EQ(r.size(), 1u);
  // Register 1 followed by the number padded to five digits: 1 and 00123 give 100123.
  EXPECT_EQ(r[0].registro_numero, QStringLiteral("100123"));
  EXPECT_EQ(r[0].numero_documento, QStringLiteral("00123"));
  EXPECT_EQ(r[0].data_registrazione, QStringLiteral("14/03/2012"));
  EXPECT_DOUBLE_EQ(r[0].imponibile, 100);
  const auto s = tutti<RecScadClientiRd>(17);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].numero_fattura, QStringLiteral("100123"));
  EXPECT_DOUBLE_EQ(s[0].importo, 122);
  const auto nx = tutti<RecUltimaContropartita>(51);
  ASSERT_EQ(nx.size(), 1u);
  EXPECT_EQ(nx[0].chiave_letta(), QStringLiteral("FV00102"));
  EXPECT_TRUE(chiavi(6).isEmpty());
}

TEST_F(Vendite, ANumberAlreadyInTheRegisterWritesNothingAndReleasesTheLock) {
  DatiFattura d = vendita();
  ASSERT_TRUE(registra_fattura(d, fv(), Modo::Nuovo).registrata);
  // Read after the first registration, so the comparison below shows that the refused one used up
  // no journal numbers.
  const int32_t mc = contatore(QStringLiteral("mc"));
  d = vendita();
  d.numero_documento = 123;
  EXPECT_FALSE(registra_fattura(d, fv(), Modo::Nuovo).registrata);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Fattura già registrata"));
  EXPECT_EQ(contatore(QStringLiteral("mc")), mc);
  EXPECT_EQ(tutti<RecMovContabili>(8).size(), 3u);
  EXPECT_TRUE(libero(QStringLiteral("mc")));
  // A credit note cannot take it either; register 2 can.
  DatiFattura n = vendita();
  n.rif_numero = 9;
  n.rif_data = QDate(2011, 2, 1);
  EXPECT_FALSE(registra_fattura(n, cv(), Modo::Nuovo).registrata);
  // The register leads the stored number, so 123 in register 2 does not collide with 100123.
  d.registro = 2;
  EXPECT_TRUE(registra_fattura(d, fv(), Modo::Nuovo).registrata);
}

TEST_F(Vendite, ACustomerCreditNoteStoresNegativeRowsAndTheYearOfTheCreditedInvoice) {
  DatiFattura d = vendita();
  d.descrizione = QStringLiteral("Nota credito");
  d.rif_numero = 77;
  d.rif_data = QDate(2011, 12, 20);
  ASSERT_TRUE(registra_fattura(d, cv(), Modo::Nuovo).registrata);
  const auto m = tutti<RecMovContabili>(8);
  ASSERT_EQ(m.size(), 3u);
  // The journal swaps sides and keeps amounts positive, whereas the VAT register and the due date
  // keep the side and turn negative.
  EXPECT_DOUBLE_EQ(m[0].avere, 122);
  // The open item is that of the credited invoice, 77 of 20/12/2011, not the note's own number and
  // date.
  EXPECT_EQ(m[0].chiave_partita, QStringLiteral("0010220111220000077"));
  EXPECT_DOUBLE_EQ(m[1].dare, 100);
  EXPECT_DOUBLE_EQ(m[2].dare, 22);
  const auto r = tutti<RecIvaVendite>(5);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_DOUBLE_EQ(r[0].imponibile, -100);
  EXPECT_DOUBLE_EQ(r[0].imposta, -22);
  // The credited invoice's year, 2011, is appended to the registration date 14/03/2012.
  EXPECT_EQ(r[0].data_registrazione, QStringLiteral("14/03/20122011"));
  const auto s = tutti<RecScadClientiRd>(17);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_DOUBLE_EQ(s[0].importo, -122);
  EXPECT_EQ(s[0].data_scadenza, QStringLiteral("20120310"));
  EXPECT_TRUE(tutti<RecUltimaContropartita>(51).empty());
}

TEST_F(Vendite, ANegativeTaxableWithoutCounterAccountIsRefused) {
  DatiFattura d = vendita();
  d.righe[3] = {QString(), -10, QStringLiteral("ES"), 0};
  // 100 + 22 - 10 = 112, so the total agrees with the rows and the missing counter-account is what
  // gets refused. The reported row counts from 0.
  d.totale = 112;
  const Esito e = registra_fattura(d, fv(), Modo::Nuovo);
  EXPECT_FALSE(e.registrata);
  EXPECT_EQ(e.campo, Campo::Contropartita);
  EXPECT_EQ(e.riga, 3);
}

TEST_F(Vendite, ASalesRevisionRoundTripChecksTheNumberAndKeepsTheBooks) {
  DatiFattura d = vendita();
  const Esito prima = registra_fattura(d, fv(), Modo::Nuovo);
  ASSERT_TRUE(prima.registrata);
  DatiFattura altra = vendita();
  altra.numero_documento = 124;
  ASSERT_TRUE(registra_fattura(altra, fv(), Modo::Nuovo).registrata);
  FatturaRegistrata f;
  ASSERT_TRUE(carica_fattura(prima.numero_registrazione, f));
  EXPECT_EQ(f.dati.numero_documento, 123);
  EXPECT_EQ(f.dati.parte, QStringLiteral("CLIENTE SRL"));

  // Moving it onto the other invoice's number is refused; its own passes.
  DatiFattura r = f.dati;
  r.numero_documento = 124;
  EXPECT_FALSE(registra_fattura(r, fv(), Modo::Revisione, &f).registrata);
  EXPECT_EQ(msg.mostrati.back().testo, QStringLiteral("Fattura già registrata"));
  r = f.dati;
  // The same loaded f serves again after the refused attempt.
  const Esito e = registra_fattura(r, fv(), Modo::Revisione, &f);
  ASSERT_TRUE(e.registrata);
  // Three lines for each of two invoices: the revision replaces its old lines instead of adding to
  // them.
  EXPECT_EQ(tutti<RecMovContabili>(8).size(), 6u);
  EXPECT_EQ(tutti<RecIvaVendite>(5).size(), 2u);
  const auto s = tutti<RecScadClientiRd>(17);
  ASSERT_EQ(s.size(), 2u);  // one per invoice, the other's untouched
  // Two invoices of 122 give 244, and their VAT 2 x 22 = 44; a revision that failed to take back
  // the old amounts would leave 366 and 66.
  EXPECT_DOUBLE_EQ(leggi_conto(QStringLiteral("00102")).progressivo_dare, 244);
  EXPECT_DOUBLE_EQ(leggi_conto(QStringLiteral("00012")).progressivo_avere, 44);
}

}  // namespace
}  // namespace tarvo::fatture
