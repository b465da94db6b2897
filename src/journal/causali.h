// The templates of automated journal entries ("causali automatizzate"):
// a description and up to 14 rows of account name, additional description
// and side, kept per company in archive 10 under their causale. The window
// that keeps them stores and deletes them; the entry from a template reads
// one and turns it into a generic entry.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "core/record/ricerca.h"
#include "platform/recman/vmx.h"

namespace tarvo {

constexpr int RIGHE_CAUSALE = 14;

struct RigaCausale {
  QString conto;       // account name as in the chart; empty: row not in use
  QString aggiuntiva;  // additional description, at most 10 characters
  QString segno;       // "d" Dare, "a" Avere, empty: no side chosen
};

struct Causale {
  QString descrizione;
  std::array<RigaCausale, RIGHE_CAUSALE> righe;
};

// Reads the template stored under `causale` exactly as given (no trimming,
// case as typed), opening and closing archive 10. False, `c` untouched,
// when there is none, or when the read failed (told under archive 10).
[[nodiscard]] bool leggi_causale(const QString& causale, Causale& c);
// The same read with its three outcomes (a failed open of archive 10, told
// by the open, is a failed read).
[[nodiscard]] Ricerca cerca_causale(const QString& causale, Causale& c);

// The causali of every stored template, in key order. Opens and closes
// archive 10; a failed open gives an empty list (reported by the open), as
// does a failed read (reported: read, archive 10, position 29773).
QStringList elenco_causali();

// Refusals of a template's save, in the order they are checked.
enum class RifiutoCausale {
  nessuno,
  senza_causale,     // "NON E' STATA INSERITA LA CAUSALE"
  conto_non_valido,  // "Un conto (<nome>) non risulta registrato nel piano dei conti" (riga: the row)
  senza_segno,       // "NON E' STATA INSERITA LA SCELTA DARE/AVERE" (riga: the row)
  nessuna_dare,      // "NON E' STATA INSERITA NESSUNA VOCE IN DARE"
  nessuna_avere,     // "NON E' STATA INSERITA NESSUNA VOCE IN AVERE"
};

struct EsitoCausale {
  RifiutoCausale rifiuto = RifiutoCausale::nessuno;
  int riga = -1;  // the row refused: its account, or it has no side (0..13)
  vmx::Status stato = vmx::OK;  // the write's status when the checks passed; a failed read of an account (told)
};

// Stores template `c` under `causale` (add or replace, no question). First
// the checks, each refused with a beep and its message (48, "Errore") and
// nothing written: a causale; a side for the first row that names an
// account without one; at least one row on Dare and one on Avere, counted
// over all 14 rows whether or not they name an account; then row by row
// its account as the row's field checks it when left (empty, or an account
// of the chart that takes movements: "Un conto (<nome>) non risulta
// registrato nel piano dei conti" otherwise). The write's status is
// reported (operation 4, archive 10, position 275).
[[nodiscard]] EsitoCausale registra_causale(const QString& causale, const Causale& c);

// Deletes the template stored under `causale`; nothing is asked or
// reported. Returns the deletion's status (NON_TROVATO when there was none).
[[nodiscard]] vmx::Status elimina_causale(const QString& causale);

}  // namespace tarvo
