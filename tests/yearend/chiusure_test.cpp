/*
 * Runs registra_chiusura on a small chart of accounts and reads back the journal lines, balances,
 * counter and year state it leaves. An account with a balance gives two lines, one on the account
 * itself and one of the same amount on the opposite side of the transit account. The year state
 * then marks the operation as done, which blocks a repeat until annulla_registrazione takes the
 * entry back. Refused input and simulated archive failures are checked against a snapshot of the
 * whole year, and the opening entry is tested in a 2026 made by apri_anno_nuovo.
 */
#include "ambiente_fine_anno.h"
#include "journal/annullamento.h"
#include "yearend/apertura_anno.h"
#include "yearend/chiusure.h"

namespace tarvo::test {
namespace {

class Chiusure : public FineAnno {
 protected:
  // The three amounts given to conto are opening balance, debit and credit, so Affitti stands at
  // 100, Bolli at -20 and Cancelleria at 5.5. Banca is of kind "p" and must stay out of an income
  // statement closing. With the counter at 40, the first journal line written gets 41.
  void SetUp() override {
    FineAnno::SetUp();
    conto("00100", "Profitti e perdite", "s", "e", 0, 0, 0, "00004", "00010");
    conto("00101", "Affitti", "s", "e", 0, 100, 0, "00004", "00010");
    conto("00102", "Bolli", "s", "e", 0, 0, 20, "00004", "00010");
    conto("00103", "Cancelleria", "s", "e", 0, 5.5, 0, "00004", "00010");
    conto("00104", "Banca", "s", "p", 0, 300, 0);
    imposta_contatore("mc", 40);
  }
  // The date falls inside working year 2025, and the number is given as typed, without its leading
  // zeros.
  static DatiChiusura dati(const QString& transito, const QString& numero = "45") {
    return {"31/12/2025", numero, transito};
  }
};

TEST_F(Chiusure, IncomeStatementClosingWritesPairsInNameOrder) {
  ASSERT_EQ(registra_chiusura(TipoChiusura::ContiEconomici, dati("Profitti e perdite")), EsitoChiusura::Registrata);
  const auto righe = righe_giornale("2025");
  ASSERT_EQ(righe.size(), 6u);
  struct Attesa {
    const char* conto;
    double dare, avere;
    const char* descrizione;
  };
  // A debit balance is closed by a credit and the reverse: Affitti at 100 gets 100 in avere, Bolli
  // at -20 gets 20 in dare. The transit line that follows mirrors the amount and carries the name
  // of the closed account as its description.
  const Attesa attese[] = {
      {"00101", 0, 100, "Chiusura a profitti e perdite"}, {"00100", 100, 0, "Affitti"},
      {"00102", 20, 0, "Chiusura a profitti e perdite"},  {"00100", 0, 20, "Bolli"},
      {"00103", 0, 5.5, "Chiusura a profitti e perdite"}, {"00100", 5.5, 0, "Cancelleria"},
  };
  for (size_t i = 0; i < righe.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& [chiave, r] = righe[i];
    // Each line takes its own key from the counter, 41 to 46, while all six share the registration
    // number 41, that of the first line.
    EXPECT_EQ(chiave, chiave_otto_cifre(int32_t(41 + i)));
    EXPECT_EQ(r.codice_conto, attese[i].conto);
    EXPECT_EQ(r.dare, attese[i].dare);
    EXPECT_EQ(r.avere, attese[i].avere);
    EXPECT_EQ(r.descrizione, attese[i].descrizione);
    EXPECT_EQ(r.numero_registrazione, "41");
    EXPECT_EQ(r.numero_documento, "000045");
    EXPECT_EQ(r.data_registrazione, "20251231");
    EXPECT_EQ(r.data_documento, "20251231");
    EXPECT_EQ(r.tipo_movimento, "ce");
    EXPECT_EQ(r.chiave_giornale, "20251231000045");
    EXPECT_EQ(r.chiave_conto_data, QString(attese[i].conto) + "20251231");
    // Only the transit lines, at odd positions, carry this key: account 00100, then the date, then
    // the six-digit document number.
    EXPECT_EQ(r.chiave_partita, i % 2 ? QString("0010020251231000045") : QString());
    EXPECT_TRUE(r.registro_iva.isEmpty());
    EXPECT_EQ(r.iva_sospesa, 0);
  }
  EXPECT_EQ(contatore("mc").valore, 46);
  for (const char* c : {"00101", "00102", "00103"}) EXPECT_EQ(leggi_conto(c).saldo_finale, 0) << c;
  // The transit account collects what the others lose: 100 - 20 + 5.5 = 85.5.
  EXPECT_EQ(leggi_conto("00100").saldo_finale, 85.5);
  EXPECT_EQ(leggi_conto("00104").saldo_finale, 300);
  EXPECT_EQ(stato_esercizio().chiusura_economici, "n");
  EXPECT_TRUE(stato_esercizio().chiusura_patrimoniali.isEmpty());
  EXPECT_TRUE(mostrato("L'operazione successiva è la registrazione dell'articolo: Profitti e perdite a "
                       "utile/perdita d'esercizio"));

  // Once only, until the journal review cancels it.
  const Istantanea prima = istantanea("2025");
  msg.mostrati.clear();
  EXPECT_EQ(registra_chiusura(TipoChiusura::ContiEconomici, dati("Profitti e perdite")), EsitoChiusura::GiaEffettuata);
  EXPECT_TRUE(mostrato("Operazione già effettuata"));
  EXPECT_EQ(istantanea("2025"), prima);
  msg.rispondi(RISPOSTA_SI);
  ASSERT_TRUE(annulla_registrazione("41"));
  EXPECT_EQ(leggi_conto("00101").saldo_finale, 100);
  EXPECT_EQ(leggi_conto("00100").saldo_finale, 0);
  EXPECT_TRUE(stato_esercizio().chiusura_economici.isEmpty());
}

TEST_F(Chiusure, BalancesRoundToTheCentAndZeroIsLeftOut) {
  struct Caso {
    double saldo;
    int righe;
    double importo;
  };
  // Half a cent rounds up to 0.01 and gives a pair, 0.004 rounds to zero and gives none. The sign
  // does not matter to the amount: -0.006 also gives 0.01, on the other side.
  for (const Caso& c : {Caso{0.004, 0, 0}, Caso{0.005, 2, 0.01}, Caso{-0.006, 2, 0.01}, Caso{0, 0, 0}}) {
    SCOPED_TRACE(c.saldo);
    // The accounts are set again for each row because a posted closing has moved their balances.
    conto("00100", "Profitti e perdite", "s", "e", 0, 0, 0, "00004", "00010");
    conto("00101", "Affitti", "s", "e", 0, c.saldo, 0, "00004", "00010");
    conto("00102", "Bolli", "s", "e", 0, 0, 0, "00004", "00010");
    conto("00103", "Cancelleria", "s", "e", 0, 0, 0, "00004", "00010");
    // Lines of earlier rows stay in the journal, so each row counts from here.
    const size_t prima = righe_giornale("2025").size();
    const EsitoChiusura e = registra_chiusura(TipoChiusura::ContiEconomici, dati("Profitti e perdite"));
    const auto righe = righe_giornale("2025");
    ASSERT_EQ(righe.size() - prima, size_t(c.righe));
    if (c.righe == 0) {
      EXPECT_EQ(e, EsitoChiusura::NessunConto);
      EXPECT_TRUE(stato_esercizio().chiusura_economici.isEmpty());
      continue;
    }
    EXPECT_EQ(e, EsitoChiusura::Registrata);
    // One side of the line is zero, so the sum gives the amount whichever side it was posted on.
    EXPECT_EQ(righe[prima].second.dare + righe[prima].second.avere, c.importo);
    // Without clearing the mark, the next row would be answered GiaEffettuata instead of being
    // calculated.
    RecStatoEsercizio s = stato_esercizio();
    s.chiusura_economici.clear();
    imposta_stato(s);
  }
}

TEST_F(Chiusure, InputIsCheckedBeforeAnythingIsWritten) {
  const Istantanea prima = istantanea("2025");
  struct Caso {
    DatiChiusura dati;
    EsitoChiusura esito;
  };
  // A document number that is not all digits, or is longer than six, gives the same result as a
  // wrong account. The dates are one left incomplete, one outside the working year and one that
  // does not exist.
  const Caso casi[] = {
      {dati(""), EsitoChiusura::TransitorioErrato},
      {dati("Nessuno"), EsitoChiusura::TransitorioErrato},
      {dati("Costi"), EsitoChiusura::TransitorioErrato},  // a mastro
      {dati("Profitti e perdite", "12a"), EsitoChiusura::TransitorioErrato},
      {dati("Profitti e perdite", "1234567"), EsitoChiusura::TransitorioErrato},
      {{"__/__/2025", "1", "Profitti e perdite"}, EsitoChiusura::DataErrata},
      {{"31/12/2024", "1", "Profitti e perdite"}, EsitoChiusura::DataErrata},
      {{"31/02/2025", "1", "Profitti e perdite"}, EsitoChiusura::DataErrata},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.dati.conto_transitorio.toStdString() + " " + c.dati.data_registrazione.toStdString());
    // Reset for each row, so that a beep from an earlier row cannot satisfy the check.
    msg.beeps = 0;
    EXPECT_EQ(registra_chiusura(TipoChiusura::ContiEconomici, c.dati), c.esito);
    EXPECT_GE(msg.beeps, 1);
  }
  EXPECT_EQ(istantanea("2025"), prima);
}

TEST_F(Chiusure, AFailureAtAnyStepLeavesNothing) {
  const Istantanea prima = istantanea("2025");
  struct Guasto {
    const char* operazione;
    const char* tabella;
    int dopo;
  };
  // The rows hit the journal, the counters, the accounts and the year state, and also the start
  // and the commit of the transaction. Those with a count above zero fail part way, when some
  // writes have already been made and must be undone.
  const Guasto guasti[] = {
      {"VmxPut", "mc", 0}, {"VmxPut", "mc", 3}, {"VmxPut", "pr", 0}, {"VmxGet", "pr", 0},
      {"VmxPut", "pc", 0}, {"VmxPut", "pc", 5}, {"VmxPut", "ct", 0}, {"VmxGet", "pc", 2},
      {"Transazione", "", 0}, {"commit", "", 0},
  };
  for (const Guasto& g : guasti) {
    SCOPED_TRACE(std::string(g.operazione) + " " + g.tabella + " " + std::to_string(g.dopo));
    msg.mostrati.clear();
    vmx::guasto_simulato(g.operazione, g.tabella, vmx::DISCO, g.dopo);
    EXPECT_EQ(registra_chiusura(TipoChiusura::ContiEconomici, dati("Profitti e perdite")), EsitoChiusura::Fallita);
    // The fault is removed before the snapshot is read, since those reads use the same archives.
    vmx::nessun_guasto();
    EXPECT_TRUE(mostrato("Operazione non effettuata"));
    EXPECT_EQ(istantanea("2025"), prima);
  }
  // The same input now succeeds, so the failures came from the faults alone and none of them left
  // the closing marked as done.
  EXPECT_EQ(registra_chiusura(TipoChiusura::ContiEconomici, dati("Profitti e perdite")), EsitoChiusura::Registrata);
}

TEST_F(Chiusure, OpeningEntryPostsOnlyTheTransitLines) {
  conto("00105", "Bilancio apertura", "s", "p", 0, 0, 0);
  conto("00106", "Fornitore", "f", "p", 0, 0, 250, "00002", "00006");
  ASSERT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
  scegli("2026");
  imposta_contatore("mc", 10);
  // Taken after the year is opened and before anything is posted, as the state the cancellation
  // must restore.
  const Istantanea prima = istantanea("2026", {"pc", "ct"});
  // The date must be typed.
  EXPECT_EQ(registra_chiusura(TipoChiusura::BilancioApertura, {"__/__/2026", "", "Bilancio apertura"}),
            EsitoChiusura::DataErrata);
  ASSERT_EQ(registra_chiusura(TipoChiusura::BilancioApertura, {"01/01/2026", "", "Bilancio apertura"}),
            EsitoChiusura::Registrata);
  const auto righe = righe_giornale("2026");
  ASSERT_EQ(righe.size(), 4u);
  // Banca 300 debit, Fornitore 250 credit, in name order.
  EXPECT_EQ(righe[0].second.codice_conto, "00104");
  EXPECT_EQ(righe[0].second.dare, 300);
  EXPECT_EQ(righe[1].second.avere, 300);
  EXPECT_EQ(righe[2].second.codice_conto, "00106");
  EXPECT_EQ(righe[2].second.avere, 250);
  EXPECT_EQ(righe[3].second.dare, 250);
  EXPECT_EQ(righe[3].second.descrizione, "Fornitore");
  EXPECT_EQ(righe[0].second.descrizione, "Bilancio apertura");
  EXPECT_EQ(righe[0].second.numero_documento, "000000");
  EXPECT_EQ(righe[0].second.tipo_movimento, "ap");
  // The accounts keep their opening balance once; the transit account holds the pairs.
  EXPECT_EQ(leggi_conto("00104").progressivo_dare, 0);
  // The 300 is the carried opening balance alone; if the journal's debit were added to the account
  // as well, it would show 600.
  EXPECT_EQ(leggi_conto("00104").saldo_finale, 300);
  EXPECT_EQ(leggi_conto("00106").saldo_finale, -250);
  EXPECT_EQ(leggi_conto("00105").progressivo_avere, 300);
  EXPECT_EQ(leggi_conto("00105").progressivo_dare, 250);
  EXPECT_EQ(stato_esercizio().apertura_patrimoniali, "n");
  EXPECT_EQ(stato_esercizio().data_apertura, "20260101");

  // The journal review's cancellation takes back exactly what was posted.
  msg.rispondi(RISPOSTA_SI);
  // The counter was set to 10, so the entry's first line, and with it the registration, is number
  // 11.
  ASSERT_TRUE(annulla_registrazione("11"));
  EXPECT_EQ(istantanea("2026", {"pc", "ct"}), prima);
}

}  // namespace
}  // namespace tarvo::test
