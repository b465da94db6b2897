// Registrations as the journal windows make them: five journal lines, each
// stored under the "mc" counter and posted to its account and both parents
// of a 5,000-account chart, one transaction per registration; and the due
// dates of 10,000 invoices in three instalments.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/contabilita.h"
#include "core/record/scadenze.h"
#include "core/servizi/contatori.h"
#include "core/servizi/saldi.h"
#include "core/servizi/scadenze.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

namespace {

using namespace tarvo;

constexpr int CONTI = 5000;
constexpr int REGISTRAZIONI = 1000;
constexpr int FATTURE = 10000;

void crea(int archivio, const Record& campione) {
  const FormatoArchivio& f = campione.formato();
  vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi);
}

QString codice(int n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); }

// A company with 10 mastri, 100 conti and the rest customers, its counters
// at 0 and one payment condition in three instalments.
void prepara_azienda(const QString& cartella) {
  vmx::chiudi_tutto();
  azzera_globali();
  dir_dati = cartella;
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2024");
  crea(1, pc_lettura);
  crea(4, pr_lettura);
  crea(8, mc_lettura);
  crea(17, sd_lettura);
  crea(20, cpag_lettura);
  vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString());
  vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, QString());
  vmx::Registrazione t{han_pc, han_pr};
  for (int n = 1; n <= CONTI; ++n) {
    RecPianoConti r;
    if (n <= 10) {
      r.tipo_conto = QStringLiteral("m");
      r.codice_mastro = codice(n);
    } else if (n <= 110) {
      r.tipo_conto = QStringLiteral("cc");
      r.codice_mastro = codice((n - 11) / 10 + 1);
      r.codice_conto = codice(n);
    } else {
      const int conto = 11 + (n % 100);
      r.tipo_conto = QStringLiteral("c");
      r.codice_mastro = codice((conto - 11) / 10 + 1);
      r.codice_conto = codice(conto);
      r.condizione_pagamento = QStringLiteral("30 60 90");
    }
    r.ragione_sociale = QStringLiteral("CLIENTE %1").arg(n);
    scrivi(han_pc, codice(n), r, vmx::PUT_AGGIUNGI);
  }
  for (const char* c : {"mc", "scaclird"}) {
    RecProgressivo p;
    scrivi(han_pr, QString::fromLatin1(c), p, vmx::PUT_AGGIUNGI);
  }
  t.commit();
  vmx::Handle cpag = 0;
  vmx::VmxOpen(nome_archivio(20), 0, 3, cpag, QString());
  RecCodicePagamento c;
  c.descrizione = QStringLiteral("30 60 90");
  c.tipo = QStringLiteral("rd");
  c.numero_rate = 3;
  c.mesi_prima_rata = 1;
  c.giorno_scadenza = 30;
  scrivi(cpag, QStringLiteral("0001"), c, vmx::PUT_AGGIUNGI);
  // Left open: the program keeps the shared archives ("dataz", "civa") open
  // for its whole run, so their database stays attached.
}

void BM_Registrazioni(benchmark::State& state) {
  QTemporaryDir dir;
  int errori = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prepara_azienda(dir.path() + QLatin1Char('/'));
    vmx::VmxOpen(nome_archivio(8), 0, 3, han_mc, QString());
    state.ResumeTiming();
    for (int r = 0; r < REGISTRAZIONI; ++r) {
      if (!blocca_record(han_pr, QStringLiteral("mc"), 4)) {
        ++errori;
        continue;
      }
      {
        vmx::Registrazione t{han_mc, han_pr, han_pc};
        for (int l = 0; l < 5; ++l) {
          const int conto = 111 + (r * 5 + l) * 7 % (CONTI - 110);
          const bool dare = l < 4;
          azzera(mc_scrittura);
          mc_scrittura.data_registrazione = QStringLiteral("20240315");
          mc_scrittura.numero_registrazione = QString::number(r + 1);
          mc_scrittura.codice_conto = codice(conto);
          mc_scrittura.dare = dare ? 25.0 : 0;
          mc_scrittura.avere = dare ? 0 : 100.0;
          inserisci_mov_contabili();
          errori += stato_archivio != 0;
          conto_movimento = codice(conto);
          importo_dare = mc_scrittura.dare;
          importo_avere = mc_scrittura.avere;
          aggiorna_saldi_conto();
          errori += stato_archivio != 0;
        }
        errori += t.commit() != vmx::OK;
      }
      vmx::VmxUnlock(han_pr, QStringLiteral("mc"));
    }
  }
  state.counters["registrazioni_al_secondo"] =
      benchmark::Counter(double(state.iterations()) * REGISTRAZIONI, benchmark::Counter::kIsRate);
  state.counters["errori"] = errori;
  vmx::chiudi_tutto();
}
BENCHMARK(BM_Registrazioni)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Each invoice on its own, committed as a registration would be (range 0),
// or all inside one outer transaction (range 1) to show the procedure's own
// cost apart from the commit.
void BM_GeneraScadenze(benchmark::State& state) {
  QTemporaryDir dir;
  const bool una_transazione = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    prepara_azienda(dir.path() + QLatin1Char('/'));
    state.ResumeTiming();
    std::unique_ptr<vmx::Registrazione> esterna;
    if (una_transazione) esterna = std::make_unique<vmx::Registrazione>(std::vector<vmx::Handle>{han_pc, han_pr});
    for (int f = 0; f < FATTURE; ++f) {
      const int cliente = 111 + f % (CONTI - 110);
      genera_scadenze(QStringLiteral("CLIENTE %1").arg(cliente), 100.0 + f % 97, QString::number(f + 1),
                      QStringLiteral("20240131"));
    }
    if (esterna) esterna->commit();
  }
  state.counters["fatture_al_secondo"] =
      benchmark::Counter(double(state.iterations()) * FATTURE, benchmark::Counter::kIsRate);
  vmx::chiudi_tutto();
}
BENCHMARK(BM_GeneraScadenze)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
