// The manual entry of one instalment into a due-date ledger: the checks of
// what was typed and the registration under the ledger's counter.
#pragma once

#include <QString>

#include "core/record/ricerca.h"

namespace tarvo {

// What the entry window hands over.
struct DatiScadenzaManuale {
  bool fornitore = false;           // "Fornitori" (suppliers and agents), else "Clienti"
  bool ricevuta_bancaria = false;   // "Ricevute bancarie", else "Rimesse dirette"
  QString nome;                     // the party's name as typed or picked
  QString registro = QStringLiteral("1");  // register digit before a customer invoice number
  double numero = 0;                // invoice number
  QString data_fattura;             // "dd/mm/yyyy" as typed
  double importo = 0;
  QString data_scadenza;            // "dd/mm/yyyy" as typed
};

// The account named `nome` when it is of the kind the entry asks for (a
// customer, or with `fornitore` a supplier or an agent): found with its code
// in `codice`; not there for no such name or another kind (`codice` empty,
// nothing told); failed when the chart could not be read, told under it.
[[nodiscard]] Ricerca codice_parte_scadenza(const QString& nome, bool fornitore, QString& codice);

// Where the entry stopped: the field the focus goes back to, or the outcome.
enum class EsitoScadenzaManuale { Registrata, Nome, Numero, DataFattura, Importo, DataScadenza, NonRegistrata };

// Checks and registers one instalment. Refusals, in this order: a number
// above 99999, below 0, not whole or not a number (beep only); an empty name
// ("NON E' STATO INSERITO IL CLIENTE"); number 0 ("NON E' STATO INSERITO IL
// NUMERO DELLA FATTURA"); an empty invoice date ("NON E' STATA INSERITA LA
// DATA DELLA FATTURA"); amount 0 ("NON E' STATO INSERITO L'IMPORTO"); an
// amount beyond eight integer digits or not a number ("L'IMPORTO DEVE ESSERE
// COMPRESO TRA -99.999.999,99 E 99.999.999,99"; stored rounded to the cent);
// an empty due date ("NON E' STATA
// INSERITA LA DATA DELLA SCADENZA"), each with a beep, style 48, "Errore";
// a date that is not valid (the date check's message); a name that is not a
// customer under "Clienti", or neither a supplier nor an agent under
// "Fornitori" (beep only). Then, under the lock of the ledger's counter
// (bounded wait), one registration takes the counter's next number and adds
// the record under it; a number whose key is taken already is passed over
// for the next. The counter is reported at the ledger's first and second
// position (1137/1138, 1140/1141, 1143/1144), the insert at the third. When
// the registration fails nothing of it stays, the message "La scadenza non è
// stata registrata." (style 48, "Errore") says so and NonRegistrata is
// returned, so the window keeps what was typed.
[[nodiscard]] EsitoScadenzaManuale registra_scadenza_manuale(const DatiScadenzaManuale& d);

}  // namespace tarvo
