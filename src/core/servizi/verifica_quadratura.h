// The check of a general entry's lines before it is registered, apart from
// the globals and the message box: every amount needs an account, every
// account an amount, no line carries both sides, debits equal credits.
#pragma once

#include <QString>
#include <vector>

namespace tarvo {

struct RigaQuadratura {
  QString conto;  // empty: no account
  double dare = 0;
  double avere = 0;
};

struct EsitoQuadratura {
  bool valida = true;
  int riga = -1;        // failing line; -1 when none or for an unbalanced entry
  int colonna = 0;      // 1 account, 2 amount; 0 when none or unbalanced
  QString messaggio;    // text of the message to show
  QString titolo;       // "Errore" or "SBILANCIO"
  QString differenza;   // debits minus credits as "0.00" (locale separator) when unbalanced
};

// Runs four passes over the lines in order, each over every line, and stops
// at the first failure: amount without account ("E' STATO INSERITO UN IMPORTO
// MA NON IL CONTO", column 1), account without amount ("... UN CONTO MA NON
// L'IMPORTO", column 2), both sides on one line ("... UN IMPORTO SIA IN DARE
// CHE IN AVERE", column 2), then the balance of the fixed-point sums of the
// debits and the credits (title "SBILANCIO", the difference as the text).
// Lines with neither account nor amounts count nowhere.
EsitoQuadratura verifica_quadratura(const std::vector<RigaQuadratura>& righe);

}  // namespace tarvo
