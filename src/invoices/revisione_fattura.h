// A registered invoice or credit note opened for its revision: what the
// revision form shows, read without changing anything, and the undoing of
// the registration, which runs only inside the registration that replaces
// it or deletes it.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "duedates/scadenzari.h"
#include "invoices/fattura.h"
#include "invoices/tipi_fattura.h"

namespace tarvo {
class RegistrazioneGiornale;
}

namespace tarvo::fatture {

struct FatturaRegistrata {
  const Descrittore* k = nullptr;
  QString numero;            // registration number, as stored
  DatiFattura dati;          // the fields as the form shows them
  QString codice_parte;      // account code of the party line
  QString chiave_registro;   // register & protocol of five (purchases) or register & number of five (sales)
  QString numero_documento;  // as stored on the lines ("004711")
  QString data_documento;    // "yyyymmdd", as stored on the lines
  QString data_registrazione;  // "yyyymmdd"
  QString numero_scadenze;   // the document text its due dates were generated under
  // A purchase invoice's payment condition kept with it, the one its due
  // dates follow (empty: none chosen, no due dates) while it stays with the
  // supplier `codice_parte`; nullopt when none is kept (stored before the
  // invoice kept it, or another kind): the party's card's condition, read
  // when the revision is registered, as for a revision to another supplier.
  std::optional<QString> condizione;
};

// The payment condition a purchase invoice's due dates follow, as its party
// line keeps it (field 16): "pagamento:" followed by the condition, or
// "pagamento:" alone when none was chosen. A line that holds anything else
// (empty: stored before the condition was kept, or of another kind) keeps
// none: nullopt.
QString campo_condizione(const QString& condizione);
std::optional<QString> condizione_da_campo(const QString& campo);

// A number as the journal lines store it ("004711" -> 4711); 0 for a text
// that is not one.
int32_t numero_memorizzato(const QString& testo);

// Reads the registration whose number is exactly `numero`: the party line
// (the first line written) gives the header, the kept rows the grid, in the
// order they were written. False, with nothing read, when no journal line
// carries that number or its type is not an invoice kind; false too when it
// cannot be read whole (told where it fails; *letta false, when given): a
// revision never opens on a part. Changes nothing.
[[nodiscard]] bool carica_fattura(const QString& numero, FatturaRegistrata& out, bool* letta = nullptr);

// Whether an instalment of the registration's due dates is already paid
// or collected (the ledgers that mark it), or carries a part payment: the
// refusal's text (testo_rate_saldate), empty when neither; nothing when a
// ledger or the journal cannot be read whole (told): it cannot tell.
[[nodiscard]] std::optional<QString> scadenze_saldate(const FatturaRegistrata& f);

// What the instalments of a party say of the collections of one of its
// documents, gathered instalment by instalment from a walk of the party's
// instalments (TracciaRata): the part payments on the document's own, and
// every registration any of them names.
struct TracceDocumento {
  std::vector<QString> acconti;  // the part payments named on the document's instalments, in order
  std::set<QString> nominate;    // every registration an instalment of the party names
  bool con_rate = false;         // the document has an instalment in the ledger
  bool tracciate = false;        // one of the document's instalments names a registration

  // One instalment of the party: its `registrazioni` field, and whether it
  // is the document's.
  void aggiungi(const QString& registrazioni, bool del_documento);

  // The part payments that reduced the document's instalments, as the
  // refusal names them ("acconto n. 124 del 20/03/2023", several "acconti
  // n. …, n. …"; the date read from the journal): those its instalments
  // name. Where it has instalments and none names a registration (stored
  // before the instalments kept them), the collections and payments ("if",
  // "pf") whose party line carries the document's open-item key
  // `chiave_partita` and that no instalment of the party names are taken
  // for part payments. Empty when there are none; nothing when the journal
  // could not be read (told at `posizione`).
  [[nodiscard]] std::optional<QString> nomina_acconti(const QString& chiave_partita, int16_t posizione) const;
};

// The refusal of a revision, cancellation or deletion of a document with a
// settled instalment ("Il documento ha rate già saldate nello scadenzario:
// …"), naming the part payments `acconti` (nomina_acconti) when given.
QString testo_rate_saldate(const QString& acconti = {});

enum class Annullo : int8_t { Fatto, Errore, Saldata, Scomparsa, Incassata };

// Undoes the registration inside the caller's open registration and its
// journal registration `g` (the ledgers 19/17/18 and the register open;
// `rifiuto`, when given, receives the refusal's text of Saldata):
// every journal line of its number reversed on its account and the two
// parents and deleted; its
// register rows (its register key, party, document number and date)
// deleted; its open instalments (party, document number and date) deleted.
// A deferred-VAT invoice also loses its record of archive 49 (open too).
// The kept grid rows stay. Errore after a failed archive call (reported),
// Saldata when an instalment is already paid or collected or carries a
// part payment (TracceDocumento::nomina_acconti), Incassata when
// the deferred VAT was collected (writing it again would make it
// collectable twice), Scomparsa when
// the registration is no longer there as it was read; the caller then
// rolls back and shows avvisa_annullo.
[[nodiscard]] Annullo annulla_fattura(const FatturaRegistrata& f, RegistrazioneGiornale& g,
                                     QString* rifiuto = nullptr);

// The message of an undoing that did not happen (nothing for Fatto and
// Errore, which the reporter has shown); `rifiuto` in place of the plain
// text of Saldata when given.
void avvisa_annullo(Annullo a, const QString& rifiuto = {});

// Whether the deferred VAT of a deferred-VAT invoice was collected (its
// record of archive 49 has a collection date). False for other kinds.
[[nodiscard]] bool iva_differita_incassata(const FatturaRegistrata& f);

// Opens and closes the due-date ledgers of the kind.
void apri_scadenzari(const Descrittore& k);
void chiudi_scadenzari(const Descrittore& k);

// The instalments of the document in the ledger a collection or payment
// settles (the suppliers' for a purchase, the customers' cash remittances
// for a sale), as they read now: the instalments the transfer of open items
// carries into the next year. A ledger that cannot be read whole gives none
// (told).
[[nodiscard]] std::vector<VoceScadenza> rate_riportabili(const FatturaRegistrata& f);

// After a document of kind `k`, whose instalments were `prima`
// (rate_riportabili before the step), was written again as registration
// `nuova` or deleted (`nuova` empty): the copies the next year holds of
// what the step deleted, and of what it wrote, that no longer match are
// named (avvisa_rate_riportate).
void avvisa_rate_fattura(const Descrittore& k, const std::vector<VoceScadenza>& prima, const QString& nuova);

// "Elimina": asks whether to delete the registration (No is the default);
// on Yes undoes it in one registration. Refuses with a message when an
// instalment is already paid or carries a part payment. True when it was
// deleted.
[[nodiscard]] bool elimina_fattura(const FatturaRegistrata& f);

}  // namespace tarvo::fatture
