/*
 * Changes the name and opening balance of an account and shows an account's details, checking both
 * the stored record and what the user is told. A change takes two steps: carica_conto_variazione
 * finds the account by name, then registra_variazione receives that result with the old name, the
 * new name and the balance, and answers with an outcome. Tests then read the record again, look at
 * the scripted messages and search the log, where only a change really written leaves a line.
 */
#include "accounts/variazione_conto.h"

#include <QFile>

#include "accounts/vista_conto.h"
#include "azienda_prova.h"
#include "core/archivi/segnalazioni.h"

namespace tarvo::test {
namespace {

class Variazione : public AziendaProva {
 protected:
  void SetUp() override {
    AziendaProva::SetUp();
    conto("00051", "Banca Intesa", "s", {}, "00001", "00005");
    conto("00052", "Rossi Mario", "c", {}, "00001", "00005");
    RecPianoConti r = leggi_conto("00051");
    // The totals are written straight into the record and the closing balance stays at 0, so the
    // tests can tell a stored balance from a computed one.
    r.progressivo_dare = 300;
    r.progressivo_avere = 120.5;
    ASSERT_EQ(scrivi(han_pc, "00051", r, vmx::PUT_RISCRIVI), vmx::OK);
    // Messages and beeps from the preparation are dropped, so a test sees only its own.
    msg.mostrati.clear();
    msg.beeps = 0;
  }
  static QString registro() {
    QFile f(nome_file_log());
    // A log that cannot be opened, for instance because nothing was written yet, reads as empty
    // text.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
  }
};

TEST_F(Variazione, BalanceAloneIsWrittenAtOnceAndTheClosingBalanceFollowsTheTotals) {
  const ContoCaricato c = carica_conto_variazione("Banca Intesa");
  ASSERT_TRUE(c.trovato);
  EXPECT_EQ(c.codice, "00051");
  EXPECT_EQ(registra_variazione(c, "Banca Intesa", "BANCA INTESA", 1000), EsitoVariazione::Registrata);
  EXPECT_TRUE(msg.mostrati.empty());  // a case-only change asks nothing
  const RecPianoConti r = leggi_conto("00051");
  EXPECT_EQ(r.ragione_sociale, "BANCA INTESA");
  EXPECT_EQ(r.chiave_tipo_nome, "sBANCA INTESA");
  EXPECT_EQ(r.saldo_iniziale, 1000);
  // Computed from the opening balance and the totals: 1000 + 300 - 120.5 = 1179.5.
  EXPECT_EQ(r.saldo_finale, 1179.5);
  EXPECT_EQ(r.progressivo_dare, 300);
  EXPECT_TRUE(registro().contains("Variata voce del piano dei conti 00051 Banca Intesa / BANCA INTESA"));
}

TEST_F(Variazione, RenameRules) {
  struct Caso {
    const char* nuova;
    int risposta;
    EsitoVariazione esito;
    const char* messaggio;  // the last message shown
    const char* nome;       // the stored name afterwards
  };
  // The order matters: all cases act on the same account and only the last one renames it. Blanks
  // around the new name are dropped before it is compared or stored, so " Iva vendite  " counts as
  // a duplicate. A duplicate or empty name is refused before any question is asked.
  const Caso casi[] = {
      {"Rossi Mario", RISPOSTA_SI, EsitoVariazione::DescrizioneEsistente, "Descrizione già registrata", "Banca Intesa"},
      {" Iva vendite  ", RISPOSTA_SI, EsitoVariazione::DescrizioneEsistente, "Descrizione già registrata",
       "Banca Intesa"},
      {"   ", RISPOSTA_SI, EsitoVariazione::DescrizioneVuota, "Non è stata inserita la descrizione", "Banca Intesa"},
      {"Banca Popolare", RISPOSTA_NO, EsitoVariazione::NonConfermata, "La descrizione è stata cambiata.",
       "Banca Intesa"},
      {" Banca Popolare ", RISPOSTA_SI, EsitoVariazione::Registrata, "La descrizione è stata cambiata.",
       "Banca Popolare"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nuova);
    msg.mostrati.clear();
    msg.rispondi(c.risposta);
    const ContoCaricato caricato = carica_conto_variazione(leggi_conto("00051").ragione_sociale);
    EXPECT_EQ(registra_variazione(caricato, caricato.descrizione, c.nuova, 0), c.esito);
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_TRUE(msg.mostrati.back().testo.startsWith(QString::fromUtf8(c.messaggio)));
    EXPECT_EQ(leggi_conto("00051").ragione_sociale, c.nome);
    // The refused cases never use their reply; left in the queue, it would answer the next case's
    // question.
    msg.risposte.clear();
  }
  EXPECT_EQ(msg.mostrati.back().stile, 292);
  // Five attempts, one log line: refused and unconfirmed changes are not logged.
  EXPECT_EQ(registro().count("Variata voce"), 1);
}

TEST_F(Variazione, ActsOnlyOnTheLoadedAccountAndKeepsPartyKeysInStep) {
  // Nothing loaded, or a name that was not found: nothing written.
  EXPECT_EQ(registra_variazione(ContoCaricato{}, "", "Altro", 0), EsitoVariazione::NessunConto);
  const ContoCaricato mancante = carica_conto_variazione("Nessuno");
  EXPECT_FALSE(mancante.trovato);
  // The outcome comes from the failed load: no other account is touched, although the new name is
  // valid.
  EXPECT_EQ(registra_variazione(mancante, "Nessuno", "Altro", 0), EsitoVariazione::NessunConto);
  EXPECT_EQ(leggi_conto("00051").ragione_sociale, "Banca Intesa");
  EXPECT_EQ(leggi_conto("00052").ragione_sociale, "Rossi Mario");

  // A real change of name asks for confirmation, so the reply must be ready before the call.
  msg.rispondi(RISPOSTA_SI);
  const ContoCaricato cliente = carica_conto_variazione("Rossi Mario");
  ASSERT_EQ(registra_variazione(cliente, "Rossi Mario", "Rossi Mario srl", 0), EsitoVariazione::Registrata);
  const RecPianoConti r = leggi_conto("00052");
  EXPECT_EQ(r.chiave_tipo_nome, "cRossi Mario srl");
  EXPECT_EQ(r.chiave_gruppo_nome, "cfRossi Mario srl");
  RecPianoConti trovato;
  // Finding the record through key 58 by its new name shows that the index moved too, not just the
  // text in the record.
  EXPECT_EQ(leggi(han_pc, 58, vmx::GET_UGUALE, "cRossi Mario srl", trovato), vmx::OK);
}

// The warning comes while the account is being loaded, before anything is changed. In the second
// case the text ends right after the colon, with no name following.
TEST_F(Variazione, PredefinedAccountsWarnWithTheirOriginalName) {
  const struct {
    const char* nome;
    const char* fine;
  } casi[] = {{"Iva vendite", "L'impostazione originaria è: Iva vendite"},
              {"Iva ad esigibilità differita", "L'impostazione originaria è: "}};
  for (const auto& c : casi) {
    msg.mostrati.clear();
    const ContoCaricato k = carica_conto_variazione(QString::fromUtf8(c.nome));
    EXPECT_TRUE(k.trovato);
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_TRUE(msg.mostrati[0].testo.endsWith(QString::fromUtf8(c.fine))) << msg.mostrati[0].testo.toStdString();
    EXPECT_EQ(msg.mostrati[0].titolo, "ATTENZIONE");
  }
  EXPECT_EQ(nome_predefinito("00022"), "Crediti clienti ric. bancarie");
  // The range of predefined codes ends here: 00049 belongs to it, 00050 does not.
  EXPECT_TRUE(conto_predefinito("00049"));
  EXPECT_FALSE(conto_predefinito("00050"));
}

TEST_F(Variazione, AFailedRewriteIsReportedAndLogsNoChange) {
  const ContoCaricato c = carica_conto_variazione("Banca Intesa");
  // Armed after the load, so the rewrite is what fails. The name stays the same, so no question
  // comes first and the message checked below can only report the failure.
  vmx::guasto_simulato("VmxPut", "pc", vmx::DISCO);
  EXPECT_EQ(registra_variazione(c, "Banca Intesa", "Banca Intesa", 5), EsitoVariazione::NonRegistrata);
  EXPECT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(leggi_conto("00051").saldo_iniziale, 0);
  EXPECT_FALSE(registro().contains("Variata voce"));
}

TEST_F(Variazione, ViewShowsBalancesAndPlaceInTheChart) {
  const VistaConto s = vista_conto("Banca Intesa");
  ASSERT_TRUE(s.trovato);
  EXPECT_EQ(s.progressivo_dare, "300,00");
  EXPECT_EQ(s.progressivo_avere, "120,50");
  // Recomputing would give 300 - 120.5 = 179,50.
  EXPECT_EQ(s.saldo_finale, "0,00");  // as stored, not recomputed
  EXPECT_EQ(s.mastro, "Crediti");
  EXPECT_EQ(s.conto, "Crediti clienti");
  EXPECT_TRUE(s.mostra_conto);

  const VistaConto m = vista_conto("Ricavi");
  // For this account the nature stands where the name of a mastro would be, and the conto is
  // hidden.
  EXPECT_EQ(m.mastro, "economico");
  EXPECT_FALSE(m.mostra_conto);
  const VistaConto cc = vista_conto("Imposta Valore Aggiunto");
  EXPECT_EQ(cc.mastro, "Debiti");
  EXPECT_FALSE(cc.mostra_conto);
  EXPECT_FALSE(vista_conto("Nessuno").trovato);
  // An empty name is answered as not found, like an unknown one.
  EXPECT_FALSE(vista_conto("").trovato);
}

}  // namespace
}  // namespace tarvo::test
