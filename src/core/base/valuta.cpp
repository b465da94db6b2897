#include "core/base/valuta.h"

#include <cmath>

namespace tarvo {

Valuta Valuta::da_double(double importo) {
  if (!std::isfinite(importo)) return non_valida();
  const double scalato = importo * 10000.0;
  // Below 2^63 with room for the rounding step; the int64 ends are out.
  constexpr double massimo = 9.2e18;
  if (!(std::fabs(scalato) < massimo)) return non_valida();
  // The product carries the binary error of the double (0.1 is not exact);
  // a value within a whisker of a half is taken as the half, so that the tie
  // rule sees the decimal number the user typed.
  const double basso = std::floor(scalato);
  const double frazione = scalato - basso;
  const double tolleranza = 1e-6;
  int64_t risultato;
  if (std::fabs(frazione - 0.5) < tolleranza) {
    const auto b = static_cast<int64_t>(basso);
    risultato = (b % 2 == 0) ? b : b + 1;
  } else {
    risultato = static_cast<int64_t>(std::llround(scalato));
  }
  return da_unita(risultato);
}

std::optional<Valuta> Valuta::converti(double importo) {
  const Valuta v = da_double(importo);
  if (!v.valida()) return std::nullopt;
  return v;
}

double Valuta::a_double() const {
  if (!valida()) return std::numeric_limits<double>::quiet_NaN();
  return static_cast<double>(u_) / 10000.0;
}

Valuta Valuta::cent_per_difetto() const {
  if (!valida()) return *this;
  int64_t cent = u_ / 100;
  if (u_ % 100 != 0 && u_ < 0) --cent;
  return da_unita(cent * 100);
}

Valuta Valuta::al_centesimo() const {
  if (!valida()) return *this;
  const int64_t resto = u_ % 100;
  int64_t cent = u_ / 100;
  if (resto >= 50) ++cent;
  if (resto <= -50) --cent;
  return da_unita(cent * 100);
}

bool importo_nei_limiti(Valuta importo, LimitiImporto l) {
  return importo.valida() && importo >= Valuta::da_double(l.minimo) && importo <= Valuta::da_double(l.massimo);
}

bool importo_nei_limiti(double importo, LimitiImporto l) {
  return std::isfinite(importo) && importo >= l.minimo && importo <= l.massimo;
}

}  // namespace tarvo
