// The end of the program on the record manager's side: the lock files of a
// data folder that no station uses any more.
#pragma once

#include <QString>

namespace vmx {

// After chiudi_tutto at the end of the program: removes the lock files of
// the databases in `cartella` when no station is connected there any more.
// Every station holds the folder's presence file shared while it has a
// connection (and so may hold lock files open); the removal takes it
// exclusively, so it never runs while another station is there, and a
// station that comes meanwhile waits until it is done and then makes new
// lock files. A lock file any byte of which a process still holds (an
// operation on whole files holding its databases with no connection) stays.
// True when the files were removed; false while this process
// still has a connection or another station is connected, and when the
// folder could not be listed or a lock file would not go.
[[nodiscard]] bool rimuovi_file_blocco(const QString& cartella);

// The folder's presence file, held shared by every connected station.
inline constexpr char NOME_PRESENZA[] = ".presenze-tarvo";
// The list of an operation on whole files under way (sostituzioni.h).
inline constexpr char NOME_ELENCO_OPERAZIONI[] = ".sostituzioni-tarvo";

}  // namespace vmx
