// The document record built from the model, and the registration key under
// which a new document is stored.
#pragma once

#include <QString>
#include <cstdint>

#include "core/record/documento.h"
#include "platform/recman/vmx.h"
#include "documents/modello_documento.h"

namespace tarvo::documenti {

// The record of a new document from the model: the type's number (five
// digits) and date ("yyyymmdd") slots, the others empty; invoice type 1 for
// the accompanying invoice; the party's account code `conto`; the non-empty
// rows packed from line 1 with their movement keys; all 25 VAT slots; the
// totals, transport data (carrier only when "Vettore" is chosen), note line,
// destination, withholding (only when ticked), the internal unload's total in
// importo_ricevuto, register "1", field 28 six blanks. The journal number is
// kept only for invoices and credit notes. Every other field starts at zero
// or empty. Reads and writes nothing. It is the record the windows'
// registradocumentoxx stores: under a new key on issue, over the stored one
// on revision (riscrivi_documento).
RecDocumento assembla_documento(const ModelloDocumento& m, const QString& conto);

// The next free registration key of archive 12, inside the caller's
// registration (archives 4 and 12 open and named, counter "xx" locked): the
// counter "xx" is raised and written back once per key tried, and a key that
// a document already holds takes the next. Sets chiave_documento. Refuses,
// reported and answering "", when the counter cannot be read or written
// (counter positions 1210, 1211) or a key cannot be looked up (archive 12,
// position 1213): a key is never taken as free on a failed read.
QString nuova_chiave_documento();

// The chain whose slot `slot` (1..12) holds `numero` (1..99999), found by
// that slot's key on the five-digit number text, with its registration key
// in `chiave`. A slot or number outside those ranges is NON_TROVATO with
// nothing opened or read. Archive 12 is opened and closed around the read
// when it is not open already; `aperto` false: it did not open (the open
// reported it) and the answer is NON_TROVATO. Reports nothing else. It is
// the look-up by number of the cancellation (leggi_documento_numero), of
// the revision (cerca_documento_numero) and of the follow-up's source, both
// when the window loads it and when the registration checks it again
// (rileggi_documento_origine).
vmx::Status leggi_documento_numero(int slot, int32_t numero, RecDocumento& d, QString& chiave, bool& aperto);

}  // namespace tarvo::documenti
