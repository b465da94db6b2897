// Name fields over a large chart: a key typed in a completing field and the
// F5 customer and all-accounts lists, over charts of 1,000, 10,000 and 50,000
// accounts. The time per key and per list must not grow with the chart.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "accounts/campo_conto.h"
#include "accounts/ricerca.h"
#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

namespace {

using namespace tarvo;

QString codice(int n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); }

// Names spread over the alphabet: three letters from the number, then the number.
QString nome(int n) {
  QString s;
  int k = n * 7919;
  for (int i = 0; i < 3; ++i) {
    s += QChar(u'A' + k % 26);
    k /= 26;
  }
  return s + QStringLiteral(" srl %1").arg(n);
}

// One chart per size, made once: half customers, a quarter suppliers, the
// rest sottoconti, under a few mastri and conti.
struct Piano {
  QTemporaryDir dir;
};
std::map<int, std::unique_ptr<Piano>> piani;

void prepara(int conti) {
  auto& p = piani[conti];
  if (!p) {
    p = std::make_unique<Piano>();
    vmx::chiudi_tutto();
    azzera_globali();
    dir_dati = p->dir.path() + QLatin1Char('/');
    cod_azienda = QStringLiteral("AB");
    anno_lavoro = QStringLiteral("2024");
    const FormatoArchivio& f = pc_lettura.formato();
    vmx::VmxCreate(nome_archivio(1), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi);
    vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString());
    vmx::Registrazione t{han_pc};
    for (int n = 1; n <= conti; ++n) {
      RecPianoConti r;
      r.tipo_conto = n % 2 ? QStringLiteral("c") : n % 4 ? QStringLiteral("f") : QStringLiteral("s");
      r.ragione_sociale = nome(n);
      r.citta = QStringLiteral("Bologna");
      ricostruisci_chiavi_nome(r);
      scrivi(han_pc, codice(n), r, vmx::PUT_AGGIUNGI);
    }
    t.commit();
    return;
  }
  vmx::chiudi_tutto();
  dir_dati = p->dir.path() + QLatin1Char('/');
  vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString());
}

void parametri() {
  param_lettura.completamento_descrizioni = 1;
  param_lettura.max_descrizioni_ricerca = 30;
  param_lettura.limita_descrizioni_ricerca = 0;
}

// The third key of a name in a customers field (two reads), prefixes taken
// round the alphabet.
void BM_CompletamentoTerzoTasto(benchmark::State& state) {
  prepara(static_cast<int>(state.range(0)));
  parametri();
  const VarianteCampo v = varianti::clienti();
  int i = 0;
  int proposti = 0;
  for (auto _ : state) {
    const QString prefisso = nome(1 + (i++ * 37) % 997).left(2);
    StatoTesto s{prefisso, 2, 0};
    completa_nome_conto(v, 0, QStringLiteral("B"), s);
    proposti += s.lunghezza_selezione > 0;
  }
  state.counters["proposti"] = proposti;
}
BENCHMARK(BM_CompletamentoTerzoTasto)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// F5 on a typed prefix: the customer list (name and city) and the list of
// every account (N + 1 reads).
void BM_ListaF5(benchmark::State& state) {
  prepara(static_cast<int>(state.range(0)));
  parametri();
  const ListaRicerca lista = state.range(1) ? ListaRicerca::ricerca1 : ListaRicerca::ricerca2;
  int i = 0;
  size_t righe = 0;
  for (auto _ : state) {
    testo_ricerca = nome(1 + (i++ * 37) % 997).left(2);
    righe += riempi_lista_ricerca(lista).righe.size();
  }
  state.counters["righe_per_lista"] = double(righe) / double(state.iterations());
}
BENCHMARK(BM_ListaF5)
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1}})
    ->ArgNames({"conti", "tutti"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vmx::chiudi_tutto();
  return 0;
}
