// The chart tree (LISTAPC): "Piano dei conti" with its two branches, the
// patrimonial and the economic mastri, their conti and the sottoconti of each
// conto, read once from the chart of accounts.
#pragma once

#include <QString>
#include <vector>

namespace tarvo {

struct NodoPiano {
  QString chiave;  // "piano", "patrimoniale", "economico", "x" + code; empty for a sottoconto
  QString testo;   // the account's name, or the text of the three fixed nodes
  int padre = -1;  // index of the parent in the list, -1 for the root
};

// The tree in display order (every node after its parent, the children of a
// node one after the other): the root, then "Mastri patrimoniali" before
// "Mastri economici", and below them every node's children sorted by text,
// letter case aside. Mastri hang under the branch of their nature, conti
// under the mastro of their codice_mastro, sottoconti under the conto of the
// first ten characters of their codice_gerarchico. A node whose parent is
// missing, or whose key is already there, is left out, as are customers,
// suppliers, agents and mastri of another nature. Reads archive 1 through
// han_pc by key 7, one walk per kind, which ends at the first record of
// another kind; a read that fails is reported (read, archive 1, position
// 2446) and gives no tree at all.
std::vector<NodoPiano> albero_piano_conti();

}  // namespace tarvo
