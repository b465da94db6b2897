// Inside the record manager: the SQLite file layer of our connection. It
// names the files of the data folder to SQLite relative to the folder, under
// a fixed root, so that what SQLite writes into its journals (the name of a
// commit's super-journal, the journals that super-journal lists) is the same
// whatever path a station reaches the folder by: a commit over several files
// interrupted by a crash is rolled back by whichever station opens the
// folder next, also after the folder was moved or restored elsewhere.
//
// A registration is committed into a database file only while its name
// still holds the file the layer opened (vfs.cpp): a commit into a file
// that another program replaced or moved meanwhile would be lost with it,
// and told as done. A hot journal found at the name of such a file is the
// other file's, and is never played back into it.
//
// It also keeps a checksum in every page of the database files (vfs.cpp):
// written with the page, checked at every read; a page that does not match
// fails its read with an I/O error and a line of the layer's log.
#pragma once

#include <QString>
#include <functional>

struct sqlite3;

namespace vmx {

// The bytes SQLite leaves free at the end of every page of a database made
// by the record manager (set before its first table): the page's checksum.
constexpr int RISERVA_PAGINA = 8;

// The code of a sync, a truncation or a write lock of a database file
// refused because its name no longer holds the file the layer opened:
// another program replaced, moved or removed it. An I/O error
// of SQLite's (SQLITE_IOERR with a detail of ours), so that SQLite gives the
// whole transaction up and rolls it back.
constexpr int IOERR_FILE_SOSTITUITO = 10 | (0xF0 << 8);

// The layer's name for sqlite3_open_v2 (registered at the first call).
const char* vfs_tarvo();

// Sets the data folder that the root stands for (absolute, with or without
// a trailing separator). Call before opening the connection's files.
void imposta_cartella_vfs(const QString& cartella);

// The name to give SQLite for a file: under the root when it lies in the
// folder set, else the path as it is.
QString nome_per_sqlite(const QString& percorso);

// The real path of a name SQLite holds (the inverse of nome_per_sqlite).
QString percorso_reale(const QString& nome);

// Whether the database `schema` of `db` (opened through this layer) carries
// page checksums; false for a file made before them.
bool con_somme(sqlite3* db, const char* schema);

// The size in bytes of the database file `schema` of `db` (opened through
// this layer), as its open descriptor tells it. False when it did not.
[[nodiscard]] bool dimensione_database(sqlite3* db, const char* schema, qint64& n);

// Adds a line to the layer's log (prendi_avvisi, vmx.h), also written to
// the warning output: a page found damaged, a database file replaced under
// the connection, a file found there that is not a database.
void aggiungi_avviso(const QString& riga);

// Writes page `numero` (from 2) of the database file `percorso`, whose
// pages are `dimensione` bytes, as a page of zeros with its checksum,
// straight into the file. Only for a page no table or index of the file
// uses any more (one left behind by an index built anew), so that SQLite
// can read it again when it compacts the file. False when it could not.
[[nodiscard]] bool scrivi_pagina_vuota(const QString& percorso, qint64 numero, int dimensione);

// The last call of the layer on a file that failed, kept until taken: the
// database it belongs to (for a journal, its database), SQLite's code and
// the system's error of the call (errno; 0 when none was set). Lets the
// record manager name the file and the reason a status alone does not.
struct GuastoFile {
  QString file;
  int rc = 0;
  int errore = 0;
};
GuastoFile prendi_guasto_file();

// Test hook: the process kills itself (SIGKILL, no clean-up) at the `n`-th
// write (counted from 1) to a file whose name ends with `fine_nome`.
void termina_alla_scrittura(const QString& fine_nome, int n);
// Test hook: at that write `f` is called instead (once), so that a test
// holds the process there; the write then goes on.
void ferma_alla_scrittura(const QString& fine_nome, int n, std::function<void()> f);
// The writes still to come before it does (0 when it did, or was cleared).
int scritture_mancanti();
// Test hook (through blocchi_privati, blocchi.h): SQLite's own locks of the
// database files go to files of this process's own under `cartella`, so
// they reach no other process, as through a share mounted without locks.
// Call before any database is opened; POSIX only.
void sqlite_blocchi_privati(const QString& cartella);
// Benchmark hook: with false the layer no longer asks whether a database's
// name still holds the file it opened (a registration as it went before
// that check), so that a benchmark sets the check's cost beside the plain
// registration. On unless turned off.
void controlla_nomi_file(bool si);
// Test hook: while on, every write of the layer fails as on a disk with no
// room left (SQLITE_FULL).
void simula_disco_pieno_archivi(bool pieno);
// Test hook: the database files whose name ends with `fine_nome` are files
// this station may only read: their read-write open is refused, as a
// file's rights refuse it, and SQLite's layer opens them read only (a hot
// journal in one then cannot be rolled back). An empty name clears.
void simula_sola_lettura(const QString& fine_nome);

}  // namespace vmx
