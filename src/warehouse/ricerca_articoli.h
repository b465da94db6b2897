// The article pick-lists behind the code fields: by description (F5,
// "ricercam") and by code (F6, "ricercam2"), and the configurable search
// (F7, "ricercam7") with its settings files "ricm.dat" and "ricm2.dat"; and
// the settings file "dati2.dat" of the article list.
//
// Hand-over: the caller puts the field's text into testo_ricerca and empties
// the field; the list sets scelta_ricerca to the chosen code, or "" after Esc
// or the close box; the caller puts scelta_ricerca into the field and checks
// the code as if typed.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace tarvo {

// One row of the F5 and F6 lists.
struct RigaArticolo {
  QString testo;   // as shown: description padded to 31 then code (F5); code padded to 14 then description (F6)
  QString codice;  // the code a choice hands back
};

// Fills the F5 list (per_descrizione) or the F6 list from testo_ricerca:
// the article at the typed text, when there is one, then the N articles
// after it in description or code order (N = RecParametri.
// max_descrizioni_ricerca of the live parameters, 30 when not positive).
// Empties scelta_ricerca. Opens and closes archive 14; the positioning of
// the description key is reported (operation 5, archive 14, position 1165).
std::vector<RigaArticolo> riempi_lista_articoli(bool per_descrizione);

// The code a row hands back: characters 32 to 44 (F5) or 1 to 13 (F6) of
// its text, without blanks at both ends.
QString codice_da_riga(const QString& testo, bool per_descrizione);

// The wildcard match of the configurable search, both sides as given: "*"
// any run, "?" one character, "#" one digit, "[..]" one of a set ("[!..]"
// one outside it). A pattern with a "[" that no "]" closes fits nothing.
bool corrisponde_ricerca(const QString& testo, const QString& modello);

// The settings of the configurable search.
struct ImpostazioniRicerca {
  // Search in: code, description, additional description, category, free 1, free 2.
  std::array<bool, 6> campi{true, true, true, true, true, true};
  // Columns 2..14 shown (Checkx(1)..Checkx(13)).
  std::array<bool, 13> colonne{true, false, false, false, false, false, true, false, false, true, true, true, true};
  // Price lists of columns 8, 9 and 10.
  std::array<int, 3> listini{1, 2, 3};
};

// Reads "ricm.dat" and "ricm2.dat" of dir_dati into `imp` over the starting
// values; a missing file or an unreadable item leaves the value it would
// set. A file there that could not be read leaves every starting value and
// answers the message naming it (empty when read): settings not read are
// never written back over it.
[[nodiscard]] QString leggi_impostazioni_ricerca(ImpostazioniRicerca& imp);
// Writes both files anew: "ricm.dat" one line of six digits, "ricm2.dat"
// thirteen digits then the three list numbers, one line each, every line
// ended by CR LF. Each is written whole (scrivi_file_intero): one that
// fails keeps its earlier file. The message of the first failure
// (testo_scrittura_fallita), empty when both were written.
QString scrivi_impostazioni_ricerca(const ImpostazioniRicerca& imp);

// The 15 cells of the rows the configurable search finds for `testo`:
// every article whose ticked fields hold the text (upper case, blanks at
// both ends removed, "*" before and after), in code order; prices by the
// list numbers and the price decimals, quantities "###,##0.00". An empty
// text finds nothing. Opens and closes archive 14.
std::vector<std::array<QString, 15>> cerca_articoli(const QString& testo, const ImpostazioniRicerca& imp);

// The format of a price by RecParametri.decimali_prezzo: 2 or less two
// decimals, up to 5; `raggruppato` "###,###,##0.00" else "#####0.00".
QString formato_prezzo(int decimali, bool raggruppato = true);

// The settings of the article list: the order (1 by code, 2 by description)
// and the price list.
struct ImpostazioniElenco {
  int ordine = 2;
  int listino = 1;
};
// Reads "dati2.dat" into `imp` over the starting values (items of a
// comma-separated file, quotes allowed); an unreadable item leaves its
// value. A file there that could not be read answers its message, as above.
[[nodiscard]] QString leggi_impostazioni_elenco(ImpostazioniElenco& imp);
// Writes "dati2.dat" whole: the order, then the list, one line each, CR LF.
// The message of a failure as above, empty when written.
QString scrivi_impostazioni_elenco(const ImpostazioniElenco& imp);

}  // namespace tarvo
