/*
 * Opens, renames, links and identifies files through direct system calls, with one branch for
 * POSIX and one for Windows. The calls that open, rename, link, make a folder or count a file's
 * names first ask the test hook whether to fail, then hand back the system's own code, so a
 * simulated failure takes the same way out as a real one. A file is identified by its volume and
 * its index there, not by its name, which is how a later check can tell whether a name still holds
 * the same file.
 */
#include "platform/base/file_recman.h"

#include "platform/base/sistema_interno.h"

#include <QDir>
#include <QStorageInfo>
#include <atomic>
#include <cerrno>
#include <string>

#ifndef _WIN32
#include <cstdio>  // renameat2, RENAME_NOREPLACE
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvo {
namespace {

using namespace sistema_interno;

// Why an open failed with `codice`.
GuastoApertura guasto_apertura_di(int codice) {
#ifndef _WIN32
  // Too many open files, in the process (EMFILE) or in the whole system (ENFILE), is sorted out
  // first because GuastoScrittura has no value for it.
  switch (codice) {
    case EMFILE:
    case ENFILE:
      return GuastoApertura::TroppiFile;
    default:
      break;
  }
#else
  switch (codice) {
    case ERROR_TOO_MANY_OPEN_FILES:
      return GuastoApertura::TroppiFile;
    default:
      break;
  }
#endif
  switch (guasto_di_errore(codice)) {
    case GuastoScrittura::DiscoPieno:
      return GuastoApertura::DiscoPieno;
    case GuastoScrittura::NonScrivibile:
      return GuastoApertura::NonScrivibile;
    default:
      return GuastoApertura::Altro;
  }
}

}  // namespace

// `descrittore` is -1 unless the answer is Aperto. On Assente `guasto` stays Nessuno and `errore`
// is not written: a missing file is an answer here, not a failure.
EsitoAperturaFile apri_per_blocchi(const QString& percorso, bool crea, bool in_coda, intptr_t& descrittore,
                                   GuastoApertura* guasto, int* errore) {
  descrittore = -1;
  if (guasto) *guasto = GuastoApertura::Nessuno;
  int codice = 0;
  if (guasto_sistema_simulato(ChiamataSistema::Apri, percorso)) {
    codice = errore_ora();
  } else {
#ifndef _WIN32
    (void)in_coda;  // a POSIX descriptor waits in the queue as it is
    int fd;
    do {
      // A signal can interrupt the open before it is done, so EINTR tries again. Neither branch
      // truncates: with `crea` an existing file is opened with its content. O_CLOEXEC keeps the
      // descriptor out of programs started later.
      fd = ::open(nativo(percorso).constData(), O_RDWR | (crea ? O_CREAT : 0) | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      descrittore = fd;
      return EsitoAperturaFile::Aperto;
    }
    codice = errno;
#else
    // Sharing for delete lets the file be renamed or removed while this handle is open. A handle
    // opened with `in_coda` is overlapped, so its reads and writes must pass an OVERLAPPED
    // structure.
    HANDLE h = ::CreateFileW(nativo(percorso).c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             crea ? OPEN_ALWAYS : OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | (in_coda ? FILE_FLAG_OVERLAPPED : 0), nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      descrittore = reinterpret_cast<intptr_t>(h);
      return EsitoAperturaFile::Aperto;
    }
    codice = int(::GetLastError());
#endif
  }
  // With `crea` the file itself would have been made, so a "not there" code concerns the path
  // leading to it and is told as Fallito.
  if (!crea && codice_assente(codice)) return EsitoAperturaFile::Assente;
  if (guasto) *guasto = guasto_apertura_di(codice);
  poni(errore, codice);
  return EsitoAperturaFile::Fallito;
}

void chiudi_per_blocchi(intptr_t descrittore) {
  // -1 is what a failed apri_per_blocchi leaves, so closing after a failed open does nothing.
  if (descrittore == -1) return;
#ifndef _WIN32
  ::close(int(descrittore));
#else
  ::CloseHandle(reinterpret_cast<HANDLE>(descrittore));
#endif
}

bool rinomina_se_libero(const QString& da, const QString& a, int* errore) {
  if (guasto_sistema_simulato(ChiamataSistema::Rinomina, a)) {
    poni(errore, errore_ora());
    return false;
  }
#ifndef _WIN32
  const QByteArray f = nativo(da), t = nativo(a);
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL and ENOSYS can mean that the file system or the kernel lacks this rename, so they go on
  // to the way below. Any other code, EEXIST for a taken name among them, is the final answer.
  if (errno != EINVAL && errno != ENOSYS) {
    poni(errore, errno);
    return false;
  }
#endif
  // A file system without the no-replace rename: the name is checked first.
  // Only a name known to be free is renamed onto: one whose check fails may
  // hold a file.
  int codice = 0;
  switch (controlla_voce(a, nullptr, &codice)) {
    case Presenza::Assente:
      break;
    case Presenza::Fallito:
      poni(errore, codice);
      errno = codice;
      return false;
    case Presenza::File:
    case Presenza::Altro:
      // The same code renameat2 gives for a taken name, so the caller sees one answer whichever
      // way was used. errno is set as well, for a caller that reads it instead of `errore`.
      poni(errore, EEXIST);
      errno = EEXIST;
      return false;
  }
  if (::rename(f.constData(), t.constData()) == 0) return true;
  poni(errore, errno);
  return false;
#else
  // Without MOVEFILE_REPLACE_EXISTING the system refuses a name there.
  if (::MoveFileExW(nativo(da).c_str(), nativo(a).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  poni(errore, int(::GetLastError()));
  return false;
#endif
}

// Gives the file a second name on the same volume, with no bytes copied; a `copia` already there
// is refused. The hook counts it as a Rinomina on the new name.
bool collega_file(const QString& file, const QString& copia, int* errore) {
  if (guasto_sistema_simulato(ChiamataSistema::Rinomina, copia)) {
    poni(errore, errore_ora());
    return false;
  }
#ifndef _WIN32
  if (::link(nativo(file).constData(), nativo(copia).constData()) == 0) return true;
  poni(errore, errno);
  return false;
#else
  if (::CreateHardLinkW(nativo(copia).c_str(), nativo(file).c_str(), nullptr)) return true;
  poni(errore, int(::GetLastError()));
  return false;
#endif
}

// Index 131 on device 2049 with two hard links gives `id` "2049:131" and `nomi` 2. On failure they
// stay empty and 0.
bool identita_file(const QString& percorso, QString& id, quint64& nomi, int* errore) {
  id.clear();
  nomi = 0;
  if (guasto_sistema_simulato(ChiamataSistema::Controlla, percorso)) {
    poni(errore, errore_ora());
    return false;
  }
#ifndef _WIN32
  struct stat st {};
  if (::stat(nativo(percorso).constData(), &st) != 0) {
    poni(errore, errno);
    return false;
  }
  id = QString("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
  nomi = quint64(st.st_nlink);
  return true;
#else
  // No access asked: the attributes only; a folder opens with the backup
  // flag.
  HANDLE h = ::CreateFileW(nativo(percorso).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    poni(errore, int(::GetLastError()));
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
  // Read before CloseHandle, which could change the last error.
  const int codice = ok ? 0 : int(::GetLastError());
  ::CloseHandle(h);
  if (!ok) {
    poni(errore, codice);
    return false;
  }
  // Widened before the shift, since the high half has only 32 bits: high 1 and low 5 give
  // 4294967301.
  const quint64 indice = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  id = QString("%1:%2").arg(quint64(info.dwVolumeSerialNumber)).arg(indice);
  nomi = quint64(info.nNumberOfLinks);
  return true;
#endif
}

namespace {

// The identity of the file at `percorso`: true with `id` set, false with
// the system's error in `errore`.
bool leggi_identita(const QString& percorso, IdentitaFile& id, int& errore) {
  errore = 0;
#ifndef _WIN32
  struct stat st {};
  if (::stat(nativo(percorso).constData(), &st) != 0) {
    errore = errno;
    return false;
  }
  // `id` is written only after the system answered, so a failure leaves the caller's value as it
  // was.
  id.dispositivo = quint64(st.st_dev);
  id.indice = quint64(st.st_ino);
  return true;
#else
  HANDLE h = ::CreateFileW(nativo(percorso).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errore = int(::GetLastError());
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
  if (!ok) errore = int(::GetLastError());
  ::CloseHandle(h);
  if (!ok) return false;
  id.dispositivo = quint64(info.dwVolumeSerialNumber);
  id.indice = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
#endif
}

// Whether `errore` says that no file is at the name.
bool nessun_file(int errore) {
#ifndef _WIN32
  // ENOTDIR counts too: when a part of the path is not a folder, nothing can be under it.
  return errore == ENOENT || errore == ENOTDIR;
#else
  return errore == ERROR_FILE_NOT_FOUND || errore == ERROR_PATH_NOT_FOUND;
#endif
}

}  // namespace

// The error is dropped, so false does not tell a missing file from a failed check; nome_tiene_file
// does.
bool identita_di(const QString& percorso, IdentitaFile& id) {
  int errore = 0;
  return leggi_identita(percorso, id, errore);
}

namespace {
// Relaxed order is enough: the number is only a tally and no other data depends on it.
std::atomic<quint64> controlli_nome{0};
}  // namespace

// No means that the name is free or holds another file: with index 40 remembered, a new file
// renamed over it shows, say, 41. A check that fails is Fallita, never No.
Risposta nome_tiene_file(const QString& percorso, const IdentitaFile& id) {
  controlli_nome.fetch_add(1, std::memory_order_relaxed);
  IdentitaFile ora;
  int errore = 0;
  if (!leggi_identita(percorso, ora, errore)) return nessun_file(errore) ? Risposta::No : Risposta::Fallita;
  return ora == id ? Risposta::Si : Risposta::No;
}

quint64 nomi_controllati() { return controlli_nome.load(std::memory_order_relaxed); }

// A name already there makes it fail, so true means that this call made the folder. Parent folders
// are not made; on POSIX only the owner gets access.
bool crea_cartella_nuova(const QString& percorso, int* errore) {
  if (guasto_sistema_simulato(ChiamataSistema::Crea, percorso)) {
    poni(errore, errore_ora());
    return false;
  }
#ifndef _WIN32
  if (::mkdir(nativo(percorso).constData(), 0700) == 0) return true;
  poni(errore, errno);
  return false;
#else
  if (::CreateDirectoryW(nativo(percorso).c_str(), nullptr)) return true;
  poni(errore, int(::GetLastError()));
  return false;
#endif
}

// True only with a type name in `tipo`; a volume that is not ready or gives no name leaves it
// empty.
bool tipo_di_disco(const QString& cartella, QString& tipo) {
  const QStorageInfo disco(cartella);
  tipo.clear();
  if (!disco.isValid() || !disco.isReady()) return false;
  tipo = QString::fromUtf8(disco.fileSystemType());
  return !tipo.isEmpty();
}

}  // namespace tarvo
