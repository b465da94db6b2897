// What the year-end operations share: another year's archives on handles of
// their own, the proof that the previous year exists, the year-state record
// and the message that closes a failed operation.
#pragma once

#include <QString>
#include <cstdint>

#include "core/record/contabilita.h"
#include "core/archivi/altro_anno.h"
#include "platform/recman/vmx.h"

namespace tarvo {

// Whether the previous year is there, by its "ct" (opened and closed again
// at once). Presente when it opens. Assente when it is not there (no file,
// no such archive in it, or no year before the working one): beeps and shows
// "Archivi anno precedente non presenti" (style 48, "Errore"). NonAperto
// when it is there and does not open (a damaged file, one this station may
// only read with a registration left half done in it, a database busy past
// the wait): told with its reason at `posizione` and its file
// (segnala_altro_anno_non_aperto, "... l'operazione non è stata
// effettuata."). Writes nothing.
enum class AnnoPrecedente { Presente, Assente, NonAperto };
[[nodiscard]] AnnoPrecedente anno_precedente_presente(int16_t posizione);

// Reads record "1" of the working year's "ct" (han_ct) into `stato`,
// reported as operation 5, archive 2, at `posizione`; true when read.
[[nodiscard]] bool leggi_stato_esercizio(RecStatoEsercizio& stato, int16_t posizione);

// Beeps and shows "Operazione già effettuata" (style 48, "Errore").
void avvisa_operazione_gia_effettuata();

// Shows "Operazione non effettuata" (style 48, "Errore"): the end of an
// operation that failed and left nothing.
void avvisa_operazione_non_effettuata();

}  // namespace tarvo
