// What the document window does between its fields and the model: the nine
// document types with their presentation, the number proposed and checked,
// the party accepted by kind, the grid's description, quantity, discount and
// amount handlers with the focus they hand on, the transport date, the
// preview's request and the VAT code put on every row. Plain logic: the
// window (documents/finestre) gathers the fields and moves the focus where
// these answers say.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "core/record/contabilita.h"
#include "core/record/ricerca.h"
#include "documents/modello_documento.h"
#include "documents/registrazione_documento.h"
#include "printing/documenti/stampa_documento.h"

namespace tarvo::documenti {

// One document type as the window's option offers it.
struct TipoEmissione {
  int opzione;               // index of Option1
  const char* didascalia;    // the option's caption
  int tipo;                  // tipo_documento, the record's number-and-date slot
  const char* codice_stampa_doc;  // the print layout's code
  bool fornitore;            // supplier side: parties of kind "f" or "ag", list ricerca3
};

// The nine types in the order of the options.
const std::array<TipoEmissione, 9>& tipi_emissione();
// The type of option `opzione`, or of type number `tipo`; nullptr when none.
const TipoEmissione* tipo_da_opzione(int opzione);
const TipoEmissione* tipo_da_numero(int tipo);

// What the window shows for a type.
struct PresentazioneTipo {
  QString etichetta_parte;   // Label3: "Cliente" or "Fornitore"
  QString nuova_parte;       // Command7: "N&uovo cliente" or "N&uovo fornitore"
  QString finestra_nuova_parte;  // "RCLIENTE" or "regforn"
  QString causale;           // text10: "Vendita", "Reso" for the return note
  bool ritenuta = false;     // Check1 shown (the accompanying invoice)
  bool riferimento = false;  // text8, Text9 and their labels shown (the credit note)
  bool sconto_cassa = true;  // Combo1 enabled (not for the internal unload)
  bool spedizione = true;    // the page "Dati spedizione" usable
};
PresentazioneTipo presentazione_tipo(int tipo);

// The number proposed when the number field gets the focus: from the value
// of the type's counter (archive 4, read without lock) plus one, the first
// number no document of the numbering group and, for invoices and credit
// notes, no row of the sales register holds. A counter that cannot be read
// (read, archive 4, 1270), an archive that does not open (told by its open)
// or a look-up that fails (read, archive 12 or 5, 1272) is told once and
// proposes nothing: 0, the field left empty. A counter not there counts
// as 0. Writes nothing.
int32_t numero_proposto(int tipo);

// Whether `numero` is free for `tipo`: 1..99999, held by no document of the
// type's numbering group (archive 12) and, for invoices and credit notes, by
// no row of the sales VAT register (archive 5, key 2). A look-up that fails
// counts as taken; nothing is reported. Opens and closes the archives it
// needs when they are not open. Writes nothing.
[[nodiscard]] bool numero_libero(int tipo, int32_t numero);

// The number field was left with `numero`: a number not free beeps and
// sets `numero_rifiutato` to 1 (the field takes the focus back); a free one
// sets it to 0. True when accepted.
bool lascia_numero(int tipo, double numero, int& numero_rifiutato);

// Whether `nome` names an account a document of type `tipo` takes: found by
// name (key 1, exact) into `p`, of kind "c"; "f" or "ag" for the supplier
// side; any for the internal unload. Tells nothing.
bool parte_ammessa(int tipo, const QString& nome, RecPianoConti& p);

// The party field was left with `nome` (not empty): the account of that name
// (key 1, exact) of a kind the type takes ("c"; "f" or "ag" for the supplier
// side; any for the internal unload) goes into m.parte with its destinations
// 1..30 into the header, the destination becomes 1: Accettata. A name the
// chart does not hold, or an account of another kind: a beep, Rifiutata. A
// read that failed is no unknown name: told (read, archive 1, 1275), no
// beep, NonLetta. Refused or not read, the model stays unchanged.
enum class SceltaParte { Accettata, Rifiutata, NonLetta };
[[nodiscard]] SceltaParte accetta_parte(ModelloDocumento& m, const QString& nome);

// The party of m.parte read again by name (the window became active again):
// found, it replaces m.parte, its destinations are copied again (with
// `destinazioni`) and its code goes into chiave_appoggio. Not there or not
// read, m.parte, the destinations and chiave_appoggio stay as they were. With
// `destinazioni` the destination goes back to 1 in every case; without (the
// revision) the destinations and the destination stay. An empty name reads
// nothing (answered as not there). Reports nothing: the answer says how the
// read went.
[[nodiscard]] Ricerca rileggi_parte(ModelloDocumento& m, const QString& nome, bool destinazioni = true);

// Where the focus goes after a grid handler. Tabulazione: the field's own
// tab order; the others name a field of grid row `riga` (1..15).
enum class CampoGriglia { Tabulazione, Codice, Descrizione, Prezzo, Importo };
struct Spostamento {
  CampoGriglia campo = CampoGriglia::Tabulazione;
  int riga = 0;
  bool ridisegna = false;  // the grid scrolled: show it again from m.scorrimento
  bool rifiutata = false;  // the row's amount was refused: the row kept its former value
};

// The document row shown on grid row `i` (1..15).
int riga_documento(const ModelloDocumento& m, int i);

// F8 in the description of grid row i with `testo`: the description is
// stored and the next row becomes a "**" row (its other values stay),
// scrolling the grid by one from the last grid row; nothing more on row 86
// and after. `continua` becomes 1.
Spostamento f8_descrizione(ModelloDocumento& m, int i, const QString& testo, int& continua);

// The description of grid row i left with `testo` (`precedente` the text it
// had on entry): stored; on a changed "*"/"**" row the focus goes to the
// next code (unless F8 moved on: `continua` 1), from the last grid row by
// scrolling one row (never past 86).
Spostamento lascia_descrizione(ModelloDocumento& m, int i, const QString& testo, const QString& precedente,
                               int continua);

// The focus goes on from the last grid row to the next document row: the
// grid scrolls by one (never past 86) and that row's code, now on grid row
// 15, takes the focus. From document row 100 nothing moves (tab order).
Spostamento riga_seguente(ModelloDocumento& m);

// The quantity of grid row i left with `quantita` (`precedente` the value on
// entry): stored and the row recomputed (an amount out of range refuses the
// quantity, which the row then keeps as it was). Right after an article was accepted
// on that grid row, with the party's discounts proposed, the focus jumps: to
// the price when it is 0, else (a first quantity) to the next code to fill,
// past an additional-description row, scrolling the grid by one or two rows
// but never past 86. Otherwise the tab order.
Spostamento lascia_quantita(ModelloDocumento& m, int i, double quantita, double precedente);

// A discount field's text as a whole percentage: "+10" 10, "-05" -5, "+00",
// "", "-" 0; kept within -99..99.
int16_t valore_sconto(const QString& testo);

// Discount `n` (1..3) of grid row i left with `testo`: stored and the row
// recomputed (an amount out of range keeps the former discount). After the third, a row whose amount and three discounts are 0
// sends the focus to its amount field.
Spostamento lascia_sconto(ModelloDocumento& m, int i, int n, const QString& testo);

// The amount field of grid row i gets the focus: an amount may be typed only
// on an article row without quantity, price and discounts; otherwise beeps
// and tells why (48, "Errore"). True when it may be typed.
bool entra_importo(const ModelloDocumento& m, int i);

// The transport date left with `testo`: nothing typed (empty or the bare
// mask) means no date, `testo` emptied; otherwise a date of the working year
// ("La data inserita non è valida" told and false when not).
bool controlla_data_trasporto(QString& testo);

// What the window shows in the fields that refuse as they are left, checked
// again before the document is stored.
struct CampiDaRicontrollare {
  bool numero_da_prendere = false;  // the number field still open: its number not yet taken
  double numero = 0;
  QString parte;           // the party's name; empty: left to the registration's checks
  QString data_trasporto;  // as shown; empty or the bare mask: no transport date
};

// The checks the fields run as they are left, run again in the window's
// order: the number (lascia_numero: a beep, numero_rifiutato set), the party
// (parte_ammessa: a beep; a name the chart does not hold also "Non è stato
// inserito il cliente/fornitore", 48, as the registration tells it; a read
// that failed told as such, read, archive 1, 1276, no beep), the
// transport date (controlla_data_trasporto: its message). The first refused
// field is answered, its refusal told once; Nessuno when every check passes.
// `non_letta` (when given) says whether the field answered is the party whose
// read failed: no refusal, to be read again. Writes nothing.
CampoDocumento ricontrolla_campi(int tipo, const CampiDaRicontrollare& c, int& numero_rifiutato,
                                 bool* non_letta = nullptr);

// The party's account code for the preview: the account bearing `nome`
// (key 1); empty for an empty name or a name the chart does not hold (a read
// failure other than not found is reported).
QString conto_anteprima(const QString& nome);

// The preview of the document being typed, as the printing takes it: the
// record of the model (numbers and dates of the other slots empty, the
// non-empty rows packed from line 1, the VAT slots, transport fields), the
// type's print code, the transport texts (none where the type has no
// transport page). Reads the party by name; writes nothing.
RichiestaStampa richiesta_anteprima(const ModelloDocumento& m);

// The print of the stored document `chiave`, one request per copy.
RichiestaStampa richiesta_stampa(const QString& chiave, int tipo, const Trasporto& trasporto);

// Puts VAT code `codice` on every row, empty rows too, and recomputes the
// totals; an empty code changes nothing.
void sostituisci_codice_iva(ModelloDocumento& m, const QString& codice);

// The VAT codes offered by the substitution dialog: the deductible codes of
// the VAT code table (indetraibile 0, code not empty) in the order of its
// code index. Reads archive 9 until the end of the index or a failed read.
QStringList codici_iva_detraibili();

}  // namespace tarvo::documenti
