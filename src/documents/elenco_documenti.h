// The issued documents of one type, all or dated within a range: one grid
// row per document with its number, date, party, totals and transport data,
// and the copy of the grid into the spreadsheet.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "core/base/valuta.h"
#include "core/record/documento.h"

namespace tarvo {
class FoglioDati;
}

namespace tarvo::documenti {

// The type options of the list (the option's index, its caption and the
// chain slot it lists), in the order the window tests them.
struct TipoElenco {
  int opzione;
  const char* testo;
  int slot;
};
extern const std::array<TipoElenco, 9> TIPI_ELENCO;

constexpr int COLONNE_ELENCO = 10;
using RigaElenco = std::array<QString, COLONNE_ELENCO>;

// The ten headings of the grid, and each column's width in twips and
// whether its cells are right-aligned.
const RigaElenco& intestazioni_elenco();
int larghezza_colonna_elenco(int colonna);
bool colonna_elenco_a_destra(int colonna);

// The document total of a chain: the 25 VAT slots' taxable amounts plus
// their taxes (the taxes left out when flag_iva_unica is 1), summed in
// Valuta; the withholding is not taken off.
Valuta totale_documento_elenco(const RecDocumento& d);

// The ten cells of the chain's row in the list of `slot`: the number without
// leading zeros (of its last five characters for slots 6, 9 and 12), the
// date "dd/mm/yyyy", the party's name and town as given, the goods total and
// the document total "###,###,##0.00", the transport date (empty when none
// is stored), the carrier, the packages (empty for 0) and the gross weight
// with one decimal (empty for 0). A value wider than its column is whole.
RigaElenco riga_elenco(const RecDocumento& d, int slot, const QString& ragione_sociale, const QString& citta);

// Whether a chain goes into the list of `slot`: its slot-k number is filled
// (and is not "riep." for slot 6) and, unless `tutti`, its slot-k date lies
// within chiave_dalla_data..chiave_alla_data ("yyyymmdd", both bounds
// included, compared as text).
bool in_elenco(const RecDocumento& d, int slot, bool tutti, const QString& chiave_dalla_data,
               const QString& chiave_alla_data);

// The rows of the list of `slot` in the order of the slot's numbers, with
// the party read from the chart (empty name and town when the account is
// missing). Reads archive 12 (opened and closed here, a failed open
// reported by its procedure) to the end of the index; a read that fails,
// of a document or of its party, is told (read, archive 12 or 1, 1291), then
// "Stampa interrotta: ...", and gives no row. Writes nothing.
std::vector<RigaElenco> elenco_documenti(int slot, bool tutti, const QString& chiave_dalla_data,
                                         const QString& chiave_alla_data);

// What "OK" does with the date fields when "Dalla data:" is ticked: an
// untouched from-date takes `oggi`; the from-date is checked for the working
// year (the check beeps and tells); an empty to-date takes the from-date and
// is checked alike. Returns 0 when both are valid, with the range bounds in
// `chiave_dalla_data` and `chiave_alla_data`; 2 when the from-date was
// refused, 3 when the to-date was (the number of the field the focus goes
// back to). The texts
// are the fields' texts as they are to show afterwards.
int date_elenco(QString& dal, QString& al, const QString& oggi, QString& chiave_dalla_data, QString& chiave_alla_data);

// A grid text as the number it shows ("1.234,50" -> 1234.5); false for a
// text that is no number (a heading, an empty cell).
bool numero_cella_elenco(const QString& testo, double& valore);

// Copies the grid (headings and rows) into the sheet from its first cell:
// the amount columns 5 and 6 and the quantity columns 9 and 10 as numbers
// where their text is one, with the formats "#.##0,00", "#.##0" and
// "#.##0,0", every other cell as text; columns fitted, the first cell
// selected.
void elenco_su_foglio(const std::vector<RigaElenco>& righe, FoglioDati& foglio);

}  // namespace tarvo::documenti
