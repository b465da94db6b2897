// The update of the working year's opening balances from the previous
// year's closing balances.
#pragma once

#include <QStringList>

namespace tarvo {

enum class EsitoSaldiIniziali {
  Aggiornati,              // every balance-sheet account found was updated
  AnnoPrecedenteAssente,   // "Archivi anno precedente non presenti"
  AperturaGiaFatta,        // the opening entry is posted: refused
  ChiusuraGiaFatta,        // the previous year's balance-sheet closing is made: refused
  Fallita,                 // a step failed (reported): nothing changed
};

struct RisultatoSaldiIniziali {
  EsitoSaldiIniziali esito = EsitoSaldiIniziali::Fallita;
  int aggiornati = 0;
  // Previous-year names of the balance-sheet accounts the working year
  // lacks, in the previous year's name order.
  QStringList mancanti;
};

// Sets, for every account of nature "p" (exactly) of the previous year's
// chart, the same code's opening balance in the working year to the old
// closing balance (four decimals, sign kept) and its balance to opening +
// debit total - credit total. Refuses, changing nothing: no previous year
// (its message); a previous year that is there and does not open (told
// with its file and reason, Fallita); the working year's opening entry posted ("Operazione non
// effettuabile. Bilancio apertura già effettuato."); the previous year's
// balance-sheet closing made, which would set every opening to 0
// ("Operazione non effettuabile. Chiusura conti patrimoniali dell'anno
// precedente già effettuata."); both style 48, "Errore", with a beep. Every
// rewrite is one registration: a failed read or write is reported and
// leaves every account as it was ("Operazione non effettuata"). After the
// commit, one box per missing account: "Il conto " & name & " non è
// registrato. Il saldo dovrà essere aggiornato manualmente." (64,
// "ATTENZIONE"). Writes nothing else and leaves no mark.
[[nodiscard]] RisultatoSaldiIniziali aggiorna_saldi_iniziali();

}  // namespace tarvo
