/*
 * Issues the document that follows another in its chain and checks what that writes: stock,
 * commitments, journal, VAT rows, due dates, counters and the chain itself. A test stores a chain,
 * carica_origine loads it into a request as the source, the test alters the request if it needs
 * to, and registra_successivo posts it. The loaded record travels inside the request, so the
 * registration can tell that the archive has changed in between. Refusals and failures are judged
 * by comparing istantanea before and after, and by checking that the archives are free again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ambiente_documenti.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/scadenze.h"
#include "documents/documento_successivo.h"

namespace tarvo::test {
namespace {

using namespace documenti;

// Builds chains and requests for the tests. What it stores goes straight to the archives, so
// commitments, ordered quantities and counters have to be set by hand where a test needs them.
class DocumentoSuccessivo : public ArchiviDocumenti {
 protected:
  QStringList testi() const {
    QStringList out;
    for (const auto& x : msg.mostrati) out << x.testo;
    return out;
  }
  // A chain of customer `conto` with slot `slot` numbered `numero` (dated
  // 01/03/2012) and the article lines given (code, quantity, amount, VAT
  // code), its VAT slots summed from them at 22 % and 10 %.
  struct Linea {
    const char* codice;
    double quantita, importo;
    const char* iva;
  };
  // numeri fills the numbered slots of the chain and righe its lines, counted from 1. Amounts are
  // totals of a line: {"A1", 2, 100, "22"} and {"B2", 1, 50, "10"} give 100 taxable with 22 tax in
  // slot 1 and 50 with 5 in slot 2, an invoice of 177.
  static RecDocumento catena(std::initializer_list<std::pair<int, int32_t>> numeri, std::initializer_list<Linea> righe,
                             const QString& conto = "00102") {
    RecDocumento d;
    for (const auto& [slot, n] : numeri) {
      d.numero[slot] = numero_documento_testo(n);
      d.data[slot] = "20120301";
    }
    d.conto = conto;
    d.codiva_iva[1] = "22";
    d.aliquota_iva[1] = 22;
    d.codiva_iva[2] = "10";
    d.aliquota_iva[2] = 10;
    int i = 0;
    for (const Linea& l : righe) {
      ++i;
      d.codice_riga[i] = l.codice;
      d.quantita_riga[i] = l.quantita;
      d.importo_riga[i] = l.importo;
      d.codiva_riga[i] = l.iva;
      // Other VAT codes, such as "ES" or none, belong to no slot, so a chain made of them has a
      // taxable total of 0. The refusal of such invoices is tested that way.
      const int j = QString(l.iva) == "22" ? 1 : QString(l.iva) == "10" ? 2 : -1;
      if (j < 0) continue;
      d.imponibile_iva[j] += l.importo;
      d.imposta_iva[j] = d.imponibile_iva[j] * d.aliquota_iva[j] / 100;
    }
    d.causale_trasporto = "Vendita";
    d.trasporto_mezzo = 2;
    d.vettore_nome = "Rapida";
    d.riga_note = "nota origine";
    return d;
  }
  static void salva(const QString& chiave, const RecDocumento& d) {
    vmx::Handle h = 0;
    apri(12, h);
    metti(h, chiave, d);
    vmx::VmxClose(h);
  }
  // Gives an empty record when the key is not there, so a field expected to be empty would match
  // even then; check one that must be filled as well.
  static RecDocumento leggi_catena(const QString& chiave) {
    for (const RecDocumento& d : tutti<RecDocumento>(12))
      if (d.chiave_letta() == chiave) return d;
    return {};
  }
  static void imposta_articolo(const QString& codice, const std::function<void(RecArticolo&)>& cambia) {
    RecArticolo a = leggi_articolo(codice);
    cambia(a);
    vmx::Handle h = 0;
    apri(14, h);
    metti(h, codice, a);
    vmx::VmxClose(h);
  }
  // The request of a follow-up of the source numbered `numero_origine`,
  // loaded as the window does.
  RichiestaSuccessivo richiesta(int origine, int32_t numero_origine, int dest, int64_t numero) {
    // Uses EXPECT because an ASSERT cannot return from a function that gives back a value. The
    // request holds the source as it is now: what a test writes to the chain afterwards counts as
    // a change made by someone else.
    RichiestaSuccessivo r;
    r.opzione_origine = origine;
    r.numero_origine = numero_origine;
    r.opzione_destinazione = dest;
    r.numero = numero;
    r.data = "14/03/2012";
    EXPECT_EQ(carica_origine(origine, numero_origine, r.origine), EsitoCaricamento::Caricato);
    carica_trasporto(r.origine.record, r.trasporto);
    return r;
  }
};

TEST_F(DocumentoSuccessivo, LoadingRefusesFollowedSourcesAndFindsByNumber) {
  salva("00000001", catena({{1, 1}, {2, 1}}, {{"A1", 1, 10, "22"}}));
  salva("00000002", catena({{2, 2}, {4, 2}}, {{"A1", 1, 10, "22"}}));
  salva("00000003", catena({{4, 3}}, {{"A1", 1, 10, "22"}}));
  RecDocumento riep = catena({{4, 4}}, {{"A1", 1, 10, "22"}});
  // Text instead of a number in slot 6 marks a DDT covered by a summary invoice, and closes it
  // just the same.
  riep.numero[6] = "riep.";
  salva("00000004", riep);
  salva("00000005", catena({{10, 5}, {11, 5}}, {{"A1", 1, 10, "22"}}, "00100"));
  salva("00000006", catena({{1, 6}}, {{"A1", 1, 10, "22"}}, "09999"));
  salva("00000007", catena({{10, 7}}, {{"A1", 1, 10, "22"}}, "00100"));
  const QString seguito = "Documento successivo già emesso";
  const QString parte = "Non è stato trovato il cliente/forn. corrispondente nel piano dei conti";
  // Pairs each source with the result and the text expected. Number 0 counts as a field left
  // empty, and a number found in another slot does not count: chain 3 holds DDT 3, so quote 3 does
  // not exist.
  struct Caso {
    int origine;
    int32_t numero;
    EsitoCaricamento esito;
    QString messaggio;
  } casi[] = {
      {ORIGINE_OFFERTA, 1, EsitoCaricamento::Seguito, seguito},
      {ORIGINE_CONFERMA, 2, EsitoCaricamento::Seguito, seguito},
      {ORIGINE_DDT, 3, EsitoCaricamento::Caricato, {}},
      {ORIGINE_DDT, 4, EsitoCaricamento::Seguito, seguito},
      {ORIGINE_ORDINE_FORNITORE, 5, EsitoCaricamento::Seguito, seguito},
      {ORIGINE_ORDINE_FORNITORE, 7, EsitoCaricamento::Caricato, {}},
      {ORIGINE_OFFERTA, 6, EsitoCaricamento::ParteMancante, parte},
      {ORIGINE_DDT, 99, EsitoCaricamento::NonTrovato, {}},
      {ORIGINE_OFFERTA, 3, EsitoCaricamento::NonTrovato, {}},  // number 3 is not a quote
      {ORIGINE_DDT, 0, EsitoCaricamento::Vuoto, {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.origine << " " << c.numero);
    msg.mostrati.clear();
    msg.beeps = 0;
    OrigineCaricata o;
    EXPECT_EQ(carica_origine(c.origine, c.numero, o), c.esito);
    EXPECT_EQ(testi(), c.messaggio.isEmpty() ? QStringList{} : QStringList{c.messaggio});
    // Silence for a loaded source and for an empty field, one beep for the other results.
    EXPECT_EQ(msg.beeps, c.esito == EsitoCaricamento::Caricato || c.esito == EsitoCaricamento::Vuoto ? 0 : 1);
  }
  OrigineCaricata o;
  ASSERT_EQ(carica_origine(ORIGINE_ORDINE_FORNITORE, 7, o), EsitoCaricamento::Caricato);
  EXPECT_EQ(o.chiave_catena, "00000007");
  EXPECT_EQ(o.data, "01/03/2012");
  EXPECT_EQ(o.parte, "FORNITORE SPA");
  // By key, as a list hands it over: the same rules.
  EXPECT_EQ(carica_origine_per_chiave(ORIGINE_DDT, "00000004", o), EsitoCaricamento::Seguito);
  // The chain exists but has no DDT in slot 4, so as a DDT source it is not found.
  EXPECT_EQ(carica_origine_per_chiave(ORIGINE_DDT, "00000001", o), EsitoCaricamento::NonTrovato);
  EXPECT_EQ(carica_origine_per_chiave(ORIGINE_DDT, "00000003", o), EsitoCaricamento::Caricato);

  EXPECT_EQ(destinazioni_origine(ORIGINE_OFFERTA),
            (std::vector<int>{DEST_CONFERMA, DEST_DDT, DEST_FATTURA_ACCOMPAGNATORIA}));
  EXPECT_EQ(destinazioni_origine(ORIGINE_DDT), std::vector<int>{DEST_FATTURA_DIFFERITA});
  EXPECT_EQ(destinazioni_origine(ORIGINE_ORDINE_FORNITORE), std::vector<int>{DEST_BOLLA_CARICO});
}

// Deferred and accompanying invoices share counter fv1, and a credit note also takes a number of
// that group; DDTs use bv, and a return note takes a number among them. The proposal is the
// counter plus one, moved on past the numbers taken: with bv at 3 it is 4, or 5 once a return note
// has 4.
TEST_F(DocumentoSuccessivo, ProposalAndAdvisoryCheckFollowTheNumberingGroup) {
  imposta_contatore("fv1", 11);
  imposta_contatore("bv", 3);
  EXPECT_EQ(proponi_numero_successivo(DEST_FATTURA_DIFFERITA), 12);
  EXPECT_EQ(proponi_numero_successivo(DEST_FATTURA_ACCOMPAGNATORIA), 12);
  EXPECT_EQ(proponi_numero_successivo(DEST_DDT), 4);
  salva("00000001", catena({{7, 4}}, {}));  // a return note takes DDT number 4
  salva("00000002", catena({{9, 12}}, {}));  // a credit note takes invoice number 12
  EXPECT_FALSE(numero_successivo_libero(DEST_DDT, 4));
  EXPECT_FALSE(numero_successivo_libero(DEST_FATTURA_DIFFERITA, 12));
  EXPECT_TRUE(numero_successivo_libero(DEST_FATTURA_DIFFERITA, 4));
  EXPECT_TRUE(numero_successivo_libero(DEST_CONFERMA, 4));
  // The proposal passes over the numbers taken.
  EXPECT_EQ(proponi_numero_successivo(DEST_DDT), 5);
  EXPECT_EQ(proponi_numero_successivo(DEST_FATTURA_DIFFERITA), 13);
  // Proposing a number reserves nothing: the counter is unchanged.
  EXPECT_EQ(contatore("bv"), 3);
}

TEST_F(DocumentoSuccessivo, EachCheckRefusesAndWritesNothing) {
  salva("00000001", catena({{4, 3}}, {{"A1", 1, 100, "22"}}));
  salva("00000002", catena({{4, 8}}, {{"A1", 1, 100, "ES"}}));  // taxable total 0
  const QString errore = "Errore";
  struct Caso {
    const char* nome;
    // Spoils a request that would otherwise go through, so the refusal can be put down to that one
    // change. Some cases change the archive or a global instead of the request.
    std::function<void(RichiestaSuccessivo&)> guasta;
    QString messaggio;
    CampoSuccessivo fuoco;
  } casi[] = {
      {"numero oltre 99999", [](auto& r) { r.numero = 100000; }, {}, CampoSuccessivo::Numero},
      {"data fuori anno", [](auto& r) { r.data = "14/03/2011"; }, "La data inserita non è valida",
       CampoSuccessivo::Data},
      {"data trasporto impossibile", [](auto& r) { r.trasporto.data = "31/02/2012"; }, "La data inserita non è valida",
       CampoSuccessivo::DataTrasporto},
      {"nessun documento", [](auto& r) { r.opzione_destinazione = 0; }, "Non è stato scelto il documento",
       CampoSuccessivo::Nessuno},
      {"destinazione non abilitata", [](auto& r) { r.opzione_destinazione = DEST_BOLLA_CARICO; },
       "Non è stato scelto il documento", CampoSuccessivo::Nessuno},
      {"numero zero", [](auto& r) { r.numero = 0; }, "Non è stato inserito il numero del documento",
       CampoSuccessivo::Numero},
      {"origine zero", [](auto& r) { r.numero_origine = 0; }, "Non è stato inserito il numero del documento",
       CampoSuccessivo::NumeroOrigine},
      {"senza conto ricavi", [](auto&) { conto_ricavi = "00999"; },
       "Non risulta registrato il sottoconto al quale imputare i ricavi dall'emissione fatture. Vedi Parametri di "
       "gestione. Non è possibile registrare il documento.",
       CampoSuccessivo::Nessuno},
      {"origine cambiata", [](auto&) { salva("00000001", catena({{4, 3}}, {{"A1", 2, 100, "22"}})); },
       "Il documento precedente è stato modificato o eliminato da un'altra postazione: inserirne di nuovo il numero",
       CampoSuccessivo::NumeroOrigine},
      {"imponibile zero",
       [this](auto& r) { r = richiesta(ORIGINE_DDT, 8, DEST_FATTURA_DIFFERITA, 5); },
       "Il documento precedente ha per importo totale zero", CampoSuccessivo::Nessuno},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Restores what an earlier case may have altered: the chain rewritten by "origine cambiata"
    // and, on the next line, the account replaced by "senza conto ricavi".
    salva("00000001", catena({{4, 3}}, {{"A1", 1, 100, "22"}}));
    conto_ricavi = "00060";
    msg.mostrati.clear();
    RichiestaSuccessivo r = richiesta(ORIGINE_DDT, 3, DEST_FATTURA_DIFFERITA, 5);
    c.guasta(r);
    // Taken after guasta, because a case may itself write to the archive.
    const auto prima = istantanea();
    const EsitoSuccessivo e = registra_successivo(r);
    EXPECT_FALSE(e.registrato);
    EXPECT_EQ(testi(), c.messaggio.isEmpty() ? QStringList{} : QStringList{c.messaggio});
    EXPECT_EQ(e.fuoco, c.fuoco);
    EXPECT_EQ(istantanea(), prima);
    EXPECT_TRUE(libero("xx"));
  }
  // A zero taxable total stops the invoices only: the DDT of such a chain goes.
  conto_ricavi = "00060";
  msg.mostrati.clear();
  salva("00000004", catena({{2, 20}}, {{"A1", 1, 100, "ES"}}));
  EXPECT_TRUE(registra_successivo(richiesta(ORIGINE_CONFERMA, 20, DEST_DDT, 7)).registrato);
}

TEST_F(DocumentoSuccessivo, DeferredInvoiceMovesNoStockAndPostsAsTheAccompanyingOne) {
  // Equal lines in both chains, so the two invoices must post the same amounts and can be checked
  // against one table.
  salva("00000001", catena({{4, 3}}, {{"A1", 2, 100, "22"}, {"B2", 1, 50, "10"}}));
  salva("00000002", catena({{1, 3}, {2, 3}}, {{"A1", 2, 100, "22"}, {"B2", 1, 50, "10"}}));
  imposta_articolo("A1", [](RecArticolo& a) { a.impegnato = 2; });
  imposta_articolo("B2", [](RecArticolo& a) { a.impegnato = 1; });
  const RecArticolo a1_prima = leggi_articolo("A1");

  const EsitoSuccessivo differita = registra_successivo(richiesta(ORIGINE_DDT, 3, DEST_FATTURA_DIFFERITA, 5));
  ASSERT_TRUE(differita.registrato);
  EXPECT_TRUE(msg.mostrati.empty());
  // The goods left with the DDT, so the deferred invoice must not unload them again.
  EXPECT_TRUE(tutti<RecMovMagazzino>(15).empty());
  EXPECT_EQ(leggi_articolo("A1").scarico, a1_prima.scarico);
  EXPECT_EQ(differita.codice_stampa_successivo, "fv");
  EXPECT_EQ(differita.chiave, "00000001");
  EXPECT_EQ(chiave_documento, "00000001");

  const EsitoSuccessivo accomp =
      registra_successivo(richiesta(ORIGINE_CONFERMA, 3, DEST_FATTURA_ACCOMPAGNATORIA, 6));
  ASSERT_TRUE(accomp.registrato);
  EXPECT_EQ(accomp.codice_stampa_successivo, "fa");

  // The same journal, VAT rows and due dates for both.
  const auto righe = tutti<RecMovContabili>(8);
  ASSERT_EQ(righe.size(), 6u);
  struct Attesa {
    const char* conto;
    double dare, avere;
  } attese[] = {{"00102", 177, 0}, {"00060", 0, 150}, {"00012", 0, 27}};
  // Each invoice writes three rows, customer, revenue and VAT, so i % 3 picks the expected row and
  // i < 3 the first invoice. 150 taxable and 22 + 5 = 27 tax make the customer's 177, and debit
  // equals credit.
  for (size_t i = 0; i < righe.size(); ++i) {
    SCOPED_TRACE(i);
    const Attesa& a = attese[i % 3];
    EXPECT_EQ(righe[i].codice_conto, a.conto);
    EXPECT_DOUBLE_EQ(righe[i].dare, a.dare);
    EXPECT_DOUBLE_EQ(righe[i].avere, a.avere);
    EXPECT_EQ(righe[i].tipo_movimento, "fv");
    EXPECT_EQ(righe[i].descrizione, "Fattura vendita");
    EXPECT_EQ(righe[i].iva_sospesa, 1);
    // The width of a number depends on the archive: invoice 5 is "000005" in the journal and
    // "00005" in the chain, while invoice 6 is a plain "6" in the stock movements.
    EXPECT_EQ(righe[i].numero_documento, i < 3 ? "000005" : "000006");
    EXPECT_EQ(righe[i].numero_registrazione,
              i < 3 ? differita.numero_registrazione : accomp.numero_registrazione);
  }
  const auto iva = tutti<RecIvaVendite>(5);
  ASSERT_EQ(iva.size(), 4u);
  // Two rows for each invoice, the 22 % one at 2 * k and the 10 % one after it. The rate is text
  // padded to three characters.
  for (int k = 0; k < 2; ++k) {
    EXPECT_DOUBLE_EQ(iva[2 * k].imponibile, 100);
    EXPECT_DOUBLE_EQ(iva[2 * k].imposta, 22);
    EXPECT_EQ(iva[2 * k].aliquota, " 22");
    EXPECT_DOUBLE_EQ(iva[2 * k + 1].imponibile, 50);
    EXPECT_EQ(iva[2 * k + 1].aliquota, " 10");
    EXPECT_EQ(iva[2 * k].mese, "03");
  }
  EXPECT_EQ(iva[0].registro_numero, "100005");
  const auto rate = tutti<RecScadClientiRd>(17);
  ASSERT_EQ(rate.size(), 2u);
  EXPECT_DOUBLE_EQ(rate[0].importo, 177);
  EXPECT_DOUBLE_EQ(rate[1].importo, 177);
  EXPECT_EQ(contatore("fv1"), 6);

  // The accompanying invoice unloads and releases the confirmation's commitment.
  const auto mov = tutti<RecMovMagazzino>(15);
  ASSERT_EQ(mov.size(), 2u);
  EXPECT_EQ(mov[0].causale, "sc");
  EXPECT_EQ(mov[0].numero_documento, "6");
  EXPECT_DOUBLE_EQ(mov[0].valore, 100);
  const RecArticolo a1 = leggi_articolo("A1");
  EXPECT_DOUBLE_EQ(a1.scarico, 2);
  EXPECT_DOUBLE_EQ(a1.impegnato, 0);
  EXPECT_EQ(a1.data_ultima_vendita, "20120314");

  const RecDocumento d1 = leggi_catena("00000001");
  EXPECT_EQ(d1.numero[6], "00005");
  EXPECT_EQ(d1.data[6], "20120314");
  EXPECT_EQ(d1.tipo_fattura, 0);
  EXPECT_EQ(d1.num_registrazione, differita.numero_registrazione);
  // The link is empty for the deferred invoice, which has no movement; the accompanying one keeps
  // the key of its movement in the line.
  EXPECT_EQ(d1.movimento_riga[1], "");
  const RecDocumento d2 = leggi_catena("00000002");
  EXPECT_EQ(d2.tipo_fattura, 1);
  EXPECT_EQ(d2.movimento_riga[1], mov[0].chiave_letta());
  EXPECT_TRUE(libero("xx"));
  EXPECT_TRUE(libero("mc"));
}

TEST_F(DocumentoSuccessivo, ChainFromQuoteToInvoiceCommitsReleasesAndUnloads) {
  salva("00000001", catena({{1, 1}}, {{"A1", 3, 30, "22"}, {"*", 0, 0, ""}, {"**", 0, 0, ""}}));
  salva("00000002", catena({{1, 2}}, {{"A1", 4, 40, "22"}}));
  // Quote 1 -> confirmation -> DDT: committed then released.
  ASSERT_TRUE(registra_successivo(richiesta(ORIGINE_OFFERTA, 1, DEST_CONFERMA, 1)).registrato);
  EXPECT_DOUBLE_EQ(leggi_articolo("A1").impegnato, 3);
  EXPECT_EQ(contatore("co"), 1);
  ASSERT_TRUE(registra_successivo(richiesta(ORIGINE_CONFERMA, 1, DEST_DDT, 1)).registrato);
  RecArticolo a = leggi_articolo("A1");
  EXPECT_DOUBLE_EQ(a.impegnato, 0);
  EXPECT_DOUBLE_EQ(a.scarico, 3);
  // 3 unloaded from a stock that starts at nothing: the value may go below zero, and the document
  // is not refused for it.
  EXPECT_DOUBLE_EQ(a.disponibilita, -3);
  // Quote 2 straight to a DDT: nothing committed, nothing released.
  ASSERT_TRUE(registra_successivo(richiesta(ORIGINE_OFFERTA, 2, DEST_DDT, 2)).registrato);
  a = leggi_articolo("A1");
  EXPECT_DOUBLE_EQ(a.impegnato, 0);
  EXPECT_DOUBLE_EQ(a.scarico, 7);
  EXPECT_EQ(tutti<RecMovMagazzino>(15).size(), 2u);  // "*" and "**" lines move nothing
  EXPECT_EQ(contatore("bv"), 2);
  // The DDT loaded again for a DDT target is refused: the chain holds one.
  OrigineCaricata o;
  msg.mostrati.clear();
  EXPECT_EQ(carica_origine(ORIGINE_CONFERMA, 1, o), EsitoCaricamento::Seguito);
}

TEST_F(DocumentoSuccessivo, GoodsReceiptLowersOrderedAndKeepsThePriceOfAZeroQuantity) {
  // A1 comes to 40 / 4 = 10 a piece and takes ordinato from 5 to 1. B2 has quantity 0, so no unit
  // price can be worked out: the 7 stays, and ordinato does too, though a movement is still
  // written for the line.
  salva("00000001", catena({{10, 4}}, {{"A1", 4, 40, ""}, {"B2", 0, 10, ""}}, "00100"));
  imposta_articolo("A1", [](RecArticolo& a) { a.ordinato = 5; });
  imposta_articolo("B2", [](RecArticolo& a) {
    a.ordinato = 1;
    a.ultimo_prezzo_acquisto = 7;
  });
  imposta_contatore("bc", 9);
  ASSERT_TRUE(registra_successivo(richiesta(ORIGINE_ORDINE_FORNITORE, 4, DEST_BOLLA_CARICO, 3)).registrato);
  const RecArticolo a = leggi_articolo("A1");
  EXPECT_DOUBLE_EQ(a.carico, 4);
  EXPECT_DOUBLE_EQ(a.ordinato, 1);
  EXPECT_DOUBLE_EQ(a.ultimo_prezzo_acquisto, 10);
  EXPECT_EQ(a.data_ultimo_acquisto, "20120314");
  const RecArticolo b = leggi_articolo("B2");
  EXPECT_DOUBLE_EQ(b.ordinato, 1);
  EXPECT_DOUBLE_EQ(b.ultimo_prezzo_acquisto, 7);
  const auto mov = tutti<RecMovMagazzino>(15);
  ASSERT_EQ(mov.size(), 2u);
  EXPECT_EQ(mov[0].causale, "ca");
  EXPECT_EQ(mov[0].conto, "00100");
  EXPECT_EQ(contatore("bc"), 9);  // a lower number leaves the counter
  EXPECT_EQ(leggi_catena("00000001").numero[11], "00003");
  EXPECT_TRUE(tutti<RecMovContabili>(8).empty());
}

TEST_F(DocumentoSuccessivo, LinesPastTheHundredthMoveNothing) {
  RecDocumento d = catena({{2, 1}}, {{"A1", 1, 10, "22"}});
  d.codice_riga[101] = "B2";
  d.quantita_riga[101] = 5;
  d.importo_riga[101] = 50;
  salva("00000001", d);
  ASSERT_TRUE(registra_successivo(richiesta(ORIGINE_CONFERMA, 1, DEST_DDT, 1)).registrato);
  EXPECT_EQ(tutti<RecMovMagazzino>(15).size(), 1u);
  EXPECT_DOUBLE_EQ(leggi_articolo("B2").scarico, 0);
}

TEST_F(DocumentoSuccessivo, TransportBlockAndNoteAreStoredWithTheTarget) {
  salva("00000001", catena({{2, 1}}, {{"A1", 1, 10, "22"}}));
  // The transport block starts out with the values of the source, which the next two checks show,
  // and the changes of this test are made on it.
  RichiestaSuccessivo r = richiesta(ORIGINE_CONFERMA, 1, DEST_DDT, 1);
  EXPECT_EQ(r.trasporto.vettore_nome, "Rapida");
  EXPECT_EQ(r.trasporto.riga_note, "nota origine");
  r.trasporto.mezzo = 1;  // "Mittente": no carrier stored or printed
  // Stored as a whole number, rounded: 3.6 becomes 4. The net weight keeps its decimals.
  r.trasporto.colli = 3.6;
  r.trasporto.peso_netto = 12.5;
  r.trasporto.data = "15/03/2012";
  r.trasporto.ora = "10.30";
  r.trasporto.riga_note = "consegna al mattino";
  const EsitoSuccessivo e = registra_successivo(r);
  ASSERT_TRUE(e.registrato);
  const RecDocumento d = leggi_catena("00000001");
  EXPECT_EQ(d.trasporto_mezzo, 1);
  // The request still carried "Rapida"; the means chosen decides that the name is dropped, in the
  // archive and in the print data.
  EXPECT_EQ(d.vettore_nome, "");
  EXPECT_EQ(d.colli, 4);
  EXPECT_DOUBLE_EQ(d.peso_netto, 12.5);
  EXPECT_EQ(d.data_trasporto, "20120315");
  EXPECT_EQ(d.ora_trasporto, "10.30");
  EXPECT_EQ(d.riga_note, "consegna al mattino");
  EXPECT_EQ(e.trasporto.trasp_a_mezzo, "Mittente");
  EXPECT_EQ(e.trasporto.trasp_vettore, "");
  EXPECT_EQ(e.trasporto.trasp_peso_netto, "12,5");
  EXPECT_EQ(e.trasporto.trasp_porto, "Porto franco");
}

TEST_F(DocumentoSuccessivo, ANumberTakenMeanwhileAsksAndYesTakesTheNextFree) {
  salva("00000001", catena({{4, 3}}, {{"A1", 1, 100, "22"}}));
  // The request is made before the two chains are stored, so number 12 is free when it is asked
  // for and taken when it is registered.
  const RichiestaSuccessivo r = richiesta(ORIGINE_DDT, 3, DEST_FATTURA_DIFFERITA, 12);
  salva("00000002", catena({{6, 12}}, {}));  // another station took 12 and 13
  salva("00000003", catena({{9, 13}}, {}));
  msg.rispondi(RISPOSTA_NO);
  const auto prima = istantanea();
  // Answering No gives up the registration: one question, nothing written, nothing left held.
  EXPECT_FALSE(registra_successivo(r).registrato);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].stile, 36);
  EXPECT_EQ(msg.mostrati[0].titolo, "Tarvo");
  EXPECT_EQ(istantanea(), prima);
  EXPECT_TRUE(libero("xx"));
  EXPECT_TRUE(libero("mc"));

  msg.rispondi(RISPOSTA_SI);
  const EsitoSuccessivo e = registra_successivo(r);
  ASSERT_TRUE(e.registrato);
  // 12 is an invoice and 13 a credit note of the same group, so the next free number is 14. It has
  // to reach the chain, the counter, the VAT row and the global in place of the 12 requested.
  EXPECT_EQ(e.numero, 14);
  EXPECT_EQ(leggi_catena("00000001").numero[6], "00014");
  EXPECT_EQ(contatore("fv1"), 14);
  EXPECT_EQ(tutti<RecIvaVendite>(5)[0].numero_documento, "00014");
  EXPECT_EQ(numero_doc_immagine, 14);
}

TEST_F(DocumentoSuccessivo, ADeletedArticleRefusesTheFollowUp) {
  // A1 exists and comes first, ZZ does not. The refusal must therefore cover the line that could
  // have been posted too.
  salva("00000001", catena({{2, 1}}, {{"A1", 1, 10, "22"}, {"ZZ", 1, 10, "22"}}));
  for (int dest : {DEST_DDT, DEST_FATTURA_ACCOMPAGNATORIA}) {
    SCOPED_TRACE(dest);
    msg.mostrati.clear();
    const auto prima = istantanea();
    EXPECT_FALSE(registra_successivo(richiesta(ORIGINE_CONFERMA, 1, dest, 1)).registrato);
    EXPECT_EQ(testi(), QStringList{"L'articolo ZZ non è registrato: il movimento non è stato registrato"});
    EXPECT_EQ(istantanea(), prima);
  }
}

TEST_F(DocumentoSuccessivo, AFailureAtAnyWriteLeavesEveryArchiveAsItWas) {
  salva("00000001", catena({{1, 1}, {2, 1}}, {{"A1", 1, 100, "22"}, {"B2", 2, 20, "10"}}));
  struct Caso {
    const char* operazione;
    const char* tabella;
    // Matching calls that go through before the fault, so that it also strikes midway: "mc" with 2
    // hits the third journal row, "ma" with 1 the second article.
    int dopo;
  } casi[] = {
      {"VmxPut", "mm", 0}, {"VmxPut", "ma", 0}, {"VmxPut", "ma", 1}, {"VmxPut", "sd", 0}, {"VmxPut", "mc", 0},
      {"VmxPut", "mc", 2}, {"VmxPut", "pc", 0}, {"VmxPut", "iv", 1}, {"VmxPut", "xx", 0}, {"VmxPut", "pr", 0},
      {"VmxPut", "pr", 4}, {"VmxGet", "xx", 0}, {"VmxGet", "ma", 0}, {"commit", "", 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.operazione << " " << c.tabella << " " << c.dopo);
    // Built while the archives still work, since loading the source reads "xx" as well and would
    // use up the fault.
    const RichiestaSuccessivo r = richiesta(ORIGINE_CONFERMA, 1, DEST_FATTURA_ACCOMPAGNATORIA, 8);
    const auto prima = istantanea();
    vmx::guasto_simulato(c.operazione, c.tabella, vmx::DISCO, c.dopo);
    EXPECT_FALSE(registra_successivo(r).registrato);
    vmx::nessun_guasto();
    EXPECT_EQ(istantanea(), prima);
    EXPECT_TRUE(libero("xx"));
    EXPECT_TRUE(libero("mc"));
  }
  // After fourteen failed attempts the same request goes through, so none of them left the number
  // taken or the chain half written.
  EXPECT_TRUE(registra_successivo(richiesta(ORIGINE_CONFERMA, 1, DEST_FATTURA_ACCOMPAGNATORIA, 8)).registrato);
}

}  // namespace
}  // namespace tarvo::test
