// Generation of the due dates of an invoice or credit note from the payment
// condition of its customer, supplier or agent.
#pragma once

#include <QString>
#include <cstdint>

#include "core/servizi/piano_scadenze.h"

namespace tarvo {

struct Record;

// One of the three due-date ledgers as its writers and readers address it.
struct RegistroScadenze {
  int16_t archivio;      // catalogue number: 17, 18, 19
  const char* contatore;  // "scaclird", "scaclitr", "scafornrd"
  int16_t* handle;       // &han_sd, &han_st, &han_sf
  void (*apri)();
  void (*chiudi)();
};

// The ledger of `s`; Nessuno is taken as the supplier ledger.
const RegistroScadenze& registro_scadenze(Scadenzario s);

// Fills the write buffer of the ledger of `s` (sd_scrittura, st_scrittura,
// sf_scrittura) with one open instalment: invoice number and date
// ("yyyymmdd"), party code, amount and due date, the party-and-date key
// where the ledger has it, and for suppliers the payment type; every other
// field empty. Returns the buffer.
const Record& prepara_scadenza(Scadenzario s, const QString& numero, const QString& data_fattura,
                               const QString& codice, const RataScadenza& rata, const QString& tipo);

// What inserisci_scadenza did.
struct EsitoInserimento {
  bool numero_preso = false;  // the last counter number was taken (its insert ran)
  QString chiave;             // the key stored; empty when nothing was stored
};

// Adds `record` to the ledger of `s` (open) under the next number of the
// ledger's counter in the eight-digit form, the counter read and rewritten
// (reported as archive 4 at pos_contatore and pos_contatore + 1) and
// flushed; a number whose key is taken already is passed over for the next.
// The caller holds the counter's record lock. The insert itself is not
// reported: its status is left in stato_archivio (0 when stored; the
// counter's failure when no number could be taken).
[[nodiscard]] EsitoInserimento inserisci_scadenza(Scadenzario s, const Record& record, int16_t pos_contatore);

// inserisci_scadenza under the counter's record lock (a bounded wait; not
// granted, told), let go once the record is in or refused; the insert's
// failure is reported at `pos_inserimento`. Runs in the caller's
// registration when there is one. The key stored; empty when nothing was
// (stato_archivio holds why).
[[nodiscard]] QString memorizza_scadenza(Scadenzario s, const Record& record, int16_t pos_contatore,
                                         int16_t pos_inserimento);

// Writes one due-date record per instalment of the party's payment condition
// into the ledger of the party's kind and the condition's type (customers
// "rd" archive 17, "rb" archive 18; suppliers and agents archive 19), each
// under the next number of the ledger's counter ("scaclird", "scaclitr",
// "scafornrd") taken and held under its lock until the record is stored.
// A negative total (credit note) or a condition without instalments gives one
// record with the whole total on the invoice date (customers in archive 17).
// Writes nothing for a party that is not in the chart (the read is
// reported), a party without condition, a condition that is only a
// description, or an account of another kind; a condition that is no longer
// stored is reported with a message, a read of the condition that fails
// otherwise as a read error of archive 20 (position 65, its status left in
// stato_archivio). The records of one call are written in
// one transaction: a lock not granted in time, a counter that cannot be
// taken or a record that cannot be stored leaves none of them, with that
// status in stato_archivio (0 when every record is in).
// `data_fattura` is "yyyymmdd". Leaves the party in pc_lettura and the
// condition in cpag_lettura. Returns 0 in every case: the outcome is
// stato_archivio, 0 when every instalment due is stored or none is due, not
// 0 when none was written (NON_TROVATO for a party or a condition not
// stored; the failing status for a failed read or write, told). The
// program's own callers ask scadenze_generate instead.
int16_t genera_scadenze(const QString& nome_parte, double totale_fattura, const QString& numero_fattura,
                        const QString& data_fattura);

// As genera_scadenze with the instalments of `condizione` (the condition
// chosen on the invoice) in place of the one stored on the party's account;
// a null `condizione` takes the stored one. Returns 0 in every case.
int16_t genera_scadenze_condizione(const QString& nome_parte, const QString* condizione, double totale_fattura,
                                   const QString& numero_fattura, const QString& data_fattura);

// genera_scadenze and genera_scadenze_condizione with their outcome: true
// when every instalment due is stored, or none is due (stato_archivio 0);
// false, with the status in stato_archivio, when none was written.
[[nodiscard]] bool scadenze_generate(const QString& nome_parte, double totale_fattura, const QString& numero_fattura,
                                     const QString& data_fattura);
[[nodiscard]] bool scadenze_generate_condizione(const QString& nome_parte, const QString* condizione,
                                                double totale_fattura, const QString& numero_fattura,
                                                const QString& data_fattura);

}  // namespace tarvo
