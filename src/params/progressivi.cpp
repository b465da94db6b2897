/*
 * Holds the table that ties each counter's control to its archive key and label, and turns a print
 * marker's text into a month name.
 */
#include "params/progressivi.h"

#include "core/base/globali.h"

namespace tarvo {

const std::array<CampoProgressivo, NUM_PROGRESSIVI> campi_progressivi = {{
    {"prot", "prot1", "Prot."},
    {"fv", "fv1", "Fattura"},
    {"bv", "bv", "DDT"},
    {"co", "co", "Conf.ord."},
    {"rr", "co1", "Corrisp."},
    {"ord", "or", "Ordine forn."},
    {"bc", "bc", "Bolla carico"},
    {"of", "of", "Offerta"},
}};

QString mese_marcatore(const QString& testo) {
  const QString t = testo.trimmed();
  // Stopping at 100 keeps n below 1000, so a long run of digits cannot overflow.
  int n = 0, i = 0;
  while (i < t.size() && t[i].isDigit() && n < 100) n = n * 10 + t[i++].digitValue();
  if (n < 1 || n > 12 || n >= nomi_mesi.size()) return QString();
  return nomi_mesi[n];
}

}  // namespace tarvo

