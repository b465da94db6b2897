/*
 * Exercises reopening, re-registering and deleting a takings entry that is already in the
 * archives. The fixture registers one entry, number 1, and notes nine account balances; the tests
 * load it into a CorrispettivoRegistrato and hand that snapshot to registra_corrispettivo in
 * revision mode or to elimina_corrispettivo. Journal lines, register rows, balances and kept grid
 * rows are then compared with their earlier state. Simulated read and write faults check that a
 * failed operation leaves the archives as they were.
 */
#include <gtest/gtest.h>

#include "ambiente_corrispettivi.h"
#include "core/base/interazione.h"
#include "journal/registrazione_giornale.h"

namespace tarvo::test {
namespace {

using corrispettivi::CorrispettivoRegistrato;
using corrispettivi::DatiCorrispettivo;
using fatture::Esito;
using fatture::Modo;

class RevisioneCorrispettivo : public ArchiviCorrispettivi {
 protected:
  // The base SetUp comes first because the registration below writes into the archives it
  // prepares.
  void SetUp() override {
    ArchiviCorrispettivi::SetUp();
    DatiCorrispettivo d = corrispettivo_semplice();
    // Rows 0, 2 and 5 typed: the revision packs them from row 0.
    d.righe[2] = d.righe[1];
    d.righe[1] = {};
    // Once packed this becomes row 2, which is where the opening test looks for code 10 and VAT 1.
    d.righe[5] = {QStringLiteral("VENDITE AL BANCO"), 10, QStringLiteral("10"), 1};
    d.totale = 183;
    d.numero_documento = 42;
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can rely on entry
    // 1 being there.
    ASSERT_TRUE(registra(d).registrata);
    for (const char* c : {"00020", "00005", "00004", "00060", "00061", "00008", "00007", "00013", "00001"})
      prima[QString::fromLatin1(c)] = cent(QString::fromLatin1(c));
  }
  // Balances by account code, taken with the entry already posted. A revision that changes nothing
  // must come back to these values, while a deletion must bring the same accounts to zero.
  std::map<QString, std::pair<int64_t, int64_t>> prima;
};

TEST_F(RevisioneCorrispettivo, OpeningReadsTheEntryAndChangesNothing) {
  // Keys are compared before and after, which catches a row added, removed or rekeyed by the
  // opening, though not a change inside a row.
  const QStringList righe = chiavi(8), registro = chiavi(7);
  CorrispettivoRegistrato v;
  ASSERT_TRUE(corrispettivi::carica_corrispettivo(QStringLiteral("1"), v));
  const DatiCorrispettivo& d = v.dati;
  EXPECT_EQ(d.data_registrazione, QDate(2012, 3, 14));
  EXPECT_EQ(d.numero_documento, 42);
  EXPECT_EQ(d.data_documento, QDate(2012, 3, 12));
  EXPECT_EQ(d.conto, QStringLiteral("CASSA"));
  EXPECT_DOUBLE_EQ(d.totale, 183);
  EXPECT_EQ(d.registro, 1);
  // Grid rows 0, 2 and 5 come back as 0, 1 and 2, so row 3 is the first blank one.
  EXPECT_EQ(d.righe[0].contropartita, QStringLiteral("VENDITE AL BANCO"));
  EXPECT_EQ(d.righe[1].contropartita, QStringLiteral("VENDITE ESENTI"));
  EXPECT_EQ(d.righe[2].codice_iva, QStringLiteral("10"));
  EXPECT_DOUBLE_EQ(d.righe[2].importo_iva, 1);
  EXPECT_TRUE(d.righe[3].contropartita.isEmpty());
  // The register's key is the register followed by the number padded to five digits: 1 and 42 give
  // 100042.
  EXPECT_EQ(v.chiave_registro, QStringLiteral("100042"));
  EXPECT_EQ(chiavi(8), righe);
  EXPECT_EQ(chiavi(7), registro);
  EXPECT_FALSE(corrispettivi::carica_corrispettivo(QStringLiteral("2"), v));
}

// Its kept grid rows read in part (a read failing after the first): the
// entry is not opened on a part of its grid, and the failure is told.
TEST_F(RevisioneCorrispettivo, AnEntryWhoseKeptRowsAreReadInPartIsNotOpened) {
  for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO, vmx::RECORD_ERRATO}) {
    SCOPED_TRACE(st);
    msg.mostrati.clear();
    CorrispettivoRegistrato v;
    // Starts true, so that finding it false proves the call reported the failed read and did not
    // merely return "not found".
    bool letta = true;
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("tt"), st, 1);
    EXPECT_FALSE(corrispettivi::carica_corrispettivo(QStringLiteral("1"), v, &letta));
    vmx::nessun_guasto();
    EXPECT_FALSE(letta);
    EXPECT_FALSE(msg.mostrati.empty());
  }
  // With the fault lifted the same entry opens, so the refusals above came from the read alone.
  CorrispettivoRegistrato v;
  EXPECT_TRUE(corrispettivi::carica_corrispettivo(QStringLiteral("1"), v));
}

// Registered again unchanged: the same lines, register rows and totals
// under a new number; the old lines and rows are gone, its kept rows stay;
// its own number is free for it, and the register's counter does not move.
TEST_F(RevisioneCorrispettivo, RegisteringUnchangedGivesTheSameEntryUnderANewNumber) {
  CorrispettivoRegistrato v;
  ASSERT_TRUE(corrispettivi::carica_corrispettivo(QStringLiteral("1"), v));
  const auto vecchie = righe_di(QStringLiteral("1"));
  const auto vecchio_registro = tutti<RecIvaCorrispettivi>(7);
  // The counter is put below the entry's own number 42: a revision that treated 42 as a newly
  // issued number would move it, and the check for 3 at the end would fail.
  imposta_contatore(QStringLiteral("co1"), 3);
  DatiCorrispettivo d = v.dati;
  const Esito e = corrispettivi::registra_corrispettivo(d, Modo::Revisione, &v);
  ASSERT_TRUE(e.registrata);
  EXPECT_NE(e.numero_registrazione, QStringLiteral("1"));
  EXPECT_TRUE(righe_di(QStringLiteral("1")).empty());
  const auto nuove = righe_di(e.numero_registrazione);
  ASSERT_EQ(nuove.size(), vecchie.size());
  for (size_t i = 0; i < nuove.size(); ++i) {
    EXPECT_EQ(nuove[i].codice_conto, vecchie[i].codice_conto);
    EXPECT_DOUBLE_EQ(nuove[i].dare, vecchie[i].dare);
    EXPECT_DOUBLE_EQ(nuove[i].avere, vecchie[i].avere);
    EXPECT_EQ(nuove[i].numero_documento, vecchie[i].numero_documento);
  }
  const auto registro = tutti<RecIvaCorrispettivi>(7);
  ASSERT_EQ(registro.size(), vecchio_registro.size());
  for (size_t i = 0; i < registro.size(); ++i) {
    EXPECT_EQ(registro[i].registro_numero, vecchio_registro[i].registro_numero);
    EXPECT_DOUBLE_EQ(registro[i].imponibile, vecchio_registro[i].imponibile);
    EXPECT_DOUBLE_EQ(registro[i].imposta, vecchio_registro[i].imposta);
  }
  // The rows' contents matched above; different keys show that they were deleted and written anew,
  // not left in place.
  EXPECT_NE(chiavi(7), QStringList({QStringLiteral(" 1"), QStringLiteral(" 2"), QStringLiteral(" 3")}));
  // Undoing the old lines and posting the new ones must cancel out on each noted account. An error
  // on either side would show as a doubled or missing amount.
  for (const auto& [codice, valore] : prima) EXPECT_EQ(cent(codice), valore) << codice.toStdString();
  // The three packed grid rows stay under the old number and are also stored under the new one.
  EXPECT_EQ(leggi_copie_righe(QStringLiteral("1")).size(), 3u);
  EXPECT_EQ(leggi_copie_righe(e.numero_registrazione).size(), 3u);
  EXPECT_EQ(contatore(QStringLiteral("co1")), 3);
  EXPECT_TRUE(libero(QStringLiteral("mc")));
  EXPECT_TRUE(libero(QStringLiteral("co1")));
}

TEST_F(RevisioneCorrispettivo, ACounterAccountNoLongerInTheChartIsRefused) {
  CorrispettivoRegistrato v;
  ASSERT_TRUE(corrispettivi::carica_corrispettivo(QStringLiteral("1"), v));
  DatiCorrispettivo d = v.dati;
  // The name is changed in the grid only, so it matches no account in the chart.
  d.righe[1].contropartita = QStringLiteral("VENDITE RINOMINATE");
  d.data_registrazione = QDate(2012, 3, 10);  // before the document: accepted here
  const Esito e = corrispettivi::registra_corrispettivo(d, Modo::Revisione, &v);
  EXPECT_FALSE(e.registrata);
  // Exactly one message, the one about the account, also proves that the early registration date
  // raised no complaint of its own.
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo,
            QStringLiteral("La descrizione di un sottoconto non risulta più registrata (VENDITE RINOMINATE)"));
  EXPECT_EQ(righe_di(QStringLiteral("1")).size(), 4u);
}

TEST_F(RevisioneCorrispettivo, DeletionAsksAndRestoresEveryLevelToTheCent) {
  CorrispettivoRegistrato v;
  ASSERT_TRUE(corrispettivi::carica_corrispettivo(QStringLiteral("1"), v));
  // The refusal comes first, on the same snapshot, so the later deletion also shows that answering
  // no left the entry intact.
  msg.rispondi(RISPOSTA_NO);
  EXPECT_FALSE(corrispettivi::elimina_corrispettivo(v));
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].stile, 292);
  EXPECT_EQ(righe_di(QStringLiteral("1")).size(), 4u);

  msg.rispondi(RISPOSTA_SI);
  EXPECT_TRUE(corrispettivi::elimina_corrispettivo(v));
  EXPECT_TRUE(chiavi(8).isEmpty());
  EXPECT_TRUE(chiavi(7).isEmpty());
  // This entry is the sole one posted by the fixture, so taking it away must leave zero debit and
  // credit on the noted accounts.
  for (const auto& [codice, valore] : prima) EXPECT_EQ(cent(codice), dc(0, 0)) << codice.toStdString();
  EXPECT_EQ(leggi_copie_righe(QStringLiteral("1")).size(), 3u);
  // Registering document 42 brought the counter to 42, and deleting the entry does not wind it
  // back.
  EXPECT_EQ(contatore(QStringLiteral("co1")), 42);
}

// A read that fails while the entry is opened, or while its VAT rows are
// walked to be deleted: told, nothing opened on a part, nothing deleted.
TEST_F(RevisioneCorrispettivo, AReadThatFailsOpensNothingAndDeletesNothing) {
  const auto righe_iva = chiavi(7);
  for (const vmx::Status guasto : {vmx::DISCO, vmx::OCCUPATO, vmx::RECORD_ERRATO}) {
    SCOPED_TRACE(guasto);
    CorrispettivoRegistrato v;
    bool letta = true;
    msg.mostrati.clear();
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("pc"), guasto);
    EXPECT_FALSE(corrispettivi::carica_corrispettivo(QStringLiteral("1"), v, &letta));
    vmx::nessun_guasto();
    EXPECT_FALSE(letta);
    // A failed opening must not leave a number in the snapshot, since a caller could take it for a
    // loaded entry.
    EXPECT_TRUE(v.numero.isEmpty());
    EXPECT_FALSE(msg.mostrati.empty());

    // Its journal lines: told as a failure, never as an entry not there.
    letta = true;
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("mc"), guasto);
    EXPECT_FALSE(corrispettivi::carica_corrispettivo(QStringLiteral("1"), v, &letta));
    vmx::nessun_guasto();
    EXPECT_FALSE(letta);

    ASSERT_TRUE(corrispettivi::carica_corrispettivo(QStringLiteral("1"), v));
    msg.rispondi(RISPOSTA_SI);
    // The first VAT row is read and the next read fails. The walk is thus interrupted halfway, and
    // the row already seen must still be there afterwards.
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("ic"), guasto, 1);
    EXPECT_FALSE(corrispettivi::elimina_corrispettivo(v));
    vmx::nessun_guasto();
    EXPECT_EQ(chiavi(7), righe_iva);
    EXPECT_EQ(righe_di(QStringLiteral("1")).size(), 4u);
    for (const auto& [codice, valore] : prima) EXPECT_EQ(cent(codice), valore) << codice.toStdString();
  }
}

// Deleted at another station after it was opened: nothing is written, and
// the user is told.
TEST_F(RevisioneCorrispettivo, AnEntryGoneMeanwhileIsNotWrittenAgain) {
  CorrispettivoRegistrato v;
  ASSERT_TRUE(corrispettivi::carica_corrispettivo(QStringLiteral("1"), v));
  msg.rispondi(RISPOSTA_SI);
  ASSERT_TRUE(corrispettivi::elimina_corrispettivo(v));
  msg.mostrati.clear();
  // The snapshot v outlives the deletion, which puts this test in the position of a station still
  // showing an entry that another one removed.
  DatiCorrispettivo d = v.dati;
  EXPECT_FALSE(corrispettivi::registra_corrispettivo(d, Modo::Revisione, &v).registrata);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo,
            QStringLiteral("La registrazione è stata modificata o eliminata da un'altra postazione."));
  EXPECT_TRUE(chiavi(8).isEmpty());
  EXPECT_TRUE(chiavi(7).isEmpty());
}

// Runs the revision tests once for each kind of call that can fail, the parameter being the name
// handed to guasto_simulato.
class GuastoRevisione : public RevisioneCorrispettivo, public ::testing::WithParamInterface<const char*> {};

// A revision that fails at any write leaves the entry as it was.
TEST_P(GuastoRevisione, AFailureAtAnyWriteLeavesTheEntryAsItWas) {
  CorrispettivoRegistrato v;
  ASSERT_TRUE(corrispettivi::carica_corrispettivo(QStringLiteral("1"), v));
  const QStringList righe = chiavi(8), registro = chiavi(7);
  int guasti = 0;
  // Moves the fault one call further on at each pass: 0 fails the first call, 1 the second, and so
  // on. The loop has no fixed bound; it ends when the revision makes fewer calls than the fault
  // waits for and so succeeds.
  for (int dopo = 0;; ++dopo) {
    SCOPED_TRACE(dopo);
    // Each attempt starts from the loaded data. The snapshot v can be reused because a failed
    // revision must leave the archives matching it.
    DatiCorrispettivo d = v.dati;
    vmx::guasto_simulato(QString::fromLatin1(GetParam()), QString(), vmx::DISCO, dopo);
    const Esito e = corrispettivi::registra_corrispettivo(d, Modo::Revisione, &v);
    vmx::nessun_guasto();
    if (e.registrata) break;
    ++guasti;
    EXPECT_EQ(chiavi(8), righe);
    EXPECT_EQ(chiavi(7), registro);
    for (const auto& [codice, valore] : prima) EXPECT_EQ(cent(codice), valore) << codice.toStdString();
    EXPECT_TRUE(libero(QStringLiteral("mc")));
    EXPECT_TRUE(libero(QStringLiteral("co1")));
    // Stops at the first broken expectation, since later passes would start from archives already
    // altered and might not reach a success.
    if (::testing::Test::HasFailure()) break;
  }
  // At least the registration's own transaction and the journal's savepoint
  // within it, each failing in turn.
  EXPECT_GE(guasti, 2);
}

INSTANTIATE_TEST_SUITE_P(Scritture, GuastoRevisione, ::testing::Values("VmxPut", "VmxDelete", "commit"));

}  // namespace
}  // namespace tarvo::test
