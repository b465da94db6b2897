// Registrations per second of a company's network: 1, 2 and 4 stations, each
// a process of its own, make registrations back to back on one company (a
// journal line under counter "mc", two postings with their parents, three due
// dates; see tests/core/servizi/helper/stazione.cpp). Prints, for each count
// of stations, the registrations per second of them all, the failures and
// the longest wait of a station for its turn.
//   bench_registrazioni [registrations per station, default 200]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int per_stazione = argc > 1 ? std::atoi(argv[1]) : 200;
  std::printf("%-9s %14s %9s %18s\n", "stazioni", "registraz./s", "fallite", "attesa massima ms");
  for (int stazioni : {1, 2, 4}) {
    QTemporaryDir dir;
    const QString cartella = dir.path() + QLatin1Char('/');
    if (QProcess::execute(STAZIONE, {cartella, "prepara"}) != 0) return 1;
    std::vector<std::unique_ptr<QProcess>> processi;
    QElapsedTimer tempo;
    tempo.start();
    for (int i = 0; i < stazioni; ++i) {
      processi.push_back(std::make_unique<QProcess>());
      processi.back()->start(STAZIONE, {cartella, QString::number(per_stazione), i % 2 ? "conto_prima" : "contatore_prima"});
    }
    int fallite = 0, attesa = 0;
    for (auto& p : processi) {
      if (!p->waitForFinished(-1)) return 1;
      const QList<QByteArray> esito = p->readAllStandardOutput().trimmed().split(' ');
      if (esito.size() != 5) return 1;
      fallite += esito[2].toInt();
      attesa = std::max(attesa, esito[3].toInt());
    }
    const double secondi = tempo.elapsed() / 1000.0;
    std::printf("%-9d %14.1f %9d %18d\n", stazioni, stazioni * per_stazione / secondi, fallite, attesa);
  }
  return 0;
}
