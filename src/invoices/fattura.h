// An invoice or credit note as the form holds it, the fields a check can
// send the user back to, and the outcome of a confirmation.
#pragma once

#include <QString>

#include "invoices/griglia.h"

namespace tarvo::fatture {

struct DatiFattura {
  QString data_registrazione;  // "dd/mm/yyyy"
  QString registro;            // VAT register "1".."9"
  QString numero_documento;
  QString data_documento;      // "dd/mm/yyyy", empty or the bare mask
  QString descrizione;
  QString protocollo;          // purchases: number within the register
  QString parte;               // supplier's or customer's name
  QString totale_testo;        // the total as shown (empty when nothing is there)
  double totale = 0;
  QString pagamento;           // payment condition chosen (new purchase and sales invoices)
  QString rif_numero;          // credit notes: number and date of the credited invoice
  QString rif_data;
  bool scadenzario = true;     // revision: generate the due dates again
  Griglia righe;
};

// The field a refusal puts the focus on.
enum class Campo : int8_t {
  Nessuno,
  DataRegistrazione,
  Registro,
  NumeroDocumento,
  DataDocumento,
  Protocollo,
  Parte,
  Totale,
  Pagamento,
  RifNumero,
  RifData,
  Contropartita,
  Imponibile,
  CodiceIva,
};

struct Esito {
  bool registrata = false;
  Campo campo = Campo::Nessuno;  // focus after a refusal (Nessuno: unchanged)
  int riga = -1;                 // grid row of a row field
  QString numero_registrazione;  // the new registration's number
};

}  // namespace tarvo::fatture
