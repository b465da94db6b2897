// The journal lines that the document windows once wrote with the document
// number in five digits ("00006"), brought once to the six digits every
// other registration writes ("000006"): the open-item key of such an
// invoice then is the key its collections, part payments and credit notes
// build, and the statement and the carrying of open items see one item.
#pragma once

#include <QString>
#include <cstdint>

#include "core/record/contabilita.h"

namespace tarvo {

// The open-item key of a number in five digits (account, date "yyyymmdd"
// and number: 18 digits) with the number in six; any other key as it is.
QString chiave_partita_sei_cifre(const QString& chiave);

// Whether `r` is a line of an invoice ("fv") or credit note ("cv") stored
// with its document number in five digits.
bool riga_numero_cinque_cifre(const RecMovContabili& r);
// Such a line with the number in six digits, and its open-item key and
// journal key likewise; every other field as it is.
RecMovContabili riga_numero_sei_cifre(const RecMovContabili& r);

struct EsitoAllineamento {
  bool riuscito = false;
  int64_t righe = 0;          // lines rewritten
  int64_t registrazioni = 0;  // the registrations they belong to
};

// Once per company and year (the record CONTATORE_ALLINEAMENTO_PARTITE of
// archive 4, open in han_pr, remembers it; when it is there nothing is read
// or written): under the journal lock, walks the year's journal whole and
// rewrites every line riga_numero_cinque_cifre finds with
// riga_numero_sei_cifre, in one registration together with the mark. A lock
// not granted, a failed read or write is reported and leaves the journal and
// the mark as they were, so the next opening tries again.
[[nodiscard]] EsitoAllineamento allinea_numeri_documenti();

// What the user is told after lines were rewritten.
QString testo_allineamento(const EsitoAllineamento& e);

}  // namespace tarvo
