// The reprint of a stored document: its look-up by type and number with the
// print code, the transport block loaded from it, and the transport block
// and note line written back into it before it is printed again.
#pragma once

#include <QString>
#include <array>

#include "core/record/documento.h"
#include "documents/blocco_trasporto.h"
#include "printing/documenti/stampa_documento.h"

namespace tarvo::documenti {

// A type option of the reprint: the control's name, its caption, the
// number slot, the print code, whether ticking it enables the transport
// fields, and the reason it puts into them (none when empty).
struct TipoRistampa {
  const char* controllo;
  const char* testo;
  int slot;
  const char* codice_stampa;
  bool trasporto;
  const char* causale;
};

// The reprint's nine types in the order of their options; "Fattura
// vendita" (slot 6) is the one ticked when the window opens.
const std::array<TipoRistampa, 9>& tipi_ristampa();

// The document to print again, as the look-up found it.
struct DocumentoRistampa {
  QString chiave;          // the chain's registration key
  QString codice_stampa;   // the type's, "fa" for a chain holding an accompanying invoice
  bool trasporto = false;  // the chain holds an accompanying invoice: transport fields enabled
  RecDocumento record;
};

// Looks `numero` ("00000") up in the type's slot: false, with nothing shown,
// when no chain holds it. Opens and closes archive 12; writes nothing.
[[nodiscard]] bool cerca_ristampa(const TipoRistampa& tipo, const QString& numero, DocumentoRistampa& r);

// The transport block from the chain record, every field also when its
// stored value is empty: carrier choice 1..3 and port 1..2 when stored so
// (other values keep the block's), the texts, packages and weights, the date
// "dd/mm/yyyy" (empty when its number is 0), the time and the note line.
void carica_trasporto_ristampa(const RecDocumento& d, BloccoTrasporto& b);

// Writes the transport block and the note line into the chain stored under
// `chiave_ristampa`, read again here, in one registration (the block goes
// into the record as raccogli_trasporto puts it: the reprint's
// ristdoc_trasporto); every other field stays as stored. A failure (the chain gone included) is reported (operation 4,
// archive 12, position 1411) and leaves the chain as it was.
[[nodiscard]] bool ristdoc_registra(const QString& chiave_ristampa, const BloccoTrasporto& b);

// The print of a chain chosen in the suspended-documents list, ready for the
// printing engine and not printed: the print code of the list's kind
// (`codice_stampa`: "of", "co", "bv", "or"; "fa" for a chain holding an
// accompanying invoice), the key, the layout choice skipped for a chain in
// another currency, no preview, the transport texts as stored (carriage and
// transport by only when stored as one of their choices, the carrier only
// for "Vettore", the date "dd/mm/yyyy"). False when the chain is not there.
// Opens and closes archive 12; writes nothing.
[[nodiscard]] bool richiesta_ristampa_sospeso(const QString& codice_stampa, const QString& chiave, RichiestaStampa& s);

}  // namespace tarvo::documenti
