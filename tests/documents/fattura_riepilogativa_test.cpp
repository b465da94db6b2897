/*
 * Exercises the summary invoice that gathers a customer's open delivery notes (DDT), from the pure
 * calculations up to the full registration in the archives. The fixture stores DDTs straight into
 * archive 12 and builds a request, which carries the VAT slots read when it is built. A
 * registration turns that request into an invoice, marks the DDTs it took, and writes postings,
 * VAT rows, due dates and counters. Tests of a refusal or a failure take a snapshot of the
 * archives first and compare it afterwards, so nothing may be half written. Message and beep
 * counts add up within a test, so they are cleared before a check that counts them afresh.
 */
#include <gtest/gtest.h>

#include "ambiente_documenti.h"
#include "core/archivi/esito_archivio.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/scadenze.h"
#include "documents/fattura_riepilogativa.h"
#include "vat/tabella_iva.h"

namespace tarvo::test {
namespace {

using namespace documenti;

class FatturaRiepilogativa : public ArchiviDocumenti {
 protected:
  // The texts come out in the order shown, so comparing the whole list also proves that no other
  // message appeared.
  QStringList testi() const {
    QStringList out;
    for (const auto& x : msg.mostrati) out << x.testo;
    return out;
  }
  // Stores DDT `numero` of `conto` dated `data` ("yyyymmdd") under `chiave`
  // with `righe` lines of article A1, 10.00 each at 22 %.
  static RecDocumento ddt(const QString& chiave, int32_t numero, const QString& data, int righe = 1,
                          const QString& conto = "00102") {
    // Index 4 of numero and data holds the DDT's own number and date; index 6 stays empty here,
    // which is what makes the DDT open.
    RecDocumento d;
    d.numero[4] = numero_documento_testo(numero);
    d.data[4] = data;
    d.conto = conto;
    // Row arrays are used from index 1, so the last row written is `righe` itself.
    for (int i = 1; i <= righe; ++i) {
      d.codice_riga[i] = "A1";
      d.descrizione_riga[i] = "Vite";
      d.quantita_riga[i] = 1;
      d.prezzo_riga[i] = 10;
      d.importo_riga[i] = 10;
      d.codiva_riga[i] = "22";
      d.movimento_riga[i] = "00000077";
    }
    // Note, carrier, packages and the movement key of each row are filled so that a test can tell
    // whether the invoice wrongly copies them.
    d.riga_note = "nota del DDT";
    d.vettore_nome = "Rapida";
    d.colli = 3;
    salva(chiave, d);
    // The record is handed back so that a test can change it and store it again under the same
    // key.
    return d;
  }
  // Opens and closes its own handle at each call, so no handle of the fixture's stays open while
  // the code under test runs.
  static void salva(const QString& chiave, const RecDocumento& d) {
    vmx::Handle h = 0;
    apri(12, h);
    metti(h, chiave, d);
    vmx::VmxClose(h);
  }
  // Walks the whole archive for the key. With no match it gives a default record, so a missing
  // document shows as empty fields and not as an error.
  static RecDocumento leggi_doc(const QString& chiave) {
    for (const RecDocumento& d : tutti<RecDocumento>(12))
      if (d.chiave_letta() == chiave) return d;
    return {};
  }
  static RichiestaRiepilogativa richiesta(int64_t numero = 12, const QString& cliente = "CLIENTE SRL") {
    RichiestaRiepilogativa r;
    r.cliente = cliente;
    r.numero = numero;
    r.data = "10/03/2012";
    // The VAT table is read here, when the request is built, and not at registration. Codes a test
    // adds must be stored before this call, and a read fault meant for the table must be armed
    // around it.
    r.slot = slot_iva_riepilogativa();
    return r;
  }
};

TEST_F(FatturaRiepilogativa, TotalsCutTheTaxableAndRoundTheTaxHalfUp) {
  SlotRiepilogativa base;
  base.codice[1] = "22";
  base.aliquota[1] = Valuta::da_double(22);
  base.codice[2] = "10";
  base.aliquota[2] = Valuta::da_double(10);
  base.codice[3] = "ES";
  struct Caso {
    const char* nome;
    std::vector<RigaRiepilogativa> righe;
    int16_t sconto;
    double imponibile, imposta, fattura, merce;
  } casi[] = {
      {"100 al 22 con sconto 3", {{"A1", "", 1, 100, 0, 0, 0, 100, "22"}}, 3, 97, 21.34, 118.34, 100},
      {"10.005 tagliato", {{"A1", "", 1, 0, 0, 0, 0, 10.005, "ES"}}, 0, 10, 0, 10, 10.005},
      {"imposta 2.2011", {{"A1", "", 1, 0, 0, 0, 0, 22.011, "10"}}, 0, 22.01, 2.20, 24.21, 22.011},
      {"imposta 2.205", {{"A1", "", 1, 0, 0, 0, 0, 22.05, "10"}}, 0, 22.05, 2.21, 24.26, 22.05},
      {"codice senza slot", {{"A1", "", 1, 0, 0, 0, 0, 50, "XX"}, {"**", "Documento 1", 0, 0, 0, 0, 0, 0, ""}},
       0, 0, 0, 0, 50},
      {"due slot",
       {{"A1", "", 1, 0, 0, 0, 0, 100, "22"}, {"B2", "", 1, 0, 0, 0, 0, 50, "10"}, {"B2", "", 1, 0, 0, 0, 0, 50, "10"}},
       0, 200, 32, 232, 200},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // A fresh copy for each case, so that amounts gathered in the slots by one case cannot reach
    // the next.
    SlotRiepilogativa s = base;
    const TotaliRiepilogativa t = calcola_totali_riepilogativa(c.righe, c.sconto, s);
    EXPECT_EQ(t.imponibile, Valuta::da_double(c.imponibile));
    EXPECT_EQ(t.imposta, Valuta::da_double(c.imposta));
    EXPECT_EQ(t.fattura, Valuta::da_double(c.fattura));
    EXPECT_DOUBLE_EQ(t.merce, c.merce);
  }
}

// Of three rows the "*" one is dropped, while a "**" row of the DDT's own is kept; with the
// heading that makes three lines. The heading shows the number without its leading zeros and turns
// 20240305 into 05/03/2024. A DDT with no rows still yields its heading.
TEST_F(FatturaRiepilogativa, HeadingAndLinesOfADdt) {
  RecDocumento d;
  d.numero[4] = "00012";
  d.data[4] = "20240305";
  d.codice_riga[1] = "A1";
  d.importo_riga[1] = 5;
  d.movimento_riga[1] = "00000009";
  d.codice_riga[2] = "*";
  d.descrizione_riga[2] = "testo libero";
  d.codice_riga[3] = "**";
  d.descrizione_riga[3] = "seguito";
  const auto righe = righe_ddt(d);
  ASSERT_EQ(righe.size(), 3u);
  EXPECT_EQ(righe[0].codice, "**");
  EXPECT_EQ(righe[0].descrizione, "Documento 12 del 05/03/2024");
  EXPECT_EQ(righe[0].importo, 0);
  EXPECT_EQ(righe[1].codice, "A1");
  EXPECT_EQ(righe[2].descrizione, "seguito");
  RecDocumento vuoto;
  vuoto.numero[4] = "00003";
  vuoto.data[4] = "20120101";
  EXPECT_EQ(righe_ddt(vuoto).size(), 1u);
}

// The order is by name and not by account: 00103 (CLIENTE NORD) comes before 00102 (CLIENTE SRL),
// which has two DDTs and appears once. Anything in numero[6], be it "riep." or an invoice number,
// takes the DDT out of the list.
TEST_F(FatturaRiepilogativa, CustomersWithOpenDdtsOncePerNameSorted) {
  ddt("00000001", 1, "20120301");
  ddt("00000002", 2, "20120302");
  ddt("00000003", 3, "20120302", 1, "00103");
  RecDocumento chiuso = ddt("00000004", 4, "20120302", 1, "00100");
  chiuso.numero[6] = "riep.";
  salva("00000004", chiuso);
  RecDocumento fatturato = ddt("00000005", 5, "20120302", 1, "00101");
  fatturato.numero[6] = "00009";
  salva("00000005", fatturato);
  EXPECT_EQ(clienti_ddt_aperti(), (QStringList{"CLIENTE NORD", "CLIENTE SRL"}));
}

TEST_F(FatturaRiepilogativa, RegistersTheInvoiceOfTheDdtsUpToItsDate) {
  ddt("00000003", 12, "20120305", 2);
  RecDocumento con_testo = ddt("00000001", 11, "20120301");
  // Sits between two article rows, so the invoice must close the gap and put B2 right after A1.
  con_testo.codice_riga[2] = "*";
  con_testo.descrizione_riga[2] = "non portata";
  con_testo.codice_riga[3] = "B2";
  con_testo.importo_riga[3] = 50;
  con_testo.codiva_riga[3] = "10";
  salva("00000001", con_testo);
  ddt("00000002", 13, "20120310");   // on the date
  ddt("00000004", 14, "20120311");   // after it: stays open
  ddt("00000005", 15, "20120301", 1, "00103");  // another customer
  // Below the number asked for, so the registration has to raise it to 12.
  imposta_contatore("fv1", 7);
  imposta_contatore("xx", 5);

  RichiestaRiepilogativa r = richiesta(12);
  r.sconto = 0;
  const EsitoRiepilogativa e = registra_riepilogativa(r);
  ASSERT_TRUE(e.registrato);
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(e.numero, 12);
  EXPECT_EQ(e.ddt, 3);
  // The key that follows the five DDTs just stored.
  EXPECT_EQ(e.chiave, "00000006");
  EXPECT_EQ(chiave_documento, "00000006");

  const RecDocumento f = leggi_doc("00000006");
  EXPECT_EQ(f.numero[6], "00012");
  EXPECT_EQ(f.data[6], "20120310");
  EXPECT_EQ(f.numero[4], "");
  EXPECT_EQ(f.tipo_fattura, 2);
  EXPECT_EQ(f.conto, "00102");
  EXPECT_EQ(f.registro_iva, "1");
  EXPECT_EQ(f.num_registrazione, e.numero_registrazione);
  // Headings in key order, the "*" line left out, no movement keys, no
  // note, transport or carrier from the DDTs.
  const QStringList attese{"**", "A1", "B2", "**", "A1", "**", "A1", "A1", ""};
  for (int i = 0; i < attese.size(); ++i) EXPECT_EQ(f.codice_riga[i + 1], attese[i]) << i;
  EXPECT_EQ(f.descrizione_riga[1], "Documento 11 del 01/03/2012");
  EXPECT_EQ(f.descrizione_riga[4], "Documento 13 del 10/03/2012");
  // DDT 12 comes last although its number and date precede those of DDT 13: its key 00000003
  // decides the place.
  EXPECT_EQ(f.descrizione_riga[6], "Documento 12 del 05/03/2012");
  EXPECT_EQ(f.movimento_riga[2], "");
  EXPECT_EQ(f.riga_note, "");
  EXPECT_EQ(f.vettore_nome, "");
  EXPECT_EQ(f.colli, 0);
  // DDT 11 brings 10 + 50, DDT 13 brings 10 and DDT 12 brings 20, so 90 in all: 40 at 22 % and 50
  // at 10 %.
  EXPECT_DOUBLE_EQ(f.totale_merce, 90);
  // Finds where a code landed in the invoice's VAT table, so the checks do not depend on fixed
  // positions. A code not found gives 0, and the check then reads slot 0.
  const auto slot = [&f](const char* codice) {
    for (int j = 0; j < SLOT_IVA; ++j)
      if (f.codiva_iva[j] == codice) return j;
    return 0;
  };
  EXPECT_DOUBLE_EQ(f.imponibile_iva[slot("22")], 40);
  EXPECT_DOUBLE_EQ(f.imposta_iva[slot("22")], 8.8);
  EXPECT_DOUBLE_EQ(f.imponibile_iva[slot("10")], 50);
  EXPECT_DOUBLE_EQ(f.imposta_iva[slot("10")], 5);

  // The three DDTs taken are closed with "riep." and the invoice's date, and carry its number,
  // which ties them back to it.
  for (const char* k : {"00000001", "00000002", "00000003"}) {
    const RecDocumento d = leggi_doc(k);
    EXPECT_EQ(d.numero[6], "riep.") << k;
    EXPECT_EQ(d.data[6], "20120310") << k;
    EXPECT_EQ(d.num_riepilogativa, "00012") << k;
  }
  EXPECT_EQ(leggi_doc("00000004").numero[6], "");
  EXPECT_EQ(leggi_doc("00000005").numero[6], "");
  // CLIENTE SRL is still listed because DDT 14, dated a day after the invoice, stays open.
  EXPECT_EQ(clienti_ddt_aperti(), (QStringList{"CLIENTE NORD", "CLIENTE SRL"}));

  // Postings: three lines, two VAT rows in slot order under successive keys.
  const auto righe = tutti<RecMovContabili>(8);
  ASSERT_EQ(righe.size(), 3u);
  EXPECT_EQ(righe[0].codice_conto, "00102");
  // The debit is the invoice total and balances the two credits: 90 + 8.80 + 5 = 103.80.
  EXPECT_DOUBLE_EQ(righe[0].dare, 103.8);
  EXPECT_EQ(righe[1].codice_conto, "00060");
  EXPECT_DOUBLE_EQ(righe[1].avere, 90);
  EXPECT_EQ(righe[2].codice_conto, "00012");
  EXPECT_DOUBLE_EQ(righe[2].avere, 13.8);
  // Ends with the invoice date 20120310 and the number padded to six digits, 000012.
  EXPECT_EQ(righe[2].chiave_partita, "0001220120310000012");
  EXPECT_EQ(righe[0].numero_documento, "000012");
  const auto iva = tutti<RecIvaVendite>(5);
  ASSERT_EQ(iva.size(), 2u);
  EXPECT_LT(slot(iva[0].codice_iva.toLatin1().constData()), slot(iva[1].codice_iva.toLatin1().constData()));
  EXPECT_EQ(iva[0].chiave_letta(), " 1");
  EXPECT_EQ(iva[1].chiave_letta(), " 2");
  EXPECT_EQ(iva[0].mese, "03");
  // The register "1" followed by the five-digit number 00012.
  EXPECT_EQ(iva[0].registro_numero, "100012");
  EXPECT_EQ(iva[0].codice_cliente, "00102");
  const auto rate = tutti<RecScadClientiRd>(17);
  ASSERT_EQ(rate.size(), 1u);
  EXPECT_DOUBLE_EQ(rate[0].importo, 103.8);
  EXPECT_EQ(contatore("fv1"), 12);
  EXPECT_TRUE(libero("xx"));
  EXPECT_TRUE(libero("mc"));

  // A second invoice for the customer finds nothing open up to the date.
  msg.mostrati.clear();
  // Taken after the first invoice, so the comparison covers only the second attempt. The one DDT
  // left for this customer is dated 11/03, past the request's 10/03, so the total is zero and the
  // request is refused.
  const auto prima = istantanea();
  EXPECT_FALSE(registra_riepilogativa(richiesta(13)).registrato);
  EXPECT_EQ(testi(), QStringList{"Il totale fattura di è uguale a zero"});
  EXPECT_EQ(msg.mostrati[0].titolo, "");
  EXPECT_EQ(istantanea(), prima);
}

// With a rate of zero there is no tax to post, so two postings remain in place of three, yet the
// VAT row is still written with tax 0. This customer gets no due dates, whereas CLIENTE SRL in the
// test above gets one.
TEST_F(FatturaRiepilogativa, NoConditionNoDueDatesAndRateZeroTwoLines) {
  codice_iva("03", 0, 0, "Esente");  // slot 3
  RecDocumento d = ddt("00000001", 1, "20120301", 1, "00103");
  d.codiva_riga[1] = "03";
  salva("00000001", d);
  imposta_contatore("fv1", 20);
  const EsitoRiepilogativa e = registra_riepilogativa(richiesta(3, "CLIENTE NORD"));
  ASSERT_TRUE(e.registrato) << testi().join("|").toStdString();
  EXPECT_TRUE(tutti<RecScadClientiRd>(17).empty());
  EXPECT_EQ(tutti<RecMovContabili>(8).size(), 2u);
  const auto iva = tutti<RecIvaVendite>(5);
  ASSERT_EQ(iva.size(), 1u);
  EXPECT_DOUBLE_EQ(iva[0].imposta, 0);
  EXPECT_EQ(iva[0].aliquota, " 0");
  EXPECT_EQ(contatore("fv1"), 20);  // a lower number leaves the counter
}

// The heading counts towards the limit of 398 lines: 397 rows plus one fit, 398 plus one do not.
// The snapshot taken after the accepted invoice serves every later check, since none of them may
// write.
TEST_F(FatturaRiepilogativa, LineLimitAndChecksWriteNothing) {
  // 397 lines and the heading: 398, accepted.
  ddt("00000001", 1, "20120301", 397);
  ASSERT_TRUE(registra_riepilogativa(richiesta(1)).registrato);
  EXPECT_EQ(leggi_doc("00000002").codice_riga[398], "A1");
  // 398 lines and the heading: refused.
  ddt("00000003", 2, "20120301", 398);
  msg.mostrati.clear();
  const auto prima = istantanea();
  EXPECT_FALSE(registra_riepilogativa(richiesta(2)).registrato);
  EXPECT_EQ(testi(), QStringList{"La fattura riepilogativa supera il  numero massimo di righe consentito"});
  EXPECT_EQ(istantanea(), prima);
  EXPECT_TRUE(libero("xx"));

  struct Caso {
    const char* nome;
    RichiestaRiepilogativa r;
    // Expected value of fuoco_numero. It is set for 100000, which does not fit the five digits of
    // a number, but not for zero, which only beeps like an empty customer or date.
    bool fuoco;
    int beeps;
  } casi[] = {
      {"nessun cliente", richiesta(3, ""), false, 1},
      {"numero zero", richiesta(0), false, 1},
      {"data vuota", [] { auto r = richiesta(3); r.data = "__/__/____"; return r; }(), false, 1},
      {"numero oltre 99999", richiesta(100000), true, 1},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    msg.beeps = 0;
    const EsitoRiepilogativa e = registra_riepilogativa(c.r);
    EXPECT_FALSE(e.registrato);
    EXPECT_EQ(e.fuoco_numero, c.fuoco);
    EXPECT_EQ(msg.beeps, c.beeps);
    EXPECT_TRUE(msg.mostrati.empty());
    EXPECT_EQ(istantanea(), prima);
  }
  // A date the calendar does not hold: told, the focus to the date.
  msg.mostrati.clear();
  RichiestaRiepilogativa r = richiesta(3);
  // Well formed but not in the calendar, so it is answered with a message and the focus on the
  // date, unlike the empty mask above.
  r.data = "31/02/2012";
  const EsitoRiepilogativa e = registra_riepilogativa(r);
  EXPECT_FALSE(e.registrato);
  EXPECT_TRUE(e.fuoco_data);
  EXPECT_FALSE(e.fuoco_numero);
  EXPECT_EQ(testi(), QStringList{"La data inserita non è valida"});
  EXPECT_EQ(istantanea(), prima);
  conto_ricavi = "00999";
  msg.mostrati.clear();
  EXPECT_FALSE(registra_riepilogativa(richiesta(3)).registrato);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].titolo, "Attenzione");
  EXPECT_EQ(istantanea(), prima);
}

TEST_F(FatturaRiepilogativa, ATakenNumberAsksNoWritesNothingYesTakesTheNextFree) {
  ddt("00000001", 1, "20120301");
  RecDocumento f;
  // An invoice number at index 6 and a number at index 9 both count as taken, so 12 and 13 are
  // blocked and 14 is the first free one.
  f.numero[6] = "00012";
  salva("00000002", f);
  RecDocumento n;
  n.numero[9] = "00013";
  salva("00000003", n);
  EXPECT_FALSE(numero_riepilogativa_libero(12));
  EXPECT_FALSE(numero_riepilogativa_libero(13));
  EXPECT_TRUE(numero_riepilogativa_libero(14));
  msg.rispondi(RISPOSTA_NO);
  const auto prima = istantanea();
  EXPECT_FALSE(registra_riepilogativa(richiesta(12)).registrato);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  // 36 & 7 is 4, a question to be answered; No must leave the archives untouched.
  EXPECT_EQ(msg.mostrati[0].stile, 36);
  EXPECT_EQ(msg.mostrati[0].titolo, "");
  EXPECT_EQ(istantanea(), prima);
  EXPECT_TRUE(libero("xx"));
  msg.rispondi(RISPOSTA_SI);
  const EsitoRiepilogativa e = registra_riepilogativa(richiesta(12));
  ASSERT_TRUE(e.registrato);
  // Yes moves on from 12, skips 13 and settles on 14. The DDT, the counter and the next proposal
  // all follow the number really used, not the one asked for.
  EXPECT_EQ(e.numero, 14);
  EXPECT_EQ(leggi_doc("00000001").num_riepilogativa, "00014");
  EXPECT_EQ(contatore("fv1"), 14);
  EXPECT_EQ(proponi_numero_riepilogativa(), 15);
}

TEST_F(FatturaRiepilogativa, AFailureAtAnyWriteLeavesEveryArchiveAsItWas) {
  ddt("00000001", 1, "20120301");
  ddt("00000002", 2, "20120302");
  struct Caso {
    const char* operazione;
    const char* tabella;
    // How many matching calls succeed before the one that fails: 0 breaks the first, 2 the third.
    int dopo;
  } casi[] = {
      {"VmxPut", "sd", 0}, {"VmxPut", "mc", 0}, {"VmxPut", "mc", 2}, {"VmxPut", "pc", 0}, {"VmxPut", "iv", 0},
      {"VmxPut", "xx", 0}, {"VmxPut", "xx", 1}, {"VmxPut", "xx", 2}, {"VmxPut", "pr", 0}, {"VmxGet", "xx", 0},
      {"VmxGet", "xx", 3}, {"commit", "", 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.operazione << " " << c.tabella << " " << c.dopo);
    const auto prima = istantanea();
    vmx::guasto_simulato(c.operazione, c.tabella, vmx::DISCO, c.dopo);
    EXPECT_FALSE(registra_riepilogativa(richiesta(5)).registrato);
    // Disarmed before the snapshot, so that the checks do not run with the fault still set.
    vmx::nessun_guasto();
    EXPECT_EQ(istantanea(), prima);
    EXPECT_TRUE(libero("xx"));
    EXPECT_TRUE(libero("mc"));
  }
  // The same two DDTs served every failed case, so this success shows that they were left open and
  // number 5 unused.
  EXPECT_TRUE(registra_riepilogativa(richiesta(5)).registrato);
}

// A read that fails in the middle of the walk of the open DDTs: the list of
// customers shows no part (told, "Stampa interrotta"); the invoice gathers
// nothing from a part and stores nothing.
TEST_F(FatturaRiepilogativa, AReadThatFailsAmongTheDdtsStoresNothing) {
  ddt("00000001", 1, "20120301");
  ddt("00000002", 2, "20120302");
  ddt("00000003", 3, "20120302", 1, "00103");
  // A customer that cannot be read is no customer left out of the list.
  for (const char* tabella : {"xx", "pc"}) {
    SCOPED_TRACE(tabella);
    msg.mostrati.clear();
    // The first read goes through and the second fails, so part of the data is already in hand
    // when the walk breaks off; the list must still come back empty.
    vmx::guasto_simulato("VmxGet", tabella, vmx::OCCUPATO, 1);
    EXPECT_TRUE(clienti_ddt_aperti().isEmpty());
    vmx::nessun_guasto();
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.back().testo, QString::fromUtf8(TESTO_STAMPA_INTERROTTA));
  }
  for (const vmx::Status guasto : {vmx::DISCO, vmx::OCCUPATO, vmx::RECORD_ERRATO}) {
    const auto prima = istantanea();
    vmx::guasto_simulato("VmxGet", "xx", guasto, 1);
    EXPECT_FALSE(registra_riepilogativa(richiesta(5)).registrato);
    vmx::nessun_guasto();
    EXPECT_EQ(istantanea(), prima);
  }
  EXPECT_TRUE(registra_riepilogativa(richiesta(5)).registrato);
}

// A VAT slot that cannot be read, at each slot of the table in turn: told as
// it is read, and the invoice refused with nothing registered; never an
// invoice without the lines of that code. Read whole, the invoice holds both
// codes. The registration's own keyed reads refuse the same way.
TEST_F(FatturaRiepilogativa, AVatTableNotReadWholeRegistersNothing) {
  RecDocumento d = ddt("00000001", 1, "20120301");
  d.codice_riga[2] = "B2";
  d.quantita_riga[2] = 5;
  d.prezzo_riga[2] = 10;
  d.importo_riga[2] = 50;
  d.codiva_riga[2] = "10";
  salva("00000001", d);
  // Every slot stored, as the table window stores them: only the failed
  // read is told.
  for (int i = 0; i < iva::SLOT_CODICI_IVA; ++i)
    if (i != 10 && i != 22) metti(han_civa, iva::chiave_slot_iva(i), RecCodiceIva{});
  const auto prima = istantanea();
  for (const vmx::Status guasto : {vmx::DISCO, vmx::OCCUPATO}) {
    for (int dopo = 0; dopo < iva::SLOT_CODICI_IVA; ++dopo) {
      SCOPED_TRACE(testing::Message() << guasto << " " << dopo);
      msg.mostrati.clear();
      msg.beeps = 0;
      vmx::guasto_simulato("VmxGet", "civa", guasto, dopo);
      const RichiestaRiepilogativa r = richiesta(5);
      // Cleared before the registration, so the refusal below comes from the request's own mark of
      // an incomplete table and not from a second failing read.
      vmx::nessun_guasto();
      EXPECT_FALSE(r.slot.intera);
      EXPECT_EQ(msg.beeps, 1);  // the failed read, told once
      EXPECT_FALSE(msg.mostrati.empty());
      EXPECT_FALSE(registra_riepilogativa(r).registrato);
      EXPECT_TRUE(libero("xx"));
    }
  }
  EXPECT_EQ(istantanea(), prima);  // no case wrote anything
  // The registration's keyed reads of the chart, each in turn.
  EsitoRiepilogativa e;
  // Each round lets one more read through before the fault. Once `dopo` reaches the number of
  // reads the registration makes, the fault is never met, the invoice is stored and the loop ends;
  // the bound of 20 stops a registration that never succeeds.
  for (int dopo = 0; !e.registrato; ++dopo) {
    ASSERT_LT(dopo, 20);
    for (const vmx::Status guasto : {vmx::OCCUPATO, vmx::DISCO}) {
      SCOPED_TRACE(testing::Message() << guasto << " pc " << dopo);
      const RichiestaRiepilogativa r = richiesta(5);
      ASSERT_TRUE(r.slot.intera);
      msg.mostrati.clear();
      vmx::guasto_simulato("VmxGet", "pc", guasto, dopo);
      e = registra_riepilogativa(r);
      vmx::nessun_guasto();
      // Leaves before the unchanged-archives check, which no longer holds once an invoice is
      // stored.
      if (e.registrato) break;
      EXPECT_EQ(istantanea(), prima);
      EXPECT_FALSE(msg.mostrati.empty());
    }
  }
  const auto righe = tutti<RecIvaVendite>(5);
  ASSERT_EQ(righe.size(), 2u);
  Valuta imponibile;
  for (const RecIvaVendite& x : righe) imponibile += Valuta::da_double(x.imponibile);
  // 10 at 22 % plus 50 at 10 %: both codes reached the VAT rows.
  EXPECT_EQ(imponibile, Valuta::da_double(60));
}

}  // namespace
}  // namespace tarvo::test
