// Several stations register on one company at once, each in a process of its
// own: every registration goes through, no number is given twice and the
// totals equal what was posted.
#include <QProcess>
#include <memory>
#include <vector>

#include "ambiente.h"
#include "core/base/valuta.h"
#include "core/record/scadenze.h"

namespace tarvo {
namespace {

using test::ArchiviServizi;

class Stazioni : public ArchiviServizi {
 protected:
  void SetUp() override {
    ArchiviServizi::SetUp();
    apri(8, han_mc);
    ASSERT_EQ(QProcess::execute(STAZIONE, {dir_dati, "prepara"}), 0);
  }
  static RecPianoConti letto(const char* codice) {
    RecPianoConti r;
    EXPECT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, QString::fromLatin1(codice), r), vmx::OK) << codice;
    return r;
  }
};

TEST_F(Stazioni, RegistranoInsiemeSenzaFallimentiNeNumeriDoppi) {
  constexpr int PER_STAZIONE = 12;
  int totale = 0;
  for (int processi : {2, 4}) {
    for (const char* modo : {"contatore_prima", "conto_prima"}) {
      SCOPED_TRACE(std::string(modo) + " x" + std::to_string(processi));
      std::vector<std::unique_ptr<QProcess>> stazioni;
      for (int i = 0; i < processi; ++i) {
        stazioni.push_back(std::make_unique<QProcess>());
        stazioni.back()->start(STAZIONE, {dir_dati, QString::number(PER_STAZIONE), modo});
      }
      for (auto& p : stazioni) {
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QList<QByteArray> esito = p->readAllStandardOutput().trimmed().split(' ');
        ASSERT_EQ(esito.size(), 5) << p->readAllStandardError().toStdString();
        EXPECT_EQ(esito[1].toInt(), PER_STAZIONE);
        EXPECT_EQ(esito[2].toInt(), 0) << p->readAllStandardError().toStdString();
        EXPECT_EQ(esito[4].toInt(), 0);  // no message shown
      }
      totale += processi * PER_STAZIONE;
      // One journal line and three due dates per registration, every number
      // given once, the counters where the last number left them.
      EXPECT_EQ(chiavi(han_mc).size(), totale);
      EXPECT_EQ(contatore(QStringLiteral("mc")), totale);
      vmx::Handle sd = 0;
      apri(17, sd);
      EXPECT_EQ(chiavi(sd).size(), 3 * totale);
      vmx::VmxClose(sd);
      EXPECT_EQ(contatore(QStringLiteral("scaclird")), 3 * totale);
      // Every posting reached the account and both parents.
      for (const char* c : {"00100", "00005", "00001"})
        EXPECT_EQ(Valuta::da_double(letto(c).progressivo_dare), Valuta::da_double(totale)) << c;
      for (const char* c : {"00200", "00006", "00002"})
        EXPECT_EQ(Valuta::da_double(letto(c).progressivo_avere), Valuta::da_double(totale)) << c;
    }
  }
}

}  // namespace
}  // namespace tarvo
