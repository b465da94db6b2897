/*
 * Walks the field list of a record, so neither function needs to know the record's concrete type.
 * Values follow from seed, field number and element by fixed formulas, which makes a fill
 * repeatable.
 */
#include "support/riempimento.h"

namespace tarvo::test {

void riempi(Record& r, int seme) {
  const std::vector<RifCampo> campi = campi_di(r);
  for (size_t i = 0; i < campi.size(); ++i) {
    const RifCampo& f = campi[i];
    const int n = int(i) + 1;
    // A field with no element count is a single value, filled as element 0.
    const int tot = f.elementi > 0 ? f.elementi : 1;
    for (int e = 0; e < tot; ++e) {
      switch (f.tipo) {
        case TipoCampo::Testo: {
          // A field with a width gets two digits: seed 1, field 1 gives 10 + 38 % 89 = 48.
          QString v = f.larghezza > 0 ? QString::number(10 + (n * 7 + seme * 31) % 89)
                                      : QStringLiteral("t%1_%2_%3").arg(seme).arg(n).arg(e);
          static_cast<QString*>(f.dati)[e] = v;
          break;
        }
        case TipoCampo::Reale:
          // Seed 2, field 3, element 4 gives 2003.254; the added quarter exposes a lost fraction.
          static_cast<double*>(f.dati)[e] = seme * 1000 + n + e / 1000.0 + 0.25;
          break;
        case TipoCampo::Intero16:
          // The remainder keeps the value within 16 bits.
          static_cast<int16_t*>(f.dati)[e] = int16_t((seme * 500 + n * 3 + e) % 30000);
          break;
        case TipoCampo::Intero32:
          static_cast<int32_t*>(f.dati)[e] = seme * 100000 + n * 1000 + e;
          break;
      }
    }
  }
}

bool stesso_elemento(const Record& a, const Record& b, int n, int e) {
  // Fields count from 1, elements from 0, neither checked. The type comes from `a`, so both
  // records must be of the same kind.
  const RifCampo fa = campi_di(a)[n - 1];
  const RifCampo fb = campi_di(b)[n - 1];
  switch (fa.tipo) {
    case TipoCampo::Testo: return static_cast<QString*>(fa.dati)[e] == static_cast<QString*>(fb.dati)[e];
    case TipoCampo::Reale: return static_cast<double*>(fa.dati)[e] == static_cast<double*>(fb.dati)[e];
    case TipoCampo::Intero16: return static_cast<int16_t*>(fa.dati)[e] == static_cast<int16_t*>(fb.dati)[e];
    case TipoCampo::Intero32: return static_cast<int32_t*>(fa.dati)[e] == static_cast<int32_t*>(fb.dati)[e];
  }
  return false;
}

}  // namespace tarvo::test
