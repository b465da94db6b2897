// Posting of a journal movement to the running totals of its account and of
// the account's two parents in the chart of accounts (archive 1, open while
// a company is chosen).
#pragma once

#include <QString>
#include <vector>

#include "core/base/valuta.h"
#include "platform/recman/vmx.h"

namespace tarvo {

// The postings of one registration, collected per account: every line adds
// its debit and credit, and posta() moves each chart record it reaches (the
// accounts and their two parents) once, whatever the number of lines.
class SaldiRegistrazione {
 public:
  // Adds a line's debit and credit (each rounded to the cent) on account
  // `conto`; nothing is read or written until posta(). Refuses nothing: an
  // amount that is not finite makes posta() refuse.
  void aggiungi(const QString& conto, double dare, double avere);
  bool vuoto() const { return conti_.empty(); }

  // Posts what was added, inside the registration the caller has begun on
  // han_pc, as aggiorna_saldi_conto does for one line: each account's record
  // is locked and read (positions 10/11), then each parent it names before
  // the update (mastro 13/14, conto 16/17, passed over when empty or already
  // posted for that account); a record reached by several lines or levels is
  // read, raised by the sum of what reaches it and rewritten once, then
  // unlocked. An account that cannot be read, a lock not granted in time, a
  // total out of LIMITI_TOTALE_CONTO (IMPORTO_ERRATO) or a failed rewrite
  // stops it, reported at its position, with every lock it took released:
  // the caller rolls back; so does a parent whose read fails. A parent the
  // chart does not hold is reported and passed over. Leaves the collection
  // empty, pc_lettura and pc_scrittura holding the last record rewritten;
  // returns the status (also in stato_archivio).
  [[nodiscard]] vmx::Status posta();

 private:
  struct Conto {
    QString codice;
    Valuta dare, avere;
  };
  std::vector<Conto> conti_;  // in the order the lines first named them
};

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
// nothing is posted; a parent the chart does not hold is reported and
// passed over; a parent whose read fails, a failed rewrite, a failed commit
// or a lock not granted in time undoes the whole posting. Reads and
// rewrites are reported (archive 1, positions 10/11, 13/14, 16/17). stato_archivio: 0 when all went through,
// else the status that stopped or undid it (a parent passed over leaves it 0).
// pc_lettura and pc_scrittura hold the last record posted.
void aggiorna_saldi_conto();

// Sets saldo_finale of pc_lettura to progressivo_dare + saldo_iniziale -
// progressivo_avere, summed in cents; writes nothing. NaN when a total is
// not finite or the balance does not fit.
void calcola_saldo_conto();

}  // namespace tarvo
