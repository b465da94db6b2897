/*
 * Tests the registration of new accounts below the windows: the code taken from the counter, the
 * fields and keys derived from the parent, the refusals and the failures. registra_nuovo_conto
 * checks the data and reports a refusal through msg, while inserisci_conto takes a record already
 * filled in. The tests watch the counter as closely as the chart, because some failures spend a
 * code and others must leave it unused. The fixture starts the counter at 50, so the first code is
 * 00051.
 */
#include <cmath>
#include "accounts/nuovo_conto.h"

#include "azienda_prova.h"
#include "core/servizi/contatori.h"

namespace tarvo::test {
namespace {

using NuovoConto = AziendaProva;

DatiNuovoConto dati(const QString& descrizione, const QString& tipo, const QString& genitore = {},
                    double saldo = 0, const QString& natura = "p") {
  // The members are filled by position, and the order is not that of the parameters: the balance
  // comes second and the parent last.
  return {descrizione, saldo, tipo, natura, genitore};
}

TEST_F(NuovoConto, CodesFollowTheCounterFromFiftyAndARefusedSottocontoSpendsItsCode) {
  ASSERT_EQ(contatore("conto"), 50);
  EsitoInserimento m = registra_nuovo_conto(dati(" Immobilizzazioni ", "m", {}, 0, "p"));
  ASSERT_EQ(m.esito, EsitoNuovoConto::Registrato);
  EXPECT_EQ(m.codice, "00051");
  EXPECT_EQ(leggi_conto("00051").ragione_sociale, "Immobilizzazioni");

  const EsitoInserimento riservato = registra_nuovo_conto(dati("Cliente abusivo", "s", "00005"));
  // 00005 is the conto of the customers, so a plain sottoconto under it is refused; this is found
  // only after the code was taken, so 00052 is lost and the next account gets 00053.
  EXPECT_EQ(riservato.esito, EsitoNuovoConto::ContoRiservato);
  EXPECT_EQ(riservato.codice, "00052");
  EXPECT_EQ(leggi_conto("00052").chiave_letta(), "");
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8("Il conto selezionato è riservato ai clienti"));
  EXPECT_EQ(msg.mostrati[0].titolo, "Errore");

  const EsitoInserimento c = registra_nuovo_conto(dati("Fabbricati", "cc", "00051"));
  EXPECT_EQ(c.codice, "00053");
  EXPECT_EQ(contatore("conto"), 53);
}

TEST_F(NuovoConto, FieldsAndKeysPerKind) {
  const EsitoInserimento m = registra_nuovo_conto(dati("Immobili & terreni", "m", {}, 0, "e"));
  // The nature is left at the default "p", yet "e" is expected below: a conto and a sottoconto
  // take it from their mastro.
  const EsitoInserimento c = registra_nuovo_conto(dati("Fabbricati", "cc", m.codice));
  const EsitoInserimento s = registra_nuovo_conto(dati("Capannone", "s", c.codice, 1234.5));
  struct Atteso {
    QString codice;
    const char* nome;
    const char* tipo;
    const char* natura;
    const char* mastro;
    const char* conto;
    const char* gerarchico;
    const char* chiave58;
    const char* chiave59;
    double saldo;
  };
  // The hierarchical code joins mastro, conto and own code, with zeros for a level not reached:
  // 00051 + 00052 + 00053 for Capannone, 00051 and ten zeros for the mastro.
  const Atteso attesi[] = {
      {m.codice, "Immobili & terreni", "m", "e", "00051", "", "000510000000000", "xImmobili & terreni",
       "ssImmobili & terreni", 0},
      {c.codice, "Fabbricati", "cc", "e", "00051", "00052", "000510005200000", "xFabbricati", "ssFabbricati", 0},
      {s.codice, "Capannone", "s", "e", "00051", "00052", "000510005200053", "sCapannone", "ssCapannone", 1234.5},
  };
  for (const Atteso& a : attesi) {
    SCOPED_TRACE(a.nome);
    const RecPianoConti r = leggi_conto(a.codice);
    EXPECT_EQ(r.ragione_sociale, a.nome);
    EXPECT_EQ(r.tipo_conto, a.tipo);
    EXPECT_EQ(r.natura, a.natura);
    EXPECT_EQ(r.codice_mastro, a.mastro);
    EXPECT_EQ(r.codice_conto, a.conto);
    EXPECT_EQ(r.codice_gerarchico, a.gerarchico);
    EXPECT_EQ(r.chiave_tipo_nome, a.chiave58);
    EXPECT_EQ(r.chiave_gruppo_nome, a.chiave59);
    EXPECT_EQ(r.saldo_iniziale, a.saldo);
    // A new account has no movements yet, so the final balance equals the initial one.
    EXPECT_EQ(r.saldo_finale, a.saldo);
    EXPECT_EQ(r.progressivo_dare, 0);
  }

  // Customers and suppliers through the same insert, as the party windows do.
  RecPianoConti cliente;
  cliente.ragione_sociale = "Rossi Mario";
  cliente.tipo_conto = "c";
  cliente.citta = "Bologna";
  const EsitoInserimento ec = inserisci_conto(cliente, {});
  RecPianoConti fornitore;
  fornitore.ragione_sociale = "Verdi spa";
  fornitore.tipo_conto = "f";
  const EsitoInserimento ef = inserisci_conto(fornitore, {});
  const RecPianoConti rc = leggi_conto(ec.codice);
  const RecPianoConti rf = leggi_conto(ef.codice);
  EXPECT_EQ(rc.chiave_tipo_nome, "cRossi Mario");
  EXPECT_EQ(rc.chiave_gruppo_nome, "cfRossi Mario");
  // The record named no parent: the kind "c" alone placed it under mastro 00001 and conto 00005.
  EXPECT_EQ(rc.codice_gerarchico, "0000100005" + ec.codice);
  EXPECT_EQ(rc.citta, "Bologna");
  EXPECT_EQ(rf.chiave_tipo_nome, "fVerdi spa");
  EXPECT_EQ(rf.chiave_gruppo_nome, "cfVerdi spa");
  EXPECT_EQ(rf.codice_conto, "00006");
}

TEST_F(NuovoConto, RefusalsInOrderWriteNothing) {
  // This customer serves twice: as a name already taken, whatever its case, and as a parent of the
  // wrong kind.
  conto("00060", "Rossi Mario", "c", {}, "00001", "00005");
  struct Caso {
    DatiNuovoConto d;
    EsitoNuovoConto esito;
    const char* testo;
  };
  // The numeric limits are tried just outside: 31 characters against 30, and 100000000 against
  // 99.999.999,99. NAN has its own case because every ordering comparison with it is false, so a
  // test for too small or too large would let it pass.
  const Caso casi[] = {
      {dati("Crediti", "s", "00008"), EsitoNuovoConto::DescrizioneEsistente, "Descrizione già registrata"},
      // Blanks around an existing name do not make another name.
      {dati("  Iva vendite ", "s", "00008"), EsitoNuovoConto::DescrizioneEsistente, "Descrizione già registrata"},
      {dati("Rossi Mario", "m"), EsitoNuovoConto::DescrizioneEsistente, "Descrizione già registrata"},
      {dati("ROSSI MARIO", "m"), EsitoNuovoConto::DescrizioneEsistente, "Descrizione già registrata"},
      {dati("Nuovo", "cc"), EsitoNuovoConto::MastroMancante, "Non è stato associato nessun mastro"},
      {dati("Nuovo", "s"), EsitoNuovoConto::ContoMancante, "Non è stato associato nessun conto"},
      {dati("   ", "m"), EsitoNuovoConto::DescrizioneVuota, "Non è stata inserita nessuna descrizione"},
      // The parent is checked here too, whoever calls: it must be there and
      // of the level above.
      {dati("Nuovo", "cc", "00005"), EsitoNuovoConto::MastroMancante, "Non è stato associato nessun mastro"},
      {dati("Nuovo", "cc", "99999"), EsitoNuovoConto::MastroMancante, "Non è stato associato nessun mastro"},
      {dati("Nuovo", "s", "00001"), EsitoNuovoConto::ContoMancante, "Non è stato associato nessun conto"},
      {dati("Nuovo", "s", "00060"), EsitoNuovoConto::ContoMancante, "Non è stato associato nessun conto"},
      {dati("Nuovo", "c"), EsitoNuovoConto::DatiErrati, "Il tipo del conto deve essere mastro, conto o sottoconto"},
      {dati("Nuovo", "m", {}, 0, "x"), EsitoNuovoConto::DatiErrati,
       "La natura del mastro deve essere patrimoniale o economica"},
      {dati(QString(31, u'x'), "m"), EsitoNuovoConto::DatiErrati, "La descrizione può avere al massimo 30 caratteri"},
      {dati("Nuovo", "m", {}, 100000000), EsitoNuovoConto::DatiErrati,
       "Il saldo iniziale deve essere compreso tra -99.999.999,99 e 99.999.999,99"},
      {dati("Nuovo", "m", {}, NAN), EsitoNuovoConto::DatiErrati,
       "Il saldo iniziale deve essere compreso tra -99.999.999,99 e 99.999.999,99"},
  };
  for (const Caso& c : casi) {
    // Emptied for each case, so that the size of 1 below speaks of this refusal alone.
    msg.mostrati.clear();
    EXPECT_EQ(registra_nuovo_conto(c.d).esito, c.esito) << c.testo;
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.testo));
    EXPECT_EQ(msg.mostrati[0].stile, 48);
  }
  // These refusals come before the counter is touched, unlike the reserved conto above, which
  // spends its code.
  EXPECT_EQ(contatore("conto"), 50);
  EXPECT_EQ(msg.beeps, int(std::size(casi)));
}

TEST_F(NuovoConto, CounterHeldElsewhereWritesNothing) {
  vmx::Handle altro = 0;
  ASSERT_EQ(vmx::VmxOpen(cartella.percorso() + "2026ABpr", 0, 3, altro, QString()), vmx::OK);
  // The second handle holds the counter's record as another workstation would, so the registration
  // cannot take a code.
  ASSERT_EQ(vmx::VmxLock(altro, "conto"), vmx::OK);
  // The shorter wait makes the registration give up quickly; the longer one is put back afterwards
  // for the tests that follow.
  attesa_blocco_ms = 50;
  const EsitoInserimento e = registra_nuovo_conto(dati("Attesa", "m"));
  attesa_blocco_ms = 10000;
  EXPECT_EQ(e.esito, EsitoNuovoConto::NonRegistrato);
  EXPECT_EQ(contatore("conto"), 50);
  EXPECT_FALSE(msg.mostrati.empty());
  vmx::VmxClose(altro);
}

TEST_F(NuovoConto, AFailedInsertOrCommitLeavesNoAccount) {
  // The commit fails after the writes, so both the counter and the account must go back to what
  // they were.
  vmx::guasto_simulato("commit", QString(), vmx::DISCO);
  EXPECT_EQ(registra_nuovo_conto(dati("Perso", "m")).esito, EsitoNuovoConto::NonRegistrato);
  EXPECT_EQ(contatore("conto"), 50);
  RecPianoConti r;
  EXPECT_NE(leggi(han_pc, 1, vmx::GET_UGUALE, "Perso", r), vmx::OK);

  // A code already in the chart is spent: the next registration takes the next one.
  conto("00051", "Occupato", "m");
  msg.mostrati.clear();
  EXPECT_EQ(registra_nuovo_conto(dati("Secondo", "m")).esito, EsitoNuovoConto::NonRegistrato);
  EXPECT_FALSE(msg.mostrati.empty());
  // Since the failed attempt kept the counter at 51, this one moves on; otherwise each attempt
  // would meet 00051 again and never get through.
  EXPECT_EQ(registra_nuovo_conto(dati("Secondo", "m")).codice, "00052");
}

TEST_F(NuovoConto, ParentListsInNameOrder) {
  registra_nuovo_conto(dati("Banche", "m"));
  std::vector<VoceGenitore> mastri = elenco_genitori("m");
  QStringList nomi;
  for (const VoceGenitore& v : mastri) nomi << v.nome + "=" + v.codice;
  // Banche has the highest code but comes first, which shows that the order follows the name.
  EXPECT_EQ(nomi, QStringList({"Banche=00051", "Costi=00004", "Crediti=00001", "Debiti=00002", "Ricavi=00003"}));
  EXPECT_EQ(elenco_genitori("cc").size(), 5u);
}

TEST_F(NuovoConto, ASixDigitCodeDoesNotFitTheChartAndIsReported) {
  pr_scrittura.valore = 99999;
  ASSERT_EQ(scrivi(han_pr, "conto", pr_scrittura, vmx::PUT_SOSTITUISCI), vmx::OK);
  const EsitoInserimento e = registra_nuovo_conto(dati("Grande", "m"));
  EXPECT_EQ(e.codice, "100000");
  EXPECT_EQ(e.esito, EsitoNuovoConto::NonRegistrato);
  EXPECT_FALSE(msg.mostrati.empty());
  // The chart's codes have five digits, so 100000 cannot be stored, and here the counter stays at
  // 99999 instead of spending the code.
  EXPECT_EQ(contatore("conto"), 99999);
}

}  // namespace
}  // namespace tarvo::test
