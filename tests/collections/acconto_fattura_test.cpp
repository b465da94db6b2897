/*
 * Exercises registra_acconto, which records a part payment on one open instalment, for customer
 * collections and supplier payments alike. The fixture stores one instalment of each kind before a
 * test; acconto() then builds the input from what the archives hold at that moment, so a second
 * call sees the residue left by the first. Successful runs are read back as journal lines, ledger
 * totals and the rewritten instalment. Refusals and simulated storage failures are checked with a
 * snapshot taken before and compared after, which has to show no difference.
 */
#include "collections/acconto_fattura.h"

#include <cmath>
#include <functional>

#include "collections/ambiente_incassi.h"
#include "core/base/globali.h"
#include "core/record/ausiliari.h"
#include "journal/registrazione_giornale.h"

namespace tarvo {
namespace {

// An open instalment of 1.000,00 for each kind: customer 00300 invoice 12 of
// 10/01/2023 due 28/02/2023, supplier 00200 invoice 2023000012 of 05/01/2023
// due 05/02/2023.
class Acconti : public test::ArchiviIncassi {
 protected:
  void SetUp() override {
    ArchiviIncassi::SetUp();
    rata(17, QStringLiteral("00000001"), QStringLiteral("00012"), QStringLiteral("20230110"), QStringLiteral("00300"),
         1000, QStringLiteral("20230228"));
    // Supplier invoice numbers are stored with the year in front, 2023 and then 000012; the ledger
    // key checked further down keeps just the last six digits.
    rata(19, QStringLiteral("00000007"), QStringLiteral("2023000012"), QStringLiteral("20230105"),
         QStringLiteral("00200"), 1000, QStringLiteral("20230205"));
  }
  // The part payment of 300 as the window hands it over once the instalment
  // was chosen in the list.
  static Acconto acconto(TipoIncasso t) {
    const bool incasso = t == TipoIncasso::Incasso;
    Acconto a;
    a.testata.data_registrazione = QStringLiteral("20/03/2023");
    a.testata.numero_documento = QStringLiteral("7");
    a.testata.data_documento = QStringLiteral("18/03/2023");
    a.testata.descrizione = incasso ? QStringLiteral("Incasso fattura") : QStringLiteral("Pagamento fattura");
    a.testata.intestatario = incasso ? QStringLiteral("Cliente Bianchi") : QStringLiteral("Fornitore Rossi");
    a.testata.importo = 300;
    // Amount and amount text have to be set together: an empty text is refused even when the
    // number is good, as one of the refusal cases shows.
    a.testata.importo_testo = QStringLiteral("300,00");
    a.testata.contropartita = QStringLiteral("Cassa");
    // Read from the archive instead of being written out here, so the line chosen is the
    // instalment as stored now. It needs exactly one open instalment for the party; at(0) throws
    // on an empty list, which ends the test instead of reading past the end.
    const std::vector<VoceScadenza> aperte =
        partite_aperte(t, incasso ? QStringLiteral("00300") : QStringLiteral("00200"));
    EXPECT_EQ(aperte.size(), 1u);
    a.riga_scelta = riga_partita_aperta(t, aperte.at(0));
    // Fills the residue and its due date from the chosen line: 1000 less 300 proposes 700, and the
    // date comes back as 28/02/2023, the instalment's own.
    EXPECT_TRUE(proponi_residuo(t, a.riga_scelta, a.testata.importo, a.residuo, a.scadenza));
    return a;
  }
  // Reads the instalment back by its archive key, which stays the same through part payments. A
  // failed read is reported and an empty record returned, so the checks that follow fail too.
  static VoceScadenza rata_letta(TipoIncasso t) {
    VoceScadenza v;
    EXPECT_TRUE(leggi_partita(t, t == TipoIncasso::Incasso ? QStringLiteral("00000001") : QStringLiteral("00000007"), v));
    return v;
  }
  // The archives a registration could touch, among them the journal (8) and both instalment
  // archives (17 and 19). An archive missing from this list would escape the comparisons that
  // prove nothing was written.
  static Istantanea tutto() { return istantanea({1, 4, 8, 17, 19, 25}); }
};

TEST_F(Acconti, ACollectionOf300On1000LeavesTheResidue700OpenUnderTheNewDueDate) {
  Acconto a = acconto(TipoIncasso::Incasso);
  EXPECT_DOUBLE_EQ(a.residuo, 700);
  EXPECT_EQ(a.scadenza, QStringLiteral("28/02/2023"));
  a.scadenza = QStringLiteral("31/05/2023");  // the user moves the residue's due date

  const EsitoIncasso e = registra_acconto(TipoIncasso::Incasso, a);
  ASSERT_TRUE(e.registrato);
  EXPECT_TRUE(msg.mostrati.empty());
  // The registration number is the journal key of its first line without the leading zeros: the
  // two lines take 00001234 and 00001235, so the next registration starts at 1236.
  EXPECT_EQ(e.numero, QStringLiteral("1234"));
  const auto righe = righe_giornale();
  ASSERT_EQ(righe.size(), 2u);
  EXPECT_EQ(righe[0].first, QStringLiteral("00001234"));
  EXPECT_EQ(righe[1].first, QStringLiteral("00001235"));
  const RecMovContabili& contro = righe[0].second;
  const RecMovContabili& parte = righe[1].second;
  // On a collection the counter-account is debited and comes first; the customer is credited on
  // the second line.
  EXPECT_EQ(contro.codice_conto, QStringLiteral("00100"));
  EXPECT_DOUBLE_EQ(contro.dare, 300);
  EXPECT_DOUBLE_EQ(contro.avere, 0);
  // Account 00100, document date 20230318 and document number padded to six digits, 000007. The
  // customer's line is keyed by the invoice being paid instead: 00300, 20230110, 000012.
  EXPECT_EQ(contro.chiave_partita, QStringLiteral("0010020230318000007"));
  EXPECT_EQ(parte.codice_conto, QStringLiteral("00300"));
  EXPECT_DOUBLE_EQ(parte.dare, 0);
  EXPECT_DOUBLE_EQ(parte.avere, 300);
  EXPECT_EQ(parte.chiave_partita, QStringLiteral("0030020230110000012"));
  for (const auto& [k, r] : righe) {
    EXPECT_EQ(r.tipo_movimento, QStringLiteral("if"));
    EXPECT_EQ(r.numero_registrazione, QStringLiteral("1234"));
    EXPECT_EQ(r.numero_documento, QStringLiteral("000007"));
    EXPECT_EQ(r.data_documento, QStringLiteral("20230318"));
    // Registration date 20230320 followed by the padded document number 000007.
    EXPECT_EQ(r.chiave_giornale, QStringLiteral("20230320000007"));
    EXPECT_EQ(r.descrizione, QStringLiteral("Incasso fattura"));
    EXPECT_EQ(r.iva_sospesa, 0);
  }
  // Index 1 of the totals is the credit side and index 0 the debit side, so the customer shows 300
  // in credit and the cash account 300 in debit.
  EXPECT_EQ(totali(QStringLiteral("00300"))[1], Valuta::da_double(300));
  EXPECT_EQ(totali(QStringLiteral("00100"))[0], Valuta::da_double(300));

  const std::vector<RecRigaRegistrazione> copie = leggi_copie_righe(QStringLiteral("1234"));
  // One copy row for the one invoice paid: its number without padding, its date and the amount
  // paid, not the residue. The fourth column stays empty.
  ASSERT_EQ(copie.size(), 1u);
  EXPECT_EQ(copie[0].colonna1, QStringLiteral("12"));
  EXPECT_EQ(copie[0].colonna2, QStringLiteral("10/01/2023"));
  EXPECT_EQ(copie[0].colonna3, QStringLiteral("300,00"));
  EXPECT_TRUE(copie[0].colonna4.isEmpty());

  // Still open, with the residue, under the new due date and its key.
  const VoceScadenza v = rata_letta(TipoIncasso::Incasso);
  EXPECT_TRUE(v.aperta());
  EXPECT_DOUBLE_EQ(v.importo, 700);
  EXPECT_EQ(v.data_scadenza, QStringLiteral("20230531"));
  EXPECT_EQ(v.numero_fattura, QStringLiteral("00012"));
  EXPECT_EQ(v.data_fattura, QStringLiteral("20230110"));
  // The due-date key is the customer code followed by the due date, so moving the date to
  // 31/05/2023 has to rebuild it. With the old key the instalment would still be ordered under
  // February.
  EXPECT_EQ(sd_lettura.chiave_scadenza_cliente, QStringLiteral("0030020230531"));
  // The counter-account is remembered for the customer once the registration succeeds; the refusal
  // and failure tests check that it stays empty otherwise.
  EXPECT_EQ(contropartita_ricordata(TipoIncasso::Incasso, QStringLiteral("00300")), QStringLiteral("Cassa"));

  // The next part payment takes the next number; the residue follows the
  // instalment as stored now.
  Acconto b = acconto(TipoIncasso::Incasso);
  // 700 still open less another 300. Had the residue been worked out from the original 1000, this
  // would be 700 again.
  EXPECT_DOUBLE_EQ(b.residuo, 400);
  EXPECT_EQ(registra_acconto(TipoIncasso::Incasso, b).numero, QStringLiteral("1236"));
  EXPECT_DOUBLE_EQ(rata_letta(TipoIncasso::Incasso).importo, 400);
}

TEST_F(Acconti, APaymentTakesTheOtherSidesTheSupplierLedgerAndTheFixedJournalSuffix) {
  Acconto a = acconto(TipoIncasso::Pagamento);
  a.testata.numero_documento.clear();
  // A document date left as the bare mask counts as not given and takes the registration date. It
  // is written back into the caller's Acconto, which is why a is checked after the call.
  a.testata.data_documento = QStringLiteral("__/__/____");  // left as the bare mask
  a.testata.contropartita = QStringLiteral("Banca");
  ASSERT_TRUE(registra_acconto(TipoIncasso::Pagamento, a).registrato);
  EXPECT_EQ(a.testata.data_documento, a.testata.data_registrazione);
  const auto righe = righe_giornale();
  ASSERT_EQ(righe.size(), 2u);
  EXPECT_EQ(righe[0].second.codice_conto, QStringLiteral("00101"));
  EXPECT_DOUBLE_EQ(righe[0].second.avere, 300);
  // With no document number the key ends in six zeros, and its date is the registration date that
  // stood in for the missing document date.
  EXPECT_EQ(righe[0].second.chiave_partita, QStringLiteral("0010120230320000000"));
  EXPECT_EQ(righe[1].second.codice_conto, QStringLiteral("00200"));
  EXPECT_DOUBLE_EQ(righe[1].second.dare, 300);
  EXPECT_EQ(righe[1].second.chiave_partita, QStringLiteral("0020020230105000012"));
  for (const auto& [k, r] : righe) {
    EXPECT_EQ(r.tipo_movimento, QStringLiteral("pf"));
    EXPECT_EQ(r.numero_documento, QStringLiteral("000000"));
    // Registration date 20230320 followed by 99999, where the collection above put its document
    // number.
    EXPECT_EQ(r.chiave_giornale, QStringLiteral("2023032099999"));
  }
  const VoceScadenza v = rata_letta(TipoIncasso::Pagamento);
  EXPECT_DOUBLE_EQ(v.importo, 700);
  EXPECT_TRUE(v.aperta());
  // The payment type given when the instalment was stored has to survive the rewrite with the new
  // amount.
  EXPECT_EQ(v.tipo_pagamento, QStringLiteral("rd"));
  EXPECT_EQ(sf_lettura.chiave_scadenza_fornitore, QStringLiteral("0020020230205"));
  EXPECT_EQ(contropartita_ricordata(TipoIncasso::Pagamento, QStringLiteral("00200")), QStringLiteral("Banca"));
}

// Each case takes a valid part payment, spoils it in one way and expects a single message, the
// field to return to and untouched archives. The order of the checks matters wherever two things
// are wrong at once.
TEST_F(Acconti, RefusalsComeInEachKindsOrderAndWriteNothing) {
  struct Caso {
    const char* nome;
    TipoIncasso tipo;
    // Applied to a fresh, valid Acconto, so whatever it changes is the sole reason for the
    // refusal.
    std::function<void(Acconto&)> guasta;
    const char* testo;
    const char* titolo;
    // The field the window should go back to; Nessuno where no single field is to blame.
    CampoIncasso campo;
  };
  const TipoIncasso I = TipoIncasso::Incasso, P = TipoIncasso::Pagamento;
  // Leaves out both the counter-account and the chosen line, so the message tells which check runs
  // first: the line for customers, the counter-account for suppliers.
  const auto niente = [](Acconto& a) {
    a.testata.contropartita.clear();
    a.riga_scelta.clear();
  };
  const Caso casi[] = {
      {"document after registration", I, [](Acconto& a) { a.testata.data_documento = QStringLiteral("21/03/2023"); },
       "La data di registrazione è precedente alla data del documento", "", CampoIncasso::Nessuno},
      {"no customer", I, [](Acconto& a) { a.testata.intestatario.clear(); }, "NON E' STATO INSERITO IL CLIENTE", "Errore",
       CampoIncasso::Intestatario},
      {"no supplier", P, [](Acconto& a) { a.testata.intestatario.clear(); }, "NON E' STATO INSERITO IL FORNITORE", "Errore",
       CampoIncasso::Intestatario},
      {"customer: no line before no counter-account", I, niente, "NON E' STATA SELEZIONATA LA FATTURA", "Errore",
       CampoIncasso::Nessuno},
      {"supplier: no counter-account before no line", P, niente, "NON E' STATA INSERITA LA CONTROPARTITA", "Errore",
       CampoIncasso::Contropartita},
      {"amount 0", I, [](Acconto& a) { a.testata.importo = 0; }, "NON E' STATO INSERITO L'IMPORTO INCASSATO", "Errore",
       CampoIncasso::Importo},
      {"amount text empty", P, [](Acconto& a) { a.testata.importo_testo.clear(); }, "NON E' STATO INSERITO L'IMPORTO PAGATO",
       "Errore", CampoIncasso::Importo},
      {"negative amount", I,
       [](Acconto& a) {
         // The residue is kept consistent, 1000 - (-300) = 1300, so the sign of the amount is what
         // gets refused and not a residue that fails to match.
         a.testata.importo = -300;
         a.residuo = 1300;
       },
       "L'IMPORTO NON PUO' ESSERE NEGATIVO", "Errore", CampoIncasso::Importo},
      {"nothing left open", I, [](Acconto& a) { a.residuo = 0; }, "NON ESISTE IMPORTO RESIDUO DA INCASSARE", "Errore",
       CampoIncasso::Nessuno},
      {"nothing left open, payment", P, [](Acconto& a) { a.residuo = -0.01; }, "NON ESISTE IMPORTO RESIDUO DA INCASSARE",
       "Errore", CampoIncasso::Nessuno},
      {"no counter-account", I, [](Acconto& a) { a.testata.contropartita.clear(); }, "NON E' STATA INSERITA LA CONTROPARTITA",
       "Errore", CampoIncasso::Contropartita},
      {"due date not a date", I, [](Acconto& a) { a.scadenza = QStringLiteral("31/02/2023"); },
       "La data inserita non è valida", "Errore", CampoIncasso::Scadenza},
      {"counter-account not a sottoconto", P, [](Acconto& a) { a.testata.contropartita = QStringLiteral("Cliente Verdi"); },
       "NON E' STATA INSERITA LA CONTROPARTITA", "Errore", CampoIncasso::Contropartita},
      // What the fields guard, checked again by the service for any caller.
      {"registration date impossible", I, [](Acconto& a) { a.testata.data_registrazione = QStringLiteral("31/02/2023"); },
       "La data inserita non è valida", "Errore", CampoIncasso::DataRegistrazione},
      {"registration date of another year", P,
       [](Acconto& a) { a.testata.data_registrazione = QStringLiteral("20/03/2022"); }, "La data inserita non è valida",
       "Errore", CampoIncasso::DataRegistrazione},
      {"registration date empty", I, [](Acconto& a) { a.testata.data_registrazione.clear(); },
       "NON E' STATA INSERITA LA DATA DI REGISTRAZIONE", "Errore", CampoIncasso::DataRegistrazione},
      {"document date of one-digit day", I, [](Acconto& a) { a.testata.data_documento = QStringLiteral("1/03/2023"); },
       "La data inserita non è valida", "Errore", CampoIncasso::DataDocumento},
      {"amount not a number", P, [](Acconto& a) { a.testata.importo = NAN; },
       "IMPORTO NON VALIDO: gli importi vanno da -99.999.999.999,00 a 99.999.999.999,00", "Errore",
       CampoIncasso::Importo},
      {"amount below a cent", I,
       [](Acconto& a) {
         // In cents 0.004 is 0, so the amount counts as not entered although the number is above
         // zero.
         a.testata.importo = 0.004;
         a.residuo = 999.996;
       },
       "NON E' STATO INSERITO L'IMPORTO INCASSATO", "Errore", CampoIncasso::Importo},
      {"amount above the instalment", P,
       [](Acconto& a) {
         // The residue is marked as typed and is positive, so neither the comparison with
         // instalment less amount nor the check for nothing left open can answer in place of the
         // amount check.
         a.testata.importo = 1200;
         a.residuo = 100;
         a.residuo_digitato = true;
       },
       "L'IMPORTO SUPERA L'IMPORTO DELLA RATA", "Errore", CampoIncasso::Importo},
      {"residue not instalment less amount", I,
       [](Acconto& a) {
         // 1000 - 400 is 600, but the residue still says 700 and is not marked as typed, so it
         // cannot stand.
         a.testata.importo = 400;  // changed after the residue was proposed for 300
       },
       "IL RESIDUO NON CORRISPONDE ALLA RATA MENO L'IMPORTO", "Errore", CampoIncasso::Nessuno},
  };
  // One snapshot serves all the cases: each has to leave the archives as they were, so the next
  // one starts from the same state.
  const auto prima = tutto();
  for (const Caso& c : casi) {
    Acconto a = acconto(c.tipo);
    c.guasta(a);
    msg.mostrati.clear();
    msg.beeps = 0;
    const EsitoIncasso e = registra_acconto(c.tipo, a);
    EXPECT_FALSE(e.registrato) << c.nome;
    // Fatal, because the lines below read the first message; exactly one also means that checking
    // stops at the first fault found.
    ASSERT_EQ(msg.mostrati.size(), 1u) << c.nome;
    EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.testo)) << c.nome;
    EXPECT_EQ(msg.mostrati[0].titolo, QString::fromUtf8(c.titolo)) << c.nome;
    EXPECT_EQ(msg.mostrati[0].stile, 48) << c.nome;
    EXPECT_GE(msg.beeps, 1) << c.nome;
    EXPECT_EQ(e.campo, c.campo) << c.nome;
    EXPECT_EQ(differenze(tutto(), prima), QStringList()) << c.nome;
  }
  EXPECT_EQ(contropartita_ricordata(TipoIncasso::Incasso, QStringLiteral("00300")), QString());
}

// A residue the user typed stands; one proposed follows instalment - amount,
// in cents.
TEST_F(Acconti, ATypedResidueStandsAndAProposedOneIsTheInstalmentLessTheAmountInCents) {
  // 1000 - 300 would leave 700, but the typed 900 is what gets stored.
  Acconto a = acconto(TipoIncasso::Incasso);
  a.residuo = 900;
  a.residuo_digitato = true;
  ASSERT_TRUE(registra_acconto(TipoIncasso::Incasso, a).registrato);
  EXPECT_DOUBLE_EQ(rata_letta(TipoIncasso::Incasso).importo, 900);

  // 300.004 and 699.996 become 300,00 and 700,00 in cents, which add up to the instalment of 1000.
  // The comparison and the stored residue both use the rounded values.
  Acconto p = acconto(TipoIncasso::Pagamento);
  p.testata.importo = 300.004;
  p.residuo = 699.996;
  ASSERT_TRUE(registra_acconto(TipoIncasso::Pagamento, p).registrato);
  EXPECT_DOUBLE_EQ(rata_letta(TipoIncasso::Pagamento).importo, 700);
}

TEST_F(Acconti, AFailedWriteLeavesNeitherLinesNorResidue) {
  const auto prima = tutto();
  // The fault strikes one table's write per round, and in the last round the commit itself.
  // Wherever it strikes, the writes already made have to be rolled back.
  for (const char* tabella : {"sd", "mc", "tt", "pc", "commit"}) {
    Acconto a = acconto(TipoIncasso::Incasso);
    // The commit is an operation of its own and not a write to a table, so it is named as the
    // operation and the table is left empty.
    if (QLatin1String(tabella) == QLatin1String("commit"))
      vmx::guasto_simulato(QStringLiteral("commit"), QString(), vmx::DISCO);
    else
      vmx::guasto_simulato(QStringLiteral("VmxPut"), QString::fromLatin1(tabella), vmx::DISCO);
    const EsitoIncasso e = registra_acconto(TipoIncasso::Incasso, a);
    // Lifted straight after the call, so that neither the snapshot below nor the next round runs
    // into it.
    vmx::nessun_guasto();
    EXPECT_FALSE(e.registrato) << tabella;
    EXPECT_TRUE(e.numero.isEmpty()) << tabella;
    EXPECT_FALSE(msg.mostrati.empty()) << tabella;  // reported
    EXPECT_EQ(differenze(tutto(), prima), QStringList()) << tabella;
    // Without this the next round would find the old message and pass even if its own failure went
    // unreported.
    msg.mostrati.clear();
  }
  EXPECT_EQ(contropartita_ricordata(TipoIncasso::Incasso, QStringLiteral("00300")), QString());
}

// The instalment read again as it stands cannot be read (a damaged page, a
// database held elsewhere): told, and nothing registered, even for an
// amount its checks would have refused.
TEST_F(Acconti, AnInstalmentThatCannotBeReadIsToldAndNothingRegistered) {
  const auto prima = tutto();
  for (const vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO}) {
    // Built before the fault is set, because acconto() itself has to read the open instalment.
    Acconto a = acconto(TipoIncasso::Incasso);
    a.testata.importo = 1200;
    a.testata.importo_testo = QStringLiteral("1200,00");
    a.residuo = 100;
    a.residuo_digitato = true;
    msg.mostrati.clear();
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("sd"), stato);
    const EsitoIncasso e = registra_acconto(TipoIncasso::Incasso, a);
    vmx::nessun_guasto();
    EXPECT_FALSE(e.registrato) << stato;
    ASSERT_FALSE(msg.mostrati.empty()) << stato;
    // The last message has to be the one about reading: 1200 on an instalment of 1000 would be
    // refused too, but that cannot be judged without the stored instalment.
    EXPECT_TRUE(msg.mostrati.back().testo.contains(u"Operazione: lettura dati")) << stato;
    EXPECT_EQ(differenze(tutto(), prima), QStringList()) << stato;
  }
}

// The instalment chosen was deleted or settled on another station before
// "&Registra": a part payment that took nothing off it would have nothing
// to give back when undone, so nothing is registered and the user is told.
TEST_F(Acconti, AnInstalmentGoneOrSettledMeanwhileRefusesThePartPayment) {
  // Both part payments are prepared while their instalments are still open; the customer's is then
  // deleted and the supplier's stored again with a settlement date. Their chosen lines are
  // therefore out of date when they are registered.
  Acconto a = acconto(TipoIncasso::Incasso);
  vmx::Handle h = 0;
  apri(17, h);
  ASSERT_EQ(vmx::VmxDelete(h, QStringLiteral("00000001")), vmx::OK);
  vmx::VmxClose(h);
  Acconto b = acconto(TipoIncasso::Pagamento);
  rata(19, QStringLiteral("00000007"), QStringLiteral("2023000012"), QStringLiteral("20230105"),
       QStringLiteral("00200"), 1000, QStringLiteral("20230205"), QStringLiteral("20230310"));
  // Taken after the other station's changes, so the comparison shows just what the refused calls
  // did.
  const auto prima = tutto();
  for (auto* x : {&a, &b}) {
    const TipoIncasso t = x == &a ? TipoIncasso::Incasso : TipoIncasso::Pagamento;
    msg.mostrati.clear();
    const EsitoIncasso e = registra_acconto(t, *x);
    EXPECT_FALSE(e.registrato);
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("La rata scelta è stata saldata o eliminata da un'altra "
                                                     "postazione: l'acconto non è stato registrato."));
    EXPECT_EQ(differenze(tutto(), prima), QStringList());
  }
}

// What the part payment took is kept on the instalment, the amount it took
// off (the instalment less the residue, an allowance typed included) in
// cents after the registration number; an instalment carries every one.
TEST_F(Acconti, TheInstalmentKeepsWhatEachPartPaymentTookOff) {
  Acconto a = acconto(TipoIncasso::Incasso);
  const EsitoIncasso primo = registra_acconto(TipoIncasso::Incasso, a);
  ASSERT_TRUE(primo.registrato);
  Acconto b = acconto(TipoIncasso::Incasso);
  // The instalment stands at 700 after the first payment. Leaving 350 takes off 350, of which 300
  // is money and 50 allowance.
  b.residuo = 350;  // 50,00 of allowance agreed on the rest
  b.residuo_digitato = true;
  const EsitoIncasso secondo = registra_acconto(TipoIncasso::Incasso, b);
  ASSERT_TRUE(secondo.registrato);
  vmx::Handle h = 0;
  apri(17, h);
  RecScadClientiRd r;
  ASSERT_EQ(leggi(h, 0, vmx::GET_UGUALE, QStringLiteral("00000001"), r), vmx::OK);
  vmx::VmxClose(h);
  // Taken off were 1000 - 700 = 300,00 and then 700 - 350 = 350,00, so the entries end in 30000
  // and 35000. They are separated by a space, the oldest first.
  EXPECT_EQ(r.registrazioni, QStringLiteral("a%1:30000 a%2:35000").arg(primo.numero, secondo.numero));
  EXPECT_DOUBLE_EQ(r.importo, 350);
}

}  // namespace
}  // namespace tarvo
