// Deletion of one journal line on its own (the other lines of its
// registration, the account totals, the VAT rows, the kept grid rows and the
// due dates stay as they are; the journal review then refuses to revise the
// registration, whose lines no longer balance).
#pragma once

#include <QString>

namespace tarvo {

// The warning shown when the deletion window opens.
QString avviso_cancellazione_riga();

// Deletes the journal line with primary key `chiave` after two questions
// (style 292): only Yes to both goes on. registrazione_scelta takes the key
// and is emptied when the line cannot be read (nothing is then asked or
// shown). The line is deleted in one registration; a failed deletion is
// reported (operation 6, archive 8, position 3120). Returns true when the
// line was deleted.
[[nodiscard]] bool cancella_riga_giornale(const QString& chiave);

}  // namespace tarvo
