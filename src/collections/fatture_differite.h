// A sales invoice with deferred VAT seen from the ordinary collection, its
// revision and the part payment. Its VAT becomes due when the invoice is
// collected, and its own collection window records that: the whole invoice
// collected and its VAT moved from "00025" to the sales VAT account. These
// windows move no VAT, so they refuse such an invoice while it is not
// collected; it is collected once, in its own window, and in one year only:
// none of them collects it again, in that year or another.
#pragma once

#include <QString>
#include <vector>

#include "collections/incasso_fattura.h"

namespace tarvo {

// The caption of the window that collects a deferred-VAT invoice.
QString finestra_incasso_differita();

// Refuses a collection of customer `codice_parte` (payments pass) that would
// collect a deferred-VAT invoice of that customer not yet collected, or one
// its own collection already collected, in this year or in another (the
// deferred-VAT archive is the company's, one for every year; the carried
// copy of its instalment collected again, the customer would be credited
// twice): an instalment it settles (those of `aperte`, the customer's open
// instalments as read, whose keys are in `da_saldare`) of such an invoice
// (its register, number and date), or a row with an amount above 0 whose
// invoice number and date are such an invoice's while no instalment of the
// customer with that number and date, settled or open, belongs to another
// register. The refusal beeps and shows, naming the invoice and the
// deferred-VAT collection window by its caption, "La fattura n. … del … ha
// l'Iva ad esigibilità differita e non è ancora incassata: …" or, collected,
// testo_differita_incassata with the year of its collection (48, "Errore"),
// the focus on the row. A read that fails is told (deferred-VAT archive or
// ledger, at its position) and refuses as well. True when nothing stops the
// collection; an archive of deferred-VAT invoices that was never made holds
// none.
[[nodiscard]] bool controlla_fatture_differite(TipoIncasso t, const Incasso& m, const QString& codice_parte,
                                               const std::vector<VoceScadenza>& aperte,
                                               const std::vector<QString>& da_saldare, EsitoIncasso& esito);

// The same for the instalment `rata` a part payment reduces: a deferred-VAT
// invoice is collected whole, never in part.
[[nodiscard]] bool controlla_acconto_differita(TipoIncasso t, const VoceScadenza& rata, EsitoIncasso& esito);

// The refusal of invoice `numero` of `data` ("dd/mm/yyyy") that the
// deferred-VAT collection of year `anno` already collected.
QString testo_differita_incassata(const QString& numero, const QString& data, const QString& anno);

}  // namespace tarvo
