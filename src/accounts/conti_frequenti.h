// The most-used accounts list behind F9 (RICERCAF): the accounts kept in the
// company year's archive 33 with their use counts, and the count raised on
// every choice.
#pragma once

#include <QString>
#include <vector>

namespace tarvo {

struct RigaFrequente {
  QString testo;   // name padded to 40, then the five-character code; "&" doubled
  QString nome;    // the account's name as stored
  QString codice;  // the account's code, the key of its archive-33 record
};

struct ElencoFrequenti {
  std::vector<RigaFrequente> righe;  // in code order
  int selezionata = -1;  // the first row with the highest count above 0; -1 none
};

// Empties scelta_ricerca, opens archive 33, lists every entry whose account
// is still in the chart (han_pc; entries of deleted accounts are skipped and
// kept), closes archive 33. Open and close failures are reported by their
// procedures; a failed read ends the list.
ElencoFrequenti leggi_conti_frequenti();

// A choice of the row for account `codice` named `nome`: raises its count in
// archive 33 by one (opened and closed here, rewritten in one registration;
// a count that cannot be read or rewritten is lost without a message) and
// puts the name, trimmed and cut to 30 characters, into scelta_ricerca. An
// empty code (nothing selected) hands back "" and counts nothing.
void scegli_conto_frequente(const QString& codice, const QString& nome);

}  // namespace tarvo
