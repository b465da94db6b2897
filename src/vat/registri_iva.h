// The VAT registers: the sales, purchases and takings registers of one
// register number and one month, printed on the report surface by one engine.
// Each register has its own columns, row lines, gap check and totals; they
// share the page heading (the register title centred on the page, the company
// lines with the page number, the column headers), the page break, the VAT
// code slots with their totals in the currency type, the warning for a code
// missing from the VAT table and the last-month marks of the sales and
// purchases registers.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "core/base/valuta.h"

namespace tarvo {

namespace stampa {
class Superficie;
}

namespace iva {

enum class TipoRegistro : uint8_t { Vendite, Acquisti, Corrispettivi };

// What the print windows hand to the print.
struct OpzioniRegistro {
  TipoRegistro tipo = TipoRegistro::Vendite;
  int mese = 1;                               // 1 .. 12
  QString registro = QStringLiteral("1");     // compared with the rows' register exactly
  QString titolo;                             // printed centred in every page heading
  int righe_iniziali = 0;                     // empty lines at the top of every page
  bool intestazione = true;                   // the company's name, address, city and VAT number
  bool numera_fogli = false;                  // the page number in the first company line
  int32_t pagina_iniziale = 0;                // ... of the first page
  bool anno_nel_foglio = false;               // ... written as year "/" number
  bool numero_anno = false;                   // sales: the invoice number followed by "/" and the year
  bool anteprima = false;
};

// A VAT code slot of the print with what the month's rows put in it. Slots 0
// .. 24 are the table's (a free slot has an empty code); a row whose code
// the table does not hold, or holds no code at all, is totalled in a slot of
// its own after them, one per code.
struct SlotRegistro {
  QString codice;
  double aliquota = 0;
  int16_t indetraibile = 0;
  QString descrizione;
  Valuta imponibile;
  Valuta imposta;
};

struct EsitoRegistro {
  bool stampato = false;  // false: refused before printing (page numbering from 0)
  bool intero = false;    // the month was read whole: a register that may be marked printed
  std::vector<SlotRegistro> slot;
  Valuta differita_imponibile;  // sales: the deferred-VAT invoices, each once
  Valuta differita_imposta;
  int pagine = 0;
};

// Prints the register of `o` on the surface: the rows of its month and
// register in invoice-number (sales), protocol (purchases) or date
// (takings) order, one page heading per page, a page break after the row
// that takes the line count past stampa_righe_pagina, then the totals by VAT
// code. Asks the user nothing but tells (message box) a numbering gap between
// consecutive invoices or protocols (style 64) and a row whose VAT code is not
// in the table (style 48, "Errore"), once per such row, and prints on.
// Refuses, printing nothing, page numbering that starts at 0 (beep, "Il
// numero di pagina iniziale non può essere zero", style 48, "Errore").
// The month's rows are read whole before the first is printed: a walk that
// fails is told at once (archive 5, 6 or 7 at 806, 836, 866) and prints no
// row; that, or any other read of the run that fails (an account, a VAT code,
// a deferred-VAT invoice, each told where it fails), ends the print with
// "Stampa interrotta: ..." (style 48, "Errore") and `intero` false.
// Reads only; the archives it opens are closed again. The document is ended;
// the window then calls concludi_report() and, for a final print read whole
// that went to the printer, memorizza_ultimo_mese().
[[nodiscard]] EsitoRegistro stampa_registro_iva(const OpzioniRegistro& o, stampa::Superficie& s);

// The key of the last-month mark of a sales ("regiv" & register) or purchases
// ("regia" & register) register; empty for the takings register, which has
// none.
QString chiave_ultimo_mese(TipoRegistro tipo, const QString& registro);

// The month name of the last month printed definitively of the register
// (mark read from han_pr, the read reported as read, archive 4, `posizione`),
// "(nessuno)" when none is stored or the mark cannot be read.
QString nome_ultimo_mese(TipoRegistro tipo, const QString& registro, int16_t posizione);

// Stores `mese` ("01" .. "12") as the last month printed of the register,
// keeping the mark's value, in one registration on archive 4 (a failure,
// the mark's read included, is reported as write, archive 4, at 804 for
// sales and 834 for purchases, and stores nothing). False also for the
// takings register.
[[nodiscard]] bool memorizza_ultimo_mese(TipoRegistro tipo, const QString& registro, int mese);

}  // namespace iva
}  // namespace tarvo
