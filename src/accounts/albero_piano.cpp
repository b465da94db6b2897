#include "accounts/albero_piano.h"

#include <QHash>
#include <algorithm>
#include <functional>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "platform/recman/vmx.h"

namespace tarvo {
namespace {

// The tree as it is added: nodes in order of addition, keys to nodes.
class Albero {
 public:
  // Adds a node under the node keyed `padre` ("" for the root); refused when
  // the parent is missing or the key is taken.
  void aggiungi(const QString& padre, const QString& chiave, const QString& testo) {
    int p = -1;
    if (!padre.isEmpty()) {
      const auto it = chiavi_.constFind(padre);
      if (it == chiavi_.cend()) return;
      p = *it;
    }
    if (!chiave.isEmpty() && chiavi_.contains(chiave)) return;
    if (!chiave.isEmpty()) chiavi_.insert(chiave, static_cast<int>(nodi_.size()));
    nodi_.push_back({chiave, testo, p});
  }

  // Display order: depth first, every node's children by text except the
  // root's, which keep the order they were added in.
  std::vector<NodoPiano> in_ordine() const {
    std::vector<std::vector<int>> figli(nodi_.size());
    std::vector<int> radici;
    for (int i = 0; i < static_cast<int>(nodi_.size()); ++i)
      (nodi_[i].padre < 0 ? radici : figli[nodi_[i].padre]).push_back(i);
    for (size_t i = 0; i < figli.size(); ++i) {
      if (nodi_[i].padre < 0) continue;
      std::stable_sort(figli[i].begin(), figli[i].end(), [this](int a, int b) {
        return nodi_[a].testo.compare(nodi_[b].testo, Qt::CaseInsensitive) < 0;
      });
    }
    std::vector<NodoPiano> out;
    out.reserve(nodi_.size());
    std::function<void(int, int)> visita = [&](int i, int padre) {
      const int qui = static_cast<int>(out.size());
      out.push_back({nodi_[i].chiave, nodi_[i].testo, padre});
      for (int f : figli[i]) visita(f, qui);
    };
    for (int r : radici) visita(r, -1);
    return out;
  }

 private:
  std::vector<NodoPiano> nodi_;
  QHash<QString, int> chiavi_;
};

// One walk over key 7 for the kind, with `aggiungi` called for every record;
// false when a read failed (reported: read, archive 1, position 2446).
[[nodiscard]] bool cammina(const QString& tipo, const std::function<void(const RecPianoConti&)>& aggiungi) {
  bool trovato = false;
  vmx::Status st = posiziona(han_pc, 7, tipo, pc_lettura, trovato);
  if (st == vmx::OK && trovato) aggiungi(pc_lettura);
  if (st == vmx::OK)
    st = percorri_da(han_pc, 7, vmx::GET_SUCCESSIVO, pc_lettura, [&] {
      if (pc_lettura.tipo_conto != tipo) return false;
      aggiungi(pc_lettura);
      return true;
    });
  return esito_archivio(st, OP_LETTURA, 1, 2446);
}

}  // namespace

std::vector<NodoPiano> albero_piano_conti() {
  Albero a;
  a.aggiungi(QString(), QStringLiteral("piano"), QStringLiteral("Piano dei conti"));
  a.aggiungi(QStringLiteral("piano"), QStringLiteral("patrimoniale"), QStringLiteral("Mastri patrimoniali"));
  a.aggiungi(QStringLiteral("piano"), QStringLiteral("economico"), QStringLiteral("Mastri economici"));
  const QString x = QStringLiteral("x");
  for (const auto& coppia : {std::pair{QStringLiteral("p"), QStringLiteral("patrimoniale")},
                             std::pair{QStringLiteral("e"), QStringLiteral("economico")}}) {
    const QString& natura = coppia.first;
    const QString& ramo = coppia.second;
    if (!cammina(QStringLiteral("m"), [&](const RecPianoConti& c) {
          if (c.natura == natura) a.aggiungi(ramo, x + c.codice_mastro, c.ragione_sociale);
        }))
      return {};
  }
  // A chart read in part is not shown as the chart.
  if (!cammina(QStringLiteral("cc"), [&](const RecPianoConti& c) {
        a.aggiungi(x + c.codice_mastro, x + c.codice_gerarchico, c.ragione_sociale);
      }) ||
      !cammina(QStringLiteral("s"), [&](const RecPianoConti& c) {
        a.aggiungi(x + c.codice_gerarchico.left(10) + QStringLiteral("00000"), QString(), c.ragione_sociale);
      }))
    return {};
  return a.in_ordine();
}

}  // namespace tarvo
