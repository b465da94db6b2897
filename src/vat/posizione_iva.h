// The VAT position of a month or a quarter of the working year: the balance
// carried from the previous period, the deductible purchase VAT, the sales
// VAT (deferred-VAT invoices counted in the period of their collection), the
// takings VAT and the resulting credit (positive) or debit (negative). Each
// figure has a function of its own, so the settlement and the registers sum
// the same rows the same way.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "core/base/valuta.h"

namespace tarvo::iva {

// A period of the working year: the months of its register rows ("MM"), the
// first and last collection dates of deferred VAT ("yyyymmdd", day 31 for
// every month), the slot of the VAT balances carried into it (1 .. 12 the
// settlements' balances, 13 last year's credit) and the slot its definitive
// settlement writes (0: none). The whole year counts every row, whatever its
// month.
struct PeriodoIva {
  QStringList mesi;
  QString inizio;
  QString fine;
  int slot_saldo = 13;
  int slot_risultato = 0;
  bool anno = false;
};

// Month 1 .. 12 of anno_lavoro: the balance of the month before, January
// last year's credit (slot 13); its result goes to the month's slot.
PeriodoIva periodo_mese(int mese);
// Quarter 1 .. 4 of anno_lavoro: the first quarter takes slot 13, the
// second slot 1, the third slot 2, the fourth slot 3; its result goes to
// slot 1 .. 4, shared with the months.
PeriodoIva periodo_trimestre(int trimestre);

// The 13 VAT balances of record "1" of "si" (opened and closed here),
// elements 1 .. 12 the settlements' and 13 last year's credit; element 0 is
// 0. A failed read is reported (read, archive 11, `posizione`) and gives
// zeros; *letti, when given, is false for a read that failed (a record
// that is not there is no failure).
std::array<double, 14> leggi_saldi_iva(int16_t posizione = 1612, bool* letti = nullptr);

// Each figure below walks its archive whole. A read that fails, the walk's or
// a look-up's, is told at once (read, the archive, 1619 .. 1624) and clears
// *letta, when given: the figure is then only a part and must not be shown.

// The VAT of the purchase rows ("ia", opened and closed here) of the
// period's months whose code is deductible: a code of the table with flag 0,
// or a code the table does not hold. Non-deductible codes count nothing.
Valuta iva_acquisti_detraibile(const PeriodoIva& p, bool* letta = nullptr);

// The VAT of the sales rows ("iv") of the period's months that belong to no
// deferred-VAT invoice of "is" (both opened and closed here): the key of a
// row is its register and number followed by its invoice date "yyyymmdd".
Valuta iva_vendite_immediata(const PeriodoIva& p, bool* letta = nullptr);

// The VAT of the deferred-VAT invoices ("is", opened and closed here) of any
// year collected from p.inizio to p.fine, both included; not collected
// invoices count nowhere.
Valuta iva_differita_incassata(const PeriodoIva& p, bool* letta = nullptr);

// The VAT of the takings rows ("ic", opened and closed here) of the period.
Valuta iva_corrispettivi(const PeriodoIva& p, bool* letta = nullptr);

struct PosizioneIva {
  Valuta saldo_precedente;
  Valuta acquisti;
  Valuta vendite;      // the deferred VAT collected included
  Valuta differita;    // the deferred VAT collected in the period
  Valuta corrispettivi;
  Valuta risultato;    // positive a credit, negative a debit
  bool intera = true;  // every read made: false leaves every figure 0, none to be shown
};

// The whole position of the period: the functions above, the previous
// balance from the slot of the period and result = balance + purchases −
// sales − takings. Only reads; every archive it opens is closed again. The
// amounts are summed as stored, in the currency type. A read that fails is
// told where it fails and the position is not `intera`: no figure is given.
PosizioneIva calcola_posizione_iva(const PeriodoIva& p);

}  // namespace tarvo::iva
