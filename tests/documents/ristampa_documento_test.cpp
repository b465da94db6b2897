/*
 * Checks the reprinting of stored documents: finding one by type and number, loading its transport
 * data into an editable block, writing that block back, and preparing a print request from a
 * stored key. The fixture's salva writes records that differ in slot, number and invoice type but
 * share the same transport data. The print code depends on both the slot and the stored invoice
 * type, so the tests combine the two.
 */
#include <gtest/gtest.h>

#include "ambiente_documenti.h"
#include "core/base/globali.h"
#include "documents/ristampa_documento.h"
#include "support/scripted.h"

namespace tarvo::test {
namespace {

using namespace documenti;

// A slot that is not in the table gives the first entry, so a mistyped slot shows up as a wrong
// print code.
const TipoRistampa& tipo_ristampa(int slot) {
  for (const TipoRistampa& t : tipi_ristampa())
    if (t.slot == slot) return t;
  return tipi_ristampa()[0];
}

class Ristampa : public ArchiviDocumenti {
 protected:
  // Number and date go into the given slot alone, which is what makes the record a document of
  // that type. tipo_fattura 1 marks an accompanying invoice.
  static void salva(const QString& chiave, int slot, const QString& numero, int16_t tipo_fattura = 0) {
    RecDocumento d;
    d.numero[slot] = numero;
    d.data[slot] = "20120305";
    d.conto = "00102";
    d.tipo_fattura = tipo_fattura;
    d.codice_riga[1] = "A1";
    d.quantita_riga[1] = 3;
    d.importo_riga[1] = 30;
    d.totale_merce = 30;
    d.porto = 2;
    d.trasporto_mezzo = 2;
    d.vettore_nome = "Rapida";
    d.vettore_indirizzo = "Via Po 1";
    d.causale_trasporto = "Vendita";
    d.colli = 4;
    d.peso_netto = 12.5;
    d.data_trasporto = "20120306";
    d.ora_trasporto = "09.15";
    d.riga_note = "Fragile";
    vmx::Handle h = 0;
    apri(12, h);
    metti(h, chiave, d);
    vmx::VmxClose(h);
  }
};

TEST_F(Ristampa, LookUpGivesThePrintCodeAndAnAccompanyingInvoiceEnablesTransport) {
  salva("00000001", 4, "00012");
  salva("00000002", 2, "00003", 1);
  salva("00000003", 1, "00007");
  DocumentoRistampa r;
  ASSERT_TRUE(cerca_ristampa(tipo_ristampa(4), "00012", r));
  EXPECT_EQ(r.chiave, "00000001");
  EXPECT_EQ(r.codice_stampa, "bv");
  EXPECT_FALSE(r.trasporto);
  // The invoice type 1 saved above gives "fa" and turns the transport data on.
  ASSERT_TRUE(cerca_ristampa(tipo_ristampa(2), "00003", r));
  EXPECT_EQ(r.codice_stampa, "fa");
  EXPECT_TRUE(r.trasporto);
  ASSERT_TRUE(cerca_ristampa(tipo_ristampa(1), "00007", r));
  EXPECT_EQ(r.codice_stampa, "of");
  // Number 00012 exists in slot 4, not in slot 6. The failed search also empties the key left in r
  // by the previous one.
  EXPECT_FALSE(cerca_ristampa(tipo_ristampa(6), "00012", r));
  EXPECT_EQ(r.chiave, "");
  EXPECT_EQ(tipo_ristampa(12).codice_stampa, QString("rr"));
  EXPECT_STREQ(tipo_ristampa(12).controllo, "Option17");
}

TEST(TrasportoRistampa, EveryFieldLoadedAlsoWhenEmpty) {
  BloccoTrasporto b;
  b.causale = "Vendita";  // what ticking "DDT" put there
  b.vettore_nome = "Vecchio";
  b.riga_note = "vecchia";
  b.data = "01/01/2012";
  RecDocumento d;
  d.trasporto_mezzo = 7;  // not a choice: the block's stays
  d.porto = 2;
  d.colli = 3;
  // Empty fields of the record overwrite the block's old texts, so nothing from an earlier
  // document stays.
  carica_trasporto_ristampa(d, b);
  EXPECT_EQ(b.mezzo, 2);
  EXPECT_EQ(b.porto, 2);
  EXPECT_EQ(b.causale, "");
  EXPECT_EQ(b.vettore_nome, "");
  EXPECT_EQ(b.riga_note, "");
  EXPECT_EQ(b.colli, 3);
  // Three stored forms of a missing date, each shown as an empty text.
  for (const char* data : {"", "00000000", "________"}) {
    d.data_trasporto = data;
    carica_trasporto_ristampa(d, b);
    EXPECT_EQ(b.data, "") << data;
  }
  d.data_trasporto = "20120306";
  d.trasporto_mezzo = 1;
  carica_trasporto_ristampa(d, b);
  EXPECT_EQ(b.data, "06/03/2012");
  EXPECT_EQ(b.mezzo, 1);
}

TEST_F(Ristampa, TransportSavedAloneInOneRegistration) {
  salva("00000001", 4, "00012");
  const RecDocumento prima = tutti<RecDocumento>(12)[0];
  BloccoTrasporto b;
  carica_trasporto_ristampa(prima, b);
  b.mezzo = 1;  // "Mittente": no carrier stored
  b.porto = 1;
  b.causale = "Conto visione";
  b.colli = 2.6;
  b.peso_lordo = 20;
  b.data = "07/03/2012";
  b.ora = "10.00";
  b.riga_note = "Nuova nota";
  ASSERT_TRUE(ristdoc_registra("00000001", b));
  // Starts from the record as it was and changes the transport fields alone, so comparing the
  // encoded records also proves that rows and totals were left untouched.
  RecDocumento atteso = prima;
  atteso.trasporto_mezzo = 1;
  atteso.porto = 1;
  // The block still holds carrier "Rapida", but with transport by the sender its name and address
  // are stored empty.
  atteso.vettore_nome.clear();
  atteso.vettore_indirizzo.clear();
  atteso.causale_trasporto = "Conto visione";
  // 2.6 packages are rounded to a whole number.
  atteso.colli = 3;
  atteso.peso_lordo = 20;
  atteso.data_trasporto = "20120307";
  atteso.ora_trasporto = "10.00";
  atteso.riga_note = "Nuova nota";
  EXPECT_EQ(chiavi(12), QStringList{"00000001"});
  EXPECT_EQ(codifica(tutti<RecDocumento>(12)[0]), codifica(atteso));
  // A failed rewrite, or a chain gone meanwhile, is reported and changes nothing.
  MessaggiScriptati msg;
  // Taken after the good save, so both failures below must leave the archives exactly in this
  // state.
  const auto salvato = istantanea();
  b.riga_note = "Altra";
  vmx::guasto_simulato("VmxPut", "xx", vmx::DISCO, 0);
  EXPECT_FALSE(ristdoc_registra("00000001", b));
  vmx::nessun_guasto();
  // No record has this key. Together with the failed write it accounts for the two messages
  // expected.
  EXPECT_FALSE(ristdoc_registra("00000099", b));
  EXPECT_EQ(istantanea(), salvato);
  EXPECT_EQ(msg.mostrati.size(), 2u);
}

TEST_F(Ristampa, ASuspendedDocumentsPrintIsPreparedFromTheStoredChain) {
  salva("00000001", 4, "00012");
  salva("00000002", 1, "00007", 1);
  RichiestaStampa s;
  ASSERT_TRUE(richiesta_ristampa_sospeso("bv", "00000001", s));
  EXPECT_EQ(s.chiave_documento, "00000001");
  EXPECT_EQ(s.codice_stampa, "bv");
  EXPECT_FALSE(s.anteprima_documento);
  EXPECT_FALSE(s.salta_scelta_modulo);
  // Codes become words in the request: porto 2 is "Porto assegnato" and mezzo 2 is "Vettore".
  EXPECT_EQ(s.trasporto.trasp_porto, "Porto assegnato");
  EXPECT_EQ(s.trasporto.trasp_a_mezzo, "Vettore");
  EXPECT_EQ(s.trasporto.trasp_vettore, "Rapida");
  EXPECT_EQ(s.trasporto.trasp_colli, "4");
  EXPECT_EQ(s.trasporto.trasp_data, "06/03/2012");
  // The code asked for is "of", but the stored invoice type 1 wins and gives "fa".
  ASSERT_TRUE(richiesta_ristampa_sospeso("of", "00000002", s));
  EXPECT_EQ(s.codice_stampa, "fa");
  // The same request is reused, so the empty key shows that a missing document clears the earlier
  // result.
  EXPECT_FALSE(richiesta_ristampa_sospeso("of", "00000009", s));
  EXPECT_EQ(s.chiave_documento, "");
}

}  // namespace
}  // namespace tarvo::test
