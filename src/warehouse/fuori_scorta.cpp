/*
 * Finds the articles whose available quantity is under their minimum stock and prints them with a
 * total. leggi_articoli_sotto_scorta walks the article archive and puts each record through the
 * filter and then mancanza_scorta, which both decides and measures. Its result goes to
 * stampa_fuori_scorta, which reads no article itself, so the print shows the quantities as they
 * stood at the reading.
 */
#include "warehouse/fuori_scorta.h"

#include "core/base/numeri.h"
#include "core/record/aziende.h"
#include "core/record/magazzino.h"
#include "platform/print/report.h"

namespace tarvo {

namespace {
constexpr int16_t POS_ARTICOLI_SCORTA = 2205;
const QString FORMATO_SCORTA = QStringLiteral("###,###,##0.00");
}  // namespace

std::optional<double> mancanza_scorta(double disponibilita, double scorta_minima) {
  const Valuta scorta = Valuta::da_double(scorta_minima);
  const Valuta differenza = Valuta::da_double(disponibilita) - scorta;
  // Equal quantities are no shortage: 10 available against a minimum of 10 gives none, 7 against
  // 10 gives 3.
  if (!scorta.valida() || !differenza.valida() || scorta == Valuta() || !(differenza < Valuta())) return std::nullopt;
  return scorta_minima - disponibilita;
}

std::optional<std::vector<ArticoloSottoScorta>> leggi_articoli_sotto_scorta(const FiltroArticoli& filtro) {
  std::vector<ArticoloSottoScorta> out;
  const bool letti = percorri_articoli(POS_ARTICOLI_SCORTA, [&](const RecArticolo& a) {
    if (!filtro.passa(a)) return;
    if (const std::optional<double> m = mancanza_scorta(a.disponibilita, a.scorta_minima))
      out.push_back({a.codice, a.descrizione, *m});
  });
  // Drops the lines gathered before the failure, so a caller can tell a failed read from an empty
  // list, which means that nothing is short.
  if (!letti) return std::nullopt;
  return out;
}

void stampa_fuori_scorta(const std::vector<ArticoloSottoScorta>& articoli, const QString& data_stampa,
                         bool anteprima, int orientamento, stampa::Report& r) {
  const QString regola = stampa::regola(65);
  const QString titolo = QStringLiteral("Data: ") + data_stampa + QString(8, QLatin1Char(' ')) +
                         QStringLiteral("ARTICOLI FUORI SCORTA  Magazzino: ");
  const QString ditta = dataz_lettura.ragione_sociale;
  const QString intestazione = QStringLiteral("Codice").leftJustified(14) + QStringLiteral("Descrizione").leftJustified(31) +
                               QStringLiteral("Quantità").rightJustified(14);
  r.intestazione([&](int) { return QStringList{regola, titolo, ditta, regola, intestazione}; });
  r.chiusura_pagina(regola);
  r.avvia(anteprima, orientamento);
  Valuta totale;
  for (const ArticoloSottoScorta& a : articoli) {
    r.riga(testo_in_colonna(a.codice, 14) + testo_in_colonna(a.descrizione, 31) +
           numero_in_colonna(a.mancante, FORMATO_SCORTA, 14));
    // Adding the printed cents keeps the total equal to the column above it: three shortfalls of
    // 0.004 print as 0.00 and total 0.00, not 0.01.
    totale += cent_stampati(a.mancante);
    r.controlla_pagina();
  }
  r.riga_non_contata(regola);
  r.fine(QStringLiteral("Totale: ") + formatta(totale.a_double(), FORMATO_SCORTA));
}

}  // namespace tarvo
