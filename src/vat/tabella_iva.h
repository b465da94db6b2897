// The VAT code table (archive 9 "civa", shared by every company): 25 slots
// under the fixed keys "0", "01" .. "24", each a code as typed (empty in a
// slot not in use), its rate, its non-deductible flag and its description.
// Every VAT reader loads the slots through here; the table window rtiva is
// the only writer.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "core/base/valuta.h"
#include "core/record/contabilita.h"

namespace tarvo::iva {

inline constexpr int SLOT_CODICI_IVA = 25;
// The room the table entry gives a code and a description.
inline constexpr int LUNGHEZZA_CODICE_IVA = 2;
inline constexpr int LUNGHEZZA_DESCRIZIONE_IVA = 15;

using TabellaIva = std::array<RecCodiceIva, SLOT_CODICI_IVA>;

// The primary key of slot `slot` (0 .. 24): "0" for slot 0, "01" .. "24".
QString chiave_slot_iva(int slot);

// Reads the 25 slots from han_civa (open while the program runs), each read
// reported as a read of archive 9 at `posizione` + `passo` * slot. A slot
// that cannot be read stays empty (empty code, rate 0, flag 0); *intera,
// when given, says whether every slot was read (or is simply not there).
// Writes nothing; stato_archivio holds the status of the last read.
TabellaIva leggi_tabella_iva(int16_t posizione, int16_t passo, bool* intera = nullptr);

// The duplicate check of the table entry: the first row, in slot order, whose
// code is not empty and equals, without regard to case and without trimming,
// the code of another row. Returns its index and fills `messaggio` with
// "Il codice " & the code as typed & " è stato inserito " & the count with
// its sign place & " volte"; -1 (and `messaggio` untouched) when no code
// repeats. Empty codes are never counted.
int codice_ripetuto(const std::array<QString, SLOT_CODICI_IVA>& codici, QString& messaggio);

// The warning for a table whose stored codes are longer than the table
// window's code field (LUNGHEZZA_CODICE_IVA), which shows them cut: it names
// each such code as stored and, where the cut codes come out alike (without
// regard to case) with each other or with another code, the codes that
// collide, to be mended before the table can be stored. Empty when every code
// fits. Reads and writes nothing.
QString avviso_codici_tagliati(const TabellaIva& tabella);

// Stores the 25 slots of `tabella` (codice, aliquota, indetraibile 100 or 0,
// descrizione) under their keys in add-or-replace mode, in one registration
// on archive 9. A failed write is reported (write, archive 9, position
// 1611) and the registration rolled back: either all 25 slots are stored or
// none. A rate that is not a number within LIMITI_ALIQUOTA_IVA refuses the
// whole table before anything is written, reported the same way as "IMPORTO
// NON VALIDO O FUORI DAI LIMITI". True when committed; stato_archivio holds
// the last status.
[[nodiscard]] bool registra_tabella_iva(const TabellaIva& tabella);

// The range of a VAT rate as the table keeps it (the table window's field),
// ends included.
constexpr LimitiImporto LIMITI_ALIQUOTA_IVA{0.0, 99.0};

}  // namespace tarvo::iva
