// The printed due-date list: the open instalments of one ledger due within a
// range of dates, with page heads, a closing rule and the total, printed as
// a line report on the report surface.
#pragma once

#include <QString>

#include "core/servizi/piano_scadenze.h"

namespace tarvo {

struct RichiestaScadenzario {
  Scadenzario scadenzario = Scadenzario::ClientiRd;
  QString dalla_data;    // "yyyymmdd"
  QString alla_data;     // "yyyymmdd"
  QString data_stampa;   // "dd/mm/yyyy"
  QString azienda;       // the company line
  bool anteprima = false;
  int orientamento = 0;
};

// Prints the list on the report surface: a page head of five lines (rule of
// 85 macrons, heading with the title and the page number, company, rule,
// column header), one row per open instalment due from the first to the
// last date (every instalment of the bank-receipt ledger), a new page after
// the rule whenever the rows pass stampa_righe_pagina - 4 on a page, then
// the rule and "Totale importo: " with the sum. The supplier rows after the
// first read end with the payment type. Opens and closes the ledger; a read
// that fails is reported (read, the ledger's archive, position 29776) and
// ends the list there, without the total: false. The window shows the
// preview after it, or says the print stopped.
[[nodiscard]] bool stampa_scadenzario(const RichiestaScadenzario& r);

}  // namespace tarvo
