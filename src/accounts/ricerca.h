// The search pick-lists behind F5 in name fields: what each of the nine lists
// reads (index, search prefix, where it stops, which kinds it skips, how many
// entries) and the rows it shows. The windows (accounts/finestre/ricerca.h)
// only show what riempi_lista_ricerca returns and hand the choice back.
//
// Hand-over: the caller puts the typed text into testo_ricerca; the list
// empties scelta_ricerca as it opens and sets it only on a choice, so Esc or
// the close box hands back "". While filling, testo_ricerca becomes the search
// key actually used (kind prefix in front of the typed text).
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "core/base/testo.h"

namespace tarvo {

enum class ListaRicerca : uint8_t {
  ricerca1,  // every account, by name (key 1)
  ricerca2,  // customers (key 58 "c")
  ricerca3,  // suppliers (key 58 "f")
  ricerca4,  // agents (key 7 "ag"), all of them
  ricerca5,  // sottoconti (key 58 "s")
  ricerca6,  // customers, sottoconti, suppliers and agents by name (key 1)
  ricerca7,  // customers and suppliers together (key 59 "cf")
  ricerca8,  // suppliers of kind "f" only (key 58 "f")
  ricercab,  // fixed assets (archive 34, key 1)
};

// One row of a list.
struct RigaRicerca {
  QString testo;   // as the list holds it: every "&" doubled; name-and-city rows pad the name to 31
  QString scelta;  // what a choice hands back: "&" single; name-and-city rows cut to 30 characters
  QString codice;  // primary key of the entry (account code, asset key)
};

struct ContenutoLista {
  std::vector<RigaRicerca> righe;
  int selezionata = -1;  // row to select, -1 none
};

// "ricerca1".."ricerca8", "ricercab".
QString nome_lista(ListaRicerca l);
// The list called nome; false when there is none.
bool lista_da_nome(const QString& nome, ListaRicerca& l);
// True for the lists whose rows carry the city after the name (the wide ones).
bool lista_con_citta(ListaRicerca l);

// Fills list l from testo_ricerca: empties scelta_ricerca, then reads the
// list's index from the typed text (with the kind prefix) on: the entry equal
// to it first, then at most N entries after it (N + 1 for ricerca1 and
// ricercab), N being RecParametri.max_descrizioni_ricerca of the live copy
// (30 when it is not positive). Lists with a kind prefix stop at the first
// entry without it; ricerca6 and ricerca8 skip kinds they do not list and
// count only the rows they add. ricerca4 lists every agent and ignores the
// typed text. With RecParametri.limita_descrizioni_ricerca (the preceding-entries switch) = 1 the entries before the
// typed text come first (as many as after it), and the first entry at or
// after the text is selected; otherwise the first row is. The positioning of
// archive 1 is reported (operation 5, archive 1, the list's position); reads
// that find nothing end the list silently. Archive 1 must be open (han_pc);
// ricercab opens and closes archive 34 itself.
ContenutoLista riempi_lista_ricerca(ListaRicerca l);

}  // namespace tarvo
