// The global archives that come with the program, made in a data folder
// that lacks them: the company list with its 380 empty slots, the VAT codes,
// the payment conditions, the parameter record "1" with working values and
// the character-grid layouts of every kind of document and the graphic
// layouts of the invoice and the delivery note.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace tarvo {

// Writes the records of a shipped archive into the open handle; false when a
// write failed (its status reported).
using ScrittoreArchivio = std::function<bool(int16_t handle)>;

// Adds a global archive that comes with the program and is made, like the
// archives above, in a data folder that lacks it (the notes and their
// settings are added by their subsystems). `archivio` is its
// catalogue number for reports.
void registra_archivio_fornito(const QString& suffisso, int16_t archivio, int lunghezza_chiave,
                               const QString& elenco_campi, ScrittoreArchivio scrivi_record);

// Creates each of "dataz", "civa", "cpag", "param", "modulo", "modulo2",
// "modulo2c", "modulo2r" and the registered
// archives in dir_dati that does not exist yet, with its records; an archive that exists is left as it is.
// Each archive is written in one transaction and removed again when a write
// fails; failures are reported. Returns false when any archive could not be
// made.
[[nodiscard]] bool crea_archivi_forniti();

}  // namespace tarvo
