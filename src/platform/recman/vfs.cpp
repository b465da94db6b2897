#include "platform/recman/vfs.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>
#include <csignal>
#include <cstring>
#include <vector>

#include "platform/recman/somma.h"
#include "platform/recman/vmx.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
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

QStringList avvisi;  // the layer's log lines not yet taken

// A file of ours: the methods, then the real layer's file (szOsFile bytes).
struct File {
  sqlite3_file io;
  sqlite3_filename nome;  // the real name handed to the real layer, kept while the file is open
  bool somme;             // a database file whose pages carry checksums
  sqlite3_file* reale() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->reale(); }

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
  avvisi << riga;
  qWarning("%s", qUtf8Printable(riga));
  return SQLITE_IOERR_DATA;
}

QByteArray reale(const char* nome) {
  if (nome && std::strncmp(nome, RADICE, LUNGHEZZA_RADICE) == 0 && !cartella_dati.isEmpty())
    return cartella_dati + QByteArray(nome + LUNGHEZZA_RADICE);
  return QByteArray(nome ? nome : "");
}

int chiudi(sqlite3_file* f) {
  File* p = reinterpret_cast<File*>(f);
  const int rc = p->reale()->pMethods ? p->reale()->pMethods->xClose(p->reale()) : SQLITE_OK;
  sqlite3_free_filename(p->nome);
  p->nome = nullptr;
  return rc;
}
// Reads, checking every whole page of a file with checksums. A page wholly
// past the end reads as zeros, as SQLite expects; one cut short by the end
// of the file is damaged.
int leggi(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
  File* p = reinterpret_cast<File*>(f);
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

// Writes, stamping every whole page of a file with checksums (on a copy:
// the page is SQLite's).
int scrivi(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  File* p = reinterpret_cast<File*>(f);
  if (scritture_prima > 0 && p->nome && QByteArray(p->nome).endsWith(fine_da_uccidere) && --scritture_prima == 0) {
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), 9);
#else
    ::kill(::getpid(), SIGKILL);
#endif
  }
  if (p->somme && pagina_intera(n, o)) {
    thread_local std::vector<unsigned char> copia;
    copia.assign(static_cast<const unsigned char*>(b), static_cast<const unsigned char*>(b) + n);
    const uint64_t s = qToLittleEndian(somma(copia.data(), n, o / n + 1));
    std::memcpy(copia.data() + n - RISERVA_PAGINA, &s, sizeof s);
    return R(f)->pMethods->xWrite(R(f), copia.data(), n, o);
  }
  return R(f)->pMethods->xWrite(R(f), b, n, o);
}
int tronca(sqlite3_file* f, sqlite3_int64 n) { return R(f)->pMethods->xTruncate(R(f), n); }
int sincronizza(sqlite3_file* f, int flags) { return R(f)->pMethods->xSync(R(f), flags); }
int dimensione(sqlite3_file* f, sqlite3_int64* n) { return R(f)->pMethods->xFileSize(R(f), n); }
int blocca(sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); }
int sblocca(sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); }
int riservato(sqlite3_file* f, int* r) { return R(f)->pMethods->xCheckReservedLock(R(f), r); }
int controllo(sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); }
int settore(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
int caratteristiche(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }

// Shared memory and memory mapping serve WAL and mmap, which the layer does
// not use (rollback journal, no mmap_size): they are not offered.
const sqlite3_io_methods metodi = {
    1, chiudi, leggi, scrivi, tronca, sincronizza, dimensione, blocca, sblocca, riservato, controllo, settore,
    caratteristiche, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int apri(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* f, int flags, int* flags_out) {
  File* p = reinterpret_cast<File*>(f);
  p->io.pMethods = nullptr;
  p->nome = nullptr;
  p->somme = false;
  p->reale()->pMethods = nullptr;
  if (nome) {
    // The real layer keeps the name and may read URI parameters after it:
    // hand it a name in SQLite's own format.
    p->nome = sqlite3_create_filename(reale(nome).constData(), "", "", 0, nullptr);
    if (!p->nome) return SQLITE_NOMEM;
  }
  const int rc = base->xOpen(base, p->nome, p->reale(), flags, flags_out);
  if (p->reale()->pMethods) {
    p->io.pMethods = &metodi;
    // Only the database files carry checksums; journals keep what SQLite
    // writes into them (pages played back from a journal are written to the
    // database through this layer, and stamped there).
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB)) p->somme = file_con_somme(p->reale());
  } else {
    sqlite3_free_filename(p->nome);
    p->nome = nullptr;
  }
  return rc;
}

int elimina(sqlite3_vfs*, const char* nome, int sync) { return base->xDelete(base, reale(nome).constData(), sync); }

int accesso(sqlite3_vfs*, const char* nome, int flags, int* out) {
  return base->xAccess(base, reale(nome).constData(), flags, out);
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

QStringList prendi_avvisi() {
  QStringList out;
  out.swap(avvisi);
  return out;
}

#ifdef _WIN32

bool sostituisci_file(const QString& nuovo, const QString& percorso) {
  HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(nuovo.utf16()), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool salvato = FlushFileBuffers(h);
  CloseHandle(h);
  return salvato && MoveFileExW(reinterpret_cast<LPCWSTR>(nuovo.utf16()), reinterpret_cast<LPCWSTR>(percorso.utf16()),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

#else

bool sostituisci_file(const QString& nuovo, const QString& percorso) {
  const QByteArray n = nuovo.toUtf8(), p = percorso.toUtf8();
  const int fd = ::open(n.constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool salvato = ::fsync(fd) == 0;
  ::close(fd);
  if (!salvato || std::rename(n.constData(), p.constData()) != 0) return false;
  // The rename itself is on disk once the folder is.
  const QByteArray cartella = QFileInfo(percorso).absolutePath().toUtf8();
  const int dir = ::open(cartella.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

#endif

void termina_alla_scrittura(const QString& fine_nome, int n) {
  fine_da_uccidere = fine_nome.toUtf8();
  scritture_prima = n;
}

}  // namespace vmx
