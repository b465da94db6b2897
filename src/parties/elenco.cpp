/*
 * Lists the customers or the suppliers of the open chart with the columns the user ticked, either
 * on a printed report or on a data sheet. One table of columns drives both outputs: it gives the
 * order, the headings and the widths, and the ticks are looked up by each column's casella. Both
 * outputs take their accounts from the same walk over han_pc, which filters by kind and, on
 * request, drops zero balances. Rows go out as they are read, so a result of false means that the
 * output already holds part of the list.
 */
#include "parties/elenco.h"

#include <algorithm>
#include <functional>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/percorso.h"
#include "platform/print/report.h"
#include "platform/sheet/foglio_dati.h"

namespace tarvo {

namespace {

// The order here is the order on paper and sheet, not that of the casella numbers: 12 and 13 stand
// before 10 and 11, which keeps the balance last.
const std::array<ColonnaElenco, NUMERO_COLONNE_ELENCO> COLONNE{{
    {0, "Ragione sociale", 31, 31, "Ragione sociale", "Ragione sociale", false},
    {1, "2° rigo ragione sociale", 31, 31, "", "", false},
    {2, "Indirizzo", 31, 31, "Indirizzo", "Indirizzo", false},
    {3, "CAP", 6, 6, "CAP", "CAP", false},
    {4, "Città", 26, 26, "Città", "Città", false},
    {5, "Provincia", 3, 3, "", "Prov.", false},
    {6, "Partita iva", 12, 12, "P. iva", "P. iva", false},
    {7, "Codice fiscale", 17, 17, "Codice fiscale", "Codice fiscale", false},
    {8, "Telefono", 25, 25, "Telefono", "Telefono", false},
    {9, "Fax", 25, 25, "Fax", "Fax", false},
    {12, "Cellulare", 25, 25, "Cellulare", "Cellulare", false},
    {13, "e-mail", 25, 25, "e-mail", "e-mail", false},
    {10, "Condizioni pagamento", 31, 31, "Pagamento", "Pagamento", false},
    {11, "Saldo contabile", 16, 14, "          Saldo ", "Saldo", true},
}};

// Gives 16 characters, as long as the balance heading: 15 for the number, one more than the
// pattern so that a minus sign fits, and a closing blank. A longer number is not cut.
QString saldo_stampato(double v) {
  return formatta(v, QStringLiteral("###,###,##0.00")).rightJustified(15) + QLatin1Char(' ');
}

// Walks the kind's accounts in name order; false when the chart could not
// be read whole (reported: read, archive 1, position 1180).
[[nodiscard]] bool percorri_parti(const TipoParte& t, bool solo_saldo,
                                  const std::function<void(const RecPianoConti&)>& prendi) {
  // The same record is refilled at each step, so prendi must use or copy what it needs before
  // returning.
  RecPianoConti r;
  const vmx::Status st = percorri(han_pc, 1, r, [&] {
    if (r.tipo_conto != QLatin1String(t.tipo_conto)) return;
    if (solo_saldo && r.saldo_finale == 0) return;
    prendi(r);
  });
  return esito_archivio(st, OP_LETTURA, 1, 1180);
}

// The gap before the page number grows with the rule: a width of 70 gives 14 blanks, and below 56
// it stays at none.
QString intestazione_pagina(const TipoParte& t, const QString& data, int spazi, int regola, int pagina) {
  return QStringLiteral("Data: ") + data + QString(spazi, QLatin1Char(' ')) + QLatin1String(t.titolo_elenco) +
         QString(std::max(0, regola - 56), QLatin1Char(' ')) + QStringLiteral("Pag. ") + QString::number(pagina);
}

}  // namespace

const std::array<ColonnaElenco, NUMERO_COLONNE_ELENCO>& colonne_elenco() { return COLONNE; }

// Searches by value because position and casella differ: casella 12 is at index 10. The number
// must be one in the table, 0 to 13.
const ColonnaElenco& colonna_della_casella(int casella) {
  return *std::find_if(COLONNE.begin(), COLONNE.end(), [casella](const ColonnaElenco& c) { return c.casella == casella; });
}

int larghezza_elenco(const SpunteElenco& spunte) {
  int w = 0;
  for (const ColonnaElenco& c : COLONNE)
    if (spunte[c.casella]) w += c.conteggio;
  return w;
}

QString valore_colonna(const ColonnaElenco& c, const RecPianoConti& r) {
  switch (c.casella) {
    case 0: return r.ragione_sociale;
    case 1: return r.ragione_sociale2;
    case 2: return r.indirizzo;
    case 3: return r.cap;
    case 4: return r.citta;
    case 5: return r.provincia;
    case 6: return r.partita_iva;
    case 7: return r.codice_fiscale;
    case 8: return r.telefono;
    case 9: return r.fax;
    case 10: return r.condizione_pagamento;
    case 12: return r.cellulare;
    case 13: return r.email;
    default: return {};
  }
}

bool stampa_elenco(const TipoParte& t, const SpunteElenco& spunte, bool solo_saldo, const QString& data,
                   const QString& ditta, bool anteprima, int orientamento, stampa::Report& r) {
  QString colonne;
  for (const ColonnaElenco& c : COLONNE) {
    if (!spunte[c.casella]) continue;
    colonne += c.saldo ? QString::fromUtf8(c.intestazione)
                       : QString::fromUtf8(c.intestazione).leftJustified(c.larghezza, QLatin1Char(' '), true);
  }
  // Name and CAP alone take 31 + 6 = 37 characters, so the rule is drawn at 70 to leave room for
  // the page heading.
  const int larghezza = std::max(larghezza_elenco(spunte), 70);
  const QString regola = stampa::regola(larghezza);
  // The heading function holds references to locals of this call, so the report must not call it
  // after the return.
  r.intestazione([&](int pagina) {
    // The title stands two characters further right from page 2 on.
    return QStringList{regola, intestazione_pagina(t, data, pagina == 1 ? 18 : 20, larghezza, pagina), ditta, regola,
                       colonne};
  });
  r.chiusura_pagina(regola);
  r.avvia(anteprima, orientamento);
  Valuta totale;
  const bool intero = percorri_parti(t, solo_saldo, [&](const RecPianoConti& p) {
    totale += Valuta::da_double(p.saldo_finale);
    QString riga;
    for (const ColonnaElenco& c : COLONNE) {
      if (!spunte[c.casella]) continue;
      riga += c.saldo ? saldo_stampato(p.saldo_finale)
                      : valore_colonna(c, p).leftJustified(c.larghezza, QLatin1Char(' '), true);
    }
    r.riga(riga);
    r.controlla_pagina();
  });
  if (!intero) {
    // The total of part of the accounts is no total.
    r.fine(regola);
    return false;
  }
  r.riga_non_contata(regola);
  // Blanks stand in for the other columns so that the total falls under its own: with name and
  // balance ticked, 31 blanks come first.
  QString riga_totale;
  for (const ColonnaElenco& c : COLONNE) {
    if (!spunte[c.casella]) continue;
    riga_totale += c.saldo ? saldo_stampato(totale.a_double()) : QString(c.larghezza, QLatin1Char(' '));
  }
  r.fine(riga_totale);
  return true;
}

bool foglio_elenco(const TipoParte& t, const SpunteElenco& spunte, bool solo_saldo, FoglioDati& foglio) {
  int colonne = 0;
  for (const ColonnaElenco& c : COLONNE)
    if (spunte[c.casella]) foglio.testo(2, ++colonne, QString::fromUtf8(c.intestazione_foglio));
  // Headings are on row 2, so the first account goes to row 3; riga ends as the last row written.
  int riga = 2;
  const bool intero = percorri_parti(t, solo_saldo, [&](const RecPianoConti& r) {
    ++riga;
    int col = 0;
    for (const ColonnaElenco& c : COLONNE) {
      if (!spunte[c.casella]) continue;
      if (c.saldo) foglio.numero(riga, ++col, r.saldo_finale);
      else foglio.testo(riga, ++col, valore_colonna(c, r));
    }
  });
  // With no accounts riga is still 2, and riga + 1 keeps the end row from falling before the
  // starting row 3.
  foglio.seleziona(3, 1, riga + 1, colonne + 1);
  foglio.formato_numero(QStringLiteral("#.##0,00"));
  foglio.adatta_colonne(1, 1, riga, colonne, true);
  foglio.cella_attiva(1, 1);
  return intero;
}

}  // namespace tarvo
