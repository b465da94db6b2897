// Inside the record manager: the SQLite file layer of our connection. It
// names the files of the data folder to SQLite relative to the folder, under
// a fixed root, so that what SQLite writes into its journals (the name of a
// commit's super-journal, the journals that super-journal lists) is the same
// whatever path a station reaches the folder by: a commit over several files
// interrupted by a crash is rolled back by whichever station opens the
// folder next, also after the folder was moved or restored elsewhere.
#pragma once

#include <QString>

namespace vmx {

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

// Test hook: the process kills itself (SIGKILL, no clean-up) at the `n`-th
// write (counted from 1) to a file whose name ends with `fine_nome`.
void termina_alla_scrittura(const QString& fine_nome, int n);

}  // namespace vmx
