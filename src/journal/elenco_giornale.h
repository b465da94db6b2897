// The journal lists of the review, the view and the single-line deletion:
// the lines of a period in journal order (key 12), a blank separator before
// each change of registration number, each line with its account's name.
#pragma once

#include <QString>
#include <vector>

#include "core/record/contabilita.h"

namespace tarvo {

// One row of a journal list: a separator, or a line with its primary key and
// the name and code of its account as the chart read them (empty when the
// account is not in the chart).
struct RigaElencoGiornale {
  bool separatore = false;
  RecMovContabili riga{};
  QString chiave{};     // the line's primary key, eight digits
  QString nome_conto{};
  QString codice_conto{};  // the key the chart read returned
};

// Filter of a listing.
struct FiltroGiornale {
  QString da;              // start date "yyyymmdd"
  QString a;               // end date "yyyymmdd"; empty: up to the end of the journal
  QString tipo = "tt";     // kind code, "tt" every kind
  int massimo = 10000;     // line rows at most (separators do not count)
  int16_t posizione_conto = 0;  // when not 0, a failed account read is reported (operation 5, archive 1)
};

// Lists archive 8 from the first line dated `da` on key 12, one forward pass
// that stops after the end date, at the end of the archive, or after
// `massimo` line rows; a read that fails is reported (read, archive 8,
// position 29772) and gives no row, never part of the list. Opens and closes the archive on a
// handle of its own; reads each listed line's account from han_pc (a failed
// read leaves the name empty and is reported only when the filter gives a
// position). Writes nothing.
std::vector<RigaElencoGiornale> elenca_giornale(const FiltroGiornale& filtro);

// The fixed-width text of a line row of the review and of the deletion
// list: "dd/mm", the document number (6), the document date, 27 characters
// of description, 30 of account name, debit and credit "0.00" in 12 each (blank
// when 0), 13 blanks, then `coda` (the registration number, or the line
// key). A text column that would not fit is cut to its width; an amount is
// always shown whole, one of a billion or more taking its extra characters
// from the end of the account name; so `coda` always starts at character
// 119. An empty document date stays 10 blanks wide.
// Every "&" is doubled. A separator gives " ".
QString testo_riga_giornale(const RigaElencoGiornale& r, const QString& coda);

// The kind codes of the nine options of the journal windows, in order
// ("tt", "fv", "fa", "ca", "cv", "if", "pf", "co", "mg").
const std::vector<QString>& tipi_opzioni_giornale();

}  // namespace tarvo
