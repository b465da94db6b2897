// Cancellation in place of the registrations that have no revision window:
// the closing of the income-statement accounts ("ce"), of the balance-sheet
// accounts ("cp"), the opening entry ("ap") and the collection of a sales
// invoice with deferred VAT ("if" of origin 2).
#pragma once

#include <QString>

namespace tarvo {

struct RecMovContabili;

// True when the registration whose first line is `prima` is cancelled in
// place rather than reopened in a revision window.
bool annullabile_sul_posto(const RecMovContabili& prima);

// Cancels registration `numero` (registrazione_scelta of the journal review)
// after asking the question of its kind (style 292, "ATTENZIONE"): only an
// explicit Yes goes on. Then, in one registration, every line is deleted and
// the posted ones are taken off their account and its two parents (all of a
// closing or of a collection; of an opening entry only the counter-account
// lines, which carry an open-item key), and the mark the registration left
// goes: the year-state flag of the closing or opening (with the opening
// date), or the collection date of the matching deferred-VAT invoice (same
// collection date, number, date and register). A deferred-VAT collection
// whose first line keeps the instalments it settled (RateRegistrazione)
// also opens those again and takes its entry off each (an instalment no
// longer there, or that no longer names it, is left and told once the
// cancellation is made, naming the invoice); one stored before keeps their
// settlement, which its question says. A failure is reported and
// changes nothing: a read of the registration (archive 8, position 29769),
// of the deferred-VAT archive (archive 49, position 29768) or of an
// instalment (archive 17, position 29847) that fails is reported at once
// under that archive. registrazione_scelta is emptied in
// every case. Returns true when the cancellation was made. Refuses (false,
// nothing asked) a number whose first line is not of those kinds.
[[nodiscard]] bool annulla_registrazione(const QString& numero);

}  // namespace tarvo
