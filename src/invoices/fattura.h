// An invoice or credit note as the form hands it over, its dates and numbers
// already read from the typed texts, the fields a check can send the user
// back to, and the outcome of a confirmation.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

#include "invoices/griglia.h"

namespace tarvo::fatture {

// A null date or a number 0 is a field with nothing typed.
struct DatiFattura {
  QDate data_registrazione;
  int32_t registro = 0;          // VAT register 1..9
  int32_t numero_documento = 0;
  QDate data_documento;          // null: the registration date
  QString descrizione;
  int32_t protocollo = 0;        // purchases: number within the register
  QString parte;                 // supplier's or customer's name
  double totale = 0;
  QString pagamento;             // payment condition chosen in "Pagamento:" (a new purchase invoice)
  int32_t rif_numero = 0;        // credit notes: number and date of the credited invoice
  QDate rif_data;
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
