// Rows typed straight into a VAT register (purchases "ia", sales "iv",
// takings "ic"), a sales row optionally recorded as a deferred-VAT invoice
// ("is"), a deferred-VAT invoice recorded alone, and the annulment of the
// rows of one registration. Nothing here
// touches the journal, the account balances or the due dates.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "core/record/contabilita.h"
#include "core/record/ricerca.h"

namespace tarvo::iva {

enum class RegistroManuale { Acquisti, Vendite, Corrispettivi };

// What the manual entry window holds when "Registra" is pressed.
struct RigaManuale {
  RegistroManuale registro = RegistroManuale::Acquisti;
  QString numero_registro;     // "1" .. "9"
  int32_t numero_documento = 0;
  QString data_documento;      // "dd/mm/yyyy"
  int32_t protocollo = 0;      // purchases only
  QString parte;               // supplier or customer name (not for takings)
  double imponibile = 0;
  QString codice_iva;
  double imposta = 0;
  QString data_registrazione;  // "dd/mm/yyyy"
  bool differita = false;      // sales only: also a deferred-VAT invoice
};

// The field a refused check sends the focus to (named as the window's controls).
enum class CampoRiga { Nessuno, text1, Text2, text3, text4, text5, text6, text7, Text9 };

// The VAT of `imponibile` at `aliquota` percent, computed on the cents in the
// currency type and rounded to the cent with halves going up (5,70 at 5%
// gives 0,29; -0,285 gives -0,28). A rate of 0 gives 0.
double iva_manuale(double imponibile, double aliquota);

// Finds `codice` exactly as typed through key 1 of the VAT code table
// (han_civa, open): the slot in `out` when found. An empty code or one not
// there reports nothing; a read that fails is told (read, archive 9, 3740).
[[nodiscard]] Ricerca cerca_codice_iva(const QString& codice, RecCodiceIva& out);

// True when `nome` names an account of the kind the register needs (customer
// "c" for sales; supplier "f" or agent "ag" for purchases); its code goes to
// `codice`. Reports nothing; stato_archivio holds the look-up's status.
[[nodiscard]] bool parte_del_registro(RegistroManuale registro, const QString& nome, QString* codice = nullptr);

// The checks of "Registra", in order; the first failing one beeps, shows its
// message (style 48, "Errore") where it has one and returns the field for the
// focus. A registration date must be a real date of the working year and a
// document date a real date, of the working year for takings ("La data
// inserita non è valida"). CampoRiga::Nessuno
// when the row may be stored. Writes nothing.
CampoRiga controlla_riga_manuale(const RigaManuale& r);

// The checks of "Registra" for a sales invoice's deferred-VAT record alone,
// in order (the row is taken as a sale; its protocol and `differita` play no
// part): a name that is no customer's (no message), the register number, the
// customer ("Non è stato inserito il cliente"), the two dates, the invoice
// number (each date given and real, the registration date in the working
// year), a taxable amount of 0 ("Non è stata inserito l'imponibile"), the VAT
// code. The first failing one beeps, shows its message and returns the field
// for the focus. Writes nothing.
CampoRiga controlla_sospesa_manuale(const RigaManuale& r);

// Stores the checked row: the register row under the next number of its
// counter ("ia", "iv", "ic", blank-led key) and, for a sales row with
// `differita`, the deferred-VAT record under the next number of "is"
// (eight-digit key), all in one registration with the counters. A takings
// row takes the month of its document date, the others that of the
// registration date. An impossible date, or a registration date outside the
// working year, is refused with the date message. Any failure
// is reported through the archive error reporter and leaves nothing written,
// counters included; so does an amount beyond eight integer digits or not a
// number (IMPORTO_ERRATO). Opens and closes the archives it writes. True when
// stored.
[[nodiscard]] bool registra_riga_manuale(const RigaManuale& r);

// Stores the checked sales invoice as a deferred-VAT record alone: the record
// of registra_riga_manuale's deferred VAT under the next number of "is", with
// the counter in one registration, and no register row, journal line or due
// date. Failures as registra_riga_manuale's (reported under archive 49 but
// for the counter's, under 4), leaving nothing written. True when stored.
[[nodiscard]] bool registra_sospesa_manuale(const RigaManuale& r);

// The registration whose rows an annulment removes.
struct RegistrazioneDaAnnullare {
  RegistroManuale registro = RegistroManuale::Acquisti;
  QString numero_registro;
  int32_t numero = 0;          // protocol, invoice or document number
  QString data_fattura;        // "dd/mm/yyyy", sales only
};

// What the counting pass found.
struct Trovate {
  int righe = 0;
  bool differita = false;      // sales: a deferred-VAT record with the invoice key
  bool letta = true;           // false: a read failed (told), nothing counted
};

// Counts the rows of the registration in its register and, for sales, looks
// the deferred-VAT record up. Opens and closes the archives; writes nothing.
// A read that fails is told (read, at 3725 / 3726) and counts nothing.
Trovate conta_righe_registrazione(const RegistrazioneDaAnnullare& a);

// The question asked before an annulment, with the count.
QString domanda_annullamento(const Trovate& t);

// Deletes every row of the registration and, for sales, the first
// deferred-VAT record with the invoice key, in one registration: a failure
// (reported) leaves every row in place. The number of rows deleted, or -1 on
// failure (a walk of the register that fails included: nothing deleted).
[[nodiscard]] int annulla_righe_registrazione(const RegistrazioneDaAnnullare& a);

// True when the deferred-VAT archive holds a record with the sales invoice's
// key (register, five-digit number, date "yyyymmdd"). Opens and closes "is".
// Nothing when "is" cannot be opened or read (told): it cannot tell.
[[nodiscard]] std::optional<bool> sospesa_trovata(const RegistrazioneDaAnnullare& a);

// Deletes the first deferred-VAT record with the invoice's key and nothing
// else, in one registration; a failure is reported. True when deleted.
[[nodiscard]] bool annulla_sospesa(const RegistrazioneDaAnnullare& a);

}  // namespace tarvo::iva
