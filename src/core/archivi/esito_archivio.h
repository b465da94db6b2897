// The status of an archive call that decides whether an operation goes on.
#pragma once

#include <cstdint>

#include "platform/recman/vmx.h"

namespace tarvo {

// What a print or a list says when its walk could not read the whole
// archive: it stops there and is not taken for printed.
inline constexpr char TESTO_STAMPA_INTERROTTA[] =
    "Stampa interrotta: non è stato possibile leggere tutti i dati dell'archivio.";

// Leaves `st` in stato_archivio and reports it at (`operazione`, `archivio`,
// `posizione`) through segnala_errore_archivio (nothing for OK), leaving it
// in stato_archivio again after the report. True when `st` is OK.
[[nodiscard]] bool esito_archivio(vmx::Status st, int16_t operazione, int16_t archivio, int16_t posizione);

}  // namespace tarvo
