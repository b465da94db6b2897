// The closing of the income-statement accounts, of the balance-sheet
// accounts, and the opening entry of the balance-sheet accounts: one journal
// registration each that moves the balances of a group of accounts against
// one transit sub-account.
#pragma once

#include <QString>
#include <cstdint>

namespace tarvo {

enum class TipoChiusura { ContiEconomici, ContiPatrimoniali, BilancioApertura };

// What tells the three apart.
struct DescrittoreChiusura {
  const char* finestra;         // "CHE", "CHP", "BAP"
  const char* titolo;           // the window's caption
  const char* natura;           // accounts selected
  bool apertura;                // the opening balance, with the opening sides
  const char* transitorio;      // transit account proposed
  const char* tipo_movimento;   // "ce", "cp", "ap"
  const char* descrizione;      // of the account lines
  const char* avviso_apertura;  // shown when the window opens; empty: none
  const char* avviso_fine;      // shown after the registration; empty: none
  bool data_di_oggi;            // an untouched date field takes today's date
  int16_t posizione;            // B: reports at B .. B+11
};

const DescrittoreChiusura& descrittore_chiusura(TipoChiusura t);

struct DatiChiusura {
  QString data_registrazione;  // "dd/mm/yyyy"
  QString numero_documento;    // digits, at most 6
  QString conto_transitorio;   // name of a sub-account
};

enum class EsitoChiusura {
  Registrata,
  GiaEffettuata,      // "Operazione già effettuata": the window closes
  DataErrata,         // the date message was shown: focus on the date
  TransitorioErrato,  // beep: focus on the transit account
  NessunConto,        // nothing to register: the window closes quietly
  Fallita,            // reported, nothing left, "Operazione non effettuata"
};

// Makes the registration of `t`. Refuses, writing nothing: the year-state
// flag of `t` already "n" (beep and "Operazione già effettuata", 48,
// "Errore"); a date that is not one of the working year (the date check's
// message); a document number that is not at most six digits, or a transit
// name that is empty or not the exact name of a sub-account (a beep). Then,
// under the lock of counter "mc" and in one registration: every account
// that is neither a mastro nor a conto, of the window's nature, whose
// balance (the opening balance for the opening entry) is not 0 at the cent
// gets, in name order, its line (amount its balance in cents, the side
// that brings the closing balance to 0 or carries the opening balance) and
// the transit line on the other side, all under one registration number;
// the opening entry's account lines are written but not posted. The flag
// (and the opening entry's date) is set in the same registration. A failure
// is reported at its position (B .. B+11; the release of "mc" as operation
// 4 on archive 4 at B+10), leaves nothing and shows "Operazione non
// effettuata". After the closing of the income-statement accounts it shows
// the reminder of the next entry.
[[nodiscard]] EsitoChiusura registra_chiusura(TipoChiusura t, const DatiChiusura& dati);

}  // namespace tarvo
