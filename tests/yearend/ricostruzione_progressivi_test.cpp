/*
 * Checks the rebuild of account totals from the year's journal lines. One test works out the
 * expected figures by hand, one makes the rebuild fail at several points and expects every account
 * unchanged, and one compares it with the totals that normal posting built up. The comparisons
 * rest on figure(), which captures the totals and balances of the whole chart, so a test takes it
 * before and after a run and requires equality.
 */
#include <random>

#include "ambiente_fine_anno.h"
#include "journal/annullamento.h"
#include "yearend/apertura_anno.h"
#include "yearend/chiusure.h"
#include "yearend/ricostruzione_progressivi.h"

namespace tarvo::test {
namespace {

class Ricostruzione : public FineAnno {
 protected:
  // Totals and balance of every account, in the currency type.
  static std::map<QString, std::array<Valuta, 4>> figure() {
    // Amounts are turned into Valuta so that figures reached by different sums are compared as
    // currency and not as raw doubles.
    std::map<QString, std::array<Valuta, 4>> out;
    RecPianoConti r;
    QString k;
    // Moves ahead of the first record, so that the first read of the next one returns the first
    // account.
    vmx::VmxBOF(han_pc, 0);
    while (leggi_posizione(han_pc, 0, vmx::GET_SUCCESSIVO, r, &k) == vmx::OK)
      out[k] = {Valuta::da_double(r.saldo_iniziale), Valuta::da_double(r.progressivo_dare),
                Valuta::da_double(r.progressivo_avere), Valuta::da_double(r.saldo_finale)};
    return out;
  }
  // Posts through the same class that handles journal registrations, in its required order:
  // header, lines, commit. The totals it leaves are the reference for the rebuild.
  static void registra(const TestataGiornale& t, const std::vector<RigaGiornale>& righe) {
    RegistrazioneGiornale g;
    g.nuova(t);
    for (const RigaGiornale& r : righe) g.scrivi_riga(r);
    ASSERT_EQ(g.commit(), vmx::OK);
  }
  static TestataGiornale testata(const QString& data) {
    TestataGiornale t;
    t.tipo_movimento = "mg";
    t.data_registrazione = data;
    t.numero_documento = "000001";
    return t;
  }
  // Sets the flag that decides whether lines of type ap count in the totals.
  void imposta_apertura(bool fatta) {
    RecStatoEsercizio s = stato_esercizio();
    s.apertura_patrimoniali = fatta ? "n" : "";
    imposta_stato(s);
  }
};

TEST_F(Ricostruzione, TotalsComeFromTheYearsLinesOnThreeLevels) {
  conto("00400", "Mastro", "m", "p");
  conto("00401", "Conto", "cc", "p", 0, 0, 0, "00400");
  conto("00402", "Primo", "s", "p", 1000, 0, 0, "00400", "00401");
  conto("00403", "Secondo", "s", "p", -300, 0, 0, "00400", "00401");
  // Starts with totals of 999 and 1 but has no lines. The rebuild must bring them to 0 and the
  // balance back to the opening 40, which fails if only accounts met in the journal are rewritten.
  conto("00404", "Vuoto", "s", "p", 40, 999, 1, "00400", "00401");
  riga("00000001", "20250110", "00402", 200, 0);
  riga("00000002", "20250210", "00402", 0, 50);
  riga("00000003", "20250310", "00403", 100, 0);
  // Another year's lines (an open item carried in, a later date) count nothing.
  riga("00000004", "20241231", "00402", 7, 0, "0040220241231000001");
  riga("00000005", "20260101", "00403", 0, 9);
  // An account the chart lacks.
  riga("00000006", "20250410", "09999", 5, 0);
  riga("00000007", "20250411", "09999", 6, 0);
  // The opening entry's lines on the accounts, and its transit line.
  riga("00000008", "20250101", "00402", 1000, 0, {}, "ap");
  riga("00000009", "20250101", "00403", 0, 300, {}, "ap");

  struct Caso {
    bool apertura;
    double dare402, avere402, saldo402, dare403, avere403, saldo403;
  };
  // With the flag off, ap lines count: 00402 has 200 + 1000 = 1200 in debit and 50 in credit, so
  // 1000 + 1200 - 50 = 2150. With it on they are left out, as the opening balance already holds
  // them: 1000 + 200 - 50 = 1150. For 00403 the balances are -300 + 100 - 300 = -500 and -300 +
  // 100 = -200.
  for (const Caso& c : {Caso{false, 1200, 50, 2150, 100, 300, -500}, Caso{true, 200, 50, 1150, 100, 0, -200}}) {
    SCOPED_TRACE(c.apertura);
    imposta_apertura(c.apertura);
    msg.mostrati.clear();
    const RisultatoRicostruzioneConti r = ricostruisci_progressivi();
    ASSERT_TRUE(r.riuscita);
    // The lines on 09999, which is not in the chart, neither fail the rebuild nor raise a message.
    EXPECT_TRUE(msg.mostrati.empty());
    EXPECT_EQ(leggi_conto("00402").progressivo_dare, c.dare402);
    EXPECT_EQ(leggi_conto("00402").progressivo_avere, c.avere402);
    EXPECT_EQ(leggi_conto("00402").saldo_finale, c.saldo402);
    EXPECT_EQ(leggi_conto("00403").progressivo_dare, c.dare403);
    EXPECT_EQ(leggi_conto("00403").progressivo_avere, c.avere403);
    EXPECT_EQ(leggi_conto("00403").saldo_finale, c.saldo403);
    EXPECT_EQ(leggi_conto("00404").progressivo_dare, 0);
    EXPECT_EQ(leggi_conto("00404").saldo_finale, 40);
    // Both upper levels carry the sums of the accounts below them: 1300 and 350 with the flag off,
    // 300 and 50 with it on.
    for (const char* padre : {"00400", "00401"}) {
      EXPECT_EQ(leggi_conto(padre).progressivo_dare, c.dare402 + c.dare403) << padre;
      EXPECT_EQ(leggi_conto(padre).progressivo_avere, c.avere402 + c.avere403) << padre;
    }
    // Twice gives the same.
    const auto prima = figure();
    ASSERT_TRUE(ricostruisci_progressivi().riuscita);
    EXPECT_EQ(figure(), prima);
  }
}

TEST_F(Ricostruzione, AFailureLeavesEveryAccountAsItWas) {
  // The stored debit of 3 disagrees with the journal's 200, and 00403 has 3 with no line at all. A
  // rebuild that got through would change both, so unchanged figures prove that nothing was kept.
  conto("00402", "Primo", "s", "p", 1000, 3, 0);
  riga("00000001", "20250110", "00402", 200, 0);
  conto("00403", "Secondo", "s", "p", 0, 3, 0);
  const auto prima = figure();
  for (const char* g : {"VmxPut", "VmxGet", "commit", "Transazione"}) {
    SCOPED_TRACE(g);
    msg.mostrati.clear();
    // The write fault lets one account through and fails on the second, so the first must be
    // rolled back. The other faults strike at the first call.
    vmx::guasto_simulato(g, QString(g).startsWith("Vmx") ? "pc" : "", vmx::DISCO, QString(g) == "VmxPut" ? 1 : 0);
    EXPECT_FALSE(ricostruisci_progressivi().riuscita);
    vmx::nessun_guasto();
    EXPECT_TRUE(mostrato("Operazione non effettuata"));
    EXPECT_EQ(figure(), prima);
  }
  // The journal's walk failing in the middle: no total is rewritten from a part.
  for (const vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO, vmx::RECORD_ERRATO}) {
    SCOPED_TRACE(stato);
    msg.mostrati.clear();
    vmx::guasto_simulato("VmxGet", "mc", stato, 1);
    EXPECT_FALSE(ricostruisci_progressivi().riuscita);
    vmx::nessun_guasto();
    EXPECT_TRUE(mostrato("Operazione non effettuata"));
    EXPECT_EQ(figure(), prima);
  }
  // A line of the year that does not decode, broken past the fields the sums
  // read: a text where the deferred mark's number belongs.
  RecMovContabili m;
  m.data_registrazione = "20250120";
  m.codice_conto = "00402";
  m.dare = 10;
  m.chiave_giornale = "20250120000002";
  const QByteArray intero = codifica(m);
  vmx::RecordWriter coda;
  coda.testo("x");
  // The splice depends on the record's layout: the last five bytes must begin with the tag of a
  // 16-bit integer. If the record gains a field at the end, this check stops the test before it
  // breaks the wrong bytes.
  ASSERT_EQ(intero.right(5).front(), vmx::codifica::INTERO16);
  // Replaces the first three of those five bytes with the text field, without the writer's two
  // leading bytes, and keeps the last two. Everything before them stays valid, so only a full
  // decode notices the damage.
  const QByteArray rotto = intero.left(intero.size() - 5) + coda.dati().mid(2) + intero.right(2);
  apri_mov_contabili();
  // Written as raw bytes, since encoding a record could not produce this one.
  ASSERT_EQ(vmx::VmxPut(han_mc, "00000002", rotto, vmx::PUT_AGGIUNGI), vmx::OK);
  chiudi_mov_contabili();
  msg.mostrati.clear();
  EXPECT_FALSE(ricostruisci_progressivi().riuscita);
  EXPECT_TRUE(mostrato("Operazione non effettuata"));
  EXPECT_EQ(figure(), prima);
}

// Random registrations: the rebuild gives what posting line by line gave,
// before and after the opening entry, and cancelling the opening entry
// gives every balance back.
TEST_F(Ricostruzione, EqualsIncrementalPostingBeforeAndAfterTheOpeningEntry) {
  QStringList codici;
  // A fixed seed repeats the same sequence, so a failure can be reproduced.
  std::mt19937 caso(61);
  // Whole cents, from -5000.00 to 5000.00, so that sums are made on integers and divided by 100
  // only when passed on.
  std::uniform_int_distribution<int> centesimi(-500000, 500000);
  for (int i = 0; i < 12; ++i) {
    const QString codice = QString::number(500 + i).rightJustified(5, '0');
    const bool cliente = i % 4 == 3;
    conto(codice, "Conto " + QString::number(i), cliente ? "c" : "s", i % 3 == 0 ? "e" : "p",
          centesimi(caso) / 100.0, 0, 0, i % 2 ? "00001" : "00002", i % 2 ? "00005" : "00008");
    codici << codice;
  }
  // The account named by the opening entry further down. It is created before the new year is
  // opened so that 2026 has it too.
  conto("00600", "Bilancio apertura", "s", "p");
  ASSERT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
  scegli("2026");
  std::uniform_int_distribution<int> quale(0, int(codici.size()) - 1), giorno(1, 28), quanti(1, 3);
  for (int n = 0; n < 40; ++n) {
    std::vector<RigaGiornale> righe;
    int64_t totale = 0;
    const int k = quanti(caso);
    for (int j = 0; j < k; ++j) {
      // Adding 1 rules out a line of zero.
      const int64_t c = std::abs(centesimi(caso)) + 1;
      totale += c;
      righe.emplace_back(codici[quale(caso)], c / 100.0, 0, "d");
    }
    // One credit line for the sum of the debits keeps the registration balanced: debits of 12.50
    // and 3.00 give a credit of 15.50. The account is drawn again, so it may be one already
    // debited.
    righe.emplace_back(codici[quale(caso)], 0, totale / 100.0, "a");
    registra(testata(QString("202603%1").arg(giorno(caso), 2, 10, QChar('0'))), righe);
  }
  const auto incrementali = figure();
  ASSERT_TRUE(ricostruisci_progressivi().riuscita);
  EXPECT_EQ(figure(), incrementali);

  ASSERT_EQ(registra_chiusura(TipoChiusura::BilancioApertura, {"01/01/2026", "1", "Bilancio apertura"}),
            EsitoChiusura::Registrata);
  const auto dopo_apertura = figure();
  ASSERT_TRUE(ricostruisci_progressivi().riuscita);
  EXPECT_EQ(figure(), dopo_apertura);

  // The opening entry was the last thing posted, so the journal's last line gives its registration
  // number.
  const QString numero = righe_giornale("2026").back().second.numero_registrazione;
  msg.rispondi(RISPOSTA_SI);
  ASSERT_TRUE(annulla_registrazione(numero));
  // Compared before rebuilding again, so that the cancellation itself is shown to restore the
  // balances; the rebuild after it must then agree.
  EXPECT_EQ(figure(), incrementali);
  ASSERT_TRUE(ricostruisci_progressivi().riuscita);
  EXPECT_EQ(figure(), incrementali);
}

}  // namespace
}  // namespace tarvo::test
