// Checks that the journal-entry windows run while they register: the balance
// of a general entry's lines, and the warnings that the date falls in a
// period already printed on the final journal or on the purchase register.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace tarvo {

// The lines of the entry to check, filled by the caller (all 20 cleared, then
// its visible lines copied): account code (empty = none), debit, credit.
inline std::array<QString, 20> conti_riga;
inline std::array<double, 20> dare_riga{};
inline std::array<double, 20> avere_riga{};
// Where the check failed: line 0..19 and column (1 account, 2 amount).
inline int16_t riga_errore = 0;
inline int16_t colonna_errore = 0;

// Checks the 20 lines above: amount without account, account without
// amount, both sides on one line (each pass over all lines before the next;
// sets riga_errore and colonna_errore), then debits against credits summed
// in fixed point (the difference, formatted "0.00", goes into
// chiave_appoggio and is the message, title "SBILANCIO"). The first failure
// beeps, shows its message (style 48) and sets errore_convalida to -1; a
// passing entry leaves errore_convalida 0. indice1 is left at the failing
// line, or at 20.
void controlla_quadratura();

// Warns ("Il giornale di contabilità è stato stampato al dd/mm/yyyy", style
// 48, "ATTENZIONE") when the registration date "dd/mm/yyyy" is on or before
// the last day printed on the final journal (counter "giornale"). Never
// refuses; a read failure is reported and a journal never printed gives no
// warning.
void controlla_stampa_giornale(const QString& data);

// Warns ("Il registro iva acquisti è stato stampato al mese di <mese>") when
// the month of the date "dd/mm/yyyy" is on or before the last month printed
// of the purchase register in use (chiave_protocollo "protN" -> marker
// "regiaN"). Never refuses; a register never printed gives no warning.
void controlla_stampa_registro_acquisti(const QString& data);

}  // namespace tarvo
