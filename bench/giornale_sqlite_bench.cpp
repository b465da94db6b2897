// The peer of bench_giornale: the same generic entries written by a plain
// program on SQLite alone, nothing of ours. A 5,000-account chart (10
// mastri, 100 conti, the rest sottoconti under them) in a table with a column
// per field; each entry of N rows is one transaction: the counter read, the
// accounts found by name, each line inserted with the same keys indexed as
// the journal's, the debit and credit added to the account and its two
// parents, a kept grid row per line, the two counters rewritten. Same
// rollback journal and full sync as the record manager's files.
//   bench_giornale_sqlite [entries per size]
// Prints, per size, the lines bench_giornale prints.
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Creates a temporary database, loads the chart once, then runs the timed entries for each size on
// that same file, so each size starts on the rows the sizes before it left. The helpers share one
// connection and end the process on a failed statement, which is why the timed loop has few checks
// of its own. Account names, amounts and the printed line must stay in step with bench_giornale,
// which reads this output to work out its ratios.
constexpr int CONTI = 5000;

// Opened and closed by main; the helpers below need it open.
sqlite3* db = nullptr;

// Does not return, so callers may go on as if the call had succeeded. The message is the
// connection's latest error, so call it straight after the failure.
void fallisci(const char* cosa) {
  std::fprintf(stderr, "%s: %s\n", cosa, sqlite3_errmsg(db));
  std::exit(1);
}

void esegui(const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fallisci(sql);
}

// The caller owns the statement and must finalize it before the connection is closed.
sqlite3_stmt* prepara(const char* sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) fallisci(sql);
  return st;
}

// SQLITE_TRANSIENT makes SQLite copy the text, so temporaries such as codice(n) can be passed.
// Parameters count from 1.
void testo(sqlite3_stmt* st, int i, const std::string& s) {
  sqlite3_bind_text(st, i, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

// For statements whose columns are not needed: the reset discards any row and leaves the statement
// ready for new values.
void passo(sqlite3_stmt* st) {
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) fallisci("step");
  sqlite3_reset(st);
}

std::string codice(int n) {
  char b[24];
  std::snprintf(b, sizeof b, "%05d", n);
  return b;
}
std::string nome(int n) { return "CONTO " + std::to_string(n); }
// Zero padding keeps text order equal to numeric order up to eight digits.
std::string otto(long n) {
  char b[24];
  std::snprintf(b, sizeof b, "%08ld", n);
  return b;
}

void crea() {
  esegui("PRAGMA journal_mode=DELETE");
  // Set before any BEGIN, as SQLite does not change this setting inside a transaction.
  esegui("PRAGMA synchronous=FULL");
  esegui("CREATE TABLE piano_conti (codice TEXT PRIMARY KEY, ragione_sociale TEXT, tipo TEXT, mastro TEXT, "
         "conto TEXT, saldo_iniziale REAL, dare REAL, avere REAL, saldo REAL)");
  // Serves the lookup by name made for each line, which would otherwise scan the whole chart.
  esegui("CREATE INDEX piano_conti_nome ON piano_conti (ragione_sociale)");
  esegui("CREATE TABLE movimenti (chiave TEXT PRIMARY KEY, data_registrazione TEXT, numero_documento TEXT, "
         "data_documento TEXT, conto TEXT, dare REAL, avere REAL, numero_registrazione TEXT, descrizione TEXT, "
         "chiave_partita TEXT, chiave_conto_data TEXT, chiave_giornale TEXT, tipo TEXT)");
  for (const char* c : {"data_registrazione", "numero_registrazione", "chiave_partita", "chiave_conto_data",
                        "chiave_giornale"}) {
    const std::string sql = std::string("CREATE INDEX movimenti_") + c + " ON movimenti (" + c + ")";
    esegui(sql.c_str());
  }
  esegui("CREATE TABLE righe (chiave TEXT PRIMARY KEY, numero_registrazione TEXT, colonna1 TEXT, colonna2 TEXT, "
         "colonna3 TEXT, colonna4 TEXT)");
  esegui("CREATE INDEX righe_numero ON righe (numero_registrazione)");
  esegui("CREATE TABLE progressivi (chiave TEXT PRIMARY KEY, valore INTEGER)");
  // Both rows must exist beforehand, since the counters are later changed by UPDATE alone.
  // Starting at 0 makes the first key 1.
  esegui("INSERT INTO progressivi VALUES ('mc', 0), ('dati', 0)");
  esegui("BEGIN");
  sqlite3_stmt* st = prepara("INSERT INTO piano_conti VALUES (?1, ?2, ?3, ?4, ?5, 0, 0, 0, 0)");
  for (int n = 1; n <= CONTI; ++n) {
    std::string tipo, mastro, conto;
    if (n <= 10) {
      tipo = "m";
      mastro = codice(n);
    } else if (n <= 110) {
      tipo = "cc";
      // Ten conti to each mastro: 11 to 20 go under 1, and 110 gives 99 / 10 + 1 = 10.
      mastro = codice((n - 11) / 10 + 1);
      conto = codice(n);
    } else {
      // Spreads the sottoconti over conti 11 to 110: n = 111 gives conto 22, whose mastro is 11 /
      // 10 + 1 = 2.
      const int c = 11 + (n % 100);
      tipo = "s";
      mastro = codice((c - 11) / 10 + 1);
      conto = codice(c);
    }
    testo(st, 1, codice(n));
    testo(st, 2, nome(n));
    testo(st, 3, tipo);
    testo(st, 4, mastro);
    testo(st, 5, conto);
    passo(st);
  }
  sqlite3_finalize(st);
  esegui("COMMIT");
}

double cpu_utente() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6;
}

// Adds the read and write call counts; returns 0 where the file cannot be opened.
double chiamate_sistema() {
  std::ifstream f("/proc/self/io");
  std::string riga;
  double n = 0;
  while (std::getline(f, riga))
    if (riga.rfind("syscr:", 0) == 0 || riga.rfind("syscw:", 0) == 0) n += std::atof(riga.c_str() + 6);
  return n;
}

void misura(int righe, int quante) {
  sqlite3_stmt* leggi_contatore = prepara("SELECT valore FROM progressivi WHERE chiave = ?1");
  sqlite3_stmt* scrivi_contatore = prepara("UPDATE progressivi SET valore = ?2 WHERE chiave = ?1");
  sqlite3_stmt* per_nome = prepara("SELECT codice, mastro, conto FROM piano_conti WHERE ragione_sociale = ?1");
  // The account code ?2 also begins two of the keys: 00111 gives 0011120240315000000 and
  // 0011120240315.
  sqlite3_stmt* riga = prepara(
      "INSERT INTO movimenti VALUES (?1, '20240315', '000000', '20240315', ?2, ?3, ?4, ?5, 'Giroconto', "
      "?2 || '20240315000000', ?2 || '20240315', '20240315000000', 'mg')");
  // Expressions in an UPDATE see the row's old values, so the balance has to add ?2 and subtract
  // ?3 itself.
  sqlite3_stmt* saldo = prepara(
      "UPDATE piano_conti SET dare = dare + ?2, avere = avere + ?3, saldo = saldo_iniziale + dare + ?2 - avere - ?3 "
      "WHERE codice = ?1");
  sqlite3_stmt* copia = prepara("INSERT INTO righe VALUES (?1, ?2, ?3, '', ?4, ?5)");
  auto valore = [&](const char* chiave) {
    sqlite3_bind_text(leggi_contatore, 1, chiave, -1, SQLITE_STATIC);
    if (sqlite3_step(leggi_contatore) != SQLITE_ROW) fallisci("contatore");
    const long v = sqlite3_column_int64(leggi_contatore, 0);
    sqlite3_reset(leggi_contatore);
    return v;
  };
  auto scrivi = [&](const char* chiave, long v) {
    sqlite3_bind_text(scrivi_contatore, 1, chiave, -1, SQLITE_STATIC);
    sqlite3_bind_int64(scrivi_contatore, 2, v);
    passo(scrivi_contatore);
  };
  // Measured from here, after the statements are prepared, so that their preparation is not
  // counted.
  const double cpu = cpu_utente();
  const double chiamate = chiamate_sistema();
  const auto inizio = std::chrono::steady_clock::now();
  for (int e = 0; e < quante; ++e) {
    // Takes the write lock before the counters are read, so no other writer can change them before
    // they are rewritten.
    esegui("BEGIN IMMEDIATE");
    long mc = valore("mc");
    long dati = valore("dati");
    // All rows of an entry share the number of its first line: with 5 rows, the first entry is 1
    // and the second 6.
    const std::string numero = std::to_string(mc + 1);
    for (int r = 0; r < righe; ++r) {
      // Multiplies before taking the remainder, giving sottoconti 111 to 5000 only; the first
      // lines use 111, 118 and 125.
      const int n = 111 + (e * righe + r) * 7 % (CONTI - 110);
      const double dare = r < righe - 1 ? 12.34 : 0;
      // The last row balances the others: with 5 rows, four debits of 12.34 against a credit of
      // 49.36.
      const double avere = r < righe - 1 ? 0 : 12.34 * (righe - 1);
      testo(per_nome, 1, nome(n));
      if (sqlite3_step(per_nome) != SQLITE_ROW) fallisci("conto");
      // Copied into strings before the reset, which makes the column pointers invalid.
      const std::string livelli[3] = {reinterpret_cast<const char*>(sqlite3_column_text(per_nome, 0)),
                                      reinterpret_cast<const char*>(sqlite3_column_text(per_nome, 1)),
                                      reinterpret_cast<const char*>(sqlite3_column_text(per_nome, 2))};
      sqlite3_reset(per_nome);
      testo(riga, 1, otto(++mc));
      testo(riga, 2, livelli[0]);
      sqlite3_bind_double(riga, 3, dare);
      sqlite3_bind_double(riga, 4, avere);
      testo(riga, 5, numero);
      passo(riga);
      // Three updates per line: the account, its mastro and its conto, so 00111 also posts to
      // 00002 and 00022.
      for (const std::string& c : livelli) {
        testo(saldo, 1, c);
        sqlite3_bind_double(saldo, 2, dare);
        sqlite3_bind_double(saldo, 3, avere);
        passo(saldo);
      }
      testo(copia, 1, " " + std::to_string(++dati));
      testo(copia, 2, numero);
      testo(copia, 3, nome(n));
      testo(copia, 4, std::to_string(dare));
      testo(copia, 5, std::to_string(avere));
      passo(copia);
    }
    // Written once per entry, in the same transaction as the lines, so counters and keys advance
    // together.
    scrivi("mc", mc);
    scrivi("dati", dati);
    esegui("COMMIT");
  }
  const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  const double us_cpu_riga = (cpu_utente() - cpu) * 1e6 / (double(quante) * righe);
  // One call is taken off for the reading of the counts itself.
  const double per_registrazione = (chiamate_sistema() - chiamate - 1) / quante;
  // bench_giornale matches this line with a regular expression for the rows, the ms and the user
  // CPU, so a change of wording must be made there too.
  std::printf("entries of %3d rows: %8.1f per second, %6.2f ms each, user CPU %6.1f us per line, "
              "%6.1f read/write calls each (%d entries, %d lines)\n",
              righe, quante / secondi, secondi * 1000 / quante, us_cpu_riga, per_registrazione, quante,
              righe * quante);
  for (sqlite3_stmt* st : {leggi_contatore, scrivi_contatore, per_nome, riga, saldo, copia}) sqlite3_finalize(st);
}

}  // namespace

int main(int argc, char** argv) {
  const int quante = argc > 1 ? std::atoi(argv[1]) : 200;
  // A writable array, because mkdtemp replaces the X's in place.
  char cartella[] = "/tmp/bench_giornale_sqlite_XXXXXX";
  if (!mkdtemp(cartella)) return 1;
  const std::string file = std::string(cartella) + "/giornale.db";
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return 1;
  crea();
  for (int righe : {5, 10, 100}) misura(righe, quante);
  sqlite3_close(db);
  // The journal is normally gone by now, so a failed unlink is ignored; rmdir needs the directory
  // empty.
  for (const char* s : {"/giornale.db", "/giornale.db-journal"}) unlink((std::string(cartella) + s).c_str());
  rmdir(cartella);
  // Reached only when no statement failed, since fallisci ends the process.
  std::printf("failed: 0\n");
  return 0;
}
