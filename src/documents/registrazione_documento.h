// The registration of an issued document ("&Registra" of the document
// window): the checks, the number under the documents lock, the warehouse
// postings, for invoices and credit notes the due dates, the journal and the
// sales VAT register, the document record and the type's counter, all in one
// registration.
#pragma once

#include <QString>
#include <cstdint>

#include "documents/modello_documento.h"
#include "printing/documenti/codici_campo.h"

namespace tarvo::documenti {

// The field a refused check sends the focus to: on the tab "Documento",
// or the transport date on the tab "Dati spedizione".
enum class CampoDocumento { Nessuno, Data, DataRiferimento, Numero, Parte, NumeroRiferimento, DataTrasporto };

struct EsitoRegistrazione {
  bool registrato = false;
  CampoDocumento fuoco = CampoDocumento::Nessuno;
  QString chiave;                // the stored document's registration key, for "&Stampa"
  int32_t numero = 0;            // the number registered (shown in the number field)
  QString numero_registrazione;  // the journal registration of an invoice or credit note
  Trasporto trasporto;           // the transport texts for the print
};

// The counter of a document type's numbers: "of", "co", "bv" (DDT and
// return note), "fv1" (invoice and credit note), "or", "bc", "co1"; empty
// for another type. The revision window calls it chiave_contatore.
QString contatore_documento(int tipo);

// The transport texts a print of the document takes; all empty for the
// credit note, the goods receipt and the internal unload.
Trasporto testi_trasporto(const ModelloDocumento& m);

// The checks of registra_documento, in its order and with its texts (the
// number is not looked up in the archives): true when they all pass; a
// refusal is told and its field left in e.fuoco. Writes nothing.
[[nodiscard]] bool controlla_documento(ModelloDocumento& m, EsitoRegistrazione& e);

// The postings of the document of `m` inside the caller's open registration
// (archives 14, 15 and 5 open, the journal lock held for invoices and credit
// notes): the rows' stock movements or committed and ordered quantities, and
// for invoices and credit notes the due dates, journal lines and VAT rows, as
// registra_documento posts them (a credit note refused, told, while the
// parameters could not be read). `conto` and `provincia` are the party's.
// Sets the rows' movement keys and the journal number; false at the first
// failure, reported where it happened.
[[nodiscard]] bool posta_documento(ModelloDocumento& m, const QString& conto, const QString& provincia);

// Registers the document of `m`. Refuses, writing nothing, at the first
// failing check (revenue sub-account of invoices and credit notes, party
// name in the chart, dates (a transport date, when there is one, of the
// working year as its field takes it), the row rules, number, party, credit-note
// reference, a credit note while the parameters could not be read
// (parametri_in_uso), at least one code, an invoice total not zero), each told with
// its message and focus. Then, with the documents lock (counter "xx") and
// for invoices and credit notes the journal lock taken (bounded waits), in
// one registration: the number checked again over its numbering group (and
// the sales register for invoices and credit notes); a number taken asks
// whether to take the next free one (No: nothing written; Yes: the number
// becomes the first free one, never past 99999); the rows' stock movements
// or committed and ordered quantities; the invoice's due dates, journal and
// VAT rows, or the credit note's journal, VAT rows and (by parameter) due
// dates; the record under a new key; the type's counter raised to the number.
// Any failure is reported at its step and leaves every archive as it was, the
// model's rows untouched. On success the model is emptied for the next
// document and the answer holds the key, number, journal number and the
// transport texts; numero_doc_immagine and chiave_documento are set.
[[nodiscard]] EsitoRegistrazione registra_documento(ModelloDocumento& m);

}  // namespace tarvo::documenti
