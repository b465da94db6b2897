// A 2,000-page report of fixed-pitch lines composed on the report surface and
// written to PDF; reports pages per second.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/print/destinazioni.h"
#include "platform/print/superficie.h"

namespace {

constexpr int PAGINE = 2000;
// Counts the two heading lines too, so a page holds 58 detail lines.
constexpr int RIGHE = 60;

void componi(tarvo::stampa::Superficie& s) {
  s.margine_sinistro(QStringLiteral("15mm"));
  s.margine_alto(QStringLiteral("10mm"));
  s.anteprima(true);
  s.inizio_documento();
  s.carattere(QStringLiteral("Courier New"));
  s.dimensione(10);
  const QString regola(80, QChar(tarvo::stampa::CARATTERE_RIGA));
  for (int p = 1; p <= PAGINE; ++p) {
    // Breaks fall only between pages, 1,999 of them for 2,000 pages, so none follows the last one.
    if (p > 1) s.nuova_pagina();
    s.stampa_riga(QStringLiteral("REGISTRO IVA VENDITE%1Pag. %2").arg(QString(48, QLatin1Char(' '))).arg(p, 5));
    s.stampa_riga(regola);
    for (int r = 3; r <= RIGHE; ++r)
      s.stampa_riga(QStringLiteral("%1 %2/%3 Cliente di prova numero %4   %5")
                        .arg(r, 5, 10, QLatin1Char('0'))
                        .arg(p % 28 + 1, 2, 10, QLatin1Char('0'))
                        .arg(p % 12 + 1, 2, 10, QLatin1Char('0'))
                        .arg(p * RIGHE + r, 6)
                        .arg(QStringLiteral("1.234.567,89"), 15));
  }
  s.fine_documento();
}

void BM_ComponiReport(benchmark::State& state) {
  for (auto _ : state) {
    // A new surface each pass, so pages of an earlier pass are not counted again.
    tarvo::stampa::Superficie s;
    componi(s);
    benchmark::DoNotOptimize(s.numero_pagine());
  }
  state.counters["pagine/s"] =
      benchmark::Counter(double(PAGINE) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComponiReport)->Unit(benchmark::kMillisecond)->Iterations(1);

// The time covers composing as well as writing; compare with BM_ComponiReport to see what the PDF
// adds.
void BM_ReportInPdf(benchmark::State& state) {
  QTemporaryDir dir;
  for (auto _ : state) {
    tarvo::stampa::Superficie s;
    componi(s);
    auto pdf = tarvo::stampa::destinazione_pdf(dir.filePath(QStringLiteral("report.pdf")));
    if (!tarvo::stampa::invia_documento(s.documento(), *pdf)) state.SkipWithError("PDF non scritto");
  }
  // The library divides by CPU time unless UseRealTime is set, so waiting on the disk does not
  // lower this rate.
  state.counters["pagine/s"] =
      benchmark::Counter(double(PAGINE) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReportInPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // Must come before QGuiApplication, which picks its platform plugin when constructed; a value
  // already set is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
