#include "platform/recman/vfs.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QDir>
#include <csignal>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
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

// A file of ours: the methods, then the real layer's file (szOsFile bytes).
struct File {
  sqlite3_file io;
  sqlite3_filename nome;  // the real name handed to the real layer, kept while the file is open
  sqlite3_file* reale() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->reale(); }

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
int leggi(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return R(f)->pMethods->xRead(R(f), b, n, o); }
int scrivi(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  File* p = reinterpret_cast<File*>(f);
  if (scritture_prima > 0 && p->nome && QByteArray(p->nome).endsWith(fine_da_uccidere) && --scritture_prima == 0) {
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), 9);
#else
    ::kill(::getpid(), SIGKILL);
#endif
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

void termina_alla_scrittura(const QString& fine_nome, int n) {
  fine_da_uccidere = fine_nome.toUtf8();
  scritture_prima = n;
}

}  // namespace vmx
