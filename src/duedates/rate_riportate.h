// The instalments of the working year that the transfer of open items has
// already carried into the next year. The two years are two files, and a
// registration of the working year writes its own file alone: what it
// settles or reduces there stays as it was in the copy of the next year,
// which would be collected or paid a second time there; what it opens again
// or raises is missing there. The step tells it, naming each instalment and
// what to do in the next year; a step of the new year that collects or pays
// a copy the old year has settled since is told as well.
#pragma once

#include <optional>
#include <vector>

#include "duedates/scadenzari.h"

namespace tarvo {

// One instalment of the working year that a step changed: as it was before
// it (none: the step made it) and as it is after it (none: deleted).
struct CambioRata {
  std::optional<VoceScadenza> prima;
  std::optional<VoceScadenza> dopo;
};

// After a step of the working year on the ledger of `s` (the cash
// remittances of customers or the suppliers'), each instalment it changed
// (`cambi`) compared with its copy in the other years. An instalment it
// deleted and one it made of the same party, invoice number and date and
// due date are taken as one change; one left open as it was, or settled
// before and after, is none.
// - The next year, when it is there and its transfer of open items has
//   been made: each instalment settled, reduced, moved or deleted here
//   whose copy (the same party, invoice number and date and due date) the
//   next year's ledger still holds open, and not already as this year
//   leaves it, is named in one message (48, "Attenzione"): its party,
//   invoice, due date and amount there, what became of it here, and that
//   it is to be deleted or brought to the residue there with "Variazione
//   scadenzario". Each instalment opened again, raised or made here whose
//   copy there is not open, or open for less, is named in another: what is
//   open here, what there, and that it is to be added or raised there.
// - The previous year, when its ledger is there: each instalment settled or
//   reduced here whose instalment in that year (the same party, invoice
//   and due date) is there and open for less than it was here before the
//   step, the old year having settled or reduced it after the transfer, is
//   named in one message (48, "Attenzione"): collected or paid twice.
// A year whose file is there and does not open is told with its file and
// reason, a read that fails with its report, each followed by the words
// that it could not be checked. Writes nothing; nothing is said when every
// copy matches.
void avvisa_cambi_riportati(Scadenzario s, const std::vector<CambioRata>& cambi);

// avvisa_cambi_riportati after a registration, its revision or its
// deletion, that may have changed the instalments `prima` of the ledger of
// `s` (as read before it) and made those of keys `nuove`: each read again
// by its key (one no longer there was deleted). A ledger that cannot be
// read again is told when the next year holds copies.
void avvisa_rate_riportate(Scadenzario s, const std::vector<VoceScadenza>& prima,
                           const std::vector<QString>& nuove = {});

// The instalments of keys `chiavi` of the ledger of `s` (open), as they read
// now: what a step is about to change, for the notice after it. A read that
// fails is reported at `posizione` and gives none; a key no longer there is
// passed over.
[[nodiscard]] std::vector<VoceScadenza> rate_per_chiave(Scadenzario s, const std::vector<QString>& chiavi,
                                                       int16_t posizione);

}  // namespace tarvo
