// A year of journal lines for the journal benchmarks: company "AB", year 2024,
// a chart of 3,000 accounts (10 mastri, 100 conti, 1,000 customers, 500
// suppliers, the rest sottoconti; mastri 1..5 patrimonial, 6..10 of the
// income statement, with the hierarchical codes) and N journal lines in registrations of two
// to six balanced lines: sales and purchase invoices (with VAT), credit
// notes, collections, payments, daily takings and generic entries, dated
// over the whole year in journal order with some registrations dated a few
// days back (within their month); one month can be given a fixed number of
// lines, so that listings of it compare across years of any size. The lines are the records the journal service writes (keys,
// numbers, open-item, account-date and journal keys, kinds), written in one
// transaction straight into archive 8 for speed; the chart then holds the
// year's totals on its three levels and counter "mc" the last line number.
// The kept grid rows of archive 25 are not written: no print or list reads
// them.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace tarvo::bench {

struct OpzioniAnno {
  int righe = 500000;     // journal lines of the year
  int mese_misurato = 0;  // 1..12: that month holds exactly `righe_mese` lines
  int righe_mese = 0;
  unsigned seme = 2024;   // the same seed writes the same year
};

struct AnnoGiornale {
  int righe = 0;
  int registrazioni = 0;
  double secondi = 0;  // time taken to write it
};

// Sets the working context (data folder, company, year, today, the print
// parameters of the journal prints) for the year kept in `cartella`.
void imposta_contesto(const QString& cartella);

// Creates the archives in `cartella` (which must hold none) and writes the
// chart and the journal lines asked. Leaves the chart (han_pc) and the
// counters (han_pr) open.
AnnoGiornale genera_anno_giornale(const QString& cartella, const OpzioniAnno& o);

// Opens the chart and the counters of a year written before; false when
// `cartella` holds none.
bool apri_anno_giornale(const QString& cartella);

// Writes the journal lines of the year kept in `cartella` (opened with
// apri_anno_giornale) as a journal of the plain-text ledger tool: one
// transaction a registration, its lines as postings in euro (debits positive,
// credits negative) on accounts named by code and name. Returns the lines
// written, -1 when the file cannot be written.
int scrivi_giornale_ledger(const QString& percorso);

// The fastest wall time of `volte` runs of `f`, in seconds.
double piu_veloce(int volte, const std::function<void()>& f);

// The year a benchmark names with "--righe N" (500,000 by default) and
// "--cartella DIR" (`temporanea` by default): opened when DIR/N holds it,
// written there otherwise. Sets `cartella` to DIR/N; returns N.
int anno_da_argomenti(const QStringList& argomenti, const QString& temporanea, QString& cartella);

// Peak resident memory of this process so far, in MiB (getrusage).
double memoria_massima_mib();
// CPU time (user + system) of this process so far, in seconds.
double tempo_cpu();

// A program run to its end: wall seconds, peak resident memory in MiB (0
// when GNU time is not installed) and whether it exited with 0.
struct FiguraProcesso {
  double secondi = 0;
  double mib = 0;
  bool ok = false;
};

// Runs `argomenti` (the program first) and waits for it, in `cartella` when
// one is given (the current folder is put back after), else here. The peak
// is read by GNU time, a small process of its own: the accounting of a child
// spawned straight from this one would start from this process's own peak.
FiguraProcesso esegui_misurato(const QStringList& argomenti, const QString& cartella = QString());

}  // namespace tarvo::bench
