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

// What prepara_archivi_forniti did.
enum class EsitoArchiviForniti {
  Fatti,        // every archive there, or made
  NonFatti,     // one or more could not be made (each reported)
  Illeggibili,  // one is there, or may be, and did not open: reported, nothing more tried
};

// Creates each of "dataz", "civa", "cpag", "param", "modulo", "modulo2",
// "modulo2c", "modulo2r" and the registered archives in dir_dati that is
// not there (its open answers SISTEMA), with its records; an archive that
// opens is left as it is. Each archive is written in one transaction and
// removed again when a write fails; failures are reported. An archive whose
// open fails any other way (a busy or unreadable database, a check that
// failed) is never taken for a missing one: its open is reported once
// (stato_archivio keeps the status) and the archives after it are not
// tried.
[[nodiscard]] EsitoArchiviForniti prepara_archivi_forniti();

// The same; true when it answers Fatti.
[[nodiscard]] bool crea_archivi_forniti();

}  // namespace tarvo
