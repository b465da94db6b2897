// The journal prints: the journal between two dates (STMC) and the control
// print by line number (STMC1). Both share one fixed-column text layout, kept
// here for the accounting journal book too: a six-line page heading (rule,
// title with date and page, company, rule, two column-heading lines), a rule
// of 99 "-" before each registration, a two-line block per journal row and a
// page break, counted in lines against stampa_righe_pagina, after the block
// that takes the count past it (the page closes with the rule).
#pragma once

#include <QString>
#include <QStringList>

namespace tarvo {

struct RecMovContabili;

namespace stampa {
class Superficie;
}

// The rule of the journal prints: 99 "-".
QString regola_giornale();

// The two lines of a journal row: registration date, document number (its
// numeric value with a leading blank, right-aligned in 7), a blank, document
// date ("//" when there is none, kept in its 10-character column), protocol
// (right-aligned in 6, blanks when 0); then two blanks, the description
// padded to 37, the account name padded to 30 and debit and credit as
// "##,###,##0.00" right-aligned in 15 each, blank when 0. A text longer than
// its column is printed whole and pushes the rest of the line to the right.
QStringList blocco_riga_giornale(const RecMovContabili& r, const QString& nome_conto);

// What STMC prints: the registration dates as keys "yyyymmdd" (the end not
// before the start: the window checks it) and the kind of registration
// ("tt" every kind).
struct OpzioniPrimaNota {
  QString dal;
  QString al;
  QString tipo = QStringLiteral("tt");
  bool anteprima = false;
};

// Prints the journal rows of the kind chosen dated from `dal` to `al` (archive
// 8 on its registration-date key, opened and closed here) on the surface,
// with today's date from the clock and the company name of dataz_lettura,
// then the totals block: with "tt" the period totals and the running totals
// of the year up to the end date (rows of the year before `dal` count only in
// these), otherwise the period totals only. A read that returns no row ends
// the reading; a missing account is reported (read, archive 1, position 653)
// and printed with an empty name. The caller shows the preview
// (concludi_report) when it was chosen.
void stampa_prima_nota(const OpzioniPrimaNota& o, stampa::Superficie& s);

// Prints, for checking, every journal line from the line numbered `dal_numero`
// (its numeric value; empty, 0 or 1 from the first line) to the last line of
// archive 8 in line-number order, passing over lines registered in a year
// before anno_lavoro; each row's first line is led by the last six digits of
// its line number. No totals. Missing accounts as stampa_prima_nota
// (position 776).
void stampa_controllo_prima_nota(const QString& dal_numero, bool anteprima, stampa::Superficie& s);

}  // namespace tarvo
