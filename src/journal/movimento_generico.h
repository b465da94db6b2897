// The generic journal entry ("mg"): up to 100 rows of account, additional
// description, debit and credit under one date, document and description;
// its field checks, its checks before registering, its registration, and its
// revision (read back, registered again under a new number, or deleted).
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "core/record/ricerca.h"
#include "core/servizi/verifica_quadratura.h"
#include "platform/recman/vmx.h"

namespace tarvo {

constexpr int RIGHE_MOVIMENTO = 100;
constexpr int RIGHE_PAGINA = 20;

// One slot of the entry's rows.
struct RigaMovimento {
  QString conto;       // account name; empty or a single blank: no account
  QString aggiuntiva;  // additional description
  double dare = 0;
  double avere = 0;
};

struct MovimentoGenerico {
  QString data_registrazione;  // "dd/mm/yyyy"
  QString numero_documento;    // digits as typed, at most 6
  QString data_documento;      // "dd/mm/yyyy"; empty or a mask: the registration date
  QString descrizione;         // at most 25 characters
  std::array<RigaMovimento, RIGHE_MOVIMENTO> righe;
};

// True when a row's account name names no account (empty or blanks only).
bool senza_conto(const QString& nome);

// The registration date as its field leaves it: the date mask (or
// "__/__/____") becomes today's date; an invalid date is refused with the
// date check's own message (false: the focus goes back). A valid one warns
// when the journal book is printed up to it or later, and warns "L'anno
// inserito non corrisponde all'anno di lavoro" (64) when its four-digit year
// is not the working year; both are warnings only.
bool controlla_data_registrazione(QString& testo);

// The registration date of the entry from a template as its field leaves
// it: the date mask (or "__/__/____") becomes today's date; a date outside
// the working year is refused with the check's own message (false: the
// focus goes back); a valid one warns when the journal book is printed up to
// it or later.
bool controlla_data_registrazione_causale(QString& testo);

// The document date as its field leaves it: a mask or an empty text becomes
// the registration date; then the date check (false when refused).
bool controlla_data_documento(QString& testo, const QString& data_registrazione);

// The account name typed in a row, checked when the field is left: found
// for empty or blank (the row loses its account) and for a name in the chart
// that is neither a mastro nor a conto; not there for any other name; failed,
// told under the chart, when the chart could not be read for it.
[[nodiscard]] Ricerca conto_movimentabile(const QString& nome);

// The three row passes and the balance of the entry: amount without account,
// account without amount, both sides on one row (title "Errore"); then the
// debits and credits summed in fixed point, their absolute difference rounded
// half up to the cent: when it is not 0, title "SBILANCIO" with the
// difference as "0.00". Rows without an account name count as empty.
EsitoQuadratura verifica_righe_movimento(const std::array<RigaMovimento, RIGHE_MOVIMENTO>& righe);

struct EsitoMovimento {
  bool registrato = false;  // false: refused (message shown) or failed (reported)
  QString numero;           // the new registration's number; empty when it wrote no line
  int riga = -1;            // refused for the account of this row (0..99): the field to focus
};

// Registers the entry as a new registration of kind "mg". The description
// is first cut to its field (25 characters, written back into `m`); the
// rows' additional descriptions go whole into their journal lines (after
// the description and a blank) and kept rows. Then the checks, each refusal with its
// beep and message and nothing written: a document number of more than six
// digits ("Il numero del documento può avere al massimo sei cifre"); both dates
// valid; the document date (a mask or empty takes the registration date,
// written back into `m`) not after the registration date ("La data di
// registrazione è precedente alla data del documento"), a check the
// revision (`sostituisce` given) leaves out; every named account
// still in the chart as a sottoconto, customer, supplier or agent ("La
// descrizione di un sottoconto non risulta più registrata (<nome>)"); the
// rows and the balance. Then, in one registration: when `sostituisce` is
// given, that registration is taken out of the books first (its lines
// reversed on three levels and deleted; refused when it has no line left:
// another station changed or deleted it); one journal line per named row in
// row order, posted, and one kept grid row each. A new entry (no
// `sostituisce`) then remembers its description. A failure is reported and
// leaves nothing written.
[[nodiscard]] EsitoMovimento registra_movimento_generico(MovimentoGenerico& m, const QString& sostituisce = QString());

// Registers an entry filled from a template (rows 0 to 13) as a new
// registration of kind "mg", as registra_movimento_generico does for a new
// entry, with these differences: the registration date must lie in the
// working year; a named account not in the chart (or a mastro or conto) is
// refused with "Un conto (<nome>) non risulta più registrato nel piano dei
// conti" (title "Errore"); any difference of the fixed-point sums is refused
// ("SBILANCIO"), not only one of a cent; the description is not remembered;
// failures are reported at the template entry's own positions. The revision
// window of generic entries reopens it like any other.
[[nodiscard]] EsitoMovimento registra_movimento_da_causale(MovimentoGenerico& m);

// Reads registration `numero` back as an entry for its revision: dates and
// document number from its first line (a number stored as "000000" gives an
// empty field), rows from its kept grid rows into slots 0, 1, 2... in the
// order written, the description from the first line without its joined
// additional description. Accounts named by the rows and no longer in the
// chart are named, one message each ("La descrizione di un sottoconto non
// risulta più registrata (<nome>)", 48). Nothing is written. False when the
// registration has no line, or when its lines or its kept rows cannot be
// read whole (a failed read is reported at position 458): a part is never
// shown for the whole.
[[nodiscard]] bool leggi_movimento_generico(const QString& numero, MovimentoGenerico& m);

// Deletes registration `numero` in one registration: its lines reversed on
// three levels and deleted; its kept grid rows stay. vmx::OK when done;
// NON_TROVATO when it had no line; else the failure (reported), nothing changed.
[[nodiscard]] vmx::Status elimina_movimento_generico(const QString& numero);

}  // namespace tarvo
