/*
 * Values the stock of the filtered articles by a chosen method and prints the lines with their
 * totals. calcola_inventario walks the article archive and has valuta_articolo turn each accepted
 * record into a line; stampa_inventario then lays those lines out without reading any article. The
 * method has to be the same in both calls, because the print uses it only to choose title,
 * headings and columns and does not value anything again.
 */
#include "warehouse/inventario.h"

#include <algorithm>

#include "core/base/numeri.h"
#include "core/record/aziende.h"
#include "core/record/magazzino.h"
#include "platform/print/report.h"

namespace tarvo {

namespace {

constexpr int16_t POS_ARTICOLI_INVENTARIO = 2208;
const QString FORMATO_INVENTARIO = QStringLiteral("###,###,##0.00");

// An article with no movement to divide by gets a unit value of 0 and stays in the inventory.
double inventario_quoziente(double dividendo, double divisore) { return divisore != 0 ? dividendo / divisore : 0; }

QString inventario_intestazione(MetodoInventario m) {
  // The blanks make each heading end where its numbers end: here at 58, 72 and 86, which is 14 +
  // 30 + 14 and twice 14 more. In the other layout the word "Valore" ends at 77 and the bracketed
  // text runs on beyond the numbers. A change of column width has to be made here, in the lines
  // and in the totals.
  if (m == MetodoInventario::CostoMedioPonderato)
    return QStringLiteral("Codice") + QString(8, ' ') + QStringLiteral("Descrizione") + QString(24, ' ') +
           QStringLiteral("Esistenza") + QString(5, ' ') + QStringLiteral("Val.unit.") + QString(8, ' ') +
           QStringLiteral("Valore");
  const QString valore = m == MetodoInventario::UltimoPrezzo    ? QStringLiteral("Valore (ult. prezzo acq.)")
                         : m == MetodoInventario::MedioAcquisto ? QStringLiteral("Valore (prezzo medio acq.)")
                                                                : QStringLiteral("Valore (prezzo medio vend.)");
  return QStringLiteral("Codice") + QString(8, ' ') + QStringLiteral("Descrizione") + QString(26, ' ') +
         QStringLiteral("Esistenza") + QString(11, ' ') + valore;
}

}  // namespace

RigaInventario valuta_articolo(const RecArticolo& a, MetodoInventario m) {
  RigaInventario r;
  r.codice = a.codice;
  r.descrizione = a.descrizione;
  r.esistenza = a.esistenza;
  switch (m) {
    case MetodoInventario::UltimoPrezzo: r.unitario = a.ultimo_prezzo_acquisto < 0 ? 0 : a.ultimo_prezzo_acquisto; break;
    case MetodoInventario::MedioAcquisto: r.unitario = inventario_quoziente(a.valore_carico, a.carico); break;
    case MetodoInventario::MedioVendita: r.unitario = inventario_quoziente(a.valore_scarico, a.scarico); break;
    case MetodoInventario::CostoMedioPonderato:
      // With 5 pieces worth 50 at the start and 15 loaded for 180, the unit value is 230 / 20 =
      // 11.50.
      r.unitario = inventario_quoziente(a.valore_iniziale + a.valore_carico, a.esistenza_iniziale + a.carico);
      break;
  }
  // Multiplies by the unrounded unit value: 3 pieces at 10 / 3 are worth 10.00, although the
  // printed 3.33 times 3 would give 9.99.
  r.valore = arrotonda_cent(r.esistenza * r.unitario);
  return r;
}

std::optional<std::vector<RigaInventario>> calcola_inventario(const FiltroArticoli& filtro, bool solo_positive,
                                                              MetodoInventario m) {
  std::vector<RigaInventario> out;
  const bool letti = percorri_articoli(POS_ARTICOLI_INVENTARIO, [&](const RecArticolo& a) {
    if (!filtro.passa(a) || a.categoria == CATEGORIA_ESCLUSA) return;
    // Without `solo_positive`, articles with zero or negative stock are listed too, and a negative
    // stock normally lowers the total value.
    if (solo_positive && !(a.esistenza > 0)) return;
    out.push_back(valuta_articolo(a, m));
  });
  if (!letti) return std::nullopt;
  return out;
}

void stampa_inventario(const std::vector<RigaInventario>& righe, MetodoInventario m, const QString& data_stampa,
                       bool anteprima, int orientamento, stampa::Report& r) {
  const bool ponderato = m == MetodoInventario::CostoMedioPonderato;
  const QString intestazione = inventario_intestazione(m);
  // The rule spans the heading: the column headers of the methods by price
  // run past 95 characters.
  const QString regola = stampa::regola(std::max<int>(95, static_cast<int>(intestazione.size())));
  const QString titolo = QStringLiteral("Data: ") + data_stampa + QString(8, QLatin1Char(' ')) +
                         (ponderato ? QStringLiteral("INVENTARIO DI MAGAZZINO (al costo medio ponderato)")
                                    : QStringLiteral("INVENTARIO DI MAGAZZINO "));
  const QString ditta = dataz_lettura.ragione_sociale;
  r.intestazione([&](int) { return QStringList{regola, titolo, ditta, regola, intestazione}; });
  r.chiusura_pagina(regola);
  r.avvia(anteprima, orientamento);
  Valuta esistenza, valore;
  bool prima = true;
  for (const RigaInventario& a : righe) {
    // Testing before a line instead of after it means that no page test falls between the last
    // article and the totals.
    if (!prima) r.controlla_pagina();
    prima = false;
    if (ponderato)
      r.riga(testo_in_colonna(a.codice, 14) + testo_in_colonna(a.descrizione, 30) +
             numero_in_colonna(a.esistenza, FORMATO_INVENTARIO, 14) +
             numero_in_colonna(a.unitario, FORMATO_INVENTARIO, 14) + numero_in_colonna(a.valore, FORMATO_INVENTARIO, 14));
    else
      r.riga(testo_in_colonna(a.codice, 14) + testo_in_colonna(a.descrizione, 31) +
             numero_in_colonna(a.esistenza, FORMATO_INVENTARIO, 15) + numero_in_colonna(a.valore, FORMATO_INVENTARIO, 17));
    // Sums the figures as printed, so the totals agree with the columns when added by hand.
    esistenza += cent_stampati(a.esistenza);
    valore += cent_stampati(a.valore);
  }
  r.riga_non_contata(regola);
  // Unit values are not totalled: the 28 columns of the value span that column as well, so the
  // total ends at 44 + 14 + 28 = 86, under the values. In the other layout 45 + 15 + 17 ends at
  // 77.
  if (ponderato)
    r.fine(QString(44, QLatin1Char(' ')) + numero_in_colonna(esistenza.a_double(), FORMATO_INVENTARIO, 14) +
           numero_in_colonna(valore.a_double(), FORMATO_INVENTARIO, 28));
  else
    r.fine(QString(45, QLatin1Char(' ')) + numero_in_colonna(esistenza.a_double(), FORMATO_INVENTARIO, 15) +
           numero_in_colonna(valore.a_double(), FORMATO_INVENTARIO, 17));
}

}  // namespace tarvo
