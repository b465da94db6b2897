// The article code column of the document grid, from the moment a code
// field gets the focus to the moment it loses it, and the two small boxes of
// the totals (withholding, cash discount).
#pragma once

#include <QString>

#include "core/record/magazzino.h"
#include "documents/modello_documento.h"
#include "warehouse/registrazione_movimenti.h"

namespace tarvo::documenti {

// Where the focus goes after a code field was left.
enum class Fuoco { Resta, Codice, Descrizione, Quantita };

// What the window shows after a code field was left.
struct EsitoCodice {
  QString codice;             // the text the code field shows now
  bool trovato = false;       // an article was found (codice_letto; false: articolo_mancante)
  bool giacenze = false;      // the stock labels show esistenza and disponibilita
  double esistenza = 0, disponibilita = 0;
  Fuoco fuoco = Fuoco::Resta;
  int riga_fuoco = 0;         // the grid row (1..15) that takes the focus
};

// A code field of grid row `riga_griglia` got the focus with `testo`:
// remembers it as codice_iniziale. Changes nothing else.
void entra_codice(ModelloDocumento& m, const QString& testo);

// A code field of grid row `riga_griglia` (1..15; document row scorrimento +
// riga_griglia - 1) was left with `testo` as typed. An empty text clears the
// row; "*" and "**" make it a text line; any other text is looked up
// exactly on the key `ricerca` names (not found: beep, the field emptied and
// focused, the row unchanged; a read that fails: told, the code kept and
// focused, the row unchanged). A found article fills code, description and
// VAT code; adds its additional description as a "**" row below (rows 1..97
// only, moving the next row down when it is taken; when row 100 is filled
// nothing is inserted and "Il documento ha già 100 righe: la descrizione
// aggiuntiva non è stata inserita" (48, "Attenzione") is told); warns
// "Articolo non esistente in magazzino" and "Articolo non disponibile in
// magazzino" (64, "Attenzione") for offers, confirmations, DDTs and invoices
// when the parameters ask; takes the price of the party's list 1..50 when not
// 0; and, for a fresh entry (codice_iniziale empty or the article's code),
// the party's discounts, the promotion `offerta` valid at `data_documento`
// ("dd/mm/yyyy") on discount 1, the computation and, with the parameter,
// quantity 1 with the focus on the next row to fill (scrolling the grid when
// needed). Parameters from param_lettura. Writes no archive.
EsitoCodice esci_codice(ModelloDocumento& m, int riga_griglia, const QString& testo, RicercaArticolo ricerca,
                        const QString& data_documento, const RecOffertaVendita& offerta);

// The withholding box was ticked (`spunta`) or unticked: with no withholding
// sub-account, or with no rate in the parameters, tells why the invoice
// cannot carry one (48, empty title) and leaves the box unticked. Recomputes
// the totals; answers the box's state.
bool spunta_ritenuta(ModelloDocumento& m, bool spunta);

// The cash-discount box shows `testo`: its leading whole number (0 when it
// begins with none, kept within 0..100) becomes the document's cash discount
// and the totals are recomputed.
void cambia_sconto_cassa(ModelloDocumento& m, const QString& testo);

}  // namespace tarvo::documenti
