// The record manager over SQLite. One connection per process; every scope
// database is attached to it under an alias of our own ("s1", "s2", ...), so
// a Transazione spans all of them. Each archive is a table:
//   k   the primary key, exactly as given (TEXT, byte order)
//   cN  the value of key N ("xN$" field N of the field list), trailing blanks
//       removed, '' when empty (left out of the key's partial index)
//   r   the record encoding
// and a row of the scope's "_archivi" table keeps its key length, size hint
// and field list.
#include "platform/recman/vmx.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <QElapsedTimer>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/base/file_aperto.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/blocchi.h"
#include "platform/recman/lettura.h"
#include "platform/recman/postazioni.h"
#include "platform/recman/pulizia.h"
#include "platform/recman/codifica.h"
#include "platform/recman/copie.h"
#include "platform/recman/ordine.h"
#include "platform/recman/vfs.h"

namespace vmx {

namespace {

constexpr int ATTESA_OCCUPATO_MS = 10000;

// Bytes of a scope database's rollback journal kept after a commit.
constexpr int GIORNALE_TENUTO = 1 << 20;

// Stations queue on BYTE_TURNO of a scope's lock file for their turn to
// write the database, and hold BYTE_PRESENZA shared while they have it
// attached (blocchi.h); record locks hash below both.
int attesa_turno_ms = 30000;

// Consecutive steps read ahead a few rows at a time (each statement outside
// a transaction pays for taking and dropping the database's shared lock).
// Rows read ahead serve only while nothing was written, locked, begun or
// rolled back in this process, and for a short while, so a commit of
// another station shows up as promptly as with a read per step.
// Pages a database keeps in memory, at most (KiB): a chart of tens of
// thousands of accounts stays there, so a list read in name order, each row
// on another page, reads them from the file once.
constexpr int CACHE_DATABASE_KIB = 32 * 1024;
constexpr int ANTICIPO_MIN = 4;
constexpr int ANTICIPO_MAX = 256;
constexpr auto ANTICIPO_DURATA = std::chrono::milliseconds(50);

// The last failure on a file (prendi_dettaglio).
Dettaglio dettaglio;

// Keeps `st`, the failure of SQLite's code `rc`, as the last one: its file
// and cause from the file layer's last failed call when there was one.
void annota_sqlite(Status st, int rc) {
  const GuastoFile g = prendi_guasto_file();
  dettaglio = {st, g.file, causa_da_sqlite(rc, g.errore)};
}

// `st` of a call on the database file `file`: a failure kept as the last
// one names the file when nothing named one; any other failure is kept
// with it, its cause unknown.
Status sul_file(Status st, const QString& file) {
  if (st == OK || st == DOPPIO || st == NON_TROVATO || st == FINE || st == ESISTE) return st;
  if (dettaglio.stato != st) dettaglio = {st, QString(), Causa::Ignota};
  if (dettaglio.file.isEmpty()) dettaglio.file = file;
  return st;
}

Status stato_da_sqlite(int rc);

// SISTEMA only for a statement SQLite refused (the program's own failure:
// a table gone, a constraint); never for a file that would not open, be
// written or be locked, which an open would read as an archive not there.
// A failure is kept as the last one (annota_sqlite).
Status da_sqlite(int rc) {
  const Status st = stato_da_sqlite(rc);
  if (st != OK && st != SISTEMA) annota_sqlite(st, rc);
  return st;
}

Status stato_da_sqlite(int rc) {
  // A database file no longer at its name, found by our file layer at a
  // write or by SQLite when it opens a journal.
  if (rc == IOERR_FILE_SOSTITUITO || rc == SQLITE_READONLY_DBMOVED) return FILE_SOSTITUITO;
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return OK;
    case SQLITE_FULL: return DISCO_PIENO;
    case SQLITE_NOMEM: return MEMORIA;
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return DISCO;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return OCCUPATO;
    // A file this station may only read: a hot journal in it cannot be
    // rolled back from here, any other write is refused.
    case SQLITE_READONLY: return rc == SQLITE_READONLY_ROLLBACK ? GIORNALE_SOSPESO : SOLA_LETTURA;
    case SQLITE_ERROR:
    case SQLITE_INTERNAL:
    case SQLITE_ABORT:
    case SQLITE_INTERRUPT:
    case SQLITE_SCHEMA:
    case SQLITE_TOOBIG:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_MISUSE:
    case SQLITE_RANGE: return SISTEMA;
    // CANTOPEN, PERM, AUTH, PROTOCOL, NOLFS, ...: a file that is there and
    // does not open or lock.
    default: return DISCO;
  }
}

// ---------------------------------------------------------------- field list

struct Campo {
  char tipo = '$';     // '$', '#', '%', '&'
  int elementi = 1;    // array length
  int larghezza = 0;   // N of "xN$", 0 otherwise
};

bool analizza_campi(const QString& lista, std::vector<Campo>& out) {
  out.clear();
  int i = 0;
  const int n = int(lista.size());
  auto numero = [&](int& v) {
    const int inizio = i;
    v = 0;
    while (i < n && lista[i].isDigit() && v < 1000000) v = v * 10 + lista[i++].digitValue();
    return i > inizio && v > 0;
  };
  while (i < n) {
    const QChar c = lista[i];
    if (c == ',' || c.isSpace()) {
      ++i;
      continue;
    }
    Campo f;
    if (c == 'A' || c == 'a') {
      ++i;
      if (!numero(f.elementi)) return false;
    }
    if (i < n && (lista[i] == 'x' || lista[i] == 'X')) {
      ++i;
      if (!numero(f.larghezza)) return false;
      if (i >= n || lista[i] != '$') return false;
    }
    if (i >= n) return false;
    const QChar t = lista[i++];
    if (t != '$' && t != '#' && t != '%' && t != '&') return false;
    f.tipo = char(t.unicode());
    out.push_back(f);
  }
  return !out.empty();
}

// A field is a key when it is a single "xN$" text.
bool e_chiave(const Campo& f) { return f.larghezza > 0 && f.elementi == 1; }

QByteArray senza_blank_finali(const QByteArray& v) {
  int n = int(v.size());
  while (n > 0 && v[n - 1] == ' ') --n;
  return n == v.size() ? v : v.left(n);
}

// What a key column holds for a value of a text key, so that byte order is
// the order of names: letter case does not count (accented letters too), and
// accented letters come right after their plain letter. A value without
// accents is its case-folded form; one with accents is the folded form
// without its accents, a byte 1, then the folded form, so "erba" < "Èrba" <
// "erbaccia" and "ÈRBA" = "èrba". Equal results are the same name.
QByteArray chiave_ordine(const QByteArray& v) {
  bool ascii = true, maiuscole = false;
  for (char c : v) {
    if (uchar(c) >= 0x80) {
      ascii = false;
      break;
    }
    maiuscole = maiuscole || (c >= 'A' && c <= 'Z');
  }
  if (ascii) return maiuscole ? v.toLower() : v;  // a value already folded is shared, not copied
  const QString piegata = QString::fromUtf8(v).toCaseFolded().normalized(QString::NormalizationForm_C);
  QString base;
  for (QChar c : piegata.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) base += c;
  if (base == piegata) return piegata.toUtf8();
  return base.toUtf8() + '\x01' + piegata.toUtf8();
}

// The same as an SQL function, for reordering the files made before.
void funzione_ordine(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const QByteArray v = chiave_ordine(QByteArray(p ? p : "", sqlite3_value_bytes(argv[0])));
  sqlite3_result_text(ctx, v.constData(), int(v.size()), SQLITE_TRANSIENT);
}

// Whether a record's first field is, as stored, the text given second (a
// record of empty values has ''): 1 or 0, and 1 for a record that does not
// decode there, so a walk restricted on it still meets the broken row and
// its reader finds it broken.
void funzione_primo_campo(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const auto* p = static_cast<const char*>(sqlite3_value_blob(argv[0]));
  const int n = sqlite3_value_bytes(argv[0]);
  if (n > 0 && (n < 2 || p[0] != codifica::MAGIA || uchar(p[1]) != codifica::VERSIONE)) {
    sqlite3_result_int(ctx, 1);
    return;
  }
  codifica::Cursore c{p, n > 0 ? 2 : 0, n, true};
  const char* t;
  int len;
  c.testo(t, len);
  const auto* v = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
  const int vn = sqlite3_value_bytes(argv[1]);
  sqlite3_result_int(ctx, !c.valido || (len == vn && (len == 0 || std::memcmp(t, v, size_t(len)) == 0)));
}

void funzione_righe_nuove(sqlite3_context* ctx, int n, sqlite3_value** argv);

// ---------------------------------------------------------------- statements

struct Istruzione {
  sqlite3_stmt* st = nullptr;
  Istruzione() = default;
  Istruzione(const Istruzione&) = delete;
  Istruzione& operator=(const Istruzione&) = delete;
  ~Istruzione() { chiudi(); }
  void chiudi() {
    sqlite3_finalize(st);
    st = nullptr;
  }
};

// Resets the statement when the call is done, so no read lock outlives it.
struct Azzera {
  sqlite3_stmt* st;
  ~Azzera() {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
};

void lega(sqlite3_stmt* st, int i, const QByteArray& v) {
  sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
}

// Binds `v` where it lies: it must outlive the statement's step and the
// clearing of its bindings.
void lega_senza_copia(sqlite3_stmt* st, int i, const QByteArray& v) {
  sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_STATIC);
}

QByteArray colonna_testo(sqlite3_stmt* st, int i) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
  return QByteArray(p ? p : "", sqlite3_column_bytes(st, i));
}

// ---------------------------------------------------------------- state

enum class Passo { Uguale, Primo, DopoSu, DopoBuco, PrimaSu, PrimaBuco, Valore, Numero };

// An archive as its catalogue row describes it, with the statements on its
// table: kept per database and table while the database is attached, so the
// handles a registration opens for itself find them prepared. An open reads
// the row again and starts afresh when it changed (another station made the
// archive again); handles still open keep what they opened.
struct Tabella {
  QString elenco;  // the field list as the catalogue holds it
  int lunghezza_chiave = 0;
  std::vector<Campo> campi;
  std::vector<int> chiavi;  // key numbers (1-based field places) that are indexed
  // by key, step and whether the walk is restricted on the first field
  std::map<std::tuple<int, Passo, bool>, std::unique_ptr<Istruzione>> letture;
  Istruzione aggiungi, sostituisci, riscrivi, cancella;
  Istruzione riscrivi_record;  // a rewrite that leaves every key column as it is
};

struct Database {
  QString percorso;
  QString alias;
  int utenti = 0;  // open handles and calls in progress
  // The lock file, open while attached: the presence byte, the turn. None
  // for a database attached read only (a folder this station may not write
  // in), which is never written.
  std::unique_ptr<FileBlocchi> turno;
  bool in_turno = false;               // this process holds the turn
  bool senza_maiuscole = true;         // key columns hold chiave_ordine() (false: an old file that could not be reordered)
  std::map<QString, std::shared_ptr<Tabella>> tabelle;
  Istruzione catalogo;  // reads a table's catalogue row
  Istruzione riserva;   // a write of nothing, which takes SQLite's reservation
};

// A row read ahead: its key value and primary key lie in the read-ahead's
// one buffer of texts (no allocation of their own), its record apart, as
// handed to the caller.
struct RigaAnticipata {
  int valore = 0, lunghezza_valore = 0;  // in Anticipo::testi
  int primaria = 0, lunghezza_primaria = 0;
  int record = 0, lunghezza_record = 0;
};

struct Anticipo {
  bool attivo = false;
  int chiave = 0;
  int modo = 0;
  uint64_t versione = 0;
  std::chrono::steady_clock::time_point quando;
  std::vector<RigaAnticipata> righe;
  QByteArray testi;     // key values, primary keys and records of the rows, one after another
  size_t prossimo = 0;  // next row to hand out
  int limite = 0;       // rows asked for; fewer came when the end was reached
};

struct Cursore {
  enum Tipo { Prima, Su, Buco } tipo = Prima;
  int chiave = 0;
  QByteArray valore;    // key value (Su, Buco)
  QByteArray primaria;  // primary key (Su)
  // On the read-ahead's row last handed out (Su): its key value and primary
  // key are still there, not in valore and primaria (fissa_cursore).
  bool su_anticipo = false;
};

struct Aperto {
  QString percorso;  // scope database
  QString alias;
  QString tabella;
  std::shared_ptr<Tabella> t;  // its catalogue row and statements, shared with the other handles
  Cursore cur;
  Anticipo anticipo;
  int primo_anticipo = 0;  // rows of a walk's first read (0: ANTICIPO_MIN)
  std::optional<QByteArray> filtro_primo;  // a walk meets only rows whose first field is this
  FileBlocchi blocchi;
  std::set<QString> bloccate;
  bool senza_maiuscole = true;  // of its database

  bool indicizzata(int n) const {
    if (n == 0) return true;
    for (int k : t->chiavi)
      if (k == n) return true;
    return false;
  }
  QString tab() const { return "\"" + alias + "\".\"" + tabella + "\""; }
};

// The read transaction of the batches of LetturaALotti (lettura.h).
struct Lotto {
  int livelli = 0;       // LetturaALotti objects alive
  int righe_max = RIGHE_LOTTO;
  int ms_max = DURATA_LOTTO_MS;
  bool aperto = false;   // its BEGIN has run
  bool letto = false;    // ... and it has read, so it may hold shared locks
  int righe = 0;
  std::chrono::steady_clock::time_point inizio;
};

// The secondary-key indexes of one archive set aside inside the open
// transaction (rinvia_indici): their names and statements, to be built again
// before the commit of the level that set them aside. A rollback of that
// level brings them back by itself (the drop was part of it).
struct IndiciRinviati {
  QString alias, tabella;
  int livello = 0;
  std::vector<std::pair<QString, QString>> indici;  // name, CREATE INDEX naming its database
};

struct Guasto {
  bool attivo = false;
  QString operazione, tabella;
  Status stato = OK;
  int dopo = 0;
};

struct Stato {
  sqlite3* db = nullptr;
  QString principale;  // file of the connection's main database
  FileBlocchi vivo;    // holds byte 0 of that file while the process lives
  FileBlocchi presenza;  // shared lock on the folder's presence file while connected
  QString cartella;      // the folder the connection was opened in (its presence file, its station entry)
  std::map<QString, Database> database;
  std::map<Handle, std::unique_ptr<Aperto>> aperti;
  std::map<QString, std::unique_ptr<Istruzione>> fisse;  // BEGIN, COMMIT, SAVEPOINT tN...: prepared once
  int profondita = 0;    // open Transazione levels
  std::set<QString> nominati;   // aliases the outermost transaction named at its begin (their turns held)
  std::set<QString> riservati;  // of those, the ones SQLite has reserved for writing
  int generazione = 1;   // bumped by chiudi_tutto
  int prossimo_alias = 1;
  Handle ultimo_handle = 0;  // handle numbers go on from here, never back while the process lives
  uint64_t versione = 1;  // bumped by whatever makes rows read ahead stale
  Lotto lotto;
  std::vector<IndiciRinviati> rinviati;  // of the open transaction, in the order they were set aside
  Guasto guasto;
  // Files of the earlier key order kept in it till chiudi_tutto, since their
  // rewrite would make records of an own key one; and those records, not
  // yet taken by prendi_chiavi_uguali.
  std::set<QString> ordine_fermo;
  std::vector<ChiaviUguali> chiavi_uguali;
};

Stato& S() {
  static Stato s;
  return s;
}

Status guasto(const char* operazione, const QString& tabella) {
  Guasto& g = S().guasto;
  if (!g.attivo || g.operazione != QLatin1String(operazione)) return OK;
  if (!g.tabella.isEmpty() && g.tabella.compare(tabella, Qt::CaseInsensitive) != 0) return OK;
  if (g.dopo > 0) {
    --g.dopo;
    return OK;
  }
  g.attivo = false;
  return g.stato;
}

void invalida_anticipi() { ++S().versione; }

Status esegui(const QString& sql) {
  char* err = nullptr;
  const int rc = sqlite3_exec(S().db, sql.toUtf8().constData(), nullptr, nullptr, &err);
  sqlite3_free(err);
  return da_sqlite(rc);
}

// Prepares `i` unless it is already; on a failure `i` stays empty and
// `errore` (when given) gets SQLite's code.
Status prepara(Istruzione& i, const QString& sql, int* errore = nullptr) {
  if (i.st) return OK;
  const QByteArray u = sql.toUtf8();
  const int rc = sqlite3_prepare_v3(S().db, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT,
                                    &i.st, nullptr);
  if (errore) *errore = rc;
  return da_sqlite(rc);
}

// Runs a statement of the transactions (BEGIN, COMMIT, ROLLBACK, SAVEPOINT,
// RELEASE...), prepared the first time the connection runs it.
Status esegui_fissa(const QString& sql) {
  std::unique_ptr<Istruzione>& i = S().fisse[sql];
  if (!i) i = std::make_unique<Istruzione>();
  if (Status st = prepara(*i, sql); st != OK) return st;
  const int rc = sqlite3_step(i->st);
  sqlite3_reset(i->st);
  return da_sqlite(rc);
}

// Ends the read transaction of a batch, letting its shared locks go; the
// next read of a LetturaALotti opens another.
void chiudi_lotto() {
  Stato& s = S();
  Lotto& l = s.lotto;
  if (!l.aperto) return;
  l.aperto = false;
  l.letto = false;
  l.righe = 0;
  if (s.db && s.profondita == 0 && !sqlite3_get_autocommit(s.db) && esegui_fissa("COMMIT") != OK)
    esegui_fissa("ROLLBACK");
}

// Opens the read transaction of a batch when a LetturaALotti lives and no
// transaction is open (a registration's reads are its own).
void apri_lotto() {
  Stato& s = S();
  Lotto& l = s.lotto;
  if (l.livelli == 0 || l.aperto || s.profondita > 0 || !s.db || !sqlite3_get_autocommit(s.db)) return;
  if (esegui_fissa("BEGIN") != OK) return;
  l.aperto = true;
  l.letto = false;
  l.righe = 0;
  l.inizio = std::chrono::steady_clock::now();
}

// SQLite's wait for a database another station holds: sleeps of growing
// length up to ATTESA_OCCUPATO_MS in all. A batch that has read, and so may
// hold shared locks that the other station's commit waits for, does not
// wait: the read fails at once, the batch lets its locks go and the read is
// made again holding nothing.
int attesa_occupato(void*, int volte) {
  const Lotto& l = S().lotto;
  if (l.aperto && l.letto && S().profondita == 0) return 0;
  static const int ritardi[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  constexpr int n = int(sizeof(ritardi) / sizeof(ritardi[0]));
  int fatto = 0;
  for (int i = 0; i < std::min(volte, n); ++i) fatto += ritardi[i];
  if (volte >= n) fatto += (volte - n) * ritardi[n - 1];
  int attesa = ritardi[std::min(volte, n - 1)];
  if (fatto >= ATTESA_OCCUPATO_MS) return 0;
  attesa = std::min(attesa, ATTESA_OCCUPATO_MS - fatto);
  QThread::msleep(attesa);
  return 1;
}

QString chiave_percorso(const QString& percorso) {
  const QString p = QDir::cleanPath(QFileInfo(percorso).absoluteFilePath());
#ifdef _WIN32
  return p.toLower();
#else
  return p;
#endif
}

// Reads `quanti` bytes of the open file `f` from `posizione` into `dati`:
// fewer only where the system said end of file. False on a failed read.
bool leggi_da(tarvo::FileAperto& f, qint64 posizione, qint64 quanti, QByteArray& dati) {
  dati.clear();
  if (!f.posiziona(posizione)) return false;
  while (dati.size() < quanti) {
    QByteArray parte;
    bool fine = false;
    if (!f.leggi(parte, quanti - dati.size(), fine)) return false;
    if (fine) break;
    dati += parte;
  }
  return true;
}

// The connection's main database is a small file of its own beside the
// first scope database: SQLite keeps a transaction over several attached
// files atomic only through a super-journal named after a main file, and a
// file in the data folder lets every station that finds a hot journal
// resolve it. Every file of the folder is named to SQLite under a fixed root
// (vfs.h), so the names written into journals hold from any path.
//
// Whether the rollback journal at `giornale` holds a transaction to roll
// back, by SQLite's own test: the file is there, not empty, and its first
// byte is not zero. Journals are kept after their commit with the header
// zeroed (or cut to nothing after a commit over several files), which SQLite
// never plays back. A journal that is there but cannot be opened or read
// counts as hot, and so does one whose check fails (not "no such file").
// `dimensione`, when given, is set to the journal's size when it is hot; `f`
// is left open on it when it could be opened.
bool giornale_caldo(const QString& giornale, tarvo::FileAperto& f, qint64* dimensione = nullptr) {
  tarvo::DatiPercorso dati;
  const tarvo::Presenza presenza = tarvo::controlla_percorso(giornale, dati);
  if (presenza == tarvo::Presenza::Assente) return false;
  if (presenza == tarvo::Presenza::Fallito) return true;
  if (dimensione) *dimensione = dati.dimensione;
  if (!f.aperto()) {
    const tarvo::EsitoAperturaFile aperto = f.apri(giornale, tarvo::ModoApertura::Lettura);
    if (aperto == tarvo::EsitoAperturaFile::Assente) return false;  // gone since the check
    if (aperto == tarvo::EsitoAperturaFile::Fallito) return true;
  }
  QByteArray primo;
  if (!leggi_da(f, 0, 1, primo)) return true;
  return primo.size() == 1 && primo[0] != 0;
}

// Whether the journal at `giornale` still needs the super-journal named
// `super` (a file name): it is hot and names it at its end, where SQLite
// writes it at the first step of a commit over several files (the name's
// path, its length and checksum, 4 bytes each big-endian, 8 bytes of magic).
// A hot journal that names no super-journal is rolled back on its own. A
// journal that cannot be checked or read whole is taken to need it.
bool giornale_chiede(const QString& giornale, const QString& super) {
  static const unsigned char magia[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
  tarvo::FileAperto f;
  qint64 n = -1;
  if (!giornale_caldo(giornale, f, &n)) return false;
  if (!f.aperto() || n < 0) return true;
  // The size the open file has now, from its descriptor.
  if (!f.dimensione(n)) return true;
  if (n < 16) return false;
  QByteArray coda;
  if (!leggi_da(f, n - 16, 16, coda) || coda.size() != 16) return true;
  if (std::memcmp(coda.constData() + 8, magia, 8) != 0) return false;
  const qint64 lunghezza = qFromBigEndian<quint32>(coda.constData());
  quint32 somma = qFromBigEndian<quint32>(coda.constData() + 4);
  if (lunghezza == 0 || lunghezza > n - 16) return false;
  QByteArray nome;
  if (!leggi_da(f, n - 16 - lunghezza, lunghezza, nome) || nome.size() != lunghezza) return true;
  for (char c : nome) somma -= quint32(int(c));
  return somma == 0 && QFileInfo(QString::fromUtf8(nome)).fileName() == super;
}

// Connection files of processes that ended without closing (a crash) are
// removed by the next station that opens a connection in the folder, with
// their super-journals, but only once no journal that such a super-journal
// lists still needs it: a hot journal that names it at its end. Until that
// journal has been rolled back by whoever opens its database, the
// super-journal is what says it must be (the journals themselves are kept
// after their commit, with nothing to play back). A live process holds byte 0
// of its connection file; a file younger than a minute is left alone (its
// process may not have locked it yet). What cannot be listed, checked or
// read stays, for a later clean-up: a folder whose listing fails, a
// connection file whose age cannot be read, a super-journal that does not
// read whole (it may be the only word that a journal must be rolled back)
// or does not go; a connection file stays with its super-journals.
void pulisci_connessioni_morte(const QString& dir) {
  QStringList connessioni;
  if (!tarvo::elenca_cartella(dir, connessioni, {QStringLiteral(".tarvo-*.conn")}, tarvo::VociCartella::File)) return;
  const QDateTime limite = QDateTime::currentDateTimeUtc().addSecs(-60);
  for (const QString& nome : connessioni) {
    const QString conn = dir + nome;
    if (conn == S().principale) continue;
    tarvo::DatiPercorso dati;
    if (tarvo::controlla_percorso(conn, dati) != tarvo::Presenza::File || !dati.modificato.isValid() ||
        dati.modificato > limite)
      continue;
    FileBlocchi prova;
    if (prova.apri(conn) != OK || prova.blocca(0) != OK) continue;  // its process lives
    QStringList super;
    bool serve = !tarvo::elenca_cartella(dir, super, {nome + "-mj*"}, tarvo::VociCartella::File);
    for (const QString& mj : super) {
      QByteArray elenco;
      const tarvo::EsitoLetturaFile letto = tarvo::leggi_file(dir + mj, elenco);
      if (letto == tarvo::EsitoLetturaFile::Assente) continue;  // gone meanwhile
      bool figli = letto != tarvo::EsitoLetturaFile::Letto;
      for (const QByteArray& elencato : elenco.split('\0')) {
        if (figli) break;
        if (elencato.isEmpty()) continue;
        const QString giornale = percorso_reale(QString::fromUtf8(elencato));
        if (giornale_chiede(giornale, mj)) figli = true;
      }
      if (figli || tarvo::rimuovi_file(dir + mj) == tarvo::EsitoRimozione::Fallito) serve = true;
    }
    if (serve) continue;
    (void)rimuovi_database(conn);  // ammesso: what stays is a dead connection's, taken again by the next clean-up
  }
}

QString cartella_assoluta(const QString& cartella) {
  QString dir = QDir::cleanPath(QFileInfo(cartella.isEmpty() ? QDir::tempPath() : cartella).absoluteFilePath());
  if (!dir.endsWith('/')) dir += '/';
  return dir;
}

// A database made on this connection leaves at the end of every page the
// bytes of its checksum (vfs.h); set before its first table is written.
void riserva_somme(const char* schema) {
  int n = RISERVA_PAGINA;
  sqlite3_file_control(S().db, schema, SQLITE_FCNTL_RESERVE_BYTES, &n);
}

// The connection to the folder, made once: whatever fails in making it is
// the folder's or the disk's, never SISTEMA, which an open reads as an
// archive not there (the start would then try to make every archive that
// is there).
void chiudi_connessione();
Status connessione_nella_cartella(const QString& cartella);

Status apri_connessione(const QString& cartella) {
  const Status st = connessione_nella_cartella(cartella);
  return st == SISTEMA ? DISCO : st;
}

Status connessione_nella_cartella(const QString& cartella) {
  Stato& s = S();
  const QString dir = cartella_assoluta(cartella);
  // A connection is only ever kept for the databases attached to it: with
  // none attached (and no transaction open) one opened in another folder
  // goes, and the new one is made in this folder, with its presence file
  // and its station entry there.
  if (s.db && s.database.empty() && s.profondita == 0 && s.cartella != dir) chiudi_connessione();
  if (s.db) return OK;
  // A station that has a connection in the folder, and so may hold lock
  // files open, holds the presence file shared; the lock files are removed
  // only under it held exclusively (rimuovi_file_blocco), which a station
  // that comes meanwhile waits for.
  // A file that cannot be made for want of room (bytes or entries) is a
  // full disk, one refused for too many files open says so; any other
  // failure is a disk's, never SISTEMA (an archive that is there would be
  // told not there).
  // A folder this station may not make files in is told as such.
  auto nella_cartella = [&](FileBlocchi& f, const QString& file, Status st) {
    if (f.guasto() == tarvo::GuastoApertura::NonScrivibile) dettaglio = {st, file, Causa::CartellaSolaLettura};
    return st;
  };
  if (const Status st = s.presenza.apri(dir + QLatin1String(NOME_PRESENZA), true); st != OK)
    return nella_cartella(s.presenza, dir + QLatin1String(NOME_PRESENZA),
                          st == DISCO_PIENO || st == TROPPI_FILE ? st : DISCO);
  if (const Status st = s.presenza.blocca_in_coda(0, attesa_turno_ms, true); st != OK) {
    s.presenza.chiudi();
    return st == BLOCCATO ? OCCUPATO : st;
  }
  // Known in the folder before anything of this station's is written there,
  // and refused when a station at work there is out of reach of its locks.
  if (const Status st = entra_in_cartella(dir); st != OK) {
    s.presenza.chiudi();
    return st;
  }
  s.principale = dir + QString(".tarvo-%1.conn").arg(QRandomGenerator::global()->generate64(), 16, 16, QChar('0'));
  imposta_cartella_vfs(dir);
  // The file is made and marked alive before SQLite opens it.
  Status vivo = s.vivo.apri(s.principale);
  if (vivo == OK) vivo = s.vivo.blocca(0);
  if (vivo != OK) {
    s.vivo.chiudi();
    esci_dalla_cartella();
    s.presenza.chiudi();
    (void)tarvo::rimuovi_file(s.principale);  // ammesso: a file left is a dead connection's, removed by the next clean-up
    const QString principale = std::exchange(s.principale, QString());
    return nella_cartella(s.vivo, principale,
                          vivo == DISCO_PIENO || vivo == BLOCCHI_RIFIUTATI || vivo == TROPPI_FILE ? vivo : DISCO);
  }
  sqlite3* db = nullptr;
  // The record manager's state is one thread's (nothing in it is guarded),
  // so the connection goes without SQLite's own mutex, which every call
  // would otherwise take and drop.
  const int rc = sqlite3_open_v2(nome_per_sqlite(s.principale).toUtf8().constData(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs_tarvo());
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    (void)rimuovi_database(s.principale);  // ammesso: a file left is a dead connection's, removed by the next clean-up
    s.vivo.chiudi();
    esci_dalla_cartella();
    s.presenza.chiudi();
    s.principale.clear();
    return (rc & 0xFF) == SQLITE_CANTOPEN ? SISTEMA : da_sqlite(rc);
  }
  s.db = db;
  s.cartella = dir;
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_handler(db, attesa_occupato, nullptr);
  sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 125);
  esegui("PRAGMA main.journal_mode=DELETE");
  riserva_somme("main");
  // A damaged page fails a read with a status instead of giving wrong rows.
  esegui("PRAGMA cell_size_check=ON");
  registra_funzione_ordine(db);
  sqlite3_create_function_v2(db, "tarvo_primo_campo", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                             funzione_primo_campo, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "tarvo_riscrivi", -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, funzione_righe_nuove,
                             nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "tarvo_aggiungi", -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, funzione_righe_nuove,
                             nullptr, nullptr, nullptr);
  pulisci_connessioni_morte(dir);
  return OK;
}

Status prendi_turno(Database& d);
void lascia_turno(Database& d);

// One integer of a query (a PRAGMA, a count), or the status of its failure.
Status intero(const QString& sql, int& out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(S().db, sql.toUtf8().constData(), -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  out = rc == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
  sqlite3_finalize(st);
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? OK : da_sqlite(rc);
}

// A name of a database or a table quoted for SQL.
QString tra_apici_doppi(const QString& nome) { return "\"" + QString(nome).replace("\"", "\"\"") + "\""; }

}  // namespace

namespace {

// tarvo_testo_chiave(r, campi, n): what a key column of the earlier order
// holds for the key field n (from 1) of the record r of the field list
// `campi`: its text as written, without trailing blanks ('' for a record of
// empty values); NULL for a record that does not decode there or a field
// list that does not parse.
void funzione_testo_chiave(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto* campi = static_cast<std::vector<Campo>*>(sqlite3_get_auxdata(ctx, 1));
  if (!campi) {
    auto nuovi = std::make_unique<std::vector<Campo>>();
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (!analizza_campi(QString::fromUtf8(t ? t : ""), *nuovi)) {
      sqlite3_result_null(ctx);
      return;
    }
    campi = nuovi.release();
    sqlite3_set_auxdata(ctx, 1, campi, [](void* v) { delete static_cast<std::vector<Campo>*>(v); });
    // SQLite may have freed it at once (no room to keep it): asked again.
    campi = static_cast<std::vector<Campo>*>(sqlite3_get_auxdata(ctx, 1));
    if (!campi) {
      sqlite3_result_null(ctx);
      return;
    }
  }
  const int n = sqlite3_value_int(argv[2]);
  const auto* p = static_cast<const char*>(sqlite3_value_blob(argv[0]));
  const int dimensione = sqlite3_value_bytes(argv[0]);
  if (n < 1 || n > int(campi->size())) {
    sqlite3_result_null(ctx);
    return;
  }
  if (dimensione == 0) {
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    return;
  }
  if (dimensione < 2 || p[0] != codifica::MAGIA || uchar(p[1]) != codifica::VERSIONE) {
    sqlite3_result_null(ctx);
    return;
  }
  codifica::Cursore c{p, 2, dimensione, true};
  for (int i = 0; i < n - 1; ++i)
    for (int e = 0; e < (*campi)[size_t(i)].elementi; ++e)
      if (!c.salta((*campi)[size_t(i)].tipo)) {
        sqlite3_result_null(ctx);
        return;
      }
  const char* t = nullptr;
  int len = 0;
  if (!c.testo(t, len)) {
    sqlite3_result_null(ctx);
    return;
  }
  while (len > 0 && t[len - 1] == ' ') --len;
  sqlite3_result_text(ctx, t ? t : "", len, SQLITE_TRANSIENT);
}

}  // namespace

void registra_funzione_ordine(sqlite3* db) {
  sqlite3_create_function_v2(db, "tarvo_ordine", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, funzione_ordine,
                             nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "tarvo_testo_chiave", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                             funzione_testo_chiave, nullptr, nullptr, nullptr);
}

int ordine_precedente(sqlite3* db, const QString& schema, bool& precedente) {
  precedente = false;
  int valori[2] = {0, 0};
  const QString s = tra_apici_doppi(schema);
  const QString sql[2] = {"PRAGMA " + s + ".user_version",
                          "SELECT count(*) FROM " + s + ".sqlite_master WHERE name = '_archivi'"};
  for (int i = 0; i < 2; ++i) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql[i].toUtf8().constData(), -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) valori[i] = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
  }
  precedente = valori[0] < ORDINE_SENZA_MAIUSCOLE && valori[1] > 0;
  return SQLITE_OK;
}

namespace {

std::vector<ChiavePropria>& registro_chiavi_proprie() {
  static std::vector<ChiavePropria> chiavi;
  return chiavi;
}

// The rewrite of every key column of an archive to the current order, with
// nothing looked at first.
int riscrivi_chiavi(sqlite3* db, const QString& schema, const QString& tabella, const std::vector<Campo>& campi) {
  QStringList set;
  for (int i = 0; i < int(campi.size()); ++i)
    if (e_chiave(campi[i])) set << QString("c%1 = tarvo_ordine(c%1)").arg(i + 1);
  if (set.isEmpty()) return SQLITE_OK;
  const QString sql = "UPDATE " + tra_apici_doppi(schema) + "." + tra_apici_doppi(tabella) + " SET " + set.join(", ");
  return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

}  // namespace

void imposta_chiavi_proprie(std::vector<ChiavePropria> chiavi) { registro_chiavi_proprie() = std::move(chiavi); }

const std::vector<ChiavePropria>& chiavi_proprie() { return registro_chiavi_proprie(); }

int cerca_chiavi_uguali(sqlite3* db, const QString& schema, const QString& tabella, const QString& lista,
                        std::vector<ChiaviUguali>& uguali, int gruppi_per_chiave) {
  std::vector<Campo> campi;
  if (!analizza_campi(lista, campi)) return CAMPI_NON_VALIDI;
  bool trovate = false;
  const QString t = tra_apici_doppi(schema) + "." + tra_apici_doppi(tabella);
  for (const ChiavePropria& p : registro_chiavi_proprie()) {
    if (p.tabella.compare(tabella, Qt::CaseInsensitive) != 0 || p.chiave < 1 || p.chiave > int(campi.size()) ||
        !e_chiave(campi[size_t(p.chiave - 1)]))
      continue;
    // The values of the key that the current order takes for one, each
    // value as written once with its first record, grouped by that order:
    // one grouping of the key's rows to find the groups, one more to read
    // their records.
    const QString c = QString("c%1").arg(p.chiave);
    const QString sql =
        QString("WITH gruppi AS (SELECT tarvo_ordine(%1) AS f FROM %2 WHERE %1 <> '' GROUP BY f "
                "HAVING min(%1) <> max(%1) ORDER BY f LIMIT %3) "
                "SELECT tarvo_ordine(%1) AS f, %1, min(k) FROM %2 WHERE %1 <> '' AND tarvo_ordine(%1) IN "
                "(SELECT f FROM gruppi) GROUP BY f, %1 ORDER BY f, %1")
            .arg(c, t)
            .arg(gruppi_per_chiave > 0 ? gruppi_per_chiave : -1);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    QByteArray gruppo;
    bool primo = true;
    if (rc == SQLITE_OK)
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const QByteArray f = colonna_testo(st, 0);
        if (primo || f != gruppo) {
          uguali.push_back(ChiaviUguali{QString(), tabella, p.chiave, {}, {}});
          gruppo = f;
          primo = false;
          trovate = true;
        }
        uguali.back().valori << QString::fromUtf8(colonna_testo(st, 1));
        uguali.back().primarie << QString::fromUtf8(colonna_testo(st, 2));
      }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return rc;
  }
  return trovate ? CHIAVI_PROPRIE_UGUALI : SQLITE_OK;
}

int riordina_archivio(sqlite3* db, const QString& schema, const QString& tabella, const QString& lista,
                      std::vector<ChiaviUguali>& uguali) {
  if (const int rc = cerca_chiavi_uguali(db, schema, tabella, lista, uguali); rc != SQLITE_OK) return rc;
  std::vector<Campo> campi;
  if (!analizza_campi(lista, campi)) return CAMPI_NON_VALIDI;
  return riscrivi_chiavi(db, schema, tabella, campi);
}

int riporta_archivio_precedente(sqlite3* db, const QString& schema, const QString& tabella, const QString& lista) {
  std::vector<Campo> campi;
  if (!analizza_campi(lista, campi)) return CAMPI_NON_VALIDI;
  const QString letterale = "'" + QString(lista).replace("'", "''") + "'";
  QStringList set;
  for (int i = 0; i < int(campi.size()); ++i)
    if (e_chiave(campi[i]))
      set << QString("c%1 = coalesce(tarvo_testo_chiave(r, %2, %1), c%1)").arg(i + 1).arg(letterale);
  if (set.isEmpty()) return SQLITE_OK;
  const QString sql = "UPDATE " + tra_apici_doppi(schema) + "." + tra_apici_doppi(tabella) + " SET " + set.join(", ");
  return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

namespace {

// The archives of `schema` but `lasciati`, each with its field list, its
// catalogue read to its end, looked at with cerca_chiavi_uguali; as
// cerca_chiavi_uguali_schema answers.
int esamina_schema(sqlite3* db, const QString& schema, std::vector<ChiaviUguali>& uguali, const QStringList& lasciati,
                   std::vector<std::pair<QString, QString>>& archivi) {
  const QString s = tra_apici_doppi(schema);
  sqlite3_stmt* sel = nullptr;
  int rc = sqlite3_prepare_v2(db, ("SELECT tabella, campi FROM " + s + ".\"_archivi\"").toUtf8().constData(), -1, &sel,
                              nullptr);
  if (rc == SQLITE_OK)
    while ((rc = sqlite3_step(sel)) == SQLITE_ROW) {
      const QString tabella = QString::fromUtf8(colonna_testo(sel, 0));
      if (!lasciati.contains(tabella, Qt::CaseInsensitive))
        archivi.emplace_back(tabella, QString::fromUtf8(colonna_testo(sel, 1)));
    }
  sqlite3_finalize(sel);
  // The catalogue read to its end, or nothing is rewritten.
  if (rc != SQLITE_DONE) return rc;
  // Every archive looked at before any is rewritten: a file that cannot be
  // brought to the current order costs its reads, never a rewrite undone.
  bool trovate = false;
  for (const auto& [tabella, lista] : archivi) {
    const int r = cerca_chiavi_uguali(db, schema, tabella, lista, uguali);
    if (r == CHIAVI_PROPRIE_UGUALI)
      trovate = true;
    else if (r != SQLITE_OK)
      return r;
  }
  return trovate ? CHIAVI_PROPRIE_UGUALI : SQLITE_OK;
}

}  // namespace

int cerca_chiavi_uguali_schema(sqlite3* db, const QString& schema, std::vector<ChiaviUguali>& uguali) {
  std::vector<std::pair<QString, QString>> archivi;
  return esamina_schema(db, schema, uguali, {}, archivi);
}

int riordina_schema(sqlite3* db, const QString& schema, std::vector<ChiaviUguali>& uguali,
                    const QStringList& lasciati) {
  std::vector<std::pair<QString, QString>> archivi;
  if (const int rc = esamina_schema(db, schema, uguali, lasciati, archivi); rc != SQLITE_OK) return rc;
  for (const auto& [tabella, lista] : archivi) {
    std::vector<Campo> campi;
    if (!analizza_campi(lista, campi)) return CAMPI_NON_VALIDI;
    if (const int r = riscrivi_chiavi(db, schema, tabella, campi); r != SQLITE_OK) return r;
  }
  return sqlite3_exec(
      db, QString("PRAGMA %1.user_version = %2").arg(tra_apici_doppi(schema)).arg(ORDINE_SENZA_MAIUSCOLE).toUtf8().constData(),
      nullptr, nullptr, nullptr);
}

namespace {

// Rewrites every key column of a file made with the old order, in one
// transaction under the database's turn; the next station finds it done.
// The file is marked reordered in the same transaction, only once every
// table of its catalogue was rewritten: a catalogue or a table that cannot
// be read whole, or a catalogue entry that does not parse, rolls it all
// back and is answered. OK when reordered (or found done by another
// station meanwhile). A file whose rewrite would make two records of an own
// key one is not rewritten: CHIAVI_UGUALI, the records kept for
// prendi_chiavi_uguali. Nor is a file another station works on in its
// earlier order (it holds BYTE_ORDINE_PRECEDENTE shared): BLOCCATO; the
// rewrite holds that byte exclusive till it ends.
Status riordina(Database& d) {
  if (Status st = prendi_turno(d); st != OK) return st;
  Status st = esegui("BEGIN");
  int versione = 0;
  if (st == OK) st = intero(QString("PRAGMA \"%1\".user_version").arg(d.alias), versione);
  // Rewritten only while no other station works on the file in its earlier
  // order: its keys would no longer be where it looks for them. Its records
  // that the rewrite would make one are looked for either way, and told.
  bool solo = false;
  if (st == OK && versione < ORDINE_SENZA_MAIUSCOLE) {
    const int16_t b = d.turno->blocca(BYTE_ORDINE_PRECEDENTE);
    solo = b == OK;
    if (!solo && b != BLOCCATO) st = DISCO;
  }
  if (st == OK && versione < ORDINE_SENZA_MAIUSCOLE) {
    std::vector<ChiaviUguali> uguali;
    const int rc = solo ? riordina_schema(S().db, d.alias, uguali) : cerca_chiavi_uguali_schema(S().db, d.alias, uguali);
    st = rc == CAMPI_NON_VALIDI        ? RECORD_ERRATO
         : rc == CHIAVI_PROPRIE_UGUALI ? CHIAVI_UGUALI
         : rc == SQLITE_OK && !solo    ? BLOCCATO
                                       : da_sqlite(rc);
    if (st == CHIAVI_UGUALI) {
      for (ChiaviUguali& u : uguali) u.file = d.percorso;
      S().ordine_fermo.insert(d.percorso);
      S().chiavi_uguali.insert(S().chiavi_uguali.end(), uguali.begin(), uguali.end());
    }
  }
  if (st == OK) st = esegui("COMMIT");
  if (st != OK && !sqlite3_get_autocommit(S().db)) esegui("ROLLBACK");
  if (solo) d.turno->sblocca(BYTE_ORDINE_PRECEDENTE);
  lascia_turno(d);
  return st;
}

// Reads the order of a database just attached, reordering an old file. A
// file that is not a database, or a damaged one, gives DISCO; an old file
// that cannot be reordered (read only) keeps working in its old order, one
// that cannot be read whole for it is answered, left unmarked.
// A station's plain reads are not queued like a registration's turn, and
// SQLite's busy wait is not fair: a station registering back to back can keep
// a read out past the wait. Met busy outside any transaction, the read is made
// again in the database's turn, which a writing station leaves between its
// registrations.
template <class Lettura>
Status leggi_in_turno_se_occupato(Database& d, Lettura lettura) {
  Status st = lettura();
  if (st == OCCUPATO && S().profondita == 0 && S().lotto.aperto) {
    chiudi_lotto();
    st = lettura();
  }
  if (st != OCCUPATO || S().profondita > 0 || d.in_turno) return st;
  // A database attached read only has no turn to take: its read stayed
  // busy (never SISTEMA, an archive not there).
  if (!d.turno) return st;
  if (Status t = prendi_turno(d); t != OK) return t;
  st = lettura();
  lascia_turno(d);
  return st;
}

// The station works on `d`, a file of the earlier key order, in that order:
// it holds the file's BYTE_ORDINE_PRECEDENTE shared while it has the file
// attached, so no station rewrites the file under it (a rewrite under way
// is waited for, as a turn is), then reads the file's order again: a
// rewrite that ended meanwhile is followed (senza_maiuscole), the byte let
// go. A file attached read only (no lock file) is kept so with nothing held.
Status tieni_ordine_precedente(Database& d) {
  d.senza_maiuscole = false;
  if (!d.turno) return OK;
  const int16_t b = d.turno->blocca_in_coda(BYTE_ORDINE_PRECEDENTE, attesa_turno_ms, true);
  if (b != OK) return b == BLOCCATO ? OCCUPATO : b;
  int versione = 0;
  const Status st = intero(QString("PRAGMA \"%1\".user_version").arg(d.alias), versione);
  if (st != OK || versione >= ORDINE_SENZA_MAIUSCOLE) {
    d.turno->sblocca(BYTE_ORDINE_PRECEDENTE);
    d.senza_maiuscole = st == OK;
  }
  return st;
}

Status verifica_ordine(Database& d) {
  int versione = 0, archivi = 0;
  if (Status st = intero(QString("PRAGMA \"%1\".user_version").arg(d.alias), versione); st != OK) return st;
  if (Status st = intero(QString("SELECT count(*) FROM \"%1\".sqlite_master WHERE name = '_archivi'").arg(d.alias), archivi);
      st != OK)
    return st;
  if (archivi == 0 || versione >= ORDINE_SENZA_MAIUSCOLE) {
    d.senza_maiuscole = true;
    return OK;
  }
  // A file found holding records that its rewrite would make one stays in
  // its old order without being looked at again, till chiudi_tutto.
  const Status st = S().ordine_fermo.count(d.percorso) ? CHIAVI_UGUALI : riordina(d);
  d.senza_maiuscole = st == OK;
  if (st == OK) return OK;
  // One whose catalogue or tables could not be read is refused, so the
  // reorder is tried again at the next open. A file that could not be
  // written (read only, a full disk, the turn held elsewhere) keeps working
  // in its old order, and so does one whose rewrite would make two records
  // of an own key one (CHIAVI_UGUALI) or that another station works on in
  // that order (BLOCCATO).
  if (st == DISCO || st == RECORD_ERRATO || st == MEMORIA) return st;
  return tieni_ordine_precedente(d);
}

// Whether the header of the file at `percorso` says its pages carry no
// checksums (a file made before them). A damaged header that only seems so is
// found out by the file layer when the conversion reads it.
bool senza_somme(const QString& percorso) {
  tarvo::FileAperto f;
  if (f.apri(percorso, tarvo::ModoApertura::Lettura) != tarvo::EsitoAperturaFile::Aperto) return false;
  QByteArray testata;
  if (!leggi_da(f, 0, 100, testata)) return false;
  return testata.size() == 100 && testata.startsWith("SQLite format 3") && uchar(testata[20]) != RISERVA_PAGINA;
}

// Converts a file made before page checksums: SQLite copies it (VACUUM INTO)
// into "<file>.nuovo" with the reserved bytes, the file layer stamping every
// page; the copy is synced and renamed over the old file in one step. Until
// the rename the old file is untouched and is what every station opens; a
// crash leaves the old file or the new one, whole (a copy cut short is
// removed by the next conversion). The caller holds the file's presence byte
// exclusive: no other station has it open. A hot journal of the old file is
// rolled back by the copy's first read; if a hot journal is still there
// after it, nothing is replaced (a journal kept after the last commit goes).
Status converti(const QString& percorso) {
  Stato& s = S();
  const QString nuovo = percorso + ".nuovo";
  // A copy left by a conversion cut short goes first; one that does not go
  // stops the conversion.
  if (tarvo::rimuovi_file(nuovo) == tarvo::EsitoRimozione::Fallito) return SISTEMA;
  auto passo = [&](const QString& sql, const QString& file) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(s.db, sql.toUtf8().constData(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      if (!file.isEmpty()) lega(st, 1, nome_per_sqlite(file).toUtf8());
      rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE || rc == SQLITE_OK ? OK : da_sqlite(rc);
  };
  Status st = passo("ATTACH DATABASE ?1 AS tarvo_vecchio", percorso);
  if (st != OK) return st;
  riserva_somme("tarvo_vecchio");
  st = passo("VACUUM tarvo_vecchio INTO ?1", nuovo);
  passo("DETACH DATABASE tarvo_vecchio", QString());
  // The old file's journal, kept after its commits, goes with it: it must
  // never meet the new file.
  const QString giornale = percorso + "-journal";
  {
    tarvo::FileAperto letto;
    if (st == OK && giornale_caldo(giornale, letto)) st = SISTEMA;
  }
  if (st == OK && tarvo::rimuovi_file(giornale) == tarvo::EsitoRimozione::Fallito) st = SISTEMA;
  // Synced, renamed over the old file, the folder synced: the writer of
  // whole files' own step.
  if (st == OK && tarvo::posa_file_intero(nuovo, percorso) != tarvo::EsitoPosa::Posato) st = DISCO;
  if (st != OK) (void)tarvo::rimuovi_file(nuovo);  // ammesso: the old file stays in use; the next conversion removes the copy first
  return st;
}

// Takes the presence byte of the database at `percorso` on `presenza` (its
// lock file), converting first a file made before page checksums when no
// other station has it open. A file that cannot be converted now (another
// station has it open, it is read only, the copy failed) is opened as it is
// and keeps working without checksums; a later open converts it. OK, or
// OCCUPATO when another station's conversion outlasted the turn limit.
Status prendi_presenza(const QString& percorso, FileBlocchi& presenza) {
  // A file or folder whose check fails is not converted now (as a read-only
  // one): it is used as it is.
  if (tarvo::controlla_percorso(percorso) == tarvo::Presenza::File &&
      tarvo::scrivibile(percorso) == tarvo::Risposta::Si &&
      tarvo::scrivibile(QFileInfo(percorso).absolutePath()) == tarvo::Risposta::Si && senza_somme(percorso) &&
      presenza.blocca(BYTE_PRESENZA) == OK) {
    if (Status st = converti(percorso); st != OK)
      qWarning("%s", qUtf8Printable(QStringLiteral("Conversione di %1 non riuscita (stato %2)").arg(percorso).arg(st)));
    presenza.sblocca(BYTE_PRESENZA);
  }
  const Status st = presenza.blocca_in_coda(BYTE_PRESENZA, attesa_turno_ms, true);
  return st == BLOCCATO ? OCCUPATO : st;
}

// The log line of a database file `percorso` that is there and is no
// database, for `motivo`.
QString non_un_archivio(const QString& percorso, const QString& motivo) {
  return QStringLiteral("Il file %1 non è un archivio leggibile: %2")
      .arg(QDir::toNativeSeparators(percorso), motivo);
}

// Attaches (once) the scope database at `percorso`; `crea` allows a new file.
// The station holds the file's presence byte while it is attached; a file
// made before page checksums is converted first when no other station has it
// open.
Status attacca(const QString& percorso, bool crea, Database*& out) {
  Stato& s = S();
  const QString k = chiave_percorso(percorso);
  rinnova_postazione();
  auto it = s.database.find(k);
  if (it != s.database.end()) {
    out = &it->second;
    return OK;
  }
  // Only a file that is not there is a missing archive: a check that fails
  // (a disk that does not read, a permission refused) is a failure, and a
  // folder (or anything else that is not a file) in the file's place is
  // there and is no database: a damaged archive, named with its reason.
  if (!crea) {
    tarvo::DatiPercorso dati;
    const tarvo::Presenza presenza = tarvo::controlla_percorso(k, dati);
    if (presenza == tarvo::Presenza::Fallito) return DISCO;
    if (presenza == tarvo::Presenza::Assente) return SISTEMA;
    if (presenza == tarvo::Presenza::Altro) {
      aggiungi_avviso(non_un_archivio(k, dati.cartella ? QStringLiteral("al suo posto c'è una cartella")
                                                        : QStringLiteral("non è un file")));
      return DISCO;
    }
  }
  if (s.profondita > 0) return IN_TRANSAZIONE;
  chiudi_lotto();
  if (Status st = apri_connessione(QFileInfo(k).absolutePath()); st != OK) return st;
  // The station holds the file's presence byte while it has it attached:
  // no other station removes it, restores over it or converts it meanwhile.
  // A lock file that does not open is a failure, told as such (too many
  // files open, a full disk, else a disk error), never a file attached
  // without its presence; only in a folder this station may not write in
  // is the file attached without one, and then only read: neither
  // converted nor written.
  auto presenza = std::make_unique<FileBlocchi>();
  // An attach that fails leaves no connection that no database uses: its
  // lock file closed, then the connection, so the next open, in this folder
  // or another, makes its own there (presence file, station entry).
  auto non_attaccato = [&](Status st) {
    presenza.reset();
    if (s.database.empty()) chiudi_connessione();
    return sul_file(st, k);
  };
  if (const Status aperta = presenza->apri(k + ".lck", true); aperta == OK) {
    // A presence byte the system would not lock is a disk's failure, never
    // SISTEMA (the archive, which is there, would be told not there).
    if (Status st = prendi_presenza(k, *presenza); st != OK) return non_attaccato(st == SISTEMA ? DISCO : st);
  } else if (presenza->guasto() == tarvo::GuastoApertura::NonScrivibile &&
             tarvo::scrivibile(QFileInfo(k).absolutePath()) == tarvo::Risposta::No) {
    presenza.reset();
  } else {
    const Status guasto = aperta == TROPPI_FILE || aperta == DISCO_PIENO ? aperta : DISCO;
    qWarning("%s", qUtf8Printable(QStringLiteral("Il file %1 non si apre: l'archivio %2 non è aperto (stato %3)")
                                      .arg(QDir::toNativeSeparators(k + ".lck"), QDir::toNativeSeparators(k))
                                      .arg(guasto)));
    return non_attaccato(guasto);
  }
  const QString alias = QString("s%1").arg(s.prossimo_alias++);
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(s.db, QString("ATTACH DATABASE ?1 AS %1").arg(alias).toUtf8().constData(),
                              -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    lega(st, 1, nome_per_sqlite(k).toUtf8());
    rc = sqlite3_step(st);
  }
  QByteArray msg = sqlite3_errmsg(s.db);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    if (msg.contains("too many attached")) return non_attaccato(TROPPI_FILE);
    // A file just found there that does not open is a disk's failure, not
    // an archive missing; a new one that cannot be made is as before.
    if ((rc & 0xFF) == SQLITE_CANTOPEN) {
      annota_sqlite(crea ? SISTEMA : DISCO, rc);
      // A new file refused for want of rights is refused by its folder's.
      if (crea && dettaglio.causa == Causa::DirittiFile) dettaglio.causa = Causa::CartellaSolaLettura;
      return non_attaccato(crea ? SISTEMA : DISCO);
    }
    return non_attaccato(da_sqlite(rc));
  }
  // A file there of 0 bytes holds no catalogue, and SQLite would take it for
  // a database with no table: every archive would be missing and made again
  // over it. Such a file is a database lost (cut to nothing, or never
  // written), told as a damaged archive; its size is the open file's own, so
  // the file checked is the file attached.
  if (!crea) {
    qint64 byte = -1;
    if (!dimensione_database(s.db, alias.toUtf8().constData(), byte) || byte <= 0) {
      esegui(QString("DETACH DATABASE %1").arg(alias));
      if (byte == 0) aggiungi_avviso(non_un_archivio(k, QStringLiteral("è vuoto (0 byte)")));
      return non_attaccato(DISCO);
    }
  }
  // Rollback journal (the folder may be shared over a network), full sync.
  // The journal is kept after each commit, its header zeroed and synced
  // (and cut back to GIORNALE_TENUTO when a large transaction grew it), so a
  // commit neither deletes nor makes it again.
  esegui(QString("PRAGMA %1.journal_mode=PERSIST").arg(alias));
  esegui(QString("PRAGMA %1.journal_size_limit=%2").arg(alias).arg(GIORNALE_TENUTO));
  esegui(QString("PRAGMA %1.synchronous=FULL").arg(alias));
  esegui(QString("PRAGMA %1.cache_size=%2").arg(alias).arg(-CACHE_DATABASE_KIB));
  if (con_somme(s.db, alias.toUtf8().constData())) riserva_somme(alias.toUtf8().constData());
  Database& d = s.database.try_emplace(k).first->second;
  d.percorso = k;
  d.alias = alias;
  d.turno = std::move(presenza);
  out = &d;
  if (Status st2 = leggi_in_turno_se_occupato(*out, [&] { return verifica_ordine(*out); }); st2 != OK) {
    esegui(QString("DETACH DATABASE %1").arg(alias));
    s.database.erase(k);
    out = nullptr;
    if (s.database.empty()) chiudi_connessione();
    return sul_file(st2, k);
  }
  return OK;
}

// Attaches the database of an archive that must be there (an open, a
// removal): SISTEMA only when the file layer finds no file by its name; a
// file there that does not attach for any reason is a failure.
Status attacca_esistente(const QString& percorso, Database*& out) {
  const Status st = attacca(percorso, false, out);
  if (st != SISTEMA) return st;
  switch (tarvo::controlla_percorso(chiave_percorso(percorso))) {
    case tarvo::Presenza::Assente:
      return SISTEMA;
    case tarvo::Presenza::File:
    case tarvo::Presenza::Altro:
    case tarvo::Presenza::Fallito:
      break;
  }
  return DISCO;
}

// Finalizes the statements kept for a database, before it is detached.
void lascia_istruzioni(Database& d) {
  d.tabelle.clear();
  d.catalogo.chiudi();
  d.riserva.chiudi();
}

void chiudi_connessione() {
  Stato& s = S();
  s.lotto.aperto = false;
  s.lotto.letto = false;
  s.fisse.clear();
  for (auto& [k, d] : s.database) lascia_istruzioni(d);
  if (s.db) sqlite3_close_v2(s.db);
  s.db = nullptr;
  if (!s.principale.isEmpty())
    (void)rimuovi_database(s.principale);  // ammesso: a file left is a dead connection's, removed by the next clean-up
  s.vivo.chiudi();
  s.principale.clear();
  s.cartella.clear();
  s.database.clear();
  esci_dalla_cartella();
  // Every lock file of the connection is closed by now.
  s.presenza.chiudi();
}

// Detaches databases that nobody uses, unless a transaction is open (then
// the end of the transaction does it). With the last one the connection
// goes too, so the next one starts beside the folder then in use.
void stacca_inutili() {
  Stato& s = S();
  if (s.profondita > 0 || !s.db) return;
  for (const auto& [k, d] : s.database)
    if (d.utenti <= 0) {
      chiudi_lotto();  // no database is detached inside a read transaction
      break;
    }
  for (auto it = s.database.begin(); it != s.database.end();) {
    if (it->second.utenti > 0) {
      ++it;
      continue;
    }
    Database& d = it->second;
    lascia_istruzioni(d);
    esegui(QString("DETACH DATABASE %1").arg(d.alias));
    it = s.database.erase(it);
  }
  if (s.database.empty()) chiudi_connessione();
}

// Keeps a database attached for the length of one call.
struct Uso {
  Database* d = nullptr;
  ~Uso() {
    if (d) {
      --d->utenti;
      stacca_inutili();
    }
  }
};

// OK when the catalogue lists the table (its key length and field list
// then filled), SISTEMA when it does not (or the database has no catalogue
// yet), else the status of the failed read: a damaged file is never taken
// for a missing archive.
Status cerca_tabella(Database& d, const QString& tabella, int* lunghezza, QString* campi) {
  const QString sql = QString("SELECT lunghezza_chiave, campi FROM \"%1\".\"_archivi\" WHERE tabella = ?1").arg(d.alias);
  int errore = SQLITE_OK;
  if (Status st = prepara(d.catalogo, sql, &errore); st != OK)
    return (errore & 0xFF) == SQLITE_ERROR ? SISTEMA : st;  // no catalogue: no archive
  sqlite3_stmt* st = d.catalogo.st;
  Azzera az{st};
  lega(st, 1, tabella.toUtf8());
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    if (lunghezza) *lunghezza = sqlite3_column_int(st, 0);
    if (campi) *campi = QString::fromUtf8(colonna_testo(st, 1));
  }
  return rc == SQLITE_ROW ? OK : rc == SQLITE_DONE ? SISTEMA : da_sqlite(rc);
}

Aperto* aperto(Handle h) {
  auto it = S().aperti.find(h);
  return it == S().aperti.end() ? nullptr : it->second.get();
}

// A write while SQLite has dropped the caller's transaction (after a disk
// full or I/O error) would commit on its own: refuse it.
bool transazione_persa() { return S().profondita > 0 && sqlite3_get_autocommit(S().db); }

QString colonna(int n) { return n == 0 ? QStringLiteral("k") : QString("c%1").arg(n); }

Database* database_di(const Aperto& a) {
  auto it = S().database.find(a.percorso);
  return it == S().database.end() ? nullptr : &it->second;
}

// A station's turn on a database: the queue byte of its lock file, taken
// with a wait the system queues (OCCUPATO past the limit). Every write takes
// it: a registration for its whole length, a write outside one for that
// write. So stations that write one database go one after the other in the
// order they came, and none ever waits on SQLite's busy loop for another's
// reservation.
Status prendi_turno(Database& d) {
  if (d.in_turno) return OK;
  // A database attached without its presence (a read-only folder) is never
  // written: the write is refused as one to a file this station may only
  // read.
  if (!d.turno) {
    dettaglio = {SOLA_LETTURA, d.percorso, Causa::CartellaSolaLettura};
    return SOLA_LETTURA;
  }
  // No write where another station at work is out of reach of this one's
  // locks (postazioni.h).
  if (const Status st = postazione_in_regola(); st != OK) return st;
  const Status st = d.turno->blocca_in_coda(BYTE_TURNO, attesa_turno_ms);
  if (st != OK) return st == BLOCCATO ? OCCUPATO : st;
  d.in_turno = true;
  return OK;
}

void lascia_turno(Database& d) {
  if (!d.in_turno) return;
  d.turno->sblocca(BYTE_TURNO);
  d.in_turno = false;
}

void lascia_turni() {
  for (auto& [k, d] : S().database) lascia_turno(d);
}

// Reserves for writing in the open transaction a database that its
// outermost begin named (and whose turn it took then): SQLite's RESERVED
// lock. The begin does it for every database it names. A write to any other
// database is refused with NON_NOMINATO: its turn would be taken while the
// transaction holds read locks and turns of its own, and a station holding
// that turn could be waiting for them. Reads never reserve: a database only
// read stays free for the others.
Status riserva(Database& d) {
  Stato& s = S();
  if (s.profondita == 0 || s.riservati.count(d.alias) || sqlite3_get_autocommit(s.db)) return OK;
  if (!s.nominati.count(d.alias) || !d.in_turno) return NON_NOMINATO;
  const QString sql = QString("DELETE FROM \"%1\".\"_archivi\" WHERE 0").arg(d.alias);
  int errore = SQLITE_OK;
  if (Status st = prepara(d.riserva, sql, &errore); st != OK)
    return (errore & 0xFF) == SQLITE_ERROR ? OK : st;  // a database without archives yet: its first write reserves it
  const int rc = sqlite3_step(d.riserva.st);
  sqlite3_reset(d.riserva.st);
  if (rc != SQLITE_DONE) return sul_file(da_sqlite(rc), d.percorso);
  s.riservati.insert(d.alias);
  return OK;
}

// Holds the turn for one write outside a transaction (inside one, the
// reservation does).
struct TurnoDiScrittura {
  Database* d = nullptr;
  Status prendi(Database* db) {
    if (!db) return SISTEMA;
    if (S().profondita > 0) return riserva(*db);
    chiudi_lotto();  // a write outside a registration is never part of a batch
    if (db->in_turno) return OK;
    if (Status st = prendi_turno(*db); st != OK) return st;
    d = db;
    return OK;
  }
  ~TurnoDiScrittura() {
    if (d) lascia_turno(*d);
  }
};

// ---------------------------------------------------------------- reading

sqlite3_stmt* lettura(Aperto& a, int n, Passo p, Status& stato) {
  // Only the walk's steps are restricted; a keyed read finds what it seeks.
  const bool filtrata = a.filtro_primo && p != Passo::Uguale && p != Passo::Valore;
  auto& slot = a.t->letture[{n, p, filtrata}];
  if (!slot) slot = std::make_unique<Istruzione>();
  if (slot->st) return slot->st;
  const QString c = colonna(n);
  const QString t = a.tab();
  QString elenco = n == 0 ? QString() : QString(" AND %1 <> ''").arg(c);
  if (filtrata) elenco += QStringLiteral(" AND tarvo_primo_campo(r, ?4)");
  const QString avanti = n == 0 ? QStringLiteral(" ORDER BY k") : QString(" ORDER BY %1, k").arg(c);
  const QString indietro = n == 0 ? QStringLiteral(" ORDER BY k DESC") : QString(" ORDER BY %1 DESC, k DESC").arg(c);
  const QString sel = QString("SELECT %1, k, r FROM %2 WHERE ").arg(c, t);
  QString sql;
  switch (p) {
    case Passo::Uguale: sql = sel + c + " = ?1" + elenco + avanti + " LIMIT 1"; break;
    case Passo::Primo: sql = sel + "1" + elenco + avanti + " LIMIT ?3"; break;
    case Passo::DopoSu:
      sql = sel + (n == 0 ? QString("k > ?2") : QString("(%1, k) > (?1, ?2)").arg(c)) + elenco + avanti + " LIMIT ?3";
      break;
    case Passo::DopoBuco: sql = sel + c + " >= ?1" + elenco + avanti + " LIMIT ?3"; break;
    case Passo::PrimaSu:
      sql = sel + (n == 0 ? QString("k < ?2") : QString("(%1, k) < (?1, ?2)").arg(c)) + elenco + indietro + " LIMIT ?3";
      break;
    case Passo::PrimaBuco: sql = sel + c + " < ?1" + elenco + indietro + " LIMIT ?3"; break;
    case Passo::Valore: sql = QString("SELECT %1 FROM %2 WHERE k = ?2").arg(c, t); break;
    case Passo::Numero: break;
  }
  stato = prepara(*slot, sql);
  return stato == OK ? slot->st : nullptr;
}

// The text of field `n` (1-based place) as the record holds it.
QString campo_testo(const Aperto& a, const QByteArray& record, int n) {
  codifica::Cursore c{record.constData(), 2, int(record.size()), record.size() >= 2};
  const std::vector<Campo>& campi = a.t->campi;
  for (int i = 0; i < n - 1 && i < int(campi.size()); ++i)
    for (int e = 0; e < campi[i].elementi; ++e)
      if (!c.salta(campi[i].tipo)) return QString();
  const char* p;
  int len;
  c.testo(p, len);
  return p ? codifica::testo_utf8(p, len) : QString();
}

// What the key column of field `f` holds for its text `p`, `n` (trailing
// blanks dropped, folded when the archive orders without case): the text's
// own bytes when they serve as they are, else made in `appoggio`. False
// (CHIAVE_ERRATA) for a text wider than the key.
bool valore_colonna(const Aperto& a, const Campo& f, const char* p, int n, QByteArray& appoggio, QByteArrayView& out,
                    Status& stato) {
  if (!p) p = "";
  while (n > 0 && p[n - 1] == ' ') --n;
  bool maiuscole = false;
  int i = 0;
  for (; i < n; ++i) {
    const char c = p[i];
    if (uchar(c) >= 0x80) break;
    maiuscole = maiuscole || (c >= 'A' && c <= 'Z');
  }
  if (i == n) {  // plain ASCII: as many characters as bytes
    if (n > f.larghezza) {
      stato = CHIAVE_ERRATA;
      return false;
    }
    if (!a.senza_maiuscole || !maiuscole) {
      out = QByteArrayView(p, n);
      return true;
    }
    appoggio.resize(n);
    char* d = appoggio.data();
    for (int k = 0; k < n; ++k) d[k] = (p[k] >= 'A' && p[k] <= 'Z') ? char(p[k] + ('a' - 'A')) : p[k];
    out = appoggio;
    return true;
  }
  const QByteArray v(p, n);
  // No more bytes than the width: no more characters either.
  if (v.size() > f.larghezza && QString::fromUtf8(v).size() > f.larghezza) {
    stato = CHIAVE_ERRATA;
    return false;
  }
  appoggio = a.senza_maiuscole ? chiave_ordine(v) : v;
  out = appoggio;
  return true;
}

// Whether the text `p`, `n` of field `f` gives the key column value
// `colonna`, as valore_colonna would make it (and failing as it fails),
// without making it for a plain ASCII text no wider than the key.
bool uguale_a_colonna(const Aperto& a, const Campo& f, const char* p, int n, QByteArrayView colonna,
                      QByteArray& appoggio, bool& uguale, Status& stato) {
  if (!p) p = "";
  int m = n;
  while (m > 0 && p[m - 1] == ' ') --m;
  if (m <= f.larghezza) {
    bool ascii = true, diverso = m != colonna.size();
    for (int i = 0; i < m && ascii; ++i) {
      char c = p[i];
      if (uchar(c) >= 0x80) {
        ascii = false;
      } else if (!diverso) {
        if (a.senza_maiuscole && c >= 'A' && c <= 'Z') c = char(c + ('a' - 'A'));
        diverso = colonna[i] != c;
      }
    }
    if (ascii) {
      uguale = !diverso;
      return true;
    }
  }
  QByteArrayView v;
  if (!valore_colonna(a, f, p, n, appoggio, v, stato)) return false;
  uguale = v == colonna;
  return true;
}

// Hands `usa(j, campo, p, n)` the text of each key field of the record in
// turn (j from 0; p null for an empty record); `usa` returns false to stop,
// with `stato` set. False when the record does not decode.
template <typename F>
bool per_testi_chiave(const Aperto& a, const QByteArray& record, Status& stato, F&& usa) {
  const Tabella& t = *a.t;
  if (t.chiavi.empty()) return true;
  if (record.isEmpty()) {  // a record of empty values
    for (int j = 0; j < int(t.chiavi.size()); ++j)
      if (!usa(j, t.campi[size_t(t.chiavi[size_t(j)] - 1)], nullptr, 0)) return false;
    return true;
  }
  if (record.size() < 2 || record[0] != codifica::MAGIA || uchar(record[1]) != codifica::VERSIONE) {
    stato = RECORD_ERRATO;
    return false;
  }
  codifica::Cursore c{record.constData(), 2, int(record.size()), true};
  const int ultimo = t.chiavi.back();
  int j = 0;
  for (int i = 0; i < ultimo; ++i) {
    const Campo& f = t.campi[i];
    if (e_chiave(f)) {
      const char* p;
      int len;
      if (!c.testo(p, len)) {
        stato = RECORD_ERRATO;
        return false;
      }
      if (!usa(j++, f, p, len)) return false;
    } else {
      for (int e = 0; e < f.elementi; ++e)
        if (!c.salta(f.tipo)) {
          stato = RECORD_ERRATO;
          return false;
        }
    }
  }
  return true;
}

// Values of the key fields in the record: false when it does not decode.
bool valori_chiave(const Aperto& a, const QByteArray& record, std::vector<QByteArray>& out, Status& stato) {
  out.clear();
  out.reserve(a.t->chiavi.size());
  QByteArray appoggio;
  return per_testi_chiave(a, record, stato, [&](int, const Campo& f, const char* p, int n) {
    QByteArrayView v;
    if (!valore_colonna(a, f, p, n, appoggio, v, stato)) return false;
    out.emplace_back(v.data(), v.size());
    return true;
  });
}

}  // namespace

// ---------------------------------------------------------------- names

bool mappa_nome(const QString& base, NomeArchivio& out) {
  const int sep = int(std::max(base.lastIndexOf('/'), base.lastIndexOf('\\')));
  const QString cartella = base.left(sep + 1);
  const QString file = base.mid(sep + 1);
  auto cifre = [&](int da, int n) {
    for (int i = da; i < da + n; ++i)
      if (i >= file.size() || !file[i].isDigit() || file[i].unicode() > 127) return false;
    return true;
  };
  auto lettere = [&](int da, int n, bool maiuscole) {
    for (int i = da; i < da + n; ++i) {
      if (i >= file.size()) return false;
      const char16_t c = file[i].unicode();
      const bool up = c >= 'A' && c <= 'Z';
      const bool low = c >= 'a' && c <= 'z';
      if (!(up || (!maiuscole && low))) return false;
    }
    return true;
  };
  NomeArchivio n;
  n.cartella = cartella;
  QString suffisso;
  if (file.size() >= 6 && cifre(0, 4) && lettere(4, 2, false)) {
    n.ambito = Ambito::AziendaAnno;
    n.database = file.left(4) + file.mid(4, 2).toUpper() + ".db";
    suffisso = file.mid(6);
  } else if (file.size() >= 2 && lettere(0, 2, true)) {
    n.ambito = Ambito::Azienda;
    n.database = file.left(2) + ".db";
    suffisso = file.mid(2);
  } else {
    n.ambito = Ambito::Comune;
    n.database = QStringLiteral("comune.db");
    suffisso = file;
  }
  suffisso = suffisso.toLower();
  if (suffisso.isEmpty()) return false;
  for (QChar c : suffisso)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  n.tabella = suffisso;
  out = n;
  return true;
}

// ---------------------------------------------------------------- archives

namespace {

// The archive `nome` made in its database (attached, made when not there).
Status crea_archivio(const NomeArchivio& nome, int key_length, int size_hint, const QString& field_list,
                     const std::vector<Campo>& campi) {
  Database* d = nullptr;
  if (Status st = attacca(nome.cartella + nome.database, true, d); st != OK) return st;
  Uso uso{d};
  ++d->utenti;
  TurnoDiScrittura turno;
  if (Status st = turno.prendi(d); st != OK) return sul_file(st, d->percorso);
  const QString a = d->alias;
  // One savepoint: inside a Transazione it nests, outside it is a
  // transaction of its own.
  if (Status st = esegui("SAVEPOINT crea"); st != OK) return sul_file(st, d->percorso);
  auto annulla = [d](Status st) {
    const Dettaglio suo = dettaglio;  // the failure is the step's, not the rollback's
    esegui("ROLLBACK TO crea");
    esegui("RELEASE crea");
    dettaglio = suo;
    return sul_file(st, d->percorso);
  };
  Status st = esegui(QString("CREATE TABLE IF NOT EXISTS \"%1\".\"_archivi\" (tabella TEXT PRIMARY KEY NOT NULL, "
                             "lunghezza_chiave INTEGER NOT NULL, dimensione INTEGER NOT NULL, "
                             "campi TEXT NOT NULL, formato INTEGER NOT NULL) WITHOUT ROWID").arg(a));
  if (st != OK) return annulla(st);
  if (Status c = cerca_tabella(*d, nome.tabella, nullptr, nullptr); c != SISTEMA) return annulla(c == OK ? ESISTE : c);
  if (d->senza_maiuscole && (st = esegui(QString("PRAGMA \"%1\".user_version = %2").arg(a).arg(ORDINE_SENZA_MAIUSCOLE))) != OK)
    return annulla(st);
  QString colonne = "k TEXT PRIMARY KEY NOT NULL";
  QStringList indici;
  for (int i = 0; i < int(campi.size()); ++i) {
    if (!e_chiave(campi[i])) continue;
    const QString c = colonna(i + 1);
    colonne += QString(", %1 TEXT NOT NULL").arg(c);
    indici << QString("CREATE INDEX \"%1\".\"%2_%3\" ON \"%2\" (%3, k) WHERE %3 <> ''").arg(a, nome.tabella, c);
  }
  colonne += ", r BLOB NOT NULL";
  st = esegui(QString("CREATE TABLE \"%1\".\"%2\" (%3) WITHOUT ROWID").arg(a, nome.tabella, colonne));
  for (int i = 0; st == OK && i < indici.size(); ++i) st = esegui(indici[i]);
  if (st != OK) return annulla(st);
  sqlite3_stmt* ins = nullptr;
  int rc = sqlite3_prepare_v2(S().db,
                              QString("INSERT INTO \"%1\".\"_archivi\" VALUES (?1, ?2, ?3, ?4, ?5)").arg(a).toUtf8().constData(),
                              -1, &ins, nullptr);
  if (rc == SQLITE_OK) {
    lega(ins, 1, nome.tabella.toUtf8());
    sqlite3_bind_int(ins, 2, key_length);
    sqlite3_bind_int(ins, 3, size_hint);
    lega(ins, 4, field_list.toUtf8());
    sqlite3_bind_int(ins, 5, codifica::VERSIONE);
    rc = sqlite3_step(ins);
  }
  sqlite3_finalize(ins);
  if (rc != SQLITE_DONE) return annulla(da_sqlite(rc));
  st = esegui("RELEASE crea");
  if (st != OK) return annulla(st);
  return OK;
}

}  // namespace

Status VmxCreate(const QString& base, int key_length, int size_hint, int r1, int r2,
                 const QString& field_list) {
  NomeArchivio nome;
  if (!mappa_nome(base, nome)) return NOME_ERRATO;
  if (Status g = guasto("VmxCreate", nome.tabella)) return g;
  std::vector<Campo> campi;
  if (!analizza_campi(field_list, campi)) return RECORD_ERRATO;
  if (key_length < 1) return CHIAVE_ERRATA;
  // A database file this creation makes and leaves empty when it fails
  // goes again: a file of 0 bytes is told damaged, never made over.
  const QString k = chiave_percorso(nome.cartella + nome.database);
  const bool file_nuovo = !S().database.count(k) && tarvo::controlla_percorso(k) == tarvo::Presenza::Assente;
  const Status st = crea_archivio(nome, key_length, size_hint, field_list, campi);
  if (st != OK && file_nuovo && !S().database.count(k)) {
    tarvo::DatiPercorso dati;
    if (tarvo::controlla_percorso(k, dati) == tarvo::Presenza::File && dati.dimensione == 0)
      (void)rimuovi_database(k);  // the creation's failure is answered; a file left is told damaged at its open
  }
  return st;
}

Status VmxOpen(const QString& base, int r1, int r2, Handle& handle, const QString& password) {
  NomeArchivio nome;
  if (!mappa_nome(base, nome)) return NOME_ERRATO;
  if (Status g = guasto("VmxOpen", nome.tabella)) return g;
  Stato& s = S();
  Database* d = nullptr;
  if (Status st = attacca_esistente(nome.cartella + nome.database, d); st != OK) return st;
  Uso uso{d};
  ++d->utenti;
  int lunghezza = 0;
  QString campi;
  const Status c = leggi_in_turno_se_occupato(*d, [&] { return cerca_tabella(*d, nome.tabella, &lunghezza, &campi); });
  if (s.lotto.aperto) s.lotto.letto = true;
  if (c != OK) return c;
  std::shared_ptr<Tabella>& t = d->tabelle[nome.tabella];
  if (!t || t->elenco != campi || t->lunghezza_chiave != lunghezza) {
    auto nuova = std::make_shared<Tabella>();
    if (!analizza_campi(campi, nuova->campi)) {
      d->tabelle.erase(nome.tabella);
      return RECORD_ERRATO;
    }
    for (int i = 0; i < int(nuova->campi.size()); ++i)
      if (e_chiave(nuova->campi[i])) nuova->chiavi.push_back(i + 1);
    nuova->elenco = campi;
    nuova->lunghezza_chiave = lunghezza;
    t = std::move(nuova);
  }
  auto a = std::make_unique<Aperto>();
  a->t = t;
  a->percorso = d->percorso;
  a->alias = d->alias;
  a->tabella = nome.tabella;
  a->senza_maiuscole = d->senza_maiuscole;
  // The next number after the last one given, so a stale handle of a closed
  // archive finds nothing (HANDLE_ERRATO) instead of another archive; only
  // after 32,767 opens do the numbers start again from 1, skipping those open.
  Handle h = s.ultimo_handle;
  for (int giri = 0;; ++giri) {
    if (giri >= INT16_MAX) return TROPPI_FILE;
    h = h >= INT16_MAX ? Handle(1) : Handle(h + 1);
    if (!s.aperti.count(h)) break;
  }
  s.ultimo_handle = h;
  ++d->utenti;  // the handle's own use, released by VmxClose
  s.aperti.emplace(h, std::move(a));
  handle = h;
  return OK;
}

Status VmxClose(Handle handle) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  if (Status g = guasto("VmxClose", a->tabella)) return g;
  Stato& s = S();
  const QString percorso = a->percorso;
  s.aperti.erase(handle);  // finalizes its statements, drops its locks
  auto it = s.database.find(percorso);
  if (it != s.database.end()) --it->second.utenti;
  stacca_inutili();
  return OK;
}

Status VmxFlush(Handle handle) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  return guasto("VmxFlush", a->tabella);
}

Status VmxKill(const QString& base) {
  NomeArchivio nome;
  if (!mappa_nome(base, nome)) return NOME_ERRATO;
  if (Status g = guasto("VmxKill", nome.tabella)) return g;
  Stato& s = S();
  Database* d = nullptr;
  if (Status st = attacca_esistente(nome.cartella + nome.database, d); st != OK) return st;
  const QString percorso = d->percorso;
  const QString a = d->alias;
  for (const auto& [h, ap] : s.aperti)
    if (ap->percorso == percorso && ap->tabella == nome.tabella) {
      stacca_inutili();
      return IN_USO;
    }
  int rimaste = -1;
  Status st = OK;
  {
    Uso uso{d};
    ++d->utenti;
    TurnoDiScrittura turno;
    if ((st = turno.prendi(d)) != OK) return sul_file(st, percorso);
    if (Status c = cerca_tabella(*d, nome.tabella, nullptr, nullptr); c != OK) return c;
    // Its statements go before the table does.
    d->tabelle.erase(nome.tabella);
    if ((st = esegui("SAVEPOINT elimina")) != OK) return st;
    invalida_anticipi();
    st = esegui(QString("DROP TABLE \"%1\".\"%2\"").arg(a, nome.tabella));
    sqlite3_stmt* del = nullptr;
    if (st == OK) {
      int rc = sqlite3_prepare_v2(s.db, QString("DELETE FROM \"%1\".\"_archivi\" WHERE tabella = ?1").arg(a).toUtf8().constData(),
                                  -1, &del, nullptr);
      if (rc == SQLITE_OK) {
        lega(del, 1, nome.tabella.toUtf8());
        rc = sqlite3_step(del);
      }
      sqlite3_finalize(del);
      st = rc == SQLITE_DONE ? OK : da_sqlite(rc);
    }
    if (st == OK) {
      sqlite3_stmt* conta = nullptr;
      if (sqlite3_prepare_v2(s.db, QString("SELECT count(*) FROM \"%1\".\"_archivi\"").arg(a).toUtf8().constData(), -1,
                             &conta, nullptr) == SQLITE_OK &&
          sqlite3_step(conta) == SQLITE_ROW)
        rimaste = sqlite3_column_int(conta, 0);
      sqlite3_finalize(conta);
    }
    if (st == OK) st = esegui("RELEASE elimina");
    if (st != OK) {
      const Dettaglio suo = dettaglio;  // the failure is the step's, not the rollback's
      esegui("ROLLBACK TO elimina");
      esegui("RELEASE elimina");
      dettaglio = suo;
      return sul_file(st, percorso);
    }
  }
  // The scope file goes with its last archive, once nobody has it attached,
  // and its journal first (kept after the commits, it holds nothing to play
  // back: the drop just committed): a journal must never outlive its file
  // and meet a new one of the same name. A file that does not go (or whose
  // journal does not, and then the file stays too) is a failure: the archive
  // is gone, its empty file is not.
  if (rimaste == 0 && s.database.find(percorso) == s.database.end()) {
    if (!rimuovi_database(percorso)) return DISCO;
    (void)tarvo::rimuovi_file(percorso + ".lck");  // ammesso: a lock file holds no data; a new file of the name uses it again
  }
  return OK;
}

namespace {

// Builds again the indexes set aside by the entries of S().rinviati that
// `scelta` picks, an archive at a time, with the texts they had; an entry
// goes once its indexes are all there again. On a failure the entry stays,
// so a later attempt builds what is missing and no commit gets past it. An
// archive dropped meanwhile has nothing to build.
template <class Scelta>
Status ricrea_rinviati(const Scelta& scelta) {
  Stato& s = S();
  for (auto it = s.rinviati.begin(); it != s.rinviati.end();) {
    if (!scelta(*it)) {
      ++it;
      continue;
    }
    if (transazione_persa()) return SISTEMA;
    invalida_anticipi();
    int tabelle = 0;
    if (Status st = intero(QString("SELECT count(*) FROM \"%1\".sqlite_master WHERE type = 'table' AND name = '%2'")
                               .arg(it->alias, it->tabella),
                           tabelle);
        st != OK)
      return st;
    for (int i = 0; tabelle > 0 && i < int(it->indici.size()); ++i) {
      if (Status g = guasto("ricrea_indici", it->tabella)) return g;
      if (Status st = esegui(it->indici[size_t(i)].second); st != OK) return st;
    }
    it = s.rinviati.erase(it);
  }
  return OK;
}

bool rinviata(const QString& alias, const QString& tabella) {
  for (const IndiciRinviati& r : S().rinviati)
    if (r.alias == alias && r.tabella == tabella) return true;
  return false;
}

// The indexes of the archive of `a`, when they were set aside, built again.
Status ricrea_se_rinviata(const Aperto& a) {
  if (S().rinviati.empty() || !rinviata(a.alias, a.tabella)) return OK;
  return ricrea_rinviati([&a](const IndiciRinviati& r) { return r.alias == a.alias && r.tabella == a.tabella; });
}

}  // namespace

Status ricrea_indici(Handle handle) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  return ricrea_se_rinviata(*a);
}

Status rinvia_indici(Handle handle) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  if (Status g = guasto("rinvia_indici", a->tabella)) return g;
  Stato& s = S();
  if (s.profondita == 0 || transazione_persa()) return SISTEMA;
  TurnoDiScrittura turno;
  if (Status st = turno.prendi(database_di(*a)); st != OK) return sul_file(st, a->percorso);
  if (rinviata(a->alias, a->tabella)) return OK;
  IndiciRinviati r{a->alias, a->tabella, s.profondita, {}};
  // The plain indexes of the table (not those of its primary key, not a
  // unique one: their texts start with the index's name).
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(s.db,
                              QString("SELECT name, sql FROM \"%1\".sqlite_master WHERE type = 'index' AND tbl_name = ?1 "
                                      "AND sql IS NOT NULL ORDER BY name")
                                  .arg(a->alias)
                                  .toUtf8()
                                  .constData(),
                              -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    lega(st, 1, a->tabella.toUtf8());
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const QString nome = QString::fromUtf8(colonna_testo(st, 0));
      const QString sql = QString::fromUtf8(colonna_testo(st, 1));
      const QString testa = "CREATE INDEX \"" + nome + "\" ";
      if (!nome.contains('"') && sql.startsWith(testa))
        r.indici.emplace_back(nome, "CREATE INDEX IF NOT EXISTS \"" + a->alias + "\"." + sql.mid(13));
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return da_sqlite(rc);
  if (r.indici.empty()) return OK;
  if (Status e = esegui("SAVEPOINT rinvia"); e != OK) return e;
  invalida_anticipi();
  for (const auto& [nome, sql] : r.indici)
    if (Status e = esegui(QString("DROP INDEX \"%1\".\"%2\"").arg(a->alias, nome)); e != OK) {
      esegui("ROLLBACK TO rinvia");
      esegui("RELEASE rinvia");
      return e;
    }
  if (Status e = esegui("RELEASE rinvia"); e != OK) return e;
  s.rinviati.push_back(std::move(r));
  return OK;
}

Status conta_record(Handle handle, int64_t fino_a, int64_t& n) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  if (Status g = guasto("conta_record", a->tabella)) return g;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(S().db, QString("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT ?1)").arg(a->tab()).toUtf8().constData(),
                              -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_int64(st, 1, std::max<int64_t>(0, fino_a));
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
  }
  sqlite3_finalize(st);
  if (S().lotto.aperto) S().lotto.letto = true;
  return rc == SQLITE_ROW ? OK : da_sqlite(rc);
}

bool in_ordine_precedente(Handle handle) {
  const Aperto* a = aperto(handle);
  return a && !a->senza_maiuscole;
}

Status chiavi_uguali_archivio(Handle handle, std::vector<ChiaviUguali>& uguali, int gruppi_per_chiave) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  if (Status g = guasto("chiavi_uguali_archivio", a->tabella)) return g;
  if (a->senza_maiuscole) return OK;
  Database* d = database_di(*a);
  if (!d) return SISTEMA;
  std::vector<ChiaviUguali> trovate;
  const Status st = leggi_in_turno_se_occupato(*d, [&] {
    trovate.clear();
    const int rc = cerca_chiavi_uguali(S().db, a->alias, a->tabella, a->t->elenco, trovate, gruppi_per_chiave);
    return rc == CAMPI_NON_VALIDI ? RECORD_ERRATO : rc == CHIAVI_PROPRIE_UGUALI ? OK : da_sqlite(rc);
  });
  if (S().lotto.aperto) S().lotto.letto = true;
  if (st != OK) return sul_file(st, d->percorso);
  for (ChiaviUguali& u : trovate) {
    u.file = a->percorso;
    uguali.push_back(std::move(u));
  }
  return OK;
}

namespace {

// What an archive's rows must match for a raw copy between two tables: its
// catalogue row (key length, field list, encoding) and the texts of its
// table and indexes as SQLite keeps them. Empty when a read fails (`stato`).
QStringList forma_archivio(const Aperto& a, Status& stato) {
  QStringList out;
  const QString sql = QString("SELECT lunghezza_chiave || ' ' || formato || ' ' || campi FROM \"%1\".\"_archivi\" "
                              "WHERE tabella = ?1 UNION ALL SELECT * FROM (SELECT type || ' ' || name || ' ' || "
                              "ifnull(sql, '') FROM \"%1\".sqlite_master WHERE tbl_name = ?1 ORDER BY type, name)")
                          .arg(a.alias);
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(S().db, sql.toUtf8().constData(), -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    lega(st, 1, a.tabella.toUtf8());
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) out << QString::fromUtf8(colonna_testo(st, 0));
  }
  sqlite3_finalize(st);
  if (S().lotto.aperto) S().lotto.letto = true;
  stato = rc == SQLITE_DONE ? OK : da_sqlite(rc);
  if (stato != OK) out.clear();
  return out;
}

}  // namespace

Status trasferisci_record(Handle da, Handle verso, bool& fatto) {
  fatto = false;
  Aperto* s = aperto(da);
  Aperto* a = aperto(verso);
  if (!s || !a) return HANDLE_ERRATO;
  if (Status g = guasto("trasferisci_record", a->tabella)) return g;
  if (S().profondita == 0 || transazione_persa()) return SISTEMA;
  if (s->percorso == a->percorso && s->tabella == a->tabella) return OK;
  if (s->filtro_primo || s->senza_maiuscole != a->senza_maiuscole || rinviata(s->alias, s->tabella) ||
      rinviata(a->alias, a->tabella))
    return OK;
  TurnoDiScrittura turno;
  if (Status st = turno.prendi(database_di(*a)); st != OK) return sul_file(st, a->percorso);
  int64_t presenti = 0;
  if (Status st = conta_record(verso, 1, presenti); st != OK || presenti > 0) return st;
  Status st = OK;
  const QStringList forma = forma_archivio(*s, st);
  if (st != OK) return st;
  const QStringList forma_verso = forma_archivio(*a, st);
  if (st != OK) return st;
  if (forma.isEmpty() || forma != forma_verso) return OK;
  invalida_anticipi();
  // SQLite copies an empty table from one of the same form as it stands:
  // rows and index entries in their order, not decoded nor sought one by one.
  if ((st = esegui(QString("INSERT INTO %1 SELECT * FROM %2").arg(a->tab(), s->tab()))) != OK) return st;
  fatto = true;
  return OK;
}

namespace {

// Whether the record `nuovo` has the key values of the row whose key
// columns are `colonne` (as many as the archive of `a` has keys); `stato`
// says when the record cannot be read.
bool chiavi_della_riga(const Aperto& a, const QByteArray& nuovo, sqlite3_value** colonne, QByteArray& appoggio,
                       Status& stato) {
  bool stesse = true;
  per_testi_chiave(a, nuovo, stato, [&](int j, const Campo& f, const char* p, int k) {
    const auto* c = reinterpret_cast<const char*>(sqlite3_value_text(colonne[j]));
    bool uguale = true;
    if (!uguale_a_colonna(a, f, p, k, QByteArrayView(c ? c : "", sqlite3_value_bytes(colonne[j])), appoggio, uguale,
                          stato))
      return false;
    stesse = stesse && uguale;
    return true;
  });
  return stesse;
}

// The statement in progress of riscrivi_tutti or aggiungi_nuovi, which
// their SQL functions serve.
struct RigheNuove {
  const Aperto* a = nullptr;  // the archive whose rows the statement reads
  std::function<Scelta(const QByteArray&, QByteArray&)> scegli;
  bool aggiunta = false;  // aggiungi_nuovi: a row left out comes back NULL
  std::vector<std::pair<QByteArray, QByteArray>> diverse;  // primary key and new record, with other key values
  Status errore = OK;
  QByteArray nuovo;
  QByteArray appoggio;  // a key value made to compare
};
RigheNuove* righe_in_corso = nullptr;

// tarvo_riscrivi / tarvo_aggiungi(k, r, key columns...): the row's new
// record. A record the choice leaves as it is comes back as it is; one whose
// new record has other key values is noted, with its new record, to be put
// afterwards, and comes back as it is in a rewrite, NULL in an adding (the
// insert's OR IGNORE passes over it, as over a row left out); an error stops
// the statement.
void funzione_righe_nuove(sqlite3_context* ctx, int n, sqlite3_value** argv) {
  RigheNuove* w = righe_in_corso;
  if (!w || n != 2 + int(w->a->t->chiavi.size())) {
    sqlite3_result_error(ctx, "tarvo_riscrivi", -1);
    return;
  }
  const auto* p = static_cast<const char*>(sqlite3_value_blob(argv[1]));
  const QByteArray letto = QByteArray::fromRawData(p ? p : "", sqlite3_value_bytes(argv[1]));
  Status stato = OK;
  bool stesse_chiavi = true;
  switch (w->scegli(letto, w->nuovo)) {
    case Scelta::Salta: sqlite3_result_null(ctx); return;
    case Scelta::Errato: stato = RECORD_ERRATO; break;
    case Scelta::Aggiungi:
      // A record the choice leaves as it is keeps its key values.
      if (w->nuovo == letto) {
        sqlite3_result_value(ctx, argv[1]);
        return;
      }
      stesse_chiavi = chiavi_della_riga(*w->a, w->nuovo, argv + 2, w->appoggio, stato);
      break;
  }
  if (stato != OK) {
    w->errore = stato;
    sqlite3_result_error(ctx, "tarvo_riscrivi", -1);
    return;
  }
  if (!stesse_chiavi) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    w->diverse.emplace_back(QByteArray(k ? k : "", sqlite3_value_bytes(argv[0])), w->nuovo);
    if (w->aggiunta) sqlite3_result_null(ctx);
    else sqlite3_result_value(ctx, argv[1]);
    return;
  }
  sqlite3_result_blob(ctx, w->nuovo.constData(), int(w->nuovo.size()), SQLITE_TRANSIENT);
}

// Runs `u` with `w` serving its SQL function; then puts with `modo` each
// record whose key values change (DOPPIO passed over).
Status esegui_righe_nuove(Istruzione& u, RigheNuove& w, Handle verso, int modo) {
  invalida_anticipi();
  righe_in_corso = &w;
  const int rc = sqlite3_step(u.st);
  righe_in_corso = nullptr;
  u.chiudi();
  if (rc != SQLITE_DONE) return w.errore != OK ? w.errore : da_sqlite(rc);
  for (const auto& [k, nuovo] : w.diverse)
    if (const Status st = VmxPut(verso, QString::fromUtf8(k), nuovo, modo); st != OK && st != DOPPIO) return st;
  return OK;
}

}  // namespace

Status riscrivi_tutti(Handle handle, const std::function<bool(const QByteArray& letto, QByteArray& nuovo)>& cambia) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  if (Status g = guasto("riscrivi_tutti", a->tabella)) return g;
  if (S().profondita == 0 || transazione_persa()) return SISTEMA;
  TurnoDiScrittura turno;
  if (Status st = turno.prendi(database_di(*a)); st != OK) return sul_file(st, a->percorso);
  QString argomenti = QStringLiteral("k, r");
  for (int c : a->t->chiavi) argomenti += ", " + colonna(c);
  Istruzione u;
  if (Status st = prepara(u, QString("UPDATE %1 SET r = tarvo_riscrivi(%2)").arg(a->tab(), argomenti)); st != OK)
    return st;
  RigheNuove w;
  w.a = a;
  w.scegli = [&cambia](const QByteArray& letto, QByteArray& nuovo) {
    return cambia(letto, nuovo) ? Scelta::Aggiungi : Scelta::Errato;
  };
  // The records whose key values change are written whole, as a put does.
  return esegui_righe_nuove(u, w, handle, PUT_RISCRIVI);
}

Status aggiungi_nuovi(Handle da, Handle verso,
                      const std::function<Scelta(const QByteArray& letto, QByteArray& nuovo)>& scegli, bool& fatto) {
  fatto = false;
  Aperto* s = aperto(da);
  Aperto* a = aperto(verso);
  if (!s || !a) return HANDLE_ERRATO;
  if (Status g = guasto("aggiungi_nuovi", a->tabella)) return g;
  if (S().profondita == 0 || transazione_persa()) return SISTEMA;
  if (s->percorso == a->percorso && s->tabella == a->tabella) return OK;
  if (s->filtro_primo || s->senza_maiuscole != a->senza_maiuscole || rinviata(s->alias, s->tabella)) return OK;
  TurnoDiScrittura turno;
  if (Status st = turno.prendi(database_di(*a)); st != OK) return sul_file(st, a->percorso);
  // The rows must match, not the indexes: those of `verso` may be set aside,
  // and SQLite keeps whichever it has.
  Status st = OK;
  auto senza_indici = [](QStringList forma) {
    forma.removeIf([](const QString& r) { return r.startsWith(QLatin1String("index ")); });
    return forma;
  };
  const QStringList forma = senza_indici(forma_archivio(*s, st));
  if (st != OK) return st;
  const QStringList forma_verso = senza_indici(forma_archivio(*a, st));
  if (st != OK) return st;
  if (forma.isEmpty() || forma != forma_verso) return OK;
  QString colonne = QStringLiteral("k");
  for (int c : a->t->chiavi) colonne += ", " + colonna(c);
  const QString argomenti = QStringLiteral("k, r") + colonne.mid(1);
  Istruzione u;
  if ((st = prepara(u, QString("INSERT OR IGNORE INTO %1 (%2, r) SELECT %2, tarvo_aggiungi(%3) FROM %4")
                           .arg(a->tab(), colonne, argomenti, s->tab()))) != OK)
    return st;
  RigheNuove w;
  w.a = s;
  w.scegli = scegli;
  w.aggiunta = true;
  // The records whose key values change are put as a put adds them.
  if ((st = esegui_righe_nuove(u, w, verso, PUT_AGGIUNGI)) != OK) return st;
  fatto = true;
  return OK;
}

Status segna_esito(Handle handle, const QString& segno) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  if (Status g = guasto("segna_esito", a->tabella)) return g;
  // Only inside a registration: the mark is worth what its commit is.
  if (S().profondita == 0 || transazione_persa()) return SISTEMA;
  TurnoDiScrittura turno;
  if (Status st = turno.prendi(database_di(*a)); st != OK) return sul_file(st, a->percorso);
  const QString t = QString("\"%1\".\"%2\"").arg(a->alias, QLatin1String(TABELLA_ESITI));
  Status st = esegui("CREATE TABLE IF NOT EXISTS " + t + " (segno TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID");
  // One mark per database: those of the operations before are spent.
  if (st == OK) st = esegui("DELETE FROM " + t);
  if (st != OK) return st;
  sqlite3_stmt* ins = nullptr;
  int rc = sqlite3_prepare_v2(S().db, ("INSERT INTO " + t + " VALUES (?1)").toUtf8().constData(), -1, &ins, nullptr);
  if (rc == SQLITE_OK) {
    lega(ins, 1, segno.toUtf8());
    rc = sqlite3_step(ins);
  }
  sqlite3_finalize(ins);
  return rc == SQLITE_DONE ? OK : da_sqlite(rc);
}

// ---------------------------------------------------------------- records

QString forma_chiave(const QString& valore) {
  return QString::fromUtf8(chiave_ordine(senza_blank_finali(valore.toUtf8())));
}

QString forma_chiave(Handle handle, const QString& valore) {
  const Aperto* a = aperto(handle);
  if (a && !a->senza_maiuscole) return QString::fromUtf8(senza_blank_finali(valore.toUtf8()));
  return forma_chiave(valore);
}

QByteArrayView forma_chiave_utf8(QByteArrayView valore, QByteArray& altra) {
  bool propria = valore.isEmpty() || valore.back() != ' ';
  for (qsizetype i = 0; propria && i < valore.size(); ++i) {
    const auto c = uchar(valore[i]);
    propria = c < 0x80 && !(c >= 'A' && c <= 'Z');
  }
  if (propria) return valore;
  altra = chiave_ordine(senza_blank_finali(valore.toByteArray()));
  return altra;
}

Status imposta_anticipo(Handle handle, int righe) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  a->primo_anticipo = std::max(0, righe);
  return OK;
}

Status imposta_filtro_primo_campo(Handle handle, const std::optional<QString>& valore) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  a->filtro_primo = valore ? std::optional<QByteArray>(valore->toUtf8()) : std::nullopt;
  a->anticipo.attivo = false;  // rows read ahead under the other restriction
  return OK;
}

Status VmxBOF(Handle handle, int key_no) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  if (Status g = guasto("VmxBOF", a->tabella)) return g;
  if (!a->indicizzata(key_no)) return CHIAVE_ERRATA;
  a->cur = Cursore{};
  a->cur.chiave = key_no;
  a->anticipo.attivo = false;
  return OK;
}

namespace {

// `n` bytes into `out`, in its own buffer when it has the room: a walk
// hands each row into the same array of its caller, which then needs no new
// one.
void copia_in(QByteArray& out, const char* p, int n) {
  if (n == 0 || !out.isDetached() || out.capacity() < n) {
    out = QByteArray(p, n);
    return;
  }
  out.resize(n);
  std::memcpy(out.data(), p, size_t(n));
}

// Sets the cursor on a row of key `key_no` and hands the row to the caller
// (its outputs filled in place where they can be); the cursor's key value
// and primary key are the caller's to set.
void consegna(Aperto& a, int key_no, const char* prim, int lunghezza_prim, const char* r, int lunghezza_r,
              QString& key_found, QString& primary, QByteArray& record) {
  a.cur.tipo = Cursore::Su;
  a.cur.chiave = key_no;
  copia_in(record, r, lunghezza_r);
  codifica::assegna_utf8(primary, prim, lunghezza_prim);
  if (key_no == 0) codifica::assegna_utf8(key_found, prim, lunghezza_prim);
  else key_found = campo_testo(a, record, key_no);
}

// Copies the key value and primary key of the read-ahead row the cursor
// stands on into the cursor, before the read-ahead is read again or the
// cursor is read.
void fissa_cursore(Aperto& a) {
  Cursore& cur = a.cur;
  if (!cur.su_anticipo) return;
  const Anticipo& an = a.anticipo;
  const RigaAnticipata& r = an.righe[an.prossimo - 1];
  cur.primaria = QByteArray(an.testi.constData() + r.primaria, r.lunghezza_primaria);
  cur.valore = r.valore == r.primaria ? cur.primaria : QByteArray(an.testi.constData() + r.valore, r.lunghezza_valore);
  cur.su_anticipo = false;
}

// One VmxGet on an open handle with a valid key (see VmxGet).
Status leggi_passo(Aperto* a, int key_no, int mode, const QString& sought, QString& key_found, QString& primary,
                   QByteArray& record) {
  if (mode != GET_UGUALE && mode != GET_SUCCESSIVO && mode != GET_PRECEDENTE) return SISTEMA;
  Cursore& cur = a->cur;
  Status stato = OK;

  // A step in another key carries over the record the cursor stands on.
  if (mode != GET_UGUALE && cur.chiave != key_no) {
    fissa_cursore(*a);
    Cursore nuovo;
    nuovo.chiave = key_no;
    if (cur.tipo == Cursore::Su) {
      sqlite3_stmt* st = lettura(*a, key_no, Passo::Valore, stato);
      if (!st) return stato;
      Azzera az{st};
      lega(st, 2, cur.primaria);
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_ROW) {
        const QByteArray v = colonna_testo(st, 0);
        if (!v.isEmpty()) {
          nuovo.tipo = Cursore::Su;
          nuovo.valore = v;
          nuovo.primaria = cur.primaria;
        }
      } else if (rc != SQLITE_DONE) {
        return da_sqlite(rc);
      }
    }
    cur = nuovo;
  }

  if (mode == GET_UGUALE) {
    QByteArray cercato = sought.toUtf8();
    if (key_no != 0) cercato = senza_blank_finali(cercato);
    if (key_no != 0 && a->senza_maiuscole) cercato = chiave_ordine(cercato);
    sqlite3_stmt* st = lettura(*a, key_no, Passo::Uguale, stato);
    if (!st) return stato;
    Azzera az{st};
    lega(st, 1, cercato);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) {
      cur.tipo = Cursore::Buco;
      cur.chiave = key_no;
      cur.valore = cercato;
      cur.primaria.clear();
      cur.su_anticipo = false;
      return NON_TROVATO;
    }
    if (rc != SQLITE_ROW) return da_sqlite(rc);
    cur.valore = colonna_testo(st, 0);
    cur.primaria = colonna_testo(st, 1);
    cur.su_anticipo = false;
    consegna(*a, key_no, cur.primaria.constData(), int(cur.primaria.size()),
             static_cast<const char*>(sqlite3_column_blob(st, 2)), sqlite3_column_bytes(st, 2), key_found, primary,
             record);
    return OK;
  }
  if (mode == GET_PRECEDENTE && cur.tipo == Cursore::Prima) return FINE;

  // A step: from the rows read ahead when they still hold, else a new read.
  Anticipo& an = a->anticipo;
  const auto adesso = std::chrono::steady_clock::now();
  // The cursor stands on the row last handed out while nothing else moved it.
  const bool vale = an.attivo && an.chiave == key_no && an.modo == mode && an.versione == S().versione &&
                    adesso - an.quando < ANTICIPO_DURATA && an.prossimo > 0 && cur.tipo == Cursore::Su &&
                    cur.su_anticipo;
  if (vale && an.prossimo < an.righe.size()) {
    const RigaAnticipata& r = an.righe[an.prossimo++];
    consegna(*a, key_no, an.testi.constData() + r.primaria, r.lunghezza_primaria, an.testi.constData() + r.record,
             r.lunghezza_record, key_found, primary, record);
    return OK;
  }
  if (vale && int(an.righe.size()) < an.limite) return FINE;  // the end was reached
  fissa_cursore(*a);
  const int primo = a->primo_anticipo > 0 ? a->primo_anticipo : ANTICIPO_MIN;
  const int limite = vale ? std::min(std::max(an.limite * 4, primo), ANTICIPO_MAX) : std::min(primo, ANTICIPO_MAX);
  an.attivo = false;

  Passo passo;
  if (mode == GET_SUCCESSIVO)
    passo = cur.tipo == Cursore::Prima ? Passo::Primo : cur.tipo == Cursore::Su ? Passo::DopoSu : Passo::DopoBuco;
  else
    passo = cur.tipo == Cursore::Su ? Passo::PrimaSu : Passo::PrimaBuco;
  sqlite3_stmt* st = lettura(*a, key_no, passo, stato);
  if (!st) return stato;
  // The buffers of the rows read ahead before, emptied, serve again.
  std::vector<RigaAnticipata> righe = std::move(an.righe);
  righe.clear();
  QByteArray testi = std::move(an.testi);
  testi.resize(0);
  // A row's bytes go at the end of the buffer, which grows as an append
  // grows it.
  auto accoda = [&testi](const char* p, int n) {
    const qsizetype dove = testi.size();
    testi.resize(dove + n);
    if (n > 0) std::memcpy(testi.data() + dove, p, size_t(n));
  };
  {
    Azzera az{st};
    if (passo != Passo::Primo) {
      lega(st, 1, cur.valore);
      lega(st, 2, cur.primaria);
    }
    sqlite3_bind_int(st, 3, limite);
    if (a->filtro_primo) lega(st, 4, *a->filtro_primo);
    int rc;
    righe.reserve(size_t(limite));
    auto aggiungi = [&](int colonna, int& inizio, int& lunghezza) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, colonna));
      lunghezza = sqlite3_column_bytes(st, colonna);
      inizio = int(testi.size());
      if (p) accoda(p, lunghezza);
    };
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      RigaAnticipata r;
      aggiungi(1, r.primaria, r.lunghezza_primaria);
      // In the primary key the key's value is the primary key: one copy.
      if (key_no == 0) {
        r.valore = r.primaria;
        r.lunghezza_valore = r.lunghezza_primaria;
      } else {
        aggiungi(0, r.valore, r.lunghezza_valore);
      }
      const auto* dati = static_cast<const char*>(sqlite3_column_blob(st, 2));
      r.lunghezza_record = sqlite3_column_bytes(st, 2);
      r.record = int(testi.size());
      if (dati) accoda(dati, r.lunghezza_record);
      righe.push_back(r);
    }
    if (rc != SQLITE_DONE) return da_sqlite(rc);
  }
  if (righe.empty()) return FINE;
  an.attivo = true;
  an.chiave = key_no;
  an.modo = mode;
  an.versione = S().versione;
  an.quando = adesso;
  an.limite = limite;
  an.righe = std::move(righe);
  an.testi = std::move(testi);
  an.prossimo = 1;
  cur.su_anticipo = true;
  const RigaAnticipata& r = an.righe[0];
  consegna(*a, key_no, an.testi.constData() + r.primaria, r.lunghezza_primaria, an.testi.constData() + r.record,
           r.lunghezza_record, key_found, primary, record);
  return OK;
}

}  // namespace

Status VmxGet(Handle handle, int key_no, int mode, const QString& sought, QString& key_found,
              QString& primary, QByteArray& record) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  if (Status g = guasto("VmxGet", a->tabella)) return g;
  rinnova_postazione();  // a station that only reads is still at work
  if (!a->indicizzata(key_no)) return CHIAVE_ERRATA;
  // A secondary key of an archive whose indexes were set aside: they are
  // built again first, and its writes go through them from now on.
  if (key_no != 0)
    if (Status st = ricrea_se_rinviata(*a); st != OK) return st;
  Lotto& l = S().lotto;
  apri_lotto();
  const bool teneva = l.aperto && l.letto;
  Status st = leggi_passo(a, key_no, mode, sought, key_found, primary, record);
  if (st == OCCUPATO && teneva) {
    // Another station's commit waits for this batch's locks: let them go and
    // read again in a new batch.
    chiudi_lotto();
    apri_lotto();
    st = leggi_passo(a, key_no, mode, sought, key_found, primary, record);
  }
  if (l.aperto) l.letto = true;
  return st;
}

Status VmxPut(Handle handle, const QString& primary, const QByteArray& record, int mode) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  if (Status g = guasto("VmxPut", a->tabella)) return g;
  if (mode != PUT_SOSTITUISCI && mode != PUT_AGGIUNGI && mode != PUT_RISCRIVI) return SISTEMA;
  if (primary.size() > a->t->lunghezza_chiave) return CHIAVE_ERRATA;
  std::vector<QByteArray> valori;
  // The values are bound without a copy: they outlive the statements' reset
  // and the clearing of their bindings (Azzera, declared after them).
  const QByteArray chiave = primary.toUtf8();
  Status stato = OK;
  if (!valori_chiave(*a, record, valori, stato)) return stato;
  if (transazione_persa()) return SISTEMA;
  TurnoDiScrittura turno;
  if (Status st = turno.prendi(database_di(*a)); st != OK) return sul_file(st, a->percorso);
  Tabella& t = *a->t;
  // A rewrite whose key columns hold what they held touches the row alone,
  // no index; when they changed (or the row is missing), the whole rewrite.
  if (mode == PUT_RISCRIVI && !t.chiavi.empty()) {
    Istruzione& r = t.riscrivi_record;
    if (!r.st) {
      QString dove;
      for (int j = 0; j < int(t.chiavi.size()); ++j) dove += QString(" AND %1 IS ?%2").arg(colonna(t.chiavi[j])).arg(j + 3);
      if (Status st = prepara(r, QString("UPDATE %1 SET r = ?2 WHERE k = ?1%2").arg(a->tab(), dove)); st != OK) return st;
    }
    invalida_anticipi();
    Azzera az{r.st};
    lega_senza_copia(r.st, 1, chiave);
    sqlite3_bind_blob(r.st, 2, record.constData(), int(record.size()), SQLITE_STATIC);
    for (int j = 0; j < int(valori.size()); ++j) lega_senza_copia(r.st, j + 3, valori[j]);
    const int rc = sqlite3_step(r.st);
    if (rc != SQLITE_DONE) return sul_file(da_sqlite(rc), a->percorso);
    if (sqlite3_changes(S().db) == 1) return OK;
  }
  Istruzione& i = mode == PUT_AGGIUNGI ? t.aggiungi : mode == PUT_SOSTITUISCI ? t.sostituisci : t.riscrivi;
  if (!i.st) {
    QString sql;
    if (mode == PUT_RISCRIVI) {
      QString set;
      for (int j = 0; j < int(t.chiavi.size()); ++j) set += QString("%1 = ?%2, ").arg(colonna(t.chiavi[j])).arg(j + 3);
      sql = QString("UPDATE %1 SET %2r = ?2 WHERE k = ?1").arg(a->tab(), set);
    } else {
      QString nomi = "k, r", segni = "?1, ?2";
      for (int j = 0; j < int(t.chiavi.size()); ++j) {
        nomi += ", " + colonna(t.chiavi[j]);
        segni += QString(", ?%1").arg(j + 3);
      }
      sql = QString("INSERT%1 INTO %2 (%3) VALUES (%4)")
                .arg(mode == PUT_SOSTITUISCI ? " OR REPLACE" : "", a->tab(), nomi, segni);
    }
    if (Status st = prepara(i, sql); st != OK) return st;
  }
  invalida_anticipi();
  Azzera az{i.st};
  lega_senza_copia(i.st, 1, chiave);
  sqlite3_bind_blob(i.st, 2, record.constData(), int(record.size()), SQLITE_STATIC);
  for (int j = 0; j < int(valori.size()); ++j) lega_senza_copia(i.st, j + 3, valori[j]);
  const int rc = sqlite3_step(i.st);
  if (rc == SQLITE_CONSTRAINT_PRIMARYKEY) return DOPPIO;
  if (rc != SQLITE_DONE) return sul_file(da_sqlite(rc), a->percorso);
  if (mode == PUT_RISCRIVI && sqlite3_changes(S().db) == 0) return NON_TROVATO;
  return OK;
}

Status VmxDelete(Handle handle, const QString& primary) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  if (Status g = guasto("VmxDelete", a->tabella)) return g;
  if (transazione_persa()) return SISTEMA;
  TurnoDiScrittura turno;
  if (Status st = turno.prendi(database_di(*a)); st != OK) return sul_file(st, a->percorso);
  Istruzione& i = a->t->cancella;
  if (!i.st)
    if (Status st = prepara(i, QString("DELETE FROM %1 WHERE k = ?1").arg(a->tab())); st != OK) return st;
  invalida_anticipi();
  Azzera az{i.st};
  lega(i.st, 1, primary.toUtf8());
  const int rc = sqlite3_step(i.st);
  if (rc != SQLITE_DONE) return sul_file(da_sqlite(rc), a->percorso);
  return sqlite3_changes(S().db) == 0 ? NON_TROVATO : OK;
}

// ---------------------------------------------------------------- locks

Status VmxLock(Handle handle, const QString& primary) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  if (Status g = guasto("VmxLock", a->tabella)) return g;
  if (a->bloccate.count(primary)) return OK;
  if (!a->blocchi.aperto())
    if (Status st = a->blocchi.apri(a->percorso + ".lck", true); st != OK) return st;
  const Status st = a->blocchi.blocca(posizione_blocco(a->tabella, primary));
  if (st == OK) {
    a->bloccate.insert(primary);
    invalida_anticipi();  // what follows a lock must read afresh
  }
  return st;
}

Status VmxUnlock(Handle handle, const QString& primary) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  if (Status g = guasto("VmxUnlock", a->tabella)) return g;
  if (a->bloccate.erase(primary) && a->blocchi.aperto())
    a->blocchi.sblocca(posizione_blocco(a->tabella, primary));
  return OK;
}

Status sblocca_tutte(Handle handle, const std::vector<QString>& primarie) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  std::vector<const QString*> lasciate;
  Status esito = OK;
  for (const QString& p : primarie) {
    if (Status g = guasto("VmxUnlock", a->tabella)) {
      esito = g;
      continue;
    }
    if (a->bloccate.erase(p)) lasciate.push_back(&p);
  }
  if (!a->blocchi.aperto() || lasciate.empty()) return esito;
  // The handle's descriptor holds no other lock (the places in line are
  // held only inside blocca_con_attesa): its whole file goes at once.
  if (a->bloccate.empty() && a->blocchi.sblocca_tutto()) return esito;
  for (const QString* p : lasciate) a->blocchi.sblocca(posizione_blocco(a->tabella, *p));
  return esito;
}

// A waiting station first takes the key's place in line, a second byte of the
// lock file beside the key's own, queued by the system; only the holder of the
// place waits for the key itself, and it leaves the place once it has the key.
// A station that lets the key go and asks for it again at once must so take
// its place after the one already waiting, instead of taking the key back
// before the waiting station wakes: two stations taking a counter back to back
// take it in turns, and neither waits out its limit while the other works.
Status blocca_con_attesa(Handle handle, const QString& primary, int limite_ms) {
  Aperto* a = aperto(handle);
  if (!a) return HANDLE_ERRATO;
  if (Status g = guasto("VmxLock", a->tabella)) return g;
  if (a->bloccate.count(primary)) return OK;
  if (!a->blocchi.aperto())
    if (Status st = a->blocchi.apri(a->percorso + ".lck", true); st != OK) return st;
  QElapsedTimer t;
  t.start();
  const uint64_t chiave = posizione_blocco(a->tabella, primary);
  const uint64_t posto = posto_in_coda(chiave);
  if (Status st = a->blocchi.blocca_in_coda(posto, limite_ms); st != OK) return st;
  const Status st = a->blocchi.blocca_in_coda(chiave, std::max<int>(0, limite_ms - int(t.elapsed())));
  a->blocchi.sblocca(posto);
  if (st == OK) {
    a->bloccate.insert(primary);
    invalida_anticipi();  // what follows a lock must read afresh
  }
  return st;
}

// ---------------------------------------------------------------- transactions

CacheRidotta::CacheRidotta(const std::vector<Handle>& archivi, int kib) {
  for (Handle h : archivi) {
    Aperto* a = h ? aperto(h) : nullptr;
    Database* d = a ? database_di(*a) : nullptr;
    if (!d || std::find(percorsi_.begin(), percorsi_.end(), d->percorso) != percorsi_.end()) continue;
    percorsi_.push_back(d->percorso);
    esegui(QString("PRAGMA %1.cache_size=%2").arg(d->alias).arg(-kib));
  }
}

CacheRidotta::~CacheRidotta() {
  for (const QString& p : percorsi_) {
    const auto it = S().database.find(p);
    if (it != S().database.end() && S().db)
      esegui(QString("PRAGMA %1.cache_size=%2").arg(it->second.alias).arg(-CACHE_DATABASE_KIB));
  }
}

Transazione::Transazione() { inizia({}); }

Transazione::Transazione(const std::vector<Handle>& riserva) { inizia(riserva); }

void Transazione::inizia(const std::vector<Handle>& archivi) {
  Stato& s = S();
  if ((stato_ = guasto("Transazione", QString())) != OK) return;
  // The databases to reserve, each once, in the order of their paths: every
  // station takes its turns in the same order, so none holds one turn while
  // waiting for a turn that the other holds.
  std::vector<Database*> da_riservare;
  for (Handle h : archivi) {
    Aperto* a = aperto(h);
    Database* d = a ? database_di(*a) : nullptr;
    if (!d) {
      stato_ = HANDLE_ERRATO;
      return;
    }
    if (std::find(da_riservare.begin(), da_riservare.end(), d) == da_riservare.end()) da_riservare.push_back(d);
  }
  std::sort(da_riservare.begin(), da_riservare.end(),
            [](const Database* a, const Database* b) { return a->percorso < b->percorso; });
  if (!s.db)
    if ((stato_ = apri_connessione(QString())) != OK) return;
  if (s.profondita == 0) {
    chiudi_lotto();  // a registration begins holding no read lock of a batch
    for (Database* d : da_riservare)
      if ((stato_ = prendi_turno(*d)) != OK) {
        lascia_turni();
        return;
      }
    s.riservati.clear();
    s.nominati.clear();
    stato_ = esegui_fissa("BEGIN");
    if (stato_ != OK) {
      lascia_turni();
      return;
    }
    for (Database* d : da_riservare) s.nominati.insert(d->alias);
  } else {
    // A savepoint writes only what the outermost one named.
    for (Database* d : da_riservare)
      if (!s.nominati.count(d->alias)) {
        stato_ = NON_NOMINATO;
        return;
      }
    stato_ = esegui_fissa(QString("SAVEPOINT t%1").arg(s.profondita + 1));
    if (stato_ != OK) return;
  }
  invalida_anticipi();
  livello_ = ++s.profondita;
  generazione_ = s.generazione;
  for (Database* d : da_riservare) {
    if ((stato_ = riserva(*d)) == OK) continue;
    annulla();
    livello_ = 0;
    return;
  }
}

Status Transazione::commit() {
  Stato& s = S();
  if (chiusa_ || livello_ == 0 || generazione_ != s.generazione) return stato_ != OK ? stato_ : SISTEMA;
  if (livello_ != s.profondita) return SISTEMA;  // an inner one is still open
  if (Status g = guasto("commit", QString())) return g;
  if (sqlite3_get_autocommit(s.db)) return SISTEMA;  // SQLite dropped it after an error
  // The indexes this level set aside are built again before anything else:
  // it commits with them or not at all.
  const int livello = livello_;
  if (Status r = ricrea_rinviati([livello](const IndiciRinviati& i) { return i.livello >= livello; }); r != OK) return r;
  const Status st = livello_ == 1 ? esegui_fissa("COMMIT") : esegui_fissa(QString("RELEASE t%1").arg(livello_));
  if (st != OK) return st;
  chiusa_ = true;
  if (--s.profondita == 0) {
    s.riservati.clear();
    s.nominati.clear();
    lascia_turni();
  }
  stacca_inutili();
  return OK;
}

// Rolls this level back and closes it; the outermost one lets the turns go.
void Transazione::annulla() {
  Stato& s = S();
  if (livello_ == 1) {
    if (!sqlite3_get_autocommit(s.db)) esegui_fissa("ROLLBACK");
  } else {
    esegui_fissa(QString("ROLLBACK TO t%1").arg(livello_));
    esegui_fissa(QString("RELEASE t%1").arg(livello_));
  }
  s.profondita = livello_ - 1;
  // The rollback brought back the indexes this level set aside.
  const int livello = livello_;
  s.rinviati.erase(std::remove_if(s.rinviati.begin(), s.rinviati.end(),
                                  [livello](const IndiciRinviati& i) { return i.livello >= livello; }),
                   s.rinviati.end());
  if (s.profondita == 0) {
    s.riservati.clear();
    s.nominati.clear();
    lascia_turni();
  }
  invalida_anticipi();
  stacca_inutili();
}

Transazione::~Transazione() {
  Stato& s = S();
  if (chiusa_ || livello_ == 0 || generazione_ != s.generazione) return;
  annulla();
}

LetturaALotti::LetturaALotti(int righe, int ms) {
  Lotto& l = S().lotto;
  if (l.livelli++ > 0) return;
  l.righe_max = std::max(1, righe);
  l.ms_max = std::max(1, ms);
}

LetturaALotti::~LetturaALotti() {
  Lotto& l = S().lotto;
  if (--l.livelli <= 0) {
    l.livelli = 0;
    chiudi_lotto();
  }
}

void LetturaALotti::riga() {
  Lotto& l = S().lotto;
  if (!l.aperto) return;
  if (++l.righe >= l.righe_max ||
      std::chrono::steady_clock::now() - l.inizio >= std::chrono::milliseconds(l.ms_max))
    chiudi_lotto();
}

void LetturaALotti::pausa() { chiudi_lotto(); }

void lascia_lotto() { chiudi_lotto(); }

bool lotto_aperto() { return S().lotto.aperto; }

void imposta_attesa_turno(int ms) { attesa_turno_ms = ms; }
int attesa_turno() { return attesa_turno_ms; }

// ---------------------------------------------------------------- the rest

bool rimuovi_file_blocco(const QString& cartella) {
  if (S().db) return false;
  const QString dir = cartella_assoluta(cartella);
  if (tarvo::controlla_percorso(dir + QLatin1String(NOME_PRESENZA)) != tarvo::Presenza::File) return false;
  FileBlocchi presenza;
  if (presenza.apri(dir + QLatin1String(NOME_PRESENZA)) != OK || presenza.blocca(0) != OK) return false;
  // A station at work whose locks do not reach this one's holds its lock
  // files all the same.
  if (altre_postazioni(dir)) return false;
  // A lock file whose bytes a process holds stays: an operation on whole
  // files (a restore) holds its databases' presence with no connection. A
  // listing that fails removes nothing.
  QStringList blocchi;
  if (!tarvo::elenca_cartella(dir, blocchi, {QStringLiteral("*.db.lck")}, tarvo::VociCartella::File)) return false;
  bool tutti = true;
  for (const QString& nome : blocchi) {
    FileBlocchi file;
    if (file.apri(dir + nome, false, true) == OK && file.blocca_intero() == OK &&
        tarvo::rimuovi_file(dir + nome) == tarvo::EsitoRimozione::Fallito)
      tutti = false;
  }
  // The lock of the operations' list, unless one is under way (a restore
  // moves its files with no connection open).
  FileBlocchi operazioni;
  const QString lista = dir + QLatin1String(NOME_ELENCO_OPERAZIONI) + ".lck";
  if (operazioni.apri(lista, false, true) == OK && operazioni.blocca(0) == OK &&
      tarvo::rimuovi_file(lista) == tarvo::EsitoRimozione::Fallito)
    tutti = false;
  return tutti;
}

void chiudi_tutto() {
  Stato& s = S();
  if (s.db && !sqlite3_get_autocommit(s.db)) esegui("ROLLBACK");
  s.lotto.aperto = false;
  s.lotto.letto = false;
  s.profondita = 0;
  s.rinviati.clear();
  s.riservati.clear();
  s.nominati.clear();
  lascia_turni();
  s.aperti.clear();
  for (auto& [k, d] : s.database) d.utenti = 0;
  stacca_inutili();
  chiudi_connessione();
  azzera_postazione();
  s.guasto = Guasto{};
  s.ordine_fermo.clear();
  s.chiavi_uguali.clear();
  prendi_avvisi();
  dettaglio = {};
  (void)prendi_guasto_file();
  ++s.generazione;
}

std::vector<ChiaviUguali> prendi_chiavi_uguali() { return std::exchange(S().chiavi_uguali, {}); }

Dettaglio prendi_dettaglio() { return std::exchange(dettaglio, Dettaglio{}); }
void imposta_dettaglio(const Dettaglio& d) { dettaglio = d; }

Causa causa_da_sqlite(int rc, int errore) {
  // A file busy or locked by another station failed nothing of its own.
  if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) return Causa::Ignota;
  if (rc == SQLITE_READONLY_DIRECTORY) return Causa::CartellaSolaLettura;
  if (rc == SQLITE_READONLY_DBMOVED || rc == IOERR_FILE_SOSTITUITO) return Causa::FileSpostato;
  if ((rc & 0xFF) == SQLITE_FULL) return Causa::DiscoPieno;
  if ((rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB || rc == SQLITE_IOERR_DATA)
    return Causa::Danneggiato;
#ifndef _WIN32
  switch (errore) {
    case EACCES:
    case EPERM: return Causa::DirittiFile;
    case EROFS: return Causa::DiscoSolaLettura;
    case ENOSPC:
    case EDQUOT: return Causa::DiscoPieno;
    case EIO: return Causa::ErroreDisco;
    default: break;
  }
#else
  (void)errore;
#endif
  // A write refused on a file opened read only: its rights refused the write.
  if ((rc & 0xFF) == SQLITE_READONLY && rc != SQLITE_READONLY_ROLLBACK) return Causa::DirittiFile;
  if ((rc & 0xFF) == SQLITE_IOERR) return Causa::ErroreDisco;
  return Causa::Ignota;
}

bool solo_lettura(Handle handle, Causa* causa) {
  Aperto* a = aperto(handle);
  Database* d = a ? database_di(*a) : nullptr;
  if (!d) return false;
  Causa c = Causa::Ignota;
  if (!d->turno)
    c = Causa::CartellaSolaLettura;
  else if (S().db && sqlite3_db_readonly(S().db, d->alias.toUtf8().constData()) == 1)
    c = Causa::DirittiFile;
  else
    return false;
  if (causa) *causa = c;
  return true;
}

void guasto_simulato(const QString& operazione, const QString& tabella, Status status, int dopo) {
  S().guasto = Guasto{true, operazione, tabella, status, dopo};
}

void nessun_guasto() { S().guasto = Guasto{}; }

}  // namespace vmx
