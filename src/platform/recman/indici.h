// One archive's table and key indexes: their check, and the rebuild of the
// key indexes from the records (the index rebuild of the maintenance menu).
#pragma once

#include <QString>

#include "platform/recman/vmx.h"

namespace vmx {

// Checks the archive `base`: SQLite's integrity check of its table and of
// its key indexes, every page read through the checksum layer, on a
// connection of its own (the file is only read). OK; DISCO with the first
// problem in `problema` (a damaged page is named as the file layer logs
// it); SISTEMA with "archivio mancante" when the archive is not there.
[[nodiscard]] Status verifica_archivio(const QString& base, QString* problema = nullptr);

// Rebuilds the key indexes of the archive `base` from its records, in the
// database's turn (no station writes meanwhile): each index is built again
// in place; those whose pages cannot be read any more are built anew beside
// them and take their place in one transaction, and the file is then
// compacted so that the old pages go. The records are only read, so a
// damaged page of the records themselves makes it fail with the records as
// they were. OK; OCCUPATO when the turn did not come; SISTEMA for a missing
// archive; else a disk status, with the reason in `problema`.
[[nodiscard]] Status ricostruisci_indici(const QString& base, QString* problema = nullptr);

}  // namespace vmx
