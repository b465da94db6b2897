// The chart of accounts print of about 50,000 accounts, composed from the
// archive on the report surface and written to PDF, in both orders; reports
// pages per second. Run in a release build: bench_stampa_piano
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "accounts/stampa_piano_conti.h"
#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "platform/print/destinazioni.h"
#include "platform/print/superficie.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

namespace {

using namespace tarvo;

// One account for each mastro, conto and sottoconto: 20 + 20 x 10 + 20 x 10 x 250 = 50,220, so the
// highest code still fits the five digits that metti pads to.
constexpr int MASTRI = 20, CONTI = 10, SOTTOCONTI = 250;  // 50,220 accounts

// Made at the first call and removed when statics are destroyed, after main has returned; the
// archive and the PDF both live in it.
QTemporaryDir& cartella() {
  static QTemporaryDir d;
  return d;
}

// A conto of 0 means the account is a mastro and has no conto above it.
void metti(int codice, const QString& nome, const char* tipo, bool patrimoniale, int mastro, int conto) {
  auto c5 = [](int n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); };
  RecPianoConti r;
  r.ragione_sociale = nome;
  r.tipo_conto = QString::fromLatin1(tipo);
  r.natura = patrimoniale ? QStringLiteral("p") : QStringLiteral("e");
  r.codice_mastro = c5(mastro);
  r.codice_conto = conto ? c5(conto) : QString();
  // Three groups of five digits: mastro 1 gives 000010000000000, its conto 2 gives 000010000200000
  // and sottoconto 3 below it gives 000010000200003. Only a sottoconto fills the last group.
  const QString proprio = r.tipo_conto == QLatin1String("s") ? c5(codice) : QStringLiteral("00000");
  r.codice_gerarchico = c5(mastro) + (conto ? c5(conto) : QStringLiteral("00000")) + proprio;
  r.saldo_iniziale = codice * 10.5;
  r.progressivo_dare = codice * 3.25;
  r.progressivo_avere = codice * 1.75;
  r.saldo_finale = r.saldo_iniziale + r.progressivo_dare - r.progressivo_avere;
  ricostruisci_chiavi_nome(r);
  scrivi(han_pc, c5(codice), r, vmx::PUT_SOSTITUISCI);
}

// The chart, made once: mastri, their conti and the sottoconti of each.
int prepara_piano() {
  dir_dati = QDir(cartella().path()).absolutePath() + QLatin1Char('/');
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2026");
  dataz_lettura.ragione_sociale = QStringLiteral("Azienda di prova srl");
  stampa_carattere = QStringLiteral("Courier New");
  stampa_dimensione = 7;
  stampa_righe_pagina = 65;
  const RecPianoConti campione;
  const FormatoArchivio& f = campione.formato();
  vmx::VmxCreate(nome_archivio(1), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi);
  vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString());
  // One transaction spans the writes of the whole chart, which are committed together after the
  // loops.
  vmx::Registrazione reg{han_pc};
  // A single counter runs through the three levels, so no code repeats: mastro 1 takes 1, its
  // first conto 2, that conto's sottoconti 3 to 252, and mastro 2 starts at 2512.
  int codice = 0;
  for (int m = 1; m <= MASTRI; ++m) {
    const int mastro = ++codice;
    const bool p = m <= MASTRI / 2;
    metti(mastro, QStringLiteral("Mastro %1").arg(m), "m", p, mastro, 0);
    for (int c = 1; c <= CONTI; ++c) {
      const int conto = ++codice;
      metti(conto, QStringLiteral("Conto %1.%2").arg(m).arg(c), "cc", p, mastro, conto);
      for (int s = 1; s <= SOTTOCONTI; ++s) {
        ++codice;
        metti(codice, QStringLiteral("Sottoconto %1 %2.%3").arg(codice).arg(m).arg(c), "s", p, mastro, conto);
      }
    }
  }
  reg.commit();
  return codice;
}

void stampa(benchmark::State& state, bool alfabetico, bool pdf) {
  // The static builds the chart once, before the timed loop of whichever benchmark runs first;
  // later ones reuse the open archive.
  static const int conti = prepara_piano();
  int pagine = 0;
  for (auto _ : state) {
    // A new surface on each pass keeps the page count to one print. Before :: only namespaces and
    // types are looked up, so stampa:: is not taken for this function.
    stampa::Superficie s;
    OpzioniStampaPiano o;
    o.alfabetico = alfabetico;
    o.anteprima = true;
    stampa_piano_conti(o, s);
    pagine = s.numero_pagine();
    if (pdf) {
      auto dest = stampa::destinazione_pdf(cartella().filePath(QStringLiteral("piano.pdf")));
      if (!stampa::invia_documento(s.documento(), *dest)) state.SkipWithError("PDF non scritto");
    }
  }
  state.counters["conti"] = conti;
  state.counters["pagine"] = pagine;
  state.counters["pagine/s"] = benchmark::Counter(double(pagine) * state.iterations(), benchmark::Counter::kIsRate);
}

// Composition alone; set against the next benchmark, which prints the same order, it shows what
// writing the PDF adds.
void BM_PianoPerMastroComposto(benchmark::State& st) { stampa(st, false, false); }
void BM_PianoPerMastroInPdf(benchmark::State& st) { stampa(st, false, true); }
void BM_PianoAlfabeticoInPdf(benchmark::State& st) { stampa(st, true, true); }
BENCHMARK(BM_PianoPerMastroComposto)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PianoPerMastroInPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PianoAlfabeticoInPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // Must come before QGuiApplication, which picks its platform when constructed; a value already
  // in the environment is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The archive stays open across the benchmarks and is closed here, while its temporary folder
  // still exists.
  vmx::chiudi_tutto();
  return 0;
}
