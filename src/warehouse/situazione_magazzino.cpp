/*
 * Recomputes the stock of the articles at a chosen day and prints it, without using the stock
 * stored in the article. calcola_situazione counts the articles, sums the movements by article
 * code through somma_movimenti_alla_data, then reads the articles again to join each one with its
 * sums. stampa_situazione takes the finished rows and needs no archive for them. A failed open or
 * read discards the whole result, so partial sums are not returned.
 */
#include "warehouse/situazione_magazzino.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "core/record/magazzino.h"
#include "core/record/percorso.h"
#include "platform/print/report.h"
#include "platform/recman/lettura.h"
#include "platform/recman/vmx.h"

namespace tarvo {

namespace {

constexpr int16_t POS_ARTICOLI_SITUAZIONE = 2206;
constexpr int16_t POS_MOVIMENTI_SITUAZIONE = 2207;
const QString FORMATO_SITUAZIONE = QStringLiteral("###,###,##0.00");
// These add up to 82, which with the 13 of the code makes the 95 of the rule; the header text must
// follow any change.
constexpr int LARGHEZZE_SITUAZIONE[6] = {14, 14, 13, 14, 13, 14};

QString situazione_cifre(const std::array<double, 6>& v) {
  QString out;
  for (size_t i = 0; i < 6; ++i) out += numero_in_colonna(v[i], FORMATO_SITUAZIONE, LARGHEZZE_SITUAZIONE[i]);
  return out;
}

// The order here is that of the widths and of the printed header.
std::array<double, 6> situazione_valori(const RigaSituazione& r) {
  return {r.iniziale, r.carico, r.reso_clienti, r.scarico, r.reso_fornitori, r.esistenza};
}

}  // namespace

bool somma_movimenti_alla_data(int16_t h, const QString& limite, SommeMovimenti& somme) {
  vmx::LetturaALotti lotto;
  RecMovMagazzino m;
  const vmx::Status st = percorri(h, 0, m, [&] {
    lotto.riga();
    // Index 0 is not walked by date, so a later movement is skipped and does not end the walk.
    // Dates as "yyyymmdd" compare correctly as text.
    if (m.data > limite) return;
    double RigaSituazione::*colonna = nullptr;
    if (m.causale == QLatin1String("ca")) colonna = &RigaSituazione::carico;
    else if (m.causale == QLatin1String("rc")) colonna = &RigaSituazione::reso_clienti;
    else if (m.causale == QLatin1String("sc") || m.causale == QLatin1String("sg")) colonna = &RigaSituazione::scarico;
    else if (m.causale == QLatin1String("rf")) colonna = &RigaSituazione::reso_fornitori;
    // A type that moves no stock leaves the pointer null, so it creates no entry; the first
    // counted movement of a code starts from zeros.
    if (colonna) somme[m.codice_articolo].*colonna += m.quantita;
  });
  return esito_archivio(st, OP_LETTURA, 15, POS_MOVIMENTI_SITUAZIONE);
}

std::optional<std::vector<RigaSituazione>> calcola_situazione(
    const FiltroArticoli& filtro, const QString& limite, const std::function<void(int letti, int totale)>& avanzamento) {
  int totale = 0;
  // A separate pass just for counting, because the progress needs the total before the first
  // article is reported.
  if (!percorri_articoli(POS_ARTICOLI_SITUAZIONE, [&](const RecArticolo&) { ++totale; })) return std::nullopt;
  if (avanzamento) avanzamento(-1, totale);
  apri_movim_magazzino();
  if (han_mm == 0) return std::nullopt;
  SommeMovimenti somme;
  const bool movimenti_letti = somma_movimenti_alla_data(han_mm, limite, somme);
  chiudi_movim_magazzino();
  if (!movimenti_letti) return std::nullopt;
  std::vector<RigaSituazione> out;
  int letti = 0;
  const bool articoli_letti = percorri_articoli(POS_ARTICOLI_SITUAZIONE, [&](const RecArticolo& a) {
    // Counted before the filter, so the progress also advances on articles left out.
    if (avanzamento) avanzamento(++letti, totale);
    if (!filtro.passa(a)) return;
    // An article without movements gets zeros. Sums under a code that no article has are not
    // picked up.
    RigaSituazione r = somme.value(a.codice);
    r.codice = a.codice;
    r.iniziale = a.esistenza_iniziale;
    // For example 10 + 5 + 1 - 4 - 2 gives 10.
    r.esistenza = r.iniziale + r.carico + r.reso_clienti - r.scarico - r.reso_fornitori;
    out.push_back(std::move(r));
  });
  if (!articoli_letti) return std::nullopt;
  return out;
}

void stampa_situazione(const std::vector<RigaSituazione>& righe, const QString& data_mostrata,
                       const QString& data_stampa, bool anteprima, int orientamento, stampa::Report& r) {
  const QString regola = stampa::regola(95);
  const QString titolo = QStringLiteral("Data: ") + data_stampa + QString(10, QLatin1Char(' ')) +
                         QStringLiteral("MAGAZZINO AL ") + data_mostrata;
  const QString intestazione =
      QStringLiteral("Codice              Es.iniz.       Carico   Reso clien.      Scarico   Reso forn.     Esistenza");
  const QString ditta = dataz_lettura.ragione_sociale;
  r.intestazione([&](int) { return QStringList{regola, titolo, ditta, regola, intestazione}; });
  r.chiusura_pagina(regola);
  r.avvia(anteprima, orientamento);
  std::array<Valuta, 6> totali{};
  for (const RigaSituazione& s : righe) {
    const std::array<double, 6> v = situazione_valori(s);
    r.riga(testo_in_colonna(s.codice, 13) + situazione_cifre(v));
    // Adds the figures as printed: two rows of 1.004 show 1,00 each and total 2,00, where the raw
    // sum 2.008 would show 2,01.
    for (size_t i = 0; i < 6; ++i) totali[i] += cent_stampati(v[i]);
    r.controlla_pagina();
  }
  r.riga_non_contata(regola);
  std::array<double, 6> t{};
  for (size_t i = 0; i < 6; ++i) t[i] = totali[i].a_double();
  r.fine(QString(13, QLatin1Char(' ')) + situazione_cifre(t));
}

}  // namespace tarvo
