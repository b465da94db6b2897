// The index rebuild of the archives: each archive of the company year, of
// the company and of the folder checked and, when the check fails, its key
// indexes rebuilt and checked again, one line per archive; then the chart,
// the documents and the articles written again through archives of a
// private folder, and the root accounts of the chart put back.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/archivi/catalogo.h"

namespace tarvo {

// One archive of the rebuild, in its order.
struct ArchivioIndici {
  const char* suffisso;
  int16_t numero;  // catalogue number
  Ambito ambito;
};
// The 21 archives of the rebuild, in order ("ct" first, "dataz" last).
const std::vector<ArchivioIndici>& archivi_ricostruzione();

// The outcome of one archive's check, as the rebuild reads it: `stato` 0
// for a sound archive, else the record manager's status; `problema` empty
// when the check went through, else its first problem.
struct ControlloArchivio {
  int16_t stato = 0;
  QString problema;
};

// The line of the list for an archive named `nome` (its base name) and its
// outcome, and the errors it counts (0, 1 or 2). `vista` with "ct" takes the
// reduced body's rules (status not tested, problem tested only there).
struct RigaIndici {
  QString testo;
  int errori = 0;
};
RigaIndici riga_indici(const QString& nome, const ControlloArchivio& c, bool vista, bool ct);

// Checks one archive (its table and key indexes); with `ricostruisci`, a
// failed check is followed by the rebuild of its key indexes and a second
// check, whose outcome replaces the first.
ControlloArchivio controlla_archivio(const QString& base, bool ricostruisci);

// The result of a run: the lines in order and the error count.
struct RisultatoIndici {
  QStringList righe;
  int errori = 0;
};

// The whole rebuild, as the window's OK runs it. Closes "dataz", "civa",
// "ct" and "pc" (reported at 3701-3704), checks the 21 archives (20 without
// "tt" when versione_windows is "Vista", with a single check each: that
// reduced body, `ricostruisci_indici_vista`, is this one run with the
// `vista` rules of riga_indici), handing
// each line to `riga` as it is made, runs ricopia_archivi, shows "La
// ricostruzione degli indici è stata effettuata" or beeps and shows the
// warning of the errors, reopens the four (3707-3710), logs "Effettuata
// ricostruzione indici " (with "(errori)") and runs ripristina_conti_radice.
// The error count (also left in indice1) says whether the window closes.
RisultatoIndici ricostruisci_indici_archivi(const std::function<void(const QString&)>& riga = {});

// Writes the chart "pc", the documents "xx" and the articles "ma" of the
// company year again: each read in key order into a new archive of a private
// folder of the data folder (the balances at the start and at the end
// rounded to four decimals, everything else as it was), then the three
// replaced by their copies in one registration. Expects "pc", "xx" and "ma"
// closed and leaves them closed. On any failure nothing is replaced, the
// failure is reported and shown ("Errore (ric. indici)", style 48) and the
// result is false. The private folder goes at the end.
[[nodiscard]] bool ricopia_archivi();

// Adds to the open chart (han_pc) each of the sixteen accounts of the
// initial chart whose code is missing, as the company creation writes it,
// in one registration; accounts that are there stay as they are. A failure
// is reported at the creation's position and nothing is added (false).
[[nodiscard]] bool ripristina_conti_radice();

}  // namespace tarvo
