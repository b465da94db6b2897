/*
 * Runs registra_documento against test archives and checks what it writes. The tests go from the
 * refusals, through the choice of a free number, to the postings in warehouse, journal, VAT
 * register, due dates, document and counters. They build a model with modello and riga, register
 * it, then read the archives back. Refusals and failures are judged by comparing istantanea before
 * and after, so a registration is either whole or absent. Globals such as conto_ricavi,
 * param_lettura and msg feed the code under test, so a loop that changes them has to set them
 * again on each pass.
 */
#include <gtest/gtest.h>

#include "ambiente_documenti.h"
#include "core/base/globali.h"
#include "documents/registrazione_documento.h"

namespace tarvo::test {
namespace {

using namespace documenti;

class RegistraDocumento : public ArchiviDocumenti {
 protected:
  QStringList testi() const {
    QStringList out;
    for (const auto& x : msg.mostrati) out << x.testo;
    return out;
  }
  static RecDocumento unico_documento() {
    const auto d = tutti<RecDocumento>(12);
    EXPECT_EQ(d.size(), 1u);
    return d.empty() ? RecDocumento{} : d[0];
  }
};

TEST_F(RegistraDocumento, EachCheckRefusesWithItsMessageAndWritesNothing) {
  const QString errore = "Errore";
  // guasta breaks one thing in a document that would otherwise register. tipo and beep default to
  // an invoice refused with a beep, so a case names them when it differs.
  struct Caso {
    const char* nome;
    std::function<void(ModelloDocumento&)> guasta;
    QString testo;
    QString titolo;
    CampoDocumento fuoco;
    int tipo = TIPO_FATTURA;
    bool beep = true;
  } casi[] = {
      {"ricavi", [](ModelloDocumento&) { conto_ricavi = "09999"; },
       "Non risulta registrato il sottoconto al quale imputare i ricavi dall'emissione fatture. Vedi Parametri di "
       "gestione. Non è possibile registrare il documento.",
       "Attenzione", CampoDocumento::Nessuno},
      {"ricavi nota", [](ModelloDocumento&) { conto_ricavi.clear(); },
       "Non risulta registrato il sottoconto al quale imputare i ricavi dall'emissione fatture. Vedi Parametri di "
       "gestione. Non è possibile registrare il documento.",
       "Attenzione", CampoDocumento::Nessuno, TIPO_NOTA_CREDITO},
      {"parte sconosciuta", [](ModelloDocumento& m) { m.testata.parte = "NESSUNO"; },
       "Non è stato inserito il cliente/fornitore", "", CampoDocumento::Nessuno, TIPO_DDT},
      {"data", [](ModelloDocumento& m) { m.testata.data = "14/03/2011"; }, "La data inserita non è valida", errore,
       CampoDocumento::Data, TIPO_DDT},
      {"data riferimento", [](ModelloDocumento& m) { m.testata.data_riferimento = "31/02/2012"; },
       "La data inserita non è valida", errore, CampoDocumento::DataRiferimento, TIPO_OFFERTA},
      // A transport date is one of the working year, or none: never a day
      // the calendar does not hold.
      {"data trasporto", [](ModelloDocumento& m) { m.testata.data_trasporto = "31/02/2012"; },
       "La data inserita non è valida", errore, CampoDocumento::DataTrasporto, TIPO_DDT},
      {"data trasporto di un altro anno", [](ModelloDocumento& m) { m.testata.data_trasporto = "02/01/2013"; },
       "La data inserita non è valida", errore, CampoDocumento::DataTrasporto},
      {"riga senza codice", [](ModelloDocumento& m) { m.riga_descrizione[7] = "sola descrizione"; },
       "Non è stato inserito il codice nella riga 7", errore, CampoDocumento::Nessuno},
      {"riga testo",
       [](ModelloDocumento& m) {
         // A text row may carry a description, as the "*" row at the end of this test does, but
         // not a quantity.
         m.riga_codice[12] = "**";
         m.riga_quantita[12] = 1;
       },
       "Non è possibile inserire quantità, prezzo,sconti con il codice * o ** (riga 12)", errore,
       CampoDocumento::Nessuno},
      {"quantità", [](ModelloDocumento& m) { m.riga_quantita[1] = 0; }, "Non è stato inserita la quantità nella riga 1",
       errore, CampoDocumento::Nessuno},
      {"prezzo",
       [](ModelloDocumento& m) {
         // The discount is what makes the missing price an error: a row with code and quantity
         // alone gets through the row checks, as the zero total case shows.
         m.riga_codice[3] = "B2";
         m.riga_quantita[3] = 1;
         m.riga_sconto2[3] = -10;
       },
       "Non è stato inserito il prezzo nella riga 3", errore, CampoDocumento::Nessuno, TIPO_DDT},
      {"codice iva assente", [](ModelloDocumento& m) { m.riga_codiva[1] = ""; },
       "Non è stato inserito un codice Iva valido nella riga 1", errore, CampoDocumento::Nessuno},
      {"codice iva senza slot", [](ModelloDocumento& m) { m.riga_codiva[1] = "99"; },
       "Non è stato inserito un codice Iva valido nella riga 1", errore, CampoDocumento::Nessuno,
       TIPO_SCARICO_INTERNO},
      {"numero", [](ModelloDocumento& m) { m.testata.numero = 0; }, "Non è stato inserito il numero del documento",
       errore, CampoDocumento::Numero, TIPO_BOLLA_CARICO},
      {"parte vuota", [](ModelloDocumento& m) { m.testata.parte.clear(); }, "Non è stato inserito il cliente/fornitore",
       errore, CampoDocumento::Parte, TIPO_ORDINE_FORNITORE},
      {"riferimento numero", [](ModelloDocumento& m) { m.testata.numero_riferimento = 0; },
       "Non è stato inserito il riferimento alla fattura", errore, CampoDocumento::NumeroRiferimento,
       TIPO_NOTA_CREDITO},
      {"riferimento data", [](ModelloDocumento& m) { m.testata.data_riferimento = "__/__/____"; },
       "Non è stato inserito il riferimento alla fattura", errore, CampoDocumento::DataRiferimento,
       TIPO_NOTA_CREDITO},
      {"nessun codice",
       [](ModelloDocumento& m) {
         // The description goes too, because a description without a code is refused as a row
         // error of its own and would hide the message wanted here.
         m.riga_codice[1].clear();
         m.riga_descrizione[1].clear();
         m.riga_quantita[1] = m.riga_prezzo[1] = m.riga_importo[1] = 0;
       },
       "Non è stato inserito nessun codice", errore, CampoDocumento::Nessuno, TIPO_CONFERMA_ORDINE},
      {"totale zero",
       [](ModelloDocumento& m) {
         // calcola_riga must run again to carry the zero price into the row amount and the total:
         // 2 x 0 = 0. This is the one case refused without a beep.
         m.riga_prezzo[1] = 0;
         calcola_riga(m, 1);
       },
       "Il totale fattura è uguale a zero", errore, CampoDocumento::Nessuno, TIPO_FATTURA, false},
  };
  // One snapshot serves the whole table: a refused document must write nothing, so no case can
  // alter the start of the next.
  const auto prima = istantanea();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    msg.beeps = 0;
    // The first two cases spoil this global, so it is set again before each one. The reference is
    // filled in even for types that do not need it, so that the credit note cases fail on the part
    // they clear.
    conto_ricavi = "00060";
    ModelloDocumento m = modello(c.tipo);
    m.testata.numero_riferimento = 15;
    m.testata.data_riferimento = "10/03/2012";
    riga(m, "A1", 2, 50);
    c.guasta(m);
    const ModelloDocumento visto = m;
    const EsitoRegistrazione e = registra_documento(m);
    EXPECT_FALSE(e.registrato);
    EXPECT_EQ(e.fuoco, c.fuoco);
    EXPECT_EQ(testi(), QStringList{c.testo});
    if (!msg.mostrati.empty()) {
      EXPECT_EQ(msg.mostrati[0].stile, 48);
      EXPECT_EQ(msg.mostrati[0].titolo, c.titolo);
    }
    EXPECT_EQ(msg.beeps > 0, c.beep);
    EXPECT_EQ(m.riga_codice, visto.riga_codice);
    EXPECT_EQ(istantanea(), prima);
  }
  // Rows that pass: code and quantity without price; a "*" row with a
  // description; an internal unload without a party.
  msg.mostrati.clear();
  ModelloDocumento m = modello(TIPO_SCARICO_INTERNO);
  m.testata.parte.clear();
  riga(m, "A1", 3, 0);
  m.riga_codice[2] = "*";
  m.riga_descrizione[2] = "nota";
  EXPECT_TRUE(registra_documento(m).registrato);
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(RegistraDocumento, NumberTakenInTheGroupAsksForTheNextFreeOne) {
  struct Caso {
    const char* nome;
    int tipo;
    // The number slot filled by the document already stored. Slots 4, 7 and 8 share one numbering
    // and 6 and 9 another, so a delivery note, which uses slot 4, minds slot 7 but not slot 6.
    int slot_preso;
    bool chiede;
  } casi[] = {
      {"DDT e bolla reso", TIPO_DDT, 7, true},      {"DDT e tipo 8", TIPO_DDT, 8, true},
      {"DDT e fattura", TIPO_DDT, 6, false},        {"fattura e nota", TIPO_FATTURA, 9, true},
      {"nota e fattura", TIPO_NOTA_CREDITO, 6, true}, {"offerta e conferma", TIPO_OFFERTA, 2, false},
  };
  int chiave = 900;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    // Each pass uses a fresh key and a number tied to it, 901 with 941, then 902 with 942, so
    // documents of earlier passes cannot be the ones that clash.
    ++chiave;
    documento(QString::number(chiave).rightJustified(8, '0'), c.slot_preso, 40 + chiave);
    ModelloDocumento m = modello(c.tipo, 40 + chiave);
    m.testata.numero_riferimento = 1;
    m.testata.data_riferimento = "01/03/2012";
    riga(m, "A1", 1, 10);
    msg.rispondi(RISPOSTA_NO);
    const auto prima = istantanea();
    const EsitoRegistrazione e = registra_documento(m);
    EXPECT_EQ(e.registrato, !c.chiede);
    if (c.chiede) {
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo,
                "Un'altra registrazione è stata nel frattempo effettuata con il numero di documento inserito. Si "
                "vuole effettuare la registrazione con il primo numero successivo disponibile?");
      EXPECT_EQ(msg.mostrati[0].stile, 36);
      EXPECT_EQ(msg.mostrati[0].titolo, "Tarvo");
      EXPECT_EQ(istantanea(), prima);
      EXPECT_TRUE(libero("xx"));
      EXPECT_EQ(m.testata.numero, 40 + chiave);  // the document stays on screen
      EXPECT_EQ(m.riga_codice[1], "A1");
    }
    // Where no question is asked, the reply No stays queued and would answer the next case.
    msg.risposte.clear();
  }
}

TEST_F(RegistraDocumento, YesTakesTheFirstFreeNumberAndTheSalesRegisterCounts) {
  documento("00000901", 4, 15);
  documento("00000902", 7, 16);
  documento("00000903", 8, 17);
  // Number 15 is taken in slot 4, 16 in slot 7 and 17 in slot 8. The search covers the three slots
  // together and stops at 18, which also becomes the counter.
  ModelloDocumento m = modello(TIPO_DDT, 15);
  riga(m, "A1", 1, 10);
  msg.rispondi(RISPOSTA_SI);
  EsitoRegistrazione e = registra_documento(m);
  ASSERT_TRUE(e.registrato);
  EXPECT_EQ(e.numero, 18);
  EXPECT_EQ(contatore("bv"), 18);
  bool trovato = false;
  for (const RecDocumento& d : tutti<RecDocumento>(12)) trovato = trovato || d.numero[4] == "00018";
  EXPECT_TRUE(trovato);

  // An invoice whose number a sales register row holds (an invoice written
  // in the journal meanwhile) is asked about too.
  RecIvaVendite r;
  r.numero_documento = "00030";
  // Built like the 100005 that invoice 5 gets in the next test: a 1, then the number in five
  // digits. No document holds 30, so this row alone must raise the question.
  r.registro_numero = "100030";
  vmx::Handle h = 0;
  apri(5, h);
  metti(h, " 1", r);
  vmx::VmxClose(h);
  msg.mostrati.clear();
  ModelloDocumento f = modello(TIPO_FATTURA, 30);
  riga(f, "A1", 1, 100);
  msg.rispondi(RISPOSTA_SI);
  e = registra_documento(f);
  ASSERT_TRUE(e.registrato);
  EXPECT_EQ(e.numero, 31);
  EXPECT_EQ(msg.mostrati.size(), 1u);

  // No number after 99999.
  documento("00000904", 12, 99999);
  msg.mostrati.clear();
  ModelloDocumento s = modello(TIPO_SCARICO_INTERNO, 99999);
  riga(s, "A1", 1, 10);
  msg.rispondi(RISPOSTA_SI);
  const auto prima = istantanea();
  EXPECT_FALSE(registra_documento(s).registrato);
  EXPECT_EQ(testi().last(), "Non è disponibile un numero di documento successivo");
  EXPECT_EQ(istantanea(), prima);
  EXPECT_TRUE(libero("xx"));
}

TEST_F(RegistraDocumento, InvoicePostsDueDatesJournalVatRowsRecordAndCounter) {
  ModelloDocumento m = modello(TIPO_FATTURA, 5);
  m.ritenuta = true;
  m.aliquota_ritenuta = 20;
  riga(m, "A1", 2, 50);
  m.testata.trasporto_mezzo = 2;
  m.testata.vettore_nome = "Rapida";
  m.testata.colli = 3;
  // 2 x 50 = 100 plus 22 VAT gives 122; the withholding of 20% on 100 takes off 20, so the
  // customer owes 102.
  ASSERT_DOUBLE_EQ(m.totale_documento, 102);
  const EsitoRegistrazione e = registra_documento(m);
  ASSERT_TRUE(e.registrato);
  EXPECT_TRUE(msg.mostrati.empty());

  const auto righe = tutti<RecMovContabili>(8);
  ASSERT_EQ(righe.size(), 4u);
  // The customer is debited with the net 102 and the withholding account with 20; revenue 100 and
  // VAT 22 are credited. Both sides come to 122, and the order of the rows is checked as well.
  struct Attesa {
    const char* conto;
    double dare, avere;
  } attese[] = {{"00102", 102, 0}, {"00060", 0, 100}, {"00012", 0, 22}, {"00070", 20, 0}};
  for (size_t i = 0; i < righe.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(righe[i].codice_conto, attese[i].conto);
    EXPECT_DOUBLE_EQ(righe[i].dare, attese[i].dare);
    EXPECT_DOUBLE_EQ(righe[i].avere, attese[i].avere);
    EXPECT_EQ(righe[i].numero_registrazione, e.numero_registrazione);
    EXPECT_EQ(righe[i].tipo_movimento, "fv");
    EXPECT_EQ(righe[i].descrizione, "Fattura vendita");
    EXPECT_EQ(righe[i].iva_sospesa, 1);
    EXPECT_EQ(righe[i].registro_iva, "1");
    // The number in six digits, as every registration of the journal
    // carries it: the collection's key meets the invoice's.
    EXPECT_EQ(righe[i].numero_documento, "000005");
    EXPECT_EQ(righe[i].data_registrazione, "20120314");
    // The account, then the date as year, month and day, then the number in six digits: 00102 +
    // 20120314 + 000005. The journal key is the same without the account.
    EXPECT_EQ(righe[i].chiave_partita, QString(attese[i].conto) + "20120314000005");
    EXPECT_EQ(righe[i].chiave_giornale, "20120314000005");
  }
  EXPECT_FALSE(e.numero_registrazione.isEmpty());
  EXPECT_DOUBLE_EQ(leggi_conto("00102").progressivo_dare, 102);

  const auto iva = tutti<RecIvaVendite>(5);
  ASSERT_EQ(iva.size(), 1u);
  EXPECT_DOUBLE_EQ(iva[0].imponibile, 100);
  EXPECT_DOUBLE_EQ(iva[0].imposta, 22);
  // The rate is padded to three places. The registration date further down keeps its slashes in
  // this archive, while the journal rows hold it as 20120314.
  EXPECT_EQ(iva[0].aliquota, " 22");
  EXPECT_EQ(iva[0].mese, "03");
  EXPECT_EQ(iva[0].registro_numero, "100005");
  EXPECT_EQ(iva[0].data_registrazione, "14/03/2012");
  EXPECT_EQ(iva[0].codice_cliente, "00102");

  // One instalment for the 102 left after the withholding, not for the gross 122. The invoice
  // number has five digits here, against six in the journal.
  const auto rate = tutti<RecScadClientiRd>(17);
  ASSERT_EQ(rate.size(), 1u);
  EXPECT_DOUBLE_EQ(rate[0].importo, 102);
  EXPECT_EQ(rate[0].numero_fattura, "00005");

  const RecDocumento d = unico_documento();
  EXPECT_EQ(d.numero[6], "00005");
  // These fields link the document to its postings: the journal number for the whole document, and
  // on the row the key of its warehouse movement.
  EXPECT_EQ(d.num_registrazione, e.numero_registrazione);
  EXPECT_EQ(d.conto, "00102");
  EXPECT_EQ(d.movimento_riga[1], "00000001");
  EXPECT_DOUBLE_EQ(d.importo_ritenuta, 20);
  EXPECT_EQ(e.chiave, "00000001");
  EXPECT_EQ(chiave_documento, "00000001");
  EXPECT_EQ(numero_doc_immagine, 5);
  EXPECT_EQ(contatore("fv1"), 5);
  EXPECT_EQ(contatore("xx"), 1);
  EXPECT_TRUE(libero("xx"));
  EXPECT_TRUE(libero("mc"));
  // The result carries the transport data as text, so it outlives the model, which is emptied on
  // success. Means 2 reads Vettore, and 3 packages become the string 3.
  EXPECT_EQ(e.trasporto.trasp_a_mezzo, "Vettore");
  EXPECT_EQ(e.trasporto.trasp_vettore, "Rapida");
  EXPECT_EQ(e.trasporto.trasp_colli, "3");
  EXPECT_EQ(e.trasporto.trasp_causale, "Vendita");
  // The model is emptied for the next document.
  EXPECT_EQ(m.riga_codice[1], "");
  EXPECT_EQ(m.testata.numero, 0);
}

TEST_F(RegistraDocumento, ExemptInvoiceAndTwoCodes) {
  ModelloDocumento m = modello(TIPO_FATTURA, 6);
  riga(m, "A1", 1, 100, "ES");
  ASSERT_TRUE(registra_documento(m).registrato);
  auto righe = tutti<RecMovContabili>(8);
  // Exempt goods carry no VAT, so the journal gets no VAT row: customer and revenue alone. The
  // sales register still gets its row, with tax 0.
  ASSERT_EQ(righe.size(), 2u);
  EXPECT_EQ(righe[1].codice_conto, "00060");
  auto iva = tutti<RecIvaVendite>(5);
  ASSERT_EQ(iva.size(), 1u);
  EXPECT_DOUBLE_EQ(iva[0].imposta, 0);
  EXPECT_EQ(iva[0].codice_iva, "ES");

  ModelloDocumento n = modello(TIPO_FATTURA, 7);
  riga(n, "A1", 1, 100, "22");
  riga(n, "B2", 1, 50, "10");
  ASSERT_TRUE(registra_documento(n).registrato);
  // One register row per VAT code: the exempt invoice took key 1, and this one takes 2 and 3. Keys
  // are padded to two places, and the counter iv follows the last one.
  EXPECT_EQ(chiavi(5), (QStringList{" 1", " 2", " 3"}));
  EXPECT_EQ(contatore("iv"), 3);
  EXPECT_EQ(contatore("fv1"), 7);
}

TEST_F(RegistraDocumento, CreditNoteReversesAndRefersToItsInvoice) {
  // With the parameter at 0 the note gets no due date; with 1 it gets one of -122. The archives
  // are not emptied between passes, so the note numbers differ, the journal is filtered by
  // registration number, and the returns of A1 add up to 1, then 2.
  for (int parametro : {0, 1}) {
    SCOPED_TRACE(parametro);
    param_lettura.scadenze_nota_credito = static_cast<int16_t>(parametro);
    ModelloDocumento m = modello(TIPO_NOTA_CREDITO, 20 + parametro);
    m.testata.numero_riferimento = 15;
    m.testata.data_riferimento = "10/03/2011";
    riga(m, "A1", 1, 100);
    ASSERT_DOUBLE_EQ(m.totale_documento, 122);
    const EsitoRegistrazione e = registra_documento(m);
    ASSERT_TRUE(e.registrato);
    std::vector<RecMovContabili> righe;
    for (const RecMovContabili& r : tutti<RecMovContabili>(8))
      if (r.numero_registrazione == e.numero_registrazione) righe.push_back(r);
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].codice_conto, "00102");
    EXPECT_DOUBLE_EQ(righe[0].avere, 122);
    // The customer row carries the key of the invoice referred to, 00102 + 20110310 + 000015, so
    // the credit meets that invoice's debit. The revenue row below keeps the note's own date and
    // number.
    EXPECT_EQ(righe[0].chiave_partita, "0010220110310000015");
    EXPECT_EQ(righe[0].tipo_movimento, "cv");
    EXPECT_EQ(righe[0].descrizione, "Nota credito");
    EXPECT_DOUBLE_EQ(righe[1].dare, 100);
    EXPECT_EQ(righe[1].chiave_partita, QStringLiteral("000602012031400002%1").arg(parametro));
    EXPECT_EQ(righe[2].codice_conto, "00012");
    EXPECT_DOUBLE_EQ(righe[2].dare, 22);
    const auto iva = tutti<RecIvaVendite>(5);
    ASSERT_FALSE(iva.empty());
    EXPECT_DOUBLE_EQ(iva.back().imponibile, -100);
    EXPECT_DOUBLE_EQ(iva.back().imposta, -22);
    // The register date has the year of the invoice referred to appended: 14/03/2012 followed by
    // 2011.
    EXPECT_EQ(iva.back().data_registrazione, "14/03/20122011");
    const auto rate = tutti<RecScadClientiRd>(17);
    ASSERT_EQ(rate.size(), static_cast<size_t>(parametro));
    if (parametro) {
      EXPECT_DOUBLE_EQ(rate[0].importo, -122);
    }
    EXPECT_EQ(e.trasporto.trasp_causale, "");
    EXPECT_EQ(leggi_articolo("A1").reso_clienti, 1 + parametro);
  }
}

// Whether a credit note gets due dates is a parameter: while the parameters
// could not be read a credit note is refused, told once, writing nothing;
// an invoice, whose due dates do not depend on them, is not held up. Read
// again, the credit note is stored with its due date.
TEST_F(RegistraDocumento, ACreditNoteWaitsForParametersThatWereRead) {
  // Builds the note afresh for each attempt, so the second one does not depend on what the refusal
  // left in the model.
  auto nota = [this] {
    ModelloDocumento m = modello(TIPO_NOTA_CREDITO, 21);
    m.testata.numero_riferimento = 15;
    m.testata.data_riferimento = "10/03/2011";
    riga(m, "A1", 1, 100);
    return m;
  };
  // The flag is what causes the refusal: the revision tests set it alone and get the same message.
  // The blank values stand for parameters that were not loaded.
  param_lettura = RecParametri{};
  parametri_illeggibili = true;
  ModelloDocumento m = nota();
  msg.mostrati.clear();
  EXPECT_FALSE(registra_documento(m).registrato);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_TRUE(msg.mostrati[0].testo.startsWith("I parametri di gestione non sono stati letti"));
  EXPECT_EQ(msg.beeps, 1);
  for (int a : {5, 8, 12, 15, 17}) EXPECT_TRUE(chiavi(a).isEmpty()) << a;
  EXPECT_EQ(leggi_articolo("A1").reso_clienti, 0);

  ModelloDocumento fattura = modello(TIPO_FATTURA, 22);
  riga(fattura, "A1", 1, 100);
  EXPECT_TRUE(registra_documento(fattura).registrato);

  param_lettura.scadenze_nota_credito = 1;
  parametri_illeggibili = false;
  m = nota();
  ASSERT_TRUE(registra_documento(m).registrato);
  std::vector<RecScadClientiRd> note;
  // The invoice registered in between has a due date of its own, so the note's is picked out by
  // its negative amount.
  for (const RecScadClientiRd& r : tutti<RecScadClientiRd>(17))
    if (r.importo < 0) note.push_back(r);
  ASSERT_EQ(note.size(), 1u);
  EXPECT_DOUBLE_EQ(note[0].importo, -122);
}

TEST_F(RegistraDocumento, CountersRiseOnlyToAGreaterNumberAndNoJournalOutsideInvoices) {
  // Document 12 is below the counter, which stays at 15; lowering it would offer numbers already
  // passed. Document 16 moves it. The counter record also carries a date, 20120314.
  imposta_contatore("bv", 15);
  ModelloDocumento m = modello(TIPO_DDT, 12);
  riga(m, "A1", 1, 10);
  ASSERT_TRUE(registra_documento(m).registrato);
  EXPECT_EQ(contatore("bv"), 15);
  m = modello(TIPO_DDT, 16);
  riga(m, "A1", 1, 10);
  ASSERT_TRUE(registra_documento(m).registrato);
  EXPECT_EQ(contatore("bv"), 16);
  RecProgressivo p;
  leggi(han_pr, 0, vmx::GET_UGUALE, "bv", p);
  EXPECT_EQ(p.testo, "20120314");
  EXPECT_TRUE(tutti<RecMovContabili>(8).empty());
  EXPECT_TRUE(tutti<RecIvaVendite>(5).empty());
  EXPECT_TRUE(tutti<RecScadClientiRd>(17).empty());
  for (const RecDocumento& d : tutti<RecDocumento>(12)) EXPECT_EQ(d.num_registrazione, "");
}

TEST_F(RegistraDocumento, WarehouseEffectOfEachType) {
  struct Caso {
    int tipo;
    double RecArticolo::*campo;
    bool movimento;
    const char* causale;
  } casi[] = {
      {TIPO_DDT, &RecArticolo::scarico, true, "sc"},
      {TIPO_BOLLA_RESO, &RecArticolo::reso_fornitori, true, "rf"},
      {TIPO_NOTA_CREDITO, &RecArticolo::reso_clienti, true, "rc"},
      {TIPO_BOLLA_CARICO, &RecArticolo::carico, true, "ca"},
      {TIPO_CONFERMA_ORDINE, &RecArticolo::impegnato, false, ""},
      {TIPO_ORDINE_FORNITORE, &RecArticolo::ordinato, false, ""},
      {TIPO_OFFERTA, nullptr, false, ""},
  };
  int numero = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tipo);
    // A1 gathers the effects of the earlier types, so each pass compares with totals read just
    // before it.
    const RecArticolo prima = leggi_articolo("A1");
    const size_t movimenti = tutti<RecMovMagazzino>(15).size();
    ModelloDocumento m = modello(c.tipo, ++numero);
    m.testata.numero_riferimento = 1;
    m.testata.data_riferimento = "01/03/2012";
    riga(m, "A1", 5, 10);
    ASSERT_TRUE(registra_documento(m).registrato);
    const RecArticolo dopo = leggi_articolo("A1");
    if (c.campo) {
      EXPECT_DOUBLE_EQ(dopo.*c.campo - prima.*c.campo, 5);
    }
    const auto mm = tutti<RecMovMagazzino>(15);
    ASSERT_EQ(mm.size(), movimenti + (c.movimento ? 1 : 0));
    if (c.movimento) {
      EXPECT_EQ(mm.back().causale, c.causale);
      EXPECT_EQ(mm.back().numero_documento, QString::number(numero));
      EXPECT_EQ(mm.back().conto, "00102");
      EXPECT_EQ(mm.back().categoria, "VITI");
      EXPECT_DOUBLE_EQ(mm.back().valore, 50);
    }
    // Orders change what is promised, not what is in the store: a customer confirmation lowers
    // availability by 5, a supplier order raises it by 5, and the stock on hand stays put.
    if (c.tipo == TIPO_CONFERMA_ORDINE) {
      EXPECT_DOUBLE_EQ(dopo.disponibilita - prima.disponibilita, -5);
    }
    if (c.tipo == TIPO_ORDINE_FORNITORE) {
      EXPECT_DOUBLE_EQ(dopo.disponibilita - prima.disponibilita, 5);
    }
    if (c.tipo == TIPO_CONFERMA_ORDINE || c.tipo == TIPO_ORDINE_FORNITORE) {
      EXPECT_DOUBLE_EQ(dopo.esistenza, prima.esistenza);
    }
  }
}

TEST_F(RegistraDocumento, SameArticleTwiceReceiptPriceAndUnloadNetOfVat) {
  ModelloDocumento m = modello(TIPO_FATTURA, 1);
  riga(m, "A1", 2, 10);
  riga(m, "A1", 3, 10);
  ASSERT_TRUE(registra_documento(m).registrato);
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").scarico, 5);
  const RecDocumento d = unico_documento();
  EXPECT_EQ(d.movimento_riga[1], "00000001");
  EXPECT_EQ(d.movimento_riga[2], "00000002");

  m = modello(TIPO_BOLLA_CARICO, 1);
  riga(m, "B2", 4, 7.5);  // amount 30
  ASSERT_TRUE(registra_documento(m).registrato);
  EXPECT_DOUBLE_EQ(leggi_articolo("B2").ultimo_prezzo_acquisto, 7.5);
  m = modello(TIPO_BOLLA_CARICO, 2);
  RigaDocumento v;
  v.codice = "B2";
  // An amount with no quantity gives no unit price, so the last purchase price stays at the 30 / 4
  // = 7.5 of the receipt before.
  v.importo = 12;
  ASSERT_TRUE(imposta_riga(m, 1, v));
  ASSERT_TRUE(registra_documento(m).registrato);
  EXPECT_DOUBLE_EQ(leggi_articolo("B2").ultimo_prezzo_acquisto, 7.5);

  // An internal unload is valued net of VAT cut to the cent, the movement
  // and the article's unloaded value alike.
  struct Caso {
    // The typed price includes VAT at 22%: 10 / 1.22 = 8.196 is cut to 8.19 and 9.99 / 1.22 =
    // 8.188 to 8.18, where rounding would give 8.20 and 8.19.
    double lordo, netto;
  } casi[] = {{122, 100}, {10, 8.19}, {9.99, 8.18}};
  int numero = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.lordo);
    // The difference is taken in Valuta, since subtracting doubles could miss the exact cent.
    const Valuta prima = Valuta::da_double(leggi_articolo("B2").valore_scarico);
    ModelloDocumento s = modello(TIPO_SCARICO_INTERNO, ++numero);
    riga(s, "B2", 1, c.lordo);
    ASSERT_DOUBLE_EQ(s.totale_documento, c.lordo);
    ASSERT_TRUE(registra_documento(s).registrato);
    EXPECT_DOUBLE_EQ(tutti<RecMovMagazzino>(15).back().valore, c.netto);
    EXPECT_EQ(Valuta::da_double(leggi_articolo("B2").valore_scarico) - prima, Valuta::da_double(c.netto));
  }
}

TEST_F(RegistraDocumento, ADeletedArticleRefusesTheRegistration) {
  for (int tipo : {TIPO_DDT, TIPO_CONFERMA_ORDINE, TIPO_ORDINE_FORNITORE}) {
    SCOPED_TRACE(tipo);
    msg.mostrati.clear();
    ModelloDocumento m = modello(tipo, 3);
    // Row 1 is valid, so the refusal caused by row 2 must also leave A1 and the movement key of
    // row 1 untouched.
    riga(m, "A1", 1, 10);
    riga(m, "ZZ", 1, 10);
    const auto prima = istantanea();
    EXPECT_FALSE(registra_documento(m).registrato);
    EXPECT_EQ(testi(), QStringList{"L'articolo ZZ non è registrato: il movimento non è stato registrato"});
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(m.riga_movimento[1], "");
    EXPECT_TRUE(libero("xx"));
  }
}

// An article another station holds (a window editing it) is waited for, up
// to the bound: the registration is refused, told once, writes nothing and
// leaves no article locked; once it is free the same document registers.
TEST_F(RegistraDocumento, AnArticleHeldElsewhereIsWaitedForThenRefused) {
  vmx::Handle altro = 0;
  apri(14, altro);
  // Locked through a second handle, which plays the other station. Closing that handle below
  // releases the lock and lets the same model register.
  ASSERT_EQ(vmx::VmxLock(altro, "B2"), vmx::OK);
  ModelloDocumento m = modello(TIPO_FATTURA, 8);
  riga(m, "A1", 1, 100);
  riga(m, "B2", 2, 10, "10");
  const auto prima = istantanea();
  EXPECT_FALSE(registra_documento(m).registrato);
  EXPECT_EQ(istantanea(), prima);
  ASSERT_EQ(testi().size(), 1);
  EXPECT_TRUE(testi()[0].contains(QStringLiteral("è in uso da un'altra postazione"))) << testi()[0].toStdString();
  EXPECT_EQ(vmx::VmxLock(altro, "A1"), vmx::OK);  // not left locked by the refused registration
  EXPECT_TRUE(libero("xx"));
  EXPECT_TRUE(libero("mm"));
  vmx::VmxClose(altro);
  EXPECT_TRUE(registra_documento(m).registrato);
  EXPECT_EQ(tutti<RecMovMagazzino>(15).size(), 2u);
}

TEST_F(RegistraDocumento, AFailureAtAnyWriteLeavesEveryArchiveAsItWas) {
  struct Caso {
    const char* operazione;
    const char* tabella;
    // Handed to guasto_simulato, so that the same operation can be broken at different points,
    // such as the mc writes at 0 and at 2.
    int dopo;
  } casi[] = {
      {"VmxPut", "mm", 0}, {"VmxPut", "ma", 0}, {"VmxPut", "sd", 0}, {"VmxPut", "mc", 0}, {"VmxPut", "mc", 2},
      {"VmxPut", "pc", 0}, {"VmxPut", "iv", 0}, {"VmxPut", "xx", 0}, {"VmxPut", "pr", 0}, {"VmxPut", "pr", 4},
      {"VmxGet", "xx", 0}, {"VmxGet", "ma", 0}, {"commit", "", 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.operazione << " " << c.tabella << " " << c.dopo);
    ModelloDocumento m = modello(TIPO_FATTURA, 8);
    riga(m, "A1", 1, 100);
    riga(m, "B2", 2, 10, "10");
    const ModelloDocumento visto = m;
    const auto prima = istantanea();
    vmx::guasto_simulato(c.operazione, c.tabella, vmx::DISCO, c.dopo);
    EXPECT_FALSE(registra_documento(m).registrato);
    // Cleared before the archives are read back, so that a fault not yet used up cannot strike the
    // snapshot.
    vmx::nessun_guasto();
    EXPECT_EQ(istantanea(), prima);
    // Keys given during the failed attempt must not stay in the model, since the records they name
    // were rolled back.
    EXPECT_EQ(m.riga_movimento, visto.riga_movimento);
    EXPECT_EQ(m.testata.num_registrazione_doc, visto.testata.num_registrazione_doc);
    EXPECT_TRUE(libero("xx"));
    EXPECT_TRUE(libero("mc"));
  }
  // And then it registers.
  ModelloDocumento m = modello(TIPO_FATTURA, 8);
  riga(m, "A1", 1, 100);
  EXPECT_TRUE(registra_documento(m).registrato);
}

}  // namespace
}  // namespace tarvo::test
