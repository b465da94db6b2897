// The questions the program asks the file system, each with three answers.
//
// A check, a listing, an open, a read, a removal or a close answers what it
// found, or that it could not tell: only the system's "no such file" (and a
// folder of the path that is not a folder) means that nothing is there. A
// disk that does not read, a permission refused, a share that did not
// answer are a failure, with the system's error kept, never "not there",
// "empty" or "done". Outside this folder the program asks the system
// through these functions (and those of file_intero.h and file_aperto.h)
// alone: Qt's
// QFileInfo::exists(), isFile(), isDir(), isWritable(), size(),
// lastModified(), QFile::exists(), QDir::exists() and entryList() answer
// false or empty for both.
//
// Every call answers the test hook simula_guasto_sistema (file_intero.h):
// Controlla for the checks, Elenca for the listings, Apri, Dimensione and
// Leggi for the whole-file read, Rimuovi for the removals.
#pragma once

#include "platform/base/file_intero.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tarvo {

// What a check found of a path, besides its Presenza.
struct DatiPercorso {
  bool cartella = false;      // a folder
  bool collegamento = false;  // the name itself is a symbolic link (controlla_voce only)
  qint64 dimensione = 0;      // bytes, for a file
  QDateTime modificato;       // the last change of its content, UTC
};

// Checks `percorso` as controlla_percorso does (links followed), and tells
// in `dati` its kind, size and last change. `dati` is filled only when the
// answer is File or Altro.
[[nodiscard]] Presenza controlla_percorso(const QString& percorso, DatiPercorso& dati, int* errore = nullptr);

// Checks the name `percorso` itself, a link not followed: Assente only
// when no entry of that name is there (a link that leads nowhere is
// there: Altro, with `collegamento`). For the question "is this name
// free?".
[[nodiscard]] Presenza controlla_voce(const QString& percorso, DatiPercorso* dati = nullptr, int* errore = nullptr);

// A yes/no question that the system may not answer.
enum class Risposta {
  Si,
  No,
  Fallita,  // the system did not answer (its error kept in `errore`)
};

// Whether `percorso` (a file or a folder) is there as a folder.
[[nodiscard]] Risposta e_cartella(const QString& percorso, int* errore = nullptr);

// Whether this process may write to `percorso` (a file, or a folder to
// make files in). A path not there answers No; a refusal of the right to
// write (a read-only file or folder, a read-only disk) answers No; any
// other failure of the check answers Fallita.
[[nodiscard]] Risposta scrivibile(const QString& percorso, int* errore = nullptr);

// Which entries elenca_cartella lists.
enum class VociCartella {
  Tutte,
  File,     // regular files (a link followed to one)
  Cartelle  // folders (a link followed to one), never "." and ".."
};

// The names in `cartella` of the kind `voci` that match one of `modelli`
// (wildcards * ? [...], letters' case ignored, as Qt's name filters;
// every name when empty), sorted by name. False when the folder could not
// be listed whole, or the kind of an entry could not be checked: then
// `nomi` is empty, never a part of the list. A folder that is not there
// fails too (with `errore` ENOENT): a caller for whom a missing folder
// means an empty one checks it first.
[[nodiscard]] bool elenca_cartella(const QString& cartella, QStringList& nomi, const QStringList& modelli,
                                   VociCartella voci, int* errore = nullptr);

// What a read of a whole file found.
enum class EsitoLetturaFile {
  Letto,    // read whole
  Assente,  // no such file
  Fallito,  // the file is there (or could not be checked) and could not be read whole
};

// Reads the whole of the file `percorso` into `dati` (empty unless Letto).
// A file larger than `massimo` bytes (when not negative) is Fallito (EFBIG).
[[nodiscard]] EsitoLetturaFile leggi_file(const QString& percorso, QByteArray& dati, int* errore = nullptr,
                                          qint64 massimo = -1);

// What an open of a file found.
enum class EsitoAperturaFile {
  Aperto,
  Assente,  // no such file (nor made, when the mode does not make it)
  Fallito,  // it did not open for another reason
};

// What a removal did.
enum class EsitoRimozione {
  Rimosso,
  Assente,  // nothing was there by that name
  Fallito,  // it is (or may be) still there
};

// Removes the file `percorso` (a link itself, never what it leads to).
[[nodiscard]] EsitoRimozione rimuovi_file(const QString& percorso, int* errore = nullptr);

// Removes the empty folder `percorso`.
[[nodiscard]] EsitoRimozione rimuovi_cartella(const QString& percorso, int* errore = nullptr);

// The system's words for the error `codice` of one of these calls.
QString testo_errore_sistema(int codice);

// "Non è stato possibile leggere il file <percorso> (<the system's words>)",
// for a caller that says what follows from it.
QString testo_lettura_fallita(const QString& percorso, int codice);

}  // namespace tarvo
