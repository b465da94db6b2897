// The confirmation of an invoice or credit note: the checks, the locks of the
// register's numbering and of the journal counter, and the posting of the
// whole registration in one transaction.
#pragma once

#include <QString>

#include "invoices/fattura.h"
#include "invoices/revisione_fattura.h"
#include "invoices/tipi_fattura.h"

namespace tarvo::fatture {

// Confirms `d` as a registration of kind `k`. Runs controlla_fattura; then
// takes the protocol counter of the register under its lock and makes sure
// the protocol is still free (asking to move to the next free one), takes
// the journal counter "mc" under its lock, and writes in one registration:
// the party line, the counter-account lines, the VAT lines (non-deductible
// VAT on "00014" or on the counter-accounts as the parameters say), the VAT
// register rows, the kept grid rows, the protocol counter raised to the
// protocol used when it is higher than the counter read under the lock, the
// due dates (a purchase invoice keeps on its party line the payment condition
// they follow: on a new one the condition chosen, on a revision for the same
// supplier the one the registration revised kept, on a revision to another
// supplier that supplier's card's; otherwise the party's own); a new registration
// once stored then remembers its first row
// for the party and its description. In revision mode the registration `vecchia` is undone in the same
// transaction before the new one is written (its protocol or number counts
// as free); when it cannot be undone (an instalment already paid, the
// registration changed at another station) nothing is written. Any failed archive call is
// reported and undoes everything; both locks are released in every case.
// After a new registration the document-image question follows.
// Returns the outcome: registrata with the new registration number, or the
// field to put the focus on; the protocol moved by the question and the
// document date defaulted by the checks are written back into `d`.
[[nodiscard]] Esito registra_fattura(DatiFattura& d, const Descrittore& k, Modo modo, const FatturaRegistrata* vecchia = nullptr);

}  // namespace tarvo::fatture
