/*
 * Takes documents stored by registra_documento, loads them back with carica_revisione and stores
 * them again with registra_revisione. Loading fills the model and a DocumentoCaricato, which ties
 * the second call to the stored document; it is emptied on success and kept after a failed write.
 * A revision undoes the old postings and makes new ones under the same document key, so the tests
 * compare totals and amounts rather than the keys of movements. The rest covers what must be
 * refused: failed reads, documents already followed up or collected, and changes made at another
 * station in the meantime.
 */
#include <gtest/gtest.h>

#include "ambiente_documenti.h"
#include "core/base/globali.h"
#include "core/record/parametri.h"
#include "documents/blocco_trasporto.h"
#include "documents/documento_successivo.h"
#include "documents/registrazione_documento.h"
#include "documents/revisione_documento.h"

namespace tarvo::test {
namespace {

using namespace documenti;

class RevisioneDocumento : public ArchiviDocumenti {
 public:
  // Issues a document of `tipo` with two article rows.
  QString emetti(int tipo, int32_t numero) {
    ModelloDocumento m = modello(tipo, numero);
    // These three types are issued to a supplier, in place of the party set by modello.
    if (tipo == TIPO_BOLLA_RESO || tipo == TIPO_ORDINE_FORNITORE || tipo == TIPO_BOLLA_CARICO)
      m.testata.parte = "FORNITORE SPA";
    if (tipo == TIPO_NOTA_CREDITO) {
      m.testata.numero_riferimento = 3;
      m.testata.data_riferimento = "20/12/2011";
    }
    // 200 at 22% and 30 at 10%: an invoice totals 244 + 33 = 277. Later checks count on these
    // figures.
    riga(m, "A1", 2, 100);
    riga(m, "B2", 3, 10, "10");
    const EsitoRegistrazione e = registra_documento(m);
    EXPECT_TRUE(e.registrato) << (msg.mostrati.empty() ? "" : msg.mostrati.back().testo.toStdString());
    return e.chiave;
  }
  // What a revision must leave as it found it, key for key: articles and
  // accounts whole, and the other archives' records without the keys and
  // numbers that a new posting takes.
  struct Stato {
    std::vector<std::pair<QString, QByteArray>> articoli, conti;
    size_t movimenti = 0, righe_giornale = 0;
    std::vector<std::pair<double, double>> iva;  // taxable, VAT
    std::vector<std::pair<double, QString>> rate;  // amount, due date
    QStringList righe_documento;
  };
  static Stato stato() {
    auto tutto = istantanea();
    Stato s;
    s.articoli = tutto[14];
    s.conti = tutto[1];
    s.movimenti = tutto[15].size();
    s.righe_giornale = tutto[8].size();
    // Keys and numbers are left out, since a revision deletes the old rows and posts new ones; the
    // amounts must still come out in the same order.
    for (const RecIvaVendite& r : tutti<RecIvaVendite>(5)) s.iva.emplace_back(r.imponibile, r.imposta);
    for (const RecScadClientiRd& r : tutti<RecScadClientiRd>(17)) s.rate.emplace_back(r.importo, r.data_scadenza);
    // Three rows are read though two are issued, so a row added by mistake shows up too.
    for (const RecDocumento& d : tutti<RecDocumento>(12))
      for (int k = 1; k <= 3; ++k) s.righe_documento << d.codice_riga[k] + QString::number(d.importo_riga[k]);
    return s;
  }
};

// The parts that differ, by name (empty when alike).
std::string differenze(const RevisioneDocumento::Stato& a, const RevisioneDocumento::Stato& b) {
  std::string out;
  if (a.articoli != b.articoli) out += " articoli";
  if (a.conti != b.conti) out += " conti";
  if (a.movimenti != b.movimenti) out += " movimenti";
  if (a.righe_giornale != b.righe_giornale) out += " giornale";
  if (a.iva != b.iva) out += " iva";
  if (a.rate != b.rate) out += " rate";
  if (a.righe_documento != b.righe_documento) out += " righe";
  return out;
}

TEST_F(RevisioneDocumento, RevisedUnchangedEveryTypeLeavesEveryTotalAsIssued) {
  int32_t numero = 10;
  for (int tipo : {TIPO_OFFERTA, TIPO_CONFERMA_ORDINE, TIPO_DDT, TIPO_BOLLA_RESO, TIPO_FATTURA, TIPO_NOTA_CREDITO,
                   TIPO_ORDINE_FORNITORE, TIPO_BOLLA_CARICO, TIPO_SCARICO_INTERNO}) {
    SCOPED_TRACE(tipo);
    const QString chiave = emetti(tipo, ++numero);
    const Stato prima = stato();
    ModelloDocumento m;
    ASSERT_TRUE(carica_slot_iva(m));
    // Slots 1 to 3 are set by hand after loading, so the codes 22 and 10 used by emetti are sure
    // to have a rate.
    m.iva_codice[1] = "22";
    m.iva_aliquota[1] = Valuta::da_double(22);
    m.iva_codice[2] = "10";
    m.iva_aliquota[2] = Valuta::da_double(10);
    m.iva_codice[3] = "ES";
    DocumentoCaricato c;
    ASSERT_EQ(carica_revisione(m, tipo, numero, c), EsitoRevisione::Caricato);
    EXPECT_EQ(c.chiave_doc_caricato, chiave);
    EXPECT_EQ(differenze(stato(), prima), "");  // loading writes nothing
    // The reference to the invoice is not restored by loading and must be typed again, or the note
    // is refused.
    if (tipo == TIPO_NOTA_CREDITO) {
      m.testata.numero_riferimento = 3;
      m.testata.data_riferimento = "20/12/2011";
    }
    const EsitoRegistrazione e = registra_revisione(m, c);
    ASSERT_TRUE(e.registrato) << (msg.mostrati.empty() ? "" : msg.mostrati.back().testo.toStdString());
    // The key stays the same, and the counter ends at 9 after nine types: a revision replaces the
    // record instead of adding one.
    EXPECT_EQ(e.chiave, chiave);
    // Equal totals mean the old postings were taken back exactly once: left in place they would
    // count double, taken back twice they would fall short.
    EXPECT_EQ(differenze(stato(), prima), "");
    EXPECT_FALSE(c.caricato());
    EXPECT_TRUE(libero("mc"));
  }
  EXPECT_EQ(tutti<RecDocumento>(12).size(), 9u);
  EXPECT_EQ(contatore("xx"), 9);  // no new key taken
}

// A document whose record, instalments, party or a line's movement cannot
// be read is not opened for revision: told (never as a movement not found),
// nothing loaded.
TEST_F(RevisioneDocumento, AReadThatFailsOpensNothing) {
  emetti(TIPO_FATTURA, 5);
  // A busy archive counts like a disk error. mm is tried at 0 and at 1 because the document has
  // two rows, and each has its own movement.
  for (const vmx::Status guasto : {vmx::DISCO, vmx::OCCUPATO})
  for (const auto& [tabella, dopo] :
       {std::pair{"xx", 0}, {"sd", 0}, {"sd", 1}, {"pc", 0}, {"mm", 0}, {"mm", 1}}) {
    SCOPED_TRACE(testing::Message() << guasto << " " << tabella << " " << dopo);
    // Number 0 is the mark: the stored document has 5, so a partial load would show in the check
    // on the number below.
    ModelloDocumento m = modello(TIPO_FATTURA, 0);
    DocumentoCaricato c;
    msg.mostrati.clear();
    vmx::guasto_simulato("VmxGet", tabella, guasto, dopo);
    EXPECT_EQ(carica_revisione(m, TIPO_FATTURA, 5, c), EsitoRevisione::Illeggibile);
    vmx::nessun_guasto();
    EXPECT_FALSE(msg.mostrati.empty());
    for (const auto& x : msg.mostrati)
      EXPECT_NE(x.testo, "Non è stato trovato il movimento di magazzino corrispondente");
    EXPECT_EQ(m.testata.numero, 0);  // the window's document untouched
    EXPECT_FALSE(c.caricato());
  }
  ModelloDocumento m = modello(TIPO_FATTURA, 0);
  DocumentoCaricato c;
  EXPECT_EQ(carica_revisione(m, TIPO_FATTURA, 5, c), EsitoRevisione::Caricato);
}

TEST_F(RevisioneDocumento, ChangedRowsArePostedInPlaceOfTheOldOnes) {
  const QString chiave = emetti(TIPO_FATTURA, 5);
  ModelloDocumento m = modello(TIPO_FATTURA, 0);
  DocumentoCaricato c;
  ASSERT_EQ(carica_revisione(m, TIPO_FATTURA, 5, c), EsitoRevisione::Caricato);
  EXPECT_EQ(m.testata.parte, "CLIENTE SRL");
  EXPECT_EQ(m.testata.data, "14/03/2012");
  EXPECT_EQ(m.riga_codice[2], "B2");
  EXPECT_DOUBLE_EQ(m.totale_documento, 2 * 122 + 33);
  // Qualified to reach the function that returns a row; the plain riga used in emetti fills one
  // in.
  RigaDocumento v = documenti::riga(m, 2);
  v.quantita = 1;
  ASSERT_TRUE(imposta_riga(m, 2, v));
  ASSERT_TRUE(registra_revisione(m, c).registrato);
  // 1, not 3 + 1: the three pieces unloaded at first are put back, and the new one alone counts.
  EXPECT_DOUBLE_EQ(leggi_articolo("B2").scarico, 1);
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").scarico, 2);
  const auto iva = tutti<RecIvaVendite>(5);
  ASSERT_EQ(iva.size(), 2u);
  EXPECT_DOUBLE_EQ(iva[0].imponibile + iva[1].imponibile, 210);
  const auto rate = tutti<RecScadClientiRd>(17);
  ASSERT_EQ(rate.size(), 1u);
  // A1 is unchanged at 200 + 44 = 244; B2 falls from 30 to 10 and with 10% VAT makes 11. The total
  // of 255 must turn up in the instalment, on both sides of the journal and in the customer's
  // account.
  EXPECT_DOUBLE_EQ(rate[0].importo, 244 + 11);
  const auto docs = tutti<RecDocumento>(12);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].numero[TIPO_FATTURA], "00005");
  EXPECT_DOUBLE_EQ(docs[0].quantita_riga[2], 1);
  EXPECT_EQ(tutti<RecMovMagazzino>(15).size(), 2u);
  double dare = 0, avere = 0;
  for (const RecMovContabili& r : tutti<RecMovContabili>(8)) {
    dare += r.dare;
    avere += r.avere;
  }
  EXPECT_DOUBLE_EQ(dare, 255);
  EXPECT_DOUBLE_EQ(avere, 255);
  EXPECT_DOUBLE_EQ(leggi_conto("00102").progressivo_dare, 255);
}

// A follow-up revised with its two rows swapped: the committed quantity of a
// delivery note made from a confirmation, the ordered quantity of a goods
// receipt made from a supplier order, stay as the follow-up left them.
TEST_F(RevisioneDocumento, AFollowUpRevisedWithItsRowsSwappedKeepsCommittedAndOrdered) {
  struct Caso {
    const char* nome;
    int tipo_origine, opzione_origine, opzione_destinazione, tipo_destinazione;
  } casi[] = {
      {"DDT da conferma", TIPO_CONFERMA_ORDINE, ORIGINE_CONFERMA, DEST_DDT, TIPO_DDT},
      {"carico da ordine fornitore", TIPO_ORDINE_FORNITORE, ORIGINE_ORDINE_FORNITORE, DEST_BOLLA_CARICO,
       TIPO_BOLLA_CARICO},
  };
  int32_t numero = 30;
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    emetti(k.tipo_origine, ++numero);
    RichiestaSuccessivo r;
    r.opzione_origine = k.opzione_origine;
    r.numero_origine = numero;
    r.opzione_destinazione = k.opzione_destinazione;
    // The origins are numbered 31 and 32 and their follow-ups 131 and 132, so the revised document
    // can be told apart by its number below.
    r.numero = numero + 100;
    r.data = "14/03/2012";
    ASSERT_EQ(carica_origine(k.opzione_origine, numero, r.origine), EsitoCaricamento::Caricato);
    carica_trasporto(r.origine.record, r.trasporto);
    ASSERT_TRUE(registra_successivo(r).registrato);
    // Read after the follow-up, whose effect on committed and ordered quantities is what the
    // revision must preserve.
    const RecArticolo a1 = leggi_articolo("A1"), b2 = leggi_articolo("B2");

    ModelloDocumento m = modello(k.tipo_destinazione, 0);
    DocumentoCaricato c;
    ASSERT_EQ(carica_revisione(m, k.tipo_destinazione, numero + 100, c), EsitoRevisione::Caricato);
    // Both rows are copied before either is written, or the second write would put back the row
    // just replaced. The quantities differ, 2 of A1 and 3 of B2, so matching old and new rows by
    // position would upset the totals.
    const RigaDocumento prima = documenti::riga(m, 1), seconda = documenti::riga(m, 2);
    ASSERT_EQ(prima.codice, "A1");
    ASSERT_TRUE(imposta_riga(m, 1, seconda));
    ASSERT_TRUE(imposta_riga(m, 2, prima));
    const EsitoRegistrazione e = registra_revisione(m, c);
    ASSERT_TRUE(e.registrato) << (msg.mostrati.empty() ? "" : msg.mostrati.back().testo.toStdString());
    bool scambiate = false;
    for (const RecDocumento& d : tutti<RecDocumento>(12))
      if (d.numero[k.tipo_destinazione].toInt() == numero + 100) scambiate = d.codice_riga[1] == "B2";
    EXPECT_TRUE(scambiate);
    EXPECT_DOUBLE_EQ(leggi_articolo("A1").impegnato, a1.impegnato);
    EXPECT_DOUBLE_EQ(leggi_articolo("B2").impegnato, b2.impegnato);
    EXPECT_DOUBLE_EQ(leggi_articolo("A1").ordinato, a1.ordinato);
    EXPECT_DOUBLE_EQ(leggi_articolo("B2").ordinato, b2.ordinato);
  }
}

TEST_F(RevisioneDocumento, DocumentsThatCannotBeRevised) {
  emetti(TIPO_OFFERTA, 4);
  emetti(TIPO_FATTURA, 6);
  // An offer followed by a confirmation.
  {
    vmx::Handle h = 0;
    apri(12, h);
    RecDocumento d;
    QString chiave;
    // The type serves as the index number, so the offer is found through its own number slot.
    ASSERT_EQ(leggi(h, TIPO_OFFERTA, vmx::GET_UGUALE, "00004", d, &chiave), vmx::OK);
    RecDocumento n = d;
    // One record holds number slots for several types; a filled confirmation slot is what marks
    // the offer as followed up.
    n.numero[TIPO_CONFERMA_ORDINE] = "00001";
    ASSERT_EQ(riscrivi(h, d, n), vmx::OK);
    vmx::VmxClose(h);
  }
  documento("00000099", TIPO_FATTURA, 7);  // a summary invoice: tipo_fattura 0
  struct Caso {
    int tipo;
    double numero;
    EsitoRevisione esito;
  } casi[] = {
      {TIPO_OFFERTA, 4, EsitoRevisione::Seguito},
      {TIPO_FATTURA, 7, EsitoRevisione::NonTrovato},
      {TIPO_NOTA_CREDITO, 6, EsitoRevisione::NonTrovato},  // another type's number
      {TIPO_FATTURA, 0, EsitoRevisione::NonTrovato},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(testing::Message() << k.tipo << " " << k.numero);
    msg.mostrati.clear();
    // Beeps add up over the cases, so one more is expected each time. A document not found gives
    // the beep alone; one already followed up also gives a message.
    const int beeps = msg.beeps;
    ModelloDocumento m = modello(k.tipo, 0);
    DocumentoCaricato c;
    EXPECT_EQ(carica_revisione(m, k.tipo, k.numero, c), k.esito);
    EXPECT_FALSE(c.caricato());
    EXPECT_EQ(msg.beeps, beeps + 1);
    if (k.esito == EsitoRevisione::Seguito) {
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo, "Non è possibile revisionare il documento selezionato");
    } else {
      EXPECT_TRUE(msg.mostrati.empty());
    }
  }

  // A collected instalment refuses, on loading and in the registration.
  ModelloDocumento m = modello(TIPO_FATTURA, 0);
  DocumentoCaricato c;
  // Loaded while the instalment is still open. The collection is entered afterwards, so
  // registra_revisione has to check again by itself and cannot rely on the loading.
  ASSERT_EQ(carica_revisione(m, TIPO_FATTURA, 6, c), EsitoRevisione::Caricato);
  {
    vmx::Handle h = 0;
    apri(17, h);
    // Goes before the first record, so that the next read returns the first instalment.
    vmx::VmxBOF(h, 0);
    RecScadClientiRd r;
    QString chiave;
    ASSERT_EQ(leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, r, &chiave), vmx::OK);
    RecScadClientiRd n = r;
    n.data_incasso = "20120320";
    ASSERT_EQ(riscrivi(h, r, n), vmx::OK);
    vmx::VmxClose(h);
  }
  const auto prima = istantanea();
  msg.mostrati.clear();
  EXPECT_FALSE(registra_revisione(m, c).registrato);
  EXPECT_TRUE(istantanea() == prima);
  ASSERT_FALSE(msg.mostrati.empty());
  const QString saldate =
      "Il documento ha rate già saldate nello scadenzario: la registrazione non può essere modificata né eliminata.";
  EXPECT_EQ(msg.mostrati.back().testo, saldate);
  ModelloDocumento m2 = modello(TIPO_FATTURA, 0);
  DocumentoCaricato c2;
  EXPECT_EQ(carica_revisione(m2, TIPO_FATTURA, 6, c2), EsitoRevisione::RateSaldate);
  EXPECT_EQ(msg.mostrati.back().testo, saldate);
}

TEST_F(RevisioneDocumento, RowRulesAndCreditNoteReference) {
  emetti(TIPO_NOTA_CREDITO, 8);
  ModelloDocumento m = modello(TIPO_NOTA_CREDITO, 0);
  DocumentoCaricato c;
  ASSERT_EQ(carica_revisione(m, TIPO_NOTA_CREDITO, 8, c), EsitoRevisione::Caricato);
  // A text row with a quantity is refused here as on first registration. The refusal leaves the
  // model usable: the same one is put right and sent again until it is accepted.
  m.riga_codice[7] = "*";
  m.riga_quantita[7] = 1;
  const auto prima = istantanea();
  msg.mostrati.clear();
  EXPECT_FALSE(registra_revisione(m, c).registrato);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Non è possibile inserire quantità, prezzo,sconti con il codice * o ** (riga 7)");
  m.riga_codice[7].clear();
  m.riga_quantita[7] = 0;
  EXPECT_FALSE(registra_revisione(m, c).registrato);  // the reference is typed again
  EXPECT_EQ(msg.mostrati.back().testo, "Non è stato inserito il riferimento alla fattura");
  EXPECT_TRUE(istantanea() == prima);
  m.testata.numero_riferimento = 3;
  m.testata.data_riferimento = "20/12/2011";
  // Its due dates follow the parameters: not from ones that could not be read.
  parametri_illeggibili = true;
  msg.mostrati.clear();
  EXPECT_FALSE(registra_revisione(m, c).registrato);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_TRUE(msg.mostrati[0].testo.startsWith("I parametri di gestione non sono stati letti"));
  EXPECT_TRUE(istantanea() == prima);
  parametri_illeggibili = false;
  ASSERT_TRUE(registra_revisione(m, c).registrato);
  // The year at the end comes from the reference typed in again, 20/12/2011.
  for (const RecIvaVendite& r : tutti<RecIvaVendite>(5)) EXPECT_EQ(r.data_registrazione, "14/03/20122011");
}

TEST_F(RevisioneDocumento, AnotherStationOrAFailureLeavesTheDocumentAsStored) {
  const QString chiave = emetti(TIPO_FATTURA, 9);
  struct Caso {
    const char* operazione;
    const char* tabella;
    // Deletions are broken as well as writes, because taking back the old postings and making the
    // new ones must succeed or fail together.
    int dopo;
  } casi[] = {
      {"VmxPut", "mm", 0}, {"VmxPut", "ma", 0}, {"VmxPut", "sd", 0}, {"VmxPut", "mc", 0}, {"VmxDelete", "mc", 1},
      {"VmxDelete", "iv", 0}, {"VmxDelete", "mm", 0}, {"VmxPut", "pc", 3}, {"VmxPut", "iv", 0}, {"VmxPut", "xx", 0},
      {"commit", "", 0},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(testing::Message() << k.operazione << " " << k.tabella << " " << k.dopo);
    ModelloDocumento m = modello(TIPO_FATTURA, 0);
    DocumentoCaricato c;
    ASSERT_EQ(carica_revisione(m, TIPO_FATTURA, 9, c), EsitoRevisione::Caricato);
    const auto prima = istantanea();
    vmx::guasto_simulato(k.operazione, k.tabella, vmx::DISCO, k.dopo);
    EXPECT_FALSE(registra_revisione(m, c).registrato);
    vmx::nessun_guasto();
    EXPECT_TRUE(istantanea() == prima);
    // Still loaded after the failure, so the same revision can be tried again; a success empties
    // it.
    EXPECT_TRUE(c.caricato());
    EXPECT_TRUE(libero("mc"));
  }

  // Cancelled at another station after loading: refused, nothing written.
  ModelloDocumento m = modello(TIPO_FATTURA, 0);
  DocumentoCaricato c;
  ASSERT_EQ(carica_revisione(m, TIPO_FATTURA, 9, c), EsitoRevisione::Caricato);
  {
    vmx::Handle h = 0;
    apri(12, h);
    ASSERT_EQ(vmx::VmxDelete(h, chiave), vmx::OK);
    vmx::VmxClose(h);
  }
  // Taken after the deletion, so the comparison shows that the refused revision does not bring the
  // document back.
  const auto prima = istantanea();
  msg.mostrati.clear();
  EXPECT_FALSE(registra_revisione(m, c).registrato);
  EXPECT_TRUE(istantanea() == prima);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "La registrazione è stata modificata o eliminata da un'altra postazione.");
}

}  // namespace
}  // namespace tarvo::test
