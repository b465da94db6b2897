/*
 * Checks how a document on screen becomes a stored record, and how that record gets its key. The
 * first two tests hand a ModelloDocumento to assembla_documento and compare the record field by
 * field, without opening an archive. The fixture tests open the archives and run
 * nuova_chiave_documento inside a vmx::Registrazione, because the key comes from the counter "xx"
 * in han_pr and is checked against the documents in han_xx.
 */
#include <gtest/gtest.h>

#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "documents/record_documento.h"
#include "magazzino_prova.h"
#include "platform/recman/registrazione.h"

namespace tarvo::test {
namespace {

using namespace documenti;

TEST(RecordDocumento, AnInvoiceFillsItsSlotAndPacksTheRows) {
  ModelloDocumento m;
  m.tipo_documento = TIPO_FATTURA;
  m.testata.numero = 123;
  m.testata.data = "05/03/2024";
  m.testata.porto = 2;
  m.testata.trasporto_mezzo = 1;
  m.testata.vettore_nome = "Rapida";
  m.testata.vettore_indirizzo = "Via Po 1";
  m.testata.colli = 2.5;  // halves to the even number
  m.testata.data_trasporto = "06/03/2024";
  m.testata.num_registrazione_doc = "57";
  m.iva_codice[1] = "22";
  m.iva_aliquota[1] = Valuta::da_double(22);
  m.riga_codice[1] = "A";
  m.riga_importo[1] = 10;
  m.riga_codiva[1] = "22";
  m.riga_descrizione[2] = "no code, not stored";
  // Row 2 has no code and is dropped, so row 3 moves up to record row 2 and takes its text and
  // movement key along. Record row 3 then stays empty.
  m.riga_codice[3] = "**";
  m.riga_descrizione[3] = "seguito";
  m.riga_movimento[3] = "00000009";
  calcola1(m);
  const RecDocumento d = assembla_documento(m, "00051");
  for (int s = 1; s <= 12; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(d.numero[s], s == 6 ? "00123" : "");
    EXPECT_EQ(d.data[s], s == 6 ? "20240305" : "");
  }
  EXPECT_EQ(d.tipo_fattura, 1);
  EXPECT_EQ(d.conto, "00051");
  EXPECT_EQ(d.riservato_28, "      ");
  EXPECT_EQ(d.num_registrazione, "57");
  EXPECT_EQ(d.registro_iva, "1");
  EXPECT_EQ(d.codice_riga[1], "A");
  EXPECT_EQ(d.codice_riga[2], "**");
  EXPECT_EQ(d.descrizione_riga[2], "seguito");
  EXPECT_EQ(d.movimento_riga[2], "00000009");
  EXPECT_EQ(d.codice_riga[3], "");
  EXPECT_EQ(d.porto, 2);
  EXPECT_EQ(d.trasporto_mezzo, 1);
  // Means of transport 1 drops the carrier typed on screen; the next test shows that 2 keeps it.
  EXPECT_EQ(d.vettore_nome, "");
  EXPECT_EQ(d.vettore_indirizzo, "");
  EXPECT_EQ(d.colli, 2);
  EXPECT_EQ(d.data_trasporto, "20240306");
  EXPECT_EQ(d.codiva_iva[1], "22");
  EXPECT_DOUBLE_EQ(d.imponibile_iva[1], 10);
  EXPECT_DOUBLE_EQ(d.imposta_iva[1], 2.2);
  EXPECT_DOUBLE_EQ(d.totale_merce, 10);
  EXPECT_DOUBLE_EQ(d.importo_ricevuto, 0);
  EXPECT_DOUBLE_EQ(d.flag_ritenuta, 0);
  EXPECT_DOUBLE_EQ(d.importo_ritenuta, 0);
  EXPECT_DOUBLE_EQ(d.aliquota_ritenuta, 0);
}

TEST(RecordDocumento, TypeDecidesCarrierUnloadTotalWithholdingAndJournalNumber) {
  ModelloDocumento m;
  m.tipo_documento = TIPO_SCARICO_INTERNO;
  m.testata.numero = 7;
  m.testata.data = "01/02/2024";
  m.testata.trasporto_mezzo = 2;
  m.testata.vettore_nome = "Rapida";
  m.testata.num_registrazione_doc = "57";  // of an earlier invoice
  // Set by hand, since calcola1 is not run here. The internal unload copies it to
  // importo_ricevuto, while the invoice below leaves that field at 0 with the same total.
  m.totale_documento = 122;
  RecDocumento d = assembla_documento(m, "");
  EXPECT_EQ(d.numero[12], "00007");
  EXPECT_EQ(d.data[12], "20240201");
  EXPECT_EQ(d.tipo_fattura, 0);
  EXPECT_DOUBLE_EQ(d.importo_ricevuto, 122);
  EXPECT_EQ(d.vettore_nome, "Rapida");
  EXPECT_EQ(d.num_registrazione, "");

  m.tipo_documento = TIPO_FATTURA;
  m.ritenuta = true;
  m.aliquota_ritenuta = 20;
  m.importo_ritenuta = Valuta::da_double(246.91);
  d = assembla_documento(m, "");
  EXPECT_DOUBLE_EQ(d.importo_ricevuto, 0);
  EXPECT_DOUBLE_EQ(d.flag_ritenuta, 1);
  EXPECT_DOUBLE_EQ(d.importo_ritenuta, 246.91);
  EXPECT_DOUBLE_EQ(d.aliquota_ritenuta, 20);
  EXPECT_EQ(d.num_registrazione, "57");
}

class ChiaveDocumento : public MagazzinoProva {
 protected:
  void SetUp() override {
    MagazzinoProva::SetUp();
    apri_documenti();
  }
  void TearDown() override {
    chiudi_documenti();
    MagazzinoProva::TearDown();
  }
  static void contatore_xx(int32_t v) {
    RecProgressivo p;
    p.valore = v;
    ASSERT_EQ(scrivi(han_pr, "xx", p, vmx::PUT_SOSTITUISCI), vmx::OK);
  }
  static void documento(const QString& chiave) {
    RecDocumento d;
    ASSERT_EQ(scrivi(han_xx, chiave, d, vmx::PUT_AGGIUNGI), vmx::OK);
  }
};

TEST_F(ChiaveDocumento, KeysAlreadyTakenAreSkipped) {
  contatore_xx(41);
  // Counter 41 proposes 42; 42 and 43 are taken, so 44 is given and the counter is moved past
  // both, not just up by one.
  documento("00000042");
  documento("00000043");
  vmx::Registrazione reg({han_pr, han_xx});
  ASSERT_EQ(reg.stato(), vmx::OK);
  EXPECT_EQ(nuova_chiave_documento(), "00000044");
  EXPECT_EQ(chiave_documento, "00000044");
  ASSERT_EQ(reg.commit(), vmx::OK);
  EXPECT_EQ(contatore("xx"), 44);
}

TEST_F(ChiaveDocumento, AFailedLookUpIsNeverAFreeKey) {
  contatore_xx(41);
  {
    // The registration is left uncommitted and ends with this block, so the counter is read back
    // at 41 below. An empty key stands for the failure, and its cause stays in stato_archivio.
    vmx::Registrazione reg({han_pr, han_xx});
    vmx::guasto_simulato("VmxGet", "xx", vmx::DISCO);
    EXPECT_EQ(nuova_chiave_documento(), "");
    EXPECT_EQ(stato_archivio, vmx::DISCO);
  }
  EXPECT_EQ(contatore("xx"), 41);
  EXPECT_FALSE(msg.mostrati.empty());
  {
    vmx::Registrazione reg({han_pr, han_xx});
    // Here the read of the counter itself fails, before a key can be proposed.
    vmx::guasto_simulato("VmxGet", "pr", vmx::DISCO);
    EXPECT_EQ(nuova_chiave_documento(), "");
  }
  EXPECT_EQ(contatore("xx"), 41);
}

}  // namespace
}  // namespace tarvo::test
