// The summary of takings VAT by rate: the documents numbered in slot 12 of
// the document archive (counter sales and internal unloads) dated in a
// range, their VAT slots summed by rate, each rate's VAT-inclusive total
// split into taxable amount and VAT.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/base/valuta.h"
#include "vat/tabella_iva.h"

namespace tarvo::iva {

// The rates of the summary, one per VAT code slot: the rate of the slot's
// code, 0 for a slot not in use; each distinct rate is kept only in the
// lowest slot that has it, every later slot with the same rate has none, so
// a document's VAT slot lands in one rate at most.
using AliquoteRiepilogo = std::array<std::optional<double>, SLOT_CODICI_IVA>;
AliquoteRiepilogo aliquote_riepilogo(const TabellaIva& tabella);

// The rates of the summary from the code table read now, each read reported
// as a read of archive 9 at `posizione`; none when a slot could not be read
// (told there): a rate missing would leave its documents out of every total.
std::optional<AliquoteRiepilogo> leggi_aliquote_riepilogo(int16_t posizione);

// A VAT-inclusive total split at `aliquota` percent: the taxable amount is
// total / (1 + rate / 100) rounded to the cent, the VAT the rest; when the
// VAT of that taxable amount (rounded half up to the cent) would make the
// two exceed the total by exactly one cent, the VAT is that amount and the
// taxable amount loses the cent. 122.00 at 22 gives 100.00 + 22.00, 10.06
// gives 8.24 + 1.82.
struct Scorporo {
  Valuta imponibile;
  Valuta iva;
};
Scorporo scorpora_iva(Valuta totale, double aliquota);

struct RigaRiepilogo {
  double aliquota = 0;
  Valuta imponibile;
  Valuta iva;
  Valuta totale;
};

// Reads the documents ("xx", opened and closed here) in the order of their
// slot-12 number, all of them (a read that fails is told, read of archive 12
// at 1630, and gives no row: *letti false, when given), keeps those
// whose slot-12 date ("yyyymmdd") lies from `dal` to `al`, both included,
// and adds each VAT slot's taxable amount and tax to the rate equal to its
// rate. Returns one row per rate with a total that is not zero, in slot
// order, each split by scorpora_iva. Writes nothing.
std::vector<RigaRiepilogo> riepilogo_corrispettivi(const AliquoteRiepilogo& aliquote, const QString& dal,
                                                   const QString& al, bool* letti = nullptr);

}  // namespace tarvo::iva
