/*
 * Turns an invoice total and date into instalments with amounts and due dates, and picks the
 * ledger for a kind of account. piano_scadenze handles the single-record case itself and otherwise
 * pairs the amounts of dividi_in_rate with the dates of date_scadenza by index. No state is kept
 * between calls: each result depends on the arguments alone.
 */
#include "core/servizi/piano_scadenze.h"

#include "core/base/date.h"
#include "core/base/valuta.h"

namespace tarvo {
namespace {

void mese_successivo(int& mese, int& anno) {
  if (++mese > 12) {
    mese = 1;
    ++anno;
  }
}

QString due_cifre(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

std::array<double, 4> dividi_in_rate(double totale, int numero_rate) {
  std::array<double, 4> rate{0, 0, 0, 0};
  if (numero_rate < 1 || numero_rate > 4) return rate;
  const Valuta quota = Valuta::da_double(totale / numero_rate).cent_per_difetto();
  std::array<Valuta, 4> slot{};
  for (int i = 0; i < numero_rate; ++i) slot[i] = quota;
  // Unused slots are still 0, so all four can be summed whatever the count. 200.00 in 3 gives
  // 66.66 each, 199.98 together, and the missing 0.02 makes the first 66.68.
  const Valuta resto = Valuta::da_double(totale) - (slot[1] + slot[0] + slot[2] + slot[3]);
  slot[0] += resto;
  for (int i = 0; i < 4; ++i) rate[i] = slot[i].a_double();
  return rate;
}

std::vector<QString> date_scadenza(const QString& data_fattura, const RegoleScadenza& r) {
  std::vector<QString> date;
  if (r.numero_rate < 1 || r.numero_rate > 4) return date;
  int anno = data_fattura.left(4).toInt();
  int mese = data_fattura.mid(4, 2).toInt() + r.mesi_prima_rata;
  int giorno = data_fattura.right(2).toInt();
  while (mese > 12) {  // a condition may reach beyond one year
    mese -= 12;
    ++anno;
  }
  for (int i = 0; i < r.numero_rate; ++i) {
    // Done before the day is worked out, so a month-end rule gives 30 September, not 31. mese
    // itself moves, so the next instalment starts from October.
    if (r.salta_agosto == 1 && mese == 8) mese = 9;
    if (r.giorno_scadenza == 30) giorno = ultimo_giorno_mese(anno, mese);
    if (r.giorno_scadenza == 10 || r.giorno_scadenza == 15 || r.giorno_scadenza == 20) {
      // A day past the fixed one waits for the following month: day 10, invoice 20240115 and one
      // month ahead give 20240310, not February.
      if (giorno > r.giorno_scadenza) mese_successivo(mese, anno);
      giorno = r.giorno_scadenza;
    }
    if (mese == 8 && r.regola_agosto == 1) giorno = 31;
    if (r.regola_agosto == 2) {
      if (mese == 8) {
        mese = 9;
        giorno = 15;
      } else if (mese == 12) {
        mese = 1;
        ++anno;
        giorno = 15;
      }
    }
    // The cut day is not carried on: 20240131 with no day rule and one month ahead gives 20240229,
    // then 20240331.
    const int scritto = std::min(giorno, ultimo_giorno_mese(anno, mese));
    date.push_back(QStringLiteral("%1").arg(anno, 4, 10, QLatin1Char('0')) + due_cifre(mese) + due_cifre(scritto));
    mese_successivo(mese, anno);
  }
  return date;
}

std::vector<RataScadenza> piano_scadenze(double totale, const QString& data_fattura, const RegoleScadenza& regole) {
  std::vector<RataScadenza> piano;
  if (totale < 0 || regole.numero_rate == 0) {
    piano.push_back({totale, data_fattura});
    return piano;
  }
  const std::array<double, 4> rate = dividi_in_rate(totale, regole.numero_rate);
  const std::vector<QString> date = date_scadenza(data_fattura, regole);
  for (size_t i = 0; i < date.size(); ++i) piano.push_back({rate[i], date[i]});
  return piano;
}

Scadenzario scegli_scadenzario(const QString& tipo_conto, const QString& tipo_pagamento) {
  if (tipo_conto == QLatin1String("c")) {
    if (tipo_pagamento == QLatin1String("rd")) return Scadenzario::ClientiRd;
    if (tipo_pagamento == QLatin1String("rb")) return Scadenzario::ClientiRb;
    return Scadenzario::Nessuno;
  }
  if (tipo_conto == QLatin1String("f") || tipo_conto == QLatin1String("ag")) return Scadenzario::Fornitori;
  return Scadenzario::Nessuno;
}

}  // namespace tarvo
