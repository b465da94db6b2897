/*
 * Builds the takings summary in three steps: a table of VAT codes becomes a list of distinct
 * rates, one pass over the documents adds their VAT slots to the matching rates, and each total
 * that is not zero is split back into taxable amount and tax. The tax is taken as the rest of the
 * total, or the other way round, so the two parts of a row add up to its total exactly.
 */
#include "vat/riepilogo_corrispettivi.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/record/documento.h"
#include "core/record/percorso.h"

namespace tarvo::iva {

AliquoteRiepilogo aliquote_riepilogo(const TabellaIva& tabella) {
  AliquoteRiepilogo out;
  for (int i = 0; i < SLOT_CODICI_IVA; ++i) {
    const double a = tabella[i].codice.isEmpty() ? 0.0 : tabella[i].aliquota;
    bool vista = false;
    // An empty optional equals no number, so a slot left without a rate never matches here. Rates
    // 22, 10, 22 give 22, 10, none.
    for (int j = 0; j < i && !vista; ++j) vista = out[j] == a;
    if (!vista) out[i] = a;
  }
  return out;
}

std::optional<AliquoteRiepilogo> leggi_aliquote_riepilogo(int16_t posizione) {
  bool intera = true;
  const TabellaIva t = leggi_tabella_iva(posizione, 0, &intera);
  if (!intera) return std::nullopt;
  return aliquote_riepilogo(t);
}

Scorporo scorpora_iva(Valuta totale, double aliquota) {
  const Valuta mezzo_cent = Valuta::da_unita(50);
  Scorporo s;
  s.imponibile = Valuta::da_double(totale.a_double() / (aliquota / 100 + 1) + 0.005).cent_per_difetto();
  s.iva = totale - s.imponibile;
  const Valuta verifica = (Valuta::da_double(s.imponibile.a_double() * aliquota / 100) + mezzo_cent).cent_per_difetto();
  // 10.06 at 22: 8.2459 plus half a cent is cut to 8.25, whose tax 1.815 rounds to 1.82; together
  // they make 10.07, one cent over, so the taxable amount becomes 8.24.
  if (s.imponibile + verifica - totale == Valuta::da_unita(100)) {
    s.iva = verifica;
    s.imponibile = totale - verifica;
  }
  return s;
}

std::vector<RigaRiepilogo> riepilogo_corrispettivi(const AliquoteRiepilogo& aliquote, const QString& dal,
                                                   const QString& al, bool* letti) {
  std::array<Valuta, SLOT_CODICI_IVA> totali{};
  apri_documenti();
  RecDocumento& d = xx_lettura;
  const vmx::Status st = percorri(han_xx, 12, d, [&] {
    // The dates are compared as text, which works because yyyymmdd sorts in calendar order.
    if (d.numero[12].isEmpty() || d.data[12] < dal || d.data[12] > al) return;
    for (int j = 0; j < SLOT_CODICI_IVA; ++j) {
      for (int i = 0; i < SLOT_CODICI_IVA; ++i) {
        if (aliquote[i] != d.aliquota_iva[j]) continue;
        totali[i] += Valuta::da_double(d.imponibile_iva[j]) + Valuta::da_double(d.imposta_iva[j]);
        break;
      }
    }
  });
  chiudi_documenti();
  const bool interi = esito_archivio(st, OP_LETTURA, 12, 1630);
  if (letti) *letti = interi;
  std::vector<RigaRiepilogo> out;
  if (!interi) return out;  // no total from a part of the documents
  for (int i = 0; i < SLOT_CODICI_IVA; ++i) {
    if (totali[i] == Valuta()) continue;
    const Scorporo s = scorpora_iva(totali[i], *aliquote[i]);
    out.push_back({*aliquote[i], s.imponibile, s.iva, totali[i]});
  }
  return out;
}

}  // namespace tarvo::iva
