#include "platform/base/file_intero.h"

#include "platform/base/file_aperto.h"
#include "platform/base/file_sistema.h"
#include "platform/base/sistema_interno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <filesystem>
#include <system_error>
#endif

namespace tarvo {
namespace {

using namespace sistema_interno;

// Test hook: the bytes still to be written before the disk is "full"
// (negative: no limit), for files whose name ends with `fine_simulata`.
qint64 byte_simulati = -1;
QString fine_simulata;

bool simulato(const QString& percorso) {
  return byte_simulati >= 0 && (fine_simulata.isEmpty() || percorso.endsWith(fine_simulata));
}

int codice_disco_pieno() {
#ifndef _WIN32
  return ENOSPC;
#else
  return ERROR_DISK_FULL;
#endif
}

// Test hook: the calls that fail.
struct GuastoSimulato {
  ChiamataSistema chiamata = ChiamataSistema::Crea;
  int codice = 0;  // 0: none
  QString fine;
  int n = 0, volte = 0, contate = 0;
};
// The failure set by simula_guasto_sistema, and the one beside it set by
// simula_altro_guasto_sistema.
GuastoSimulato guasto_simulato, altro_guasto_simulato;

// The error of the failure `g` when this call is one it fails, else 0.
int codice_simulato(GuastoSimulato& g, ChiamataSistema chiamata, const QString& percorso) {
  if (g.codice == 0 || g.chiamata != chiamata || !(g.fine.isEmpty() || percorso.endsWith(g.fine))) return 0;
  if (++g.contate < g.n) return 0;
  const int codice = g.codice;
  if (g.volte > 0 && g.contate + 1 >= g.n + g.volte) g.codice = 0;
  return codice;
}

// Test hook: the calls counted towards a stop as if killed (0: none).
struct ArrestoSimulato {
  int n = 0;
  int contate = 0;
};
ArrestoSimulato arresto_simulato;

// Test hook: where the calls are recorded (nullptr: nowhere).
std::vector<ChiamataRegistrata>* chiamate_registrate = nullptr;

// Removes a file of ours that a failed step leaves behind (a temporary
// file, a file an append made). False when it stays.
bool togli_file(const QString& percorso) {
#ifndef _WIN32
  return ::unlink(QFile::encodeName(percorso).constData()) == 0;
#else
  return ::DeleteFileW(nativo(percorso).c_str()) != 0;
#endif
}

}  // namespace

GuastoScrittura guasto_di_errore(int codice, bool errno_c) {
#ifdef _WIN32
  if (!errno_c) {
    switch (codice) {
      case ERROR_DISK_FULL:
      case ERROR_HANDLE_DISK_FULL:
      case ERROR_CANNOT_MAKE:  // no free entry in the folder (a FAT root)
        return GuastoScrittura::DiscoPieno;
      case ERROR_ACCESS_DENIED:
      case ERROR_WRITE_PROTECT:
        return GuastoScrittura::NonScrivibile;
      default:
        return GuastoScrittura::Altro;
    }
  }
#else
  (void)errno_c;  // the system's code is errno
#endif
  switch (codice) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return GuastoScrittura::DiscoPieno;
    case EACCES:
    case EPERM:
    case EROFS:
      return GuastoScrittura::NonScrivibile;
    default:
      return GuastoScrittura::Altro;
  }
}

bool sostituisci_nome(const QString& da, const QString& a) { return rinomina_file(da, a, true); }

bool sincronizza_file_su_disco(const QString& file) {
  if (guasto_sistema_simulato(ChiamataSistema::Sincronizza, file)) return false;
#ifndef _WIN32
  const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
#else
  // The file as it is: never made, opened only with the write access that
  // flushing takes, sharing everything with whoever holds it. A file that
  // cannot be opened so (read-only, or held by a program that shares no
  // writing) is not flushed, and that is said.
  HANDLE h = ::CreateFileW(nativo(file).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = ::FlushFileBuffers(h) != 0;
  ::CloseHandle(h);
  return ok;
#endif
}

bool sincronizza_cartella_su_disco(const QString& cartella) {
  if (guasto_sistema_simulato(ChiamataSistema::Sincronizza, cartella)) return false;
#ifndef _WIN32
  const int fd = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
#else
  // A folder's names are flushed where the system allows it (a folder
  // opened for writing with the backup flag). Where it does not (it refuses
  // the access or the call for a folder), every name change of ours is a
  // write-through rename (MOVEFILE_WRITE_THROUGH), on the disk when it
  // returns: nothing of ours waits in the folder.
  HANDLE h = ::CreateFileW(nativo(cartella).c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_ACCESS_DENIED && e_cartella(cartella) == Risposta::Si;
  bool ok = ::FlushFileBuffers(h) != 0;
  if (!ok) {
    const DWORD e = ::GetLastError();
    ok = e == ERROR_ACCESS_DENIED || e == ERROR_INVALID_FUNCTION || e == ERROR_INVALID_PARAMETER;
  }
  ::CloseHandle(h);
  return ok;
#endif
}

struct FileIntero::Stato {
  QString percorso, provvisorio;
#ifndef _WIN32
  int fd = -1;
#else
  HANDLE h = INVALID_HANDLE_VALUE;
#endif
  bool aperto = false;
  bool posato = false;  // renamed over the earlier file
  GuastoScrittura guasto = GuastoScrittura::Nessuno;
  QString errore;

  void fallisci(int codice) {
    if (guasto != GuastoScrittura::Nessuno) return;
    guasto = guasto_di_errore(codice);
    errore = qt_error_string(codice);
  }
  // Closes the file whatever the answer (the test hook's failure too),
  // and keeps a failure.
  void chiudi() {
#ifndef _WIN32
    if (fd < 0) return;
    const int simulato = guasto_sistema_simulato(ChiamataSistema::Chiudi, percorso) ? errore_ora() : 0;
    const int codice = ::close(fd) == 0 ? 0 : errore_ora();
    fd = -1;
#else
    if (h == INVALID_HANDLE_VALUE) return;
    const int simulato = guasto_sistema_simulato(ChiamataSistema::Chiudi, percorso) ? errore_ora() : 0;
    const int codice = ::CloseHandle(h) ? 0 : errore_ora();
    h = INVALID_HANDLE_VALUE;
#endif
    if (simulato || codice) fallisci(simulato ? simulato : codice);
  }
  // The temporary file goes (closed first).
  void togli() {
    chiudi();
    // The failure is told already; a temporary file that stays is no
    // file of the program's.
    if (!provvisorio.isEmpty()) (void)togli_file(provvisorio);
    provvisorio.clear();
    aperto = false;
  }
  // Writes `n` bytes from `p`, every one or a failure.
  bool scrivi(const char* p, qint64 n) {
    while (n > 0) {
      qint64 parte = n;
      bool pieno = false;
      if (simulato(percorso) && parte > byte_simulati) {
        parte = byte_simulati;
        pieno = true;
      }
      qint64 fatti = 0;
      if (parte > 0 && guasto_sistema_simulato(ChiamataSistema::Scrivi, percorso)) {
        fallisci(errore_ora());
        return false;
      }
      if (parte > 0) {
#ifndef _WIN32
        const ssize_t w = ::write(fd, p, size_t(std::min<qint64>(parte, 1 << 30)));
        if (w < 0) {
          if (errno == EINTR) continue;
          fallisci(errore_ora());
          return false;
        }
        fatti = w;
#else
        DWORD w = 0;
        if (!::WriteFile(h, p, DWORD(std::min<qint64>(parte, 1 << 30)), &w, nullptr)) {
          fallisci(errore_ora());
          return false;
        }
        fatti = w;
#endif
      }
      if (simulato(percorso)) byte_simulati -= fatti;
      p += fatti;
      n -= fatti;
      if (pieno && n > 0 && fatti == parte) {
        fallisci(codice_disco_pieno());
        return false;
      }
      if (fatti == 0 && n > 0 && !pieno) {
        fallisci(codice_disco_pieno());  // the system took nothing: no room
        return false;
      }
    }
    return true;
  }
};

FileIntero::FileIntero(QString percorso) : s_(std::make_unique<Stato>()) { s_->percorso = std::move(percorso); }

FileIntero::~FileIntero() {
  if (s_->aperto) s_->togli();
}

bool FileIntero::apri() {
  Stato& st = *s_;
  if (st.aperto) return true;
  const QString cartella = QFileInfo(st.percorso).absolutePath(), nome = QFileInfo(st.percorso).fileName();
  auto* g = QRandomGenerator::system();
  for (int prova = 0; prova < 20; ++prova) {
    st.provvisorio = QDir(cartella).filePath(
        QStringLiteral(".%1.%2.nuovo").arg(nome).arg(g->generate() & 0xffffff, 6, 16, QChar('0')));
#ifndef _WIN32
    // The permissions of the earlier file, when there is one. A check that
    // fails for another reason than "no such file" stops the write: the
    // file would otherwise lose its permissions.
    struct stat prima {};
    const bool c_era = ::stat(QFile::encodeName(st.percorso).constData(), &prima) == 0;
    if (!c_era && errno != ENOENT && errno != ENOTDIR) break;
    const mode_t modo = c_era ? (prima.st_mode & 07777) : 0666;
    if (guasto_sistema_simulato(ChiamataSistema::Crea, st.percorso)) break;
    st.fd = ::open(QFile::encodeName(st.provvisorio).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
    if (st.fd >= 0) {
      // As it was, whatever the mask. A file system that keeps no modes
      // (a FAT disk, a share) refuses it and has none to lose: the write
      // goes on with the mode the open gave.
      if (c_era) (void)::fchmod(st.fd, modo);
      st.aperto = true;
      return true;
    }
    if (errno != EEXIST) break;
#else
    if (guasto_sistema_simulato(ChiamataSistema::Crea, st.percorso)) break;
    st.h = ::CreateFileW(nativo(st.provvisorio).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    if (st.h != INVALID_HANDLE_VALUE) {
      st.aperto = true;
      return true;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) break;
#endif
  }
  st.fallisci(errore_ora());
  st.provvisorio.clear();
  return false;
}

bool FileIntero::scrivi(const QByteArray& dati) {
  Stato& st = *s_;
  if (!st.aperto || st.guasto != GuastoScrittura::Nessuno) return false;
  return st.scrivi(dati.constData(), dati.size());
}

bool FileIntero::concludi() {
  Stato& st = *s_;
  if (!st.aperto) return false;
  if (st.guasto == GuastoScrittura::Nessuno) {
#ifndef _WIN32
    if (guasto_sistema_simulato(ChiamataSistema::Sincronizza, st.percorso) || ::fsync(st.fd) != 0)
      st.fallisci(errore_ora());
#else
    if (guasto_sistema_simulato(ChiamataSistema::Sincronizza, st.percorso) || !::FlushFileBuffers(st.h))
      st.fallisci(errore_ora());
#endif
  }
  st.chiudi();
  if (st.guasto == GuastoScrittura::Nessuno && !sostituisci_nome(st.provvisorio, st.percorso))
    st.fallisci(errore_ora());
  if (st.guasto != GuastoScrittura::Nessuno) {
    st.togli();
    return false;
  }
  st.provvisorio.clear();
  st.aperto = false;
  st.posato = true;
  if (!sincronizza_cartella_su_disco(QFileInfo(st.percorso).absolutePath())) {
    st.fallisci(errore_ora());
    return false;
  }
  return true;
}

bool FileIntero::posato() const { return s_->posato; }
GuastoScrittura FileIntero::guasto() const { return s_->guasto; }
QString FileIntero::errore() const { return s_->errore; }
const QString& FileIntero::percorso() const { return s_->percorso; }

bool scrivi_file_intero(const QString& percorso, const QByteArray& dati, GuastoScrittura* guasto) {
  FileIntero f(percorso);
  const bool ok = f.apri() && f.scrivi(dati) && f.concludi();
  if (guasto) *guasto = f.guasto();
  return ok;
}

EsitoPosa posa_file_intero(const QString& provvisorio, const QString& percorso, GuastoScrittura* guasto) {
  int codice = 0;
  // The test hook's full disk: the file's size, when it can be told.
  DatiPercorso fatto;
  if (simulato(percorso)) {
    int errore = 0;
    if (controlla_percorso(provvisorio, fatto, &errore) != Presenza::File) codice = errore ? errore : codice_ignoto();
    else if (byte_simulati < fatto.dimensione) codice = codice_disco_pieno();
  }
  if (codice == 0 && (!sincronizza_file_su_disco(provvisorio) || !sostituisci_nome(provvisorio, percorso)))
    codice = errore_ora();
  if (codice != 0) {
    (void)togli_file(provvisorio);  // the failure is told; what stays is no file of the program's
    if (guasto) *guasto = guasto_di_errore(codice);
    return EsitoPosa::NonPosato;
  }
  if (simulato(percorso)) byte_simulati -= fatto.dimensione;
  // Renamed: the earlier file is gone whatever the folder's sync answers.
  if (!sincronizza_cartella_su_disco(QFileInfo(percorso).absolutePath())) {
    if (guasto) *guasto = guasto_di_errore(errore_ora());
    return EsitoPosa::NonConfermato;
  }
  if (guasto) *guasto = GuastoScrittura::Nessuno;
  return EsitoPosa::Posato;
}

QString testo_posa_non_confermata(const QString& percorso) {
  return QStringLiteral("Il file %1 è stato scritto, ma non è stato possibile rendere definitivo il suo nome nella "
                        "cartella %2.")
      .arg(QDir::toNativeSeparators(percorso), QDir::toNativeSeparators(QFileInfo(percorso).absolutePath()));
}

QString testo_scrittura_fallita(const QString& percorso, GuastoScrittura guasto) {
  const QString file = QDir::toNativeSeparators(percorso);
  switch (guasto) {
    case GuastoScrittura::DiscoPieno:
      return QStringLiteral("Lo spazio libero su disco non è sufficiente per scrivere il file %1.").arg(file);
    case GuastoScrittura::NonScrivibile:
      return QStringLiteral("Non è possibile scrivere nella cartella %1.")
          .arg(QDir::toNativeSeparators(QFileInfo(percorso).absolutePath()));
    default:
      return QStringLiteral("Non è stato possibile scrivere il file %1.").arg(file);
  }
}

GuastoScrittura guasto_ultima_chiamata() { return guasto_di_errore(errore_ora()); }

void simula_guasto_sistema(ChiamataSistema chiamata, int codice, const QString& fine, int n, int volte) {
  guasto_simulato = {chiamata, codice, fine, std::max(1, n), std::max(0, volte), 0};
}

void simula_arresto_sistema(int n) { arresto_simulato = {std::max(0, n), 0}; }

void simula_altro_guasto_sistema(ChiamataSistema chiamata, int codice, const QString& fine, int n, int volte) {
  altro_guasto_simulato = {chiamata, codice, fine, std::max(1, n), std::max(0, volte), 0};
}

void registra_chiamate_sistema(std::vector<ChiamataRegistrata>* registro) { chiamate_registrate = registro; }

bool guasto_sistema_simulato(ChiamataSistema chiamata, const QString& percorso) {
  if (chiamate_registrate) chiamate_registrate->push_back({chiamata, percorso});
  ArrestoSimulato& a = arresto_simulato;
  int codice = EIO;
  if (a.n == 0 || ++a.contate < a.n) {
    codice = codice_simulato(guasto_simulato, chiamata, percorso);
    if (codice == 0) codice = codice_simulato(altro_guasto_simulato, chiamata, percorso);
    if (codice == 0) return false;
  }
#ifndef _WIN32
  errno = codice;
#else
  // The system's own codes for those a test names.
  DWORD proprio = DWORD(codice);
  switch (codice) {
    case ENOSPC: proprio = ERROR_DISK_FULL; break;
    case EIO: proprio = ERROR_WRITE_FAULT; break;
    case ENOENT: proprio = ERROR_FILE_NOT_FOUND; break;
    case ENOTDIR: proprio = ERROR_PATH_NOT_FOUND; break;
    case EACCES: proprio = ERROR_ACCESS_DENIED; break;
    case EMFILE: proprio = ERROR_TOO_MANY_OPEN_FILES; break;
    default: break;
  }
  ::SetLastError(proprio);
  errno = codice;
#endif
  return true;
}

// The append, on the file's own descriptor (FileAperto): its earlier size
// is the descriptor's (a size the system does not tell stops it, nothing
// written); every byte is written and synced, or the file is put back to
// exactly that size, synced (or removed, when the call made it). The
// reason told is the write's; when the putting back fails too, its own,
// since the file is then not as it was.
bool aggiungi_a_file(const QString& percorso, const QByteArray& dati, GuastoScrittura* guasto) {
  if (guasto) *guasto = GuastoScrittura::Nessuno;
  auto fallito = [guasto](int codice) {
    if (guasto) *guasto = guasto_di_errore(codice ? codice : codice_ignoto());
    return false;
  };
  // A file that cannot be checked is never taken for one the call makes
  // (and removes again after a failure).
  int errore = 0;
  const Presenza presenza = controlla_percorso(percorso, &errore);
  if (presenza == Presenza::Fallito) return fallito(errore);
  const bool c_era = presenza != Presenza::Assente;
  FileAperto f;
  if (f.apri(percorso, ModoApertura::Aggiungi, &errore) != EsitoAperturaFile::Aperto) return fallito(errore);
  qint64 prima = 0;
  if (!f.dimensione(prima, &errore)) {
    const int codice = errore;
    (void)f.chiudi();  // nothing was written: the failure to tell is the size's
    if (!c_era) (void)togli_file(percorso);
    return fallito(codice);
  }
  // Every byte; the test hook's full disk takes what fits.
  int codice = 0;
  qint64 entra = dati.size();
  const bool pieno = simulato(percorso) && entra > byte_simulati;
  if (pieno) entra = byte_simulati;
  if (entra > 0 && !f.scrivi(dati.constData(), entra, &errore)) {
    codice = errore ? errore : codice_disco_pieno();
  } else {
    if (simulato(percorso)) byte_simulati -= entra;
    if (pieno) codice = codice_disco_pieno();
  }
  if (!codice && !f.sincronizza(&errore)) codice = errore;
  if (!codice) {
    if (f.chiudi(&errore)) return true;
    codice = errore;
    // Closed: what the close may have lost is put back through the name.
    if (!c_era) return togli_file(percorso) ? fallito(codice) : fallito(errore_ora());
    FileAperto g;
    if (g.apri(percorso, ModoApertura::Scrittura, &errore) != EsitoAperturaFile::Aperto) return fallito(errore);
    if (!g.ridimensiona(prima, &errore) || !g.sincronizza(&errore)) {
      const int rimessa = errore;
      (void)g.chiudi();  // the failure told is the putting back's
      return fallito(rimessa);
    }
    if (!g.chiudi(&errore)) return fallito(errore);
    return fallito(codice);
  }
  // Nothing of a failed append stays.
  if (!c_era) {
    (void)f.chiudi();  // the file goes: what its close says does not matter
    return togli_file(percorso) ? fallito(codice) : fallito(errore_ora());
  }
  if (!f.ridimensiona(prima, &errore) || !f.sincronizza(&errore)) {
    const int rimessa = errore;
    (void)f.chiudi();  // the failure told is the putting back's
    return fallito(rimessa);
  }
  if (!f.chiudi(&errore)) return fallito(errore);
  return fallito(codice);
}

void simula_disco_pieno(qint64 byte, const QString& fine) {
  byte_simulati = byte < 0 ? -1 : byte;
  fine_simulata = fine;
}

// The check of file_sistema.h, which tells every failure but "no such
// file" (on Windows too: a server or share that does not answer is a
// failure, never a file not there).
Presenza controlla_percorso(const QString& percorso, int* errore) {
  DatiPercorso dati;
  return controlla_percorso(percorso, dati, errore);
}

bool elenca_cartella(const QString& cartella, QStringList& nomi) {
  nomi.clear();
  if (guasto_sistema_simulato(ChiamataSistema::Elenca, cartella)) return false;
#ifndef _WIN32
  DIR* d = ::opendir(QFile::encodeName(cartella).constData());
  if (!d) return false;
  bool intero = true;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(d);
    if (!e) {
      intero = errno == 0;
      break;
    }
    const QString nome = QFile::decodeName(e->d_name);
    if (nome != QLatin1String(".") && nome != QLatin1String("..")) nomi << nome;
  }
  if (::closedir(d) != 0) intero = false;
#else
  std::error_code ec;
  std::filesystem::directory_iterator it(nativo(cartella), ec);
  bool intero = !ec;
  for (; intero && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    nomi << QString::fromStdWString(it->path().filename().wstring());
  }
  if (ec) intero = false;
  // Its error where the caller reads the system's last error.
  if (!intero) ::SetLastError(ec ? DWORD(ec.value()) : DWORD(codice_ignoto()));
#endif
  if (!intero) {
    nomi.clear();
    return false;
  }
  nomi.sort();
  return true;
}

QString testo_controllo_fallito(const QString& percorso) {
  return QStringLiteral("Non è stato possibile controllare il file %1.").arg(QDir::toNativeSeparators(percorso));
}

QString testo_elenco_fallito(const QString& cartella) {
  return QStringLiteral("Non è stato possibile leggere la cartella %1.").arg(QDir::toNativeSeparators(cartella));
}

}  // namespace tarvo
