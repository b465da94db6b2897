/*
 * Sets the default locale, converts lire through the shared rate cambio_euro, and checks VAT
 * numbers, with a warning wrapper that stays silent for valid or empty ones.
 */
#include "core/base/numeri.h"

#include <QLocale>
#include <cmath>

#include "core/base/globali.h"
#include "core/base/interazione.h"

namespace tarvo {

void imposta_formati_italiani() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }

double lire_a_euro(double& importo) {
  // Avoids dividing by zero; the 1 stays in the shared rate for later callers too.
  if (cambio_euro == 0) cambio_euro = 1;
  const bool negativo = importo < 0;
  const double assoluto = std::fabs(importo);
  // Thousandths of a euro, cut (not rounded); the last of them rounds the cents.
  const double millesimi = std::floor(assoluto / cambio_euro * 1000.0);
  // For 10000 at 1936.27, 5164 thousandths split into 516 cents and a last digit 4, giving 5.16.
  const double cent_bassi = std::floor(millesimi / 10.0);
  const double ultima = millesimi - cent_bassi * 10.0;
  double cent = cent_bassi;
  if (ultima >= 5) cent += 1;
  double risultato = cent / 100.0;
  if (negativo) risultato = -risultato;
  importo = risultato;
  return risultato;
}

bool partita_iva_valida(const QString& partita_iva) {
  if (partita_iva.isEmpty()) return true;
  if (partita_iva.size() != 11 || partita_iva == QLatin1String("00000000000")) return false;
  auto cifra = [&](int posizione) {  // 1-based
    const QChar c = partita_iva.at(posizione - 1);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
  };
  int s1 = 0, s2 = 0;
  for (int p = 1; p <= 9; p += 2) s1 += cifra(p);
  for (int p = 2; p <= 10; p += 2) {
    const int doppio = cifra(p) * 2;
    // A doubled digit counts as the sum of its digits: 7 gives 14, so 5.
    s2 += doppio / 10 + doppio % 10;
  }
  int controllo = 10 - (s1 + s2) % 10;
  if (controllo == 10) controllo = 0;
  return partita_iva.at(10) == QLatin1Char(static_cast<char>('0' + controllo));
}

void controlla_partita_iva(const QString& partita_iva) {
  if (partita_iva_valida(partita_iva)) return;
  // Beeping first marks the action, so the message opens without a second beep.
  messaggi().beep();
  mostra_messaggio(QStringLiteral("La partita iva inserita non è corretta"), 64, QString());
}

}  // namespace tarvo
