#include "journal/revisione_giornale.h"

#include <algorithm>
#include <map>

#include "core/archivi/catalogo.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/campi.h"
#include "core/record/ricerca.h"
#include "journal/annullamento.h"

namespace tarvo {
namespace {

Valuta cent(double v) { return Valuta::da_double(v).al_centesimo(); }
// A kept amount of the generic entry: " 1234.5".
Valuta cent_numero(const QString& t) { return cent(valore_testo(t)); }
// A kept amount of the invoices and the collections, as its field showed it ("1.234,50").
Valuta cent_testo(const QString& t) { return cent(valore_importo(t)); }
Valuta importo(const RecMovContabili& r) { return cent(r.dare) + cent(r.avere); }

// The code of the account named `nome` into `codice`, empty when the name
// is empty or the chart has no such name; false, told under the chart, when
// the chart could not be read for it.
bool codice_per_nome(const QString& nome, QString& codice) {
  codice.clear();
  if (nome.trimmed().isEmpty()) return true;
  RecPianoConti conto;
  QString trovato;
  const Ricerca letta = cerca(han_pc, 1, nome, conto, &trovato);
  if (!letta.letta(OP_LETTURA, 1, 29772)) return false;
  if (letta.trovato()) codice = trovato;
  return true;
}

std::optional<bool> concorda_movimento(const std::vector<RecMovContabili>& righe,
                                       const std::vector<RecRigaRegistrazione>& copie) {
  if (righe.size() != copie.size()) return false;
  for (size_t i = 0; i < righe.size(); ++i) {
    QString codice;
    if (!codice_per_nome(copie[i].colonna1, codice)) return std::nullopt;
    if (!codice.isEmpty() && codice != righe[i].codice_conto) return false;
    if (cent_numero(copie[i].colonna3) != cent(righe[i].dare) || cent_numero(copie[i].colonna4) != cent(righe[i].avere))
      return false;
  }
  return true;
}

std::optional<bool> concorda_fattura(const std::vector<RecMovContabili>& righe,
                                     const std::vector<RecRigaRegistrazione>& copie) {
  Valuta totale;
  std::map<QString, Valuta> contropartite;
  for (const RecRigaRegistrazione& c : copie) {
    totale += cent_testo(c.colonna2) + cent_testo(c.colonna4);
    contropartite[c.colonna1] += cent_testo(c.colonna2);
  }
  if (importo(righe.front()) != totale) return false;
  for (const auto& [nome, imponibile] : contropartite) {
    if (imponibile == Valuta()) continue;
    QString codice;
    if (!codice_per_nome(nome, codice)) return std::nullopt;
    if (codice.isEmpty()) continue;
    const bool trovata = std::any_of(righe.begin() + 1, righe.end(),
                                     [&](const RecMovContabili& r) { return r.codice_conto == codice; });
    if (!trovata) return false;
  }
  return true;
}

bool concorda_incasso(const std::vector<RecMovContabili>& righe, const std::vector<RecRigaRegistrazione>& copie) {
  std::vector<Valuta> attesi{Valuta()};
  for (const RecRigaRegistrazione& c : copie) {
    attesi.front() += cent_testo(c.colonna3);
    if (cent_testo(c.colonna3) > Valuta()) attesi.push_back(cent_testo(c.colonna3));
  }
  for (const bool positivi : {true, false}) {
    for (const RecRigaRegistrazione& c : copie) {
      const Valuta a = cent_testo(c.colonna4);
      if (positivi ? a > Valuta() : a < Valuta()) attesi.insert(attesi.end(), 2, abs(a));
    }
  }
  if (attesi.size() != righe.size()) return false;
  for (size_t i = 0; i < righe.size(); ++i)
    if (importo(righe[i]) != attesi[i]) return false;
  return true;
}

}  // namespace

std::optional<bool> copie_concordano(const std::vector<RecMovContabili>& righe,
                                     const std::vector<RecRigaRegistrazione>& copie) {
  // No kept row: the revision has nothing to post again but what the user
  // types. Deferred-VAT registrations keep their rows in their own form.
  if (righe.empty() || copie.empty() || righe.front().iva_sospesa == 2) return true;
  const QString& tipo = righe.front().tipo_movimento;
  if (tipo == QLatin1String("mg")) return concorda_movimento(righe, copie);
  for (const char* t : {"fa", "ca", "fv", "cv"})
    if (tipo == QLatin1String(t)) return concorda_fattura(righe, copie);
  if (tipo == QLatin1String("if") || tipo == QLatin1String("pf")) return concorda_incasso(righe, copie);
  return true;
}

SceltaRevisione scelta_revisione(const std::vector<RecMovContabili>& righe,
                                 const std::vector<RecRigaRegistrazione>& copie) {
  SceltaRevisione s = scelta_revisione(righe);
  if (s.azione != AzioneRevisione::Finestra) return s;
  const std::optional<bool> concordano = copie_concordano(righe, copie);
  if (!concordano) return {AzioneRevisione::Illeggibile, {}};
  if (!*concordano) return {AzioneRevisione::Discordante, {}};
  return s;
}

SceltaRevisione scelta_revisione(const std::vector<RecMovContabili>& righe) {
  if (righe.empty()) return {};
  const RecMovContabili& prima = righe.front();
  if (prima.iva_sospesa == 1) return {AzioneRevisione::Emissione, {}};
  // A registration cancelled in place takes back only the lines still there
  // (those that were posted): one of its lines deleted on its own does not
  // keep it, nor the mark it left, from going.
  if (annullabile_sul_posto(prima)) return {AzioneRevisione::Annullamento, {}};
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
      {"co", -1, AzioneRevisione::Finestra, "mcco2"},
  };
  for (const Voce& v : tabella)
    if (prima.tipo_movimento == QLatin1String(v.tipo) && (v.origine < 0 || v.origine == prima.iva_sospesa))
      return {v.azione, QString::fromLatin1(v.finestra)};
  return {};
}

}  // namespace tarvo
