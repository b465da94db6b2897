// The follow-up document: a confirmation, DDT or invoice made from a quote,
// a DDT or accompanying invoice from a confirmation, a deferred invoice from
// a DDT, a goods receipt from a supplier order, written into the chain
// record of its source with the postings of its type.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "core/record/documento.h"
#include "documents/blocco_trasporto.h"
#include "printing/documenti/codici_campo.h"

namespace tarvo::documenti {

// The source options (Option1 index) and the target options (Option2 index).
constexpr int ORIGINE_OFFERTA = 1, ORIGINE_CONFERMA = 2, ORIGINE_DDT = 5, ORIGINE_ORDINE_FORNITORE = 6;
constexpr int DEST_CONFERMA = 1, DEST_DDT = 4, DEST_FATTURA_DIFFERITA = 5, DEST_FATTURA_ACCOMPAGNATORIA = 6,
              DEST_BOLLA_CARICO = 7;

// The slot of a source option (1, 2, 4, 10), 0 for another index.
int tipo_origine(int opzione);
// The target options a source option enables, in order.
std::vector<int> destinazioni_origine(int opzione);
// The slot a target option writes (2, 4, 6, 6, 11), its number counter
// ("co", "bv", "fv1", "fv1", "bc") and print code ("co", "bv", "fv", "fa",
// "bc"); 0 or empty for another index.
int slot_destinazione(int opzione);
QString contatore_successivo(int opzione);
QString codice_stampa_successivo(int opzione);
// True for the two invoice targets.
bool destinazione_fattura(int opzione);

// Whether the chain already followed the source of that option: a quote
// when slot 2, 4 or 6 holds a number, a confirmation when 4 or 6, a DDT when
// 6 (also "riep."), a supplier order when 11.
bool origine_seguita(const RecDocumento& d, int opzione_origine);
// Whether the chain already holds what the target would follow: slot 2, 4
// or 6 for a confirmation, 4 or 6 for a DDT, 6 for the invoices, 11 for the
// goods receipt.
bool destinazione_seguita(const RecDocumento& d, int opzione_destinazione);

// The source as the window loaded it.
struct OrigineCaricata {
  QString chiave_catena;
  RecDocumento record;
  QByteArray stato;   // the record as read, to tell a change since
  QString data;       // the source slot's date, "dd/mm/yyyy"
  QString parte;      // the first 23 characters of the party's name
};

enum class EsitoCaricamento { Vuoto, NonTrovato, Seguito, ParteMancante, Illeggibile, Caricato };

// Loads the source of option `opzione` numbered `numero`: Vuoto for 0;
// NonTrovato, with a beep and no message, when no chain holds it; Seguito
// ("Documento successivo già emesso") and ParteMancante ("Non è stato
// trovato il cliente/forn. corrispondente nel piano dei conti") with a beep,
// 48, "Errore"; Illeggibile when the chain or its party could not be read
// (told under its archive). Caricato fills `o`. Opens and closes archive 12; writes
// nothing.
EsitoCaricamento carica_origine(int opzione, int32_t numero, OrigineCaricata& o);

// The same from the chain record under registration key `chiave` (a
// document chosen in a list), with the same rules; a chain without a number
// in the source slot is not found.
EsitoCaricamento carica_origine_per_chiave(int opzione, const QString& chiave, OrigineCaricata& o);

// The number proposed for a target: the first one from its counter + 1
// that its numbering group (and, for the invoices, the sales VAT register)
// does not hold. 0, no number, when the counter could not be read (reported
// once, operation 5, archive 4, position 1474), an archive did not open or
// a look-up of the group failed (told there). Writes nothing.
[[nodiscard]] int32_t proponi_numero_successivo(int opzione_destinazione);

// Whether `numero` is free in the target's numbering group (and, for the
// invoices, in the sales VAT register by document number). Advisory: reads
// without lock, writes nothing; a failed read counts as taken.
[[nodiscard]] bool numero_successivo_libero(int opzione_destinazione, int32_t numero);

struct RichiestaSuccessivo {
  int opzione_origine = ORIGINE_DDT;
  int32_t numero_origine = 0;
  int opzione_destinazione = 0;  // the target ticked (enabled and selected); 0 none
  int64_t numero = 0;            // Text2
  QString data;                  // text3, "dd/mm/yyyy"
  BloccoTrasporto trasporto;
  OrigineCaricata origine;       // as loaded
};

enum class CampoSuccessivo { Nessuno, Numero, Data, NumeroOrigine, DataTrasporto };

struct EsitoSuccessivo {
  bool registrato = false;
  CampoSuccessivo fuoco = CampoSuccessivo::Nessuno;
  int32_t numero = 0;             // the number registered
  QString chiave;                 // chiave_catena, for the print
  QString codice_stampa_successivo;  // of the target
  QString numero_registrazione;   // journal entry of an invoice
  Trasporto trasporto;            // the print's transport texts
};

// Registers the follow-up. Refuses, writing nothing, at the first failing
// check: a number above 99999 (beep, focus to the number), the date
// (controlla_data_esercizio), the transport date (data_trasporto_valida),
// no target ("Non è stato scelto il
// documento"), a number 0 ("Non è stato inserito il numero del documento"),
// for invoices a missing revenue sub-account, a source gone or changed since
// it was loaded, for invoices a source with zero taxable total ("Il
// documento precedente ha per importo totale zero"), a chain that already
// holds the target ("Non è possibile emettere il documento selezionato").
// Then, under the documents lock (and the journal lock for invoices), in one
// registration: the number checked again over its group (and the sales
// register for invoices); a number taken asks (36, "Tarvo") and No writes
// nothing, Yes takes the first free one after it; the target's postings
// (committed quantities, stock movements, commitments and orders released,
// due dates, journal and VAT rows); the chain rewritten with the target
// slot, the transport block, the note, the movement keys, the journal
// number and, for the accompanying invoice, invoice type 1; the counter
// raised only upward. Any failure is reported or told at its step and
// leaves every archive as it was. Sets chiave_documento and
// numero_doc_immagine on success.
[[nodiscard]] EsitoSuccessivo registra_successivo(const RichiestaSuccessivo& r);

}  // namespace tarvo::documenti
