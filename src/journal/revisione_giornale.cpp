#include "journal/revisione_giornale.h"

#include "core/base/valuta.h"

namespace tarvo {

SceltaRevisione scelta_revisione(const std::vector<RecMovContabili>& righe) {
  if (righe.empty()) return {};
  const RecMovContabili& prima = righe.front();
  if (prima.iva_sospesa == 1) return {AzioneRevisione::Emissione, {}};
  Valuta saldo;
  for (const RecMovContabili& r : righe) saldo += Valuta::da_double(r.dare) - Valuta::da_double(r.avere);
  if (saldo != Valuta()) return {AzioneRevisione::Sbilanciata, {}};

  struct Voce {
    const char* tipo;
    int origine;  // -1 any origin but 1
    AzioneRevisione azione;
    const char* finestra;
  };
  static constexpr Voce tabella[] = {
      {"mg", -1, AzioneRevisione::Finestra, "MCMG2"},  {"fa", -1, AzioneRevisione::Finestra, "MCFA2"},
      {"ca", -1, AzioneRevisione::Finestra, "mcca2"},  {"fv", 0, AzioneRevisione::Finestra, "mcfv2"},
      {"fv", 2, AzioneRevisione::Finestra, "mcfv52"},  {"cv", -1, AzioneRevisione::Finestra, "mccv2"},
      {"if", 0, AzioneRevisione::Finestra, "MCIF2"},   {"pf", -1, AzioneRevisione::Finestra, "MCPF2"},
      {"co", -1, AzioneRevisione::Finestra, "mcco2"},  {"if", 2, AzioneRevisione::Annullamento, ""},
      {"ce", -1, AzioneRevisione::Annullamento, ""},   {"cp", -1, AzioneRevisione::Annullamento, ""},
      {"ap", -1, AzioneRevisione::Annullamento, ""},
  };
  for (const Voce& v : tabella)
    if (prima.tipo_movimento == QLatin1String(v.tipo) && (v.origine < 0 || v.origine == prima.iva_sospesa))
      return {v.azione, QString::fromLatin1(v.finestra)};
  return {};
}

}  // namespace tarvo
