// Daily takings: one registration of the day's receipts in a takings
// register ("co1".."co9"). The takings account is debited with the total,
// each counter-account credited with the taxable amount of its rows, the
// takings VAT account "00013" with the VAT; one takings VAT register row
// (archive 7) per VAT code and the grid rows kept for a revision. The
// revision reads a registration without touching it and replaces it, or
// deletes it, in one registration when the user confirms.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

#include "invoices/fattura.h"
#include "invoices/tipi_fattura.h"

namespace tarvo::corrispettivi {

using fatture::Campo;
using fatture::Esito;
using fatture::Griglia;
using fatture::Modo;

// The VAT account of the takings.
inline const QString CONTO_IVA_CORRISPETTIVI = QStringLiteral("00013");

// An entry as the window hands it over, its dates and numbers already read
// from the typed texts: a null date or a number 0 is a field with nothing
// typed.
struct DatiCorrispettivo {
  QDate data_registrazione;
  int32_t numero_documento = 0;  // the takings number
  QDate data_documento;          // null: the registration date
  QString descrizione;
  QString conto;                 // the takings account (cash or bank), by name
  double totale = 0;
  int32_t registro = 0;          // takings register 1..9
  Griglia righe;
};

// A registered takings entry opened for its revision.
struct CorrispettivoRegistrato {
  QString numero;              // registration number
  DatiCorrispettivo dati;      // the fields as the window shows them
  QString codice_conto;        // account of the first line
  QString chiave_registro;     // register & number of five: its takings VAT rows
  QString numero_documento;    // as stored on the lines ("000042")
  QString data_documento;      // "yyyymmdd", as stored on the lines
};

// The counter key of a takings register: "co1".."co9"; empty for any other
// number.
QString chiave_registro_corrispettivi(int32_t registro);

// The number proposed for register `registro`: the first one from its
// counter (read without a lock) plus one that the takings register does not
// hold. Sets chiave_protocollo; `letto` receives the value read. A counter
// that cannot be read (reported: operation 5, archive 4, position 274), a
// register that does not open (told by its open) or a look-up of it that
// fails (told) proposes nothing: 0, the field left empty. A counter not
// there counts as 0. nullopt, changing nothing, for a register other than
// 1..9.
std::optional<int32_t> proponi_numero(int32_t registro, int32_t& letto);

// Whether the takings register holds register & number of five (key 10 of
// archive 7), other than under `chiave_libera` (the entry being revised).
// False for a register other than 1..9. A read that fails is told (read,
// archive 7, 519) and answers nothing: it cannot tell, and the check refuses.
[[nodiscard]] std::optional<bool> numero_registrato(int32_t registro, int32_t numero,
                                                    const QString& chiave_libera = QString());

// Whether `nome` is a sub-account ("s") of the chart; nothing when the read
// fails (told under its archive): it cannot tell, and the caller refuses.
[[nodiscard]] std::optional<bool> sottoconto_valido(const QString& nome);

// What the last takings registration of the company remembered (archive 51,
// "CO00000"): the names of the takings account and of the first
// counter-account (empty when the account is gone) and the first VAT code.
// Nothing when none is stored or a read fails (told).
struct Ricordo {
  QString conto;
  QString contropartita;
  QString codice_iva;
};
std::optional<Ricordo> ultimo_corrispettivo();

// Confirms `d`. The checks, in order: the document date defaults to the
// registration date; the registration date given, both dates of the working
// year, and a new entry refuses a registration date before the document's;
// a new entry with register 0 stops silently, any other register outside
// 1..9 is refused; number of up to five digits, number, account and amount
// given, amounts within their ranges (rounded to the cent in `d`); the
// takings account a sub-account; the rows balance the amount to the cent
// ("SBILANCIO" with the difference); the five row tests; the
// counter-accounts in the chart (a revision: "La descrizione di un
// sottoconto non risulta più registrata (...)"), sub-accounts, and every
// VAT code in the table and deductible. Then, under the lock of the
// register's counter, the number must still be free (a Yes to the question
// moves it to the next free one, written back into `d`), and under the lock
// of "mc" one registration writes the lines, the VAT register rows, the kept
// grid rows, for a new entry the register counter raised to the number when
// it is above the counter read under the lock; a new entry once stored then
// remembers its accounts and its description. The document date default
// and each VAT code as the table holds it (a code typed in other letters)
// are written back into `d`. In
// revision `vecchio` is undone in the same transaction first (its number
// counts as free); when it is no longer as it was read, nothing is written.
// Any failure is reported and leaves nothing written.
[[nodiscard]] Esito registra_corrispettivo(DatiCorrispettivo& d, Modo modo, const CorrispettivoRegistrato* vecchio = nullptr);

// Reads the takings registration `numero` (the first line, the account, the
// kept grid rows packed from row 0). False, with nothing read, when no line
// carries that number or it is not a takings entry; false too when the
// entry's account cannot be read (told; *letta false, when given): a
// revision never opens on a part. Changes nothing.
[[nodiscard]] bool carica_corrispettivo(const QString& numero, CorrispettivoRegistrato& out, bool* letta = nullptr);

// "&Elimina": asks "Eliminare la registrazione?" (No the default); on Yes
// undoes the entry in one registration: its lines reversed on their
// accounts and the two parents and deleted, its takings VAT rows deleted.
// The kept grid rows stay. True when it was deleted.
[[nodiscard]] bool elimina_corrispettivo(const CorrispettivoRegistrato& v);

}  // namespace tarvo::corrispettivi
