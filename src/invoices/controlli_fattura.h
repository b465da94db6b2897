// The checks a confirmation runs before anything is locked or written, in
// the fixed order of the kind, stopping at the first that fails.
#pragma once

#include <QHash>
#include <QString>

#include "core/record/contabilita.h"
#include "invoices/fattura.h"
#include "invoices/tipi_fattura.h"

namespace tarvo::fatture {

// What the checks found and the posting uses.
struct Controllati {
  QString codice_parte;                   // the party's account code
  QString condizione_parte;               // its stored payment condition
  QHash<QString, RecCodiceIva> codici;    // every VAT code of the grid
};

// Runs the checks of a confirmation of `k` in mode `modo`: registration date
// given and of the working year, document and reference dates of 1900..2099,
// register, number forms, amounts' ranges and counter-accounts' kind, then
// the document date default, date order, party given and of an accepted
// kind, protocol or document number, total, reference to the credited
// invoice, balance to the cent in the currency type, the question on a
// second registration of the same purchase invoice, the five row tests, the
// counter-accounts still in the chart (revision), then every VAT code of the
// grid and the payment condition chosen must exist. A failure beeps, shows
// its message (some only beep) and returns the field to focus in `esito`;
// false then, and nothing is locked or written. The document date default,
// the amounts rounded to the cent and each VAT code as the table holds it
// (a code typed in other letters) are written back into `d`. A read
// that fails (an account, a VAT code, the payment condition, the earlier
// registration looked for) is told under its archive, never taken for a
// record not there, and refuses the same way. Leaves stato_archivio as the
// last read.
[[nodiscard]] bool controlla_fattura(DatiFattura& d, const Descrittore& k, Modo modo, Controllati& out, Esito& esito);

// The five row tests of the grid, rows 0 to 8 in order, the first that
// holds refusing (beep, message, title "Errore", the row's field in
// `esito`): a counter-account without taxable amount, a taxable amount
// (of either sign) without counter-account or without VAT code, a VAT
// amount without counter-account or without VAT code. Shared by every window
// with the nine-row VAT grid.
bool controlla_righe_griglia(const Griglia& righe, Esito& esito);

// A check's read that failed, told where it failed (the one beep and
// message): never taken for a record not there, the check refuses with the
// field to focus, and its row, in `esito`. Always false.
bool lettura_fallita(Esito& esito, Campo campo, int riga = -1);

// A refusal: beeps, shows `testo` (style 48, `titolo`; nothing when it is
// empty) and puts the field to focus, with its grid row, in `esito`. Always
// false.
bool rifiuta(Esito& esito, Campo campo, const QString& testo, const QString& titolo = QStringLiteral("Errore"),
             int riga = -1);

// The amounts of grid row `riga` within a row's range, then rounded to the
// cent in `r`. Out of range: "Gli importi di una riga devono essere compresi
// tra ..." with the taxable cell to focus, or `campo_iva` when only the VAT
// amount is out of it; false then, `r` unchanged.
bool controlla_importi_riga(RigaFattura& r, int riga, Campo campo_iva, Esito& esito);

// The VAT code of grid row `riga` as its cell takes it: in the VAT code
// table, and without a non-deductible share unless `accetta_indetraibile`
// (the purchases take one, the sales and the takings do not). A code the
// cell refuses is refused here aloud: "Il codice iva <c> non risulta
// registrato" or "Il codice iva <c> è indetraibile: non è ammesso in questa
// registrazione" (style 48, title "Errore", the row's code in `esito`);
// false then; a read that fails is told instead, and refuses the same way.
// The code read goes into `codice`.
bool controlla_codice_iva(const QString& testo, int riga, bool accetta_indetraibile, RecCodiceIva& codice,
                          Esito& esito);

// A revision's counter-account no longer in the chart: shows "La
// descrizione di un sottoconto non risulta più registrata (<name>)" (style
// 48, no title, no beep) and leaves no field to focus. Always false.
bool rifiuta_contropartita_scomparsa(const QString& nome, Esito& esito);

// The refusal of a field whose typed text does not read as its date or
// number, with the message the checks give a wrong value there ("La data
// inserita non è valida", the register's or the number's form, the
// document number's of `cifre_numero` digits, five or six) and the field to
// focus in `esito`. Always false.
bool rifiuta_testo(Campo campo, Esito& esito, int cifre_numero = 6);

// Keys of a registration, as the checks and the posting form them.
QString numero_sei(int32_t numero);    // 42 -> "000042"
QString protocollo_cinque(int32_t p);  // 37 -> "00037"

}  // namespace tarvo::fatture
