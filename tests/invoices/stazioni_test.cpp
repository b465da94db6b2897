// Two stations register and revise invoices on one company at once, each in
// a process of its own: no registration waits into a timeout, each is whole,
// and the totals are right to the cent.
#include <QMap>
#include <QProcess>
#include <memory>
#include <vector>

#include "ambiente.h"
#include "core/base/valuta.h"

namespace tarvo::fatture {
namespace {

using test::ArchiviFatture;

class Stazioni : public ArchiviFatture {
 protected:
  void SetUp() override {
    ArchiviFatture::SetUp();
    crea(51);  // the company's database as company creation leaves it
  }
};

TEST_F(Stazioni, RegisteringAndRevisingAtOnceNeverWaitsIntoATimeout) {
  constexpr int PER_STAZIONE = 6;  // a purchase and a sale each, both revised
  constexpr int STAZIONI = 2;
  std::vector<std::unique_ptr<QProcess>> stazioni;
  for (int i = 1; i <= STAZIONI; ++i) {
    stazioni.push_back(std::make_unique<QProcess>());
    stazioni.back()->start(STAZIONE, {dir_dati, QString::number(i), QString::number(PER_STAZIONE)});
  }
  for (auto& p : stazioni) {
    ASSERT_TRUE(p->waitForFinished(180000));
    ASSERT_EQ(p->exitCode(), 0);
    const QByteArray errori = p->readAllStandardError();
    const QByteArray uscita = p->readAllStandardOutput();
    const QList<QByteArray> esito = uscita.trimmed().split(' ');
    ASSERT_EQ(esito.size(), 5) << errori.toStdString();
    EXPECT_EQ(esito[1].toInt(), 4 * PER_STAZIONE) << errori.toStdString();
    EXPECT_EQ(esito[2].toInt(), 0) << errori.toStdString();
    EXPECT_EQ(esito[4].toInt(), 0) << errori.toStdString();  // no message: no lock or turn given up
  }

  // Only the revised registrations are left, each of its three lines,
  // balanced, the party's line first.
  const int fatture = STAZIONI * PER_STAZIONE * 2;
  QMap<QString, std::vector<RecMovContabili>> registrazioni;
  for (const RecMovContabili& r : tutti<RecMovContabili>(8)) registrazioni[r.numero_registrazione].push_back(r);
  EXPECT_EQ(registrazioni.size(), fatture);
  for (auto it = registrazioni.cbegin(); it != registrazioni.cend(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    ASSERT_EQ(it->size(), 3u);
    Valuta dare, avere;
    for (const RecMovContabili& r : *it) {
      dare += Valuta::da_double(r.dare);
      avere += Valuta::da_double(r.avere);
    }
    EXPECT_EQ(dare, avere);
    EXPECT_EQ(dare, Valuta::da_double(122));
    EXPECT_TRUE(it->front().codice_conto == QLatin1String("00100") || it->front().codice_conto == QLatin1String("00102"));
  }
  EXPECT_EQ(tutti<RecIvaAcquisti>(6).size(), size_t(fatture / 2));
  EXPECT_EQ(tutti<RecIvaVendite>(5).size(), size_t(fatture / 2));
  EXPECT_EQ(tutti<RecScadFornitori>(19).size(), size_t(fatture / 2));
  EXPECT_EQ(tutti<RecScadClientiRd>(17).size(), size_t(fatture / 2));
  // Every number was given once: three journal lines, one register row and
  // one kept row for every registration, the undone ones included.
  EXPECT_EQ(contatore(QStringLiteral("mc")), 3 * 2 * fatture);
  EXPECT_EQ(contatore(QStringLiteral("ia")), fatture);
  EXPECT_EQ(contatore(QStringLiteral("iv")), fatture);
  EXPECT_EQ(contatore(QStringLiteral("dati")), 2 * fatture);
  EXPECT_EQ(contatore(QStringLiteral("prot1")), 1000 * STAZIONI + PER_STAZIONE - 1);

  // The totals, to the cent, on the accounts and their parents (the
  // customer sits under the suppliers' parents in this chart).
  struct Atteso {
    const char* conto;
    double dare, avere;
  } const attesi[] = {{"00100", 0, 122}, {"00050", 100, 0}, {"00011", 22, 0},    {"00102", 122, 0},
                      {"00051", 0, 100}, {"00012", 0, 22},  {"00006", 122, 122}, {"00003", 122, 122},
                      {"00002", 122, 122}};
  for (const Atteso& a : attesi) {
    SCOPED_TRACE(a.conto);
    const RecPianoConti c = leggi_conto(QString::fromLatin1(a.conto));
    EXPECT_EQ(Valuta::da_double(c.progressivo_dare), Valuta::da_double(a.dare * (fatture / 2)));
    EXPECT_EQ(Valuta::da_double(c.progressivo_avere), Valuta::da_double(a.avere * (fatture / 2)));
  }
  EXPECT_TRUE(libero(QStringLiteral("mc")));
  EXPECT_TRUE(libero(QStringLiteral("prot1")));
}

}  // namespace
}  // namespace tarvo::fatture
