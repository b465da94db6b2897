// Fixed-point currency: a whole number of ten-thousandths of a euro. Sums and
// balance checks run in this type so that adding many amounts never drifts.
//
// The type never wraps or saturates: a conversion of NaN, of an infinity or
// of a value beyond its range, and a sum, difference or negation whose result
// does not fit, give the invalid value. It stays invalid through every later
// sum, equals nothing (itself included), orders against nothing, and converts
// back to NaN; so a balance check on it fails rather than passing on a wrong
// number. A caller that takes amounts from outside asks valida() (or uses
// converti()) and refuses the input.
#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>

namespace tarvo {

class Valuta {
 public:
  constexpr Valuta() = default;

  // From a double: rounded to four decimals, halves to the even digit. NaN,
  // infinities and values beyond the range give the invalid value.
  static Valuta da_double(double importo);
  // The same conversion, empty where da_double gives the invalid value.
  [[nodiscard]] static std::optional<Valuta> converti(double importo);
  // From ten-thousandths of a euro, exactly (the lowest int64 is the invalid value).
  static constexpr Valuta da_unita(int64_t decimillesimi) {
    Valuta v;
    v.u_ = decimillesimi;
    return v;
  }
  static constexpr Valuta non_valida() { return da_unita(NON_VALIDA); }

  // False for the invalid value.
  [[nodiscard]] constexpr bool valida() const { return u_ != NON_VALIDA; }
  constexpr int64_t unita() const { return u_; }
  // NaN for the invalid value.
  double a_double() const;

  // The largest whole number of cents not above the value (floor to the cent).
  Valuta cent_per_difetto() const;
  // Rounded to the cent, halves away from zero.
  Valuta al_centesimo() const;

  constexpr Valuta operator-() const { return valida() ? da_unita(-u_) : *this; }
  constexpr Valuta& operator+=(Valuta b) {
    int64_t r = 0;
    u_ = (!valida() || !b.valida() || __builtin_add_overflow(u_, b.u_, &r)) ? NON_VALIDA : r;
    return *this;
  }
  constexpr Valuta& operator-=(Valuta b) { return *this += -b; }
  friend constexpr Valuta operator+(Valuta a, Valuta b) { return a += b; }
  friend constexpr Valuta operator-(Valuta a, Valuta b) { return a -= b; }
  friend constexpr bool operator==(Valuta a, Valuta b) { return a.valida() && b.valida() && a.u_ == b.u_; }
  friend constexpr std::partial_ordering operator<=>(Valuta a, Valuta b) {
    if (!a.valida() || !b.valida()) return std::partial_ordering::unordered;
    return a.u_ <=> b.u_;
  }

 private:
  // Kept out of the range so that negation and abs are defined for every
  // valid value.
  static constexpr int64_t NON_VALIDA = std::numeric_limits<int64_t>::min();
  int64_t u_ = 0;
};

constexpr Valuta abs(Valuta v) { return v < Valuta() ? -v : v; }

// The ranges of the amount fields, in euro, ends included.
struct LimitiImporto {
  double minimo;
  double massimo;
};
// Taxable amount and VAT of an invoice row.
constexpr LimitiImporto LIMITI_RIGA_FATTURA{-9999999999.0, 99999999999.0};
// The total of an invoice or credit note: negative too, as its rows.
constexpr LimitiImporto LIMITI_TOTALE_FATTURA{-9999999999.0, 99999999999.0};
// A journal line's debit or credit: the widest amount any registration
// posts (an invoice total, a row of either sign).
constexpr LimitiImporto LIMITI_RIGA_GIORNALE{-99999999999.0, 99999999999.0};
// A running total of an account: the largest a double field holds to the cent.
constexpr LimitiImporto LIMITI_TOTALE_CONTO{-9999999999999.99, 9999999999999.99};
// Fields of eight integer digits and two decimals (due dates, instalments,
// collections, opening balances).
constexpr LimitiImporto LIMITI_OTTO_CIFRE{-99999999.99, 99999999.99};

// True for a finite amount inside `l`.
bool importo_nei_limiti(double importo, LimitiImporto l);
// True for a valid value inside `l`.
bool importo_nei_limiti(Valuta importo, LimitiImporto l);

}  // namespace tarvo
