// The due-date list on screen over ledgers of 10,000 to 200,000 instalments:
// one load from a date in the middle of the ledger (the first 501 open
// items, each row with its customer's name), as the list window makes it.
// The time of a load should not grow with the size of the ledger.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/contabilita.h"
#include "core/record/scadenze.h"
#include "duedates/scadenzari.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

namespace {

using namespace tarvo;

constexpr int CLIENTI = 2000;
constexpr int ANNI = 8;

void crea(int archivio, const Record& campione) {
  const FormatoArchivio& f = campione.formato();
  vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi);
}

QString codice(int n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); }

// A company whose remittance ledger holds `rate` instalments spread evenly
// over eight years from 2020, one in ten of them collected.
void prepara(const QString& cartella, int rate) {
  vmx::chiudi_tutto();
  azzera_globali();
  dir_dati = cartella;
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2024");
  crea(1, pc_lettura);
  crea(17, sd_lettura);
  vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString());
  vmx::Handle sd = 0;
  vmx::VmxOpen(nome_archivio(17), 0, 3, sd, QString());
  vmx::Registrazione t{han_pc, sd};
  for (int n = 1; n <= CLIENTI; ++n) {
    RecPianoConti r;
    r.tipo_conto = QStringLiteral("c");
    r.ragione_sociale = QStringLiteral("CLIENTE %1").arg(n);
    scrivi(han_pc, codice(n), r, vmx::PUT_AGGIUNGI);
  }
  const QDate inizio(2020, 1, 1);
  const int giorni = ANNI * 365;
  for (int i = 0; i < rate; ++i) {
    RecScadClientiRd r;
    r.numero_fattura = QStringLiteral("1%1").arg(i % 99999 + 1, 5, 10, QLatin1Char('0'));
    r.data_fattura = QStringLiteral("20200101");
    r.codice_cliente = codice(1 + i % CLIENTI);
    r.importo = 100 + i % 997;
    r.data_scadenza = inizio.addDays(int(int64_t(i) * giorni / rate)).toString(QStringLiteral("yyyyMMdd"));
    if (i % 10 == 3) r.data_incasso = r.data_scadenza;
    aggiorna_chiave_scadenza(r);
    scrivi(sd, chiave_otto_cifre(i + 1), r, vmx::PUT_AGGIUNGI);
  }
  t.commit();
  vmx::VmxClose(sd);
}

void BM_ElencoScadenze(benchmark::State& state) {
  QTemporaryDir dir;
  prepara(dir.path() + QLatin1Char('/'), int(state.range(0)));
  size_t righe = 0;
  for (auto _ : state) {
    const auto voci = carica_scadenze(Scadenzario::ClientiRd, QStringLiteral("20240601"), 500);
    for (const VoceScadenza& v : voci) {
      QString nome;
      (void)cerca_nome_parte(v.codice_parte, nome);  // a name not read leaves the column empty
      const QString riga = riga_visualizzazione(Scadenzario::ClientiRd, v, nome);
      benchmark::DoNotOptimize(riga);
    }
    righe = voci.size();
  }
  state.counters["righe"] = double(righe);
  vmx::chiudi_tutto();
}
BENCHMARK(BM_ElencoScadenze)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
