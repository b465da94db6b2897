// A registered collection or payment opened for its revision (MCIF2,
// MCPF2): what the revision window shows, read without changing anything;
// its registration again under a new number and its deletion, each one
// registration that first undoes it: the journal lines reversed on three
// levels and deleted, its kept grid rows deleted, and what it did to the
// instalments given back as they say it (TracciaRata): each one it settled
// open again, a part payment's amount back on the instalment it reduced, or
// open again as a new instalment of the same invoice when that one was
// settled since. Instalments that name no registration (stored before they
// kept that) are matched as before by invoice, date and amount, never
// taking one that names another registration.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "collections/incasso_fattura.h"
#include "core/base/valuta.h"
#include "core/record/scadenze.h"

namespace tarvo {

struct IncassoRegistrato {
  QString numero;                // registration number
  QString data_registrazione;    // "yyyymmdd", as stored
  QString codice_parte;          // account of the party line; empty when there is none
  std::vector<QString> chiavi;   // primary keys of its journal lines, as read
  Incasso campi;                 // the fields as the window shows them
  // What it did to the ledger, as its first line keeps it; none for a
  // registration stored before that was kept.
  std::optional<RateRegistrazione> rate;
};

// Reads registration `numero` as the revision window shows it: dates,
// document number (leading zeros dropped, "000000" empty), description and
// counter-account from its first line, the amount from the first line's
// cash side, the party from the second line, the rows from its kept grid
// rows in the order they were written, every one (a row without an invoice
// number too: what is stored again is what the window shows, in place of
// the whole registration), amount and discount texts taken as values.
// A failed read of the lines, of the kept rows or of an account is
// reported at the kind's position and gives false, stato_archivio holding
// its status: a registration that cannot be read whole is not shown for
// revision. Changes nothing. False too, with stato_archivio NON_TROVATO,
// when no line carries the number.
[[nodiscard]] bool carica_incasso(TipoIncasso t, const QString& numero, IncassoRegistrato& out);

// The imbalance message: the difference in thousandths of a euro, with a
// point, a blank in front, no zero before the point and no trailing zeros
// (0.01 -> " .01"); empty when the difference is below a thousandth.
QString testo_sbilancio(Valuta differenza);

// Registers the revised collection `m` in place of `vecchio`. The checks
// first, each refusal with a beep and its message (style 48) and nothing
// written: the document date (the bare mask takes the registration date,
// written back into `m`); the party, the amount, the counter-account, a
// discount without amount; the rows' sum against the amount ("SBILANCIO");
// no negative row; the party and counter-account in the chart with their
// kinds; no row of a deferred-VAT invoice not yet collected
// (controlla_fatture_differite); the party's open instalments read whole.
// Where a row's invoice number and date name open instalments of two
// invoices once `vecchio` is undone (the same number in two registers),
// the invoice it settles is chosen as a new collection chooses it
// (scegli_fatture), a row that names the invoice it settled before kept to
// it; none chosen registers nothing. Then one registration: `vecchio`
// undone (refused with a message when another station changed or deleted
// it meanwhile), the collection written under the next number, and for
// each row with an amount above 0 the open instalment of the party with its
// invoice number and date settled on the registration date (the one the
// same row settled before when it is still named; refused when the row
// with its discount is less than the instalment, but a row that was a part
// payment takes its amount off it again), each naming the new number. Any
// failure is reported and leaves everything as it was. A part payment
// stored before the instalments kept what it did, whose invoice has
// instalments none of which can take its amount back, is undone all the
// same and the user told that the ledger is not brought up to date
// ("Nessuna rata aperta della fattura … può riprendere l'importo
// dell'acconto (…): …"). Once registered, the instalments of the party it
// settled or reduced that the next year's ledger still holds open are told
// (avvisa_rate_riportate).
[[nodiscard]] EsitoIncasso revisiona_incasso(TipoIncasso t, const IncassoRegistrato& vecchio, Incasso& m);

// "Elimina": asks "Eliminare la registrazione?" (No the default); on Yes
// undoes `vecchio` in one registration, as the revision does (the same
// message for a part payment whose amount no instalment can take back).
// True when it was deleted.
[[nodiscard]] bool elimina_incasso(TipoIncasso t, const IncassoRegistrato& vecchio);

}  // namespace tarvo
