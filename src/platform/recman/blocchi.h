// Inside the record manager: advisory byte-range locks on a lock file, one
// descriptor per archive handle. Locks held through one descriptor refuse
// every other descriptor, in this process or another, and vanish when the
// descriptor is closed or the process ends.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace vmx {

class FileBlocchi {
 public:
  FileBlocchi() = default;
  ~FileBlocchi() { chiudi(); }
  FileBlocchi(const FileBlocchi&) = delete;
  FileBlocchi& operator=(const FileBlocchi&) = delete;

  // Opens (creating it) the lock file; 0, or TROPPI_FILE / SISTEMA.
  int16_t apri(const QString& percorso);
  bool aperto() const;
  // Takes the byte at `posizione` at once: 0, BLOCCATO or SISTEMA.
  int16_t blocca(uint64_t posizione);
  void sblocca(uint64_t posizione);
  void chiudi();

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

// The byte of a (table, primary key): FNV-1a of both, kept below 2^62 so
// that offset plus length never overflows a signed 64-bit offset.
uint64_t posizione_blocco(const QString& tabella, const QString& primaria);

}  // namespace vmx
