/*
 * Checks the deletion of an account from the chart, from the test on its name to the commit that
 * removes it. controlla_conto_eliminabile judges the account by itself and tells why it refuses;
 * elimina_conto comes to the same refusals silently, then looks for child accounts and for
 * references in other archives, asks for confirmation and deletes. Answers must be queued before
 * the call that asks, and esiste reads the chart back to see whether the account is still there.
 */
#include "accounts/eliminazione_conto.h"

#include "azienda_prova.h"
#include "core/archivi/procedure.h"
#include "core/record/documento.h"
#include "core/record/scadenze.h"

namespace tarvo::test {
namespace {

class Eliminazione : public AziendaProva {
 protected:
  void SetUp() override {
    AziendaProva::SetUp();
    // 00051, 00052 and 00053 form a chain of mastro, conto and sottoconto, while 00054 has nothing
    // beneath it and can go.
    conto("00051", "Immobili", "m");
    conto("00052", "Fabbricati", "cc", {}, "00051");
    conto("00053", "Capannone", "s", {}, "00051", "00052");
    conto("00054", "Mastro vuoto", "m");
    conto("00055", "Rossi Mario", "c", {}, "00001", "00005");
    conto("00056", "Verdi spa", "f", {}, "00002", "00006");
    conto("00057", "Con saldo", "s", {}, "00051", "00052");
    // conto() takes no amounts, so the balance is put in by rewriting the record; the 10 is what
    // makes the account refused as ConImporti.
    RecPianoConti s = leggi_conto("00057");
    s.saldo_iniziale = s.saldo_finale = 10;
    ASSERT_EQ(scrivi(han_pc, "00057", s, vmx::PUT_RISCRIVI), vmx::OK);
    msg.mostrati.clear();
    msg.beeps = 0;
  }
  // A code that is not in the chart leaves chiave_letta empty.
  static bool esiste(const QString& codice) { return !leggi_conto(codice).chiave_letta().isEmpty(); }
};

TEST_F(Eliminazione, FieldTestsAndTheirMessages) {
  struct Caso {
    const char* nome;
    EsitoEliminazione esito;
    const char* messaggio;  // "" none
  };
  // An empty name and an unknown one give different results, but neither shows a message. "Crediti
  // clienti" is not added by the fixture: it comes with the initial chart.
  const Caso casi[] = {
      {"", EsitoEliminazione::Vuoto, ""},
      {"Nessuno", EsitoEliminazione::NonTrovato, ""},
      {"Crediti clienti", EsitoEliminazione::Predefinito, "Un conto predefinito non può essere annullato"},
      {"Con saldo", EsitoEliminazione::ConImporti, "Non può essere annullato - Valori contabili già registrati"},
      {"Capannone", EsitoEliminazione::Eliminabile, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    EXPECT_EQ(controlla_conto_eliminabile(c.nome), c.esito);
    if (*c.messaggio) {
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.messaggio));
      EXPECT_EQ(msg.mostrati[0].titolo, "ATTENZIONE");
    } else {
      EXPECT_TRUE(msg.mostrati.empty());
    }
  }
}

TEST_F(Eliminazione, GuardsThenConfirmation) {
  const char* const figli = "Non può essere annullato - Risultano registrati conti o sottoconti associati";
  struct Caso {
    const char* nome;
    EsitoEliminazione esito;
    const char* messaggio;
  };
  const Caso casi[] = {
      // A mastro whose only descendants hang under its conto.
      {"Immobili", EsitoEliminazione::ConFigli, figli},
      {"Fabbricati", EsitoEliminazione::ConFigli, figli},
      // Refused by the field's tests: nothing more is shown here.
      {"Crediti", EsitoEliminazione::Predefinito, ""},
      {"Con saldo", EsitoEliminazione::ConImporti, ""},
  };
  // No answer is queued here, and the single message is the refusal: the search for children comes
  // before the question.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    EXPECT_EQ(elimina_conto(c.nome), c.esito);
    if (*c.messaggio) {
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.messaggio));
    } else {
      EXPECT_TRUE(msg.mostrati.empty());
    }
  }
  // No comes first, so the same account must survive to be deleted by the Yes that follows.
  msg.rispondi(RISPOSTA_NO);
  EXPECT_EQ(elimina_conto("Capannone"), EsitoEliminazione::NonConfermata);
  EXPECT_TRUE(esiste("00053"));
  EXPECT_EQ(msg.mostrati.back().testo, "Confermare la cancellazione?");
  EXPECT_EQ(msg.mostrati.back().stile, 292);
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(elimina_conto("Capannone"), EsitoEliminazione::Eliminato);
  EXPECT_FALSE(esiste("00053"));
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(elimina_conto("Mastro vuoto"), EsitoEliminazione::Eliminato);
  EXPECT_EQ(elimina_conto("Nessuno"), EsitoEliminazione::NonTrovato);
}

TEST_F(Eliminazione, PartiesStillNamedElsewhereAreKept) {
  struct Caso {
    const char* nome;
    const char* codice;
    // Stores the one record that names the account, opening and closing its archive itself.
    std::function<void()> riferimento;
    const char* messaggio;
  };
  const Caso casi[] = {
      {"Rossi Mario", "00055",
       [] {
         apri_scad_clienti_rb();
         RecScadClientiRb s;
         s.codice_cliente = "00055";
         scrivi(han_st, "1", s, vmx::PUT_SOSTITUISCI);
         chiudi_scad_clienti_rb();
       },
       "Non può essere annullato - Risultano registrate scadenze del cliente"},
      {"Verdi spa", "00056",
       [] {
         apri_documenti();
         RecDocumento d;
         d.conto = "00056";
         scrivi(han_xx, "00000001", d, vmx::PUT_SOSTITUISCI);
         chiudi_documenti();
       },
       "Non può essere annullato - Risultano registrati documenti intestati al conto"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    c.riferimento();
    msg.mostrati.clear();
    // With a Yes waiting, a check that missed the reference would let the deletion through, and
    // esiste would show it.
    msg.rispondi(RISPOSTA_SI);
    EXPECT_EQ(elimina_conto(c.nome), EsitoEliminazione::ConRiferimenti);
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.messaggio));
    EXPECT_TRUE(esiste(c.codice));
    // The refusal leaves the Yes unused; if it stayed queued it could answer the question of a
    // later case.
    msg.risposte.clear();
  }
  // A most-used entry of a supplier with no other reference.
  conto("00058", "Bianchi srl", "f", {}, "00002", "00006");
  apri_facil();
  // The entry is stored with default fields, so its presence is enough to hold the account, with
  // no use count set.
  scrivi(han_ff, "00058", RecRicercaFacilitata{}, vmx::PUT_SOSTITUISCI);
  chiudi_facil();
  EXPECT_EQ(elimina_conto("Bianchi srl"), EsitoEliminazione::ConRiferimenti);
  EXPECT_TRUE(esiste("00058"));
}

TEST_F(Eliminazione, AFailedDeleteIsReportedAndKeepsTheAccount) {
  msg.rispondi(RISPOSTA_SI);
  // The fault strikes after the Yes, when the deletion is about to be made final; the account
  // stays because the commit did not succeed.
  vmx::guasto_simulato("commit", QString(), vmx::DISCO);
  EXPECT_EQ(elimina_conto("Capannone"), EsitoEliminazione::NonEliminato);
  EXPECT_TRUE(esiste("00053"));
  // The question and the report of the failure make at least two.
  EXPECT_GE(msg.mostrati.size(), 2u);
}

// A check that cannot read the chart, the due dates, the documents or the
// most-used list says nothing of what names the account: the deletion is
// refused, the failed read told, no question asked and the account kept.
TEST_F(Eliminazione, ACheckThatCannotReadRefusesTheDeletion) {
  struct Caso {
    const char* nome;
    const char* codice;
    const char* tabella;
    // How many reads of the archive succeed before the fault: 0 hits the first, 4 lets four
    // through and hits the fifth.
    int dopo;
    vmx::Status stato;
  };
  // The chart is broken at several reads of the same call, so a change in how many reads
  // elimina_conto makes moves the step these cases hit. The customer is tried against sd and st,
  // the supplier against sf, xx and ff.
  const Caso casi[] = {
      {"Mastro vuoto", "00054", "pc", 1, vmx::DISCO},
      {"Mastro vuoto", "00054", "pc", 4, vmx::DISCO},
      {"Mastro vuoto", "00054", "pc", 4, vmx::OCCUPATO},
      {"Mastro vuoto", "00054", "pc", 6, vmx::RECORD_ERRATO},
      {"Rossi Mario", "00055", "sd", 0, vmx::DISCO},
      {"Rossi Mario", "00055", "st", 0, vmx::OCCUPATO},
      {"Verdi spa", "00056", "sf", 0, vmx::DISCO},
      {"Verdi spa", "00056", "xx", 0, vmx::RECORD_ERRATO},
      {"Verdi spa", "00056", "ff", 0, vmx::DISCO},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.nome) + " " + c.tabella + " " + std::to_string(c.dopo));
    msg.mostrati.clear();
    msg.rispondi(RISPOSTA_SI);
    // Armed right before the call, because an earlier read of the same archive would use up the
    // count.
    vmx::guasto_simulato("VmxGet", QString::fromLatin1(c.tabella), c.stato, c.dopo);
    EXPECT_EQ(elimina_conto(QString::fromUtf8(c.nome)), EsitoEliminazione::NonEliminato);
    EXPECT_TRUE(esiste(c.codice));
    QStringList detti;
    for (const auto& m : msg.mostrati) detti << m.testo;
    EXPECT_TRUE(detti.join('\n').contains("Operazione: lettura dati")) << detti.join('\n').toStdString();
    EXPECT_FALSE(detti.contains("Confermare la cancellazione?"));
    msg.risposte.clear();
    // Disarmed so that a fault not yet reached cannot strike in the next case.
    vmx::nessun_guasto();
  }
  // Read whole, the empty mastro goes.
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(elimina_conto("Mastro vuoto"), EsitoEliminazione::Eliminato);
  EXPECT_FALSE(esiste("00054"));
}

}  // namespace
}  // namespace tarvo::test
