// The instalments of the working year that the transfer of open items has
// already carried into the next year. The two years are two files, and a
// registration of the working year writes its own file alone: what it
// settles or reduces there stays as it was in the copy of the next year,
// which would be collected or paid a second time there. The registration
// tells it, naming each instalment and what to do.
#pragma once

#include <vector>

#include "duedates/scadenzari.h"

namespace tarvo {

// After a registration of the working year that may have settled or reduced
// some of the open instalments `prima` of the ledger of `s` (the cash
// remittances of customers or the suppliers', as read before it): when the
// next year is there and its transfer of open items has been made, each of
// them that the registration changed (read again: settled, or left with
// another amount or due date) and whose copy the next year's ledger still
// holds open (the same party, invoice number and date and due date) is named
// in one message (48, "Attenzione"): its party, invoice, due date and amount,
// what became of it in the working year, and that it is to be deleted or
// brought to the residue in the next year with "Variazione scadenzario".
// A next year whose file is there and does not open is told with its file
// and reason, a read that fails with its report, each followed by the words
// that it could not be checked. Writes nothing; nothing is said when no
// instalment stays open there.
void avvisa_rate_riportate(Scadenzario s, const std::vector<VoceScadenza>& prima);

}  // namespace tarvo
