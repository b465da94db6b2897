// The journal prints: the journal between two dates (STMC), the control print
// by line number (STMC1) and the accounting journal book (STGC). They share
// one fixed-column text layout: a page heading (for the first two six lines:
// rule, title with date and page, company, rule, two column-heading lines;
// for the book nine, with the company's address and the sheet number), a rule
// of 99 "-" before each registration, a two-line block per journal row and a
// page break, counted in lines against stampa_righe_pagina, after the block
// that takes the count past it (the page closes with the rule).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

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
// these), otherwise the period totals only. A missing account is reported
// (read, archive 1, position 653, once per print: each account is read once)
// and printed with an empty name. A read that fails (of the journal: archive
// 8, position 2654; of an account other than a missing one) is reported and
// ends the print there, without totals: false then. The caller shows the
// preview (concludi_report) when it was chosen, or says the print stopped.
[[nodiscard]] bool stampa_prima_nota(const OpzioniPrimaNota& o, stampa::Superficie& s);

// Prints, for checking, every journal line from the line numbered `dal_numero`
// (its numeric value; empty, 0 or 1 from the first line) to the last line of
// archive 8 in line-number order, passing over lines registered in a year
// before anno_lavoro; each row's first line is led by the last six digits of
// its line number. No totals. Missing accounts and failed reads as
// stampa_prima_nota (positions 776 and 2776); false when the reading stopped.
[[nodiscard]] bool stampa_controllo_prima_nota(const QString& dal_numero, bool anteprima, stampa::Superficie& s);

// What the accounting journal book prints (STGC): the registration dates as
// keys "yyyymmdd", the number given to the first printed line, the number of
// the first sheet, and the choices of the window.
struct OpzioniGiornaleContabilita {
  QString dal;
  QString al;
  int32_t numero_iniziale = 1;
  int32_t pagina_iniziale = 1;
  bool numera_fogli = false;     // the sheet number in the company line
  bool anno_nel_foglio = false;  // ... written as year "/" number
  bool intestazione = true;      // the company's name, address, city and VAT number
  bool anteprima = false;
};

// The numbering a book print reached: the number of its last line (the
// starting number - 1 when it printed none) and of its last sheet; `intero`
// false when a read failed and the book holds only part of the journal (it
// reached nothing, then, to number from).
struct EsitoGiornaleContabilita {
  int32_t ultimo_numero = 0;
  int32_t ultima_pagina = 0;
  bool intero = true;
};

// Prints the book: every journal row of the year up to `al` (archive 8 on its
// registration-date key from the first row of the year, opened and closed
// here) counts in the running totals, the rows from `dal` on are printed,
// each led by its progressive number "0000000"; the nine-line heading holds
// "GIORNALE CONTABILITA'", the company lines (empty without the company
// heading, which also leaves the sheets unnumbered) and the sheet number
// (the first sheet's, then one more at each break); the close is the running
// totals of the year. A missing account is reported (read, archive 1,
// position 773, once per print) and printed with an empty name. A read that
// fails (of the journal: archive 8, position 2773; of an account other than
// a missing one) is reported and ends the book there, without totals, and
// the answer is not `intero`. Stores nothing: the window stores the numbering
// (memorizza_segnalibri_giornale) once the whole book was really printed.
[[nodiscard]] EsitoGiornaleContabilita stampa_giornale_contabilita(const OpzioniGiornaleContabilita& o, stampa::Superficie& s);

// The numbering stored by the last final run of the book (markers "giornale"
// and "paggiorn" of archive 4, han_pr): the end date of that run as
// "dd/mm/yyyy" ("00/00/0000" when none was made), the number of its last line
// and, when "paggiorn" could be read, the number of its last sheet. A failed
// read of "giornale" is reported (read, archive 4, position 775) and gives 0;
// one of "paggiorn" is reported too (same place) and, as a missing one,
// leaves `pagina_letta` false. Either failure leaves `letti` false: the
// numbering shown is then not the stored one, and no final run may store
// over it.
struct SegnalibriGiornale {
  QString data_ultima_stampa = QStringLiteral("00/00/0000");
  int32_t numero = 0;
  bool pagina_letta = false;
  int32_t pagina = 0;
  bool letti = true;
};
SegnalibriGiornale leggi_segnalibri_giornale();

// Stores the numbering of a final run that was printed, in one registration
// on archive 4: "giornale" = the last line's number and the end date `al`,
// and with numbered sheets "paggiorn" = the last sheet. A failure is reported
// (registration, archive 4, position 774 for "giornale", 775 for "paggiorn")
// and stores neither; false then. A book not read whole stores nothing.
[[nodiscard]] bool memorizza_segnalibri_giornale(const OpzioniGiornaleContabilita& o, const EsitoGiornaleContabilita& e);

}  // namespace tarvo
