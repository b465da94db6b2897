// The revision of an issued document: the document found by its type and
// number and shown, reading only, then one registration that undoes what the
// stored document posted and posts the revised one in its place, rewriting
// the same record.
#pragma once

#include <QString>

#include "core/record/documento.h"
#include "documents/modello_documento.h"
#include "documents/registrazione_documento.h"

namespace tarvo::documenti {

// The document the revision holds: its registration key and the record as
// it was read.
struct DocumentoCaricato {
  QString chiave_doc_caricato;
  RecDocumento record;
  bool caricato() const { return !chiave_doc_caricato.isEmpty(); }
};

enum class EsitoRevisione {
  Caricato,
  NonTrovato,   // no document of the type with that number (or 0, or a summary invoice): beep
  Seguito,      // its chain holds a later document: told
  RateSaldate,  // an instalment is already collected: told
  Illeggibile,  // the document, its party, its instalments or a line's movement could not be
                // read: told, nothing loaded
};

// Finds the document of type `tipo` with number `numero` in archive 12 (the
// type's own slot; for the accompanying invoice only tipo_fattura 1) and
// fills `m` with it: rows 1..100, party (with its destinations), date,
// destination, cash discount, withholding, transport data, totals. Refuses
// a document whose chain goes on (an offer with a confirmation, DDT or
// invoice; a confirmation with a DDT or invoice; a DDT with an invoice or the
// summary mark; a supplier order with a goods receipt) with "Non è possibile
// revisionare il documento selezionato" (48, "Errore"), and an invoice or
// credit note with a collected instalment. Tells, once per line, an article
// line whose movement is missing (not for the credit note); a movement that
// cannot be read is told and loads nothing. Writes nothing.
[[nodiscard]] EsitoRevisione carica_revisione(ModelloDocumento& m, int tipo, double numero, DocumentoCaricato& out);

// Registers the revised document of `m` in place of `c`: the checks of the
// issue (number checks aside); then, with the journal lock for invoices and
// credit notes, one registration that reads the stored record again
// (changed or gone since it was loaded: "La registrazione è stata modificata
// o eliminata da un'altra postazione.", nothing written), undoes its
// movements, commitments or ordered quantities, its journal registration,
// VAT rows and instalments (a collected one refuses), posts the window's
// document as the issue does and rewrites the record under the same key with
// the chain's numbers and dates and the fields the window does not set.
// Any failure rolls everything back and leaves the model as it was. On
// success the model is emptied (keeping the cash discount) and the answer
// holds the key, number and transport texts.
[[nodiscard]] EsitoRegistrazione registra_revisione(ModelloDocumento& m, DocumentoCaricato& c);

}  // namespace tarvo::documenti
