// Fixed-point currency: a whole number of ten-thousandths of a euro. Sums and
// balance checks run in this type so that adding many amounts never drifts.
#pragma once

#include <compare>
#include <cstdint>

namespace tarvo {

class Valuta {
 public:
  constexpr Valuta() = default;

  // From a double: rounded to four decimals, halves to the even digit.
  // Values beyond the range of the type saturate at its ends.
  static Valuta da_double(double importo);
  // From ten-thousandths of a euro, exactly.
  static constexpr Valuta da_unita(int64_t decimillesimi) {
    Valuta v;
    v.u_ = decimillesimi;
    return v;
  }

  constexpr int64_t unita() const { return u_; }
  double a_double() const;

  // The largest whole number of cents not above the value (floor to the cent).
  Valuta cent_per_difetto() const;

  constexpr Valuta operator-() const { return da_unita(-u_); }
  constexpr Valuta& operator+=(Valuta b) { u_ += b.u_; return *this; }
  constexpr Valuta& operator-=(Valuta b) { u_ -= b.u_; return *this; }
  friend constexpr Valuta operator+(Valuta a, Valuta b) { return a += b; }
  friend constexpr Valuta operator-(Valuta a, Valuta b) { return a -= b; }
  friend constexpr auto operator<=>(Valuta a, Valuta b) = default;
  friend constexpr bool operator==(Valuta a, Valuta b) = default;

 private:
  int64_t u_ = 0;
};

constexpr Valuta abs(Valuta v) { return v.unita() < 0 ? -v : v; }

}  // namespace tarvo
