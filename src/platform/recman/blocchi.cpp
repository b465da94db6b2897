#include "platform/recman/blocchi.h"

#include "platform/recman/vmx.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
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

#ifdef _WIN32

int16_t FileBlocchi::apri(const QString& percorso) {
  chiudi();
  HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(percorso.utf16()), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    return GetLastError() == ERROR_TOO_MANY_OPEN_FILES ? TROPPI_FILE : SISTEMA;
  handle_ = h;
  return OK;
}

bool FileBlocchi::aperto() const { return handle_ != nullptr; }

int16_t FileBlocchi::blocca(uint64_t posizione) {
  OVERLAPPED ov{};
  ov.Offset = DWORD(posizione & 0xFFFFFFFFu);
  ov.OffsetHigh = DWORD(posizione >> 32);
  if (LockFileEx(static_cast<HANDLE>(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY,
                 0, 1, 0, &ov))
    return OK;
  const DWORD e = GetLastError();
  return (e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING) ? BLOCCATO : SISTEMA;
}

void FileBlocchi::sblocca(uint64_t posizione) {
  OVERLAPPED ov{};
  ov.Offset = DWORD(posizione & 0xFFFFFFFFu);
  ov.OffsetHigh = DWORD(posizione >> 32);
  UnlockFileEx(static_cast<HANDLE>(handle_), 0, 1, 0, &ov);
}

void FileBlocchi::chiudi() {
  if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
}

#else

int16_t FileBlocchi::apri(const QString& percorso) {
  chiudi();
  const int fd = ::open(percorso.toUtf8().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return (errno == EMFILE || errno == ENFILE) ? TROPPI_FILE : SISTEMA;
  fd_ = fd;
  return OK;
}

bool FileBlocchi::aperto() const { return fd_ >= 0; }

// Open-file-description locks belong to the descriptor, not the process:
// two handles of one process exclude each other like two processes do.
int16_t FileBlocchi::blocca(uint64_t posizione) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = off_t(posizione);
  fl.l_len = 1;
  if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return OK;
  return (errno == EAGAIN || errno == EACCES) ? BLOCCATO : SISTEMA;
}

void FileBlocchi::sblocca(uint64_t posizione) {
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = off_t(posizione);
  fl.l_len = 1;
  ::fcntl(fd_, F_OFD_SETLK, &fl);
}

void FileBlocchi::chiudi() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

#endif

}  // namespace vmx
