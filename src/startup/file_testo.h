// The small text files of the installation: "rr" beside the program (the
// data folder of a workstation), "www" (last company used), "BK.DAT" (date of
// the last backup) and the marker files read by their first field.
#pragma once

#include <QString>

#include "platform/base/file_intero.h"

namespace tarvo {

// How a workstation runs, as the file "rr" in the program folder says.
struct InstallazioneRr {
  bool monoutente = true;  // missing, unreadable or empty file, or "mono"
  QString percorso;        // the data folder of a network workstation (the whole first line)
};

// Reads "rr" in `cartella_programma`: the whole first line (CR LF removed,
// blanks and commas kept). "mono" (exact case) or an empty line means
// single user. Never fails: a missing or unreadable file is single user.
InstallazioneRr leggi_rr(const QString& cartella_programma);

// The data folder at start-up: the line of "rr" unchanged for a network
// workstation, otherwise the program folder followed by "/".
QString dir_dati_da_rr(const QString& cartella_programma);

// Creates or replaces "rr" in `cartella_programma` with `testo` ("mono" or
// the data folder, as the "Rete" tab makes it) and CR LF.
// False when the file could not be written, the earlier "rr" kept: the
// user is told (testo_scrittura_fallita).
[[nodiscard]] bool scrivi_rr(const QString& cartella_programma, const QString& testo);

// First field of a text file: the first line up to the first comma, with
// enclosing double quotes removed. `letto` is false when the file is missing
// or holds no line.
QString leggi_primo_campo(const QString& percorso, bool* letto = nullptr);

// The whole first line of a text file (line end removed); `letto` as above.
QString leggi_prima_riga(const QString& percorso, bool* letto = nullptr);

// Creates or replaces a text file with one line (CR LF), written whole
// (scrivi_file_intero). False on failure, the earlier file kept (`guasto`
// tells why, when given).
[[nodiscard]] bool scrivi_riga(const QString& percorso, const QString& riga, GuastoScrittura* guasto = nullptr);

// The same, telling the user of a failure ("Lo spazio libero su disco non è
// sufficiente ..." and the like, testo_scrittura_fallita).
[[nodiscard]] bool scrivi_riga_o_avvisa(const QString& percorso, const QString& riga);

}  // namespace tarvo
