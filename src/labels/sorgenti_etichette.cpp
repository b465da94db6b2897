/*
 * Builds the selection rows and the labels of accounts and articles from the archives. The rows
 * shown to the user carry the code that the label loaders later use to fetch each record afresh,
 * so a label has the data of the moment of printing. Account functions use the chart handle as
 * they find it, while article functions open the warehouse archive and close it before returning.
 * Failed reads are passed to the archive reporting and discard the partial result; absent records
 * are skipped.
 */
#include "labels/sorgenti_etichette.h"

#include <algorithm>
#include <cmath>

#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/base/testo.h"
#include "core/record/contabilita.h"
#include "core/record/magazzino.h"
#include "platform/base/numeri.h"

namespace tarvo::etichette {

namespace {

// Whole copies from a typed number: 2.9 gives 2. Values below 1, NaN and values from 1e12 up give
// 0, which keeps the cast in range.
long long quante(double v) { return v >= 1 && v < 1e12 ? static_cast<long long>(std::floor(v)) : 0; }

// Cutting to 30 and padding to 31 leaves at least one blank between columns.
QString riga_conto(const QString& testo) { return testo.left(30).leftJustified(31, QLatin1Char(' ')); }

}  // namespace

QString riga_lista_conto(const RecPianoConti& r, const QString& codice) {
  return raddoppia_e(riga_conto(r.ragione_sociale) + riga_conto(r.indirizzo) + r.citta + QString(50, QLatin1Char(' ')) +
                     codice);
}

// Works because riga_lista_conto puts the code last; anything appended after it would break the
// look-up in carica_etichette_clifor.
QString codice_riga_lista(const QString& riga) { return riga.right(5); }

QStringList elenca_conti(const QString& tipo) {
  QStringList out;
  RecPianoConti r;
  QString codice;
  // The walk refills `r` and `codice` for each record, so the row is built inside the callback
  // while both belong together.
  const vmx::Status st = percorri(
      han_pc, 1, r, [&] {
        if (r.tipo_conto == tipo) out << riga_lista_conto(r, codice);
      },
      &codice);
  // A list that cannot be read whole is told and offers nothing to print.
  if (!esito_archivio(st, OP_LETTURA, 1, 1478)) return {};
  return out;
}

std::vector<RigaArticoli> carica_griglia_articoli(int chiave, const FiltroArticoli& filtro, const QString& numero) {
  std::vector<RigaArticoli> out;
  apri_magazzino();
  if (han_ma == 0) return out;
  RecArticolo a;
  const vmx::Status st = percorri(han_ma, chiave, a, [&] {
    if (filtro.passa(a)) out.push_back({numero.trimmed(), a.codice, a.descrizione});
  });
  // Closed before the status is examined, so that the failure path leaves no archive open either.
  chiudi_magazzino();
  // A list that cannot be read whole is told and offers nothing to print.
  if (!esito_archivio(st, OP_LETTURA, 14, 1479)) return {};
  return out;
}

std::optional<std::vector<Etichetta>> carica_etichette_clifor(const QStringList& righe_scelte, double numero) {
  std::vector<Etichetta> out;
  const long long copie = quante(numero);
  for (const QString& riga : righe_scelte) {
    RecPianoConti r;
    const Ricerca letto = cerca(han_pc, 0, codice_riga_lista(riga), r);
    // A sheet with a label left out is not printed: the failure is told.
    if (!letto.letta(OP_LETTURA, 1, 1480)) return std::nullopt;
    // Absence is tested after letta, which deals with real read failures; a deleted account just
    // yields no label.
    if (letto.assente()) continue;
    QString t = r.ragione_sociale + QLatin1Char('\r');
    // Added only when present, so that an account without it has no blank line in its address.
    if (!r.ragione_sociale2.isEmpty()) t += r.ragione_sociale2 + QLatin1Char('\r');
    t += r.indirizzo + QLatin1Char('\r') + r.cap + QLatin1Char(' ') + r.citta + QLatin1Char(' ') + r.provincia;
    for (long long i = 0; i < copie; ++i) {
      // At the limit the labels gathered so far are returned as a normal result, even in the
      // middle of one account's copies.
      if (static_cast<int>(out.size()) >= MASSIMO_ETICHETTE) return out;
      out.push_back({t, {}});
    }
  }
  return out;
}

std::optional<EtichetteArticoli> carica_etichette_articoli(const std::vector<RigaArticoli>& griglia,
                                                          const OpzioniArticoli& o) {
  EtichetteArticoli out;
  apri_magazzino();
  if (han_ma == 0) return std::nullopt;  // the open told its failure
  // Keeps the index into the article's price lists within 1 to 50, whatever the option holds.
  const int listino = std::clamp(o.numero_listino, 1, 50);
  for (const RigaArticoli& riga : griglia) {
    const long long copie = quante(valore_campo(riga.numero));
    // Rows without copies are passed over before the read, so an unreadable article nobody asked
    // for cannot stop the print.
    if (copie == 0) continue;
    RecArticolo a;
    const Ricerca letto = cerca(han_ma, 0, riga.codice, a);
    // A sheet with a label left out is not printed: the failure is told.
    if (!letto.letta(OP_LETTURA, 14, 1481)) {
      // Each exit after a successful open needs its own close: this one, the one at the limit and
      // the one at the end.
      chiudi_magazzino();
      return std::nullopt;
    }
    if (letto.assente()) continue;
    QString t;
    if (o.codice) t += a.codice + QLatin1Char('\r');
    if (o.descrizione) t += a.descrizione + QLatin1Char('\r');
    if (o.aggiuntiva) t += a.descrizione_aggiuntiva + QLatin1Char('\r');
    if (o.listino) t += formatta(a.listino[listino], QStringLiteral("###,###,##0.00"));
    QString codice;
    if (o.codice_barre) {
      bool errato = false;
      codice = ean_articolo(a.codice_barre, &errato);
      // An article with a bad code still gets its labels, with an empty bar code. The test keeps
      // one entry when several rows name the same article.
      if (errato && !out.codici_errati.contains(a.codice)) out.codici_errati << a.codice;
    }
    for (long long i = 0; i < copie; ++i) {
      if (static_cast<int>(out.etichette.size()) >= MASSIMO_ETICHETTE) {
        chiudi_magazzino();
        return out;
      }
      out.etichette.push_back({t, codice});
    }
  }
  chiudi_magazzino();
  return out;
}

// The number is cut to whole copies before multiplying: 3 rows with 2.7 give 6. Accounts since
// deleted are counted too, so a print may yield fewer.
long long conta_etichette_clifor(int righe_scelte, double numero) { return righe_scelte * quante(numero); }

long long conta_etichette_articoli(const std::vector<RigaArticoli>& griglia) {
  long long n = 0;
  for (const RigaArticoli& r : griglia) n += quante(valore_campo(r.numero));
  return n;
}

QString messaggio_codici_errati(const QStringList& codici) {
  return QStringLiteral("Codice a barre non valido: le etichette di questi articoli sono state stampate senza "
                        "codice a barre:\n") +
         codici.join(QStringLiteral(", "));
}

QString messaggio_codice_tab_errato() {
  return QStringLiteral("Il codice a barre non è valido: le etichette sono state stampate senza codice a barre");
}

}  // namespace tarvo::etichette

namespace tarvo::etichette {

bool righe_da_conto(const QString& nome, std::array<QString, 4>& righe) {
  RecPianoConti r;
  // Key 1 searches by name, while the label loader searches key 0 by code. `righe` is assigned
  // only after a successful find.
  const Ricerca letto = cerca(han_pc, 1, nome, r);
  if (!letto.letta(OP_LETTURA, 1, 1482) || letto.assente()) return false;
  righe = {r.ragione_sociale, r.ragione_sociale2, r.indirizzo, r.cap + QLatin1Char(' ') + r.citta};
  return true;
}

}  // namespace tarvo::etichette
