/*
 * Does the arithmetic of the VAT grid and turns its amounts to and from text. Each amount is
 * converted to Valuta before it is added, so totals, imbalance and posting groups all sum the same
 * rounded values.
 */
#include "invoices/griglia.h"

#include <algorithm>

#include "core/base/numeri.h"

namespace tarvo::fatture {

Valuta iva_riga(double imponibile, double aliquota) {
  const double base = Valuta::da_double(imponibile).a_double();
  const Valuta prodotto = Valuta::da_double(base * aliquota / 100.0);
  // 33.33 at 22 % gives 7.3326; with 0.0050 added it is 7.3376, cut to 7.33.
  return (prodotto + Valuta::da_unita(50)).cent_per_difetto();
}

Valuta totale_righe(const Griglia& righe) {
  Valuta totale;
  for (const RigaFattura& r : righe) {
    totale += Valuta::da_double(r.imponibile);
    totale += Valuta::da_double(r.importo_iva);
  }
  return totale;
}

Valuta sbilancio(double totale, const Griglia& righe) {
  // The sign goes before the rounding, so an excess and a shortfall of 0.0050 both count as one
  // cent.
  const Valuta differenza = abs(Valuta::da_double(totale) - totale_righe(righe));
  return (differenza + Valuta::da_unita(50)).cent_per_difetto();
}

QString testo_importo(double importo) {
  if (Valuta::da_double(importo) == Valuta()) return QString();
  return formatta(importo, QStringLiteral("###,###,##0.00"));
}

double importo_da_testo(const QString& testo) {
  QString t = testo.trimmed();
  if (t.isEmpty()) return 0;
  // The thousands dots must go first: swapped, these steps would turn "1.234,56" into 123456.
  t.remove(u'.');
  t.replace(u',', u'.');
  return valore_testo(t);
}

std::vector<GruppoContropartita> raggruppa_contropartite(const Griglia& righe) {
  std::vector<GruppoContropartita> gruppi;
  for (const RigaFattura& r : righe) {
    if (r.contropartita.isEmpty()) continue;
    auto it = std::find_if(gruppi.begin(), gruppi.end(),
                           [&](const GruppoContropartita& g) { return g.nome == r.contropartita; });
    // Inserting can move the vector's storage, so the iterator is taken again from insert(); the
    // new group starts at zero and the line below adds its first row.
    if (it == gruppi.end()) it = gruppi.insert(gruppi.end(), GruppoContropartita{r.contropartita, Valuta()});
    it->imponibile += Valuta::da_double(r.imponibile);
  }
  return gruppi;
}

std::vector<GruppoIva> raggruppa_codici_iva(const Griglia& righe) {
  std::vector<GruppoIva> gruppi;
  for (const RigaFattura& r : righe) {
    if (r.codice_iva.isEmpty()) continue;
    auto it = std::find_if(gruppi.begin(), gruppi.end(), [&](const GruppoIva& g) { return g.codice == r.codice_iva; });
    if (it == gruppi.end()) it = gruppi.insert(gruppi.end(), GruppoIva{r.codice_iva, Valuta(), Valuta()});
    it->imponibile += Valuta::da_double(r.imponibile);
    it->imposta += Valuta::da_double(r.importo_iva);
  }
  return gruppi;
}

}  // namespace tarvo::fatture
