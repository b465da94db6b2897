// The statement of account of a customer, supplier or agent: its journal
// lines grouped by open item, all of them or only the open items, on screen
// and in print from one computation.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/record/contabilita.h"

namespace tarvo {

enum class ModoEstratto { PartiteAperte, Storico };

struct RigaEstratto {
  bool separatore = false;
  QString chiave{};  // primary key of the journal line; empty for a separator
  RecMovContabili riga{};
};

// The statement of account `codice`: its journal lines along key 10 (the
// open-item key: account, document date, document number), read as one
// range from the bare code to the first line of another account. "Storico": every line, a separator before
// each new open-item key. "Partite aperte": the lines of each item whose
// debits less credits, summed in the currency type, are not zero, each item
// after a separator; an item settled to the cent is left out. No cut, however
// many lines; nothing for an empty code. Opens and closes archive 8 on a
// handle of its own; a failed open (reported: operation 2, archive 8,
// position 27) or read (reported: read, archive 8, position 1047) gives
// nothing, never part of the statement. Writes nothing.
[[nodiscard]] std::optional<std::vector<RigaEstratto>> estratto_conto(const QString& codice, ModoEstratto modo);

// The 83-column text of a statement row (document number, document date,
// description, debit, credit); " " for a separator.
QString testo_riga_estratto(const RigaEstratto& r);

struct RichiestaEstratto {
  QString nome;            // the party, by name
  ModoEstratto modo = ModoEstratto::PartiteAperte;
  QString azienda;         // the company line
  bool anteprima = false;
  int orientamento = 0;
};

// Prints the statement of the account named `r.nome` (any kind but mastro
// and conto) on the report surface: a seven-line heading on every page
// (rule of 87 macrons, date with "ESTRATTO CONTO" and the page, company,
// "Cliente: " or "Fornitore: " with the name, rule, column heads, blank),
// the rows of estratto_conto (the same lines the screen lists), a page break
// after the row that takes the count above 65 ("Storico" counts its
// separators, "Partite aperte" does not), then the account's stored opening
// balance, debit and credit totals and final balance between two rules.
// Nessuno, printing nothing, for an empty name or one no such account has;
// NonLetto, printing nothing, when the account or the statement could not
// be read whole (told).
enum class EsitoEstratto { Nessuno, Stampato, NonLetto };
[[nodiscard]] EsitoEstratto stampa_estratto_conto(const RichiestaEstratto& r);

}  // namespace tarvo
