// What the account view shows of an account found by name.
#pragma once

#include <QString>

namespace tarvo {

struct VistaConto {
  bool trovato = false;
  QString saldo_iniziale, progressivo_dare, progressivo_avere, saldo_finale;  // "###,###,##0.00"
  QString mastro;        // "patrimoniale"/"economico" for a mastro, else its mastro's name
  QString conto;         // the name of its conto (sottoconti, customers, suppliers, agents)
  bool mostra_conto = false;
};

// Looks the name up (key 1, exact) in han_pc. Not found (or empty): trovato
// false and nothing else. Else the four stored balances and the place in the
// chart; a parent that cannot be read by its code is reported (operation 5,
// archive 1) and shows an empty name.
VistaConto vista_conto(const QString& nome);

}  // namespace tarvo
