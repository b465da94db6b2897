// The journal review's listing of one month over years of 50,000, 200,000
// and 500,000 journal lines; the month holds the same 4,000 lines in every
// year, so a listing that reads only the month's lines takes the same time
// whatever the year's size.
// bench_elenco_giornale [repetitions]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "anno_giornale.h"
#include "core/base/globali.h"
#include "journal/elenco_giornale.h"
#include "platform/recman/vmx.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int ripetizioni = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  constexpr int RIGHE_MESE = 4000;
  std::printf("%10s %12s %10s %10s %10s\n", "year lines", "generated s", "listed", "min ms", "median ms");
  int errori = 0;
  for (int righe : {50000, 200000, 500000}) {
    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    const int scritte = bench::genera_anno_giornale(dir.path() + QLatin1Char('/'),
                                                    {.righe = righe, .mese_misurato = 3, .righe_mese = RIGHE_MESE});
    const double generazione = t.elapsed() / 1000.0;
    if (scritte < 0) {
      std::printf("%10d generation failed\n", righe);
      ++errori;
      continue;
    }
    tarvo::FiltroGiornale f{.da = QStringLiteral("20240301"), .a = QStringLiteral("20240331")};
    std::vector<double> tempi;
    size_t elencate = 0;
    for (int i = 0; i < ripetizioni; ++i) {
      t.restart();
      const auto elenco = tarvo::elenca_giornale(f);
      tempi.push_back(t.nsecsElapsed() / 1e6);
      elencate = static_cast<size_t>(std::count_if(elenco.begin(), elenco.end(), [](const auto& r) { return !r.separatore; }));
    }
    std::sort(tempi.begin(), tempi.end());
    std::printf("%10d %12.1f %10zu %10.1f %10.1f\n", scritte, generazione, elencate, tempi.front(),
                tempi[tempi.size() / 2]);
    if (elencate != RIGHE_MESE) ++errori;
    vmx::chiudi_tutto();
  }
  std::printf("peak memory: %.0f MB\n", bench::memoria_di_picco_mb());
  return errori == 0 ? 0 : 1;
}
