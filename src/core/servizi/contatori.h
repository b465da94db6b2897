// Counters of the "progressivi" archive and the inserts that key a new record
// by the next number of a counter, with the document store and look-ups.
// The counter archive is open while a company is chosen (han_pr); the
// procedures work on the shared buffers (pr_lettura, tt_scrittura, ...) and
// leave their outcome in stato_archivio, as the registration windows expect.
#pragma once

#include <QString>
#include <cstdint>

#include "core/record/contabilita.h"
#include "platform/recman/vmx.h"

namespace tarvo {

// How long a registration waits for a record that another workstation holds
// locked before it gives up (milliseconds).
inline int attesa_blocco_ms = 10000;

// Takes the record lock on `chiave` of `handle`, waiting at most
// attesa_blocco_ms. On failure sets stato_archivio to the lock status, beeps
// and shows that the archive `archivio` (catalogue number) is in use at
// another workstation (BLOCCATO), or that its lock could not be taken at all
// (any other status, shown in the message), and that the operation was not
// done; returns false.
[[nodiscard]] bool blocca_record(vmx::Handle handle, const QString& chiave, int16_t archivio);

// Takes the next number of counter `chiave` without a lock: reads it into
// pr_lettura (reported as "lettura dati", archive 4, `pos_lettura`), adds one,
// rewrites it (mode 0, reported with `pos_scrittura`, keeping the counter's
// own text) and, when `svuota`, flushes archive 4. A missing counter record
// starts from 0. Refuses, writing
// nothing, when the read fails otherwise (a counter is never written back
// lower than it is) and returns -1 when the read or the rewrite failed, with
// the status in stato_archivio; else the new number, stato_archivio 0.
[[nodiscard]] int32_t prendi_numero(const QString& chiave, int16_t pos_lettura, int16_t pos_scrittura, bool svuota);

// As prendi_numero with svuota, under the record lock of the counter key
// taken with blocca_record and released before returning. -1 also when the
// lock was not granted in time (nothing read or written).
[[nodiscard]] int32_t prendi_numero_bloccato(const QString& chiave, int16_t pos_lettura, int16_t pos_scrittura);

// A counter of archive 4 taken in memory for one registration, as the journal
// and the warehouse postings take theirs: read once (leggi), its numbers
// taken in memory (ultimo, prendi), rewritten once by scrivi() with the last
// number taken, its own text kept. The caller holds the counter's lock when
// other stations may take it.
class ContatoreRegistrazione {
 public:
  explicit ContatoreRegistrazione(QString chiave) : chiave_(std::move(chiave)) {}
  // Reads the counter on han_pr unless it was read (a missing one starts
  // from 0); a read that fails otherwise is reported (operation "lettura",
  // archive 4, `pos_lettura`) and gives false, its status in stato_archivio.
  [[nodiscard]] bool leggi(int16_t pos_lettura);
  bool letto() const { return letto_; }
  // The last number taken (the stored value until one is taken).
  int32_t ultimo() const { return ultimo_; }
  // Records `n` as the last number taken.
  void prendi(int32_t n) { ultimo_ = n; }
  // Rewrites the counter with the last number taken when it moved (mode 0,
  // reported at `pos_scrittura`); false, the status in stato_archivio, when
  // that failed.
  [[nodiscard]] bool scrivi(int16_t pos_scrittura);
  const QString& chiave() const { return chiave_; }

 private:
  QString chiave_;
  bool letto_ = false;
  RecProgressivo record_;  // as read, then as last written
  int32_t ultimo_ = 0;
};

// The numbered inserts: store the write buffer of their archive (already
// open) under the next number of their counter, taken without a lock, in
// the blank-led form (" 152") or for the journal the eight-digit form
// ("00000152"); a key that exists (status 2) takes the next number again. The
// final status is left in stato_archivio for the caller to report; a counter
// that cannot be read or rewritten ends the insert with that status.
void inserisci_tt();             // tt_scrittura, archive 25, counter "dati"
void inserisci_iva_acquisti();   // ia_scrittura, archive 6, counter "ia"
void inserisci_iva_corrisp();    // ic_scrittura, archive 7, counter "ic" (flushed)
void inserisci_iva_vendite();    // iv_scrittura, archive 5, counter "iv"
void inserisci_mov_contabili();  // mc_scrittura, archive 8, counter "mc"

// Stores mm_scrittura (article code trimmed) as a new stock movement under
// the next number of counter "mm", taken under its lock, in the eight-digit
// form; opens and closes archive 15 itself unless the caller holds it open
// (han_mm not 0), retries on an existing key,
// reports the insert (archive 15, position 60) and leaves the key used in
// chiave_appoggio. Nothing is written when the lock is not granted in time.
void inserisci_movim_magazzino();

// Adds xx_scrittura under chiave_documento (mode 1) to archive 12, opened and
// closed here; reports the status (archive 12, position 84). No retry: the
// caller found a free key under the lock on counter "xx".
void inserisci_documento();

// Reads the document with primary key chiave_trovata into xx_lettura
// (archive 12 already open); stato_archivio 0 when it exists. Reports nothing.
void cerca_documento();

// Opens archive 12, reads by key number tipo_doc_cercato the value
// chiave_appoggio into xx_lettura, closes it; the read status goes to
// esito_ricerca_doc (0 found), stato_archivio is what the close left.
void leggi_documento_per_chiave();

}  // namespace tarvo
