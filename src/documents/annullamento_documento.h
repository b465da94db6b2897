// The cancellation of one document of a chain: its postings undone (article
// totals and stock movements, journal lines, sales VAT rows, customer
// instalments), its slot emptied, the chain deleted when no document is
// left in it; a summary invoice gives its DDTs back.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "core/record/documento.h"

namespace tarvo::documenti {

// The type options (Option1 index) of the cancellation window.
constexpr int ANN_OFFERTA = 1, ANN_CONFERMA = 2, ANN_DDT = 4, ANN_BOLLA_RESO = 5, ANN_FATTURA = 8,
              ANN_NOTA_CREDITO = 9, ANN_ORDINE_FORNITORE = 10, ANN_BOLLA_CARICO = 11, ANN_SCARICO = 12;

// The number slot of an option (1, 2, 4, 7, 6, 9, 10, 11, 12; 0 for
// another index) and the caption of its party ("Fornitore" for the return
// note, the supplier order and the goods receipt, "Cliente" otherwise).
int slot_annullamento(int opzione);
QString etichetta_parte_annullamento(int opzione);

// The document a look-up found.
struct DocumentoDaAnnullare {
  int opzione = 0;
  int32_t numero = 0;
  QString chiave;      // the chain's registration key
  RecDocumento record;
  QByteArray stato;    // the record as read
  QString parte;       // the party's name
};

enum class EsitoRicercaAnnullamento { Vuoto, NonTrovato, ParteMancante, Illeggibile, Trovato };

// Looks the number up in the option's slot: Vuoto for 0; NonTrovato with a
// beep; ParteMancante ("Il nominativo non risulta registrato nel piano dei
// conti", 48, "Errore", with a beep) when the party is not in the chart,
// except for an internal unload, which is found without a party;
// Illeggibile when the document or its party could not be read (told under
// its archive). Fills `d` when found. Writes nothing.
EsitoRicercaAnnullamento cerca_da_annullare(int opzione, int32_t numero, DocumentoDaAnnullare& d);

// Whether the chain's later documents forbid cancelling the option's one: a
// quote with slot 2, 4 or 6 filled, a confirmation with 4 or 6, a DDT with
// 6, a supplier order with 11.
bool annullamento_rifiutato(const RecDocumento& d, int opzione);

enum class EsitoAnnullamento { Annullato, Rifiutato, NonConfermato, Fallito };

// Cancels the document `trovato` that the last successful look-up found,
// when it is the one of the option and number on screen (otherwise a beep,
// Rifiutato; so is a number 0). Refuses with "Non è possibile annullare il
// documento selezionato" when later documents follow it, and with "Il
// documento ha rate già saldate nello scadenzario: la registrazione non può
// essere modificata né eliminata." when one of its instalments is
// collected. Asks "Annullare il documento?" (292). A missing stock movement
// is told ("Non è stato trovato il movimento di magazzino corrispondente",
// except for a credit note's line) before anything is written, and that line
// is left; a movement or an article that cannot be read, there or in the
// registration, is told and refuses the whole annulment (Fallito). Then in one registration: the chain read again (changed
// meanwhile: told, nothing written); the article lines undone by the type's
// rule (confirmation: committed quantity; supplier order: ordered
// quantity; movements annulled, an unload giving back the confirmation's
// commitment and a load the order's quantity); for invoices and credit
// notes the journal registration undone, the VAT rows and the instalments
// of both customer ledgers deleted, an accompanying invoice's unloads
// annulled; the slot emptied (both invoice slots and the invoice type for
// invoices and credit notes), the chain deleted when all twelve slots are
// empty; a summary invoice's DDTs released. Any failure is reported at its
// step and leaves every archive as it was. No counter changes.
[[nodiscard]] EsitoAnnullamento annulla_documento(int opzione, int32_t numero, const DocumentoDaAnnullare& trovato);

}  // namespace tarvo::documenti
