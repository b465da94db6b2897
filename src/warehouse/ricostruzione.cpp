/*
 * Rebuilds the stock totals of the articles from the movements and the open documents. The article
 * codes are read first and give each article a slot; movements and document rows then find their
 * slot by code and add to it in memory, in whole ten-thousandths. Writing begins only when all
 * three readings have ended well, and goes in batches, each with its own registration, so a
 * failure or a cancel keeps the batches already committed. The steps answer false to stop the run,
 * having put the reason in the shared result r_. Unknown codes and articles out of range are
 * collected there and told once, at the end of a completed run.
 */
#include "warehouse/ricostruzione.h"

#include <QHash>
#include <QSet>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/valuta.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"
#include "core/record/percorso.h"
#include "platform/recman/registrazione.h"

namespace tarvo {

namespace {

constexpr int16_t ARCHIVIO_DOCUMENTI = 12;
constexpr int16_t ARCHIVIO_MAGAZZINO_RIC = 14;
constexpr int16_t ARCHIVIO_MOVIMENTI_RIC = 15;
constexpr int16_t POS_ARTICOLI = 1228;
constexpr int16_t POS_RISCRITTURA_RIC = 1929;
constexpr int16_t POS_MOVIMENTI = 1930;
constexpr int16_t POS_DOCUMENTI = 1932;
// Movements between two calls of the progress callback, which is also where a cancel is noticed
// while they are read.
constexpr int64_t PASSO_AVANZAMENTO = 4096;

// The rebuilt totals of one article, in ten-thousandths.
struct Totali {
  int64_t carico = 0, valore_carico = 0, scarico = 0, valore_scarico = 0;
  int64_t reso_clienti = 0, valore_reso_clienti = 0, reso_fornitori = 0, valore_reso_fornitori = 0;
  int64_t impegnato = 0, ordinato = 0;
  // Once set it stays set: the sums can no longer be relied on, and scrivi_articolo lists the
  // article instead of rewriting it.
  bool fuori_limite = false;
};

double importo(int64_t u) { return Valuta::da_unita(u).a_double(); }

// Sums whole units so that no rounding builds up over many movements: 2.5 adds 25000, or takes it
// away with segno -1. A value that is no valid amount, or a sum past 64 bits, marks the article
// out of range.
void aggiungi(Totali& t, int64_t& totale, double v, int segno) {
  const Valuta x = Valuta::da_double(v);  // invalid when not a number or beyond the type
  if (!x.valida() || __builtin_add_overflow(totale, segno * x.unita(), &totale)) t.fuori_limite = true;
}

// Adds one movement; other codes count for nothing.
void aggiungi_movimento(Totali& t, const QString& causale, double q, double v) {
  int64_t *tq = nullptr, *tv = nullptr;
  int segno = 1;
  // Quantity and value go to the same pair of totals. "ts" lowers the loads instead of raising the
  // unloads: "ca" 10 and "ts" 4 leave carico at 6 and scarico at 0.
  if (causale == QLatin1String("ca") || causale == QLatin1String("cp") || causale == QLatin1String("tc")) {
    tq = &t.carico;
    tv = &t.valore_carico;
  } else if (causale == QLatin1String("ts")) {
    tq = &t.carico;
    tv = &t.valore_carico;
    segno = -1;
  } else if (causale == QLatin1String("sc") || causale == QLatin1String("sg")) {
    tq = &t.scarico;
    tv = &t.valore_scarico;
  } else if (causale == QLatin1String("rc")) {
    tq = &t.reso_clienti;
    tv = &t.valore_reso_clienti;
  } else if (causale == QLatin1String("rf")) {
    tq = &t.reso_fornitori;
    tv = &t.valore_reso_fornitori;
  } else {
    return;
  }
  aggiungi(t, *tq, q, segno);
  aggiungi(t, *tv, v, segno);
}

// Rows with an empty code, "*" or "**" name no article; they are passed over and not reported as
// missing.
bool riga_con_articolo(const QString& codice) {
  return !codice.isEmpty() && codice != QLatin1String("*") && codice != QLatin1String("**");
}

// One object serves one run, since the counters, codes and totals are not reset. It keeps only a
// reference to the callback, which must therefore outlive it.
class Ricostruzione {
 public:
  explicit Ricostruzione(const AvanzamentoRicostruzione& avanzamento) : avanzamento_(avanzamento) {}

  RisultatoRicostruzione esegui(int per_lotto) {
    apri_magazzino();
    // Nothing else has been opened at this point, so the early return skips the closing below.
    if (stato_archivio != vmx::OK) return fallita();
    apri_movim_magazzino();
    // stato_archivio is shared and the next open overwrites it, so each outcome is copied at once.
    const bool movimenti = stato_archivio == vmx::OK;
    apri_documenti();
    const bool documenti = stato_archivio == vmx::OK;
    // The order matters: leggi_articoli builds the index and the slots that the other two readings
    // use. The first false skips the rest, so totals read only in part are not written.
    if (movimenti && documenti && leggi_articoli() && leggi_movimenti() && leggi_documenti())
      scrivi_articoli(per_lotto);
    // The status of the work is kept over the closing calls and put back after them, so the caller
    // sees it and not theirs.
    const vmx::Status st = stato_archivio;
    if (han_xx != 0) chiudi_documenti();
    if (han_mm != 0) chiudi_movim_magazzino();
    if (han_ma != 0) chiudi_magazzino();
    stato_archivio = st;
    if (!movimenti || !documenti) r_.esito = EsitoRicostruzione::Fallita;
    if (r_.esito == EsitoRicostruzione::Completata) avvisa_mancanti();
    return r_;
  }

 private:
  RisultatoRicostruzione fallita() {
    r_.esito = EsitoRicostruzione::Fallita;
    return r_;
  }

  bool passo() {
    // Counts one movement; the callback runs at 4096, 8192 and so on, to keep its cost low on long
    // archives.
    ++fatti_;
    if (fatti_ % PASSO_AVANZAMENTO != 0) return true;
    return avanza();
  }
  bool avanza() {
    // The total rests on a counter that may be lower than the movements really found, so the
    // figure shown is held to it: 150 done of 120 is shown as 120. Without a callback the run
    // cannot be cancelled.
    if (avanzamento_ && !avanzamento_(std::min(fatti_, totale_), totale_)) {
      r_.esito = EsitoRicostruzione::Annullata;
      return false;
    }
    return true;
  }
  // The answer of a walk (OK: it reached the end) or of a read.
  bool fine_lettura(vmx::Status st, int16_t archivio, int16_t posizione) {
    if (esito_archivio(st, OP_LETTURA, archivio, posizione)) return true;
    r_.esito = EsitoRicostruzione::Fallita;
    return false;
  }
  void manca(const QString& codice) {
    // The set keeps a code from being listed twice, while the list keeps the order in which the
    // codes were first met.
    if (!mancanti_visti_.contains(codice)) {
      mancanti_visti_.insert(codice);
      r_.mancanti << codice;
    }
  }

  // The article codes in key order; the progress runs over the movements
  // (by the counter "mm") and the articles.
  bool leggi_articoli() {
    QString chiave, primaria;
    QByteArray dati;
    vmx::Status st = vmx::VmxBOF(han_ma, 0);
    if (st == vmx::OK)
      st = percorri_passi([&] { return vmx::VmxGet(han_ma, 0, vmx::GET_SUCCESSIVO, {}, chiave, primaria, dati); },
                          [&] {
                            // The index stored is the place the code is about to take in codici_,
                            // so it must be inserted before the push.
                            indice_.insert(primaria, int(codici_.size()));
                            codici_.push_back(primaria);
                          });
    if (!fine_lettura(st, ARCHIVIO_MAGAZZINO_RIC, POS_ARTICOLI)) return false;
    // Every article gets a slot starting at zero, so one without movements or open documents is
    // rewritten with zero totals, not left with its old ones.
    totali_.resize(codici_.size());
    RecProgressivo contatore;
    // The counter only sizes the progress: unread, it counts as 0.
    (void)leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("mm"), contatore);
    // A negative counter counts as 0. Document rows are not part of the total, so the progress
    // stands still while they are read.
    totale_ = std::max<int64_t>(contatore.valore, 0) + int64_t(codici_.size());
    return avanza();
  }

  bool leggi_movimenti() {
    QString chiave, primaria;
    QByteArray dati;
    bool annullata = false, illeggibile = false;
    vmx::Status st = vmx::VmxBOF(han_mm, 0);
    if (st == vmx::OK)
      st = percorri_passi([&] { return vmx::VmxGet(han_mm, 0, vmx::GET_SUCCESSIVO, {}, chiave, primaria, dati); },
                          [&] {
      // The first six fields of RecMovMagazzino: type, date, document, article, quantity, value.
      vmx::RecordReader r(dati);
      // The fields are read in sequence, so the calls must follow the record's order; the two
      // results dropped below step over the date and the document.
      const QString causale = r.testo();
      r.testo();
      r.testo();
      const QString codice = r.testo().trimmed();
      const double q = r.reale();
      const double v = r.reale();
      if (!r.valido()) {
        // Stopping the walk from inside does not by itself make its status an error, so the flag
        // carries the reason out to the test below.
        illeggibile = true;
        return false;
      }
      const auto i = indice_.constFind(codice);
      if (i == indice_.cend())
        manca(codice);
      else
        aggiungi_movimento(totali_[size_t(*i)], causale, q, v);
      annullata = !passo();
      return !annullata;
    });
    // A cancel has already set its outcome in avanza; leaving here keeps it from being judged as a
    // read result.
    if (annullata) return false;
    // Turns the unreadable record into an error status, so that it is reported and fails the run.
    // Skipping it would write totals that lack a movement.
    if (illeggibile) st = vmx::RECORD_ERRATO;
    return fine_lettura(st, ARCHIVIO_MOVIMENTI_RIC, POS_MOVIMENTI);
  }

  void aggiungi_righe(const RecDocumento& d, bool impegnato) {
    // Rows are counted from 1; element 0 is not read.
    for (size_t k = 1; k < d.codice_riga.size(); ++k) {
      const QString codice = d.codice_riga[k].trimmed();
      if (!riga_con_articolo(codice)) continue;
      const auto i = indice_.constFind(codice);
      if (i == indice_.cend()) {
        manca(codice);
        continue;
      }
      Totali& t = totali_[size_t(*i)];
      aggiungi(t, impegnato ? t.impegnato : t.ordinato, d.quantita_riga[k], 1);
    }
  }

  bool leggi_documenti() {
    RecDocumento d;
    const vmx::Status st = percorri(han_xx, 0, d, [&] {
      // The two tests are independent: a document meeting both adds its rows to impegnato and to
      // ordinato. A number that fills one of the closing fields takes the document out of that
      // total.
      if (!d.numero[2].isEmpty() && d.numero[4].isEmpty() && d.numero[6].isEmpty()) aggiungi_righe(d, true);
      if (!d.numero[10].isEmpty() && d.numero[11].isEmpty()) aggiungi_righe(d, false);
    });
    return fine_lettura(st, ARCHIVIO_DOCUMENTI, POS_DOCUMENTI);
  }

  // Sets one article's totals, read again inside the batch's registration.
  bool scrivi_articolo(size_t i) {
    const Totali& t = totali_[i];
    // True means go on with the next article: an article out of range is listed and keeps its
    // stored record, without failing the batch.
    if (t.fuori_limite) {
      r_.fuori_limite << codici_[i];
      return true;
    }
    // The first walk kept only the code, so the record is read afresh here; just the totals are
    // replaced, and the other fields keep what is stored now.
    const vmx::Status letto = leggi(han_ma, 0, vmx::GET_UGUALE, codici_[i], ma_lettura);
    if (letto == vmx::NON_TROVATO) return true;  // deleted meanwhile
    if (letto != vmx::OK) return fine_lettura(letto, ARCHIVIO_MAGAZZINO_RIC, POS_ARTICOLI);
    RecArticolo& a = ma_lettura;
    a.carico = importo(t.carico);
    a.valore_carico = importo(t.valore_carico);
    a.scarico = importo(t.scarico);
    a.valore_scarico = importo(t.valore_scarico);
    a.reso_clienti = importo(t.reso_clienti);
    a.valore_reso_clienti = importo(t.valore_reso_clienti);
    a.reso_fornitori = importo(t.reso_fornitori);
    a.valore_reso_fornitori = importo(t.valore_reso_fornitori);
    a.impegnato = importo(t.impegnato);
    a.ordinato = importo(t.ordinato);
    // Must come after the assignments above, as it works on the new totals. When it refuses, the
    // changes stay in ma_lettura and are not written.
    if (!ricalcola_esistenza(a)) {
      r_.fuori_limite << codici_[i];
      return true;
    }
    // Copied only now, so that the record to be written holds the new totals and the recalculated
    // stock.
    copia_ma_lettura_scrittura();
    if (riscrivi(han_ma, ma_lettura, ma_scrittura) != vmx::OK) {
      segnala_errore_archivio(OP_REGISTRAZIONE, ARCHIVIO_MAGAZZINO_RIC, POS_RISCRITTURA_RIC);
      r_.esito = EsitoRicostruzione::Fallita;
      return false;
    }
    ++scritti_;
    return true;
  }

  void scrivi_articoli(int per_lotto) {
    // A size below 1 is taken as 1, as a step of 0 would never end the loop. With 250 articles and
    // batches of 100 the ranges are 0 to 99, 100 to 199 and 200 to 249.
    const size_t lotto = size_t(std::max(per_lotto, 1));
    for (size_t inizio = 0; inizio < codici_.size(); inizio += lotto) {
      const size_t fine = std::min(codici_.size(), inizio + lotto);
      vmx::Registrazione reg{han_ma};
      vmx::Status st = reg.stato();
      // Counted per batch and added to the result only after the commit, so articoli_ricostruiti
      // leaves out rewrites that were undone.
      scritti_ = 0;
      const qsizetype limite_prima = r_.fuori_limite.size();
      for (size_t i = inizio; st == vmx::OK && i < fine; ++i) {
        if (!scrivi_articolo(i)) return;  // reported; the batch is undone
      }
      if (st == vmx::OK) st = reg.commit();
      if (st != vmx::OK) {
        // The batch did not go through, so the codes it added to the out-of-range list are taken
        // off again.
        r_.fuori_limite.resize(limite_prima);
        (void)esito_archivio(st, OP_REGISTRAZIONE, ARCHIVIO_MAGAZZINO_RIC, POS_RISCRITTURA_RIC);  // told: Fallita
        r_.esito = EsitoRicostruzione::Fallita;
        return;
      }
      r_.articoli_ricostruiti += scritti_;
      // Advances by the whole batch, with the articles passed over, so that they too count as done
      // in the progress.
      fatti_ += int64_t(fine - inizio);
      // Asked after the commit: a cancel here stops the following batches and leaves this one
      // written.
      if (!avanza()) return;
    }
    // esegui hands this status on to the caller, so a completed writing answers OK whatever an
    // article passed over left in it.
    stato_archivio = vmx::OK;
  }

  void avvisa_mancanti() {
    QString testo = testo_articoli_mancanti(r_.mancanti);
    if (!r_.fuori_limite.isEmpty()) {
      // The line break is needed only when the missing articles already fill the first line; both
      // lists share one message.
      if (!testo.isEmpty()) testo += QStringLiteral("\n");
      testo += QStringLiteral("Progressivi oltre il limite degli importi, articoli non ricostruiti: ") +
               r_.fuori_limite.join(", ");
    }
    if (testo.isEmpty()) return;
    messaggi().beep();
    mostra_messaggio(testo, 48, QStringLiteral("Errore"));
  }

  const AvanzamentoRicostruzione& avanzamento_;
  RisultatoRicostruzione r_;
  // codici_ and totali_ run in parallel, and indice_ gives the common position of a code; none of
  // them may be reordered alone.
  std::vector<QString> codici_;
  QHash<QString, int> indice_;
  std::vector<Totali> totali_;
  QSet<QString> mancanti_visti_;
  int64_t fatti_ = 0, totale_ = 0, scritti_ = 0;
};

}  // namespace

QString testo_articoli_mancanti(const QStringList& codici) {
  constexpr int MASSIMO = 40;
  if (codici.isEmpty()) return {};
  if (codici.size() == 1) return QStringLiteral("Non è stato trovato l'articolo ") + codici.first();
  // Names at most 40 codes to keep the message readable: 43 codes give the first 40 and " e altri
  // 3".
  QString testo = QStringLiteral("Non sono stati trovati gli articoli ") + codici.mid(0, MASSIMO).join(", ");
  if (codici.size() > MASSIMO) testo += QStringLiteral(" e altri %1").arg(codici.size() - MASSIMO);
  return testo;
}

RisultatoRicostruzione ricostruisci_magazzino(const AvanzamentoRicostruzione& avanzamento, int per_lotto) {
  // The temporary object lives until esegui has returned, so its reference to the callback stays
  // valid for the whole run.
  return Ricostruzione(avanzamento).esegui(per_lotto);
}

}  // namespace tarvo
