// Inside the record manager: advisory byte-range locks on a lock file, one
// descriptor per archive handle. Locks held through one descriptor refuse
// every other descriptor, in this process or another, and vanish when the
// descriptor is closed or the process ends.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "platform/base/file_recman.h"

namespace vmx {

class FileBlocchi {
 public:
  FileBlocchi() = default;
  ~FileBlocchi() { chiudi(); }
  FileBlocchi(const FileBlocchi&) = delete;
  FileBlocchi& operator=(const FileBlocchi&) = delete;

  // Opens (creating it) the lock file; 0, or TROPPI_FILE / DISCO_PIENO /
  // DISCO (guasto() then tells why it did not open).
  // `in_coda` prepares the descriptor for blocca_in_coda (on Windows the
  // handle must then be opened for overlapped requests). With `esistente`
  // only a file that is there opens (SISTEMA otherwise): nothing is made.
  // A lock the system fails otherwise than below is DISCO.
  int16_t apri(const QString& percorso, bool in_coda = false, bool esistente = false);
  bool aperto() const;
  // Why the last apri() failed (Nessuno after one that opened, or one that
  // found no file with `esistente`).
  tarvo::GuastoApertura guasto() const { return guasto_; }
  // Takes the byte at `posizione` at once: 0, BLOCCATO or DISCO
  // (BLOCCHI_RIFIUTATI where the file system keeps no locks at all). A shared
  // lock (`condiviso`) refuses only exclusive ones, and is refused by them.
  int16_t blocca(uint64_t posizione, bool condiviso = false);
  // Waits for the byte at `posizione`: the request is queued by the system
  // (no polling), so stations that wait go through in the order the system
  // wakes them, and the wait ends when the byte is granted (0) or after
  // `limite_ms` (BLOCCATO). DISCO on other failures.
  int16_t blocca_in_coda(uint64_t posizione, int limite_ms, bool condiviso = false);
  void sblocca(uint64_t posizione);
  // Takes every byte of the file at once, exclusively: 0 when no other
  // descriptor holds any byte of it, BLOCCATO when one does, DISCO on
  // other failures.
  int16_t blocca_intero();
  // Lets go every byte the descriptor holds, in one call; false where the
  // system cannot (each lock must then be let go alone).
  [[nodiscard]] bool sblocca_tutto();
  void chiudi();

 private:
  tarvo::GuastoApertura guasto_ = tarvo::GuastoApertura::Nessuno;
#ifdef _WIN32
  void* handle_ = nullptr;
  bool in_coda_ = false;
#else
  int fd_ = -1;
#endif
};

// Test hook: from now on this process keeps the locks of every lock file in
// a file of its own under `cartella` (empty: the files themselves), so its
// locks reach no other process and no other process's reach it, as with a
// share mounted without locks; so do SQLite's own locks of the database
// files (POSIX, sqlite_blocchi_privati). Call before anything is opened. The
// locks only: what is read and written goes to the files themselves.
void blocchi_privati(const QString& cartella);
// The file whose bytes stand for the locks of `percorso` (itself, but under
// that hook).
QString percorso_dei_blocchi(const QString& percorso);

// The byte of a (table, primary key): FNV-1a of both, kept below 2^62 so
// that offset plus length never overflows a signed 64-bit offset.
uint64_t posizione_blocco(const QString& tabella, const QString& primaria);

// Bytes of a database's lock file above every record's: the station's turn
// to write (exclusive, queued), and its presence (shared while the station
// has the database attached; exclusive only when no other station has it
// open).
constexpr uint64_t BYTE_TURNO = 1ULL << 62;
constexpr uint64_t BYTE_PRESENZA = BYTE_TURNO + 1;

// The place in line of a record's byte (blocca_con_attesa): above the two
// bytes of the database, each record's own (two records may share one,
// which only makes their waiters take turns together).
inline uint64_t posto_in_coda(uint64_t posizione) { return BYTE_PRESENZA + 1 + (posizione >> 1); }

// A byte of a database's lock file above every place in line: shared while
// the station works on a file of the earlier key order in that order (see
// ordine.h), exclusive while a station rewrites the file to the current
// one. So a file is never rewritten under a station that still reads and
// writes its keys as they were.
constexpr uint64_t BYTE_ORDINE_PRECEDENTE = BYTE_TURNO + (BYTE_TURNO >> 1) + 2;
static_assert(BYTE_ORDINE_PRECEDENTE > BYTE_PRESENZA + 1 + ((BYTE_TURNO - 1) >> 1));

}  // namespace vmx
