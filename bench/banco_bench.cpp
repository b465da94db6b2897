// Counter sales, a plain program:
//   bench_banco [sales in the year, default 50000] [100-row sales, default 50]
//     seconds of the period summary over a year of counter sales of 10 lines
//     each on 5,000 articles, beside a plain SQLite GROUP BY over the same
//     lines; then 100-row sales registered per second.
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/ausiliari.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"
#include "core/servizi/contatori.h"
#include "documents/riepilogo_banco.h"
#include "documents/vendita_banco.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

using namespace tarvo;
using namespace tarvo::documenti;

namespace {

// Times the counter-sales code on a throwaway data folder. The archives, the articles and the VAT
// row come first, because the sales refer to them. The generated sales then go both into archive
// 12 and into a plain SQLite table, so that the period summary and the GROUP BY add up the same
// lines. Registering large sales is timed last, after the summary has been measured. The setup
// functions share the global handles and return false at the first archive write that fails, which
// ends the run with 1.
constexpr int ARTICOLI_BANCO = 5000;
constexpr int RIGHE_VENDITA = 10;

// Pads the number to five digits, so 37 gives "B00037".
QString articolo_banco(int i) { return QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0')); }

// Takes key length, record size and field list from an empty sample record, so the archive matches
// the type that will be written to it.
bool crea_banco(int archivio, const Record& campione) {
  const FormatoArchivio& f = campione.formato();
  return vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi) == vmx::OK;
}

bool prepara_banco(const QString& cartella) {
  dir_dati = cartella;
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2012");
  data_oggi = QStringLiteral("15/03/2012");
  maschera_data = QStringLiteral("__/__/2012");
  attesa_blocco_ms = 60000;
  if (!crea_banco(4, RecProgressivo{}) || !crea_banco(9, RecCodiceIva{}) || !crea_banco(12, RecDocumento{}) ||
      !crea_banco(14, RecArticolo{}) || !crea_banco(15, RecMovMagazzino{}))
    return false;
  if (vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, {}) != vmx::OK ||
      vmx::VmxOpen(nome_archivio(9), 0, 3, han_civa, {}) != vmx::OK ||
      vmx::VmxOpen(nome_archivio(14), 0, 3, han_ma, {}) != vmx::OK)
    return false;
  // One transaction covers the three archives. Once a step fails, `ok` skips the remaining writes
  // and the commit.
  vmx::Registrazione reg({han_pr, han_civa, han_ma});
  bool ok = reg.stato() == vmx::OK;
  RecCodiceIva iva;
  iva.codice = QStringLiteral("22");
  iva.aliquota = 22;
  ok = ok && scrivi(han_civa, QStringLiteral("22"), iva, vmx::PUT_AGGIUNGI) == vmx::OK;
  for (const char* c : {"xx", "mm", "co1"}) {
    RecProgressivo p;
    ok = ok && scrivi(han_pr, QString::fromLatin1(c), p, vmx::PUT_SOSTITUISCI) == vmx::OK;
  }
  for (int i = 0; i < ARTICOLI_BANCO && ok; ++i) {
    RecArticolo a;
    a.codice = articolo_banco(i);
    a.descrizione = QStringLiteral("Articolo %1").arg(i);
    a.codice_iva = QStringLiteral("22");
    ok = scrivi(han_ma, a.codice, a, vmx::PUT_AGGIUNGI) == vmx::OK;
  }
  return ok && reg.commit() == vmx::OK;
}

// A year of sales written straight into archive 12, and the same lines into
// a plain SQLite table.
bool anno_di_vendite(int vendite, sqlite3* db) {
  if (vmx::VmxOpen(nome_archivio(12), 0, 3, han_xx, {}) != vmx::OK) return false;
  sqlite3_exec(db, "CREATE TABLE righe (codice TEXT, quantita REAL, importo REAL)", nullptr, nullptr, nullptr);
  // A single transaction for the whole table; otherwise SQLite would commit each insert on its
  // own.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO righe VALUES (?, ?, ?)", -1, &ins, nullptr);
  bool ok = true;
  // Sales are committed 2,000 at a time, the last batch being cut at `vendite`.
  for (int inizio = 0; inizio < vendite && ok; inizio += 2000) {
    vmx::Registrazione reg({han_xx});
    ok = reg.stato() == vmx::OK;
    for (int n = inizio; n < std::min(vendite, inizio + 2000) && ok; ++n) {
      RecDocumento d;
      // The number wraps after 99,999 (n = 99999 gives 1 again), while the record key n + 1 keeps
      // growing and stays unique.
      d.numero[12] = numero_documento_testo(n % 99999 + 1);
      // Multiplying before dividing keeps the integer result from collapsing to 0. Days run from 0
      // to at most 364, so in leap year 2012 the last date is 30 December, inside the period
      // summarised.
      const int giorno = n * 365 / vendite;
      d.data[12] = QDate(2012, 1, 1).addDays(giorno).toString(QStringLiteral("yyyyMMdd"));
      d.tipo_pagamento = n % 3 ? QStringLiteral("Contanti") : QStringLiteral("Carta");
      double totale = 0;
      for (int r = 1; r <= RIGHE_VENDITA; ++r) {
        // The ten articles of a sale differ, as their offsets are at most 9 * 131 = 1179 apart,
        // below 5,000. As 7 shares no factor with 5,000, any 5,000 consecutive sales reach every
        // article.
        const int a = (n * 7 + r * 131) % ARTICOLI_BANCO;
        d.codice_riga[r] = articolo_banco(a);
        d.descrizione_riga[r] = QStringLiteral("Articolo %1").arg(a);
        d.quantita_riga[r] = 1 + r % 3;
        // For n = 0 and r = 1 the article is 131 and the quantity 2, so the amount is 3 + 131 % 17
        // = 15.
        d.importo_riga[r] = 1.5 * d.quantita_riga[r] + a % 17;
        totale += d.importo_riga[r];
        const QByteArray k = d.codice_riga[r].toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, since `k` is gone after this pass.
        sqlite3_bind_text(ins, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(ins, 2, d.quantita_riga[r]);
        sqlite3_bind_double(ins, 3, d.importo_riga[r]);
        sqlite3_step(ins);
        sqlite3_reset(ins);
      }
      d.importo_ricevuto = totale;
      ok = scrivi(han_xx, chiave_otto_cifre(n + 1), d, vmx::PUT_AGGIUNGI) == vmx::OK;
    }
    ok = ok && reg.commit() == vmx::OK;
  }
  sqlite3_finalize(ins);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  vmx::VmxClose(han_xx);
  // Zeroed so that the global doesn't keep a closed handle.
  han_xx = 0;
  return ok;
}

double group_by(sqlite3* db, int& righe) {
  QElapsedTimer t;
  t.start();
  sqlite3_stmt* q = nullptr;
  // Groups on the trimmed, upper-case code. Rows are computed while stepping, so the loop below
  // must run to the end for the time to count.
  sqlite3_prepare_v2(db, "SELECT upper(trim(codice)), sum(quantita), sum(importo) FROM righe GROUP BY 1", -1, &q,
                     nullptr);
  righe = 0;
  while (sqlite3_step(q) == SQLITE_ROW) ++righe;
  sqlite3_finalize(q);
  return t.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // With 0 sales the year stays empty, and the division by `vendite` is never reached.
  const int vendite = argc > 1 ? std::atoi(argv[1]) : 50000;
  const int grandi = argc > 2 ? std::atoi(argv[2]) : 50;
  QTemporaryDir dir;
  const QString cartella = dir.path() + QLatin1Char('/');
  if (!prepara_banco(cartella)) return 1;
  sqlite3* db = nullptr;
  if (sqlite3_open((cartella + QStringLiteral("righe.db")).toUtf8().constData(), &db) != SQLITE_OK) return 1;
  if (!anno_di_vendite(vendite, db)) return 1;

  QElapsedTimer t;
  t.start();
  const RiepilogoBanco r = riepilogo_banco(QStringLiteral("20120101"), QStringLiteral("20121231"), std::nullopt);
  const double secondi = t.nsecsElapsed() / 1e9;
  int righe = 0;
  const double sql = group_by(db, righe);
  sqlite3_close(db);
  std::printf("riepilogo di %d vendite di %d righe su %d articoli: %.2f s (%zu documenti, %zu articoli)\n", vendite,
              RIGHE_VENDITA, ARTICOLI_BANCO, secondi, r.documenti.size(), r.articoli.size());
  std::printf("GROUP BY di SQLite sulle stesse righe: %.3f s (%d articoli)\n", sql, righe);

  VenditaBanco v;
  v.data = QStringLiteral("15/03/2012");
  v.tipo_pagamento = QStringLiteral("Contanti");
  for (int i = 0; i < RIGHE_BANCO; ++i) {
    RigaBanco riga;
    riga.codice = articolo_banco(i * 37 % ARTICOLI_BANCO);
    riga.quantita = 1 + i % 4;
    riga.prezzo = 2.44 + i;
    riga.importo = importo_banco(riga.prezzo, riga.quantita, 0);
    v.righe.push_back(riga);
  }
  // Restarted here so that building the sale isn't timed.
  t.restart();
  int fallite = 0;
  for (int i = 0; i < grandi; ++i) {
    // Consecutive numbers ending at 99998: 50 sales take 99949 to 99998, clear of the 1 to 50000
    // used by the default year.
    v.numero = 100000 - grandi - 1 + i;
    if (!registra_vendita_banco(v).registrato) ++fallite;
  }
  const double s = t.nsecsElapsed() / 1e9;
  std::printf("vendite di %d righe: %.2f al secondo (%d fallite)\n", RIGHE_BANCO, grandi / s, fallite);
  // Closes the archives before `dir` goes out of scope and removes its folder.
  vmx::chiudi_tutto();
  return fallite == 0 ? 0 : 1;
}
