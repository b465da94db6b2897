/*
 * Turns one request of ticked boxes into an article listing, either printed page by page or laid
 * out in a spreadsheet. A single column table drives everything: headers, cells, widths and totals
 * come from walking it in order and skipping the unticked boxes, so print and sheet show the same
 * columns. The articles are read first into a vector, which the caller then passes to the print or
 * to the sheet; neither of these opens an archive.
 */
#include "warehouse/stampa_parametrica.h"

#include <algorithm>
#include <cmath>

#include "core/base/numeri.h"
#include "core/record/aziende.h"
#include "platform/print/report.h"
#include "platform/sheet/foglio_dati.h"

namespace tarvo {

namespace {

// Handed to percorri_articoli for its report of a failed read. The movement reader uses 2201 to
// 2203 and the statistics 2210 to 2212, so the position tells which reader failed.
constexpr int16_t POS_ARTICOLI_PARAMETRICA = 2204;
// This pattern is 14 characters long and the price one 11, exactly the widths of their columns; a
// change to either side has to be matched on the other.
const QString FORMATO_QUANTITA_PARAMETRICA = QStringLiteral("###,###,##0.00");
const QString FORMATO_PREZZO_PARAMETRICA = QStringLiteral("####,##0.00");

using C = CellaParametrica;
// The row order is the print order, which is why box 31 stands before 26. `casella` indexes
// `spunte` and the totals, both of 32 places, so a new box number must stay within 0..31 and also
// needs its case in parametrica_valore or parametrica_testo, or it shows 0 or an empty text.
const std::array<ColonnaParametrica, NUMERO_COLONNE_PARAMETRICA> COLONNE_PARAMETRICA{{
    {1, "Codice", "Codice", "Codice", 14, C::Testo, false},
    {2, "Codice barre", "Codice barre", "Codice barre", 14, C::Testo, false},
    {3, "Codice forn.", "Codice forn.", "Codice forn.", 14, C::Testo, false},
    {4, "Descrizione", "Descrizione", "Descrizione", 31, C::Testo, false},
    {5, "Descr. altern.", "Descrizione alternativa 1", "Descrizione alternativa 1", 31, C::Testo, false},
    {7, "Categoria", "Categoria", "Categoria", 11, C::Testo, false},
    {8, "Campo libero 1", "Libero 1", "Libero 1", 11, C::Testo, false},
    {9, "Campo libero 2", "Libero 2", "Libero 2", 11, C::Testo, false},
    {10, "Unità misura", "UM", "UM", 3, C::Testo, false},
    {11, "Codice iva", "CI", "CI", 3, C::Testo, false},
    {13, "Esist.iniziale", "Esist.iniz.", "Esist .iniz.", 14, C::Quantita, true},
    {14, "Carico", "Carico", "Carico", 14, C::Quantita, true},
    {15, "Valore carico", "Val. carico", "Val. carico", 14, C::Quantita, true},
    {16, "Reso clienti", "Reso clienti", "Reso clienti", 14, C::Quantita, true},
    {17, "Val. reso clienti", "Val.reso cli.", "Val.reso cli.", 14, C::Quantita, true},
    {18, "Scarico", "Scarico", "Scarico", 14, C::Quantita, true},
    {19, "Valore scarico", "Val. scarico", "Val. scarico", 14, C::Quantita, true},
    {20, "Reso fornitore", "Reso forn.", "Reso forn.", 14, C::Quantita, true},
    {21, "Val. reso forn.", "Val.reso for.", "Val.reso for.", 14, C::Quantita, true},
    {22, "Esistenza", "Esistenza", "Esistenza", 14, C::Quantita, true},
    {23, "Impegnato", "Impegnato", "Impegnato", 14, C::Quantita, true},
    {24, "Ordinato", "Ordinato", "Ordinato", 14, C::Quantita, true},
    {25, "Disponibilità", "Disponibilità", "Disponibilità", 14, C::Quantita, true},
    {31, "Ultimo prezzo acq.", "Ult.p.a.", "Ult.p.a.", 11, C::Prezzo, false},
    {26, "Presso medio acq.", "Prez.m.a.", "Prez.m.a.", 11, C::Prezzo, false},
    {27, "Prezzo medio vend.", "Prez.m.v.", "Prez.m.v.", 11, C::Prezzo, false},
    {28, "Scorta", "Scorta", "Scorta", 14, C::Quantita, true},
    {29, "Listino", "    Listino", "Listino", 14, C::Listino1, false},
    {30, "Listino", "    Listino", "Listino", 14, C::Listino2, false},
}};

// An article with no quantity moved gets an average of 0 instead of a division by zero.
double parametrica_media(double valore, double quantita) { return quantita != 0 ? valore / quantita : 0; }

// The figure of a number column of article `a`.
double parametrica_valore(int casella, const RecArticolo& a) {
  switch (casella) {
    case 13: return a.esistenza_iniziale;
    case 14: return a.carico;
    case 15: return a.valore_carico;
    case 16: return a.reso_clienti;
    case 17: return a.valore_reso_clienti;
    case 18: return a.scarico;
    case 19: return a.valore_scarico;
    case 20: return a.reso_fornitori;
    case 21: return a.valore_reso_fornitori;
    case 22: return a.esistenza;
    case 23: return a.impegnato;
    case 24: return a.ordinato;
    case 25: return a.disponibilita;
    case 31: return a.ultimo_prezzo_acquisto;
    // The averages are not stored but worked out here: a load of 8 worth 100 gives 12.5.
    case 26: return parametrica_media(a.valore_carico, a.carico);
    case 27: return parametrica_media(a.valore_scarico, a.scarico);
    case 28: return a.scorta_minima;
    default: return 0;
  }
}

QString parametrica_testo(int casella, const RecArticolo& a) {
  switch (casella) {
    case 1: return a.codice;
    case 2: return a.codice_barre;
    case 3: return a.codice_fornitore;
    case 4: return a.descrizione;
    case 5: return a.descrizione_aggiuntiva;
    case 7: return a.categoria;
    case 8: return a.campo_libero1;
    case 9: return a.campo_libero2;
    case 10: return a.unita_misura;
    case 11: return a.codice_iva;
    default: return {};
  }
}

// Meant for the two list cells alone: every cell other than Listino1 gets the second combo. The
// reference points into `q`, which must outlive it.
const QString& parametrica_combo(const ColonnaParametrica& c, const RichiestaParametrica& q) {
  return c.cella == C::Listino1 ? q.listino1 : q.listino2;
}

}  // namespace

const std::array<ColonnaParametrica, NUMERO_COLONNE_PARAMETRICA>& colonne_parametrica() { return COLONNE_PARAMETRICA; }

int larghezza_parametrica(const std::array<bool, 32>& spunte) {
  int w = 0;
  for (const ColonnaParametrica& c : COLONNE_PARAMETRICA)
    if (spunte[size_t(c.casella)]) w += c.larghezza;
  return w;
}

// The decimals arrive as a double and are compared by upper bound, so 2.5 takes the three-decimal
// pattern.
QString formato_listino_parametrica(double decimali) {
  if (decimali <= 2) return QStringLiteral("###,###,##0.00");
  if (decimali <= 3) return QStringLiteral("##,###,##0.000");
  if (decimali <= 4) return QStringLiteral("#,###,##0.0000");
  return QStringLiteral("###,##0.00000");
}

std::optional<int> numero_listino(const QString& testo_combo) {
  bool ok = false;
  const double v = testo_combo.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  const double n = std::round(v);
  // Callers index a.listino with the result without another test, so this range is their bound.
  // Rounding comes first: "50.4" gives list 50, while "50.5" becomes 51 and gives none.
  if (n < 0 || n > 50) return std::nullopt;
  return int(n);
}

std::optional<std::vector<RecArticolo>> leggi_articoli_parametrica(const RichiestaParametrica& q) {
  std::vector<RecArticolo> out;
  const bool letti = percorri_articoli(POS_ARTICOLI_PARAMETRICA, [&](const RecArticolo& a) {
    // The filters ignore letter case, but the excluded category is compared exactly. Asking for
    // that category by name therefore lists nothing.
    if (!q.filtro.passa(a) || a.categoria == CATEGORIA_ESCLUSA) return;
    if (q.solo_esistenza && !(a.esistenza > 0)) return;
    out.push_back(a);
  });
  // The articles gathered before a failure are dropped, so a listing cut short cannot pass for a
  // whole one.
  if (!letti) return std::nullopt;
  return out;
}

void stampa_parametrica(const RichiestaParametrica& q, const std::vector<RecArticolo>& articoli,
                        const QString& data_stampa, bool anteprima, int orientamento, stampa::Report& r) {
  const QString formato_listino = formato_listino_parametrica(q.decimali_prezzo);
  const std::optional<int> listini[2] = {numero_listino(q.listino1), numero_listino(q.listino2)};
  QString intestazione;
  for (const ColonnaParametrica& c : COLONNE_PARAMETRICA) {
    if (!q.spunte[size_t(c.casella)]) continue;
    const QString t = QString::fromUtf8(c.intestazione);
    switch (c.cella) {
      case C::Testo: intestazione += t.leftJustified(c.larghezza); break;
      case C::Quantita:
      case C::Prezzo: intestazione += t.rightJustified(c.larghezza); break;
      case C::Listino1:
      case C::Listino2: intestazione += t + parametrica_combo(c, q); break;
    }
  }
  // The rule follows the ticked columns but keeps a minimum: code and description alone take 14 +
  // 31 = 45, and the rule is still 70.
  const QString regola = stampa::regola(std::max(larghezza_parametrica(q.spunte), 70));
  const QString titolo = QStringLiteral("Data: ") + data_stampa + QString(8, QLatin1Char(' ')) +
                         QStringLiteral("STAMPA MAGAZZINO ");
  const QString ditta = dataz_lettura.ragione_sociale;
  // The callback holds references to the local strings above, so `r` must not call it once this
  // function has returned.
  r.intestazione([&](int) { return QStringList{regola, titolo, ditta, regola, intestazione}; });
  r.chiusura_pagina(regola);
  r.avvia(anteprima, orientamento);
  std::array<Valuta, 32> totali{};
  for (const RecArticolo& a : articoli) {
    QString riga;
    for (const ColonnaParametrica& c : COLONNE_PARAMETRICA) {
      // Summed before the tick is tested, so unticked columns are added up too, though never
      // printed. Each figure is rounded to the cent first: two articles at 1.004 print as 1.00
      // each and total 2.00, where the raw sum would show 2.01.
      if (c.somma) totali[size_t(c.casella)] += cent_stampati(parametrica_valore(c.casella, a));
      if (!q.spunte[size_t(c.casella)]) continue;
      switch (c.cella) {
        case C::Testo: riga += testo_in_colonna(parametrica_testo(c.casella, a), c.larghezza); break;
        case C::Quantita:
          riga += numero_in_colonna(parametrica_valore(c.casella, a), FORMATO_QUANTITA_PARAMETRICA, c.larghezza);
          break;
        case C::Prezzo:
          riga += numero_in_colonna(parametrica_valore(c.casella, a), FORMATO_PREZZO_PARAMETRICA, c.larghezza);
          break;
        case C::Listino1:
        case C::Listino2: {
          const std::optional<int>& n = listini[c.cella == C::Listino1 ? 0 : 1];
          // Without a valid list the cell is filled with blanks, which keeps the columns after it
          // in place.
          riga += n ? numero_in_colonna(a.listino[size_t(*n)], formato_listino, c.larghezza)
                    : QString(c.larghezza, QLatin1Char(' '));
          break;
        }
      }
    }
    r.riga(riga);
    r.controlla_pagina();
  }
  r.riga_non_contata(regola);
  QString totale;
  for (const ColonnaParametrica& c : COLONNE_PARAMETRICA) {
    if (!q.spunte[size_t(c.casella)]) continue;
    // Columns that are not summed still take up their width, so each total falls under its own
    // figures.
    totale += c.somma ? numero_in_colonna(totali[size_t(c.casella)].a_double(), FORMATO_QUANTITA_PARAMETRICA,
                                          c.larghezza)
                      : QString(c.larghezza, QLatin1Char(' '));
  }
  r.fine(totale);
}

void foglio_parametrico(const RichiestaParametrica& q, const std::vector<RecArticolo>& articoli, FoglioDati& foglio) {
  const std::optional<int> listini[2] = {numero_listino(q.listino1), numero_listino(q.listino2)};
  // Counts the ticked columns while the headers are written, and afterwards serves as the number
  // of the last column.
  int n = 0;
  for (const ColonnaParametrica& c : COLONNE_PARAMETRICA) {
    if (!q.spunte[size_t(c.casella)]) continue;
    QString t = QString::fromUtf8(c.intestazione_foglio);
    if (c.cella == C::Listino1 || c.cella == C::Listino2) t += parametrica_combo(c, q);
    foglio.testo(2, ++n, t);
  }
  // Starts on the header row and ends as the last row filled; it stays 2 when there are no
  // articles.
  int riga = 2;
  for (const RecArticolo& a : articoli) {
    ++riga;
    int col = 0;
    for (const ColonnaParametrica& c : COLONNE_PARAMETRICA) {
      if (!q.spunte[size_t(c.casella)]) continue;
      // Advances for a ticked list even when its cell stays empty, so later values remain under
      // their headers.
      ++col;
      switch (c.cella) {
        case C::Testo: foglio.testo(riga, col, parametrica_testo(c.casella, a)); break;
        case C::Quantita:
        case C::Prezzo: foglio.numero(riga, col, parametrica_valore(c.casella, a)); break;
        case C::Listino1:
        case C::Listino2: {
          const std::optional<int>& l = listini[c.cella == C::Listino1 ? 0 : 1];
          if (l) foglio.numero(riga, col, a.listino[size_t(*l)]);
          break;
        }
      }
    }
  }
  // With no ticked box the ranges below would end at column 0, so the formatting is skipped.
  if (n > 0) {
    foglio.seleziona(2, 1, 2, n);
    foglio.font(QStringLiteral("ARIAL"), 10, true, false, false, 0);
    // The number format reaches one row and one column past the data: 3 articles in 5 columns end
    // at row 5, and the range is rows 1 to 6, columns 1 to 6.
    foglio.seleziona(1, 1, riga + 1, n + 1);
    foglio.formato_numero(QStringLiteral("#.##0,00"));
    foglio.adatta_colonne(1, 1, riga, n, true);
  }
  foglio.cella_attiva(1, 1);
}

}  // namespace tarvo
