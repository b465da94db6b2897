// The three due-date ledgers seen alike: one instalment of any of them, its
// reads by key and in due-date order, the lists of open items from a date,
// the change of amount and due date of one instalment and its deletion.
// The due-date windows, the collections and the invoice revisions read and
// write the ledgers through here.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "core/record/ricerca.h"
#include "core/servizi/piano_scadenze.h"
#include "platform/recman/vmx.h"

namespace tarvo {

// One instalment of a ledger.
struct VoceScadenza {
  QString chiave;           // primary key, eight digits
  QString numero_fattura;
  QString data_fattura;     // "yyyymmdd"
  QString codice_parte;     // customer or supplier account code
  double importo = 0;
  QString data_scadenza;    // "yyyymmdd"
  QString data_saldo;       // collection or payment date; the bank-receipt ledger has none
  QString tipo_pagamento;   // suppliers: "rd" or "rb"
  QString registrazioni;    // what the registrations did to it (TracciaRata); the bank-receipt ledger has none
  // True when the first read of a walk found it (due exactly on the start
  // date), false for the records reached by the steps that follow.
  bool dalla_ricerca = false;

  bool aperta() const { return data_saldo.isEmpty(); }
};

// Reads the instalment with primary key `chiave` from the ledger of `s`
// (open) into its read buffer and `v`. Leaves the status in stato_archivio
// and returns it; reports nothing. `v` is touched only on success.
[[nodiscard]] vmx::Status leggi_scadenza(Scadenzario s, const QString& chiave, VoceScadenza& v);

// Walks the ledger of `s` (open) in due-date order from `dalla_data`
// ("yyyymmdd"): first the record due exactly on that date, when there is one
// (dalla_ricerca true), then the following records one by one. `visita` is
// called for every record read, settled ones included, and ends the walk by
// returning false. OK when the walk reached the end of the ledger or `visita`
// ended it; otherwise the status of the read that failed (reported by the
// caller), left in stato_archivio.
[[nodiscard]] vmx::Status scorri_scadenze(Scadenzario s, const QString& dalla_data, const std::function<bool(const VoceScadenza&)>& visita);

// The open instalments of a ledger from a date, as the lists show them: the
// one due on the date itself when open, then at most `limite` further open
// ones (settled ones are passed over without counting; the bank-receipt
// ledger lists every record). Opens and closes the ledger (a failed open is
// reported by the open procedure and gives an empty list; a failed read is
// reported, read, the ledger's archive, position 29775, and gives none).
std::vector<VoceScadenza> carica_scadenze(Scadenzario s, const QString& dalla_data, int limite);

// The name of account `codice` (ragione sociale) into `nome`, the account
// read into pc_lettura: found, not there (`nome` empty), or a read that
// failed (`nome` empty). Tells nothing; the status is not kept.
[[nodiscard]] Ricerca cerca_nome_parte(const QString& codice, QString& nome);

// Where the change and the deletion of one instalment stopped.
enum class EsitoVariazione { Fatta, ImportoMancante, DataMancante, NonFatta };

// Gives the instalment `chiave` of the ledger of `s` a new amount and due
// date ("dd/mm/yyyy" as typed). Refuses with a beep and a message (style 48,
// "Errore") an amount of 0 ("Non è stato inserito l'importo"), an amount
// beyond eight integer digits or not a number ("L'importo deve essere
// compreso tra -99.999.999,99 e 99.999.999,99"; both ImportoMancante; the
// amount is stored rounded to the cent) and an empty
// date or the bare mask ("Non è stata inserita la data"). Otherwise opens the
// ledger, takes the record's lock (bounded wait; the lock message when it is
// not granted), reads the record (reported as operation 5 at `pos_lettura`)
// and only when the read succeeded rewrites it in one registration with the
// amount, the due date and, where the ledger has it, the party-and-date key;
// every other field is carried from the record read. The rewrite is
// reported as operation 4 at pos_lettura + 1. Leaves the last status in
// stato_archivio.
[[nodiscard]] EsitoVariazione varia_scadenza(Scadenzario s, const QString& chiave, double importo, const QString& data_scadenza,
                               int16_t pos_lettura);

// Rewrites the instalment that leggi_scadenza last read from the ledger of
// `s` (open) with a new amount and due date ("yyyymmdd") and, where the
// ledger has it, the party-and-date key; every other field as read. Runs in
// the caller's registration; takes no lock and reports nothing: the status
// is left in stato_archivio and returned.
[[nodiscard]] vmx::Status riscrivi_scadenza_letta(Scadenzario s, double importo, const QString& data_scadenza);

// Rewrites the instalment that leggi_scadenza last read from the ledger of
// `s` (open; customers' cash remittances or suppliers) with the amount, the
// due date, the settlement date and the registrations of `v`, and the
// party-and-date key that follows them; every other field as read. Runs in
// the caller's registration; takes no lock and reports nothing: the status
// is left in stato_archivio and returned.
[[nodiscard]] vmx::Status riscrivi_voce_letta(Scadenzario s, const VoceScadenza& v);

// Deletes the instalment `chiave` of the ledger of `s`, in one registration.
// A status other than 0 gives a beep and "L'operazione non è stata
// effettuata" (style 48, "Errore") and returns false; nothing is reported
// to the log.
[[nodiscard]] bool elimina_scadenza(Scadenzario s, const QString& chiave);

// A date field that still shows only its mask counts as empty: "", the bare
// "__/__/____" or maschera_data.
bool data_vuota(const QString& testo);

}  // namespace tarvo

namespace tarvo {

// The invoice number as the lists and the print show it: the last five
// characters for the customer ledgers, the whole text for the suppliers';
// a text of digits loses its leading zeros, any other is left as it is.
QString numero_mostrato(Scadenzario s, const QString& numero_fattura);

// The columns every list and print row has, in this order: the invoice
// number left-aligned in `larghezza_numero`, a blank, the invoice date
// "dd/mm/yyyy", `spazi_centrali` blanks, the name in 30 (a longer one is
// cut), the amount "###,###,##0.00" right-aligned in 14, `spazi_centrali`
// blanks, the due date. A value wider than its column pushes the rest on.
QString colonne_scadenza(Scadenzario s, const VoceScadenza& v, const QString& nome, int larghezza_numero,
                         int spazi_centrali);

// A row of the list on screen: the columns with the number in 7 (customers)
// or 6 (suppliers); supplier rows reached after the first read end with a
// blank and the payment type.
QString riga_visualizzazione(Scadenzario s, const VoceScadenza& v, const QString& nome);

// A row of the change list: the columns with the number in 8, then for
// customers 9 blanks and the primary key, for suppliers a blank, the payment
// type, 7 blanks and the primary key.
QString riga_variazione(Scadenzario s, const VoceScadenza& v, const QString& nome);

}  // namespace tarvo
