// The customer card of a customer with 20,000 instalments (10,000 cash
// remittances, half of them collected, and 10,000 bank receipts, half of
// them past due) while the ledgers hold 0 to 200,000 instalments of other
// customers: the card reads the customer's key range only, so its time
// stays flat in the others' data. Argument: the others' instalments.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/contabilita.h"
#include "core/record/scadenze.h"
#include "parties/scheda.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

namespace {

using namespace tarvo;

constexpr int RATE_CLIENTE = 10000;  // per ledger
const QString CLIENTE = QStringLiteral("05000");

void crea(int archivio, const Record& campione) {
  const FormatoArchivio& f = campione.formato();
  vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi);
}

QString data(int n) {
  return QDate(2020, 1, 1).addDays(n % 2000).toString(QStringLiteral("yyyyMMdd"));
}

void prepara(const QString& cartella, int altre) {
  vmx::chiudi_tutto();
  azzera_globali();
  dir_dati = cartella;
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2023");
  crea(1, pc_lettura);
  crea(17, sd_lettura);
  crea(18, st_lettura);
  vmx::Handle sd = 0, st = 0;
  vmx::VmxOpen(nome_archivio(17), 0, 3, sd, QString());
  vmx::VmxOpen(nome_archivio(18), 0, 3, st, QString());
  vmx::Registrazione t{sd, st};
  int chiave = 0;
  auto metti = [&](const QString& cliente, int n, bool aperta) {
    RecScadClientiRd r;
    r.numero_fattura = QString::number(n % 99999).rightJustified(5, u'0');
    r.data_fattura = data(n);
    r.codice_cliente = cliente;
    r.importo = 100 + n % 1000;
    r.data_scadenza = data(n + 30);
    if (!aperta) r.data_incasso = r.data_scadenza;
    r.chiave_scadenza_cliente = cliente + r.data_scadenza;
    scrivi(sd, QStringLiteral("%1").arg(++chiave, 8, 10, QLatin1Char('0')), r, vmx::PUT_AGGIUNGI);
    RecScadClientiRb b;
    b.numero_fattura = r.numero_fattura;
    b.data_fattura = r.data_fattura;
    b.codice_cliente = cliente;
    b.importo = r.importo;
    b.data_scadenza = aperta ? QStringLiteral("20240101") : QStringLiteral("20220101");
    scrivi(st, QStringLiteral("%1").arg(chiave, 8, 10, QLatin1Char('0')), b, vmx::PUT_AGGIUNGI);
  };
  for (int n = 0; n < RATE_CLIENTE; ++n) metti(CLIENTE, n, n % 2 == 0);
  // The others' instalments, spread over customers on both sides of ours.
  for (int n = 0; n < altre / 2; ++n) {
    const int altro = 51 + (n % 9900);
    metti(QStringLiteral("%1").arg(altro >= 5000 ? altro + 1 : altro, 5, 10, QLatin1Char('0')), n, n % 3 != 0);
  }
  t.commit();
  vmx::VmxClose(sd);
  vmx::VmxClose(st);
}

void BM_SchedaCliente(benchmark::State& state) {
  QTemporaryDir dir;
  prepara(QDir(dir.path()).absolutePath() + QLatin1Char('/'), static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const ScadenzeScheda s = leggi_scadenze(tipo_parte(Parte::Cliente), CLIENTE, QStringLiteral("20230315"));
    benchmark::DoNotOptimize(s.totale[0]);
    if (s.righe[0].size() != RATE_CLIENTE / 2 || s.righe[1].size() != RATE_CLIENTE / 2) state.SkipWithError("rows");
  }
  state.counters["altre_rate"] = static_cast<double>(state.range(0));
  vmx::chiudi_tutto();
}
BENCHMARK(BM_SchedaCliente)->Arg(0)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
