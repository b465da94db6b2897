// Posting of a journal movement to the running totals of its account and of
// the account's two parents in the chart of accounts (archive 1, open while
// a company is chosen).
#pragma once

namespace tarvo {

// Posts importo_dare and importo_avere to conto_movimento, then to its mastro
// and its conto (both taken from the account as read before the update):
// each record is locked, read, raised, its balance recomputed, rewritten,
// flushed and unlocked before the next. A parent code that is empty or names
// a record already posted in this call (a mastro is its own mastro, a conto
// its own conto) is passed over, so no amount counts twice on one record.
// Totals are summed in cents (each amount rounded to the cent), so a total
// always equals the sum of its lines; a total, or the balance, that would
// leave LIMITI_TOTALE_CONTO (or an amount that is not finite) is refused with
// IMPORTO_ERRATO, reported at the rewrite's position, and undoes the posting.
// Everything runs in one transaction: when the account cannot be read
// nothing is posted; a parent that cannot be read is reported and passed
// over; a failed rewrite, a failed commit or a lock not granted in time
// undoes the whole posting. Reads and rewrites are reported (archive 1,
// positions 10/11, 13/14, 16/17). stato_archivio: 0 when all went through,
// else the status that stopped or undid it (a parent passed over leaves it 0).
// pc_lettura and pc_scrittura hold the last record posted.
void aggiorna_saldi_conto();

// Sets saldo_finale of pc_lettura to progressivo_dare + saldo_iniziale -
// progressivo_avere, summed in cents; writes nothing. NaN when a total is
// not finite or the balance does not fit.
void calcola_saldo_conto();

}  // namespace tarvo
