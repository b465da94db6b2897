// Numbers of the working context: the Italian formats set at start-up, the
// conversion of lire at the company's rate and the VAT-number check, beside
// the plain number helpers of platform/base/numeri.h that every layer uses.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/base/numeri.h"

namespace tarvo {

// The program's number and date formats: Italian ("." groups thousands, ","
// marks the decimals) whatever the system's locale says. Set once at
// start-up, before any window shows or reads a number.
void imposta_formati_italiani();

// Lire to euro at the rate cambio_euro (a rate of 0 is first set to 1): the
// absolute value is cut to thousandths of a euro and rounded half up to the
// cent by its last digit; the sign is put back. The argument receives the
// result too. 1936.27 -> 1.00, 10000 -> 5.16, -10000 -> -5.16.
double lire_a_euro(double& importo);

// True when the text is an empty VAT number or an 11-character one, other
// than "00000000000", whose last character is the check digit of the first
// ten (non-digits count as 0).
bool partita_iva_valida(const QString& partita_iva);

// Warns through the message box ("La partita iva inserita non è corretta",
// style 64, empty title, with a beep) when the VAT number is not valid as
// above. Only a warning: the text is not changed and nothing is refused.
void controlla_partita_iva(const QString& partita_iva);

}  // namespace tarvo
