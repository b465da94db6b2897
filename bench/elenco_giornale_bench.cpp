// The journal review's listing of one month (the rows of the review window:
// the lines of the period on the registration-date key, separators, account
// names, the fixed-width row text) over years of 50,000, 200,000 and 500,000
// journal lines. The listing reads from the month's first day and stops after
// its last, so its time follows the month, not the year. March holds the
// same 4,000 lines in every year: its listing must take the same time
// whatever the year's size. January and December (the first and the last
// month of the key) hold the year's share: the larger years list their first
// 10,000 rows, the most a listing shows; the time per row must not grow.
//
//   bench_elenco_giornale [--cartella DIR] [lines per year ...]
//
// Each year is written by the shared generator (anno_giornale.h) into
// DIR/<lines> the first time and reused afterwards (DIR defaults to a
// temporary folder removed at the end). Every listing runs five times; the
// fastest wall time and the CPU time of that run are printed.
#include <QDir>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "anno_giornale.h"
#include "journal/elenco_giornale.h"
#include "platform/recman/vmx.h"

namespace {

using namespace tarvo;

volatile qsizetype pozzo = 0;  // keeps the row texts from being optimised away

struct Misura {
  int righe = 0;
  double ms = 1e300;
  double cpu_ms = 0;
};

Misura elenca(const QString& dal, const QString& al, const QString& tipo) {
  Misura m;
  for (int volta = 0; volta < 5; ++volta) {
    QElapsedTimer orologio;
    const double cpu = bench::tempo_cpu();
    orologio.start();
    const std::vector<RigaElencoGiornale> righe = elenca_giornale({.da = dal, .a = al, .tipo = tipo});
    int listate = 0;
    qsizetype caratteri = 0;
    for (const RigaElencoGiornale& r : righe) {
      caratteri += testo_riga_giornale(r, r.riga.numero_registrazione).size();
      if (!r.separatore) ++listate;
    }
    const double ms = orologio.nsecsElapsed() / 1e6;
    if (ms < m.ms) {
      m.ms = ms;
      m.cpu_ms = (bench::tempo_cpu() - cpu) * 1000;
    }
    m.righe = listate;
    pozzo = caratteri;
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  QString base;
  std::vector<int> anni;
  const QStringList argomenti = app.arguments();
  for (int i = 1; i < argomenti.size(); ++i) {
    if (argomenti[i] == QLatin1String("--cartella") && i + 1 < argomenti.size()) base = argomenti[++i];
    else anni.push_back(argomenti[i].toInt());
  }
  if (anni.empty()) anni = {50000, 200000, 500000};
  QTemporaryDir temporanea;
  if (base.isEmpty()) base = temporanea.path();

  struct Periodo {
    const char* nome;
    const char* dal;
    const char* al;
    const char* tipo;
  };
  const Periodo periodi[] = {{"March (4,000), every kind", "20240301", "20240331", "tt"},
                             {"January, every kind", "20240101", "20240131", "tt"},
                             {"June, every kind", "20240601", "20240630", "tt"},
                             {"December, every kind", "20241201", "20241231", "tt"},
                             {"December, generic entries", "20241201", "20241231", "mg"}};
  std::printf("%-10s %-26s %8s %10s %10s %12s\n", "year", "listing", "rows", "wall ms", "CPU ms", "us per row");
  for (int righe : anni) {
    vmx::chiudi_tutto();
    const QString cartella = base + QStringLiteral("/%1").arg(righe);
    QDir().mkpath(cartella);
    if (!bench::apri_anno_giornale(cartella)) {
      vmx::chiudi_tutto();
      const bench::AnnoGiornale a =
          bench::genera_anno_giornale(cartella, {.righe = righe, .mese_misurato = 3, .righe_mese = 4000});
      std::printf("# year of %d lines (%d registrations) written in %.1f s\n", a.righe, a.registrazioni, a.secondi);
    }
    for (const Periodo& p : periodi) {
      const Misura m = elenca(QString::fromLatin1(p.dal), QString::fromLatin1(p.al), QString::fromLatin1(p.tipo));
      std::printf("%-10d %-26s %8d %10.1f %10.1f %12.2f\n", righe, p.nome, m.righe, m.ms, m.cpu_ms,
                  m.righe ? m.ms * 1000 / m.righe : 0.0);
    }
  }
  vmx::chiudi_tutto();
  return 0;
}
