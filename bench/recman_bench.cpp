// The record manager against raw SQLite on the same table: each figure is
// the same work done both ways, with the ratio. The manager's file carries a
// checksum in every page (written with the page, checked at every read from
// the file); raw SQLite works on a copy of the same rows without them, in a
// file of its own. Each figure is the CPU time (user and system) the process
// spent on it, steadier than wall time on a busy machine. Run in a release
// build:
//   bench_recman [records]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

using namespace vmx;

namespace {

// A journal line: number (key 1), description, account (key 3), debit,
// credit, date (key 6), note.
const char* const CAMPI = "x8$ $ x5$ # # x10$ $";

QString numero(int i) { return QString("%1").arg(i, 8, 10, QChar('0')); }
QString conto(int i) { return QString("%1").arg((i * 7919) % 1000 + 1, 5, 10, QChar('0')); }

QByteArray riga(int i) {
  RecordWriter w;
  w.testo(numero(i));
  w.testo(QString("Fattura n. %1 del fornitore").arg(i));
  w.testo(conto(i));
  w.reale(i * 1.25);
  w.reale(0);
  w.testo(QString("2013-%1-%2").arg(i % 12 + 1, 2, 10, QChar('0')).arg(i % 28 + 1, 2, 10, QChar('0')));
  w.testo("nota");
  return w.dati();
}

// CPU time of the process since start().
class Cronometro {
 public:
  void start() { inizio_ = adesso(); }
  double ms() const { return (adesso() - inizio_) / 1e6; }

 private:
  static double adesso() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e9 + t.tv_nsec;
  }
  double inizio_ = adesso();
};

double ms(const Cronometro& t) { return t.ms(); }

void stampa(const char* cosa, double vmx_ms, double raw_ms) {
  std::printf("%-44s %10.1f ms %10.1f ms %7.2fx\n", cosa, vmx_ms, raw_ms, vmx_ms / raw_ms);
}

sqlite3_stmt* prepara(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
    std::exit(1);
  }
  return st;
}

void esegui(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The key columns the manager keeps beside the record.
void lega_riga(sqlite3_stmt* st, int i, const QByteArray& r) {
  const QByteArray k = numero(i).toUtf8(), c1 = k, c3 = conto(i).toUtf8();
  const QByteArray c6 = QString("2013-%1-%2").arg(i % 12 + 1, 2, 10, QChar('0')).arg(i % 28 + 1, 2, 10, QChar('0')).toUtf8();
  sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
  sqlite3_bind_blob(st, 2, r.constData(), int(r.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 3, c1.constData(), int(c1.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 4, c3.constData(), int(c3.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 5, c6.constData(), int(c6.size()), SQLITE_TRANSIENT);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  QTemporaryDir dir;
  const QString base = dir.path() + "/2013ABmc";
  if (VmxCreate(base, 8, 0, 0, 0, CAMPI) != OK) return 1;
  Handle h = 0;
  if (VmxOpen(base, 0, 3, h, QString()) != OK) return 1;
  {
    Registrazione t{h};
    for (int i = 0; i < n; ++i) VmxPut(h, numero(i), riga(i), PUT_AGGIUNGI);
    if (t.commit() != OK) return 1;
  }
  // Raw SQLite's copy: the same tables, indexes and rows, pages without
  // checksums.
  sqlite3* raw = nullptr;
  sqlite3_open((dir.path() + "/grezzo.db").toUtf8().constData(), &raw);
  sqlite3_busy_timeout(raw, 10000);
  esegui(raw, "PRAGMA journal_mode=DELETE");
  esegui(raw, "PRAGMA synchronous=FULL");
  {
    sqlite3_stmt* att = prepara(raw, "ATTACH DATABASE ?1 AS origine");
    const QByteArray file = (dir.path() + "/2013AB.db").toUtf8();
    sqlite3_bind_text(att, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
    sqlite3_step(att);
    sqlite3_finalize(att);
    esegui(raw, "BEGIN");
    std::vector<QByteArray> ddl;
    sqlite3_stmt* schema = prepara(raw, "SELECT sql FROM origine.sqlite_master WHERE sql IS NOT NULL ORDER BY type DESC");
    while (sqlite3_step(schema) == SQLITE_ROW) ddl.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(schema, 0)));
    sqlite3_finalize(schema);
    for (const QByteArray& sql : ddl) esegui(raw, sql.constData());
    esegui(raw, "INSERT INTO main.mc SELECT * FROM origine.mc");
    esegui(raw, "COMMIT");
    esegui(raw, "DETACH DATABASE origine");
  }

  std::printf("%d records, CPU time\n%-44s %13s %13s %8s\n", n, "", "manager", "raw SQLite", "ratio");
  Cronometro t;
  QString chiave, primaria;
  QByteArray record;

  // 1. Walk by a secondary key (account, many equal values) with mode 2.
  int letti = 0;
  t.start();
  VmxBOF(h, 3);
  while (VmxGet(h, 3, GET_SUCCESSIVO, QString(), chiave, primaria, record) == OK) ++letti;
  const double v1 = ms(t);
  int letti_raw = 0;
  t.start();
  sqlite3_stmt* cam = prepara(raw, "SELECT c3, k, r FROM mc WHERE c3 <> '' ORDER BY c3, k");
  while (sqlite3_step(cam) == SQLITE_ROW) {
    benchmark::DoNotOptimize(sqlite3_column_text(cam, 1));
    benchmark::DoNotOptimize(sqlite3_column_blob(cam, 2));
    ++letti_raw;
  }
  sqlite3_finalize(cam);
  const double r1 = ms(t);
  if (letti != n || letti_raw != n) std::fprintf(stderr, "walk: %d / %d\n", letti, letti_raw);
  stampa("walk by secondary key, mode 2", v1, r1);
  {
    letti = 0;
    t.start();
    Transazione tr;
    VmxBOF(h, 3);
    while (VmxGet(h, 3, GET_SUCCESSIVO, QString(), chiave, primaria, record) == OK) ++letti;
    stampa("  (same walk inside a transaction)", ms(t), r1);
  }

  // 2. Exact finds of random primary keys.
  std::vector<QString> chiavi;
  std::vector<QByteArray> chiavi_utf8;
  for (int i = 0; i < n; ++i) {
    chiavi.push_back(numero(int(QRandomGenerator::global()->bounded(n))));
    chiavi_utf8.push_back(chiavi.back().toUtf8());
  }
  int trovati = 0;
  t.start();
  for (const QString& k : chiavi) trovati += VmxGet(h, 0, GET_UGUALE, k, chiave, primaria, record) == OK;
  const double v2 = ms(t);
  int trovati_raw = 0;
  sqlite3_stmt* cerca = prepara(raw, "SELECT k, r FROM mc WHERE k = ?1");
  t.start();
  for (const QByteArray& k : chiavi_utf8) {
    sqlite3_bind_text(cerca, 1, k.constData(), int(k.size()), SQLITE_STATIC);
    if (sqlite3_step(cerca) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_blob(cerca, 1));
      ++trovati_raw;
    }
    sqlite3_reset(cerca);
  }
  sqlite3_finalize(cerca);
  const double r2 = ms(t);
  if (trovati != n || trovati_raw != n) std::fprintf(stderr, "finds: %d / %d\n", trovati, trovati_raw);
  stampa("exact finds of random primary keys", v2, r2);

  // 3. 10k puts inside one transaction; 4. 1k puts, each committed at once.
  sqlite3_stmt* ins = prepara(raw, "INSERT INTO mc (k, r, c1, c3, c6) VALUES (?1, ?2, ?3, ?4, ?5)");
  auto metti_raw = [&](int i) {
    lega_riga(ins, i, riga(i));
    sqlite3_step(ins);
    sqlite3_reset(ins);
  };
  t.start();
  {
    Registrazione tr{h};
    for (int i = n; i < n + 10000; ++i) VmxPut(h, numero(i), riga(i), PUT_AGGIUNGI);
    tr.commit();
  }
  const double v3 = ms(t);
  t.start();
  esegui(raw, "BEGIN IMMEDIATE");
  for (int i = n + 10000; i < n + 20000; ++i) metti_raw(i);
  esegui(raw, "COMMIT");
  const double r3 = ms(t);
  stampa("10k puts in one transaction", v3, r3);

  t.start();
  for (int i = n + 20000; i < n + 21000; ++i) VmxPut(h, numero(i), riga(i), PUT_AGGIUNGI);
  const double v4 = ms(t);
  t.start();
  for (int i = n + 21000; i < n + 22000; ++i) metti_raw(i);
  const double r4 = ms(t);
  stampa("1k puts, each committed at once", v4, r4);
  sqlite3_finalize(ins);
  sqlite3_close(raw);
  chiudi_tutto();
  return 0;
}
