// Maintenance of the most-used accounts list (REGFACIL): adding an account
// by name to the company year's archive 33 and removing one. The list the
// window shows at load is the one of the F9 pick-list
// (leggi_conti_frequenti).
#pragma once

#include <QString>

namespace tarvo {

// Adds the account named `nome` (exact find on key 1 of archive 1, han_pc)
// to archive 33 under its code, opening and closing the archive around the
// write. An account already listed keeps its use count; a new one starts at
// 0. Refuses an empty name or one not found, silently. The write runs as one
// registration and its status is reported (operation 4, archive 33, position
// 6001). True when the entry was written. `trovato` holds the account's name
// as stored whenever the account was found, "" otherwise.
[[nodiscard]] bool inserisci_conto_facil(const QString& nome, QString& trovato);

// Removes the entry of the account named `nome` from archive 33, opening and
// closing the archive around it; the status is reported (operation 6,
// archive 33, position 6002). False, silently, for a name not found in the
// chart. True when the account has no entry any more (deleted now, or not
// there), so its row can go; false when the deletion failed.
[[nodiscard]] bool elimina_conto_facil(const QString& nome);

// Creates archive 33 of the current company and year (primary key of 5
// characters); the status is left in stato_archivio, not reported.
void crea_archivio_facil();

}  // namespace tarvo
