/*
 * Checks that a registered collection or payment can be loaded back, revised or deleted with the
 * books staying right. The usual path is carica_incasso, which fills an IncassoRegistrato, then
 * revisiona_incasso with a changed copy of its fields, or elimina_incasso once the scripted answer
 * is yes. A revision takes the old registration out and stores the new one under another number,
 * so a test that goes on must load again by the number returned. Results are judged in two ways:
 * raw snapshots compared with differenze, and Libri, which sums up accounts, journal and
 * instalments. Simulated archive failures and scripted message answers are shared state, so they
 * are set just before a call and removed after it.
 */
#include "collections/revisione_incasso.h"

#include "collections/acconto_fattura.h"
#include "collections/ambiente_incassi.h"

namespace tarvo {
namespace {

// A customer collection of two invoices (one with a negative discount, one
// with a positive one) registered as number 1234, a third invoice left open,
// and a supplier payment of one invoice as number 1241.
class RevisioneIncassi : public test::ArchiviIncassi {
 protected:
  void SetUp() override {
    // The base class prepares the archives first; the instalments and registrations below are
    // written into them.
    ArchiviIncassi::SetUp();
    const QString c = QStringLiteral("00300");
    rata(17, QStringLiteral("00000001"), QStringLiteral("00012"), QStringLiteral("20230110"), c, 100,
         QStringLiteral("20230228"));
    rata(17, QStringLiteral("00000002"), QStringLiteral("00015"), QStringLiteral("20230115"), c, 205,
         QStringLiteral("20230315"));
    rata(17, QStringLiteral("00000003"), QStringLiteral("00016"), QStringLiteral("20230120"), c, 50,
         QStringLiteral("20230320"));
    rata(19, QStringLiteral("00000007"), QStringLiteral("2023000012"), QStringLiteral("20230105"),
         QStringLiteral("00200"), 50, QStringLiteral("20230205"));
    // Taken after the instalments exist and before anything is registered, so it is the state that
    // deleting both registrations must bring back. Moved below the first registra_incasso, it
    // would already hold postings.
    prima_degli_incassi = libri();

    Incasso m = incasso(QStringLiteral("Cliente Bianchi"));
    // Amount plus discount makes the instalment: 102 - 2 = 100 here, 200 + 5 = 205 on the next row
    // and 49 + 1 = 50 for the supplier. Each row therefore settles its instalment in full.
    riga(m, 0, QStringLiteral("12"), QStringLiteral("10/01/2023"), 102, QStringLiteral("28/02/2023"), -2);
    riga(m, 1, QStringLiteral("15"), QStringLiteral("15/01/2023"), 200, QStringLiteral("15/03/2023"), 5);
    ASSERT_TRUE(registra_incasso(TipoIncasso::Incasso, m).registrato);
    Incasso p = incasso(QStringLiteral("Fornitore Rossi"));
    p.contropartita = QStringLiteral("Banca");
    riga(p, 0, QStringLiteral("12"), QStringLiteral("05/01/2023"), 49, QStringLiteral("05/02/2023"), 1);
    ASSERT_TRUE(registra_incasso(TipoIncasso::Pagamento, p).registrato);
    // The tests count messages from zero, so whatever the two registrations showed is dropped
    // here.
    msg.mostrati.clear();
  }

  // What the books say: every account's totals on the three levels, the
  // journal's debit and credit, and each instalment's amount and settlement.
  struct Libri {
    std::map<QString, std::array<Valuta, 3>> conti;
    Valuta dare, avere;
    int righe = 0;
    std::map<QString, QString> rate;
    // The defaulted comparison covers each member in turn, so a field added to Libri joins the
    // checks without further code.
    bool operator==(const Libri&) const = default;
  };
  static Libri libri() {
    Libri l;
    // Accounts outside this list are not compared one by one; a posting to one of them would still
    // show in the journal's totals and line count.
    for (const char* c : {"00001", "00005", "00100", "00101", "00002", "00008", "00200", "00003", "00009", "00300",
                          "00020", "00015"})
      l.conti[QString::fromLatin1(c)] = totali(QString::fromLatin1(c));
    for (const auto& [k, r] : righe_giornale()) {
      l.dare += Valuta::da_double(r.dare);
      l.avere += Valuta::da_double(r.avere);
      ++l.righe;
    }
    for (const char* k : {"00000001", "00000002", "00000003"}) {
      // Declared inside the loop so that each instalment is read into a fresh record and nothing
      // is carried over from the one before.
      VoceScadenza v;
      leggi_partita(TipoIncasso::Incasso, QString::fromLatin1(k), v);
      // Builds amount, slash, settlement date: "50,00/20230320" is settled on 20/03/2023, while
      // "50,00/" with nothing after the slash is still open.
      l.rate[QString::fromLatin1(k)] = formatta(v.importo, QStringLiteral("0.00")) + QLatin1Char('/') + v.data_saldo;
    }
    VoceScadenza v;
    leggi_partita(TipoIncasso::Pagamento, QStringLiteral("00000007"), v);
    // The f keeps supplier instalments apart from customer ones in the same map, since both
    // ledgers use keys of the same form.
    l.rate[QStringLiteral("f00000007")] = formatta(v.importo, QStringLiteral("0.00")) + QLatin1Char('/') + v.data_saldo;
    return l;
  }
  // Counts the journal lines stored under a registration number; zero is how the tests see that a
  // registration has gone.
  static int righe_di(const QString& numero) { return int(leggi_righe_registrazione(numero, 0).size()); }

  Libri prima_degli_incassi;
};

TEST_F(RevisioneIncassi, LoadShowsTheRegistrationAndChangesNothing) {
  // The snapshot catches a change in the stored records, while Libri catches one in the sums built
  // from them. Loading must leave both alone.
  const Istantanea prima = istantanea();
  const Libri libri_prima = libri();
  IncassoRegistrato v;
  ASSERT_TRUE(carica_incasso(TipoIncasso::Incasso, QStringLiteral("1234"), v));
  EXPECT_EQ(differenze(istantanea(), prima), QStringList());
  EXPECT_EQ(libri(), libri_prima);
  EXPECT_TRUE(msg.mostrati.empty());

  EXPECT_EQ(v.codice_parte, QStringLiteral("00300"));
  // One key for each journal line of the registration: the unchanged revision below counts the
  // same seven lines when it stores this collection again.
  EXPECT_EQ(v.chiavi.size(), 7u);
  const Incasso& m = v.campi;
  EXPECT_EQ(m.data_registrazione, QStringLiteral("20/03/2023"));
  EXPECT_EQ(m.numero_documento, QStringLiteral("12"));
  EXPECT_EQ(m.data_documento, QStringLiteral("18/03/2023"));
  EXPECT_EQ(m.descrizione, QStringLiteral("Incasso fattura"));
  EXPECT_EQ(m.intestatario, QStringLiteral("Cliente Bianchi"));
  EXPECT_EQ(m.contropartita, QStringLiteral("Cassa"));
  // The total is the money received, 102 + 200; the discounts of -2 and 5 stay out of it.
  EXPECT_DOUBLE_EQ(m.importo, 302);
  EXPECT_EQ(m.righe[1].numero, QStringLiteral("15"));
  EXPECT_EQ(m.righe[1].data_fattura, QStringLiteral("15/01/2023"));
  EXPECT_DOUBLE_EQ(m.righe[0].importo, 102);
  EXPECT_DOUBLE_EQ(m.righe[0].abbuono, -2);
  EXPECT_DOUBLE_EQ(m.righe[1].abbuono, 5);
  // Rows past the last one registered come back with empty text, which tells them apart from a row
  // holding an amount.
  EXPECT_TRUE(m.righe[2].importo_testo.isEmpty());

  // The payment: the amount from the cash line's credit, the supplier as party.
  IncassoRegistrato p;
  ASSERT_TRUE(carica_incasso(TipoIncasso::Pagamento, QStringLiteral("1241"), p));
  EXPECT_DOUBLE_EQ(p.campi.importo, 49);
  EXPECT_EQ(p.campi.intestatario, QStringLiteral("Fornitore Rossi"));
  EXPECT_EQ(p.campi.contropartita, QStringLiteral("Banca"));
  // A number that was never registered gives false rather than an empty registration.
  EXPECT_FALSE(carica_incasso(TipoIncasso::Incasso, QStringLiteral("999"), v));
}

// A collection whose lines, kept rows or accounts cannot be read (a read
// failing in the middle) is not loaded for revision: told, false, and not
// taken for one no longer registered.
TEST_F(RevisioneIncassi, ACollectionThatCannotBeReadWholeIsNotLoaded) {
  struct Caso {
    const char* tabella;
    int dopo;
    vmx::Status stato;
  };
  // The failures fall on different tables and at different points of the reading, so a load that
  // had already gathered some lines must give up as well.
  for (const Caso& c : {Caso{"mc", 0, vmx::DISCO}, Caso{"mc", 3, vmx::OCCUPATO}, Caso{"tt", 1, vmx::DISCO},
                        Caso{"pc", 1, vmx::RECORD_ERRATO}}) {
    SCOPED_TRACE(std::string(c.tabella) + " " + std::to_string(c.dopo));
    msg.mostrati.clear();
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QString::fromLatin1(c.tabella), c.stato, c.dopo);
    IncassoRegistrato v;
    EXPECT_FALSE(carica_incasso(TipoIncasso::Incasso, QStringLiteral("1234"), v));
    // A missing registration and an unreadable one both return false; the archive status is what
    // tells them apart.
    EXPECT_NE(stato_archivio, vmx::NON_TROVATO);
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_TRUE(msg.mostrati.back().testo.contains(QStringLiteral("Operazione: lettura dati")));
    // The failure stays in force until removed, so it is cleared before the next case and before
    // the final load, which has to succeed.
    vmx::nessun_guasto();
  }
  // With the failures gone the same registration loads whole, so the failed attempts left no
  // lasting effect.
  IncassoRegistrato v;
  EXPECT_TRUE(carica_incasso(TipoIncasso::Incasso, QStringLiteral("1234"), v));
  EXPECT_EQ(v.campi.intestatario, QStringLiteral("Cliente Bianchi"));
}

TEST_F(RevisioneIncassi, UnchangedRevisionLeavesTheBooksAsTheyWereUnderANewNumber) {
  struct Caso {
    TipoIncasso tipo;
    const char* numero;
    const char* nuovo;
    int righe;
  } casi[] = {{TipoIncasso::Incasso, "1234", "1245", 7}, {TipoIncasso::Pagamento, "1241", "1252", 4}};
  for (const Caso& c : casi) {
    const Libri prima = libri();
    IncassoRegistrato v;
    ASSERT_TRUE(carica_incasso(c.tipo, QString::fromLatin1(c.numero), v));
    // The revision works on a copy, so v.campi still holds what was first shown and can be
    // compared with the reloaded rows below.
    Incasso m = v.campi;
    const EsitoIncasso e = revisiona_incasso(c.tipo, v, m);
    ASSERT_TRUE(e.registrato) << c.numero;
    EXPECT_TRUE(msg.mostrati.empty());
    EXPECT_EQ(e.numero, QString::fromLatin1(c.nuovo));
    // Libri includes the number of journal lines and both totals, so old lines left behind or new
    // ones stored twice would show here even if the accounts agreed.
    EXPECT_EQ(libri(), prima) << c.numero;
    EXPECT_EQ(righe_di(QString::fromLatin1(c.numero)), 0);
    EXPECT_EQ(righe_di(e.numero), c.righe);
    // The old kept rows went with their lines; the new ones are those shown.
    EXPECT_TRUE(leggi_copie_righe(QString::fromLatin1(c.numero)).empty());
    IncassoRegistrato nuovo;
    ASSERT_TRUE(carica_incasso(c.tipo, e.numero, nuovo));
    // Goes through the unused rows too, so a row that moved to another position would be noticed.
    // The texts are compared because they are what the user sees.
    for (int i = 0; i < RIGHE_INCASSO; ++i) {
      EXPECT_EQ(nuovo.campi.righe[i].importo_testo, v.campi.righe[i].importo_testo) << i;
      EXPECT_EQ(nuovo.campi.righe[i].abbuono_testo, v.campi.righe[i].abbuono_testo) << i;
    }
  }
  for (const auto& [k, r] : righe_giornale()) {
    // The loop would pass without checking anything if no line had this number, but the count of
    // four lines above has already shown that they exist.
    if (r.numero_registrazione == QLatin1String("1252")) {
      EXPECT_EQ(r.chiave_giornale, QStringLiteral("2023032099999"));
    }
  }
}

// A row registered without an invoice number after the first (its amount
// posted to the customer like any other) is shown in its place and stored
// again by the revision with the rest: the revision stores back what it
// shows in place of the whole registration, so a row it did not show would
// leave the books with its posting.
TEST_F(RevisioneIncassi, ARowWithoutInvoiceNumberIsShownAndStoredAgainInItsPlace) {
  Incasso m = incasso(QStringLiteral("Cliente Bianchi"));
  // This row pays the open 50 of the third instalment. The next two have no invoice number, one
  // without a date and one with it, so no instalment is tied to them.
  riga(m, 0, QStringLiteral("16"), QStringLiteral("20/01/2023"), 50, QStringLiteral("20/03/2023"));
  riga(m, 1, QString(), QString(), 30, QString());
  riga(m, 2, QString(), QStringLiteral("01/02/2023"), 20, QString());
  const EsitoIncasso registrato = registra_incasso(TipoIncasso::Incasso, m);
  ASSERT_TRUE(registrato.registrato);
  msg.mostrati.clear();
  const Libri prima = libri();
  // Makes sure the registration really settled the instalment; the comparison after the revision
  // then proves that it was settled again and not merely left open both times.
  ASSERT_TRUE(prima.rate.at(QStringLiteral("00000003")).endsWith(QStringLiteral("/20230320"))) << "settled";

  IncassoRegistrato v;
  ASSERT_TRUE(carica_incasso(TipoIncasso::Incasso, registrato.numero, v));
  const char* numeri[] = {"16", "", ""};
  const double importi[] = {50, 30, 20};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(v.campi.righe[i].numero, QString::fromLatin1(numeri[i])) << i;
    EXPECT_DOUBLE_EQ(v.campi.righe[i].importo, importi[i]) << i;
  }
  EXPECT_TRUE(v.campi.righe[3].importo_testo.isEmpty());
  // 50 + 30 + 20: the rows without an invoice number count towards the total like the first.
  EXPECT_DOUBLE_EQ(v.campi.importo, 100);

  Incasso rivisto = v.campi;
  const EsitoIncasso e = revisiona_incasso(TipoIncasso::Incasso, v, rivisto);
  ASSERT_TRUE(e.registrato);
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(libri(), prima);
  IncassoRegistrato nuovo;
  ASSERT_TRUE(carica_incasso(TipoIncasso::Incasso, e.numero, nuovo));
  for (int i = 0; i < RIGHE_INCASSO; ++i) {
    EXPECT_EQ(nuovo.campi.righe[i].numero, v.campi.righe[i].numero) << i;
    EXPECT_EQ(nuovo.campi.righe[i].importo_testo, v.campi.righe[i].importo_testo) << i;
  }
}

TEST_F(RevisioneIncassi, DeleteAsksThenRestoresTheInstalmentsAndEveryLevel) {
  const Istantanea prima = istantanea();
  const Libri libri_prima = libri();
  IncassoRegistrato v;
  ASSERT_TRUE(carica_incasso(TipoIncasso::Incasso, QStringLiteral("1234"), v));

  // The answer is queued before the call because the question is asked inside elimina_incasso.
  msg.rispondi(RISPOSTA_NO);
  EXPECT_FALSE(elimina_incasso(TipoIncasso::Incasso, v));
  // The question is the one message: declining it ends the deletion without an error being
  // reported.
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Eliminare la registrazione?"));
  EXPECT_EQ(msg.mostrati[0].stile, 292);
  EXPECT_EQ(differenze(istantanea(), prima), QStringList());
  EXPECT_EQ(libri(), libri_prima);

  // The same loaded registration is used again, since the refusal changed nothing and its keys
  // still match the archive.
  msg.rispondi(RISPOSTA_SI);
  EXPECT_TRUE(elimina_incasso(TipoIncasso::Incasso, v));
  EXPECT_EQ(righe_di(QStringLiteral("1234")), 0);
  EXPECT_TRUE(leggi_copie_righe(QStringLiteral("1234")).empty());
  // Both customer instalments are open again at their full amounts, the supplier's stays settled
  // by its own registration, and the third was never touched.
  EXPECT_EQ(libri().rate, (std::map<QString, QString>{{QStringLiteral("00000001"), QStringLiteral("100,00/")},
                                                      {QStringLiteral("00000002"), QStringLiteral("205,00/")},
                                                      {QStringLiteral("00000003"), QStringLiteral("50,00/")},
                                                      {QStringLiteral("f00000007"), QStringLiteral("50,00/20230320")}}));

  // With the payment deleted too, every account on every level, the journal
  // and the ledgers are as before either was registered, to the cent.
  IncassoRegistrato p;
  ASSERT_TRUE(carica_incasso(TipoIncasso::Pagamento, QStringLiteral("1241"), p));
  msg.rispondi(RISPOSTA_SI);
  EXPECT_TRUE(elimina_incasso(TipoIncasso::Pagamento, p));
  EXPECT_EQ(libri(), prima_degli_incassi);
  // The fixture starts with an empty journal, so no line may remain once both registrations are
  // deleted.
  EXPECT_EQ(libri().righe, 0);
}

TEST_F(RevisioneIncassi, ChangedRowSettlesTheNewInstalmentAndReopensTheOldOne) {
  IncassoRegistrato v;
  ASSERT_TRUE(carica_incasso(TipoIncasso::Incasso, QStringLiteral("1234"), v));
  Incasso m = v.campi;
  // The date moves by one day so that the settlement dates show which registration wrote them: row
  // 0 is otherwise unchanged, yet its instalment must carry 20230321 too.
  m.data_registrazione = QStringLiteral("21/03/2023");
  riga(m, 1, QStringLiteral("16"), QStringLiteral("20/01/2023"), 50, QString());
  const EsitoIncasso e = revisiona_incasso(TipoIncasso::Incasso, v, m);
  ASSERT_TRUE(e.registrato);
  const Libri dopo = libri();
  EXPECT_EQ(dopo.rate.at(QStringLiteral("00000001")), QStringLiteral("100,00/20230321"));
  // Invoice 15 is no longer on a row, so undoing the old registration leaves its instalment open
  // at the full 205.
  EXPECT_EQ(dopo.rate.at(QStringLiteral("00000002")), QStringLiteral("205,00/"));
  EXPECT_EQ(dopo.rate.at(QStringLiteral("00000003")), QStringLiteral("50,00/20230321"));
  // The customer is credited with 102 - 2 + 50 on top of where it stood.
  EXPECT_EQ(dopo.conti.at(QStringLiteral("00300"))[1] - prima_degli_incassi.conti.at(QStringLiteral("00300"))[1],
            Valuta::da_double(152));
  EXPECT_EQ(dopo.conti.at(QStringLiteral("00300"))[0] - prima_degli_incassi.conti.at(QStringLiteral("00300"))[0],
            Valuta::da_double(2));
  EXPECT_EQ(dopo.dare, dopo.avere);

  // A row for less than its instalment is refused and changes nothing.
  const Istantanea prima = istantanea();
  const Libri libri_prima = libri();
  IncassoRegistrato w;
  ASSERT_TRUE(carica_incasso(TipoIncasso::Incasso, e.numero, w));
  Incasso n = w.campi;
  // Invoice 15 is open again at 205 after the revision above, so 150 without a discount falls 55
  // short.
  riga(n, 1, QStringLiteral("15"), QStringLiteral("15/01/2023"), 150, QString());
  const EsitoIncasso rifiutato = revisiona_incasso(TipoIncasso::Incasso, w, n);
  EXPECT_FALSE(rifiutato.registrato);
  EXPECT_EQ(rifiutato.campo, CampoIncasso::ImportoRiga);
  // Row positions count from zero, so 1 is the second row, the one just changed.
  EXPECT_EQ(rifiutato.riga, 1);
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(msg.mostrati.back().testo.contains(QStringLiteral("Incasso acconto")));
  EXPECT_EQ(differenze(istantanea(), prima), QStringList());
  EXPECT_EQ(libri(), libri_prima);
}

TEST_F(RevisioneIncassi, AChargeOnAFullRowStillSettlesItsInstalment) {
  IncassoRegistrato v;
  ASSERT_TRUE(carica_incasso(TipoIncasso::Incasso, QStringLiteral("1234"), v));
  Incasso m = v.campi;
  // The amount alone covers the instalment of 100. With the charge the row nets 98, but that must
  // not make it a part payment.
  riga(m, 0, QStringLiteral("12"), QStringLiteral("10/01/2023"), 100, QStringLiteral("28/02/2023"), -2);
  // The total has to match the rows, 100 + 200, because a difference is refused as an imbalance.
  // Number and text are changed together so that they agree.
  m.importo = 300;
  m.importo_testo = QStringLiteral("300,00");
  const EsitoIncasso e = revisiona_incasso(TipoIncasso::Incasso, v, m);
  ASSERT_TRUE(e.registrato);
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(libri().rate.at(QStringLiteral("00000001")), QStringLiteral("100,00/20230320"));

  // Revised again unchanged, the same instalment is given back and settled;
  // deleted, it is open again.
  IncassoRegistrato w;
  // Each revision gives a new number, so the next step loads by the number just returned.
  ASSERT_TRUE(carica_incasso(TipoIncasso::Incasso, e.numero, w));
  Incasso n = w.campi;
  const EsitoIncasso di_nuovo = revisiona_incasso(TipoIncasso::Incasso, w, n);
  ASSERT_TRUE(di_nuovo.registrato);
  EXPECT_EQ(libri().rate.at(QStringLiteral("00000001")), QStringLiteral("100,00/20230320"));
  IncassoRegistrato x;
  ASSERT_TRUE(carica_incasso(TipoIncasso::Incasso, di_nuovo.numero, x));
  msg.rispondi(RISPOSTA_SI);
  ASSERT_TRUE(elimina_incasso(TipoIncasso::Incasso, x));
  EXPECT_EQ(libri().rate.at(QStringLiteral("00000001")), QStringLiteral("100,00/"));
}

TEST_F(RevisioneIncassi, APartPaymentGivesItsAmountBackAndTakesItAgain) {
  // A part payment of 300 on an invoice of 1,000: the instalment kept the
  // residue of 700 with a new due date; the registration settled nothing.
  const QString chiave = QStringLiteral("00000004");
  auto rata_verdi = [&](double importo) {
    rata(17, chiave, QStringLiteral("00020"), QStringLiteral("20230201"), QStringLiteral("00301"), importo,
         QStringLiteral("20230430"));
  };
  // A part payment stored before registrations and instalments kept what
  // each did: the instalment of 1,000 left at the residue due 30/04/2023,
  // the registration's record and the instalment's entry taken off.
  auto acconto = [&](double importo) {
    // Puts the instalment back to the whole amount first, so the helper can be called again
    // whatever the previous steps left behind.
    rata_verdi(1000);
    Acconto a;
    a.testata = incasso(QStringLiteral("Cliente Verdi"));
    a.testata.importo = importo;
    a.testata.importo_testo = formatta(importo, QStringLiteral("0.00"));
    VoceScadenza v;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda
    // returns the number.
    EXPECT_TRUE(leggi_partita(TipoIncasso::Incasso, chiave, v));
    a.riga_scelta = riga_partita_aperta(TipoIncasso::Incasso, v);
    a.residuo = 1000 - importo;
    a.scadenza = QStringLiteral("30/04/2023");
    const EsitoIncasso e = registra_acconto(TipoIncasso::Incasso, a);
    EXPECT_TRUE(e.registrato);
    rata_verdi(1000 - importo);
    // Without the record, the revision has to rebuild the instalment from the amounts: residue 700
    // plus the 300 paid gives back 1000.
    dimentica_record(e.numero);
    return e.numero;
  };
  auto stato = [&] {
    VoceScadenza v;
    EXPECT_TRUE(leggi_partita(TipoIncasso::Incasso, chiave, v));
    return formatta(v.importo, QStringLiteral("0.00")) + QLatin1Char('/') + v.data_scadenza + QLatin1Char('/') +
           v.data_saldo;
  };
  auto rivedi = [&](const QString& numero, double importo) {
    IncassoRegistrato v;
    EXPECT_TRUE(carica_incasso(TipoIncasso::Incasso, numero, v));
    Incasso m = v.campi;
    // Keeps the invoice number and date as loaded and changes the amount alone, so the revision
    // finds the same instalment.
    riga(m, 0, m.righe[0].numero, m.righe[0].data_fattura, importo, QString());
    const EsitoIncasso e = revisiona_incasso(TipoIncasso::Incasso, v, m);
    EXPECT_TRUE(e.registrato) << importo;
    return e.numero;
  };
  rata_verdi(1000);
  const Libri prima = libri();
  QString numero = acconto(300);
  numero = rivedi(numero, 300);
  // 700 + 300 given back makes 1000, less the 300 taken again leaves 700. A part payment lowers
  // the amount and leaves the settlement date empty.
  EXPECT_EQ(stato(), QStringLiteral("700,00/20230430/"));
  numero = rivedi(numero, 400);
  // 700 + 300 - 400 = 600; forgetting to give the old 300 back would leave 300.
  EXPECT_EQ(stato(), QStringLiteral("600,00/20230430/"));
  IncassoRegistrato v;
  ASSERT_TRUE(carica_incasso(TipoIncasso::Incasso, numero, v));
  msg.rispondi(RISPOSTA_SI);
  ASSERT_TRUE(elimina_incasso(TipoIncasso::Incasso, v));
  EXPECT_EQ(stato(), QStringLiteral("1000,00/20230430/"));
  // Every account as before the part payment (the instalment aside).
  EXPECT_EQ(libri().conti, prima.conti);

  // Raised to the whole invoice, the revision settles the instalment.
  rivedi(acconto(300), 1000);
  // A row for the whole 1000 keeps the instalment's amount and writes the settlement date, instead
  // of lowering the amount to zero.
  EXPECT_EQ(stato(), QStringLiteral("1000,00/20230430/20230320"));
}

// A part payment as the part-payment window registers it, reopened in the
// revision of each kind: 300 on an instalment of 1,000 due 28/02/2023 whose
// residue of 700 was moved to 31/05/2023; its deletion gives back the whole
// instalment and its due date.
class RevisioneAcconti : public test::ArchiviIncassi {};

TEST_F(RevisioneAcconti, UnchangedItKeepsTheResidueDeletedItGivesTheWholeInstalmentBack) {
  struct Caso {
    TipoIncasso tipo;
    int archivio;
    const char *chiave, *numero, *parte;
  } casi[] = {{TipoIncasso::Incasso, 17, "00000001", "00012", "Cliente Bianchi"},
              {TipoIncasso::Pagamento, 19, "00000007", "2023000012", "Fornitore Rossi"}};
  for (const Caso& c : casi) {
    const bool cliente = c.tipo == TipoIncasso::Incasso;
    const QString chiave = QString::fromLatin1(c.chiave);
    rata(c.archivio, chiave, QString::fromLatin1(c.numero), QStringLiteral("20230110"),
         cliente ? QStringLiteral("00300") : QStringLiteral("00200"), 1000, QStringLiteral("20230228"));
    auto stato = [&] {
      VoceScadenza v;
      EXPECT_TRUE(leggi_partita(c.tipo, chiave, v));
      return formatta(v.importo, QStringLiteral("0.00")) + QLatin1Char('/') + v.data_scadenza + QLatin1Char('/') +
             v.data_saldo;
    };
    // Taken with the instalment already stored and nothing registered, so the deletion at the end
    // must return to exactly this state, counters aside.
    const Istantanea prima = istantanea();
    Acconto a;
    a.testata = incasso(QString::fromLatin1(c.parte));
    a.testata.importo = 300;
    a.testata.importo_testo = QStringLiteral("300,00");
    const std::vector<VoceScadenza> aperte = partite_aperte(c.tipo, cliente ? QStringLiteral("00300")
                                                                            : QStringLiteral("00200"));
    ASSERT_EQ(aperte.size(), 1u);
    // The chosen row is the text made from the open instalment, which is how the part payment is
    // told which one it pays.
    a.riga_scelta = riga_partita_aperta(c.tipo, aperte[0]);
    a.residuo = 700;
    a.scadenza = QStringLiteral("31/05/2023");
    const EsitoIncasso e = registra_acconto(c.tipo, a);
    ASSERT_TRUE(e.registrato);
    ASSERT_EQ(stato(), QStringLiteral("700,00/20230531/"));

    IncassoRegistrato v;
    ASSERT_TRUE(carica_incasso(c.tipo, e.numero, v));
    Incasso m = v.campi;
    const EsitoIncasso r = revisiona_incasso(c.tipo, v, m);
    ASSERT_TRUE(r.registrato);
    // The revision was given neither residue nor due date, yet both the 700 and the moved date of
    // 31/05/2023 have to survive it.
    EXPECT_EQ(stato(), QStringLiteral("700,00/20230531/"));

    // The revision replaced the registration, so v is filled again under the new number; the old
    // contents no longer match the archive.
    ASSERT_TRUE(carica_incasso(c.tipo, r.numero, v));
    msg.rispondi(RISPOSTA_SI);
    ASSERT_TRUE(elimina_incasso(c.tipo, v));
    // Here the original due date differs from the moved one, so this shows that the date is
    // restored along with the amount.
    EXPECT_EQ(stato(), QStringLiteral("1000,00/20230228/"));
    // Journal, kept rows and every account on its three levels as before;
    // only the counters went on.
    QStringList cambiati = differenze(istantanea(), prima);
    cambiati.removeIf([](const QString& k) { return k.startsWith(QLatin1String("4/")); });
    EXPECT_EQ(cambiati, QStringList()) << c.numero;
  }
}

TEST_F(RevisioneIncassi, ImbalanceAndMissingFieldsAreRefusedBeforeAnythingIsWritten) {
  struct Sbilancio {
    double differenza;
    const char* testo;
  } sbilanci[] = {{0.01, " .01"}, {1.5, " 1.5"}, {100, " 100"}, {12.345, " 12.345"}, {0.0004, ""}, {-0.2, " .2"}};
  for (const Sbilancio& s : sbilanci)
    EXPECT_EQ(testo_sbilancio(Valuta::da_double(s.differenza)), QString::fromLatin1(s.testo)) << s.differenza;

  IncassoRegistrato v;
  ASSERT_TRUE(carica_incasso(TipoIncasso::Incasso, QStringLiteral("1234"), v));
  const Istantanea prima = istantanea();
  struct Caso {
    const char* nome;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*cambia)(Incasso&);
    const char* testo;
    const char* titolo;
  } casi[] = {
      {"imbalance", [](Incasso& m) { m.importo = 302.01; }, " .01", "SBILANCIO"},
      {"no party", [](Incasso& m) { m.intestatario.clear(); }, "NON E' STATO INSERITO IL CLIENTE", "Errore"},
      {"no amount", [](Incasso& m) { m.importo = 0; }, "NON E' STATO INSERITO L'IMPORTO INCASSATO", "Errore"},
      {"no counter-account", [](Incasso& m) { m.contropartita.clear(); }, "NON E' STATA INSERITA LA CONTROPARTITA",
       "Errore"},
      {"discount without amount",
       [](Incasso& m) {
         m.righe[3].abbuono = 1;
         m.righe[3].abbuono_testo = QStringLiteral("1,00");
       },
       "E' STATO INSERITO UN ABBUONO MA NON L'IMPORTO", "Errore"},
  };
  for (const Caso& c : casi) {
    msg.mostrati.clear();
    // Starts again from the loaded fields so that each case carries just its own change.
    Incasso m = v.campi;
    c.cambia(m);
    EXPECT_FALSE(revisiona_incasso(TipoIncasso::Incasso, v, m).registrato) << c.nome;
    // One message exactly, so checking stops at the first fault found. With the amount at zero the
    // rows are also 302 out of balance, yet the missing amount is what gets reported.
    ASSERT_EQ(msg.mostrati.size(), 1u) << c.nome;
    EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.testo)) << c.nome;
    EXPECT_EQ(msg.mostrati[0].titolo, QString::fromLatin1(c.titolo)) << c.nome;
    EXPECT_EQ(msg.mostrati[0].stile, 48) << c.nome;
    EXPECT_EQ(differenze(istantanea(), prima), QStringList()) << c.nome;
  }
}

// The customer's instalments read in part (a read of the ledger failing in
// the middle of the walk of the revision, or of the reads of the deletion):
// neither goes on; told, and everything as before.
TEST_F(RevisioneIncassi, AnInstalmentWalkThatFailsLeavesEverythingAsBefore) {
  IncassoRegistrato v;
  ASSERT_TRUE(carica_incasso(TipoIncasso::Incasso, QStringLiteral("1234"), v));
  const Istantanea prima = istantanea();
  const Libri libri_prima = libri();
  for (const int dopo : {1, 2}) {
    for (const bool elimina : {false, true}) {
      const std::string caso = std::to_string(dopo) + (elimina ? " delete" : " revise");
      msg.mostrati.clear();
      // Set after the load, so the failure meets the reads that the revision or the deletion makes
      // for itself.
      vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("sd"), vmx::DISCO, dopo);
      bool fatto = false;
      if (elimina) {
        msg.rispondi(RISPOSTA_SI);
        fatto = elimina_incasso(TipoIncasso::Incasso, v);
      } else {
        Incasso m = v.campi;
        fatto = revisiona_incasso(TipoIncasso::Incasso, v, m).registrato;
      }
      vmx::nessun_guasto();
      // Drops an answer that was not used because the deletion stopped early; otherwise it would
      // be taken by a later question.
      msg.risposte.clear();
      EXPECT_FALSE(fatto) << caso;
      QStringList detti;
      for (const auto& m : msg.mostrati) detti << m.testo;
      // The revision walks the party's instalments; the deletion reads only
      // those its registration names, by their keys.
      if (elimina) EXPECT_GT(msg.mostrati.size(), 1u) << caso;
      else EXPECT_TRUE(detti.join('\n').contains(QStringLiteral("Operazione: lettura dati"))) << caso;
      // The registration keeps its keys after each failure, which is why the same v can serve all
      // the passes.
      EXPECT_EQ(differenze(istantanea(), prima), QStringList()) << caso;
      EXPECT_EQ(libri(), libri_prima) << caso;
    }
  }
}

TEST_F(RevisioneIncassi, AFailedWriteOrAChangeByAnotherStationLeavesEverythingAsBefore) {
  IncassoRegistrato v;
  ASSERT_TRUE(carica_incasso(TipoIncasso::Incasso, QStringLiteral("1234"), v));
  const Istantanea prima = istantanea();
  const Libri libri_prima = libri();
  // Each failure in the undo, the new lines, the instalments or the commit,
  // for the revision and for the deletion (which writes no line).
  struct Guasto {
    const char* operazione;
    const char* tabella;
    bool anche_eliminando;
  } guasti[] = {{"VmxDelete", "mc", true}, {"VmxDelete", "tt", true}, {"VmxPut", "sd", true},
                {"VmxPut", "mc", false},   {"VmxPut", "tt", false},    {"commit", "", true}};
  for (const Guasto& g : guasti) {
    for (const bool elimina : {false, true}) {
      // A deletion writes no new lines, so these failures would not stop it: it would succeed and
      // remove the registration that the remaining cases need.
      if (elimina && !g.anche_eliminando) continue;
      const std::string caso = std::string(g.operazione) + " " + g.tabella + (elimina ? " delete" : " revise");
      msg.mostrati.clear();
      vmx::guasto_simulato(QString::fromLatin1(g.operazione), QString::fromLatin1(g.tabella), vmx::DISCO);
      bool fatto = false;
      if (elimina) {
        msg.rispondi(RISPOSTA_SI);
        fatto = elimina_incasso(TipoIncasso::Incasso, v);
      } else {
        Incasso m = v.campi;
        fatto = revisiona_incasso(TipoIncasso::Incasso, v, m).registrato;
      }
      // Ends the failure before the archives are read for the comparison, including one that never
      // came into play.
      vmx::nessun_guasto();
      EXPECT_FALSE(fatto) << caso;
      // A deletion has already shown its question, so it takes a second message to prove that the
      // failure was reported.
      EXPECT_GT(msg.mostrati.size(), elimina ? 1u : 0u) << caso;  // reported
      EXPECT_EQ(differenze(istantanea(), prima), QStringList()) << caso;
      EXPECT_EQ(libri(), libri_prima) << caso;
    }
  }

  // Another station revised it meanwhile: refused, nothing written.
  IncassoRegistrato altro;
  ASSERT_TRUE(carica_incasso(TipoIncasso::Incasso, QStringLiteral("1234"), altro));
  Incasso m = altro.campi;
  // This revision removes the registration that v was loaded from, so v now describes lines that
  // are no longer there.
  ASSERT_TRUE(revisiona_incasso(TipoIncasso::Incasso, altro, m).registrato);
  // The comparison must start from what the other station stored; the earlier snapshot would count
  // its legitimate revision as a difference.
  const Istantanea dopo_altro = istantanea();
  msg.mostrati.clear();
  Incasso n = v.campi;
  EXPECT_FALSE(revisiona_incasso(TipoIncasso::Incasso, v, n).registrato);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo,
            QStringLiteral("La registrazione è stata modificata o eliminata da un'altra postazione."));
  EXPECT_EQ(differenze(istantanea(), dopo_altro), QStringList());
}

}  // namespace
}  // namespace tarvo
