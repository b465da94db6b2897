// The postings of a sales invoice made from documents already registered (a
// follow-up invoice of a chain, a summary invoice): the customer's due
// dates, the journal entry of three lines and one row of the sales VAT
// register per VAT slot with a taxable amount.
#pragma once

#include <QString>
#include <array>

#include "core/base/valuta.h"

namespace tarvo::documenti {

// The invoice as its postings take it.
struct FatturaDaPostare {
  QString nome_cliente;   // the customer's name in the chart
  QString conto_cliente;  // its code
  QString condizione;     // its payment condition; empty: no due dates
  QString numero5;        // "00012"
  QString data;           // "dd/mm/yyyy"
  std::array<QString, 25> codice;
  std::array<Valuta, 25> aliquota{}, imponibile{}, imposta{};
};

// Writes the postings inside the caller's registration (the caller has
// archive 5 open, holds the journal lock and has begun its
// vmx::Registrazione): the due dates of the customer's condition on the
// invoice total (none without a condition; a condition no longer stored is
// told there and makes none), the journal entry "fv" "Fattura vendita" with
// the customer's debit of the total, the credit of the taxable total to the
// revenue sub-account (when not zero) and of the VAT total to "00012" (when
// not zero), each line posted to its account and its parents and carrying
// the number in six digits (the open-item key a collection builds), and one row
// of the sales VAT register per slot whose taxable amount is not zero,
// under counter "iv" locked. Returns the registration number of the journal
// entry; empty after a failure, which is reported at its step and leaves
// the caller to roll back.
QString posta_fattura_vendita(const FatturaDaPostare& f);

}  // namespace tarvo::documenti
