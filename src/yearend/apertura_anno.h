// The opening of the next accounting year: its archives, the year state and
// VAT balances, the counters, and the chart of accounts, the most-used
// accounts and the articles carried from the working year.
#pragma once

#include <QString>

namespace tarvo {

enum class EsitoAperturaAnno {
  Aperta,      // the next year exists, whole
  GiaAperta,   // its "ct" opens already: "Archivi già aperti", nothing done
  Fallita,     // a step failed (reported): nothing of the next year is left
  NomiUguali,  // records the next year would make one: named, nothing done
};

// Opens year anno_successivo() of the working company. A database of that
// year whose "ct" holds no year-state record (made by an opening that never
// committed), or its journal alone, is first moved aside, kept and named
// (conserva_file_estranei); where the data folder folds letter case, so is
// one under its name in other letters ("2026AB.DB").
// Refuses with a beep and "Archivi già aperti" (style 48, "Errore") when
// that year's "ct" opens; an archive of that year that exists already is
// never written nor removed (its creation fails). A working year kept in
// its earlier key order whose chart or articles hold records of an own key
// that the next year, made in the current order, would take for one (an
// account's name, an article's supplier code or bar code differing only in
// letter case or accents) refuses it before anything is made, with a beep
// and one message (style 48, "Errore") naming each group and the remedy:
// renamed in the working year, the opening goes through. Creates the year's 18
// archives with company creation's parameters, then writes, in one
// registration on them, record "1" of "ct" (empty) and of "si" (zeros),
// the 74 counters, and one record for every account, most-used account and
// article of the working year (conto_anno_nuovo, articolo_anno_nuovo, the
// uses alone). Any failed step, a read of the working year's chart, list,
// articles or counters included (a counter not found counts 0), is
// reported at its position, removes every archive made here and shows
// "Operazione non effettuata". The working year is only read; han_ff and
// han_ma are given back closed.
[[nodiscard]] EsitoAperturaAnno apri_anno_nuovo();

}  // namespace tarvo
