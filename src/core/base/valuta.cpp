#include "core/base/valuta.h"

#include <cmath>
#include <limits>

namespace tarvo {

Valuta Valuta::da_double(double importo) {
  if (std::isnan(importo)) return Valuta();
  const double scalato = importo * 10000.0;
  constexpr double massimo = 9.2e18;
  if (scalato >= massimo) return da_unita(std::numeric_limits<int64_t>::max());
  if (scalato <= -massimo) return da_unita(std::numeric_limits<int64_t>::min());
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

double Valuta::a_double() const { return static_cast<double>(u_) / 10000.0; }

Valuta Valuta::cent_per_difetto() const {
  int64_t cent = u_ / 100;
  if (u_ % 100 != 0 && u_ < 0) --cent;
  return da_unita(cent * 100);
}

}  // namespace tarvo
