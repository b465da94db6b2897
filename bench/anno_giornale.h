// A year of journal lines for the benchmarks: a company "AB", year 2024, in a
// data folder of the caller's, with a chart of a few thousand accounts and the
// journal written straight through the record manager in one registration.
// Registrations of every kind (sales and purchase invoices with their VAT
// line, collections, payments, daily takings, generic entries of two to six
// lines) follow each other day by day with their own numbers, document
// numbers and dates, keys built as the journal service builds them.
#pragma once

#include <QString>

namespace bench {

struct AnnoGiornale {
  int righe = 500000;        // journal lines of the year
  int conti = 3000;          // accounts of the chart (10 mastri, 100 conti, the rest sottoconti)
  int mese_misurato = 0;     // 1..12: that month holds exactly `righe_mese` lines
  int righe_mese = 0;
};

// Creates the archives (chart 1, counters 4, journal 8) in `cartella` and
// writes the year; sets the working context (dir_dati, cod_azienda,
// anno_lavoro) and leaves the chart and the counters open on han_pc and
// han_pr. Returns the lines written (the `righe` asked, about: whole
// registrations), or -1 on a failure.
int genera_anno_giornale(const QString& cartella, const AnnoGiornale& a);

// Peak resident memory of the process so far, in megabytes.
double memoria_di_picco_mb();

}  // namespace bench
