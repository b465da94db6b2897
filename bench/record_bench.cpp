// Encoding and decoding of document records with every line filled: the
// cost of reading and writing the largest record type, 10,000 at a time.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/record/documento.h"

namespace {

// Both benchmarks build document 1 with documento_pieno before the timed loop, then encode it, or
// decode its encoded bytes, DOCUMENTI times per iteration. With the iterations fixed at 3, a run
// makes 30,000 calls, and building the record stays out of the time.
constexpr int DOCUMENTI = 10000;

tarvo::RecDocumento documento_pieno(int n) {
  tarvo::RecDocumento d;
  d.numero[4] = tarvo::numero_documento_testo(n % 100000);
  d.data[4] = QStringLiteral("20240315");
  d.conto = QStringLiteral("00051");
  // Lines count from 1, so RIGHE_DOCUMENTO itself is the last index and element 0 keeps its
  // default; the VAT slots below count from 0.
  for (int i = 1; i <= tarvo::RIGHE_DOCUMENTO; ++i) {
    d.codice_riga[i] = QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0'));
    d.descrizione_riga[i] = QStringLiteral("Descrizione della riga numero %1").arg(i);
    d.quantita_riga[i] = i % 7 + 1;
    d.prezzo_riga[i] = 12.34 + i;
    d.sconto1_riga[i] = -10;
    d.importo_riga[i] = d.quantita_riga[i] * d.prezzo_riga[i] * 0.9;
    d.codiva_riga[i] = QStringLiteral("22");
    d.movimento_riga[i] = tarvo::chiave_otto_cifre(n * 400 + i);
  }
  for (int s = 0; s < tarvo::SLOT_IVA; ++s) {
    d.codiva_iva[s] = QString::number(s);
    d.imponibile_iva[s] = 100 + s;
  }
  return d;
}

void BM_CodificaDocumenti(benchmark::State& state) {
  const tarvo::RecDocumento d = documento_pieno(1);
  size_t byte = 0;
  for (auto _ : state) {
    for (int i = 0; i < DOCUMENTI; ++i) {
      QByteArray b = tarvo::codifica(d);
      byte += size_t(b.size());
      benchmark::DoNotOptimize(b);
    }
  }
  // byte grows across the iterations as well, so dividing by iterations times DOCUMENTI gives the
  // size of one encoded record.
  state.counters["byte_per_documento"] = double(byte) / double(state.iterations() * DOCUMENTI);
  state.SetItemsProcessed(state.iterations() * DOCUMENTI);
}
BENCHMARK(BM_CodificaDocumenti)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DecodificaDocumenti(benchmark::State& state) {
  const QByteArray dati = tarvo::codifica(documento_pieno(1));
  tarvo::RecDocumento d;
  for (auto _ : state) {
    for (int i = 0; i < DOCUMENTI; ++i) {
      bool ok = tarvo::decodifica(dati, d);
      benchmark::DoNotOptimize(ok);
    }
  }
  state.SetItemsProcessed(state.iterations() * DOCUMENTI);
}
BENCHMARK(BM_DecodificaDocumenti)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
