/*
 * Cancels documents and checks that stock, journal, VAT rows and due dates go back to what they
 * were before. A test seeds a chain in archive 12, lets registra_successivo add the later
 * documents, then hands what cerca_da_annullare found to annulla_documento, with the user's answer
 * queued in msg first. The documents of a chain share one record, a slot for each kind, so
 * cancelling works back from the newest. Where nothing may change, a snapshot from istantanea is
 * compared with one taken after the call, once a simulated fault is lifted.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ambiente_documenti.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/scadenze.h"
#include "documents/annullamento_documento.h"
#include "documents/documento_successivo.h"
#include "documents/fattura_riepilogativa.h"

namespace tarvo::test {
namespace {

using namespace documenti;

class AnnullaDocumento : public ArchiviDocumenti {
 protected:
  QStringList testi() const {
    QStringList out;
    for (const auto& x : msg.mostrati) out << x.testo;
    return out;
  }
  // Writes the chain straight into archive 12, so the effects of issuing a document do not follow:
  // no quantity is ordered or committed for it. The receipt test has to reckon with that in its
  // ordered quantity of -4.
  static void salva(const QString& chiave, const RecDocumento& d) {
    vmx::Handle h = 0;
    apri(12, h);
    metti(h, chiave, d);
    vmx::VmxClose(h);
  }
  // A quote of customer CLIENTE SRL: A1 2 x 50, B2 1 x 20, at 22 %.
  static void offerta(const QString& chiave, int32_t numero) {
    RecDocumento d;
    d.numero[1] = numero_documento_testo(numero);
    d.data[1] = "20120301";
    d.conto = "00102";
    d.registro_iva = "1";
    d.codice_riga[1] = "A1";
    d.quantita_riga[1] = 2;
    d.importo_riga[1] = 100;
    d.codiva_riga[1] = "22";
    d.codice_riga[2] = "B2";
    d.quantita_riga[2] = 1;
    d.importo_riga[2] = 20;
    d.codiva_riga[2] = "22";
    d.codiva_iva[1] = "22";
    d.aliquota_iva[1] = 22;
    // The VAT slot has to agree with the lines: 100 + 20 = 120 taxable, 120 x 22 / 100 = 26.4 tax.
    // An invoice of this chain therefore weighs 146.4 on the customer's account.
    d.imponibile_iva[1] = 120;
    d.imposta_iva[1] = 26.4;
    salva(chiave, d);
  }
  // Issues the next document through the real registration, with the source loaded afresh on each
  // call, because registering refuses a source changed since it was loaded. The ASSERTs leave this
  // helper only, so the calling test runs on after a failure here.
  void segue(int origine, int32_t numero_origine, int dest, int32_t numero) {
    RichiestaSuccessivo r;
    r.opzione_origine = origine;
    r.numero_origine = numero_origine;
    r.opzione_destinazione = dest;
    r.numero = numero;
    r.data = "14/03/2012";
    ASSERT_EQ(carica_origine(origine, numero_origine, r.origine), EsitoCaricamento::Caricato);
    ASSERT_TRUE(registra_successivo(r).registrato);
  }
  // Looks the document up and cancels it, answering Yes.
  EsitoAnnullamento annulla(int opzione, int32_t numero) {
    // The answer is queued before the annulment, which is where the question is asked. A refusal
    // comes before the question and leaves the answer in the queue, so a test that goes on after
    // one may need to empty msg.risposte.
    DocumentoDaAnnullare t;
    EXPECT_EQ(cerca_da_annullare(opzione, numero, t), EsitoRicercaAnnullamento::Trovato);
    msg.rispondi(RISPOSTA_SI);
    return annulla_documento(opzione, numero, t);
  }
};

TEST_F(AnnullaDocumento, ChainUndoneNewestFirstThenTheQuoteDeletesIt) {
  offerta("00000001", 1);
  segue(ORIGINE_OFFERTA, 1, DEST_CONFERMA, 1);
  segue(ORIGINE_CONFERMA, 1, DEST_DDT, 1);
  segue(ORIGINE_DDT, 1, DEST_FATTURA_DIFFERITA, 1);
  ASSERT_EQ(tutti<RecMovContabili>(8).size(), 3u);
  ASSERT_EQ(tutti<RecScadClientiRd>(17).size(), 1u);
  const auto conto_prima = leggi_conto("00102");
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").scarico, 2);
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").impegnato, 0);

  // Earlier documents are refused while a later one stands.
  for (int opzione : {ANN_OFFERTA, ANN_CONFERMA, ANN_DDT}) {
    SCOPED_TRACE(opzione);
    msg.mostrati.clear();
    // The look-up inside annulla succeeds, so the refusal is that of annulla_documento, and it
    // comes before the question: the refusal text is the one message shown.
    const auto prima = istantanea();
    EXPECT_EQ(annulla(opzione, 1), EsitoAnnullamento::Rifiutato);
    EXPECT_EQ(testi(), QStringList{"Non è possibile annullare il documento selezionato"});
    EXPECT_EQ(istantanea(), prima);
    msg.risposte.clear();
  }
  msg.mostrati.clear();
  EXPECT_EQ(annulla(ANN_FATTURA, 1), EsitoAnnullamento::Annullato);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Annullare il documento?");
  EXPECT_EQ(msg.mostrati[0].stile, 292);
  EXPECT_TRUE(tutti<RecMovContabili>(8).empty());
  EXPECT_TRUE(tutti<RecIvaVendite>(5).empty());
  EXPECT_TRUE(tutti<RecScadClientiRd>(17).empty());
  // The debit falls by the invoice total, 120 + 26.4 = 146.4, measured against the value read
  // while the invoice was posted.
  EXPECT_DOUBLE_EQ(leggi_conto("00102").progressivo_dare, conto_prima.progressivo_dare - 146.4);
  RecDocumento d = tutti<RecDocumento>(12)[0];
  EXPECT_EQ(d.numero[6], "");
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").scarico, 2);  // a deferred invoice moved no stock

  EXPECT_EQ(annulla(ANN_DDT, 1), EsitoAnnullamento::Annullato);
  EXPECT_TRUE(tutti<RecMovMagazzino>(15).empty());
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").scarico, 0);
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").impegnato, 2);  // the confirmation pending again
  EXPECT_EQ(tutti<RecDocumento>(12)[0].numero[2], "00001");

  EXPECT_EQ(annulla(ANN_CONFERMA, 1), EsitoAnnullamento::Annullato);
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").impegnato, 0);
  EXPECT_DOUBLE_EQ(leggi_articolo("B2").disponibilita, 0);
  // The quote is the first document of the chain, so the record itself goes with it.
  EXPECT_EQ(annulla(ANN_OFFERTA, 1), EsitoAnnullamento::Annullato);
  EXPECT_TRUE(tutti<RecDocumento>(12).empty());
  EXPECT_EQ(contatore("fv1"), 1);  // no counter gives its number back
  EXPECT_EQ(contatore("bv"), 1);
}

// An invoice that covers several DDTs has a chain of its own, besides marking slot 6 and
// num_riepilogativa in each DDT it covers. Cancelling it must do both halves: delete its own
// record and clear the marks, leaving the two DDTs open again.
TEST_F(AnnullaDocumento, SummaryInvoiceGivesItsDdtsBack) {
  for (int i = 1; i <= 2; ++i) {
    RecDocumento d;
    d.numero[4] = numero_documento_testo(i);
    d.data[4] = "20120301";
    d.conto = "00102";
    d.codice_riga[1] = "A1";
    d.quantita_riga[1] = 1;
    d.importo_riga[1] = 100;
    d.codiva_riga[1] = "22";
    salva(QString::number(i).rightJustified(8, '0'), d);
  }
  // The two chains were written without going through the counter, so it is brought level with
  // keys 1 and 2 before the invoice adds a chain of its own.
  imposta_contatore("xx", 2);
  RichiestaRiepilogativa r;
  r.cliente = "CLIENTE SRL";
  r.numero = 7;
  r.data = "10/03/2012";
  r.slot = slot_iva_riepilogativa();
  ASSERT_TRUE(registra_riepilogativa(r).registrato);
  msg.mostrati.clear();
  EXPECT_EQ(annulla(ANN_DDT, 1), EsitoAnnullamento::Rifiutato);
  EXPECT_EQ(annulla(ANN_FATTURA, 7), EsitoAnnullamento::Annullato);
  const auto documenti = tutti<RecDocumento>(12);
  ASSERT_EQ(documenti.size(), 2u);  // the invoice's own chain is gone
  for (const RecDocumento& d : documenti) {
    EXPECT_EQ(d.numero[6], "");
    EXPECT_EQ(d.data[6], "");
    EXPECT_EQ(d.num_riepilogativa, "");
  }
  EXPECT_TRUE(tutti<RecMovContabili>(8).empty());
  EXPECT_EQ(clienti_ddt_aperti(), QStringList{"CLIENTE SRL"});
  EXPECT_EQ(annulla(ANN_DDT, 1), EsitoAnnullamento::Annullato);
}

TEST_F(AnnullaDocumento, ACollectedInstalmentOrAStaleLookUpRefuses) {
  offerta("00000001", 1);
  segue(ORIGINE_OFFERTA, 1, DEST_FATTURA_ACCOMPAGNATORIA, 4);
  // A look-up that failed after a successful one: "&Elimina" beeps.
  DocumentoDaAnnullare t;
  ASSERT_EQ(cerca_da_annullare(ANN_FATTURA, 4, t), EsitoRicercaAnnullamento::Trovato);
  EXPECT_EQ(t.parte, "CLIENTE SRL");
  // The copy starts out filled by a good look-up. After the failed look-up for number 5 it must no
  // longer serve to cancel anything.
  DocumentoDaAnnullare altro = t;
  msg.beeps = 0;
  EXPECT_EQ(cerca_da_annullare(ANN_FATTURA, 5, altro), EsitoRicercaAnnullamento::NonTrovato);
  const auto prima = istantanea();
  EXPECT_EQ(annulla_documento(ANN_FATTURA, 5, altro), EsitoAnnullamento::Rifiutato);
  EXPECT_EQ(annulla_documento(ANN_NOTA_CREDITO, 4, t), EsitoAnnullamento::Rifiutato);  // another type ticked
  EXPECT_EQ(msg.beeps, 3);
  EXPECT_EQ(istantanea(), prima);

  auto rate = tutti<RecScadClientiRd>(17);
  ASSERT_EQ(rate.size(), 1u);
  // Marks the instalment as collected after t was filled. The refusal below shows that the due
  // dates are checked at the time of the annulment and not taken from the look-up.
  rate[0].data_incasso = "20120320";
  vmx::Handle h = 0;
  apri(17, h);
  metti(h, rate[0].chiave_letta(), rate[0]);
  vmx::VmxClose(h);
  const auto saldata = istantanea();
  msg.mostrati.clear();
  EXPECT_EQ(annulla_documento(ANN_FATTURA, 4, t), EsitoAnnullamento::Rifiutato);
  EXPECT_EQ(testi(), QStringList{"Il documento ha rate già saldate nello scadenzario: la registrazione non può essere "
                                 "modificata né eliminata."});
  EXPECT_EQ(istantanea(), saldata);
}

TEST_F(AnnullaDocumento, AMissingMovementIsToldAndTheOtherLinesUndone) {
  offerta("00000001", 1);
  segue(ORIGINE_OFFERTA, 1, DEST_DDT, 3);
  const auto mov = tutti<RecMovMagazzino>(15);
  ASSERT_EQ(mov.size(), 2u);
  vmx::Handle h = 0;
  apri(15, h);
  // mov[0] belongs to A1, the first line, so its unloaded 2 can no longer be taken back through a
  // movement, while the 1 of B2 can.
  vmx::VmxDelete(h, mov[0].chiave_letta());
  vmx::VmxClose(h);
  msg.mostrati.clear();
  EXPECT_EQ(annulla(ANN_DDT, 3), EsitoAnnullamento::Annullato);
  EXPECT_EQ(testi(), (QStringList{"Annullare il documento?", "Non è stato trovato il movimento di magazzino "
                                                             "corrispondente"}));
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").scarico, 2);  // its movement was gone: left as it was
  EXPECT_DOUBLE_EQ(leggi_articolo("B2").scarico, 0);
  EXPECT_TRUE(tutti<RecMovMagazzino>(15).empty());
}

TEST_F(AnnullaDocumento, GoodsReceiptGivesTheOrderedQuantityBack) {
  RecDocumento d;
  d.numero[10] = "00002";
  d.data[10] = "20120301";
  d.conto = "00100";
  d.codice_riga[1] = "A1";
  d.quantita_riga[1] = 4;
  d.importo_riga[1] = 40;
  salva("00000001", d);
  segue(ORIGINE_ORDINE_FORNITORE, 2, DEST_BOLLA_CARICO, 2);
  // The order was written directly and added nothing to ordinato, so the receipt of 4 takes it
  // from 0 to -4. Cancelling the receipt gives the 4 back, and cancelling the order takes them off
  // once more, hence -4 again at the end.
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").ordinato, -4);
  EXPECT_EQ(annulla(ANN_BOLLA_CARICO, 2), EsitoAnnullamento::Annullato);
  const RecArticolo a = leggi_articolo("A1");
  EXPECT_DOUBLE_EQ(a.ordinato, 0);
  EXPECT_DOUBLE_EQ(a.carico, 0);
  EXPECT_DOUBLE_EQ(a.esistenza, 0);
  EXPECT_EQ(annulla(ANN_ORDINE_FORNITORE, 2), EsitoAnnullamento::Annullato);
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").ordinato, -4);
  EXPECT_TRUE(tutti<RecDocumento>(12).empty());
}

TEST_F(AnnullaDocumento, AFailureAtAnyWriteLeavesEveryArchiveAsItWas) {
  offerta("00000001", 1);
  segue(ORIGINE_OFFERTA, 1, DEST_CONFERMA, 1);
  segue(ORIGINE_CONFERMA, 1, DEST_FATTURA_ACCOMPAGNATORIA, 9);
  struct Caso {
    const char* operazione;
    const char* tabella;
    // How many matching calls go through before one fails: 0 stops the first, 1 the second.
    int dopo;
  } casi[] = {
      {"VmxDelete", "mc", 0}, {"VmxDelete", "mc", 1}, {"VmxPut", "pc", 0}, {"VmxDelete", "iv", 0},
      {"VmxDelete", "sd", 0}, {"VmxDelete", "mm", 0}, {"VmxDelete", "mm", 1}, {"VmxPut", "ma", 0},
      {"VmxGet", "ma", 0},    {"VmxPut", "xx", 0},    {"VmxGet", "xx", 0},    {"commit", "", 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.operazione << " " << c.tabella << " " << c.dopo);
    DocumentoDaAnnullare t;
    // Looked up before the fault is armed, so the fault strikes the annulment and not the search.
    // The snapshot comes first for the same reason, as it reads the archives too.
    ASSERT_EQ(cerca_da_annullare(ANN_FATTURA, 9, t), EsitoRicercaAnnullamento::Trovato);
    const auto prima = istantanea();
    msg.rispondi(RISPOSTA_SI);
    vmx::guasto_simulato(c.operazione, c.tabella, vmx::DISCO, c.dopo);
    EXPECT_EQ(annulla_documento(ANN_FATTURA, 9, t), EsitoAnnullamento::Fallito);
    vmx::nessun_guasto();
    EXPECT_EQ(istantanea(), prima);
    EXPECT_TRUE(libero("mc"));
  }
  // The same invoice goes after twelve failed attempts, so none of them left traces. The chain
  // falls back to the confirmation, whose 2 of A1 are committed again.
  EXPECT_EQ(annulla(ANN_FATTURA, 9), EsitoAnnullamento::Annullato);
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").impegnato, 2);
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").scarico, 0);
}

// The look-ups of a document to cancel or to follow: a chain or a party
// that cannot be read is told, never a document or a party not there.
TEST_F(AnnullaDocumento, ALookUpThatCannotReadIsToldNotMissing) {
  offerta("00000001", 1);
  for (const vmx::Status guasto : {vmx::DISCO, vmx::OCCUPATO})
    for (const char* tabella : {"xx", "pc"}) {
      SCOPED_TRACE(testing::Message() << guasto << " " << tabella);
      msg.mostrati.clear();
      DocumentoDaAnnullare t;
      vmx::guasto_simulato("VmxGet", tabella, guasto, 0);
      EXPECT_EQ(cerca_da_annullare(ANN_OFFERTA, 1, t), EsitoRicercaAnnullamento::Illeggibile);
      vmx::nessun_guasto();
      EXPECT_FALSE(msg.mostrati.empty());
      EXPECT_FALSE(testi().contains("Il nominativo non risulta registrato nel piano dei conti"));
      // No half-filled result is left for a later annulment to use.
      EXPECT_TRUE(t.chiave.isEmpty());
      msg.mostrati.clear();
      OrigineCaricata o;
      vmx::guasto_simulato("VmxGet", tabella, guasto, 0);
      EXPECT_EQ(carica_origine(ORIGINE_OFFERTA, 1, o), EsitoCaricamento::Illeggibile);
      vmx::nessun_guasto();
      EXPECT_FALSE(msg.mostrati.empty());
      EXPECT_FALSE(testi().contains("Non è stato trovato il cliente/forn. corrispondente nel piano dei conti"));
      EXPECT_TRUE(o.chiave_catena.isEmpty());
    }
  DocumentoDaAnnullare t;
  EXPECT_EQ(cerca_da_annullare(ANN_OFFERTA, 1, t), EsitoRicercaAnnullamento::Trovato);
  OrigineCaricata o;
  EXPECT_EQ(carica_origine(ORIGINE_OFFERTA, 1, o), EsitoCaricamento::Caricato);
}

// An article or a stock movement that cannot be read, a disk error or a
// database held by another station, at each read of the annulment in turn:
// the annulment is refused whole and told, stock, movements and commitments
// as they were; past the last read it is done whole.
TEST_F(AnnullaDocumento, AnArticleOrMovementThatCannotBeReadRefusesTheWholeAnnulment) {
  offerta("00000001", 1);
  int32_t conferma = 1;
  int32_t ddt = 0;
  segue(ORIGINE_OFFERTA, 1, DEST_CONFERMA, conferma);
  // A DDT of the confirmation: 2 x A1 and 1 x B2 unloaded, the commitment
  // taken over.
  const auto nuovo_ddt = [&] {
    // Each round needs a new DDT, since the one of the round before has been cancelled by then.
    // Two movements in all also prove that the earlier ones are gone.
    segue(ORIGINE_CONFERMA, conferma, DEST_DDT, ++ddt);
    ASSERT_EQ(tutti<RecMovMagazzino>(15).size(), 2u);
  };
  // What a DDT's annulment leaves: no movement, nothing unloaded, the
  // confirmation's quantities committed again.
  const auto ddt_annullato = [&] {
    EXPECT_TRUE(tutti<RecMovMagazzino>(15).empty());
    EXPECT_DOUBLE_EQ(leggi_articolo("A1").scarico, 0);
    EXPECT_DOUBLE_EQ(leggi_articolo("A1").impegnato, 2);
    EXPECT_DOUBLE_EQ(leggi_articolo("B2").scarico, 0);
    EXPECT_DOUBLE_EQ(leggi_articolo("B2").impegnato, 1);
  };
  // The DDT cases must stay ahead of the confirmation ones, because each DDT is issued from the
  // confirmation. A confirmation has no stock movements, so for it only the article table is put
  // to the test.
  struct Caso {
    int opzione;
    const char* tabella;
    vmx::Status guasto;
  } casi[] = {
      {ANN_DDT, "mm", vmx::DISCO},         {ANN_DDT, "mm", vmx::OCCUPATO},
      {ANN_DDT, "ma", vmx::DISCO},         {ANN_DDT, "ma", vmx::OCCUPATO},
      {ANN_CONFERMA, "ma", vmx::DISCO},    {ANN_CONFERMA, "ma", vmx::OCCUPATO},
  };
  // Set once a confirmation has been cancelled; the next case then has to issue a new one from the
  // quote, under the next number.
  bool conferma_annullata = false;
  for (const Caso& c : casi) {
    const bool su_ddt = c.opzione == ANN_DDT;
    if (!su_ddt && conferma_annullata) segue(ORIGINE_OFFERTA, 1, DEST_CONFERMA, ++conferma);
    int rifiutati = 0;
    // Lets dopo reads through and fails the next. When dopo reaches the number of reads the fault
    // no longer strikes, the annulment succeeds and the loop ends; the limit of 20 keeps a
    // persistent failure from looping for ever.
    for (int dopo = 0;; ++dopo) {
      SCOPED_TRACE(testing::Message() << c.opzione << " " << c.tabella << " " << c.guasto << " " << dopo);
      ASSERT_LT(dopo, 20);
      if (su_ddt) nuovo_ddt();
      const int32_t numero = su_ddt ? ddt : conferma;
      DocumentoDaAnnullare t;
      ASSERT_EQ(cerca_da_annullare(c.opzione, numero, t), EsitoRicercaAnnullamento::Trovato);
      const auto prima = istantanea();
      msg.mostrati.clear();
      msg.beeps = 0;
      msg.rispondi(RISPOSTA_SI);
      vmx::guasto_simulato("VmxGet", c.tabella, c.guasto, dopo);
      const EsitoAnnullamento e = annulla_documento(c.opzione, numero, t);
      vmx::nessun_guasto();
      msg.risposte.clear();
      if (e == EsitoAnnullamento::Annullato) {
        if (su_ddt) {
          ddt_annullato();
        } else {
          EXPECT_DOUBLE_EQ(leggi_articolo("A1").impegnato, 0);
          EXPECT_DOUBLE_EQ(leggi_articolo("B2").impegnato, 0);
          conferma_annullata = true;
        }
        break;
      }
      ++rifiutati;
      EXPECT_EQ(e, EsitoAnnullamento::Fallito);
      EXPECT_EQ(istantanea(), prima);
      EXPECT_GE(msg.beeps, 1);
      EXPECT_GE(msg.mostrati.size(), 2u);  // the question, then the failure
      // An unreadable movement must not be reported as a missing one, since a missing one lets the
      // annulment go on and leaves the article's stock as it was.
      EXPECT_FALSE(testi().contains("Non è stato trovato il movimento di magazzino corrispondente"));
      // The same document cancelled whole once the read succeeds.
      if (su_ddt) {
        // The retry also clears the way for the DDT of the next round. A refused confirmation
        // needs no such step: it still stands and serves again.
        EXPECT_EQ(annulla(ANN_DDT, ddt), EsitoAnnullamento::Annullato);
        ddt_annullato();
      }
    }
    // Without a single refusal the fault never struck and the case proved nothing.
    EXPECT_GT(rifiutati, 0);
  }
}

}  // namespace
}  // namespace tarvo::test
