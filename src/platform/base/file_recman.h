// The record manager's own calls to the system, beside the open files of
// file_aperto.h: a lock file opened for byte locks (on Windows a handle
// that may wait for a lock in the system's queue), a rename that never
// replaces, a second name of a file, and what the system knows a file by.
//
// Every call answers the test hook simula_guasto_sistema (file_intero.h):
// Apri for the open of a lock file (the path opened), Rinomina for a rename
// or a second name (the name made), Controlla for a file's identity, Crea
// for a folder made.
#pragma once

#include "platform/base/file_sistema.h"

#include <QString>
#include <cstdint>

namespace tarvo {

// Why an open of a lock file failed.
enum class GuastoApertura {
  Nessuno,
  TroppiFile,     // this process or the system has too many files open (EMFILE, ENFILE)
  DiscoPieno,     // no entry left for a new file, or a quota
  NonScrivibile,  // the right to write refused (a read-only file, folder or disk)
  Altro,          // any other failure of the system
};

// Opens the file `percorso` for reading and writing, to hold byte locks on
// it (and read or write a byte of its own): made when not there with
// `crea`, else only a file there opens (Assente otherwise). `in_coda`
// prepares the handle for waits in the system's queue (Windows: overlapped
// requests). The handle, in `descrittore`, is a POSIX descriptor or a
// Windows HANDLE, closed by chiudi_per_blocchi. On Fallito `guasto` and
// `errore` tell why.
[[nodiscard]] EsitoAperturaFile apri_per_blocchi(const QString& percorso, bool crea, bool in_coda,
                                                 intptr_t& descrittore, GuastoApertura* guasto = nullptr,
                                                 int* errore = nullptr);

// Closes a handle of apri_per_blocchi (-1: nothing). A lock file holds no
// data of ours to lose: the close has nothing to tell.
void chiudi_per_blocchi(intptr_t descrittore);

// Renames `da` to `a` in one step of the system that fails (EEXIST) when a
// name `a` is there, never a copy and never a link and a removal: a lock
// held on the file stays with it under the new name. Where the system
// cannot refuse a name there in the same step, `a` is checked just before.
[[nodiscard]] bool rinomina_se_libero(const QString& da, const QString& a, int* errore = nullptr);

// Gives the file `file` the second name `copia` (a hard link): false when
// the system refused it (EEXIST when `copia` is there, ENOTSUP/EPERM where
// the file system keeps no such names).
[[nodiscard]] bool collega_file(const QString& file, const QString& copia, int* errore = nullptr);

// What the system knows the file or folder `percorso` by (links
// followed): its device and inode (Windows: its volume and file id) in
// `id`, and how many names it has in `nomi`. False when the system did not
// tell it.
[[nodiscard]] bool identita_file(const QString& percorso, QString& id, quint64& nomi, int* errore = nullptr);

// What the system knows a file by: its device and inode (Windows: its
// volume and file id).
struct IdentitaFile {
  quint64 dispositivo = 0;
  quint64 indice = 0;
  bool operator==(const IdentitaFile&) const = default;
};

// The identity of the file at `percorso` (links followed), in `id`. False
// when the system did not tell it. Unlike identita_file it answers no test
// hook: the record manager's SQLite layer asks it at the write lock and at
// every sync and truncation of a database file, where a failure chosen for
// another check would land.
[[nodiscard]] bool identita_di(const QString& percorso, IdentitaFile& id);

// Whether the name `percorso` still holds the file known by `id` (taken
// with identita_di when the file was opened): No when another file stands
// there or none does (the file was replaced, moved or removed), Fallita when
// the system did not tell (never taken for No). Answers no test hook.
[[nodiscard]] Risposta nome_tiene_file(const QString& percorso, const IdentitaFile& id);

// How many times this process asked nome_tiene_file: each a lookup of the
// name by the system (on a network folder, a trip to the server). For the
// benchmarks.
quint64 nomi_controllati();

// Makes the new folder `percorso` (its parent must be there), readable
// and writable by this user alone: a name already there fails (EEXIST),
// never taken for the folder made.
[[nodiscard]] bool crea_cartella_nuova(const QString& percorso, int* errore = nullptr);

// The kind of the file system that holds the folder `cartella` ("ext4",
// "NTFS", ...), in `tipo`. False when the system did not tell it.
[[nodiscard]] bool tipo_di_disco(const QString& cartella, QString& tipo);

}  // namespace tarvo
