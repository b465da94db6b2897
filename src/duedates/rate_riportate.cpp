#include "duedates/rate_riportate.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/archivi/altro_anno.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "core/record/scadenze.h"
#include "core/servizi/scadenze.h"

namespace tarvo {
namespace {

constexpr int16_t POS_STATO_ANNO_SUCCESSIVO = 29841;     // next year's "ct" opened and read
constexpr int16_t POS_RATE_RILETTE = 29842;              // the working year's instalments read again
constexpr int16_t POS_SCADENZARIO_SUCCESSIVO = 29843;    // next year's ledger opened and walked
constexpr int16_t ARCHIVIO_STATO_ESERCIZIO = 2;
// Key 7 of the two ledgers: the party's code followed by the due date.
constexpr int CHIAVE_PARTE_SCADENZA = 7;

QString data_in_chiaro(const QString& chiave) { return ggmmaaaa_a_data(chiave_a_ggmmaaaa(chiave)); }

QString importo_in_chiaro(double importo) { return formatta(importo, QStringLiteral("##,###,##0.00")).trimmed(); }

bool stesso_importo(double a, double b) { return Valuta::da_double(a) == Valuta::da_double(b); }

template <typename Rec>
VoceScadenza voce_anno_successivo(const Rec& r, const QString& chiave) {
  VoceScadenza v;
  v.chiave = chiave;
  v.numero_fattura = r.numero_fattura;
  v.data_fattura = r.data_fattura;
  v.importo = r.importo;
  v.data_scadenza = r.data_scadenza;
  if constexpr (std::is_same_v<Rec, RecScadClientiRd>) {
    v.codice_parte = r.codice_cliente;
    v.data_saldo = r.data_incasso;
  } else {
    v.codice_parte = r.codice_fornitore;
    v.data_saldo = r.data_pagamento;
  }
  return v;
}

// The open copy, in the next year's ledger `h`, of instalment `v`: one of
// its party due on its due date with its invoice number and date, not among
// `prese`; of those, one of the same amount first. OK when the walk was read
// whole (with or without a copy), the failed read's status otherwise.
template <typename Rec>
vmx::Status copia_aperta(vmx::Handle h, const VoceScadenza& v, const std::vector<QString>& prese,
                         std::optional<VoceScadenza>& copia) {
  copia.reset();
  Rec r;
  QString chiave;
  bool sul_valore = false;
  auto esamina = [&] {
    const VoceScadenza c = voce_anno_successivo(r, chiave);
    if (c.codice_parte != v.codice_parte || c.data_scadenza != v.data_scadenza) return false;
    if (!c.aperta() || c.numero_fattura != v.numero_fattura || c.data_fattura != v.data_fattura ||
        std::find(prese.begin(), prese.end(), c.chiave) != prese.end())
      return true;
    if (!copia || (stesso_importo(c.importo, v.importo) && !stesso_importo(copia->importo, v.importo))) copia = c;
    return !stesso_importo(c.importo, v.importo);
  };
  vmx::Status st = posiziona(h, CHIAVE_PARTE_SCADENZA, v.codice_parte + v.data_scadenza, r, sul_valore, &chiave);
  if (st == vmx::OK && sul_valore && esamina())
    st = percorri_da(h, CHIAVE_PARTE_SCADENZA, vmx::GET_SUCCESSIVO, r, esamina, &chiave);
  return st;
}

// What the registration did to instalment `prima`, as it reads now: settled,
// or reduced to its amount and due date.
QString esito_in_chiaro(const VoceScadenza& ora) {
  if (!ora.aperta()) return QStringLiteral("saldata il ") + data_in_chiaro(ora.data_saldo);
  return QStringLiteral("ridotta a ") + importo_in_chiaro(ora.importo) + QStringLiteral(" con scadenza ") +
         data_in_chiaro(ora.data_scadenza);
}

QString nome_in_chiaro(const QString& codice) {
  RecPianoConti conto;
  // Only a name to show: an account that cannot be read is shown by its code.
  const Ricerca letto = cerca(han_pc, 0, codice, conto);
  return letto.trovato() ? conto.ragione_sociale : codice;
}

void avvisa_non_controllate(const QString& anno) {
  mostra_messaggio(QStringLiteral("Non è stato possibile controllare se le rate saldate o ridotte dalla "
                                  "registrazione restano aperte nello scadenzario dell'anno %1.")
                       .arg(anno),
                   48, QStringLiteral("Attenzione"));
}

}  // namespace

void avvisa_rate_riportate(Scadenzario s, const std::vector<VoceScadenza>& prima) {
  if (prima.empty() || (s != Scadenzario::ClientiRd && s != Scadenzario::Fornitori)) return;
  const QString anno = anno_successivo();
  const QString conseguenza =
      QStringLiteral("non è stato possibile controllare se le rate saldate o ridotte dalla registrazione restano "
                     "aperte nello scadenzario dell'anno %1.")
          .arg(anno);
  {
    ArchivioAltroAnno ct(QStringLiteral("ct"), anno);
    if (ct.assente()) return;
    if (!ct.aperto()) {
      segnala_altro_anno_non_aperto(ct.stato(), ct.base(), anno, ARCHIVIO_STATO_ESERCIZIO, POS_STATO_ANNO_SUCCESSIVO,
                                    conseguenza);
      return;
    }
    RecStatoEsercizio stato;
    const Ricerca letto = cerca(ct.handle(), 0, QStringLiteral("1"), stato);
    if (!letto.letta(OP_LETTURA, ARCHIVIO_STATO_ESERCIZIO, POS_STATO_ANNO_SUCCESSIVO)) {
      avvisa_non_controllate(anno);
      return;
    }
    // A year opened in part, or whose transfer is still to make: nothing carried yet.
    if (!letto.trovato() || stato.trasferimento_partite != QLatin1String("n")) return;
  }

  // What the registration did to each, read again in the working year.
  const RegistroScadenze& reg = registro_scadenze(s);
  std::vector<std::pair<VoceScadenza, VoceScadenza>> cambiate;
  reg.apri();
  if (stato_archivio != vmx::OK) {  // told by the open
    avvisa_non_controllate(anno);
    return;
  }
  bool rilette = true;
  for (const VoceScadenza& v : prima) {
    VoceScadenza ora;
    const Ricerca letta(leggi_scadenza(s, v.chiave, ora));
    if (!letta.letta(OP_LETTURA, reg.archivio, POS_RATE_RILETTE)) {
      rilette = false;
      break;
    }
    if (letta.assente()) continue;  // deleted: no collection or payment took it
    if (ora.aperta() && stesso_importo(ora.importo, v.importo) && ora.data_scadenza == v.data_scadenza) continue;
    cambiate.emplace_back(v, ora);
  }
  reg.chiudi();
  if (!rilette) {
    avvisa_non_controllate(anno);
    return;
  }
  if (cambiate.empty()) return;

  const bool clienti = s == Scadenzario::ClientiRd;
  ArchivioAltroAnno scadenzario(clienti ? QStringLiteral("sd") : QStringLiteral("sf"), anno);
  if (scadenzario.assente()) return;  // a next year without that ledger holds no copy
  if (!scadenzario.aperto()) {
    segnala_altro_anno_non_aperto(scadenzario.stato(), scadenzario.base(), anno, reg.archivio,
                                  POS_SCADENZARIO_SUCCESSIVO, conseguenza);
    return;
  }
  QStringList righe;
  std::vector<QString> prese;
  for (const auto& [v, ora] : cambiate) {
    std::optional<VoceScadenza> copia;
    const vmx::Status st = clienti ? copia_aperta<RecScadClientiRd>(scadenzario.handle(), v, prese, copia)
                                   : copia_aperta<RecScadFornitori>(scadenzario.handle(), v, prese, copia);
    if (!esito_archivio(st, OP_LETTURA, reg.archivio, POS_SCADENZARIO_SUCCESSIVO)) {
      avvisa_non_controllate(anno);
      return;
    }
    if (!copia) continue;
    prese.push_back(copia->chiave);
    righe << QStringLiteral("- %1, fattura n. %2 del %3, scadenza %4, %5: nel %6 %7")
                 .arg(nome_in_chiaro(v.codice_parte), numero_mostrato(s, v.numero_fattura),
                      data_in_chiaro(v.data_fattura), data_in_chiaro(copia->data_scadenza),
                      importo_in_chiaro(copia->importo), anno_lavoro, esito_in_chiaro(ora));
  }
  if (righe.isEmpty()) return;
  mostra_messaggio(QStringLiteral("Il trasferimento delle partite aperte all'anno %1 è già stato effettuato: nello "
                                  "scadenzario del %1 restano aperte queste rate, che la registrazione ha saldato "
                                  "o ridotto nel %2:\n%3\nNell'anno %1 eliminare con \"Variazione scadenzario\" le "
                                  "rate saldate e portare al residuo quelle ridotte, perché non siano %4 due volte.")
                       .arg(anno, anno_lavoro, righe.join(QLatin1Char('\n')),
                            clienti ? QStringLiteral("incassate") : QStringLiteral("pagate")),
                   48, QStringLiteral("Attenzione"));
}

}  // namespace tarvo
