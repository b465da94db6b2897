#include <cmath>

#include "ambiente.h"
#include "core/base/valuta.h"
#include "core/servizi/saldi.h"

namespace tarvo {
namespace {

using test::ArchiviServizi;

class Saldi : public ArchiviServizi {
 protected:
  void SetUp() override {
    ArchiviServizi::SetUp();
    conto_piano(QStringLiteral("00001"), QStringLiteral("m"), QStringLiteral("00001"), QString(), 1000);
    conto_piano(QStringLiteral("00005"), QStringLiteral("cc"), QStringLiteral("00001"), QStringLiteral("00005"), 400);
    conto_piano(QStringLiteral("00100"), QStringLiteral("c"), QStringLiteral("00001"), QStringLiteral("00005"), 50);
  }
  void conto_piano(const QString& codice, const QString& tipo, const QString& mastro, const QString& conto,
                   double iniziale) {
    RecPianoConti r;
    r.ragione_sociale = QStringLiteral("Conto ") + codice;
    r.tipo_conto = tipo;
    r.codice_mastro = mastro;
    r.codice_conto = conto;
    r.saldo_iniziale = iniziale;
    r.saldo_finale = iniziale;
    metti(han_pc, codice, r);
  }
  static RecPianoConti conto(const QString& codice) {
    RecPianoConti r;
    EXPECT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, codice, r), vmx::OK) << codice.toStdString();
    return r;
  }
  static void posta(const QString& codice, double dare, double avere) {
    conto_movimento = codice;
    importo_dare = dare;
    importo_avere = avere;
    aggiorna_saldi_conto();
  }
  // Debit and credit totals of the three records, in fixed point.
  static std::vector<std::pair<Valuta, Valuta>> totali() {
    std::vector<std::pair<Valuta, Valuta>> t;
    for (const char* c : {"00001", "00005", "00100"}) {
      const RecPianoConti r = conto(QString::fromLatin1(c));
      t.push_back({Valuta::da_double(r.progressivo_dare), Valuta::da_double(r.progressivo_avere)});
    }
    return t;
  }
  static void identita_vale() {
    for (const char* c : {"00001", "00005", "00100"}) {
      const RecPianoConti r = conto(QString::fromLatin1(c));
      EXPECT_EQ(Valuta::da_double(r.saldo_finale),
                Valuta::da_double(r.saldo_iniziale) + Valuta::da_double(r.progressivo_dare) -
                    Valuta::da_double(r.progressivo_avere))
          << c;
    }
  }
};

TEST_F(Saldi, APostingMovesTheAccountAndBothParentsAndItsReversalRestoresThem) {
  posta(QStringLiteral("00100"), 100.00, 0);
  EXPECT_EQ(stato_archivio, 0);
  struct { const char* codice; double dare, finale; } attesi[] = {
      {"00001", 100, 1100}, {"00005", 100, 500}, {"00100", 100, 150}};
  for (const auto& a : attesi) {
    const RecPianoConti r = conto(QString::fromLatin1(a.codice));
    EXPECT_DOUBLE_EQ(r.progressivo_dare, a.dare) << a.codice;
    EXPECT_DOUBLE_EQ(r.saldo_finale, a.finale) << a.codice;
  }
  identita_vale();

  // Both sides in one call, then a series of odd amounts, then every one
  // reversed: back to zero to the cent, the identity after every step.
  const double importi[][2] = {{12.34, 0.01}, {0.1, 0.2}, {99999.99, 0}, {0, 1234.56}, {0.03, 0.07}};
  for (const auto& i : importi) {
    posta(QStringLiteral("00100"), i[0], i[1]);
    identita_vale();
  }
  for (const auto& i : importi) {
    posta(QStringLiteral("00100"), -i[0], -i[1]);
    identita_vale();
  }
  posta(QStringLiteral("00100"), -100.00, 0);
  for (const auto& [dare, avere] : totali()) {
    EXPECT_EQ(dare, Valuta());
    EXPECT_EQ(avere, Valuta());
  }
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(Saldi, ParentsThatAreTheAccountItselfAreNotCountedTwice) {
  posta(QStringLiteral("00005"), 10, 0);  // a conto: its own conto parent
  posta(QStringLiteral("00001"), 0, 3);   // a mastro: its own mastro, no conto
  EXPECT_EQ(stato_archivio, 0);
  EXPECT_DOUBLE_EQ(conto(QStringLiteral("00005")).progressivo_dare, 10);
  EXPECT_DOUBLE_EQ(conto(QStringLiteral("00001")).progressivo_dare, 10);
  EXPECT_DOUBLE_EQ(conto(QStringLiteral("00001")).progressivo_avere, 3);
  EXPECT_DOUBLE_EQ(conto(QStringLiteral("00100")).progressivo_dare, 0);
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(Saldi, FailuresPostNothingOrEverything) {
  // An account that does not exist: nothing anywhere, the read reported.
  posta(QStringLiteral("00999"), 100, 0);
  EXPECT_EQ(stato_archivio, vmx::NON_TROVATO);
  for (const auto& [dare, avere] : totali()) EXPECT_EQ(dare, Valuta());

  // The account itself cannot be read after an earlier posting left another
  // record in the buffers: its parents are not touched either.
  posta(QStringLiteral("00005"), 0, 0);
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("pc"), vmx::DISCO);
  posta(QStringLiteral("00100"), 100, 0);
  EXPECT_EQ(stato_archivio, vmx::DISCO);
  for (const auto& [dare, avere] : totali()) EXPECT_EQ(dare, Valuta());

  // The rewrite of the second parent fails: the first two are undone too.
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("pc"), vmx::DISCO, 2);
  posta(QStringLiteral("00100"), 100, 0);
  EXPECT_EQ(stato_archivio, vmx::DISCO);
  for (const auto& [dare, avere] : totali()) EXPECT_EQ(dare, Valuta());

  // A parent locked elsewhere past the wait: nothing posted.
  vmx::Handle altro = 0;
  apri(1, altro);
  ASSERT_EQ(vmx::VmxLock(altro, QStringLiteral("00005")), vmx::OK);
  msg.mostrati.clear();
  posta(QStringLiteral("00100"), 100, 0);
  EXPECT_EQ(stato_archivio, vmx::BLOCCATO);
  for (const auto& [dare, avere] : totali()) EXPECT_EQ(dare, Valuta());
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_TRUE(msg.mostrati[0].testo.contains(QStringLiteral("piano conti")));
  vmx::VmxUnlock(altro, QStringLiteral("00005"));

  // A parent that is missing is reported and passed over; the rest posts.
  conto_piano(QStringLiteral("00200"), QStringLiteral("c"), QStringLiteral("00001"), QStringLiteral("00077"), 0);
  posta(QStringLiteral("00200"), 5, 0);
  EXPECT_DOUBLE_EQ(conto(QStringLiteral("00200")).progressivo_dare, 5);
  EXPECT_DOUBLE_EQ(conto(QStringLiteral("00001")).progressivo_dare, 5);
}

TEST_F(Saldi, FailuresAreReportedWithThePositionOfTheirLevel) {
  struct { const char* operazione; int dopo; const char* atteso; } casi[] = {
      {"VmxGet", 0, "Operazione: lettura dati Archivio: piano conti Posizione:  10"},
      {"VmxPut", 0, "Operazione: registrazione dati Archivio: piano conti Posizione:  11"},
      {"VmxGet", 1, "Operazione: lettura dati Archivio: piano conti Posizione:  13"},
      {"VmxPut", 1, "Operazione: registrazione dati Archivio: piano conti Posizione:  14"},
      {"VmxGet", 2, "Operazione: lettura dati Archivio: piano conti Posizione:  16"},
      {"VmxPut", 2, "Operazione: registrazione dati Archivio: piano conti Posizione:  17"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.atteso);
    riga_log.clear();
    vmx::guasto_simulato(QString::fromLatin1(c.operazione), QStringLiteral("pc"), vmx::DISCO, c.dopo);
    posta(QStringLiteral("00100"), 1, 0);
    EXPECT_TRUE(riga_log.endsWith(QString::fromLatin1(c.atteso))) << riga_log.toStdString();
  }
}

// At large magnitudes a double total drifts from its lines; kept in cents
// it stays their exact sum, and a total past what the field holds is refused.
TEST_F(Saldi, TotalsStayTheExactSumOfTheirLinesAtLargeMagnitudes) {
  RecPianoConti r = conto(QStringLiteral("00100"));
  r.progressivo_dare = 9000000000000.0;  // nine thousand billion already posted
  metti(han_pc, QStringLiteral("00100"), r);
  for (int i = 0; i < 7; ++i) posta(QStringLiteral("00100"), 0.01, 0.07);
  posta(QStringLiteral("00100"), 99999999999.99, 0);
  EXPECT_EQ(stato_archivio, 0);
  const RecPianoConti dopo = conto(QStringLiteral("00100"));
  // 9,000,000,000,000 + 7 x 0.01 + 99,999,999,999.99 in debit, 7 x 0.07 in
  // credit, 50 opening: exact to the cent (in ten-thousandths).
  EXPECT_EQ(Valuta::da_double(dopo.progressivo_dare).al_centesimo().unita(), 91000000000000600);
  EXPECT_EQ(Valuta::da_double(dopo.progressivo_avere).al_centesimo().unita(), 4900);
  EXPECT_EQ(Valuta::da_double(dopo.saldo_finale).al_centesimo().unita(), 91000000000495700);

  // Past the range of a total, and amounts that are not numbers: refused,
  // reported, nothing posted on any level.
  const auto prima = totali();
  const double rifiutati[][2] = {{1e13, 0}, {NAN, 0}, {0, INFINITY}, {-1e300, 0}};
  for (const auto& i : rifiutati) {
    msg.mostrati.clear();
    posta(QStringLiteral("00100"), i[0], i[1]);
    EXPECT_EQ(stato_archivio, vmx::IMPORTO_ERRATO) << i[0] << " " << i[1];
    EXPECT_EQ(totali(), prima);
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("IMPORTO NON VALIDO O FUORI DAI LIMITI"));
  }
}

TEST_F(Saldi, BalanceFromTheTotals) {
  pc_lettura.saldo_iniziale = 50.00;
  pc_lettura.progressivo_dare = 30.00;
  pc_lettura.progressivo_avere = 100.00;
  calcola_saldo_conto();
  EXPECT_DOUBLE_EQ(pc_lettura.saldo_finale, -20.00);
}

}  // namespace
}  // namespace tarvo
