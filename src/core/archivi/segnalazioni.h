// The one treatment of archive failures: a beep, the boxes, an entry in the
// operation log of the company and year. The caller always goes on.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/recman/vmx.h"

namespace tarvo {

// Operation codes handed to segnala_errore_archivio.
constexpr int16_t OP_CREAZIONE = 1;       // after a create (and some inserts)
constexpr int16_t OP_APERTURA = 2;        // after an open
constexpr int16_t OP_CHIUSURA = 3;        // after a close
constexpr int16_t OP_REGISTRAZIONE = 4;   // after a write or a flush
constexpr int16_t OP_LETTURA = 5;         // after a read or a positioning
constexpr int16_t OP_CANCELLAZIONE = 6;   // after a delete
constexpr int16_t OP_CANC_ARCHIVI = 7;    // after the removal of an archive

// Name of an operation in reports ("apertura file" for 2); empty for a code
// outside 1..7.
QString descrizione_operazione(int operazione);

// Reports the status left in stato_archivio by the last archive call.
// Status 0: nothing at all. Otherwise: a beep; for 12, 11, 13, 14 and 18,
// for the locks' statuses (testo_blocchi) and for a database this station
// may only read (testo_sola_lettura) or whose file was replaced
// (testo_file_sostituito), a box of their own; unless the status is 4 the general box "Errore durante
// operazione sugli archivi" with the lines Errore/Operazione/Archivio/
// Posizione; then one log entry with the same four items. When the record
// manager's last failure has this status, its file and cause are told too:
// a line "File:" in the general box and the log, the cause's sentence
// (testo_causa) after them, and in place of "ERRORE DOS" or "ERRORE DISCO"
// when the cause is not a disk's failure (a right refused, a file moved,
// no room). Changes no global but riga_log; refuses nothing.
void segnala_errore_archivio(int16_t operazione, int16_t archivio, int16_t posizione);

// The text that tells why the folder's locks keep no station apart (the
// statuses BLOCCHI_NON_CONDIVISI, POSTAZIONE_INCERTA, BLOCCHI_RIFIUTATI of
// the record manager), naming the other station and the remedy; empty for
// any other status. The reporter shows it as the box of its status.
QString testo_blocchi(int16_t stato);

// The text that tells why a database could not be used from this station
// although it is there: a write refused because the station may only read
// it (SOLA_LETTURA), or a registration left half done in it that only a
// station that may write the file can undo (GIORNALE_SOSPESO); names the
// remedy. Empty for any other status. The reporter shows it as the box of
// its status.
QString testo_sola_lettura(int16_t stato);
// The same naming the file of `dettaglio` (the record manager's last
// failure), and for SOLA_LETTURA the remedy of its cause: the file's
// rights, the folder's, a read-only disk, a file moved meanwhile.
QString testo_sola_lettura(int16_t stato, const vmx::Dettaglio& dettaglio);

// The sentence that tells the cause of a failure on a file (its rights, a
// folder or a disk it may not write in, a file moved meanwhile, no room, a
// disk error, a damaged file), naming the file and the remedy; empty when
// the cause or the file is not known.
QString testo_causa(const vmx::Dettaglio& dettaglio);

// What a caller that tells a failure in its own box says of the status
// `stato`: the texts of the boxes of segnala_errore_archivio, the file and
// the cause of `dettaglio` when known (the record manager's last failure,
// taken by the caller with that status), never a bare number where a text
// exists.
QString testo_stato_archivio(int16_t stato, const vmx::Dettaglio& dettaglio);

// The text that tells a registration given up because another program
// replaced, moved or removed the file of a database it wrote while this
// station had it open (FILE_SOSTITUITO): nothing was registered, the file
// now at the name was not touched, and the program must be opened again to
// register. Empty for any other status. The reporter shows it as the box of
// its status; the file is named by the record manager's line under the
// general box.
QString testo_file_sostituito(int16_t stato);

// The refusal once the user did not answer that the station named by the
// last refusal (POSTAZIONE_INCERTA, past the wait) is off: the folder stays
// closed to this station until that one is known to be off, whatever the
// time; names the station, how to go on, and the remedy for a share without
// file locks.
QString testo_postazione_non_spenta();

// Appends one four-line entry (hyphens, data_oggi and the time of day,
// riga_log, hyphens; each line ended by CR LF) to the log file
// dir_dati & anno_lavoro & cod_azienda & "--.isx", creating it when missing.
// Any failure (missing folder, full disk) is ignored silently, and leaves
// the log as it was: no part of the entry, no empty file made for it
// (aggiungi_a_file); with no data folder (dir_dati empty) nothing is
// written. The file is synced after the entry.
void scrivi_log();

// The log file of the current company and year.
QString nome_file_log();

}  // namespace tarvo
