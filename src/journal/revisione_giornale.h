// The journal review's choice: what a chosen registration opens.
#pragma once

#include <QString>
#include <vector>

#include "core/record/contabilita.h"

namespace tarvo {

enum class AzioneRevisione {
  Finestra,        // the revision window of its kind, shown modally
  Annullamento,    // cancelled in place (closings, opening, deferred-VAT collection)
  Emissione,       // written by the issue of a sales document: refused
  Sbilanciata,     // a line of it was deleted on its own: refused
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
// nothing. A registration whose lines do not balance (a line of it was
// deleted on its own) is refused before its kind is looked at: its revision
// would post the deleted line again from the kept grid rows, on totals that
// still hold it.
SceltaRevisione scelta_revisione(const std::vector<RecMovContabili>& righe);

}  // namespace tarvo
