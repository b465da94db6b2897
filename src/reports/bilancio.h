// The balance sheet: the balances of the patrimonial accounts (assets and
// liabilities) and of the income-statement accounts (costs and revenues),
// from the balances stored in the chart of accounts or from the journal's
// lines between two dates; the walk of each section with its group headings
// and closing lines; the print and the spreadsheet that render that walk.
#pragma once

#include <QHash>
#include <QString>
#include <vector>

#include "core/base/valuta.h"

namespace tarvo {

class FoglioDati;

// One entry: an account (or the customers' and suppliers' totals "00005"
// and "00006") with its balance, debit minus credit.
struct VoceBilancio {
  QString codice;      // 5-digit account code
  QString gerarchico;  // mastro, conto and sottoconto codes, the order key
  Valuta saldo;
};

// Puts the entries in chart order: ascending hierarchical code, compared
// character by character (a prefix is the smaller), entries with an empty
// code last; entries with equal codes keep their order.
void ordina_voci_bilancio(std::vector<VoceBilancio>& voci);

// One half with its totals: the sum of the positive balances (assets or
// costs), the sum of the negative ones made positive (liabilities or
// revenues) and their difference.
struct MetaBilancio {
  std::vector<VoceBilancio> voci;
  Valuta totale_dare;
  Valuta totale_avere;
  double differenza = 0;
};

// What the walk needs of an account: its name and its conto.
struct ContoBilancio {
  QString nome;
  QString conto;
};

struct Bilancio {
  MetaBilancio patrimoniale;
  MetaBilancio economico;
  QHash<QString, ContoBilancio> conti;  // every account of the chart by code
  // False when the chart or the journal could not be read whole: then the
  // balance sheet is empty, and nothing of it is to be printed.
  bool intero = true;
};

enum class FonteBilancio { PianoConti, Movimenti };

// The customers' and suppliers' entries.
inline const QString CONTO_CLIENTI = QStringLiteral("00005");
inline const QString CONTO_FORNITORI = QStringLiteral("00006");

// Computes both halves, in chart order. The patrimonial half holds the
// sub-accounts (kind "s") of nature "p", plus "00005" with the balances of
// every customer (kind "c") and "00006" with those of every supplier and agent
// (kinds "f" and "ag"), so that the two halves balance; the income statement
// holds the sub-accounts of nature "e". Balances are summed in the currency
// type. From the chart: each account's stored final balance, whatever the
// dates. From the journal: the lines registered from `dal` to `al`
// ("yyyymmdd") in the working year, read as one range of key 1 (archive 8 on
// a handle of its own, a failed open reported: operation 2, archive 8,
// position 27) and summed per account; lines of accounts the chart does not
// hold are left out. Entries are found by hash, without limit on their
// number. Reads archive 1 (han_pc) once; writes nothing. A read that fails
// is reported (read, archive 1 position 1043, archive 8 position 1042) and
// gives an empty balance sheet that is not `intero`.
[[nodiscard]] Bilancio calcola_bilancio(FonteBilancio fonte, const QString& dal, const QString& al);

// The sections and the lines of their walk.
enum class SezioneBilancio { Attivita, Passivita, Costi, Ricavi };

struct RigaBilancio {
  enum class Tipo { Gruppo, Conto, Regola, Utile, Perdita, Pareggio };
  Tipo tipo = Tipo::Conto;
  QString nome;      // the conto's name (Gruppo) or the account's (Conto)
  Valuta importo;    // shown made positive; the closing amounts
};

// The walk of one section: each entry with a balance of the section's sign
// (positive for assets and costs, negative for liabilities and revenues,
// shown made positive), in order, preceded by the name of its conto whenever
// the conto changes (an entry that is a conto's own total, "00005" or
// "00006", gets no heading of itself); then the short rule and the closing
// lines: "Totale a pareggio", after "Perdita d'esercizio" (assets, revenues)
// or "Utile d'esercizio" (liabilities, costs) and a rule where the half
// shows a loss or a profit on that side.
std::vector<RigaBilancio> sezione_bilancio(const Bilancio& b, SezioneBilancio s);

struct RichiestaBilancio {
  FonteBilancio fonte = FonteBilancio::PianoConti;
  QString dalla_data, alla_data;  // the texts of the date fields, "dd/mm/yyyy"
  QString data_stampa;            // "dd/mm/yyyy"
  bool intestazione_completa = false;  // address, city and VAT number
  bool numera_fogli = false;           // sheet numbers in place of "Pag."
  double primo_foglio = 1;
  bool foglio_con_anno = false;        // the sheet number as year/number
  bool anteprima = false;
  int orientamento = 0;
};

// Prints the balance sheet on the report surface: the four sections, each
// from a new page with the heading block (rule of 95 macrons, title with the
// print date, period and page or sheet, company line, the full heading when
// asked, rule, blank, section title), a line per group heading and per
// account (name in 30, amount "####,###,##0.00" in 15), a page break after an
// account line that takes the count above stampa_righe_pagina, and the
// closing lines after a rule of 45 (their amount blank when 0). Uses the
// company of dataz_lettura and anno_lavoro. The window shows the preview
// after it.
void stampa_bilancio(const RichiestaBilancio& r, const Bilancio& b);

// Writes the balance sheet into `foglio` from its first row: the heading
// rows, "SITUAZIONE PATRIMONIALE", "ATTIVITA'" and the assets, "PASSIVITA'"
// and the liabilities, "PROFITTI E PERDITE", "COSTI" and the costs,
// "RICAVI" and the revenues, names in column 1 and amounts as numbers in
// column 2, a medium top border above every rule, the number format
// "#.##0,00" over the two columns, the widths fitted and cell (1, 1) active.
void bilancio_su_foglio(const RichiestaBilancio& r, const Bilancio& b, FoglioDati& foglio);

}  // namespace tarvo
