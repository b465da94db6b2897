// Opening and saving the sheet as a file: an .xlsx workbook (its first
// sheet) or a .csv text. Opening reads values and looks only: the one
// formula kept is a sum of plain ranges of the same sheet; any other formula,
// a reference to another sheet or file, a link, keeps the value the file
// stored with it and is never computed or followed. Files past the limits
// below are refused before they are unpacked further.
#pragma once

#include <QString>
#include <QtGlobal>

#include "platform/sheet/foglio_dati.h"

namespace tarvo {

struct LimitiFileFoglio {
  qint64 file = 20 * 1024 * 1024;        // the file as stored
  qint64 contenuto = 100 * 1024 * 1024;  // everything unpacked from a workbook
  qint64 voci = 5000;                    // entries of a workbook's zip
  qint64 celle = 300000;                 // filled cells
};

enum class EsitoFileFoglio { Letto, Illeggibile, TroppoGrande };

// Reads the file into `foglio`, replacing content, widths, heights and name
// (and, from a workbook, the print settings), with A1 active. On any other
// outcome `foglio` is left as it was and `errore` says why.
[[nodiscard]] EsitoFileFoglio leggi_xlsx(const QString& percorso, FoglioDati& foglio, QString* errore = nullptr,
                           const LimitiFileFoglio& limiti = {});
// A .csv: fields between ";" (or "," or tabs, as the first line shows),
// quoted with '"' where needed; an unquoted field that reads as a number is a
// number (decimal comma with ";", point with ","), a number with leading
// zeros stays a text; the sheet takes the file's name.
[[nodiscard]] EsitoFileFoglio leggi_csv(const QString& percorso, FoglioDati& foglio, QString* errore = nullptr,
                          const LimitiFileFoglio& limiti = {});
// By the file's extension: ".csv" the text, anything else a workbook.
[[nodiscard]] EsitoFileFoglio leggi_file_foglio(const QString& percorso, FoglioDati& foglio, QString* errore = nullptr,
                                  const LimitiFileFoglio& limiti = {});

// Writes the shown values (sums as their result) in UTF-8 with ";" between
// fields and a decimal comma, quoting a text that holds a separator, a
// quote, a line break, blanks at its ends or that would read back as a
// number. Replaces the file only when the whole text was written.
[[nodiscard]] bool scrivi_csv(const FoglioDati& foglio, const QString& percorso, QString* errore = nullptr);
// By the file's extension, as leggi_file_foglio.
[[nodiscard]] bool scrivi_file_foglio(const FoglioDati& foglio, const QString& percorso, QString* errore = nullptr);

// The message of a refused file, in Italian, with the limits.
QString messaggio_file_troppo_grande(const QString& percorso, const LimitiFileFoglio& limiti = {});

}  // namespace tarvo
