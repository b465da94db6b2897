// A registered invoice or credit note opened for its revision: what the
// revision form shows, read without changing anything, and the undoing of
// the registration, which runs only inside the registration that replaces
// it or deletes it.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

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
// or collected (the ledgers that mark it); nothing when a ledger cannot be
// read whole (told): it cannot tell.
[[nodiscard]] std::optional<bool> scadenze_saldate(const FatturaRegistrata& f);

enum class Annullo : int8_t { Fatto, Errore, Saldata, Scomparsa, Incassata };

// Undoes the registration inside the caller's open registration and its
// journal registration `g` (the ledgers 19/17/18 and the register open):
// every journal line of its number reversed on its account and the two
// parents and deleted; its
// register rows (its register key, party, document number and date)
// deleted; its open instalments (party, document number and date) deleted.
// A deferred-VAT invoice also loses its record of archive 49 (open too).
// The kept grid rows stay. Errore after a failed archive call (reported),
// Saldata when an instalment is already paid or collected, Incassata when
// the deferred VAT was collected (writing it again would make it
// collectable twice), Scomparsa when
// the registration is no longer there as it was read; the caller then
// rolls back and shows avvisa_annullo.
[[nodiscard]] Annullo annulla_fattura(const FatturaRegistrata& f, RegistrazioneGiornale& g);

// The message of an undoing that did not happen (nothing for Fatto and
// Errore, which the reporter has shown).
void avvisa_annullo(Annullo a);

// Whether the deferred VAT of a deferred-VAT invoice was collected (its
// record of archive 49 has a collection date). False for other kinds.
[[nodiscard]] bool iva_differita_incassata(const FatturaRegistrata& f);

// Opens and closes the due-date ledgers of the kind.
void apri_scadenzari(const Descrittore& k);
void chiudi_scadenzari(const Descrittore& k);

// "Elimina": asks whether to delete the registration (No is the default);
// on Yes undoes it in one registration. Refuses with a message when an
// instalment is already paid. True when it was deleted.
[[nodiscard]] bool elimina_fattura(const FatturaRegistrata& f);

}  // namespace tarvo::fatture
