// Last year's VAT credit: slot 13 of record "1" of the VAT balances ("si"),
// the balance the position and the settlement carry into January and the
// first quarter.
#pragma once

namespace tarvo::iva {

// Stores `credito` (positive a credit of the firm) as last year's credit:
// opens "si", takes the lock of record "1" (a settlement of another station
// is not overwritten with old balances), reads it (reported as read, archive
// 11, position 1613) and rewrites it with slots 1 .. 12 as read and the
// credit in slot 13, in one registration (reported as write, archive 11,
// position 1614); then unlocks and closes "si". Refuses, writing nothing,
// when the lock is not granted (blocca_record tells the user) or the read
// fails: the record is never rewritten from a failed read. True when the
// credit was stored.
bool registra_credito_anno_precedente(double credito);

}  // namespace tarvo::iva
