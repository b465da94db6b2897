// The six statistics of what was sold and bought in a date range, read
// from the stock movements: by article (STVXART, STAQXART), by customer or
// supplier (STVXclix, STAQXFOR) and totalled per article (STAXCLI,
// STAXper). Each run reads everything first, then prints.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarvo {

namespace stampa {
class Report;
}

enum class StatisticaMovimenti {
  VendutoArticolo,         // STVXART
  AcquistatoArticolo,      // STAQXART
  VendutoCliente,          // STVXclix
  AcquistatoFornitore,     // STAQXFOR
  VendutoArticoliCliente,  // STAXCLI
  VendutoPeriodo,          // STAXper
};

// True for the four purchase-free sales statistics' types "sc" / "rc",
// false for the purchases' "ca" / "rf".
bool statistica_di_vendita(StatisticaMovimenti s);

// What a run reads.
struct RichiestaStatistica {
  StatisticaMovimenti tipo = StatisticaMovimenti::VendutoArticolo;
  QString dal, al;   // "yyyymmdd", both included; a from after the to reads nothing
  QString articolo;  // by article: the article's code, exactly
  QString conto;     // by customer or supplier, STAXCLI: the account code
};

// One printed line: a movement (by article, by party) or an article's
// totals (STAXCLI, STAXper).
struct RigaStatistica {
  QString data;                 // "yyyymmdd" of the movement; empty for totals
  QString codice, descrizione;  // the article (by party, totals)
  QString nome, citta;          // the movement's party (by article); empty when the chart lacks it
  double quantita = 0, valore = 0;  // a return negated
};

struct RisultatoStatistica {
  std::vector<RigaStatistica> righe;
  QStringList mancanti;  // totals: article codes of movements that archive 14 lacks, left out
};

// Reads the movements of archive 15 on the date key from the first of
// `q.dal` to the last of `q.al` and keeps those of the statistic's two types
// (the second negated) of the article or the account asked. By article each
// line carries the party's name and city (archive 1 by code, open); by
// party, the article's description (archive 14; a missing article keeps its
// code with an empty description); totals are summed per article in the
// currency type and listed in code order, an article left out when both
// figures are 0 or its category is "**********"; a movement whose article
// archive 14 lacks is left out and named in `mancanti`. Opens and closes
// archives 15 and 14; a failed open or read is reported (operation 5:
// archive 15 position 2210, archive 14 position 2211, archive 1 position
// 2212) and gives none. Writes nothing.
[[nodiscard]] std::optional<RisultatoStatistica> leggi_statistica(const RichiestaStatistica& q);

// What the heading block shows beside the lines.
struct TestataStatistica {
  QString data_stampa;                // today, "dd/mm/yyyy"
  QString codice, descrizione;        // by article: the article
  QString nome;                       // by party, STAXCLI: the party's name
  QString dal, al;                    // STAXCLI, STAXper: the texts of the date fields
};

// The heading lines, the column header, the rule length and one body line
// of statistic `s`.
QStringList testata_statistica(StatisticaMovimenti s, const TestataStatistica& t);
int regola_statistica(StatisticaMovimenti s);
QString riga_statistica(StatisticaMovimenti s, const RigaStatistica& r);

// Prints the lines on `r` (opened here): on every page the rule, the two
// heading lines, the rule and the column header; the page test after each
// line; then the rule, "Totale quantità:" and "Totale valore:  " in 15 (the
// sums of the figures as printed, to the cent) and the rule.
void stampa_statistica(StatisticaMovimenti s, const TestataStatistica& t, const std::vector<RigaStatistica>& righe,
                       bool anteprima, int orientamento, stampa::Report& r);

// Names, with a beep, the article codes a run left out, as the rebuild of
// the article totals does; nothing when there are none.
void avvisa_articoli_mancanti(const QStringList& codici);

}  // namespace tarvo
