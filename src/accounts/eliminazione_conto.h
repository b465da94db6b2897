// The deletion of an account from the chart of the company year.
#pragma once

#include <QString>

namespace tarvo {

enum class EsitoEliminazione {
  Vuoto,         // no name: nothing done
  NonTrovato,    // no account has that name
  Predefinito,   // "Un conto predefinito non può essere annullato"
  ConImporti,    // "Non può essere annullato - Valori contabili già registrati"
  ConFigli,      // "Non può essere annullato - Risultano registrati conti o sottoconti associati"
  ConRiferimenti,  // a customer or supplier still named by due dates, documents or the most-used list
  Eliminabile,   // the field's tests pass
  NonConfermata,
  Eliminato,
  NonEliminato,  // an archive operation failed (reported)
};

// The tests made on the name field: an empty name gives Vuoto; a name not
// found beeps; a predefined account (code below 50) and one whose closing
// balance or totals are not zero beep and show their refusal (style 48,
// "ATTENZIONE"). Reads han_pc only.
[[nodiscard]] EsitoEliminazione controlla_conto_eliminabile(const QString& nome);

// "&Elimina": looks the name up again and deletes that account only when it
// passes the field's tests (refused silently here: the field has shown why),
// has no account under it (a mastro or conto: the whole chart is read once)
// and, for a customer or supplier, no due date, document or most-used entry
// names its code (each refused with a beep and its message, style 48,
// "Attenzione"), and the user answers Yes to "Confermare la cancellazione?".
// A check whose read fails (a damaged page, a busy database) is reported
// (read, archive 1 position 2442 for the chart, the archive read at 2443 for
// the references) and refuses as NonEliminato: nothing then says the account
// is free. The delete is one registration; a failure is reported (operation
// 6 or 4, archive 1) and leaves the account.
[[nodiscard]] EsitoEliminazione elimina_conto(const QString& nome);

}  // namespace tarvo
