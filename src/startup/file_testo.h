// The small text files of the installation: "rr" beside the program (the
// data folder of a workstation), "www" (last company used), "BK.DAT" (date of
// the last backup) and the marker files read by their first field.
#pragma once

#include <QString>
#include <optional>

#include "platform/base/file_intero.h"

namespace tarvo {

// How a workstation runs, as the file "rr" in the program folder says.
struct InstallazioneRr {
  bool monoutente = true;  // no such file, an empty file or line, or "mono"
  QString percorso;        // the data folder of a network workstation (the whole first line)
  bool letto = true;       // false: the file could not be read (then it says nothing of the above)
  QString errore;          // the system's words for a read that failed
};

// The path of "rr" in `cartella_programma`.
QString file_rr(const QString& cartella_programma);

// Reads "rr" in `cartella_programma`: the whole first line (CR LF removed,
// blanks and commas kept). "mono" (exact case), an empty line, an empty file
// or no such file means single user. A read that fails any other way (no
// rights, a folder in its place, a size or a read that failed: "rr" not read
// whole) is not single user: `letto` false, `errore` the system's words.
InstallazioneRr leggi_rr(const QString& cartella_programma);

// The data folder at start-up: the line of "rr" unchanged for a network
// workstation, otherwise the program folder followed by "/"; none when "rr"
// could not be read.
[[nodiscard]] std::optional<QString> dir_dati_da_rr(const QString& cartella_programma);

// The message for an "rr" that could not be read, naming the file and, when
// given, the system's words.
QString testo_rr_illeggibile(const QString& cartella_programma, const QString& errore);

// Creates or replaces "rr" in `cartella_programma` with `testo` ("mono" or
// the data folder, as the "Rete" tab makes it) and CR LF.
// False when the file could not be written, the earlier "rr" kept: the
// user is told (testo_scrittura_fallita).
[[nodiscard]] bool scrivi_rr(const QString& cartella_programma, const QString& testo);

// First field of a text file: the first line up to the first comma, with
// enclosing double quotes removed. `letto` is false when the file is missing
// or could not be read.
QString leggi_primo_campo(const QString& percorso, bool* letto = nullptr);

// The whole first line of a text file (line end removed); `letto` as above.
QString leggi_prima_riga(const QString& percorso, bool* letto = nullptr);

// How a read of a text file went: only the system's "no such file" is
// Assente; any other failure (an open, a size or a read that failed: the
// file is read whole, through leggi_file) is Fallita.
enum class EsitoLettura { Letta, Assente, Fallita };

// The whole first line, with the three outcomes in `esito` and, for a read
// that failed, the system's words in `errore` when given.
QString leggi_prima_riga(const QString& percorso, EsitoLettura& esito, QString* errore = nullptr);

// Creates or replaces a text file with one line (CR LF), written whole
// (scrivi_file_intero). False on failure, the earlier file kept (`guasto`
// tells why, when given).
[[nodiscard]] bool scrivi_riga(const QString& percorso, const QString& riga, GuastoScrittura* guasto = nullptr);

// The same, telling the user of a failure ("Lo spazio libero su disco non è
// sufficiente ..." and the like, testo_scrittura_fallita).
[[nodiscard]] bool scrivi_riga_o_avvisa(const QString& percorso, const QString& riga);

}  // namespace tarvo
