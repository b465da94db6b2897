// Part payments: the collection of part of one open instalment of a
// customer (MCIFAC) or the payment of part of one of a supplier (MCPFAC).
// Stored as a collection or payment of one row, so the journal review
// reopens it in the same revision window; the instalment stays open with the
// residue and the due date the window shows.
#pragma once

#include <QString>

#include "collections/incasso_fattura.h"

namespace tarvo {

// What the part-payment window hands to the registration: the header as a
// collection's (its rows unused), the chosen instalment and the residue.
struct Acconto {
  Incasso testata;
  QString riga_scelta;  // the chosen line of the open-instalment list; empty when none
  double residuo = 0;   // what stays open on the instalment
  bool residuo_digitato = false;  // the user typed the residue (else the window kept it at instalment - amount)
  QString scadenza;     // the residue's due date, "dd/mm/yyyy"
};

// The residue and due date proposed when the instalment of list line `riga`
// is chosen with `importo` typed: the instalment's amount as stored now less
// `importo`, and its due date "dd/mm/yyyy". False (nothing proposed) when
// the instalment cannot be read.
bool proponi_residuo(TipoIncasso t, const QString& riga, double importo, double& residuo, QString& scadenza);

// Registers the part payment `a`. The checks first, each refusal with a beep
// and its message (style 48) and nothing written; collections: the document
// date (an empty one takes the registration date, written back into `a`) not
// after the registration date (an empty one takes the registration date,
// written back into `a`), the party given, an instalment chosen, the
// amount given and not 0, the amount not negative, a residue above 0, the
// counter-account given; payments check the counter-account before the
// chosen instalment and the residue. Then, against the instalment as stored
// now: the amount not above it ("L'IMPORTO SUPERA L'IMPORTO DELLA RATA") and,
// unless the user typed it, the residue equal to instalment - amount ("IL
// RESIDUO NON CORRISPONDE ALLA RATA MENO L'IMPORTO"), and not of a
// deferred-VAT invoice not yet collected, which is collected whole in its
// own window (controlla_acconto_differita). Before all of them the
// dates and amounts of controlla_ingresso_incasso, which also rounds the
// amount and the residue to the cent (an amount below a cent is no amount).
// Then the residue's due date must be a
// valid date (the date check's own message), the party of the kind's kinds
// and the counter-account a sottoconto. Then one registration: the
// counter-account line and the party line (the open-item key of the chosen
// invoice) for the amount, one kept grid row, and the chosen instalment
// rewritten with the residue, the due date and the key that follows it,
// naming the part payment and what it took off (TracciaRata). An instalment
// no longer there or no longer open (another station) refuses the whole
// registration ("La rata scelta è stata saldata o eliminata da un'altra
// postazione: l'acconto non è stato registrato."). Any failure is reported
// at its position and leaves nothing written. After the commit it
// remembers the counter-account and the description, and tells the
// instalment when the next year's ledger still holds it open
// (avvisa_rate_riportate).
[[nodiscard]] EsitoIncasso registra_acconto(TipoIncasso t, Acconto& a);

}  // namespace tarvo
