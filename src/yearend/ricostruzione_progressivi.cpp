#include "yearend/ricostruzione_progressivi.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <algorithm>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/valuta.h"
#include "core/record/percorso.h"
#include "core/record/contabilita.h"
#include "core/record/ricerca.h"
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
  const vmx::Status st = percorri(
      han_pc, 0, r,
      [&] {
        indice.insert(codice, int(piano.size()));
        piano.push_back({r, -1, -1, {}, {}});
      },
      &codice);
  if (!esito_archivio(st, OP_LETTURA, 1, 1087)) return false;
  for (ContoRicostruito& c : piano) {
    c.mastro = indice.value(c.letto.codice_mastro, -1);
    c.conto = indice.value(c.letto.codice_conto, -1);
  }
  return true;
}

// The fields of a stored journal line the sums read, as their UTF-8 bytes
// (valid while `r` lives): the date (1), account (5), debit (6), credit (7),
// open-item key (10) and kind (13); the other fields only walked, so that a
// line decodes here exactly when it decodes whole.
struct CampiSomma {
  QByteArrayView data, conto, partita, tipo;
  double dare = 0, avere = 0;
};

bool leggi_campi_somma(vmx::RecordReader& r, CampiSomma& c) {
  c.data = r.testo_utf8();
  for (int i = 2; i <= 4; ++i) r.testo_utf8();
  c.conto = r.testo_utf8();
  c.dare = r.reale();
  c.avere = r.reale();
  r.testo_utf8();
  r.testo_utf8();
  c.partita = r.testo_utf8();
  r.testo_utf8();
  r.testo_utf8();
  c.tipo = r.testo_utf8();
  r.testo_utf8();
  r.intero16();
  r.testo_utf8();
  return r.valido();
}

// The first four characters of a date compared with the year `anno` (its
// digits also as `cifre`), as the texts compare: byte by byte while they
// are ASCII.
int confronta_anno(QByteArrayView data, const QString& anno, QByteArrayView cifre) {
  const QByteArrayView testa = data.first(std::min<qsizetype>(4, data.size()));
  for (char c : testa)
    if (uchar(c) >= 0x80) return QString::fromUtf8(data).left(4).compare(anno);
  return testa.compare(cifre);
}

// The year's lines, summed on each account and its two parents.
bool somma_giornale(const ArchivioAltroAnno& mc, std::vector<ContoRicostruito>& piano,
                    const QHash<QString, int>& indice, bool apertura_fatta,
                    const std::function<void(int64_t, int64_t)>& avanzamento, int64_t previste,
                    int64_t& lette) {
  // The chart's places by code as UTF-8, looked up without a copy of it.
  QHash<QByteArray, int> per_codice;
  for (auto it = indice.constBegin(); it != indice.constEnd(); ++it) per_codice.insert(it.key().toUtf8(), it.value());
  QSet<QByteArray> mancanti;
  const QByteArray cifre_anno = anno_lavoro.toUtf8();
  QString trovata, primaria;
  QByteArray dati;
  // The first line of the year: found, or the walk starts where it would stand.
  bool primo = true;
  vmx::Status st = vmx::VmxGet(mc.handle(), 12, vmx::GET_UGUALE, anno_lavoro, trovata, primaria, dati);
  if (st == vmx::NON_TROVATO) {
    primo = false;
    st = vmx::OK;
  }
  bool illeggibile = false;  // a line that does not decode
  if (st == vmx::OK)
    st = percorri_passi(
        [&] {
          if (!primo) return vmx::VmxGet(mc.handle(), 12, vmx::GET_SUCCESSIVO, {}, trovata, primaria, dati);
          primo = false;
          return vmx::OK;
        },
        [&] {
          vmx::RecordReader lettore(dati);
          CampiSomma r;
          if (!leggi_campi_somma(lettore, r)) {
            illeggibile = true;
            return false;
          }
          const int anno = confronta_anno(r.data, anno_lavoro, cifre_anno);
          if (anno > 0) return false;  // the journal order is the date's: nothing of the year follows
          ++lette;
          if (avanzamento && lette % 1000 == 0) avanzamento(lette, previste);
          if (anno != 0) return true;
          // The opening entry's balance-sheet lines were never posted.
          if (apertura_fatta && r.tipo == QByteArrayView("ap") && r.partita.isEmpty()) return true;
          const int i = per_codice.value(QByteArray::fromRawData(r.conto.data(), r.conto.size()), -1);
          if (i < 0) {
            if (!mancanti.contains(QByteArray::fromRawData(r.conto.data(), r.conto.size()))) {
              mancanti.insert(r.conto.toByteArray());
              // Told; the line of an account no longer in the chart is left out.
              (void)esito_archivio(vmx::NON_TROVATO, OP_LETTURA, 1, 1089);
            }
            return true;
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
          return true;
        });
  if (illeggibile) st = vmx::RECORD_ERRATO;
  if (!esito_archivio(st, OP_LETTURA, 8, 1088)) return false;
  if (avanzamento) avanzamento(lette, previste);
  return true;
}

}  // namespace

namespace {

void ricostruisci_in_registrazione(RisultatoRicostruzioneConti& esito,
                                   const std::function<void(int64_t, int64_t)>& avanzamento) {
  RecProgressivo contatore;
  // Only the progress bar's estimate: a counter that is not there or cannot
  // be read gives 0; the rebuild's own reads tell any failure.
  if (!cerca(han_pr, 0, QStringLiteral("mc"), contatore).trovato()) contatore.valore = 0;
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
      (void)esito_archivio(vmx::IMPORTO_ERRATO, OP_REGISTRAZIONE, 1, 1090);  // told; nothing stored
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
