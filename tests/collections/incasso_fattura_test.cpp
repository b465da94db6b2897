/*
 * Runs registra_incasso on archives prepared for each test and checks what it leaves behind. A
 * test stores instalments with rata (17 for customers, 19 for suppliers), fills an Incasso with
 * incasso and riga, registers it, then reads back journal lines, account totals, kept rows and
 * settlement dates. Messages collect in msg.mostrati, which has to be cleared before they are
 * counted again. The tests of refusals and simulated faults compare snapshots from before and
 * after the call. A fault is armed just before the call and disarmed right after it.
 */
#include <cmath>
#include "collections/incasso_fattura.h"

#include "core/archivi/procedure.h"
#include "core/record/ausiliari.h"
#include "collections/ambiente_incassi.h"

namespace tarvo {
namespace {


class Incassi : public test::ArchiviIncassi {};

// Compares in order, so the sequence of the lines is checked along with their content. A failed
// size check returns from this helper alone: it keeps the loop from reading past the shorter
// vector, but the calling test goes on.
void confronta(const std::vector<test::ArchiviIncassi::Linea>& trovate, const std::vector<test::ArchiviIncassi::Linea>& attese) {
  ASSERT_EQ(trovate.size(), attese.size());
  for (size_t i = 0; i < attese.size(); ++i) {
    EXPECT_EQ(trovate[i].conto, attese[i].conto) << i;
    EXPECT_DOUBLE_EQ(trovate[i].dare, attese[i].dare) << i;
    EXPECT_DOUBLE_EQ(trovate[i].avere, attese[i].avere) << i;
    EXPECT_EQ(trovate[i].descrizione, attese[i].descrizione) << i;
    EXPECT_EQ(trovate[i].partita, attese[i].partita) << i;
  }
}

// Row 0 pays 102 on an instalment of 100 with discount -2, row 1 pays 200 on 205 with discount 5.
// The counter-account receives the amounts alone, 102 + 200 = 302, and the discounts go through
// 00020. Debits and credits both come to 309: 302 + 5 + 2 against 102 + 200 + 5 + 2.
TEST_F(Incassi, CollectionWritesCounterAccountRowsThenDiscountPairsAndSettlesTheInstalments) {
  rata(17, QStringLiteral("00000001"), QStringLiteral("00012"), QStringLiteral("20230110"), QStringLiteral("00300"),
       100, QStringLiteral("20230228"));
  rata(17, QStringLiteral("00000002"), QStringLiteral("00015"), QStringLiteral("20230115"), QStringLiteral("00300"),
       205, QStringLiteral("20230315"));
  Incasso m = incasso(QStringLiteral("Cliente Bianchi"));
  riga(m, 0, QStringLiteral("12"), QStringLiteral("10/01/2023"), 102, QStringLiteral("28/02/2023"), -2);
  riga(m, 1, QStringLiteral("15"), QStringLiteral("15/01/2023"), 200, QStringLiteral("15/03/2023"), 5);

  const EsitoIncasso e = registra_incasso(TipoIncasso::Incasso, m);
  ASSERT_TRUE(e.registrato);
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(e.numero, QStringLiteral("1234"));
  EXPECT_EQ(e.codice_intestatario, QStringLiteral("00300"));
  const QString d = QStringLiteral("Incasso fattura");
  // The positive discount's pair comes first although it belongs to the later row, and the
  // negative one's pair swaps sides. In the last column the customer's lines carry the invoice's
  // date and number (20230110 and 000012), while 00100 and 00020 carry 20230318 and the
  // collection's own document number.
  confronta(linee(), {
                         {QStringLiteral("00100"), 302, 0, d, QStringLiteral("0010020230318000012")},
                         {QStringLiteral("00300"), 0, 102, d, QStringLiteral("0030020230110000012")},
                         {QStringLiteral("00300"), 0, 200, d, QStringLiteral("0030020230115000015")},
                         {QStringLiteral("00300"), 0, 5, d + QStringLiteral(" (abbuono)"),
                          QStringLiteral("0030020230115000015")},
                         {QStringLiteral("00020"), 5, 0, d, QStringLiteral("0002020230318000012")},
                         {QStringLiteral("00300"), 2, 0, d + QStringLiteral(" (abbuono)"),
                          QStringLiteral("0030020230110000012")},
                         {QStringLiteral("00020"), 0, 2, d, QStringLiteral("0002020230318000012")},
                     });
  for (const auto& [k, r] : righe_giornale()) {
    EXPECT_EQ(r.tipo_movimento, QStringLiteral("if"));
    EXPECT_EQ(r.numero_registrazione, QStringLiteral("1234"));
    EXPECT_EQ(r.numero_documento, QStringLiteral("000012"));
    EXPECT_EQ(r.chiave_giornale, QStringLiteral("20230320000012"));
    EXPECT_TRUE(r.registro_iva.isEmpty());
  }
  // Posted: the customer is credited with what it paid and the discount.
  EXPECT_EQ(totali(QStringLiteral("00300"))[1], Valuta::da_double(307));
  // Index 0 is the debit side, 1 the credit side. The negative discount is debited to the customer
  // as 2, not taken off the credit of 102 + 200 + 5 = 307.
  EXPECT_EQ(totali(QStringLiteral("00300"))[0], Valuta::da_double(2));
  EXPECT_EQ(totali(QStringLiteral("00100"))[0], Valuta::da_double(302));

  const std::vector<RecRigaRegistrazione> copie = leggi_copie_righe(QStringLiteral("1234"));
  ASSERT_EQ(copie.size(), 2u);
  EXPECT_EQ(copie[1].colonna1, QStringLiteral("15"));
  EXPECT_EQ(copie[1].colonna2, QStringLiteral("15/01/2023"));
  EXPECT_EQ(copie[1].colonna4, QStringLiteral("5,00"));

  // saldo gives the settlement date stored on the instalment, here the registration date, and an
  // empty string while the instalment is open.
  EXPECT_EQ(saldo(TipoIncasso::Incasso, QStringLiteral("00000001")), QStringLiteral("20230320"));
  EXPECT_EQ(saldo(TipoIncasso::Incasso, QStringLiteral("00000002")), QStringLiteral("20230320"));
  EXPECT_FALSE(e.note_credito);
  // The counter-account is proposed next time for this customer only.
  EXPECT_EQ(contropartita_ricordata(TipoIncasso::Incasso, QStringLiteral("00300")), QStringLiteral("Cassa"));
  EXPECT_EQ(contropartita_ricordata(TipoIncasso::Pagamento, QStringLiteral("00300")), QString());
}

// The customer case mirrored on ledger 19: 49 paid plus a discount of 1 closes an instalment of
// 50. The supplier is debited 49 and 1, the counter-account credited 49, and the discount goes to
// 00015 in place of 00020. A typed 12 finds the stored number 2023000012.
TEST_F(Incassi, PaymentTakesTheOtherSidesTheSupplierLedgerAndThePurchaseDiscountAccount) {
  rata(19, QStringLiteral("00000007"), QStringLiteral("2023000012"), QStringLiteral("20230105"), QStringLiteral("00200"),
       50, QStringLiteral("20230205"));
  Incasso m = incasso(QStringLiteral("Fornitore Rossi"));
  m.contropartita = QStringLiteral("Banca");
  // Without a document number the counter-account and discount lines end in 000000, while the
  // journal key takes 99999 after the registration date.
  m.numero_documento.clear();
  riga(m, 0, QStringLiteral("12"), QStringLiteral("05/01/2023"), 49, QStringLiteral("05/02/2023"), 1);

  const EsitoIncasso e = registra_incasso(TipoIncasso::Pagamento, m);
  ASSERT_TRUE(e.registrato);
  const QString d = QStringLiteral("Incasso fattura");
  confronta(linee(), {
                         {QStringLiteral("00101"), 0, 49, d, QStringLiteral("0010120230318000000")},
                         {QStringLiteral("00200"), 49, 0, d, QStringLiteral("0020020230105000012")},
                         {QStringLiteral("00200"), 1, 0, d + QStringLiteral(" (abbuono)"),
                          QStringLiteral("0020020230105000012")},
                         {QStringLiteral("00015"), 0, 1, d, QStringLiteral("0001520230318000000")},
                     });
  for (const auto& [k, r] : righe_giornale()) {
    EXPECT_EQ(r.tipo_movimento, QStringLiteral("pf"));
    EXPECT_EQ(r.chiave_giornale, QStringLiteral("2023032099999"));
  }
  EXPECT_EQ(saldo(TipoIncasso::Pagamento, QStringLiteral("00000007")), QStringLiteral("20230320"));
  EXPECT_EQ(contropartita_ricordata(TipoIncasso::Pagamento, QStringLiteral("00200")), QStringLiteral("Banca"));
}

// Row 0 asks for number 12, invoice date 10/01/2023 and due date 28/02/2023. Instalments 2, 3 and
// 6 each differ from that in one respect, so a search that dropped a criterion would settle one of
// them too. Instalments 4 and 5 belong to rows 1 and 2.
TEST_F(Incassi, SettlementMatchesNumberInvoiceDateAndDueDateOfOpenInstalmentsOnly) {
  const QString c = QStringLiteral("00300");
  rata(17, QStringLiteral("00000001"), QStringLiteral("00012"), QStringLiteral("20230110"), c, 50,
       QStringLiteral("20230228"));  // settled by row 0
  rata(17, QStringLiteral("00000002"), QStringLiteral("00012"), QStringLiteral("20230110"), c, 50,
       QStringLiteral("20230331"));  // same invoice, another due date
  rata(17, QStringLiteral("00000003"), QStringLiteral("00012"), QStringLiteral("20220110"), c, 50,
       QStringLiteral("20230228"));  // same number and due date, last year's invoice
  rata(17, QStringLiteral("00000004"), QStringLiteral("00013"), QStringLiteral("20230110"), c, 50,
       QStringLiteral("20230228"), QStringLiteral("20230301"));  // already settled
  rata(17, QStringLiteral("00000005"), QStringLiteral("00014"), QStringLiteral("20230110"), c, 50,
       QStringLiteral("20230228"));  // its row has no amount
  rata(17, QStringLiteral("00000006"), QStringLiteral("00012"), QStringLiteral("20230110"),
       QStringLiteral("00301"), 50, QStringLiteral("20230228"));  // another customer
  Incasso m = incasso(QStringLiteral("Cliente Bianchi"));
  riga(m, 0, QStringLiteral("12"), QStringLiteral("10/01/2023"), 50, QStringLiteral("28/02/2023"));
  riga(m, 1, QStringLiteral("13"), QStringLiteral("10/01/2023"), 50, QStringLiteral("28/02/2023"));
  riga(m, 2, QStringLiteral("14"), QStringLiteral("10/01/2023"), 0, QStringLiteral("28/02/2023"));

  // A row of an invoice whose instalments are all settled would settle
  // nothing: refused, nothing written.
  const EsitoIncasso rifiutato = registra_incasso(TipoIncasso::Incasso, m);
  EXPECT_FALSE(rifiutato.registrato);
  // Rows count from 0, so this is invoice 13. Row 0 was in order, yet it is not registered by
  // itself: the journal stays empty.
  EXPECT_EQ(rifiutato.riga, 1);
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().testo,
            QStringLiteral("La fattura n. 13 del 10/01/2023 non ha rate aperte da saldare nello scadenzario con "
                           "scadenza 28/02/2023: l'incasso non è stato registrato."));
  EXPECT_TRUE(righe_giornale().empty());

  // Emptying the row directly leaves the total at 50 + 50, so the amount and its text are brought
  // down to 50 by hand; otherwise the check against the rows' sum would refuse the second try.
  m.righe[1] = RigaIncasso{};
  m.importo = 50;
  m.importo_testo = QStringLiteral("50,00");
  ASSERT_TRUE(registra_incasso(TipoIncasso::Incasso, m).registrato);
  EXPECT_EQ(saldo(TipoIncasso::Incasso, QStringLiteral("00000001")), QStringLiteral("20230320"));
  EXPECT_EQ(saldo(TipoIncasso::Incasso, QStringLiteral("00000002")), QString());
  EXPECT_EQ(saldo(TipoIncasso::Incasso, QStringLiteral("00000003")), QString());
  EXPECT_EQ(saldo(TipoIncasso::Incasso, QStringLiteral("00000004")), QStringLiteral("20230301"));
  EXPECT_EQ(saldo(TipoIncasso::Incasso, QStringLiteral("00000005")), QString());
  EXPECT_EQ(saldo(TipoIncasso::Incasso, QStringLiteral("00000006")), QString());
  // The row without an amount text writes no kept row and no line.
  EXPECT_EQ(leggi_copie_righe(QStringLiteral("1234")).size(), 1u);
  EXPECT_EQ(righe_giornale().size(), 2u);
}

// A supplier's number stored in two forms (one instalment typed by hand)
// names two invoices: the row settles the one it pays exactly, else the one
// the user chooses, and none chosen registers nothing.
TEST_F(Incassi, ARowNamingTwoInvoicesSettlesTheOneItPaysOrTheOneChosen) {
  // The typed 4711 matches both stored forms, with the same invoice date and due date. The
  // amounts, 100 and 50, are what can tell them apart.
  const QString f = QStringLiteral("00200");
  rata(19, QStringLiteral("00000001"), QStringLiteral("004711"), QStringLiteral("20230105"), f, 100,
       QStringLiteral("20230205"));
  rata(19, QStringLiteral("00000002"), QStringLiteral("4711"), QStringLiteral("20230105"), f, 50,
       QStringLiteral("20230205"));
  auto paga = [&](double importo) {
    Incasso m = incasso(QStringLiteral("Fornitore Rossi"));
    riga(m, 0, QStringLiteral("4711"), QStringLiteral("05/01/2023"), importo, QStringLiteral("05/02/2023"));
    return registra_incasso(TipoIncasso::Pagamento, m).registrato;
  };
  // Two answers are queued since each of the two candidates brings its own question. 120 equals
  // neither 100 nor 50, so the amount cannot decide, and with both declined there is no invoice
  // left to settle.
  msg.rispondi(RISPOSTA_NO);
  msg.rispondi(RISPOSTA_NO);
  EXPECT_FALSE(paga(120));
  const QString domanda = QStringLiteral("Le rate aperte della fattura n. 4711 del 05/01/2023 appartengono a più "
                                         "fatture: n. 004711 (100,00), n. 4711 (50,00). La riga salda la rata "
                                         "della fattura n. ");
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[0].testo, domanda + QStringLiteral("004711 (100,00)?"));
  EXPECT_EQ(msg.mostrati[1].testo, domanda + QStringLiteral("4711 (50,00)?"));
  EXPECT_TRUE(righe_giornale().empty());

  msg.mostrati.clear();
  // 50 is exactly the second instalment, so no question is asked and the one of 100 stays open.
  ASSERT_TRUE(paga(50));
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(saldo(TipoIncasso::Pagamento, QStringLiteral("00000001")), QString());
  EXPECT_EQ(saldo(TipoIncasso::Pagamento, QStringLiteral("00000002")), QStringLiteral("20230320"));
}

// Each case spoils a collection that would otherwise be registered and expects one message, that
// of the first check to fail. Cases with several faults fix the order of the checks, which must
// survive a change: with party and counter-account both missing, the party is reported.
TEST_F(Incassi, RefusalsComeInOrderWithTheirMessageAndWriteNothing) {
  rata(17, QStringLiteral("00000001"), QStringLiteral("00012"), QStringLiteral("20230110"), QStringLiteral("00300"),
       100, QStringLiteral("20230228"));
  // campo and riga say where the refusal points. riga is -1 when it names no row, as also for the
  // invoice number of seven digits, although that number stands in row 0.
  struct Caso {
    const char* nome;
    std::function<void(Incasso&)> guasta;
    const char* testo;
    const char* titolo;
    CampoIncasso campo;
    int riga;
  };
  // NAN has a case of its own because ordered comparisons with it are false: a check written as
  // "difference greater than" or "beyond the limit" would let it through.
  const Caso casi[] = {
      {"document after registration", [](Incasso& m) { m.data_documento = QStringLiteral("21/03/2023"); },
       "La data di registrazione è precedente alla data del documento", "", CampoIncasso::Nessuno, -1},
      {"no party (and every later fault)",
       [](Incasso& m) {
         m.intestatario.clear();
         m.contropartita.clear();
       },
       "NON E' STATO INSERITO IL CLIENTE", "Errore", CampoIncasso::Intestatario, -1},
      {"no amount", [](Incasso& m) { m.importo_testo.clear(); }, "NON E' STATO INSERITO L'IMPORTO INCASSATO", "Errore",
       CampoIncasso::Nessuno, -1},
      {"no counter-account", [](Incasso& m) { m.contropartita.clear(); }, "NON E' STATA INSERITA LA CONTROPARTITA",
       "Errore", CampoIncasso::Contropartita, -1},
      {"discount without amount",
       [](Incasso& m) {
         // Row 3 has a discount and no amount, row 4 a negative amount, and the rows now add up to
         // 95 against a total of 100. Row 3 is the one reported, so neither the later row's sign
         // nor the sum may be refused ahead of it.
         m.righe[3].abbuono = 1;
         m.righe[4].importo = -5;
       },
       "E' STATO INSERITO UN ABBUONO MA NON L'IMPORTO", "Errore", CampoIncasso::ImportoRiga, 3},
      {"negative row", [](Incasso& m) { m.righe[4].importo = -5; }, "L'IMPORTO DI UNA FATTURA NON PUO' ESSERE NEGATIVO",
       "Errore", CampoIncasso::ImportoRiga, 4},
      {"amount not the rows' sum", [](Incasso& m) { m.importo = 100.01; },
       "L'IMPORTO NON CORRISPONDE ALLA SOMMA DEGLI IMPORTI DELLE FATTURE", "Errore", CampoIncasso::Nessuno, -1},
      {"party of the wrong kind", [](Incasso& m) { m.intestatario = QStringLiteral("Fornitore Rossi"); },
       "NON E' STATO INSERITO IL CLIENTE", "Errore", CampoIncasso::Intestatario, -1},
      {"counter-account not a sottoconto", [](Incasso& m) { m.contropartita = QStringLiteral("Cliente Verdi"); },
       "NON E' STATA INSERITA LA CONTROPARTITA", "Errore", CampoIncasso::Contropartita, -1},
      {"row for less than its instalment",
       [](Incasso& m) {
         // 60 + 30 covers 90 of the 100 due. The total is lowered to 60 too, so that it agrees
         // with the rows and the shortfall is what remains to refuse.
         m.righe[0].importo = 60;
         m.righe[0].abbuono = 30;
         m.importo = 60;
       },
       "L'importo della fattura n. 12 è inferiore alla rata in scadenza: per un pagamento parziale usare "
       "\"Incasso acconto\"",
       "Errore", CampoIncasso::ImportoRiga, 0},
      // What the fields guard, checked again for any caller.
      {"registration date impossible", [](Incasso& m) { m.data_registrazione = QStringLiteral("30/02/2023"); },
       "La data inserita non è valida", "Errore", CampoIncasso::DataRegistrazione, -1},
      {"registration date of another year", [](Incasso& m) { m.data_registrazione = QStringLiteral("20/03/2024"); },
       "La data inserita non è valida", "Errore", CampoIncasso::DataRegistrazione, -1},
      {"registration date empty", [](Incasso& m) { m.data_registrazione = QStringLiteral("__/__/____"); },
       "NON E' STATA INSERITA LA DATA DI REGISTRAZIONE", "Errore", CampoIncasso::DataRegistrazione, -1},
      {"document date of one-digit day", [](Incasso& m) { m.data_documento = QStringLiteral("1/3/2023"); },
       "La data inserita non è valida", "Errore", CampoIncasso::DataDocumento, -1},
      {"invoice date impossible", [](Incasso& m) { m.righe[0].data_fattura = QStringLiteral("32/01/2023"); },
       "La data inserita non è valida", "Errore", CampoIncasso::DataFattura, 0},
      {"document number of seven digits", [](Incasso& m) { m.numero_documento = QStringLiteral("1234567"); },
       "Il numero del documento può avere al massimo sei cifre", "Errore", CampoIncasso::Nessuno, -1},
      {"invoice number of seven digits", [](Incasso& m) { m.righe[0].numero = QStringLiteral("1234567"); },
       "Il numero del documento può avere al massimo sei cifre", "Errore", CampoIncasso::Nessuno, -1},
      {"amount not a number", [](Incasso& m) { m.importo = NAN; },
       "IMPORTO NON VALIDO: gli importi vanno da -99.999.999.999,00 a 99.999.999.999,00", "Errore",
       CampoIncasso::Importo, -1},
      {"discount beyond the range", [](Incasso& m) { m.righe[0].abbuono = -1e12; },
       "IMPORTO NON VALIDO: gli importi vanno da -99.999.999.999,00 a 99.999.999.999,00", "Errore",
       CampoIncasso::ImportoRiga, 0},
  };
  // One snapshot serves the whole loop: as long as the cases write nothing, the archives stay as
  // they were.
  const auto prima = istantanea();
  for (const Caso& c : casi) {
    Incasso m = incasso(QStringLiteral("Cliente Bianchi"));
    riga(m, 0, QStringLiteral("12"), QStringLiteral("10/01/2023"), 100, QStringLiteral("28/02/2023"));
    c.guasta(m);
    msg.mostrati.clear();
    const EsitoIncasso e = registra_incasso(TipoIncasso::Incasso, m);
    EXPECT_FALSE(e.registrato) << c.nome;
    ASSERT_EQ(msg.mostrati.size(), 1u) << c.nome;
    EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.testo)) << c.nome;
    EXPECT_EQ(msg.mostrati[0].titolo, QString::fromUtf8(c.titolo)) << c.nome;
    EXPECT_EQ(msg.mostrati[0].stile, 48) << c.nome;
    EXPECT_EQ(e.campo, c.campo) << c.nome;
    EXPECT_EQ(e.riga, c.riga) << c.nome;
    EXPECT_EQ(differenze(istantanea(), prima), QStringList()) << c.nome;
    EXPECT_EQ(saldo(TipoIncasso::Incasso, QStringLiteral("00000001")), QString()) << c.nome;
  }
  // An empty document date takes the registration date.
  Incasso m = incasso(QStringLiteral("Cliente Bianchi"));
  // The blank mask counts as an empty date. The call takes the collection by reference and fills
  // the date in, hence the check on m itself.
  m.data_documento = QStringLiteral("__/__/____");
  registra_incasso(TipoIncasso::Incasso, m);
  EXPECT_EQ(m.data_documento, m.data_registrazione);
}

// A positive discount covers the rest of an instalment; a negative one is a
// charge on top of the amount and never makes a full row partial.
TEST_F(Incassi, OnlyAPositiveDiscountCountsTowardCoveringTheInstalment) {
  // 500 with -2 is whole because 500 alone reaches the instalment; if the -2 counted, 498 would
  // look partial. 498 + 2 reaches 500, while 498 with -2 stays at 498 and 497 + 2 stops at 499.
  struct Caso {
    double importo, abbuono;
    bool saldata;
  } casi[] = {{500, -2, true}, {500, 0, true}, {498, 2, true}, {498, -2, false}, {497, 2, false}};
  int n = 0;
  for (const Caso& c : casi) {
    ++n;
    SCOPED_TRACE(n);
    // Each pass has its own key and invoice number, 00000011 and 000021 for the first. A refused
    // pass leaves its instalment open, and with a shared number a later row could match it.
    const QString chiave = QStringLiteral("0000001%1").arg(n);
    const QString numero = QStringLiteral("000%1").arg(20 + n);
    rata(17, chiave, QStringLiteral("0") + numero, QStringLiteral("20230110"), QStringLiteral("00300"), 500,
         QStringLiteral("20230228"));
    Incasso m = incasso(QStringLiteral("Cliente Bianchi"));
    riga(m, 0, QString::number(20 + n), QStringLiteral("10/01/2023"), c.importo, QStringLiteral("28/02/2023"),
         c.abbuono);
    msg.mostrati.clear();
    const EsitoIncasso e = registra_incasso(TipoIncasso::Incasso, m);
    EXPECT_EQ(e.registrato, c.saldata);
    EXPECT_EQ(saldo(TipoIncasso::Incasso, chiave), c.saldata ? QStringLiteral("20230320") : QString());
    EXPECT_EQ(msg.mostrati.size(), c.saldata ? 0u : 1u);
  }
}

// The write breaks at each of three tables and then at the commit, when the earlier writes have
// already gone through. The discount of 1 adds its pair of lines, so there is more to undo.
// Whatever the point, the collection must be rolled back whole.
TEST_F(Incassi, AFailedWriteLeavesNeitherLinesNorSettlement) {
  rata(17, QStringLiteral("00000001"), QStringLiteral("00012"), QStringLiteral("20230110"), QStringLiteral("00300"),
       100, QStringLiteral("20230228"));
  const auto prima = istantanea();
  for (const char* tabella : {"sd", "mc", "tt", "commit"}) {
    Incasso m = incasso(QStringLiteral("Cliente Bianchi"));
    riga(m, 0, QStringLiteral("12"), QStringLiteral("10/01/2023"), 100, QStringLiteral("28/02/2023"), 1);
    if (QLatin1String(tabella) == QLatin1String("commit"))
      vmx::guasto_simulato(QStringLiteral("commit"), QString(), vmx::DISCO);
    else
      vmx::guasto_simulato(QStringLiteral("VmxPut"), QString::fromLatin1(tabella), vmx::DISCO);
    const EsitoIncasso e = registra_incasso(TipoIncasso::Incasso, m);
    vmx::nessun_guasto();
    EXPECT_FALSE(e.registrato) << tabella;
    EXPECT_FALSE(msg.mostrati.empty()) << tabella;  // reported
    EXPECT_EQ(differenze(istantanea(), prima), QStringList()) << tabella;
    EXPECT_EQ(saldo(TipoIncasso::Incasso, QStringLiteral("00000001")), QString()) << tabella;
    msg.mostrati.clear();
  }
}

// Of the first four instalments the list keeps the two that are open and belong to 00300. 00000003
// is stored first but 00000001 comes back first; due date and key both rise in that order.
TEST_F(Incassi, OpenInstalmentListAndCreditNotes) {
  const QString c = QStringLiteral("00300");
  rata(17, QStringLiteral("00000003"), QStringLiteral("2023/00015"), QStringLiteral("20230115"), c, 1234567.5,
       QStringLiteral("20230415"));
  rata(17, QStringLiteral("00000001"), QStringLiteral("00012"), QStringLiteral("20230110"), c, 100,
       QStringLiteral("20230228"));
  rata(17, QStringLiteral("00000002"), QStringLiteral("00013"), QStringLiteral("20230110"), c, 40,
       QStringLiteral("20230301"), QStringLiteral("20230305"));
  rata(17, QStringLiteral("00000009"), QStringLiteral("00020"), QStringLiteral("20230110"),
       QStringLiteral("00301"), 10, QStringLiteral("20230101"));
  std::vector<VoceScadenza> v = partite_aperte(TipoIncasso::Incasso, c);
  ASSERT_EQ(v.size(), 2u);
  // The number loses its zeros and what precedes the slash: 00012 shows as 12 and 2023/00015 as
  // 15. The amount is right-aligned, so the columns after it stay in place.
  EXPECT_EQ(riga_partita_aperta(TipoIncasso::Incasso, v[0]),
            QStringLiteral("12      10/01/2023         100,00   28/02/2023          00000001"));
  EXPECT_EQ(riga_partita_aperta(TipoIncasso::Incasso, v[1]),
            QStringLiteral("15      15/01/2023   1.234.567,50   15/04/2023          00000003"));
  EXPECT_EQ(chiave_partita_da_riga(riga_partita_aperta(TipoIncasso::Incasso, v[1])), QStringLiteral("00000003"));
  EXPECT_FALSE(note_credito_aperte(TipoIncasso::Incasso, c));

  // A credit note left open after a collection is told to the window.
  rata(17, QStringLiteral("00000004"), QStringLiteral("00016"), QStringLiteral("20230120"), c, -30,
       QStringLiteral("20230120"));
  Incasso m = incasso(QStringLiteral("Cliente Bianchi"));
  riga(m, 0, QStringLiteral("12"), QStringLiteral("10/01/2023"), 100, QStringLiteral("28/02/2023"));
  const EsitoIncasso e = registra_incasso(TipoIncasso::Incasso, m);
  ASSERT_TRUE(e.registrato);
  EXPECT_TRUE(e.note_credito);
  // Still two: 00000001 is settled and gone, 00000003 remains, and the credit note of -30 counts
  // as an open instalment.
  EXPECT_EQ(partite_aperte(TipoIncasso::Incasso, c).size(), 2u);
}

// A read by key failing at each read of a collection in turn (a disk error,
// a database held by another station past the wait), on any archive, the
// chart or the customer ledger: the collection is whole and recorded, or
// told and nothing recorded: no journal line, no instalment settled, no
// total moved (the customer's and the counter-account's parents included).
struct GuastoLettura {
  const char* tabella;  // empty: any archive
  vmx::Status stato;
};

class LetturaIncasso : public test::ArchiviIncassi, public ::testing::WithParamInterface<GuastoLettura> {};

// The failing read moves forward by one at each pass: dopo reads succeed and the next one fails.
// The loop ends at the first pass that registers, which must then be whole. Refused passes have to
// leave the archives unchanged, also because the next pass starts from them.
TEST_P(LetturaIncasso, RegistersTheWholeCollectionOrNothing) {
  const GuastoLettura g = GetParam();
  rata(17, QStringLiteral("00000001"), QStringLiteral("00012"), QStringLiteral("20230110"), QStringLiteral("00300"),
       100, QStringLiteral("20230228"));
  const auto prima = istantanea({1, 4, 8, 17, 25});
  int rifiutati = 0;
  for (int dopo = 0;; ++dopo) {
    SCOPED_TRACE(testing::Message() << "read " << dopo + 1);
    // The loop has no condition of its own; this bound ends it if the registration never succeeds.
    ASSERT_LT(dopo, 200);
    Incasso m = incasso(QStringLiteral("Cliente Bianchi"));
    riga(m, 0, QStringLiteral("12"), QStringLiteral("10/01/2023"), 100, QStringLiteral("28/02/2023"));
    msg.mostrati.clear();
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QString::fromLatin1(g.tabella), g.stato, dopo);
    const EsitoIncasso e = registra_incasso(TipoIncasso::Incasso, m);
    // On the pass that registers, the fault may not have fired and would still be armed, so the
    // reads made by the checks below could meet it.
    vmx::nessun_guasto();
    if (!e.registrato) {
      ++rifiutati;
      EXPECT_FALSE(msg.mostrati.empty());  // told
      EXPECT_TRUE(e.numero.isEmpty());
      EXPECT_EQ(differenze(istantanea({1, 4, 8, 17, 25}), prima), QStringList());
      // EXPECT does not stop the test, so without this exit the same failure would be reported
      // again at each later read.
      if (::testing::Test::HasFailure()) return;
      continue;
    }
    // Recorded: whole, and the reads before this one each refused it.
    EXPECT_EQ(linee().size(), 2u);
    EXPECT_EQ(saldo(TipoIncasso::Incasso, QStringLiteral("00000001")), QStringLiteral("20230320"));
    // The 100 must reach the account and both of its parents, in debit for the counter-account and
    // in credit for the customer.
    for (const char* c : {"00100", "00005", "00001"}) EXPECT_EQ(totali(QString::fromLatin1(c))[0], Valuta::da_double(100)) << c;
    for (const char* c : {"00300", "00009", "00003"}) EXPECT_EQ(totali(QString::fromLatin1(c))[1], Valuta::da_double(100)) << c;
    break;
  }
  // The reads that matter were all reached: the chart's for the accounts and
  // their parents, the ledger's for the instalments.
  const QLatin1String t(g.tabella);
  // Keeps the test from passing without proof: if the fault never fired, the first pass would
  // register and rifiutati would be 0. The minimums are 2 reads for sd, 6 for pc and their sum, 8,
  // when a read of any archive may fail.
  EXPECT_GE(rifiutati, t == QLatin1String("sd") ? 2 : t == QLatin1String("pc") ? 6 : 8);
}

INSTANTIATE_TEST_SUITE_P(Letture, LetturaIncasso,
                         ::testing::Values(GuastoLettura{"", vmx::DISCO}, GuastoLettura{"", vmx::OCCUPATO},
                                           GuastoLettura{"pc", vmx::DISCO}, GuastoLettura{"pc", vmx::OCCUPATO},
                                           GuastoLettura{"sd", vmx::DISCO}, GuastoLettura{"sd", vmx::OCCUPATO}),
                         [](const ::testing::TestParamInfo<GuastoLettura>& i) {
                           // gtest accepts letters, digits and underscores in these names and
                           // wants them distinct, so the empty table needs a word: qualsiasi_disco
                           // beside pc_disco.
                           const QString t = QString::fromLatin1(i.param.tabella);
                           return (t.isEmpty() ? QStringLiteral("qualsiasi") : t).toStdString() +
                                  (i.param.stato == vmx::DISCO ? "_disco" : "_occupato");
                         });

}  // namespace
}  // namespace tarvo
