// The journal review's choice: what a chosen registration opens.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/record/contabilita.h"

namespace tarvo {

enum class AzioneRevisione {
  Finestra,        // the revision window of its kind, shown modally
  Annullamento,    // cancelled in place (closings, opening, deferred-VAT collection)
  Emissione,       // written by the issue of a sales document: refused
  Sbilanciata,     // a line of it was deleted on its own: refused
  Discordante,     // its kept grid rows no longer describe its journal lines: refused
  Illeggibile,     // an account its kept grid rows name could not be read: told, refused
  Nessuna,         // a kind with no revision: nothing
};

struct SceltaRevisione {
  AzioneRevisione azione = AzioneRevisione::Nessuna;
  QString finestra;  // for Finestra: the registry name of the window
};

// Decides by kind and origin of the registration's first line: "mg" MCMG2,
// "fa" MCFA2, "ca" mcca2, "fv" mcfv2 (origin 0) or mcfv52 (origin 2), "cv"
// mccv2, "if" MCIF2 (origin 0) or cancelled (origin 2), "pf" MCPF2, "co"
// mcco2, "ce"/"cp"/"ap" cancelled; origin 1 is refused; anything else,
// nothing. A registration cancelled in place goes to its cancellation even
// when a line of it was deleted on its own: the cancellation takes back the
// lines still there. Any other registration whose lines do not balance is
// refused before its kind is looked at: its revision would post the deleted
// line again from the kept grid rows, on totals that still hold it.
SceltaRevisione scelta_revisione(const std::vector<RecMovContabili>& righe);

// The same, and then, for a kind opened in its revision window, whether the
// kept grid rows `copie` (from which the window registers it again) still
// describe the journal lines: Discordante when they do not, whatever the
// balance, so a revision never posts what the journal does not hold;
// Illeggibile when an account the rows name could not be read (told).
SceltaRevisione scelta_revisione(const std::vector<RecMovContabili>& righe,
                                 const std::vector<RecRigaRegistrazione>& copie);

// Whether the kept grid rows describe the registration's journal lines, by
// the kind of its first line, amounts compared in cents:
//  - "mg": one row per line in the same order, the row's account (by name;
//    a name no longer in the chart is not compared) and debit and credit;
//  - "fa", "ca", "fv", "cv": the first line (the party's) carries the sum of
//    the rows' taxable amounts and VAT, and every counter-account whose rows
//    add up to an amount has a line;
//  - "if", "pf": the first line (the counter-account's) carries the sum of
//    the rows' amounts, then one line per row with an amount above 0 with
//    that amount, then two lines per discount (positive ones first), and no
//    other line.
// True when no row is kept (the revision then posts only what the user
// types), for a deferred-VAT registration (origin 2) and for the other
// kinds. Reads account names from han_pc; none when an account could not be
// read (told under the chart): the rows are then neither found to agree nor
// to differ.
std::optional<bool> copie_concordano(const std::vector<RecMovContabili>& righe,
                                     const std::vector<RecRigaRegistrazione>& copie);

}  // namespace tarvo
