#include "platform/recman/vfs.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>
#include <atomic>
#include <functional>
#include <utility>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/file_aperto.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_recman.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/somma.h"
#include "platform/recman/vmx.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#include <cstdarg>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vmx {
namespace {

// The fixed root: SQLite sees every file of the data folder under it.
constexpr char RADICE[] = "/tarvo-dati/";
constexpr int LUNGHEZZA_RADICE = sizeof(RADICE) - 1;

QByteArray cartella_dati;  // real folder, with its trailing '/'
sqlite3_vfs* base = nullptr;
sqlite3_vfs tarvo{};

QByteArray fine_da_uccidere;
int scritture_prima = 0;
std::function<void()> fermata;  // called at that write in place of the kill
bool pieno_simulato = false;      // every write fails as on a full disk
bool nomi_file = true;            // whether the names of database files are checked (al_suo_posto)
QByteArray fine_sola_lettura;      // database files whose read-write open is refused (test hook)

// Whether the test hook refuses the read-write open of the file `nome`.
bool sola_lettura_simulata(const QByteArray& nome) {
  return !fine_sola_lettura.isEmpty() && nome.endsWith(fine_sola_lettura);
}

QStringList avvisi;  // the layer's log lines not yet taken
GuastoFile ultimo_guasto;  // the layer's last failed call on a file, not yet taken

// The state of a database's kept journal, known without opening it.
//
// A journal kept after its commit holds nothing to play back, yet SQLite
// finds it there at every read outside a transaction and opens it to read
// its first byte. Byte 0 of the database's lock file ("<database>.lck", which
// the record manager makes beside every scope database) says instead whether
// a hot journal can exist: SEGNO_PULITO when no process can have left one.
// A process that takes the database's write reservation writes any other
// value there first, before any byte of the journal; a process that drops
// the reservation writes SEGNO_PULITO back only when the journal is known
// not hot (its first byte zeroed, or the journal untouched while nobody held
// the exclusive lock since the read that checked it). A process killed in
// between leaves the mark set, and every reader makes SQLite's own check,
// which plays the journal back. The mark is trusted only once this process
// has itself seen the journal not hot since it opened the database: after a
// crash of the machine, whose page cache took the mark with it, every
// process starts with SQLite's own check. A missing lock file, one without
// the byte, or a failed read of it mean SQLite's own check. A lock file that
// is there (or may be) but does not open is no missing one: other processes
// may trust its mark, so this process takes no write reservation until it
// opens it and can write its mark.
constexpr char SEGNO_PULITO = 'P';
constexpr char SEGNO_IN_SCRITTURA = 'S';

// What the process knows of the journal's first byte since it took the
// reservation.
enum class Giornale { intatto, ignoto, zero, non_zero };

struct Segno {
  int usi = 0;  // database files of ours open on it
#ifdef _WIN32
  HANDLE fd = INVALID_HANDLE_VALUE;
#else
  int fd = -1;
#endif
  bool fidato = false;  // this process saw the journal not hot since it opened the database
  Giornale giornale = Giornale::intatto;
  bool guasto = false;  // the lock file's open failed, not for want of the file
  // The header this process last wrote at the start of the database's
  // journal: its bytes 12-19, the random nonce SQLite draws for each journal
  // and the database's size in pages, which tell that journal from any
  // other written at the same name.
  char sigillo[8] = {};
  bool sigillo_noto = false;
};

std::mutex mutex_segni;
std::map<QByteArray, Segno> segni;  // by the database's real path

bool segno_aperto(const Segno& s) {
#ifdef _WIN32
  return s.fd != INVALID_HANDLE_VALUE;
#else
  return s.fd >= 0;
#endif
}

// Reads the mark; 0 when it cannot be read.
char leggi_segno(const Segno& s) {
  char c = 0;
#ifdef _WIN32
  OVERLAPPED ov{};
  DWORD n = 0;
  if (!ReadFile(s.fd, &c, 1, &n, &ov) || n != 1) return 0;
#else
  if (::pread(s.fd, &c, 1, 0) != 1) return 0;
#endif
  return c;
}

bool scrivi_segno(const Segno& s, char c) {
#ifdef _WIN32
  OVERLAPPED ov{};
  DWORD n = 0;
  return WriteFile(s.fd, &c, 1, &n, &ov) && n == 1;
#else
  return ::pwrite(s.fd, &c, 1, 0) == 1;
#endif
}

// Opens the lock file of the database at the real path `db` as the mark `s`
// (never making it: without it there is no mark). An open that fails for
// another reason than a missing file leaves `guasto` set. Under mutex_segni.
void apri_file_segno(Segno& s, const QByteArray& db) {
  intptr_t fd = -1;
  const tarvo::EsitoAperturaFile esito = tarvo::apri_per_blocchi(QString::fromUtf8(db + ".lck"), false, false, fd);
  s.guasto = esito == tarvo::EsitoAperturaFile::Fallito;
#ifdef _WIN32
  s.fd = fd == -1 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(fd);
#else
  s.fd = int(fd);
#endif
}

// The mark of the database at the real path `db`, opened with its first file.
Segno* apri_segno(const QByteArray& db) {
  std::lock_guard<std::mutex> g(mutex_segni);
  Segno& s = segni[db];
  if (s.usi++ == 0) {
    apri_file_segno(s, db);
    s.fidato = false;
    s.giornale = Giornale::intatto;
  }
  return &s;
}

// Whether the mark of the database at the real path `db` may be left
// unwritten at a write reservation: it is open, or there is no lock file. A
// lock file whose earlier open failed is opened again first.
bool segno_pronto(Segno& s, const char* db) {
  std::lock_guard<std::mutex> g(mutex_segni);
  if (s.guasto && db) apri_file_segno(s, QByteArray(db));
  return !s.guasto;
}

void chiudi_segno(const QByteArray& db) {
  std::lock_guard<std::mutex> g(mutex_segni);
  auto it = segni.find(db);
  if (it == segni.end() || --it->second.usi > 0) return;
  if (segno_aperto(it->second)) tarvo::chiudi_per_blocchi(intptr_t(it->second.fd));
  segni.erase(it);
}

constexpr char SUFFISSO_GIORNALE[] = "-journal";
constexpr int LUNGHEZZA_SUFFISSO = sizeof(SUFFISSO_GIORNALE) - 1;

// The mark of the database whose journal is at the real path `giornale`, when
// this process has the database open.
Segno* segno_del_giornale(const QByteArray& giornale) {
  if (!giornale.endsWith(SUFFISSO_GIORNALE)) return nullptr;
  std::lock_guard<std::mutex> g(mutex_segni);
  auto it = segni.find(giornale.left(giornale.size() - LUNGHEZZA_SUFFISSO));
  return it == segni.end() ? nullptr : &it->second;
}

// Whether the journal at the real path `giornale` is there and holds
// something to play back, by SQLite's own test (its first byte is not zero);
// one that cannot be read counts as hot.
bool giornale_da_riprodurre(const QByteArray& giornale) {
  tarvo::FileAperto f;
  switch (f.apri(QString::fromUtf8(giornale), tarvo::ModoApertura::Lettura)) {
    case tarvo::EsitoAperturaFile::Aperto:
      break;
    case tarvo::EsitoAperturaFile::Assente:
      return false;
    case tarvo::EsitoAperturaFile::Fallito:
      return true;
  }
  QByteArray primo;
  bool fine = false;
  if (!f.leggi(primo, 1, fine)) return true;
  return !fine && !primo.isEmpty() && primo[0] != 0;
}

// A file of ours: the methods, then the real layer's file (szOsFile bytes).
struct File {
  sqlite3_file io;
  sqlite3_filename nome;  // the real name handed to the real layer, kept while the file is open
  bool somme;             // a database file whose pages carry checksums
  Segno* segno;           // a database file's mark, or the mark of a journal's database
  bool giornale;          // a database's main journal
  int livello;            // a database file's lock level
  bool raccoglie;         // a database or main journal: its writes may wait in the gathering buffer
  int errore;             // a failed write of its gathered bytes, not yet reported to SQLite
  bool principale;        // a database file: committed only while its name holds it (al_suo_posto)
  bool identificato;      // `id` is known
  tarvo::IdentitaFile id; // the file the name held when the layer opened it
  bool ripristino;        // its syncs and truncations go through unchecked until the write lock
                          // goes: the rollback of a transaction refused for a file no longer at its name
  bool debito;            // such a rollback may not have ended: the journal this process wrote
                          // for it may still be there to play back into this file (giornale_proprio)
  sqlite3_file* reale() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->reale(); }

// Gathered writes. SQLite writes a journal as many small appends (each page
// as its number, its bytes and its checksum) and a database's pages one
// call each, most of them next to each other. Writes that follow each other
// in one file wait here and reach the file as one call. Every other call of
// the layer that can change a file, or that reads or measures the file
// whose bytes wait, first hands them on: what reaches the files is, at any
// instant, exactly the calls SQLite made up to some point, in their order.
// A process killed at any instant thus leaves what a process killed a
// little earlier would have left, which SQLite's journal is made to undo;
// and every sync finds its file's bytes already handed on. A failed hand-on
// is the answer of the call that caused it, and is kept for the file whose
// bytes were lost, to be the answer of its next call (a sync included), so
// SQLite never takes those bytes for written.
// SQLite's own unix layer writes at most 128 KiB less a byte per call.
constexpr int RACCOLTA_MAX = 64 * 1024;

struct Raccolta {
  std::mutex m;
  File* file = nullptr;  // whose bytes wait; none when nullptr
  sqlite3_int64 inizio = 0;
  int usati = 0;
  std::unique_ptr<unsigned char[]> dati;
};
// Never destroyed: a connection may close while the process ends.
Raccolta& raccolta = *new Raccolta;

// Hands the waiting bytes on (raccolta.m held). SQLITE_OK, or the failed
// write's code, which the file keeps too.
int consegna() {
  File* f = raccolta.file;
  if (!f) return SQLITE_OK;
  raccolta.file = nullptr;
  const int rc = f->reale()->pMethods->xWrite(f->reale(), raccolta.dati.get(), raccolta.usati, raccolta.inizio);
  raccolta.usati = 0;
  if (rc != SQLITE_OK && f->errore == SQLITE_OK) f->errore = rc;
  return rc;
}

// The error `f` still has to report, given once (raccolta.m held).
int errore_da_dare(File* f) {
  const int rc = f->errore;
  f->errore = SQLITE_OK;
  return rc;
}

// Before a call on `f` that may change a file, or that reads or measures
// `f` while its bytes wait: hands the waiting bytes on. Then SQLITE_OK, or
// the error that `f` still has to report, or that of the hand-on.
int prima_di(File* f) {
  std::lock_guard<std::mutex> g(raccolta.m);
  const int rc = consegna();
  if (f && f->errore != SQLITE_OK) return errore_da_dare(f);
  return rc;
}

// Before a read or a size of `f`: only its own waiting bytes matter.
int prima_di_leggere(File* f) {
  std::lock_guard<std::mutex> g(raccolta.m);
  if (raccolta.file == f) consegna();
  return errore_da_dare(f);
}

// Page checksums. Every page of a database file keeps in its last
// RISERVA_PAGINA bytes (SQLite's reserved space, byte 20 of the header) the
// XXH64 of the rest of the page, seeded with the page number, little-endian:
// a page that changed, or that stands where another should, fails its read.
// Only whole pages are stamped and checked; SQLite reads a few bytes of the
// header alone (the first 100 when it opens the file, the change counter at
// each lock) but reads page 1 whole before it uses anything of it.
bool pagina_intera(int n, sqlite3_int64 o) { return n >= 512 && n <= 65536 && (n & (n - 1)) == 0 && o % n == 0; }

uint64_t somma(const unsigned char* p, int n, sqlite3_int64 numero) {
  return xxh64(p, size_t(n - RISERVA_PAGINA), uint64_t(numero));
}

bool pagina_valida(const unsigned char* p, int n, sqlite3_int64 numero) {
  uint64_t scritta;
  std::memcpy(&scritta, p + n - RISERVA_PAGINA, sizeof scritta);
  return qFromLittleEndian(scritta) == somma(p, n, numero);
}

// Whether the database file carries checksums. A new or empty file does:
// the record manager makes every database with the reserved bytes. An older
// file has none (byte 20 is 0), unless that byte is what was damaged: then
// its other pages, or page 1 itself with the byte put back, still prove it.
bool file_con_somme(sqlite3_file* r) {
  sqlite3_int64 dim = 0;
  if (r->pMethods->xFileSize(r, &dim) != SQLITE_OK) return true;
  unsigned char testata[100];
  if (dim < sqlite3_int64(sizeof testata) || r->pMethods->xRead(r, testata, sizeof testata, 0) != SQLITE_OK) return true;
  if (testata[20] == RISERVA_PAGINA) return true;
  std::vector<unsigned char> pagina;
  for (int n = 512; n <= 65536 && dim >= 2 * sqlite3_int64(n); n *= 2) {
    pagina.resize(size_t(n));
    if (r->pMethods->xRead(r, pagina.data(), n, n) == SQLITE_OK && pagina_valida(pagina.data(), n, 2)) return true;
  }
  const int n = testata[16] << 8 | testata[17] << 16;
  if (pagina_intera(n, 0) && dim >= n) {
    pagina.resize(size_t(n));
    if (r->pMethods->xRead(r, pagina.data(), n, 0) == SQLITE_OK) {
      pagina[20] = RISERVA_PAGINA;
      if (pagina_valida(pagina.data(), n, 1)) return true;
    }
  }
  return false;
}

// A page that fails its check: no byte of it reaches SQLite, the log gets a
// line, and the read fails with an I/O error (the record manager's DISCO).
int pagina_danneggiata(File* p, void* b, int n, sqlite3_int64 o) {
  std::memset(b, 0, size_t(n));
  const QString riga = QStringLiteral("Pagina %1 del file %2 danneggiata: la somma di controllo non corrisponde")
                           .arg(o / n + 1)
                           .arg(QString::fromUtf8(p->nome ? p->nome : ""));
  aggiungi_avviso(riga);
  return SQLITE_IOERR_DATA;
}

QByteArray reale(const char* nome) {
  if (nome && std::strncmp(nome, RADICE, LUNGHEZZA_RADICE) == 0 && !cartella_dati.isEmpty())
    return cartella_dati + QByteArray(nome + LUNGHEZZA_RADICE);
  return QByteArray(nome ? nome : "");
}

// Keeps the failure `rc` of a call on the file whose real name is `nome`
// (with the system's error `errore`) as the layer's last one; answers `rc`.
// A read cut short by the end of the file is no failure, nor a lock another
// station holds.
int annota(const char* nome, int rc, int errore) {
  if (rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ || (rc & 0xFF) == SQLITE_BUSY || !nome) return rc;
  QString file = QString::fromUtf8(nome);
  if (file.endsWith(QLatin1String(SUFFISSO_GIORNALE))) file.chop(LUNGHEZZA_SUFFISSO);
  ultimo_guasto = {file, rc, errore};
  return rc;
}
int annota(const File* p, int rc) { return annota(p->nome, rc, rc == SQLITE_OK ? 0 : errno); }

int chiudi(sqlite3_file* f) {
  File* p = reinterpret_cast<File*>(f);
  const int consegnato = prima_di(p);
  int rc = p->reale()->pMethods ? p->reale()->pMethods->xClose(p->reale()) : SQLITE_OK;
  if (rc == SQLITE_OK) rc = consegnato;
  if (p->segno && !p->giornale && p->nome) chiudi_segno(QByteArray(p->nome));
  p->segno = nullptr;
  sqlite3_free_filename(p->nome);
  p->nome = nullptr;
  return rc;
}
// Reads, checking every whole page of a file with checksums. A page wholly
// past the end reads as zeros, as SQLite expects; one cut short by the end
// of the file is damaged.
int leggi(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
  File* p = reinterpret_cast<File*>(f);
  if (const int e = prima_di_leggere(p); e != SQLITE_OK) return e;
  const int rc = R(f)->pMethods->xRead(R(f), b, n, o);
  if (!p->somme || !pagina_intera(n, o)) return rc;
  if (rc == SQLITE_IOERR_SHORT_READ) {
    sqlite3_int64 dim = 0;
    if (R(f)->pMethods->xFileSize(R(f), &dim) == SQLITE_OK && dim <= o) return rc;
    return pagina_danneggiata(p, b, n, o);
  }
  if (rc != SQLITE_OK) return rc;
  return pagina_valida(static_cast<const unsigned char*>(b), n, o / n + 1) ? SQLITE_OK : pagina_danneggiata(p, b, n, o);
}

// Whether the system's last call failed for want of room (bytes, entries
// or a quota).
bool senza_spazio() { return tarvo::guasto_ultima_chiamata() == tarvo::GuastoScrittura::DiscoPieno; }

// Whether the folder of the file `nome` has no room for a new file (no free
// entry, a quota on entries), told by a file of its own made there and
// removed again (named as the folder probes are, so that one left goes with
// them). SQLite's own layer, when it cannot make a file, tries it again
// read-only, and the system's word on the first try is lost.
bool senza_posto_per_file(const QByteArray& nome) {
  static std::atomic<quint64> contatore{0};
  const QString prova =
      QDir(QFileInfo(QString::fromUtf8(nome)).absolutePath())
          .filePath(QStringLiteral(".sonda-tarvo-%1")
                        .arg((quint64(QCoreApplication::applicationPid()) << 32) ^ ++contatore, 16, 16, QChar('0')));
  tarvo::FileAperto f;
  int errore = 0;
  if (f.apri(prova, tarvo::ModoApertura::CreaNuovo, &errore) != tarvo::EsitoAperturaFile::Aperto)
    return tarvo::guasto_di_errore(errore) == tarvo::GuastoScrittura::DiscoPieno;
  (void)f.chiudi();  // ammesso: the probe holds nothing; it was made, which is all it tells
  (void)tarvo::rimuovi_file(prova);  // ammesso: a probe that stays goes with the folder's old probes
  return false;
}

// A database file whose name no longer holds the file the layer opened: its
// line in the layer's log, naming it.
void segnala_sostituito(const File* p) {
  aggiungi_avviso(QStringLiteral("Il file %1 è stato sostituito, spostato o cancellato da un altro programma "
                                 "mentre era aperto: in esso non è stato registrato nulla")
                      .arg(QString::fromUtf8(p->nome ? p->nome : "")));
}

// A registration is committed into a database file only while its name
// still holds the file the layer opened. Another program that puts a copy
// of the file at its name (or moves or removes it) while a registration is
// being written would otherwise get nothing of it: the registration would
// go into a file no name reaches any more, and be told as done. So the file
// layer is asked whether the name still holds the file (one lookup each) at
// the calls that decide a registration: the write lock taken on the file
// (blocca), and every sync and truncation of it; the pages written between
// them ask nothing (they reach the open file, and a commit is not done until
// its sync). Reads ask nothing. A sync or truncation whose file is no longer
// at its name is refused with IOERR_FILE_SOSTITUITO, which makes SQLite give
// the whole transaction up, in every database of it, and play each journal
// back. That playback writes the pages the journal kept back into the same
// open file, the one they came from, and leaves the journal finished: so
// its syncs and truncations go through unchecked until the write lock goes,
// and no hot journal stays beside the file now at the name (which it would
// take for its own). The file at the name is never written. A check the
// system does not answer refuses as an I/O error of its own kind (`muto`):
// never taken for "still there".
int al_suo_posto(File* p, int muto) {
  if (!p->principale || p->ripristino || !nomi_file) return SQLITE_OK;
  if (!p->identificato) return muto;
  switch (tarvo::nome_tiene_file(QString::fromUtf8(p->nome), p->id)) {
    case tarvo::Risposta::Si:
      return SQLITE_OK;
    case tarvo::Risposta::Fallita:
      return muto;
    case tarvo::Risposta::No:
      break;
  }
  p->ripristino = true;
  if (p->livello >= SQLITE_LOCK_RESERVED) p->debito = true;
  segnala_sostituito(p);
  return IOERR_FILE_SOSTITUITO;
}

// Writes, stamping every whole page of a file with checksums (on a copy:
// the page is SQLite's).
int scrivi(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  File* p = reinterpret_cast<File*>(f);
  if (p->nome && tarvo::guasto_sistema_simulato(tarvo::ChiamataSistema::Scrivi, QString::fromUtf8(p->nome)))
    return senza_spazio() ? SQLITE_FULL : SQLITE_IOERR_WRITE;
  if (pieno_simulato) return SQLITE_FULL;
  if (scritture_prima > 0 && p->nome && QByteArray(p->nome).endsWith(fine_da_uccidere) && --scritture_prima == 0) {
    if (fermata) {
      std::exchange(fermata, {})();
    } else {
      scrivi_cambi_non_durevoli();
#ifdef _WIN32
      TerminateProcess(GetCurrentProcess(), 9);
#else
      ::kill(::getpid(), SIGKILL);
#endif
    }
  }
  if (p->giornale && p->segno && o == 0 && n > 0) {
    p->segno->giornale = static_cast<const char*>(b)[0] == 0 ? Giornale::zero : Giornale::non_zero;
    // A new header (its magic still zero until the journal's sync), not the
    // one zeroed when the journal is finished.
    static constexpr char zeri[sizeof Segno::sigillo] = {};
    const char* sigillo = static_cast<const char*>(b) + 12;
    if (n >= 20 && std::memcmp(sigillo, zeri, sizeof zeri) != 0) {
      std::memcpy(p->segno->sigillo, sigillo, sizeof zeri);
      p->segno->sigillo_noto = true;
    }
  }
  const bool pagina = p->somme && pagina_intera(n, o);
  if (p->raccoglie && n > 0 && n <= RACCOLTA_MAX) {
    std::lock_guard<std::mutex> g(raccolta.m);
    const bool segue = raccolta.file == p && raccolta.inizio + raccolta.usati == o && raccolta.usati + n <= RACCOLTA_MAX;
    if (!segue) {
      const int rc = consegna();
      if (p->errore != SQLITE_OK) return errore_da_dare(p);
      if (rc != SQLITE_OK) return rc;
      if (!raccolta.dati) raccolta.dati.reset(new unsigned char[RACCOLTA_MAX]);
      raccolta.file = p;
      raccolta.inizio = o;
    }
    unsigned char* d = raccolta.dati.get() + raccolta.usati;
    std::memcpy(d, b, size_t(n));
    if (pagina) {
      const uint64_t s = qToLittleEndian(somma(d, n, o / n + 1));
      std::memcpy(d + n - RISERVA_PAGINA, &s, sizeof s);
    }
    raccolta.usati += n;
    return SQLITE_OK;
  }
  if (const int e = prima_di(p); e != SQLITE_OK) return e;
  if (pagina) {
    thread_local std::vector<unsigned char> copia;
    copia.assign(static_cast<const unsigned char*>(b), static_cast<const unsigned char*>(b) + n);
    const uint64_t s = qToLittleEndian(somma(copia.data(), n, o / n + 1));
    std::memcpy(copia.data() + n - RISERVA_PAGINA, &s, sizeof s);
    return R(f)->pMethods->xWrite(R(f), copia.data(), n, o);
  }
  return R(f)->pMethods->xWrite(R(f), b, n, o);
}
int tronca(sqlite3_file* f, sqlite3_int64 n) {
  File* p = reinterpret_cast<File*>(f);
  if (const int e = al_suo_posto(p, SQLITE_IOERR_TRUNCATE); e != SQLITE_OK) return e;
  if (const int e = prima_di(p); e != SQLITE_OK) return e;
  if (p->giornale && p->segno && n == 0) p->segno->giornale = Giornale::zero;
  return R(f)->pMethods->xTruncate(R(f), n);
}
int sincronizza(sqlite3_file* f, int flags) {
  if (const File* p = reinterpret_cast<File*>(f);
      p->nome && tarvo::guasto_sistema_simulato(tarvo::ChiamataSistema::Sincronizza, QString::fromUtf8(p->nome)))
    return senza_spazio() ? SQLITE_FULL : SQLITE_IOERR_FSYNC;
  if (const int e = al_suo_posto(reinterpret_cast<File*>(f), SQLITE_IOERR_FSYNC); e != SQLITE_OK) return e;
  if (const int e = prima_di(reinterpret_cast<File*>(f)); e != SQLITE_OK) return e;
  return R(f)->pMethods->xSync(R(f), flags);
}
int dimensione(sqlite3_file* f, sqlite3_int64* n) {
  if (const int e = prima_di_leggere(reinterpret_cast<File*>(f)); e != SQLITE_OK) return e;
  return R(f)->pMethods->xFileSize(R(f), n);
}
// Whether the journal at the name of the database file `p` is the one this
// process last wrote for it (its header's nonce and size, Segno::sigillo):
// false when it cannot be read or tells nothing.
bool giornale_proprio(const File* p) {
  if (!p->segno || !p->segno->sigillo_noto) return false;
  tarvo::FileAperto f;
  if (f.apri(QString::fromUtf8(QByteArray(p->nome) + SUFFISSO_GIORNALE), tarvo::ModoApertura::Lettura) !=
      tarvo::EsitoAperturaFile::Aperto)
    return false;
  QByteArray testata;
  bool fine = false;
  if (!f.leggi(testata, 20, fine) || testata.size() < 20) return false;
  return std::memcmp(testata.constData() + 12, p->segno->sigillo, sizeof p->segno->sigillo) == 0;
}

// Whether a write lock may be taken on the database file `p` (`l`, from a
// level below the reservation): its name must still hold the file the layer
// opened, else a transaction that begins now would write into a file no
// name reaches (al_suo_posto). The exclusive lock taken straight is SQLite's
// playback of a hot journal found at the name: where the name holds another
// file, that journal is the other file's (a station killed in its commit
// there) and played into this one it would leave that file half written
// with its journal spent; so it is refused, told as a file replaced, and
// the journal is left to whoever opens the file at the name. Only this
// file's own journal goes on into it, its writes unchecked: the rollback of
// a transaction of its own refused for the replaced file, which SQLite puts
// off to its next read when the refusal left it in its error state.
// SQLITE_OK, or the code of the refusal.
int lock_al_suo_posto(File* p, int l) {
  p->ripristino = false;
  if (!p->identificato) p->identificato = tarvo::identita_di(QString::fromUtf8(p->nome), p->id);
  if (!p->identificato) return SQLITE_IOERR_LOCK;
  switch (tarvo::nome_tiene_file(QString::fromUtf8(p->nome), p->id)) {
    case tarvo::Risposta::Si:
      return SQLITE_OK;
    case tarvo::Risposta::Fallita:
      return SQLITE_IOERR_LOCK;
    case tarvo::Risposta::No:
      break;
  }
  if (l > SQLITE_LOCK_RESERVED && p->debito && giornale_proprio(p)) {
    p->ripristino = true;
    return SQLITE_OK;
  }
  segnala_sostituito(p);
  return IOERR_FILE_SOSTITUITO;
}

// Locks of a database file. Taking the write reservation (or going straight
// to the exclusive lock, to play a hot journal back) sets the mark before
// any byte of the journal is written; when the mark cannot be written (nor
// its lock file, there, opened) the lock is given back and refused.
int blocca(sqlite3_file* f, int l) {
  File* p = reinterpret_cast<File*>(f);
  if (const int e = prima_di(p); e != SQLITE_OK) return e;
  if (p->principale && nomi_file && l >= SQLITE_LOCK_RESERVED && p->livello < SQLITE_LOCK_RESERVED)
    if (const int e = lock_al_suo_posto(p, l); e != SQLITE_OK) return e;
  const int rc = R(f)->pMethods->xLock(R(f), l);
  if (rc != SQLITE_OK || !p->segno || p->giornale) return rc;
  Segno& s = *p->segno;
  if (l >= SQLITE_LOCK_RESERVED && p->livello < SQLITE_LOCK_RESERVED) {
    if (!segno_pronto(s, p->nome) || (segno_aperto(s) && !scrivi_segno(s, SEGNO_IN_SCRITTURA))) {
      R(f)->pMethods->xUnlock(R(f), p->livello);
      return SQLITE_IOERR_LOCK;
    }
    s.giornale = Giornale::intatto;
  }
  // Under the exclusive lock the journal may become hot.
  if (l >= SQLITE_LOCK_PENDING && s.giornale == Giornale::intatto) s.giornale = Giornale::ignoto;
  p->livello = l;
  return rc;
}

// Dropping the write reservation writes the mark back to clean when the
// journal is known not hot; otherwise the mark stays and readers make
// SQLite's own check.
int sblocca(sqlite3_file* f, int l) {
  File* p = reinterpret_cast<File*>(f);
  // Unlocking goes ahead whatever the hand-on gave: the error stays with
  // the file whose bytes were lost.
  prima_di(nullptr);
  if (l < SQLITE_LOCK_RESERVED) p->ripristino = false;
  if (p->segno && !p->giornale && p->livello >= SQLITE_LOCK_RESERVED && l < SQLITE_LOCK_RESERVED) {
    Segno& s = *p->segno;
    // A rollback owed to this file ends once its journal is known finished.
    if (s.giornale == Giornale::intatto || s.giornale == Giornale::zero) p->debito = false;
    if (segno_aperto(s) && (s.giornale == Giornale::intatto || s.giornale == Giornale::zero))
      scrivi_segno(s, SEGNO_PULITO);
    s.giornale = Giornale::intatto;
  }
  const int rc = R(f)->pMethods->xUnlock(R(f), l);
  if (p->segno && !p->giornale && rc == SQLITE_OK) p->livello = l;
  return rc;
}
int riservato(sqlite3_file* f, int* r) { return R(f)->pMethods->xCheckReservedLock(R(f), r); }
// SQLite asks whether a database was moved when it opens the journal of a
// transaction (and refuses it with SQLITE_READONLY_DBMOVED): the file is
// named in the log as a refused write names it. (It asks at the close too,
// where nothing is refused.)
int controllo(sqlite3_file* f, int op, void* arg) {
  File* p = reinterpret_cast<File*>(f);
  if (const int e = prima_di(p); e != SQLITE_OK) return e;
  const int rc = R(f)->pMethods->xFileControl(R(f), op, arg);
  if (op == SQLITE_FCNTL_HAS_MOVED && rc == SQLITE_OK && p->principale && p->livello >= SQLITE_LOCK_RESERVED &&
      *static_cast<int*>(arg))
    segnala_sostituito(p);
  return rc;
}
int settore(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
int caratteristiche(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }

// Shared memory and memory mapping serve WAL and mmap, which the layer does
// not use (rollback journal, no mmap_size): they are not offered.
// The calls that can fail on a file keep their failure (annota).
int leggi_annotato(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
  return annota(reinterpret_cast<File*>(f), leggi(f, b, n, o));
}
int scrivi_annotato(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  return annota(reinterpret_cast<File*>(f), scrivi(f, b, n, o));
}
int tronca_annotato(sqlite3_file* f, sqlite3_int64 n) { return annota(reinterpret_cast<File*>(f), tronca(f, n)); }
int sincronizza_annotato(sqlite3_file* f, int flags) {
  return annota(reinterpret_cast<File*>(f), sincronizza(f, flags));
}
int blocca_annotato(sqlite3_file* f, int l) { return annota(reinterpret_cast<File*>(f), blocca(f, l)); }
const sqlite3_io_methods metodi = {
    1, chiudi, leggi_annotato, scrivi_annotato, tronca_annotato, sincronizza_annotato, dimensione, blocca_annotato,
    sblocca, riservato, controllo, settore, caratteristiche, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int apri(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* f, int flags, int* flags_out) {
  File* p = reinterpret_cast<File*>(f);
  p->io.pMethods = nullptr;
  p->nome = nullptr;
  p->somme = false;
  p->segno = nullptr;
  p->giornale = false;
  p->livello = SQLITE_LOCK_NONE;
  p->raccoglie = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
  p->errore = SQLITE_OK;
  p->principale = false;
  p->identificato = false;
  p->id = {};
  p->ripristino = false;
  p->debito = false;
  p->reale()->pMethods = nullptr;
  if (const int e = prima_di(nullptr); e != SQLITE_OK) return e;
  if (nome) {
    // The real layer keeps the name and may read URI parameters after it:
    // hand it a name in SQLite's own format.
    p->nome = sqlite3_create_filename(reale(nome).constData(), "", "", 0, nullptr);
    if (!p->nome) return SQLITE_NOMEM;
  }
  // A file the system has no room to make (no free entry, a quota) is
  // told as a full disk, as a write that finds no room is.
  // A file whose check fails is not taken for one to make.
  int rc = SQLITE_OK;
  const bool da_creare = p->nome && (flags & SQLITE_OPEN_CREATE) &&
                         tarvo::controlla_percorso(QString::fromUtf8(p->nome)) == tarvo::Presenza::Assente;
  if (da_creare && tarvo::guasto_sistema_simulato(tarvo::ChiamataSistema::Crea, QString::fromUtf8(p->nome))) {
    // A journal the folder's rights refuse to make is told as SQLite's own
    // layer tells it: the folder may not be written in.
    const int errore = errno;
    rc = senza_spazio()                                                          ? SQLITE_FULL
         : (flags & SQLITE_OPEN_MAIN_JOURNAL) && (errore == EACCES || errore == EPERM) ? SQLITE_READONLY_DIRECTORY
                                                                                        : SQLITE_CANTOPEN;
    errno = errore;
  } else if (!da_creare && p->nome && (flags & SQLITE_OPEN_MAIN_DB) &&
             tarvo::guasto_sistema_simulato(tarvo::ChiamataSistema::ApriDatabase, QString::fromUtf8(p->nome))) {
    // A database file there that the system refuses to open (its rights, a
    // disk error), as the test hook makes it.
    rc = SQLITE_CANTOPEN;
  } else {
    errno = 0;
    // A database file the test hook makes one this station may only read:
    // its read-write open refused, the real layer opens it read only, as it
    // does when the file's rights refuse the write.
    int modo = flags;
    if (p->nome && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE) &&
        sola_lettura_simulata(QByteArray(p->nome)) &&
        tarvo::controlla_percorso(QString::fromUtf8(p->nome)) == tarvo::Presenza::File)
      modo = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    rc = base->xOpen(base, p->nome, p->reale(), modo, flags_out);
    if (rc != SQLITE_OK &&
        (senza_spazio() || (p->nome && (flags & SQLITE_OPEN_CREATE) &&
                            tarvo::controlla_percorso(QString::fromUtf8(p->nome)) == tarvo::Presenza::Assente &&
                            senza_posto_per_file(QByteArray(p->nome)))))
      rc = SQLITE_FULL;
  }
  if (p->reale()->pMethods) {
    p->io.pMethods = &metodi;
    // Only the database files carry checksums; journals keep what SQLite
    // writes into them (pages played back from a journal are written to the
    // database through this layer, and stamped there).
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB)) {
      p->somme = file_con_somme(p->reale());
      p->segno = apri_segno(QByteArray(p->nome));
      // The file the name holds now, just opened: the one every commit into
      // it must still find there. Not told now, it is asked again at the
      // first write lock.
      p->principale = p->nome != nullptr;
      p->identificato = p->principale && tarvo::identita_di(QString::fromUtf8(p->nome), p->id);
    }
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_JOURNAL) && p->nome) {
      p->segno = segno_del_giornale(QByteArray(p->nome));
      p->giornale = p->segno != nullptr;
    }
  } else {
    annota(p->nome, rc, errno);
    sqlite3_free_filename(p->nome);
    p->nome = nullptr;
    return rc;
  }
  return annota(p->nome, rc, errno);
}

int elimina(sqlite3_vfs*, const char* nome, int sync) {
  if (const int e = prima_di(nullptr); e != SQLITE_OK) return e;
  return base->xDelete(base, reale(nome).constData(), sync);
}

// Whether the file at the real path `r` is there (SQLITE_ACCESS_EXISTS: a
// file not empty, or anything else by that name), or may be read and written
// (SQLITE_ACCESS_READWRITE), asked of the file layer. A check that cannot
// tell is an error, never "not there": SQLite then neither skips a hot
// journal nor takes a database for one without.
int accesso_reale(const QByteArray& r, int flags, int* out) {
  *out = 0;
  const QString percorso = QString::fromUtf8(r);
  if (flags == SQLITE_ACCESS_READWRITE) {
    if (sola_lettura_simulata(r)) return SQLITE_OK;
    switch (tarvo::scrivibile(percorso)) {
      case tarvo::Risposta::Si:
        *out = 1;
        return SQLITE_OK;
      case tarvo::Risposta::No:
        return SQLITE_OK;
      case tarvo::Risposta::Fallita:
        return SQLITE_IOERR_ACCESS;
    }
  }
  tarvo::DatiPercorso dati;
  switch (tarvo::controlla_percorso(percorso, dati)) {
    case tarvo::Presenza::Assente:
      return SQLITE_OK;
    case tarvo::Presenza::File:
      *out = flags != SQLITE_ACCESS_EXISTS || dati.dimensione > 0;
      return SQLITE_OK;
    case tarvo::Presenza::Altro:
      *out = 1;
      return SQLITE_OK;
    case tarvo::Presenza::Fallito:
      break;
  }
  return SQLITE_IOERR_ACCESS;
}

// Whether a file is there. For the journal of a database this process has
// open, the mark answers when it says clean and this process has seen the
// journal not hot since it opened the database: SQLite then takes the
// journal for absent and neither opens nor reads it. Otherwise the file
// layer answers (accesso_reale), and a journal found not hot makes the mark
// trusted.
int accesso(sqlite3_vfs*, const char* nome, int flags, int* out) {
  if (const int e = prima_di(nullptr); e != SQLITE_OK) return e;
  const QByteArray r = reale(nome);
  Segno* s = flags == SQLITE_ACCESS_EXISTS ? segno_del_giornale(r) : nullptr;
  if (s && s->fidato && segno_aperto(*s) && leggi_segno(*s) == SEGNO_PULITO) {
    *out = 0;
    return SQLITE_OK;
  }
  const int rc = accesso_reale(r, flags, out);
  if (s && rc == SQLITE_OK && !s->fidato && (*out == 0 || !giornale_da_riprodurre(r))) s->fidato = true;
  return rc;
}

// Names under the root stay as they are (they are what goes into journals);
// the others are made absolute by the real layer.
int nome_completo(sqlite3_vfs*, const char* nome, int n, char* out) {
  if (std::strncmp(nome, RADICE, LUNGHEZZA_RADICE) == 0) {
    if (int(std::strlen(nome)) + 1 > n) return SQLITE_CANTOPEN;
    std::memcpy(out, nome, std::strlen(nome) + 1);
    return SQLITE_OK;
  }
  return base->xFullPathname(base, nome, n, out);
}

}  // namespace

#ifndef _WIN32
namespace {

// Test hook (sqlite_blocchi_privati): the folder of the files that stand for
// the database files in SQLite's own locks, one per file (device and inode).
QString cartella_ombre;
std::map<std::pair<dev_t, ino_t>, int> ombre;

// SQLite's fcntl under that hook: a lock request (or test) on a file goes to
// its stand-in, opened once and kept for the life of the process, so the
// locks stay the process's own as on the file itself. Every other call goes
// through. The third argument is passed on as it came (SQLite passes a
// pointer for every lock request, an int or nothing otherwise).
int fcntl_ombra(int fd, int cmd, ...) {
  va_list ap;
  va_start(ap, cmd);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  if (cmd == F_SETLK || cmd == F_SETLKW || cmd == F_GETLK) {
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
      const auto chiave = std::make_pair(st.st_dev, st.st_ino);
      auto it = ombre.find(chiave);
      if (it == ombre.end()) {
        const QString nome = cartella_ombre + QStringLiteral("/sqlite-%1-%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
        intptr_t ombra = -1;
        if (tarvo::apri_per_blocchi(nome, true, false, ombra) != tarvo::EsitoAperturaFile::Aperto)
          return -1;
        it = ombre.emplace(chiave, int(ombra)).first;
      }
      return ::fcntl(it->second, cmd, arg);
    }
  }
  return ::fcntl(fd, cmd, arg);
}

}  // namespace

void sqlite_blocchi_privati(const QString& cartella) {
  sqlite3_vfs* unix_vfs = sqlite3_vfs_find("unix");
  if (!unix_vfs || unix_vfs->iVersion < 3 || !unix_vfs->xSetSystemCall) return;
  cartella_ombre = cartella;
  static_cast<void>(unix_vfs->xSetSystemCall(unix_vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(fcntl_ombra)));
}
#else
void sqlite_blocchi_privati(const QString&) {}
#endif

const char* vfs_tarvo() {
  if (!base) {
    base = sqlite3_vfs_find(nullptr);
    tarvo = *base;
    tarvo.iVersion = base->iVersion < 2 ? base->iVersion : 2;
    tarvo.szOsFile = int(sizeof(File)) + base->szOsFile;
    tarvo.zName = "tarvo";
    tarvo.pNext = nullptr;
    tarvo.pAppData = nullptr;
    tarvo.xOpen = apri;
    tarvo.xDelete = elimina;
    tarvo.xAccess = accesso;
    tarvo.xFullPathname = nome_completo;
    sqlite3_vfs_register(&tarvo, 0);
  }
  return tarvo.zName;
}

void imposta_cartella_vfs(const QString& cartella) {
  QString c = QDir::cleanPath(cartella);
  if (!c.endsWith('/')) c += '/';
  cartella_dati = c.toUtf8();
}

QString nome_per_sqlite(const QString& percorso) {
  const QByteArray p = QDir::cleanPath(percorso).toUtf8();
  if (!cartella_dati.isEmpty() && p.startsWith(cartella_dati) && p.indexOf('/', cartella_dati.size()) < 0)
    return QString::fromLatin1(RADICE) + QString::fromUtf8(p.mid(cartella_dati.size()));
  return percorso;
}

QString percorso_reale(const QString& nome) { return QString::fromUtf8(reale(nome.toUtf8().constData())); }

bool con_somme(sqlite3* db, const char* schema) {
  sqlite3_file* f = nullptr;
  if (sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || f->pMethods != &metodi)
    return false;
  return reinterpret_cast<File*>(f)->somme;
}

bool dimensione_database(sqlite3* db, const char* schema, qint64& n) {
  sqlite3_file* f = nullptr;
  if (sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods) return false;
  sqlite3_int64 dim = 0;
  if (f->pMethods->xFileSize(f, &dim) != SQLITE_OK) return false;
  n = dim;
  return true;
}

void aggiungi_avviso(const QString& riga) {
  avvisi << riga;
  qWarning("%s", qUtf8Printable(riga));
}

GuastoFile prendi_guasto_file() { return std::exchange(ultimo_guasto, GuastoFile{}); }

QStringList prendi_avvisi() {
  QStringList out;
  out.swap(avvisi);
  return out;
}

bool scrivi_pagina_vuota(const QString& percorso, qint64 numero, int dimensione) {
  if (numero < 2 || !pagina_intera(dimensione, 0)) return false;
  std::vector<unsigned char> pagina(size_t(dimensione), 0);
  const uint64_t s = qToLittleEndian(somma(pagina.data(), dimensione, numero));
  std::memcpy(pagina.data() + dimensione - RISERVA_PAGINA, &s, sizeof s);
  tarvo::FileAperto f;
  qint64 byte = 0;
  if (f.apri(percorso, tarvo::ModoApertura::Scrittura) != tarvo::EsitoAperturaFile::Aperto || !f.dimensione(byte) ||
      byte < numero * dimensione || !f.posiziona((numero - 1) * dimensione))
    return false;
  return f.scrivi(reinterpret_cast<const char*>(pagina.data()), dimensione) && f.chiudi();
}

void termina_alla_scrittura(const QString& fine_nome, int n) {
  fine_da_uccidere = fine_nome.toUtf8();
  scritture_prima = n;
}

void ferma_alla_scrittura(const QString& fine_nome, int n, std::function<void()> f) {
  termina_alla_scrittura(fine_nome, n);
  fermata = std::move(f);
}

int scritture_mancanti() { return scritture_prima; }

void simula_disco_pieno_archivi(bool pieno) { pieno_simulato = pieno; }

void controlla_nomi_file(bool si) { nomi_file = si; }

void simula_sola_lettura(const QString& fine_nome) { fine_sola_lettura = fine_nome.toUtf8(); }

}  // namespace vmx
