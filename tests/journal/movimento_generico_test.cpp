/*
 * Registers, reopens, revises and deletes generic journal entries with no window, and compares the
 * archives before and after. Each entry starts from a balanced one of 100 that a test alters as it
 * needs. The first entry registered gets number 1234 and its journal lines take consecutive keys
 * from there, so the next number depends on how many lines came before. A snapshot shows whether
 * anything was written and the message list shows why an entry was refused; messages pile up, so
 * tests clear them before the call they check.
 */
#include <cmath>
#include "journal/movimento_generico.h"

#include "ambiente_giornale.h"
#include "core/record/ausiliari.h"
#include "journal/registrazione_giornale.h"

namespace tarvo {
namespace {

using test::ArchiviGiornale;

class Movimento : public ArchiviGiornale {
 protected:
  // The base has to run first, as it prepares the archives. Archive 52, which keeps the remembered
  // descriptions, is added here. The mask is what an untouched date field holds, with the year
  // already filled in.
  void SetUp() override {
    ArchiviGiornale::SetUp();
    maschera_data = QStringLiteral("__/__/2023");
    RecDescrizioneUsata campione;
    crea(52, campione);
  }
  // Banca 100 in debit against Cassa 100 in credit. A row lists account, additional description,
  // debit and credit. The document date comes before the registration date, so the entry passes
  // every check until a test changes it.
  static MovimentoGenerico movimento() {
    MovimentoGenerico m;
    m.data_registrazione = QStringLiteral("15/03/2023");
    m.numero_documento = QStringLiteral("12");
    m.data_documento = QStringLiteral("10/03/2023");
    m.descrizione = QStringLiteral("Versamento");
    m.righe[0] = {QStringLiteral("Banca"), QStringLiteral("c/c"), 100, 0};
    m.righe[1] = {QStringLiteral("Cassa"), QString(), 0, 100};
    return m;
  }
  // The primary key of this archive is the description itself, so the keys are the result. The
  // walk starts before the first record and stops at the first status other than OK, be it the end
  // or a failed read; the callers' comparison with an exact list catches a short one.
  static QStringList descrizioni_memorizzate() {
    vmx::Handle h = 0;
    EXPECT_EQ(vmx::VmxOpen(nome_archivio(52), 0, 3, h, QString()), vmx::OK);
    QStringList out;
    QString trovata, primaria;
    QByteArray dati;
    vmx::VmxBOF(h, 0);
    while (vmx::VmxGet(h, 0, vmx::GET_SUCCESSIVO, QString(), trovata, primaria, dati) == vmx::OK) out << primaria;
    vmx::VmxClose(h);
    return out;
  }
};

TEST_F(Movimento, RegistersOneLinePerNamedRowInRowOrderWithItsKeysAndKeptRows) {
  MovimentoGenerico m = movimento();
  // Rows on page 3 only, with empty slots between them.
  m.righe[0] = {};
  // The two default rows are emptied, so the account rows come after a long run of empty slots and
  // have a gap between them. Neither may produce a line or use up a number.
  m.righe[1] = {};
  m.righe[60] = {QStringLiteral("Banca"), QStringLiteral("c/c"), 1250.5, 0};
  m.righe[65] = {QStringLiteral("Cassa"), QString(), 0, 1250.5};
  const EsitoMovimento e = registra_movimento_generico(m);
  ASSERT_TRUE(e.registrato);
  EXPECT_EQ(e.numero, QStringLiteral("1234"));
  const auto righe = righe_giornale();
  ASSERT_EQ(righe.size(), 2u);
  // The line keys are the entry number padded to eight digits and then the next one: 1234 and
  // 1235.
  EXPECT_EQ(righe[0].first, QStringLiteral("00001234"));
  EXPECT_EQ(righe[1].first, QStringLiteral("00001235"));
  const RecMovContabili& r = righe[0].second;
  EXPECT_EQ(r.codice_conto, QStringLiteral("00101"));
  EXPECT_EQ(r.numero_documento, QStringLiteral("000012"));
  EXPECT_EQ(r.data_documento, QStringLiteral("20230310"));
  EXPECT_EQ(r.descrizione, QStringLiteral("Versamento c/c"));
  // Account 00101, document date 20230310 and document number 000012 joined. The journal key below
  // uses the registration date 20230315 instead; the two dates differ in this entry, so a swap
  // would show.
  EXPECT_EQ(r.chiave_partita, QStringLiteral("0010120230310000012"));
  EXPECT_EQ(r.chiave_giornale, QStringLiteral("20230315000012"));
  // The separating blank stays even when the row has no additional description.
  EXPECT_EQ(righe[1].second.descrizione, QStringLiteral("Versamento "));
  const auto copie = leggi_copie_righe(QStringLiteral("1234"));
  ASSERT_EQ(copie.size(), 2u);
  // Kept rows hold amounts as text, with a leading blank and a decimal point, not the comma used
  // in messages.
  EXPECT_EQ(copie[0].colonna3, QStringLiteral(" 1250.5"));
  EXPECT_EQ(copie[0].colonna4, QStringLiteral(" 0"));
  EXPECT_EQ(descrizioni_memorizzate(), QStringList{QStringLiteral("Versamento")});
}

TEST_F(Movimento, AnEmptyDocumentNumberAndDateTakeTheirDefaults) {
  MovimentoGenerico m = movimento();
  m.numero_documento.clear();
  // A date equal to the mask counts as not entered.
  m.data_documento = maschera_data;
  ASSERT_TRUE(registra_movimento_generico(m).registrato);
  // The default is written back into the caller's entry, so the function changes its argument: the
  // document date becomes the registration date. The keys then use 20230315 and 000000.
  EXPECT_EQ(m.data_documento, QStringLiteral("15/03/2023"));
  const RecMovContabili r = righe_giornale().at(0).second;
  EXPECT_EQ(r.numero_documento, QStringLiteral("000000"));
  EXPECT_EQ(r.chiave_partita, QStringLiteral("0010120230315000000"));
}

TEST_F(Movimento, AnEntryWithoutRowsWritesNothingButRemembersItsDescription) {
  MovimentoGenerico m = movimento();
  m.righe = {};
  // The snapshot does not cover the remembered descriptions: one is stored below and still no
  // difference is reported. That is why they are read separately.
  const auto prima = istantanea();
  const EsitoMovimento e = registra_movimento_generico(m);
  EXPECT_TRUE(e.registrato);
  // Success with an empty number: callers must look at `registrato`, not at the number, to know
  // how it went.
  EXPECT_TRUE(e.numero.isEmpty());
  EXPECT_EQ(differenze(istantanea(), prima), QStringList());
  EXPECT_EQ(descrizioni_memorizzate(), QStringList{QStringLiteral("Versamento")});
}

// Each case alters a fresh valid entry and expects exactly one message. Where an entry breaks more
// than one rule, the expected text fixes which check comes first, so reordering the checks changes
// the outcome here.
TEST_F(Movimento, RefusalsComeInTheirOrderWithTheirMessagesAndWriteNothing) {
  struct Caso {
    const char* nome;
    void (*prepara)(MovimentoGenerico&);
    // The whole text, compared exactly. For an unbalanced entry it is just the difference: 100 in
    // debit against 0,01 in credit gives 99,99, and with the credit row removed it gives 100,00.
    const char* testo;
    const char* titolo;
  } casi[] = {
      {"document after registration", [](MovimentoGenerico& m) { m.data_documento = QStringLiteral("16/03/2023"); },
       "La data di registrazione è precedente alla data del documento", ""},
      {"account not in the chart", [](MovimentoGenerico& m) { m.righe[1].conto = QStringLiteral("Sparito"); },
       "La descrizione di un sottoconto non risulta più registrata (Sparito)", ""},
      {"a mastro", [](MovimentoGenerico& m) { m.righe[1].conto = QStringLiteral("Attivo"); },
       "La descrizione di un sottoconto non risulta più registrata (Attivo)", ""},
      // Row 5 has an account without amount, row 9 an amount without account:
      // the first pass runs over every row first.
      {"amount without account first",
       [](MovimentoGenerico& m) {
         m.righe[5] = {QStringLiteral("Cassa"), {}, 0, 0};
         m.righe[9] = {QString(), {}, 5, 0};
       },
       "E' STATO INSERITO UN IMPORTO MA NON IL CONTO", "Errore"},
      {"a blank name is no account", [](MovimentoGenerico& m) { m.righe[9] = {QStringLiteral(" "), {}, 0, 5}; },
       "E' STATO INSERITO UN IMPORTO MA NON IL CONTO", "Errore"},
      {"account without amount", [](MovimentoGenerico& m) { m.righe[5] = {QStringLiteral("Cassa"), {}, 0, 0}; },
       "E' STATO INSERITO UN CONTO MA NON L'IMPORTO", "Errore"},
      {"both sides even when balanced",
       [](MovimentoGenerico& m) {
         // The rows become 100 and 7 against 7 and 100, so both columns total 107. The balance
         // holds, and only the check on each single row can refuse this.
         m.righe[0].avere = 7;
         m.righe[1].dare = 7;
       },
       "E' STATO INSERITO UN IMPORTO SIA IN DARE CHE IN AVERE", "Errore"},
      {"unbalanced", [](MovimentoGenerico& m) { m.righe[1].avere = 0.01; }, "99,99", "SBILANCIO"},
      {"a single debit", [](MovimentoGenerico& m) { m.righe[1] = {}; }, "100,00", "SBILANCIO"},
      // What the fields would not let through, from any caller.
      {"document number of seven digits", [](MovimentoGenerico& m) { m.numero_documento = QStringLiteral("1234567"); },
       "Il numero del documento può avere al massimo sei cifre", "Errore"},
      {"document number with letters", [](MovimentoGenerico& m) { m.numero_documento = QStringLiteral("12a"); },
       "Il numero del documento può avere al massimo sei cifre", "Errore"},
      {"an amount that is not a number",
       [](MovimentoGenerico& m) {
         // Comparisons with NAN are false, so a test for "too small or too large" lets it through;
         // the check has to ask whether the amount lies inside the range.
         m.righe[0].dare = NAN;
         m.righe[1].avere = NAN;
       },
       "Importo non valido sul conto 00101: gli importi vanno da -99.999.999.999,00 a 99.999.999.999,00. Nulla è "
       "stato registrato.",
       "Errore"},
      {"amounts beyond the range",
       [](MovimentoGenerico& m) {
         // Equal on both sides, so the balance holds and only the range refuses it. The message
         // names 00101, the account of the first row.
         m.righe[0].dare = 1e15;
         m.righe[1].avere = 1e15;
       },
       "Importo non valido sul conto 00101: gli importi vanno da -99.999.999.999,00 a 99.999.999.999,00. Nulla è "
       "stato registrato.",
       "Errore"},
  };
  // Taken once before all the cases and compared after the loop, so a write by any one of them is
  // caught.
  const auto prima = istantanea();
  for (const Caso& c : casi) {
    // Built anew for each case, since registering may change the entry it is given.
    MovimentoGenerico m = movimento();
    c.prepara(m);
    msg.mostrati.clear();
    EXPECT_FALSE(registra_movimento_generico(m).registrato) << c.nome;
    ASSERT_EQ(msg.mostrati.size(), 1u) << c.nome;
    EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.testo)) << c.nome;
    EXPECT_EQ(msg.mostrati[0].titolo, QString::fromUtf8(c.titolo)) << c.nome;
    EXPECT_EQ(msg.mostrati[0].stile, 48) << c.nome;
  }
  EXPECT_EQ(differenze(istantanea(), prima), QStringList());
  // The same date for both is accepted.
  MovimentoGenerico m = movimento();
  // The edge of the date rule: 15/03 for both passes, so only a strictly later document date is
  // refused.
  m.data_documento = m.data_registrazione;
  EXPECT_TRUE(registra_movimento_generico(m).registrato);
}

// The description is cut to its field where it enters; a row's additional
// description has no limit and goes whole into its journal line and kept row.
TEST_F(Movimento, TheDescriptionIsCutToItsFieldTheAdditionalOneKeptWhole) {
  MovimentoGenerico m = movimento();
  m.descrizione = QString(10000, u'd');
  m.righe[0].aggiuntiva = QString(500, u'a');
  ASSERT_TRUE(registra_movimento_generico(m).registrato);
  const auto righe = righe_giornale();
  ASSERT_EQ(righe.size(), 2u);
  // 25 characters, one blank and 500 more: a line of 526, so the limit on the description does not
  // apply to the joined text.
  EXPECT_EQ(righe[0].second.descrizione, QString(25, u'd') + u' ' + QString(500, u'a'));
  EXPECT_EQ(leggi_copie_righe(righe[0].second.numero_registrazione)[0].colonna2, QString(500, u'a'));
  EXPECT_EQ(descrizioni_memorizzate(), QStringList{QString(25, u'd')});
  MovimentoGenerico r;
  ASSERT_TRUE(leggi_movimento_generico(righe[0].second.numero_registrazione, r));
  // The journal line holds the two texts joined, yet reading back has to return them apart;
  // otherwise each revision would add the additional text to the description again.
  EXPECT_EQ(r.descrizione, QString(25, u'd'));
  EXPECT_EQ(r.righe[0].aggiuntiva, QString(500, u'a'));
}

TEST_F(Movimento, ReopenedAndRegisteredUnchangedItGivesTheSameLinesUnderANewNumber) {
  MovimentoGenerico m = movimento();
  m.righe[0] = {};
  m.righe[1] = {};
  m.righe[40] = {QStringLiteral("Banca"), QString(), 100, 0};  // rows 41 to 43
  m.righe[41] = {QStringLiteral("Cassa"), QStringLiteral("resto"), 0, 60};
  m.righe[42] = {QStringLiteral("Fornitore Rossi"), QString(), 0, 40};
  // Stored as 000000 and expected back as empty, so that registering it again unchanged gives
  // 000000 once more.
  m.numero_documento.clear();
  ASSERT_TRUE(registra_movimento_generico(m).registrato);
  const auto prima = righe_giornale();
  const auto totali_prima = istantanea();

  MovimentoGenerico r;
  // The rows come back packed from the first slot: those registered in slots 40 to 42 are read in
  // slots 0 to 2. Their order is kept, their position is not.
  ASSERT_TRUE(leggi_movimento_generico(QStringLiteral("1234"), r));
  EXPECT_EQ(r.data_registrazione, QStringLiteral("15/03/2023"));
  EXPECT_EQ(r.numero_documento, QString());
  EXPECT_EQ(r.data_documento, QStringLiteral("10/03/2023"));
  EXPECT_EQ(r.descrizione, QStringLiteral("Versamento"));
  EXPECT_EQ(r.righe[0].conto, QStringLiteral("Banca"));
  EXPECT_EQ(r.righe[1].aggiuntiva, QStringLiteral("resto"));
  EXPECT_EQ(r.righe[2].avere, 40);
  // Opening wrote nothing.
  EXPECT_EQ(differenze(istantanea(), totali_prima), QStringList());

  // The second argument names the entry to replace. The old one had three lines, 1234 to 1236, so
  // the new number is 1237, and the journal still holds three lines because the old ones are
  // removed.
  const EsitoMovimento e = registra_movimento_generico(r, QStringLiteral("1234"));
  ASSERT_TRUE(e.registrato);
  EXPECT_EQ(e.numero, QStringLiteral("1237"));
  const auto dopo = righe_giornale();
  ASSERT_EQ(dopo.size(), prima.size());
  for (size_t i = 0; i < dopo.size(); ++i) {
    EXPECT_EQ(dopo[i].second.codice_conto, prima[i].second.codice_conto);
    EXPECT_EQ(dopo[i].second.dare, prima[i].second.dare);
    EXPECT_EQ(dopo[i].second.avere, prima[i].second.avere);
    EXPECT_EQ(dopo[i].second.descrizione, prima[i].second.descrizione);
    EXPECT_EQ(dopo[i].second.numero_documento, QStringLiteral("000000"));
    EXPECT_EQ(dopo[i].second.numero_registrazione, QStringLiteral("1237"));
  }
  // The whole snapshot cannot match, since the lines have new numbers, so the accounts are
  // compared one by one. They agree only if the revision takes the old amounts back before adding
  // the same ones again.
  for (const char* c : {"00001", "00005", "00100", "00101", "00002", "00008", "00200"}) {
    const QString k = QStringLiteral("1/") + QString::fromLatin1(c);
    EXPECT_TRUE(istantanea().at(k) == totali_prima.at(k)) << c;
  }

  // The old number is gone: registering the old window again is refused.
  msg.mostrati.clear();
  // Without this refusal a window left open on the replaced entry would add its amounts a second
  // time.
  EXPECT_FALSE(registra_movimento_generico(r, QStringLiteral("1234")).registrato);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(righe_giornale().size(), 3u);
}

// The revision stores a document date later than the registration date
// as it is shown (the new entry refuses it); its other checks are the new
// entry's, and a refusal keeps the old entry.
TEST_F(Movimento, ARevisionTakesALaterDocumentDateAndARefusalKeepsTheOldEntry) {
  // The function writes into its argument and so cannot take a temporary; the dereferenced pointer
  // gives it an object that lasts until the statement ends.
  ASSERT_TRUE(registra_movimento_generico(*std::make_unique<MovimentoGenerico>(movimento())).registrato);
  // Taken after the first registration, so the old entry is part of what the refusal must leave
  // untouched.
  const auto prima = istantanea();
  MovimentoGenerico r;
  ASSERT_TRUE(leggi_movimento_generico(QStringLiteral("1234"), r));
  r.righe[1].avere = 0.01;
  msg.mostrati.clear();
  EXPECT_FALSE(registra_movimento_generico(r, QStringLiteral("1234")).registrato);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("SBILANCIO"));
  EXPECT_EQ(differenze(istantanea(), prima), QStringList());

  // Read again because the credit of 0,01 set above would still unbalance the entry.
  ASSERT_TRUE(leggi_movimento_generico(QStringLiteral("1234"), r));
  r.data_documento = QStringLiteral("16/03/2024");
  msg.mostrati.clear();
  const EsitoMovimento e = registra_movimento_generico(r, QStringLiteral("1234"));
  ASSERT_TRUE(e.registrato);
  EXPECT_TRUE(msg.mostrati.empty());
  const auto righe = righe_giornale();
  ASSERT_EQ(righe.size(), 2u);
  // Both lines must carry the new date, also inside the key, which each builds from its own
  // account and document number.
  for (const auto& [chiave, riga] : righe) {
    EXPECT_EQ(riga.numero_registrazione, e.numero);
    EXPECT_EQ(riga.data_registrazione, QStringLiteral("20230315"));
    EXPECT_EQ(riga.data_documento, QStringLiteral("20240316"));
    EXPECT_EQ(riga.chiave_partita, riga.codice_conto + QStringLiteral("20240316") + riga.numero_documento);
  }
  MovimentoGenerico riletto;
  ASSERT_TRUE(leggi_movimento_generico(e.numero, riletto));
  // The later date is read back as stored, not pulled back to the registration date.
  EXPECT_EQ(riletto.data_documento, QStringLiteral("16/03/2024"));
}

TEST_F(Movimento, DeletionTakesEveryLevelBackAndKeepsTheRows) {
  const auto prima = istantanea();
  MovimentoGenerico m = movimento();
  ASSERT_TRUE(registra_movimento_generico(m).registrato);
  EXPECT_EQ(elimina_movimento_generico(QStringLiteral("1234")), vmx::OK);
  EXPECT_TRUE(righe_giornale().empty());
  // Each of these accounts must return to its state before the registration, not just the two
  // named in the rows.
  for (const char* c : {"00001", "00005", "00100", "00101"}) {
    const QString k = QStringLiteral("1/") + QString::fromLatin1(c);
    EXPECT_TRUE(istantanea().at(k) == prima.at(k)) << c;
  }
  // The kept rows outlive the entry, so finding them does not mean that the entry still exists. A
  // second deletion reports NON_TROVATO and does not take the amounts back twice.
  EXPECT_EQ(leggi_copie_righe(QStringLiteral("1234")).size(), 2u);
  EXPECT_EQ(elimina_movimento_generico(QStringLiteral("1234")), vmx::NON_TROVATO);
}

TEST_F(Movimento, AReopenedEntryNamesTheAccountsNoLongerInTheChart) {
  MovimentoGenerico m = movimento();
  ASSERT_TRUE(registra_movimento_generico(m).registrato);
  // Removes the account of the first row while its journal line stays.
  ASSERT_EQ(vmx::VmxDelete(han_pc, QStringLiteral("00101")), vmx::OK);
  msg.mostrati.clear();
  MovimentoGenerico r;
  // A missing account is told by name but does not stop the opening, so the user can choose
  // another. An unknown entry number, checked last, gives false.
  EXPECT_TRUE(leggi_movimento_generico(QStringLiteral("1234"), r));
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("La descrizione di un sottoconto non risulta più registrata (Banca)"));
  EXPECT_FALSE(leggi_movimento_generico(QStringLiteral("999"), r));
}

// An entry whose lines or kept rows cannot be read whole (a read failing
// in the middle) is not opened for revision: told, and false, never a part
// of its rows.
TEST_F(Movimento, AnEntryThatCannotBeReadWholeIsNotOpenedForRevision) {
  // Slots 2 to 59 alternate 1 in debit on Cassa and 1 in credit on Banca, 29 of each. With the two
  // default rows that makes 60 rows, balanced at 129, enough for a read to fail in the middle.
  MovimentoGenerico m = movimento();
  for (int i = 2; i < 60; ++i) m.righe[i] = {i % 2 ? QStringLiteral("Banca") : QStringLiteral("Cassa"), QString(),
                                             i % 2 ? 0.0 : 1.0, i % 2 ? 1.0 : 0.0};
  ASSERT_TRUE(registra_movimento_generico(m).registrato);
  struct Caso {
    const char* tabella;
    // How many reads of the table succeed before the fault: 0 fails the very first, 30 fails
    // halfway through the 60 lines.
    int dopo;
    vmx::Status stato;
  };
  for (const Caso& c : {Caso{"mc", 0, vmx::DISCO}, Caso{"mc", 30, vmx::OCCUPATO}, Caso{"tt", 21, vmx::DISCO},
                        Caso{"tt", 40, vmx::RECORD_ERRATO}}) {
    SCOPED_TRACE(std::string(c.tabella) + " " + std::to_string(c.dopo));
    msg.mostrati.clear();
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QString::fromLatin1(c.tabella), c.stato, c.dopo);
    MovimentoGenerico r;
    EXPECT_FALSE(leggi_movimento_generico(QStringLiteral("1234"), r));
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_TRUE(msg.mostrati.back().testo.contains(QStringLiteral("Operazione: lettura dati")));
    // Removed after each case, so that the next one starts from its own fault and the final
    // reading meets none.
    vmx::nessun_guasto();
  }
  MovimentoGenerico r;
  ASSERT_TRUE(leggi_movimento_generico(QStringLiteral("1234"), r));
  // The last slot used, an odd one and so Banca: the reading reached the end.
  EXPECT_EQ(r.righe[59].conto, QStringLiteral("Banca"));
}

// An account of a row that cannot be read (a damaged page, a database held
// by another station) is told as the failed read it is, never as an account
// no longer in the chart, and nothing is written.
TEST_F(Movimento, AnAccountThatCannotBeReadIsToldAsSuchAndNothingIsWritten) {
  const auto prima = istantanea();
  for (const vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO}) {
    // The accounts are read in row order, so letting 0 or 1 reads succeed makes the first or the
    // second row fail, and `riga` must give that same index.
    for (const int dopo : {0, 1}) {
      SCOPED_TRACE(testing::Message() << stato << " dopo " << dopo);
      MovimentoGenerico m = movimento();
      msg.mostrati.clear();
      vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("pc"), stato, dopo);
      const EsitoMovimento e = registra_movimento_generico(m);
      // Removed before the checks, so that the snapshot below does not run into the fault meant
      // for the registration.
      vmx::nessun_guasto();
      EXPECT_FALSE(e.registrato);
      EXPECT_EQ(e.riga, dopo);
      ASSERT_FALSE(msg.mostrati.empty());
      EXPECT_TRUE(msg.mostrati.back().testo.contains(u"Operazione: lettura dati"));
      // Every message is searched, not just the last: a failed read must not also be told as a
      // missing account, which would send the user to mend a chart that is intact.
      for (const auto& x : msg.mostrati) EXPECT_FALSE(x.testo.contains(u"non risulta più registrata"));
      EXPECT_EQ(differenze(istantanea(), prima), QStringList());
    }
  }
}

TEST_F(Movimento, FieldChecksOfTheDates) {
  anno_lavoro = QStringLiteral("2023");
  // An untouched date is accepted and replaced with today's, in the caller's own string.
  QString d = maschera_data;
  EXPECT_TRUE(controlla_data_registrazione(d));
  EXPECT_EQ(d, data_oggi);
  // Another year is a warning on all four digits (1923 is not 2023).
  msg.mostrati.clear();
  d = QStringLiteral("15/03/1923");
  // The year only warns: the result stays true and the style differs from that of the refusals. A
  // day that does not exist, such as 31/04 below, gives false.
  EXPECT_TRUE(controlla_data_registrazione(d));
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("L'anno inserito non corrisponde all'anno di lavoro"));
  EXPECT_EQ(msg.mostrati[0].stile, 64);
  d = QStringLiteral("31/04/2023");
  EXPECT_FALSE(controlla_data_registrazione(d));

  // A mask without a year counts as empty too, and takes the registration date passed beside it.
  QString doc = QStringLiteral("__/__/____");
  EXPECT_TRUE(controlla_data_documento(doc, QStringLiteral("15/03/2023")));
  EXPECT_EQ(doc, QStringLiteral("15/03/2023"));
  EXPECT_TRUE(conto_movimentabile(QStringLiteral("Cassa")).trovato());
  // A blank name passes here because an empty row is allowed. At registration the same blank
  // counts as no account if the row has an amount.
  EXPECT_TRUE(conto_movimentabile(QStringLiteral(" ")).trovato());
  EXPECT_TRUE(conto_movimentabile(QStringLiteral("Liquidità")).assente());
  EXPECT_TRUE(conto_movimentabile(QStringLiteral("Nessuno")).assente());
}

}  // namespace
}  // namespace tarvo
