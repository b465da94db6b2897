/*
 * Checks the update that carries the closing balances of the old year's balance-sheet accounts
 * into the opening balances of the new one. SetUp opens 2026 from 2025 and then makes the two
 * years differ, so that each account shows a separate outcome. The tests cover the figures
 * carried, the refusals once either year has gone too far, and failures, after which the new year
 * must equal its earlier snapshot.
 */
#include "ambiente_fine_anno.h"
#include "yearend/apertura_anno.h"
#include "yearend/saldi_iniziali.h"

namespace tarvo::test {
namespace {

class SaldiIniziali : public FineAnno {
 protected:
  // Accounts are written in 2025, copied by the opening, then altered on each side. Calling conto
  // again with a code already there replaces that account's figures.
  void SetUp() override {
    FineAnno::SetUp();
    conto("00101", "Ricavi", "s", "e", 0, 0, 500, "00003", "00009");
    conto("00104", "Banca", "s", "p", 0, 300, 0);
    conto("00105", "Debito", "s", "p", 0, 0, 1234.56);
    conto("00106", "Azzerato", "s", "p", 0, 0, 0);
    conto("00107", "Vecchio", "s", "p", 0, 40, 0);
    ASSERT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
    // Registered in the old year after the opening.
    conto("00104", "Banca", "s", "p", 0, 350, 0);
    scegli("2026");
    // Has movements of its own in 2026, which the update must keep while it sets the opening
    // balance.
    conto("00105", "Debito", "s", "p", -1234.56, 100, 10);
    conto("00106", "Azzerato", "s", "p", 999);
    elimina_conto("00107");
    conto("00108", "Nuovo", "s", "p", 77);
  }
};

TEST_F(SaldiIniziali, CarriesBalanceSheetClosingsWithTheirSign) {
  const RisultatoSaldiIniziali r = aggiorna_saldi_iniziali();
  ASSERT_EQ(r.esito, EsitoSaldiIniziali::Aggiornati);
  struct Caso {
    const char* codice;
    double iniziale, finale;
  };
  // 00101 is an income account, so its 500 is not carried. 00104 takes the later 350, not the 300
  // it had at the opening. 00105 closes at -1234.56 + 100 - 10 = -1144.56. 00106 drops from 999 to
  // the old year's 0, and 00108, unknown to 2025, keeps its 77.
  for (const Caso& c : {Caso{"00101", 0, 0}, Caso{"00104", 350, 350}, Caso{"00105", -1234.56, -1144.56},
                        Caso{"00106", 0, 0}, Caso{"00108", 77, 77}}) {
    SCOPED_TRACE(c.codice);
    EXPECT_DOUBLE_EQ(leggi_conto(c.codice).saldo_iniziale, c.iniziale);
    EXPECT_DOUBLE_EQ(leggi_conto(c.codice).saldo_finale, c.finale);
  }
  // Missing accounts are listed by description, not by code.
  EXPECT_EQ(r.mancanti, QStringList{"Vecchio"});
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo,
            "Il conto Vecchio non è registrato. Il saldo dovrà essere aggiornato manualmente.");
  EXPECT_EQ(msg.mostrati[0].stile, 64);
  EXPECT_EQ(msg.mostrati[0].titolo, "ATTENZIONE");
  // Again: the same.
  const Istantanea prima = istantanea("2026");
  EXPECT_EQ(aggiorna_saldi_iniziali().esito, EsitoSaldiIniziali::Aggiornati);
  EXPECT_EQ(istantanea("2026"), prima);
}

TEST_F(SaldiIniziali, RefusesOnceEitherSideOfTheYearEndIsDone) {
  RecStatoEsercizio s = stato_esercizio();
  s.apertura_patrimoniali = "n";
  imposta_stato(s);
  EXPECT_EQ(aggiorna_saldi_iniziali().esito, EsitoSaldiIniziali::AperturaGiaFatta);
  EXPECT_TRUE(mostrato("Operazione non effettuabile. Bilancio apertura già effettuato."));
  // The first mark is cleared so that the next refusal can come only from the old year's closing.
  s.apertura_patrimoniali.clear();
  imposta_stato(s);

  // The old year's balance-sheet closing set every closing balance to 0.
  scegli("2025");
  RecStatoEsercizio vecchio = stato_esercizio();
  vecchio.chiusura_patrimoniali = "n";
  imposta_stato(vecchio);
  scegli("2026");
  const Istantanea dopo = istantanea("2026");
  EXPECT_EQ(aggiorna_saldi_iniziali().esito, EsitoSaldiIniziali::ChiusuraGiaFatta);
  EXPECT_TRUE(mostrato(
      "Operazione non effettuabile. Chiusura conti patrimoniali dell'anno precedente già effettuata."));
  EXPECT_EQ(istantanea("2026"), dopo);
  // Still 999: an update that went ahead would have written 0.
  EXPECT_EQ(leggi_conto("00106").saldo_iniziale, 999);
}

TEST_F(SaldiIniziali, NoPreviousYearOrAFailureChangesNothing) {
  const Istantanea prima = istantanea("2026");
  for (const char* g : {"VmxPut", "VmxGet", "commit"}) {
    SCOPED_TRACE(g);
    msg.mostrati.clear();
    // On the account table one call succeeds before the fault, so a write fails with another
    // already made. For the commit, the next line sets the fault again to strike at once.
    vmx::guasto_simulato(g, "pc", vmx::DISCO, 1);
    if (QString(g) == "commit") vmx::guasto_simulato(g, "", vmx::DISCO, 0);
    EXPECT_EQ(aggiorna_saldi_iniziali().esito, EsitoSaldiIniziali::Fallita);
    vmx::nessun_guasto();
    EXPECT_TRUE(mostrato("Operazione non effettuata"));
    EXPECT_EQ(istantanea("2026"), prima);
  }
  // 2025 has no year before it.
  scegli("2025");
  const Istantanea primo = istantanea("2025");
  EXPECT_EQ(aggiorna_saldi_iniziali().esito, EsitoSaldiIniziali::AnnoPrecedenteAssente);
  EXPECT_TRUE(mostrato("Archivi anno precedente non presenti"));
  EXPECT_EQ(istantanea("2025"), primo);
}

}  // namespace
}  // namespace tarvo::test
