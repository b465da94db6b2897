// The 50 price lists of the articles: the recompute of a price (three
// percentages, then a rounding rule), the recompute of a whole list
// (AGGLIST), the copy and the swap of two lists (COPIALIS), the change of one
// price (VARLIST) and the list prints (STALIST, CALCLIST).
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "warehouse/stampe_magazzino.h"

namespace tarvo {

namespace stampa {
class Report;
}

// A price-list number is 1 to 50 (element 0 of RecArticolo.listino belongs
// to no list).
constexpr int LISTINO_MINIMO = 1;
constexpr int LISTINO_MASSIMO = 50;
inline bool listino_valido(int n) { return n >= LISTINO_MINIMO && n <= LISTINO_MASSIMO; }

// The eight rounding rules, in the order of their options ("Nessuno",
// "nnnnn,nn", "nnnnn,n5", "nnnnn,10", "nnnnn,50", "nnnnn,00", "nnnn5,00",
// "nnn10,00").
enum class Arrotondamento { Nessuno, Centesimi, CinqueCent, DieciCent, CinquantaCent, Unita, CinqueEuro, DieciEuro };

// The recompute a window asks for: the texts of its three percentage fields
// and the ticked rule.
struct Ricalcolo {
  std::array<QString, 3> sconti;
  Arrotondamento regola = Arrotondamento::Centesimi;
};

// A percentage field's text read from its first character: an optional
// sign, digits, a point as decimal separator; the reading stops at the
// first other character; an empty or unreadable text gives 0.
double percentuale_listino(const QString& testo);

// Applies one rounding rule to `prezzo`: on its absolute value, read as the
// decimal number of its 15 significant digits, keeping its sign (-12.38
// under "nnnnn,n5" gives -12.40). A price that is not finite or of 10^15 or
// more comes back as it is.
double arrotonda_prezzo(double prezzo, Arrotondamento regola);

// The three percentages in turn (p + p * s / 100), then the rule.
double ricalcola_prezzo(double prezzo, const Ricalcolo& r);

// AGGLIST: recomputes list `n` of every article that passes `filtro`
// (category "**********" included), in one registration: each article is
// locked with the bounded wait, read again under the lock and rewritten with
// only element n changed. Asks nothing. A list number outside 1..50 writes
// nothing. A new price that is not finite or beyond 999,999,999 either way
// refuses the run naming the article ("Il prezzo del listino <n>
// dell'articolo <codice> è fuori dai limiti (da -999.999.999 a
// 999.999.999): nessun prezzo è stato variato").
// A failed read or write (reported, archive 14, position 1823) or a lock not
// granted undoes the whole run and says so; false then, the prices as they
// were.
[[nodiscard]] bool aggiorna_listino(int n, const FiltroArticoli& filtro, const Ricalcolo& r);

// COPIALIS: list `s` copied onto list `t` in every article, or the two
// swapped (`scambia`), in one registration as aggiorna_listino (position
// 1824). A list number outside 1..50 writes nothing; a copied price outside
// its range refuses the run as aggiorna_listino does; false after a failure,
// the prices as they were.
[[nodiscard]] bool copia_listino(int s, int t, bool scambia);

enum class EsitoVariazione { Variato, ArticoloMancante, Rifiutato, Fallito };

// VARLIST: sets element `n` of the article's price lists to `prezzo` under
// the article's lock (bounded wait), in one registration. A list number
// outside 1..50 is refused (Rifiutato, nothing shown); a price beyond
// 999,999,999 either way or not finite is refused naming the article as
// aggiorna_listino does (Rifiutato, nothing written); an article archive 14 no longer holds writes nothing and says
// "L'articolo <codice> non è registrato: il prezzo non è stato variato"; a
// failed read or write is reported (archive 14, position 1822) and leaves
// the price as it was.
[[nodiscard]] EsitoVariazione varia_prezzo(const QString& codice, int n, double prezzo);

// --- The list prints ---------------------------------------------------------

struct RichiestaListino {
  int listino = 1;
  FiltroArticoli filtro;
  bool alternativa = false;      // "Alternativa": the additional description
  bool per_descrizione = false;  // "Per descrizione": key 4, else code order
  bool solo_positivi = false;    // "Solo se prezzo >0" (STALIST)
  std::optional<Ricalcolo> ricalcolo;  // CALCLIST: the recompute applied
};

struct RigaListino {
  QString codice, descrizione;
  double prezzo = 0;
};

// Reads the lines of a list print: every article (code order, or key 4 when
// per_descrizione) that passes the filters and is not of the category
// "**********", with the chosen description and the price of the list (as
// stored, or recomputed; only those above 0 with solo_positivi). A list
// number outside 1..50 gives none, reading nothing. Opens and closes archive
// 14; a failed open or read is reported (operation 5, archive 14, position
// 2209) and gives none. Writes nothing.
[[nodiscard]] std::optional<std::vector<RigaListino>> leggi_listino(const RichiestaListino& q);

// The title line of STALIST: "Data: " date, 8 blanks, "LISTINO PREZZI:" and
// the four field texts as typed.
QString titolo_stampa_listino(const QString& data, const QString& listino, const QString& categoria,
                              const QString& libero1, const QString& libero2);
// The title line of CALCLIST: "Data: " date, 7 blanks, 15 - L/2 more blanks
// (halves to the even number) and the heading text of L characters (at most
// 30 used).
QString titolo_listino_calcolato(const QString& data, const QString& intestazione);

// One article line: code in 14, description in 31 (cut when longer), the
// price in 14 in the format of `decimali` (2..5), whole when wider.
QString riga_stampa_listino(const RigaListino& r, int decimali);

// Prints the lines on `r` (opened here): on every page the 65-macron rule,
// the title, the company of dataz_lettura, the rule and the 59-character
// header; the page test after each line; the closing rule.
void stampa_listino_prezzi(const std::vector<RigaListino>& righe, const QString& titolo, int decimali,
                           bool anteprima, int orientamento, stampa::Report& r);

}  // namespace tarvo
