// The summary invoice: one sales invoice for a customer out of all of his
// open DDTs dated up to the invoice date, each DDT then marked as covered.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "core/base/valuta.h"
#include "core/record/documento.h"

namespace tarvo::documenti {

// The VAT slots 0..24: code and rate from the code table, taxable and tax
// computed per invoice.
struct SlotRiepilogativa {
  std::array<QString, SLOT_IVA> codice;
  std::array<Valuta, SLOT_IVA> aliquota{}, imponibile{}, imposta{};
  // Every slot of the code table was read (or is simply not there); slots
  // never read are not whole.
  bool intera = false;
};

// One line of the invoice.
struct RigaRiepilogativa {
  QString codice, descrizione;
  double quantita = 0, prezzo = 0;
  int16_t sconto1 = 0, sconto2 = 0, sconto3 = 0;
  double importo = 0;
  QString codiva;
};

struct TotaliRiepilogativa {
  double merce = 0;
  Valuta imponibile, imposta, fattura;
};

// An open DDT: slot 4 holds a number and slot 6 none.
bool ddt_aperto(const RecDocumento& d);

// The names of the customers with at least one open DDT, each once (exact
// text), sorted. Reads archive 12 by account (opened and closed here) and
// the chart; an account missing from the chart is reported (operation 5,
// archive 1, position 1667) and left out; a read of either that fails is
// told, then "Stampa interrotta", and the list is empty. Writes nothing.
QStringList clienti_ddt_aperti();

// The VAT slots from the code table (records "0", "01".."24" of archive 9):
// a record with a code gives code and rate; a missing one or an empty code
// leaves the slot empty. A failed read other than not found is reported
// (operation 5, archive 9, positions 1663..1687) and leaves `intera` false.
SlotRiepilogativa slot_iva_riepilogativa();

// The invoice number proposed: counter "fv1" + 1 (a counter not there
// counts as 0). A counter that cannot be read is reported (operation 5,
// archive 4, position 1688) and proposes nothing: 0, the field left empty.
int32_t proponi_numero_riepilogativa();

// Whether `numero` is free as an invoice or credit-note number (slots 6 and
// 9) and as a document number of the sales VAT register. A failed read
// counts as taken. Writes nothing.
[[nodiscard]] bool numero_riepilogativa_libero(int32_t numero);

// The number field left with `numero`: a number of 1..99999 that is not
// free beeps and answers false; any other value is the registration's to
// check.
bool numero_riepilogativa_accettato(double numero);

// The heading line of a DDT: code "**", "Documento 12 del 05/03/2024".
RigaRiepilogativa intestazione_ddt(const RecDocumento& ddt);

// The lines a DDT gives the invoice: its heading, then its lines 1..400
// whose code is neither empty nor "*", copied without the movement key.
std::vector<RigaRiepilogativa> righe_ddt(const RecDocumento& ddt);

// The totals of the lines: the goods total; each slot's taxable amount (the
// lines whose code equals the slot's, exact text; other lines count only in
// the goods total) less `sconto` percent, cut down to the cent; its tax half
// up to the cent; the taxable, tax and invoice totals. Fills the slots'
// taxable and tax, which start from zero.
TotaliRiepilogativa calcola_totali_riepilogativa(const std::vector<RigaRiepilogativa>& righe, int16_t sconto,
                                                 SlotRiepilogativa& slot);

struct RichiestaRiepilogativa {
  QString cliente;      // the row chosen in the list
  int64_t numero = 0;   // text1
  QString data;         // text2, "dd/mm/yyyy"
  int16_t sconto = 0;   // combo1, 0..20
  SlotRiepilogativa slot;  // codes and rates as the window loaded them
};

struct EsitoRiepilogativa {
  bool registrato = false;
  bool fuoco_numero = false;    // the focus goes back to text1
  bool fuoco_data = false;      // the date was refused: the focus goes back to text2
  int32_t numero = 0;           // the number the invoice bears
  QString chiave;               // its registration key, for the print
  QString numero_registrazione; // its journal entry
  int ddt = 0;                  // DDTs covered
  int righe = 0;                // lines of the invoice
};

// The most lines a summary invoice holds (the record's line arrays).
constexpr int RIGHE_RIEPILOGATIVA = RIGHE_DOCUMENTO;

// Registers the summary invoice of r.cliente. Refuses with a beep alone,
// writing nothing, without a customer, with number 0 or the empty date mask,
// and with a number above 99999 (focus to the number); an invalid date is
// refused by the date check; slots not read whole (r.slot.intera false,
// the failure told as it was read) are refused with a beep; without the
// revenue sub-account it tells so, and a read of it that fails is told.
// Then, under the documents and journal locks, in one registration: the
// customer's open DDTs dated up to the invoice date gathered in
// registration-key order into lines (a heading per DDT and its lines);
// more than 398 copied lines, or a heading past the last line, stop with
// "La fattura riepilogativa supera il  numero massimo di righe consentito"
// and a zero invoice total with "Il totale fattura di è uguale a zero", both
// writing nothing; the number checked in slots 6 and 9 and in the sales
// register: taken asks (36, empty title), No writes nothing and Yes takes
// the first free one after it; the due dates, journal and VAT rows; the
// invoice record (invoice type 2, every other header field zero or empty)
// under a new key; counter "fv1" raised only upward; each covered DDT marked
// "riep." with the invoice date and number. Any failure is reported or told
// at its step and leaves every archive as it was. Sets chiave_documento on
// success.
[[nodiscard]] EsitoRiepilogativa registra_riepilogativa(const RichiestaRiepilogativa& r);

}  // namespace tarvo::documenti
