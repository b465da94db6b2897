// The VAT balances of record "1" of "si" written one slot at a time: last
// year's credit (slot 13), the balance the position and the settlement carry
// into January and the first quarter, and the result of a period (slots
// 1 .. 12) that a definitive settlement or the change of a balance stores.
#pragma once

#include <cstdint>

namespace tarvo::iva {

// Stores `valore` (0 or more a credit, negative a debit) into slot `slot`
// (1 .. 12 the periods, 13 last year's credit) of record "1": opens "si",
// takes the lock of the record (a change of another station is not
// overwritten with old balances), reads it (reported as read, archive 11,
// `pos_lettura`) and rewrites it with every other slot as read, in one
// registration (reported as write, archive 11, `pos_scrittura`); then
// unlocks and closes "si". Refuses, writing nothing, when the lock is not
// granted (blocca_record tells the user) or the read fails: the record is
// never rewritten from a failed read; and, before opening anything, a value
// that is not a number within the field's range (LIMITI_OTTO_CIFRE),
// reported as "IMPORTO NON VALIDO O FUORI DAI LIMITI" (write, archive 11,
// `pos_scrittura`). True when the value was stored.
[[nodiscard]] bool registra_saldo_iva(int slot, double valore, int16_t pos_lettura, int16_t pos_scrittura);

// Last year's credit (positive a credit of the firm) into slot 13 (positions
// 1613 and 1614), refused as above when out of range.
[[nodiscard]] bool registra_credito_anno_precedente(double credito);

}  // namespace tarvo::iva
