// The chart of accounts print (STPC): every account with its opening
// balance, running debit and credit and final balance, in alphabetical order
// or in chart order (patrimonial mastri first, then the economic ones), on
// the report surface.
#pragma once

#include <QString>

namespace tarvo {

namespace stampa {
class Superficie;
}

struct OpzioniStampaPiano {
  bool alfabetico = false;  // "Alfabetico"; otherwise "Per mastro"
  bool clienti = false;     // include customers
  bool fornitori = false;   // include suppliers
  bool anteprima = false;   // hold the document for the preview
};

// The account line of the order chosen: name block (31 characters in
// alphabetical order, "*" before a mastro; 32 in chart order, indented by
// level), then the four amounts as "####,###,##0.00" right-aligned in 16, 15,
// 15 and 16 characters. An amount wider than its column is printed whole and
// pushes the rest of the line to the right.
QString riga_conto_piano(bool alfabetico, const QString& tipo, const QString& nome, double saldo_iniziale,
                         double progressivo_dare, double progressivo_avere, double saldo_finale);

// Prints the chart of accounts read through han_pc (kept open by the company
// choice; not opened or closed here) on the surface, with the print settings
// in force, today's date from the clock and the company name of
// dataz_lettura. The heading block (rule, date and page, company, rule,
// column header) opens every page; a page breaks after the record that takes
// the line count past stampa_righe_pagina; the report ends with the rule and
// the document is ended. A read that fails is reported (read, archive 1,
// position 2451) and ends the print there: false. The caller shows the
// preview (concludi_report) when it was chosen, or says the print stopped.
[[nodiscard]] bool stampa_piano_conti(const OpzioniStampaPiano& o, stampa::Superficie& s);

}  // namespace tarvo
