#include "platform/recman/blocchi.h"

#include "platform/recman/vfs.h"
#include "platform/recman/vmx.h"

#include <QDir>
#include <QFileInfo>

#include "platform/base/file_intero.h"
#include "platform/base/file_recman.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace vmx {

uint64_t posizione_blocco(const QString& tabella, const QString& primaria) {
  uint64_t h = 1469598103934665603ULL;
  auto mescola = [&h](const QByteArray& b) {
    for (char c : b) {
      h ^= uint8_t(c);
      h *= 1099511628211ULL;
    }
  };
  mescola(tabella.toUtf8());
  mescola(QByteArray(1, '\0'));
  mescola(primaria.toUtf8());
  return h & ((1ULL << 62) - 1);
}

namespace {

// Test hook: the folder where this process keeps its locks apart.
QString& cartella_blocchi_privati() {
  static QString c;
  return c;
}

}  // namespace

void blocchi_privati(const QString& cartella) {
  cartella_blocchi_privati() = cartella;
  if (!cartella.isEmpty()) sqlite_blocchi_privati(cartella);
}

QString percorso_dei_blocchi(const QString& percorso) {
  const QString& privata = cartella_blocchi_privati();
  if (privata.isEmpty()) return percorso;
  const QString intero = QFileInfo(percorso).absoluteFilePath();
  return QDir(privata).filePath(QString::number(posizione_blocco(QStringLiteral("blocchi"), intero), 16));
}

namespace {

// Opens the lock file `richiesto` (its stand-in under the test hook) through
// the file layer: OK, or TROPPI_FILE (too many files open), DISCO_PIENO (no
// entry left for it), SISTEMA (a file not there, with `esistente`), DISCO
// (any other failure of the system, told in `guasto`: a disk error, a right
// refused), never taken for a file not there.
int16_t apri_descrittore(const QString& richiesto, bool in_coda, bool esistente, intptr_t& descrittore,
                         tarvo::GuastoApertura* guasto) {
  *guasto = tarvo::GuastoApertura::Nessuno;
  // Only a file there opens: one not there, or whose check fails, opens nothing.
  if (esistente && tarvo::controlla_percorso(richiesto) != tarvo::Presenza::File) return SISTEMA;
  const QString percorso = percorso_dei_blocchi(richiesto);
  switch (tarvo::apri_per_blocchi(percorso, !(esistente && percorso == richiesto), in_coda, descrittore, guasto)) {
    case tarvo::EsitoAperturaFile::Aperto:
      return OK;
    case tarvo::EsitoAperturaFile::Assente:
      return SISTEMA;
    case tarvo::EsitoAperturaFile::Fallito:
      break;
  }
  switch (*guasto) {
    case tarvo::GuastoApertura::TroppiFile:
      return TROPPI_FILE;
    case tarvo::GuastoApertura::DiscoPieno:
      return DISCO_PIENO;
    default:
      return DISCO;
  }
}

}  // namespace

#ifdef _WIN32

namespace {

// A lock refused: by another handle (BLOCCATO); by the file system, which
// keeps no locks of files; any other failure.
int16_t esito_errore_blocco(DWORD e) {
  if (e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING) return BLOCCATO;
  if (e == ERROR_NOT_SUPPORTED || e == ERROR_INVALID_FUNCTION) return BLOCCHI_RIFIUTATI;
  return DISCO;
}

}  // namespace

int16_t FileBlocchi::apri(const QString& richiesto, bool in_coda, bool esistente) {
  chiudi();
  intptr_t h = -1;
  if (const int16_t st = apri_descrittore(richiesto, in_coda, esistente, h, &guasto_); st != OK) return st;
  handle_ = reinterpret_cast<void*>(h);
  in_coda_ = in_coda;
  return OK;
}

bool FileBlocchi::aperto() const { return handle_ != nullptr; }

int16_t FileBlocchi::blocca(uint64_t posizione, bool condiviso) {
  OVERLAPPED ov{};
  ov.Offset = DWORD(posizione & 0xFFFFFFFFu);
  ov.OffsetHigh = DWORD(posizione >> 32);
  if (LockFileEx(static_cast<HANDLE>(handle_),
                 (condiviso ? 0 : LOCKFILE_EXCLUSIVE_LOCK) | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov))
    return OK;
  return esito_errore_blocco(GetLastError());
}

// An overlapped request waits in the system's queue; past the limit it is
// cancelled, and a grant that raced the cancel is kept.
int16_t FileBlocchi::blocca_in_coda(uint64_t posizione, int limite_ms, bool condiviso) {
  if (!in_coda_) return SISTEMA;
  HANDLE h = static_cast<HANDLE>(handle_);
  OVERLAPPED ov{};
  ov.Offset = DWORD(posizione & 0xFFFFFFFFu);
  ov.OffsetHigh = DWORD(posizione >> 32);
  ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!ov.hEvent) return SISTEMA;
  int16_t esito = SISTEMA;
  DWORD n = 0;
  if (LockFileEx(h, condiviso ? 0 : LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &ov)) {
    esito = OK;
  } else if (const DWORD e = GetLastError(); e != ERROR_IO_PENDING) {
    esito = esito_errore_blocco(e) == BLOCCHI_RIFIUTATI ? BLOCCHI_RIFIUTATI : SISTEMA;
  } else {
    if (WaitForSingleObject(ov.hEvent, DWORD(limite_ms < 0 ? 0 : limite_ms)) == WAIT_OBJECT_0) {
      esito = GetOverlappedResult(h, &ov, &n, FALSE) ? OK : SISTEMA;
    } else {
      CancelIoEx(h, &ov);
      esito = GetOverlappedResult(h, &ov, &n, TRUE) ? OK : BLOCCATO;
    }
  }
  CloseHandle(ov.hEvent);
  return esito;
}

void FileBlocchi::sblocca(uint64_t posizione) {
  OVERLAPPED ov{};
  ov.Offset = DWORD(posizione & 0xFFFFFFFFu);
  ov.OffsetHigh = DWORD(posizione >> 32);
  UnlockFileEx(static_cast<HANDLE>(handle_), 0, 1, 0, &ov);
}

// An unlock must name a range locked as one.
bool FileBlocchi::sblocca_tutto() { return false; }

int16_t FileBlocchi::blocca_intero() {
  OVERLAPPED ov{};
  if (LockFileEx(static_cast<HANDLE>(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                 MAXDWORD, &ov))
    return OK;
  return esito_errore_blocco(GetLastError());
}

void FileBlocchi::chiudi() {
  if (handle_) tarvo::chiudi_per_blocchi(reinterpret_cast<intptr_t>(handle_));
  handle_ = nullptr;
}

#else

namespace {

// A lock refused: by another descriptor (BLOCCATO); by the file system,
// which keeps no locks of files (a share mounted without them, a driver that
// has none); any other failure.
int16_t esito_errore_blocco(int e) {
  if (e == EAGAIN || e == EACCES) return BLOCCATO;
  if (e == ENOLCK || e == ENOSYS || e == EOPNOTSUPP || e == ENOTSUP || e == EINVAL) return BLOCCHI_RIFIUTATI;
  // Any other failure is the disk's (an I/O error on the lock file).
  return DISCO;
}

}  // namespace

int16_t FileBlocchi::apri(const QString& richiesto, bool in_coda, bool esistente) {
  chiudi();
  intptr_t fd = -1;
  if (const int16_t st = apri_descrittore(richiesto, in_coda, esistente, fd, &guasto_); st != OK) return st;
  fd_ = int(fd);
  return OK;
}

bool FileBlocchi::aperto() const { return fd_ >= 0; }

// Open-file-description locks belong to the descriptor, not the process:
// two handles of one process exclude each other like two processes do.
int16_t FileBlocchi::blocca(uint64_t posizione, bool condiviso) {
  struct flock fl {};
  fl.l_type = condiviso ? F_RDLCK : F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = off_t(posizione);
  fl.l_len = 1;
  if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return OK;
  return esito_errore_blocco(errno);
}

namespace {

void sveglia(int) {}

// The signal that ends a queued wait now and then, so that its limit can be
// checked: a real-time signal nobody else uses, with a handler that does
// nothing and no SA_RESTART (the wait must return EINTR).
int segnale_attesa() {
  static const int segnale = [] {
    const int s = SIGRTMIN + 3;
    struct sigaction sa {};
    sa.sa_handler = sveglia;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(s, &sa, nullptr);
    return s;
  }();
  return segnale;
}

}  // namespace

// F_OFD_SETLKW sleeps in the kernel's queue of the byte; a timer of this
// thread interrupts it every 50 ms to look at the limit, and the request is
// made again at once when time is left.
int16_t FileBlocchi::blocca_in_coda(uint64_t posizione, int limite_ms, bool condiviso) {
  const int16_t subito = blocca(posizione, condiviso);
  if (subito != BLOCCATO || limite_ms <= 0) return subito;
  const int segnale = segnale_attesa();
  sigset_t sblocco, prima;
  sigemptyset(&sblocco);
  sigaddset(&sblocco, segnale);
  pthread_sigmask(SIG_UNBLOCK, &sblocco, &prima);
  struct sigevent sev {};
  sev.sigev_notify = SIGEV_THREAD_ID;
  sev.sigev_signo = segnale;
  sev._sigev_un._tid = pid_t(::syscall(SYS_gettid));
  timer_t timer{};
  if (::timer_create(CLOCK_MONOTONIC, &sev, &timer) != 0) {
    pthread_sigmask(SIG_SETMASK, &prima, nullptr);
    return SISTEMA;
  }
  struct itimerspec periodo {};
  periodo.it_value.tv_nsec = 50'000'000;
  periodo.it_interval.tv_nsec = 50'000'000;
  ::timer_settime(timer, 0, &periodo, nullptr);
  const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(limite_ms);
  struct flock fl {};
  fl.l_type = condiviso ? F_RDLCK : F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = off_t(posizione);
  fl.l_len = 1;
  int16_t esito = SISTEMA;
  for (;;) {
    if (::fcntl(fd_, F_OFD_SETLKW, &fl) == 0) {
      esito = OK;
      break;
    }
    if (errno != EINTR) {
      esito = errno == EDEADLK ? BLOCCATO : esito_errore_blocco(errno);
      break;
    }
    if (std::chrono::steady_clock::now() >= fine) {
      esito = BLOCCATO;
      break;
    }
  }
  ::timer_delete(timer);
  pthread_sigmask(SIG_SETMASK, &prima, nullptr);
  return esito;
}

void FileBlocchi::sblocca(uint64_t posizione) {
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = off_t(posizione);
  fl.l_len = 1;
  ::fcntl(fd_, F_OFD_SETLK, &fl);
}

// A length of 0 reaches the end of every offset.
bool FileBlocchi::sblocca_tutto() {
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;
  return ::fcntl(fd_, F_OFD_SETLK, &fl) == 0;
}

int16_t FileBlocchi::blocca_intero() {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;  // to the end of the file and past it
  if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return OK;
  return esito_errore_blocco(errno);
}

void FileBlocchi::chiudi() {
  if (fd_ >= 0) tarvo::chiudi_per_blocchi(fd_);
  fd_ = -1;
}

#endif

}  // namespace vmx
