/*
 * Carries the choices of the sheet's dialogs to and from FoglioDati, acting on the selection as it
 * stands at each call. Readings come from the selection's first row, column or cell, while changes
 * reach all of it. Sizes and sort keys are rounded and bounded here, and FoglioDati then applies
 * its own limits.
 */
#include "platform/sheet/dialoghi_foglio.h"

#include <algorithm>
#include <cmath>

#include "platform/base/numeri.h"

namespace tarvo {

MisuraFoglio leggi_misura_foglio(const FoglioDati& foglio, int16_t misura) {
  const AreaFoglio s = foglio.selezione();
  if (misura == 1) return {QStringLiteral("Altezza riga"), QStringLiteral(" Altezza"), foglio.altezza_riga(s.riga1)};
  if (misura == 2)
    return {QStringLiteral("Larghezza colonna"), QStringLiteral("Larghezza"), foglio.larghezza_colonna(s.colonna1)};
  return {};
}

// Caps the top only. A negative size or a NaN passes through; FoglioDati raises the first to 0 and
// ignores the second.
double limita_misura_foglio(double valore) { return std::min(valore, MISURA_FOGLIO_MASSIMA); }

void applica_misura_foglio(FoglioDati& foglio, int16_t misura, double valore) {
  const double misura_intera = std::nearbyint(limita_misura_foglio(valore));  // halves to even
  const AreaFoglio s = foglio.selezione();
  if (misura == 1)
    for (int r = s.riga1; r <= s.riga2; ++r) foglio.altezza_riga(r, misura_intera);
  else if (misura == 2)
    for (int c = s.colonna1; c <= s.colonna2; ++c) foglio.larghezza_colonna(c, misura_intera);
}

const QStringList& formati_numero_foglio() {
  static const QStringList formati{
      QStringLiteral("general"), QStringLiteral("#"),       QStringLiteral("0,0"),     QStringLiteral("0,00"),
      QStringLiteral("0,000"),   QStringLiteral("#.###"),   QStringLiteral("#.##0,0"), QStringLiteral("#.##0,00")};
  return formati;
}

QString formato_numero_mostrato(const FoglioDati& foglio) {
  const QString f = foglio.formato_numero();
  return f.isEmpty() ? QStringLiteral("general") : f;
}

QStringList chiavi_ordinamento(int da, int a) {
  QStringList chiavi;
  for (int n = da; n <= a; ++n) chiavi.append(QLatin1Char(' ') + QString::number(n));
  return chiavi;
}

QStringList chiavi_iniziali(const AreaFoglio& s) { return chiavi_ordinamento(1, s.colonna2); }
QStringList chiavi_per_riga(const AreaFoglio& s) { return chiavi_ordinamento(s.colonna1, s.colonna2); }
QStringList chiavi_per_colonna(const AreaFoglio& s) { return chiavi_ordinamento(s.riga1, s.riga2); }

bool applica_ordinamento(FoglioDati& foglio, bool per_righe, bool decrescente, const QString& chiave) {
  QString testo = chiave.trimmed();
  double valore = std::nearbyint(testo_a_numero(testo));  // halves to even
  // A key the sheet cannot number is one it refuses.
  if (!std::isfinite(valore) || std::fabs(valore) > 1e6) return false;
  // The bound above keeps the value within int, where the cast is defined.
  int n = static_cast<int>(valore);
  // ordina reads a negative key as descending order, so key 3 goes out as -3; a typed -3 with
  // decrescente turns back into ascending.
  if (decrescente) n = -n;
  const AreaFoglio s = foglio.selezione();
  return foglio.ordina(s.riga1, s.colonna1, s.riga2, s.colonna2, per_righe, n);
}

}  // namespace tarvo
