// The stock movements of a period: the paged print "MOVIMENTI DI MAGAZZINO"
// (STAMOVM) and the rows of the spreadsheet (STAMOVM2). Both read the
// movements first, then print or fill.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "accounts/campo_conto.h"
#include "warehouse/stampe_magazzino.h"

namespace tarvo {

class FoglioDati;
namespace stampa {
class Report;
}

// The party field of the movement windows by the movement type chosen ("ca",
// "sc", "rc", "rf", "sg"; "" every type): its caption ("Fornitore:",
// "Cliente:", "Cliente/Forn.:", "Cliente/Forn.." for "sg"), its completion
// (customers for "sc" and "rc", suppliers for "ca" and "rf", both otherwise;
// agents never; reading on while names begin with the typed text, a
// proposed tail replaced) and the kinds a name it holds may be ("c"; "f" or
// "ag"; "c", "f" or "ag"). Read nothing.
QString etichetta_parte_movimenti(const QString& causale);
VarianteCampo variante_parte_movimenti(const QString& causale);
bool parte_movimenti_accettata(const QString& causale, const QString& tipo_conto);

// What a run lists.
struct FiltroMovimenti {
  QString causale;               // "ca", "sc", "rc", "rf", "sg"; "" every type
  QString dal, al;               // "yyyymmdd", both included
  QString articolo;              // the article code, letter case aside; "" every article
  std::optional<QString> conto;  // the party's account code; none: every party
  FiltroArticoli articoli;       // the spreadsheet's category and free fields
};

// One listed movement with what the report shows of its party and article.
struct MovimentoElencato {
  QString causale, data, numero_documento, codice_articolo;
  double quantita = 0, valore = 0;
  QString nome_parte;  // empty without a party or when the chart lacks it
  QString descrizione, categoria, libero1, libero2;  // empty when the article is missing
};

// Reads the movements of archive 15 on the date key from the first of
// `f.dal` (included) to the last of `f.al`, and keeps, in that order, those of
// the type, article and party asked whose article is not of the category
// "**********" and passes the article filters; a movement whose article is
// missing has empty article fields and is filtered as such. Reads the party
// by code (archive 1, han_pc, open) and the article by code, once each.
// Opens and closes archives 15 and 14 (their open procedures report a failed
// open); a read that fails other than at the end or a missing record is
// reported (operation 5: archive 15 position 2201, archive 14 position 2202,
// archive 1 position 2203) and gives none. Writes nothing.
[[nodiscard]] std::optional<std::vector<MovimentoElencato>> leggi_movimenti_periodo(const FiltroMovimenti& f);

// The 94-character column header and one movement's line of the print.
QString intestazione_stampa_movimenti();
QString riga_stampa_movimento(const MovimentoElencato& m);

// Prints the movements read as the report "MOVIMENTI DI MAGAZZINO" on `r`
// (opened here with the preview choice and orientation given): on every
// page the 95-macron rule, "Data: " `data_stampa` and the title with the
// page number, the company of dataz_lettura, the rule and the header; one
// line per movement with the page test after it; then the rule, "Totale
// quantità:" and "Totale valore:  " each in 15 (the sums of the figures as
// printed, to the cent) and the rule.
void stampa_movimenti(const std::vector<MovimentoElencato>& movimenti, const QString& data_stampa, bool anteprima,
                      int orientamento, stampa::Report& r);

// Fills `foglio` with the movements read: the eleven headers in row 2, one
// movement a row from row 3 (the document number as its leading number, 0
// when it has none), then row 2's font "ARIAL" 10 bold over columns 1 to 12,
// "#.##0,00" over rows 1 to last + 1 and columns 4 to 12, the widths of
// columns 1 to 12 fitted to rows 1 to last and cell (1, 1) active.
void foglio_movimenti(const std::vector<MovimentoElencato>& movimenti, FoglioDati& foglio);

// The number a document number begins with ("12A" -> 12), leading blanks
// aside; 0 when it begins with no digit.
double numero_documento_foglio(const QString& numero);

}  // namespace tarvo
