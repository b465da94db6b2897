/*
 * Puts POSIX descriptors and Windows handles behind one set of calls that answer success or
 * failure and leave the system's error code in `errore`. A FileAperto owns one handle, with -1
 * meaning none: apri sets it, the calls that use the file fail with EBADF without it, and chiudi,
 * a move or the destructor takes it away. Calls that a test can make fail ask the hook before the
 * system and report its error in the same way. A writer that needs its data on the disk calls
 * scrivi, sincronizza and chiudi in that order and checks each answer. The free functions below
 * work on paths instead: rename, folder creation, tree removal and free space.
 */
#include "platform/base/file_aperto.h"

#include "platform/base/file_recman.h"
#include "platform/base/sistema_interno.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace tarvo {
namespace {

using namespace sistema_interno;

// Bytes read or written by one call of the system.
constexpr qint64 PASSO = 1 << 20;

// A call failed: its error in `errore`, false.
bool fallita_a(int* errore) {
  // Must come straight after the failed call, before another system call can replace the error.
  poni(errore, errore_ora());
  return false;
}

// The hook fails this call: its error in `errore`.
bool simulata_a(ChiamataSistema chiamata, const QString& percorso, int* errore) {
  // The hook sets the system's last error itself, so it is read here just as after a real failure.
  if (!guasto_sistema_simulato(chiamata, percorso)) return false;
  poni(errore, errore_ora());
  return true;
}

#ifdef _WIN32
HANDLE handle_a(intptr_t d) { return reinterpret_cast<HANDLE>(d); }
#endif

}  // namespace

FileAperto::~FileAperto() { chiudi_in_silenzio(); }

FileAperto::FileAperto(FileAperto&& altro) noexcept
    : percorso_(std::move(altro.percorso_)), descrittore_(std::exchange(altro.descrittore_, -1)) {}

FileAperto& FileAperto::operator=(FileAperto&& altro) noexcept {
  // Without this test a move onto itself would close the file and lose it.
  if (this != &altro) {
    chiudi_in_silenzio();
    percorso_ = std::move(altro.percorso_);
    descrittore_ = std::exchange(altro.descrittore_, -1);
  }
  return *this;
}

void FileAperto::chiudi_in_silenzio() {
  if (descrittore_ == -1) return;
#ifndef _WIN32
  ::close(int(descrittore_));
#else
  ::CloseHandle(handle_a(descrittore_));
#endif
  descrittore_ = -1;
}

bool FileAperto::aperto() const { return descrittore_ != -1; }

EsitoAperturaFile FileAperto::apri(const QString& percorso, ModoApertura modo, int* errore) {
  chiudi_in_silenzio();
  // Set before the open is tried: after a failure percorso() names the file that did not open, and
  // the object stays closed.
  percorso_ = percorso;
  poni(errore, 0);
  if (guasto_sistema_simulato(ChiamataSistema::Apri, percorso)) {
    const int codice = errore_ora();
    poni(errore, codice);
    return codice_assente(codice) ? EsitoAperturaFile::Assente : EsitoAperturaFile::Fallito;
  }
#ifndef _WIN32
  // Keeps the descriptor from passing to a program started with exec.
  int flag = O_CLOEXEC;
  switch (modo) {
    case ModoApertura::Lettura: flag |= O_RDONLY; break;
    case ModoApertura::Scrittura: flag |= O_RDWR; break;
    case ModoApertura::Crea: flag |= O_RDWR | O_CREAT; break;
    // O_EXCL makes the check and the creation one step, so two processes cannot both make the
    // file.
    case ModoApertura::CreaNuovo: flag |= O_RDWR | O_CREAT | O_EXCL; break;
    case ModoApertura::Sostituisci: flag |= O_WRONLY | O_CREAT | O_TRUNC; break;
    // With O_APPEND the system moves to the current end before each write, even when another
    // process has made the file longer.
    case ModoApertura::Aggiungi: flag |= O_WRONLY | O_CREAT | O_APPEND; break;
  }
  int fd;
  // A signal can interrupt the open before it has done anything, so it is tried again.
  do {
    fd = ::open(QFile::encodeName(percorso).constData(), flag, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int codice = errno;
    poni(errore, codice);
    return codice_assente(codice) ? EsitoAperturaFile::Assente : EsitoAperturaFile::Fallito;
  }
  descrittore_ = fd;
#else
  // These defaults are what Scrittura needs; the other modes change only what differs.
  DWORD accesso = GENERIC_READ | GENERIC_WRITE, crea = OPEN_EXISTING;
  switch (modo) {
    case ModoApertura::Lettura: accesso = GENERIC_READ; break;
    case ModoApertura::Scrittura: break;
    case ModoApertura::Crea: crea = OPEN_ALWAYS; break;
    case ModoApertura::CreaNuovo: crea = CREATE_NEW; break;
    case ModoApertura::Sostituisci: accesso = GENERIC_WRITE; crea = CREATE_ALWAYS; break;
    case ModoApertura::Aggiungi: accesso = GENERIC_WRITE; crea = OPEN_ALWAYS; break;
  }
  // Full sharing lets others read, write, rename or delete the file while it is open here.
  HANDLE h = ::CreateFileW(nativo(percorso).c_str(), accesso, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, crea, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const int codice = int(::GetLastError());
    poni(errore, codice);
    return codice_assente(codice) ? EsitoAperturaFile::Assente : EsitoAperturaFile::Fallito;
  }
  descrittore_ = reinterpret_cast<intptr_t>(h);
  // Here the place is moved to the end once, at the open, not before each write.
  if (modo == ModoApertura::Aggiungi) {
    LARGE_INTEGER zero{};
    if (!::SetFilePointerEx(h, zero, nullptr, FILE_END)) {
      // Kept before closing, since CloseHandle may replace the last error.
      const int codice = int(::GetLastError());
      chiudi_in_silenzio();
      poni(errore, codice);
      return EsitoAperturaFile::Fallito;
    }
  }
#endif
  return EsitoAperturaFile::Aperto;
}

bool FileAperto::dimensione(qint64& byte, int* errore) const {
  byte = 0;
  poni(errore, 0);
  if (!aperto()) {
    poni(errore, EBADF);
    return false;
  }
  if (simulata_a(ChiamataSistema::Dimensione, percorso_, errore)) return false;
#ifndef _WIN32
  struct stat st {};
  if (::fstat(int(descrittore_), &st) != 0) return fallita_a(errore);
  byte = qint64(st.st_size);
#else
  LARGE_INTEGER n{};
  if (!::GetFileSizeEx(handle_a(descrittore_), &n)) return fallita_a(errore);
  byte = qint64(n.QuadPart);
#endif
  return true;
}

bool FileAperto::leggi(QByteArray& dati, qint64 massimo, bool& fine, int* errore) {
  dati.clear();
  fine = false;
  poni(errore, 0);
  if (!aperto()) {
    poni(errore, EBADF);
    return false;
  }
  if (simulata_a(ChiamataSistema::Leggi, percorso_, errore)) return false;
  // Asking for nothing is not the end of the file: `fine` stays false, so a loop that waits for it
  // needs a positive `massimo`.
  if (massimo <= 0) return true;
  // One call gives at most PASSO bytes, whatever `massimo` is: asking for 3 MiB brings 1 MiB at
  // most. A short answer therefore does not mean the end.
  dati.resize(qsizetype(std::min(massimo, PASSO)));
#ifndef _WIN32
  ssize_t n;
  do {
    n = ::read(int(descrittore_), dati.data(), size_t(dati.size()));
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    dati.clear();
    return fallita_a(errore);
  }
#else
  DWORD n = 0;
  if (!::ReadFile(handle_a(descrittore_), dati.data(), DWORD(dati.size()), &n, nullptr)) {
    dati.clear();
    return fallita_a(errore);
  }
#endif
  dati.resize(qsizetype(n));
  // Only an empty read is the end. A file of 10 bytes takes two calls: the first gives 10 bytes
  // with `fine` false, the second none with `fine` true.
  fine = n == 0;
  return true;
}

bool FileAperto::leggi_tutto(QByteArray& dati, int* errore) {
  dati.clear();
  QByteArray parte;
  for (;;) {
    bool fine = false;
    // Each pass is a full leggi, so a failure halfway drops the parts already gathered.
    if (!leggi(parte, PASSO, fine, errore)) {
      dati.clear();
      return false;
    }
    if (fine) return true;
    dati += parte;
  }
}

bool FileAperto::scrivi(const QByteArray& dati, int* errore) { return scrivi(dati.constData(), dati.size(), errore); }

bool FileAperto::scrivi(const char* dati, qint64 quanti, int* errore) {
  poni(errore, 0);
  if (!aperto()) {
    poni(errore, EBADF);
    return false;
  }
  // Asked once for the whole call, not for each part written.
  if (simulata_a(ChiamataSistema::Scrivi, percorso_, errore)) return false;
  qint64 fatti = 0;
  // Goes on by what the system really took: 2.5 MiB goes out as 1, 1 and 0.5 MiB when no write is
  // short. After a failure the parts already written stay in the file, and putting it back is up
  // to the caller.
  while (fatti < quanti) {
    const qint64 parte = std::min(quanti - fatti, PASSO);
#ifndef _WIN32
    const ssize_t n = ::write(int(descrittore_), dati + fatti, size_t(parte));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fallita_a(errore);
    if (n == 0) {
      poni(errore, ENOSPC);  // the system wrote nothing and said nothing: no room
      return false;
    }
#else
    DWORD n = 0;
    if (!::WriteFile(handle_a(descrittore_), dati + fatti, DWORD(parte), &n, nullptr)) return fallita_a(errore);
    // Without this a write that takes nothing would repeat for ever.
    if (n == 0) {
      poni(errore, int(ERROR_DISK_FULL));
      return false;
    }
#endif
    fatti += qint64(n);
  }
  return true;
}

bool FileAperto::posiziona(qint64 posizione, int* errore) {
  poni(errore, 0);
  if (!aperto()) {
    poni(errore, EBADF);
    return false;
  }
#ifndef _WIN32
  // A place past the end is accepted and does not change the size by itself.
  if (::lseek(int(descrittore_), off_t(posizione), SEEK_SET) < 0) return fallita_a(errore);
#else
  LARGE_INTEGER p{};
  p.QuadPart = posizione;
  if (!::SetFilePointerEx(handle_a(descrittore_), p, nullptr, FILE_BEGIN)) return fallita_a(errore);
#endif
  return true;
}

bool FileAperto::ridimensiona(qint64 byte, int* errore) {
  poni(errore, 0);
  if (!aperto()) {
    poni(errore, EBADF);
    return false;
  }
  if (simulata_a(ChiamataSistema::Ridimensiona, percorso_, errore)) return false;
#ifndef _WIN32
  // The current place does not move: after a cut it may lie past the new end, so call posiziona
  // before writing on.
  int r;
  do {
    r = ::ftruncate(int(descrittore_), off_t(byte));
  } while (r != 0 && errno == EINTR);
  if (r != 0) return fallita_a(errore);
#else
  // Sets the size directly, where SetEndOfFile would first need the file pointer moved there.
  FILE_END_OF_FILE_INFO fine{};
  fine.EndOfFile.QuadPart = byte;
  if (!::SetFileInformationByHandle(handle_a(descrittore_), FileEndOfFileInfo, &fine, sizeof fine))
    return fallita_a(errore);
#endif
  return true;
}

bool FileAperto::sincronizza(int* errore) {
  poni(errore, 0);
  if (!aperto()) {
    poni(errore, EBADF);
    return false;
  }
  if (simulata_a(ChiamataSistema::Sincronizza, percorso_, errore)) return false;
#ifndef _WIN32
  // Covers the file, not its entry in the folder: a new name needs the folder synced too.
  if (::fsync(int(descrittore_)) != 0) return fallita_a(errore);
#else
  // FlushFileBuffers needs write access, so a file opened with Lettura fails here.
  if (!::FlushFileBuffers(handle_a(descrittore_))) return fallita_a(errore);
#endif
  return true;
}

bool FileAperto::chiudi(int* errore) {
  poni(errore, 0);
  // Closing twice is harmless: the second call finds nothing open and answers true.
  if (!aperto()) return true;
  // A simulated failure does not skip the real close below, so no descriptor leaks; its error is
  // the one told, even if the real close fails too.
  const bool simulato = simulata_a(ChiamataSistema::Chiudi, percorso_, errore);
  const int guasto = simulato && errore ? *errore : 0;
#ifndef _WIN32
  // The descriptor is gone whatever close answers (EINTR included): it is
  // never closed twice.
  const bool chiuso = ::close(int(descrittore_)) == 0;
#else
  const bool chiuso = ::CloseHandle(handle_a(descrittore_)) != 0;
#endif
  const int codice = chiuso ? 0 : errore_ora();
  descrittore_ = -1;
  if (simulato) {
    poni(errore, guasto);
    return false;
  }
  if (!chiuso) {
    poni(errore, codice);
    return false;
  }
  return true;
}

bool rinomina_file(const QString& da, const QString& a, bool sostituisci, int* errore) {
  poni(errore, 0);
  // A name there refused in the rename's own step, where the system can.
  if (!sostituisci) return rinomina_se_libero(da, a, errore);
  // The hook is asked with the new name, not the old one.
  if (simulata_a(ChiamataSistema::Rinomina, a, errore)) return false;
#ifndef _WIN32
  if (::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) != 0) return fallita_a(errore);
#else
  // MOVEFILE_COPY_ALLOWED is left out, so a move to another volume fails instead of becoming a
  // copy. Write-through makes the call return only once the move is on the disk.
  if (!::MoveFileExW(nativo(da).c_str(), nativo(a).c_str(), MOVEFILE_WRITE_THROUGH | MOVEFILE_REPLACE_EXISTING))
    return fallita_a(errore);
#endif
  return true;
}

bool crea_cartella(const QString& percorso, bool intermedie, int* errore) {
  poni(errore, 0);
  // Takes off a trailing slash, so that the last '/' really parts the folder from its parent:
  // "/a/b/" becomes "/a/b", with parent "/a".
  const QString pulito = QDir::cleanPath(percorso);
  int codice = 0;
  switch (e_cartella(pulito, &codice)) {
    case Risposta::Si: return true;
    case Risposta::Fallita: poni(errore, codice); return false;
    case Risposta::No: break;
  }
  // Climbs to the first folder that exists, then creates on the way back: for "/a/b/c" with only
  // "/a" there, "/a/b" is made first, then "/a/b/c". For "/x" or a bare "x" the parent is empty
  // and the climb stops.
  if (intermedie) {
    const int barra = pulito.lastIndexOf(QLatin1Char('/'));
    const QString sopra = barra > 0 ? pulito.left(barra) : QString();
    // "C:" alone, or the root, is there or not reached at all.
    if (!sopra.isEmpty() && !(sopra.size() == 2 && sopra.at(1) == QLatin1Char(':')) &&
        !crea_cartella(sopra, true, errore))
      return false;
  }
  if (simulata_a(ChiamataSistema::Crea, pulito, errore)) return false;
#ifndef _WIN32
  if (::mkdir(QFile::encodeName(pulito).constData(), 0777) != 0) {
    // Kept aside because the check that follows makes system calls of its own, which may change
    // errno.
    const int c = errno;
    // Made meanwhile by someone else: there as a folder is what was asked.
    if (c == EEXIST && e_cartella(pulito) == Risposta::Si) return true;
    poni(errore, c);
    return false;
  }
#else
  if (!::CreateDirectoryW(nativo(pulito).c_str(), nullptr)) {
    const int c = int(::GetLastError());
    if (c == ERROR_ALREADY_EXISTS && e_cartella(pulito) == Risposta::Si) return true;
    poni(errore, c);
    return false;
  }
#endif
  return true;
}

bool rimuovi_albero(const QString& percorso, int* errore) {
  poni(errore, 0);
  int codice = 0;
  DatiPercorso dati;
  switch (controlla_voce(percorso, &dati, &codice)) {
    // Also covers an entry that someone else removes between the listing and this check.
    case Presenza::Assente: return true;
    case Presenza::Fallito: poni(errore, codice); return false;
    default: break;
  }
  if (!dati.cartella || dati.collegamento) {
    // A file, or a link (removed itself, never what it leads to). On
    // Windows a link to a folder (a junction) is a folder's entry, removed
    // as an empty folder is; elsewhere a link is never a folder.
    const EsitoRimozione tolto =
        dati.cartella ? rimuovi_cartella(percorso, &codice) : rimuovi_file(percorso, &codice);
    if (tolto == EsitoRimozione::Fallito) {
      poni(errore, codice);
      return false;
    }
    return true;
  }
  QStringList nomi;
  if (!elenca_cartella(percorso, nomi, {}, VociCartella::Tutte, &codice)) {
    poni(errore, codice);
    return false;
  }
  // The contents go before the folder, since only an empty folder can be removed. The first
  // failure stops the walk, and the inner call has already set `errore`.
  for (const QString& nome : nomi) {
    if (!rimuovi_albero(percorso + QLatin1Char('/') + nome, errore)) return false;
  }
  if (rimuovi_cartella(percorso, &codice) == EsitoRimozione::Fallito) {
    poni(errore, codice);
    return false;
  }
  return true;
}

bool spazio_libero(const QString& cartella, qint64& byte, int* errore) {
  byte = 0;
  poni(errore, 0);
  if (simulata_a(ChiamataSistema::Controlla, cartella, errore)) return false;
#ifndef _WIN32
  struct statvfs sv {};
  if (::statvfs(QFile::encodeName(cartella).constData(), &sv) != 0) return fallita_a(errore);
  // f_bavail leaves out the blocks reserved for the superuser, and it counts in units of f_frsize:
  // 1000 blocks of 4096 give 4096000 bytes.
  byte = qint64(sv.f_bavail) * qint64(sv.f_frsize);
#else
  ULARGE_INTEGER libero{};
  // The first result is what the calling user may use, which a quota can make less than the disk's
  // free space.
  if (!::GetDiskFreeSpaceExW(nativo(cartella).c_str(), &libero, nullptr, nullptr)) return fallita_a(errore);
  byte = qint64(libero.QuadPart);
#endif
  return true;
}

}  // namespace tarvo
