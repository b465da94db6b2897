// The printed due-date list: the open instalments of one ledger due within a
// range of dates, with page heads, a closing rule and the total, as text
// lines for the report surface.
#pragma once

#include <QString>

#include "core/servizi/piano_scadenze.h"

namespace tarvo {

// Where the report's lines go: the report surface in the program, a
// recording in the tests.
class RigheStampa {
 public:
  virtual ~RigheStampa() = default;
  virtual void riga(const QString& testo) = 0;
  virtual void nuova_pagina() = 0;
};

struct RichiestaScadenzario {
  Scadenzario scadenzario = Scadenzario::ClientiRd;
  QString dalla_data;    // "yyyymmdd"
  QString alla_data;     // "yyyymmdd"
  QString data_stampa;   // "dd/mm/yyyy"
  QString azienda;       // the company line
  int righe_pagina = 0;  // stampa_righe_pagina
};

// Composes the list: a page head of five lines (rule, heading with the
// title and the page number, company, rule, column header), one row per
// open instalment due from the first to the last date (every instalment of
// the bank-receipt ledger), a new page whenever the rows would pass
// righe_pagina - 4 on a page, then the rule and "Totale importo: " with the
// sum. The supplier rows after the first read end with the payment type.
// Opens and closes the ledger; a read status other than 0 ends the list.
void componi_scadenzario(RigheStampa& out, const RichiestaScadenzario& r);

}  // namespace tarvo
