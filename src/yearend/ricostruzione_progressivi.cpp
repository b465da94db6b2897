#include "yearend/ricostruzione_progressivi.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/valuta.h"
#include "core/record/contabilita.h"
#include "platform/recman/registrazione.h"
#include "yearend/comuni.h"

namespace tarvo {
namespace {

// One account of the chart with the totals summed for it.
struct ContoRicostruito {
  RecPianoConti letto;
  int mastro = -1;  // indices in the chart; -1 when none
  int conto = -1;
  Valuta dare, avere;
};

bool leggi_piano_ricostruzione(std::vector<ContoRicostruito>& piano, QHash<QString, int>& indice) {
  RecPianoConti r;
  QString codice;
  vmx::VmxBOF(han_pc, 0);
  vmx::Status st;
  while ((st = leggi_posizione(han_pc, 0, vmx::GET_SUCCESSIVO, r, &codice)) == vmx::OK) {
    indice.insert(codice, int(piano.size()));
    piano.push_back({r, -1, -1, {}, {}});
  }
  if (st != vmx::FINE && !esito_archivio(st, OP_LETTURA, 1, 1087)) return false;
  for (ContoRicostruito& c : piano) {
    c.mastro = indice.value(c.letto.codice_mastro, -1);
    c.conto = indice.value(c.letto.codice_conto, -1);
  }
  return true;
}

// The year's lines, summed on each account and its two parents.
bool somma_giornale(const ArchivioAltroAnno& mc, std::vector<ContoRicostruito>& piano,
                    const QHash<QString, int>& indice, bool apertura_fatta,
                    const std::function<void(int64_t, int64_t)>& avanzamento, int64_t previste,
                    int64_t& lette) {
  QSet<QString> mancanti;
  RecMovContabili r;
  vmx::Status st = leggi(mc.handle(), 12, vmx::GET_UGUALE, anno_lavoro, r);
  if (st == vmx::NON_TROVATO) st = leggi_posizione(mc.handle(), 12, vmx::GET_SUCCESSIVO, r);
  for (; st == vmx::OK; st = leggi_posizione(mc.handle(), 12, vmx::GET_SUCCESSIVO, r)) {
    const QString anno = r.data_registrazione.left(4);
    if (anno > anno_lavoro) break;  // the journal order is the date's: nothing of the year follows
    ++lette;
    if (avanzamento && lette % 1000 == 0) avanzamento(lette, previste);
    if (anno != anno_lavoro) continue;
    // The opening entry's balance-sheet lines were never posted.
    if (apertura_fatta && r.tipo_movimento == QLatin1String("ap") && r.chiave_partita.isEmpty()) continue;
    const int i = indice.value(r.codice_conto, -1);
    if (i < 0) {
      if (!mancanti.contains(r.codice_conto)) {
        mancanti.insert(r.codice_conto);
        esito_archivio(vmx::NON_TROVATO, OP_LETTURA, 1, 1089);
      }
      continue;
    }
    const Valuta dare = Valuta::da_double(r.dare).al_centesimo();
    const Valuta avere = Valuta::da_double(r.avere).al_centesimo();
    // A parent that is missing, or the record itself, counts once.
    const int mastro = piano[size_t(i)].mastro;
    const int conto = piano[size_t(i)].conto;
    for (int k : {i, mastro != i ? mastro : -1, conto != i && conto != mastro ? conto : -1}) {
      if (k < 0) continue;
      ContoRicostruito& c = piano[size_t(k)];
      c.dare += dare;
      c.avere += avere;
    }
  }
  if (st != vmx::FINE && st != vmx::OK && !esito_archivio(st, OP_LETTURA, 8, 1088)) return false;
  if (avanzamento) avanzamento(lette, previste);
  return true;
}

}  // namespace

namespace {

void ricostruisci_in_registrazione(RisultatoRicostruzioneConti& esito,
                                   const std::function<void(int64_t, int64_t)>& avanzamento) {
  RecProgressivo contatore;
  leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("mc"), contatore);
  const int64_t previste = int64_t(contatore.valore) * 3 / 2;

  // The journal on a handle of its own, opened before the registration.
  ArchivioAltroAnno mc(QStringLiteral("mc"), anno_lavoro);
  if (!esito_archivio(mc.stato(), OP_APERTURA, 8, 1088)) return;
  vmx::Registrazione t{han_pc};
  if (!esito_archivio(t.stato(), OP_REGISTRAZIONE, 1, 1090)) return;
  RecStatoEsercizio stato;
  if (!leggi_stato_esercizio(stato, 1086)) return;
  const bool apertura_fatta = stato.apertura_patrimoniali == QLatin1String("n");
  std::vector<ContoRicostruito> piano;
  QHash<QString, int> indice;
  if (!leggi_piano_ricostruzione(piano, indice) ||
      !somma_giornale(mc, piano, indice, apertura_fatta, avanzamento, previste, esito.righe))
    return;
  for (ContoRicostruito& c : piano) {
    RecPianoConti nuovo = c.letto;
    nuovo.progressivo_dare = c.dare.a_double();
    nuovo.progressivo_avere = c.avere.a_double();
    aggiorna_saldo_finale(nuovo);
    if (!importo_nei_limiti(nuovo.progressivo_dare, LIMITI_TOTALE_CONTO) ||
        !importo_nei_limiti(nuovo.progressivo_avere, LIMITI_TOTALE_CONTO) ||
        !importo_nei_limiti(nuovo.saldo_finale, LIMITI_TOTALE_CONTO)) {
      esito_archivio(vmx::IMPORTO_ERRATO, OP_REGISTRAZIONE, 1, 1090);
      return;
    }
    if (nuovo.progressivo_dare == c.letto.progressivo_dare && nuovo.progressivo_avere == c.letto.progressivo_avere &&
        nuovo.saldo_finale == c.letto.saldo_finale)
      continue;
    if (!esito_archivio(riscrivi(han_pc, c.letto, nuovo), OP_REGISTRAZIONE, 1, 1090)) return;
    ++esito.riscritti;
  }
  esito.riuscita = esito_archivio(t.commit(), OP_REGISTRAZIONE, 1, 1090);
}

}  // namespace

RisultatoRicostruzioneConti ricostruisci_progressivi(const std::function<void(int64_t, int64_t)>& avanzamento) {
  RisultatoRicostruzioneConti esito;
  ricostruisci_in_registrazione(esito, avanzamento);
  if (!esito.riuscita) {
    esito.riscritti = 0;
    avvisa_operazione_non_effettuata();
  }
  return esito;
}

}  // namespace tarvo
