// The rebuild of the running totals of the chart of accounts from the
// working year's journal.
#pragma once

#include <cstdint>
#include <functional>

namespace tarvo {

struct RisultatoRicostruzioneConti {
  bool riuscita = false;
  int64_t righe = 0;     // journal lines of the year read
  int64_t riscritti = 0; // accounts whose totals changed
};

// Recomputes, in one registration, the debit and credit totals of every
// account of the working year's chart from the lines of the working year's
// journal (those dated in another year count nothing): each line counts in
// cents for its account and for the mastro and conto the account names
// (each record once per line); once the opening entry is posted (year-state
// flag apertura_patrimoniali "n") its balance-sheet lines, those of kind
// "ap" without an open-item key, count for no account, as when they were
// written. Every balance is then opening balance + debit total - credit
// total, what posting line by line gives; each account whose figures change
// is rewritten once. A line whose account the chart lacks counts nothing and
// is logged once per code (operation 5, archive 1, 1089). A failed read or
// rewrite, or a total beyond an account's range, is reported and leaves every
// account as it was. `avanzamento(lines read, expected)` is called as the
// journal is read. Opening balances are never changed.
[[nodiscard]] RisultatoRicostruzioneConti ricostruisci_progressivi(
    const std::function<void(int64_t, int64_t)>& avanzamento = nullptr);

}  // namespace tarvo
