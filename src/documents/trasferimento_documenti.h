// The transfer of the documents still pending at the end of the previous
// year (quotes, order confirmations, supplier orders that no later document
// followed) into the documents of the working year, once per year.
#pragma once

#include <QString>

#include "core/record/documento.h"

namespace tarvo::documenti {

// The three kinds copied, in the order they are copied.
enum class SospesoAnnoPrecedente { Offerta, Conferma, OrdineFornitore };

// Whether the previous year's chain is copied by the kind: a quote with
// slots 2, 4 and 6 empty; a confirmation with 4 and 6 empty; a supplier
// order with 11 empty; never a hidden chain.
bool da_trasferire(const RecDocumento& d, SospesoAnnoPrecedente tipo);

enum class EsitoTrasferimentoDocumenti {
  Trasferiti,
  AnnoPrecedenteAssente,  // "Archivi anno precedente non presenti"
  GiaEffettuato,          // "Operazione già effettuata"
  Fallito,                // reported, nothing copied, flag unset
};

struct RisultatoTrasferimentoDocumenti {
  EsitoTrasferimentoDocumenti esito = EsitoTrasferimentoDocumenti::Fallito;
  int offerte = 0, conferme = 0, ordini = 0;  // chains copied of each kind
};

// Refuses without the previous year's archives (a previous year that is there
// and does not open is told with its file and reason: Fallito) and when the
// working year's flag trasferimento_documenti is already "n". Otherwise, under
// the lock of counter "xx" and in one registration: for each ticked kind, in
// the order quotes, confirmations, supplier orders, every previous-year chain
// of the kind (da_trasferire), in the order of its slot's numbers, is stored
// whole in the working year under the next free registration key; then the flag
// becomes "n" (also with no kind ticked). The previous year is only read. A
// failure (an archive that does not open, a read, the counter, a write) is
// reported at its position, then "Operazione non effettuata": nothing is copied
// and the flag stays unset.
RisultatoTrasferimentoDocumenti trasferisci_documenti_sospesi(bool offerte, bool conferme, bool ordini);

}  // namespace tarvo::documenti
