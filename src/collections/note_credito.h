// The open credit notes of a customer or supplier after a settlement: an
// open instalment with a negative amount in the kind's ledger, which the
// user may remove right after a collection (customers, SCADNC2) or a payment
// (suppliers, SCADNC1).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "collections/incasso_fattura.h"

namespace tarvo {

// The party's open instalments with an amount below 0, in ascending due
// date. Opens and closes the ledger; a failed open is reported by the open
// procedure and gives none.
std::vector<VoceScadenza> elenco_note_credito(TipoIncasso t, const QString& codice_parte);

// One line of the credit-note list: the number in 6, two blanks, the invoice
// date, a blank, the amount in 14, ten blanks, then the primary key as the
// last eight characters.
QString riga_nota_credito(TipoIncasso t, const VoceScadenza& v);

// Removes the instalments `chiavi` from the kind's ledger in one
// registration. A key no longer there (removed meanwhile elsewhere) is
// passed over. Any other failure leaves every instalment in place and says
// "L'operazione non è stata effettuata" (style 48, "Errore") with a beep;
// returns false then. stato_archivio holds the outcome.
[[nodiscard]] bool elimina_note_credito(TipoIncasso t, const QStringList& chiavi);

}  // namespace tarvo
