// Whole database files: a consistent copy of a live scope database, the check
// of a file and the merge of two (the backup and the restore of the archives).
// Putting files in place all or nothing is sostituzioni.h.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/recman/vmx.h"

namespace vmx {

// Why a source database did not read whole: the file and, in words (in
// Italian, to follow "Non è possibile leggere il file ...: "), the reason.
// `danneggiato` when the file itself is damaged: its header is not a
// database's, its structure does not hold, a page fails its checksum, or it
// holds no byte; never for a file that is busy, that this station may only
// read or cannot open (its rights), nor for a disk that failed to read.
struct LetturaFallita {
  QString file;
  QString motivo;
  bool danneggiato = false;
};

// Copies the scope database at `origine` into the new file `destinazione`
// (which must not exist) through SQLite's online backup, reading every page
// through the checksum layer. The copy is made in the database's turn, so no
// station writes meanwhile and none of their registrations fails: they wait
// for the turn as for another station's registration. With `tabelle` not
// empty the copy keeps only those archives, and the archives of `escluse`
// are left out (both dropped from the copy with their catalogue rows).
// The source is opened to be written where this station may write it, so
// that a registration left half done in it (a hot journal) is rolled back
// first, as any open of the file rolls it back; only where the station may
// only read the file does such a registration answer GIORNALE_SOSPESO. OK;
// SISTEMA when `origine` is missing or the destination cannot be made;
// OCCUPATO when the turn did not come; DISCO for a damaged file (a file of
// no bytes among them) or a disk that failed; the lock file's own status
// (FileBlocchi::apri: DISCO_PIENO for want of room, TROPPI_FILE, ...) when
// the database's lock file does not open. When the source (or its lock
// file) is what failed, `lettura` (when given) says which file and why. On
// a failure no destination file is left.
[[nodiscard]] Status copia_database(const QString& origine, const QString& destinazione, const QStringList& tabelle = {},
                      const QStringList& escluse = {}, LetturaFallita* lettura = nullptr);

// Checks the database file at `percorso`: SQLite's integrity check over every
// page, each read through the checksum layer, and a catalogue of archives.
// OK, or DISCO with the first problem in `problema` (when given). The file
// is only read.
[[nodiscard]] Status verifica_database(const QString& percorso, QString* problema = nullptr);

// Builds in `destinazione` (a new file) the database `origine` with every
// archive of `sostituti` in place of its namesake: `origine`'s other archives
// stay, and its archives named in `esclusi` are kept even when `sostituti`
// holds one of that name. `origine` is copied as copia_database does; an
// empty `origine` (no live file), or one whose every table `sostituti`
// replaces with nothing excluded, gives a copy of `sostituti` whole. On a
// failure no destination file is left. When `origine` is what did not read
// (`sostituti` is taken as checked whole before), `lettura` (when given)
// says why, and whether it is damaged: a caller may then build the file
// from `sostituti` alone.
[[nodiscard]] Status unisci_database(const QString& origine, const QString& sostituti, const QString& destinazione,
                       const QStringList& esclusi = {}, LetturaFallita* lettura = nullptr);

// Removes the database file at `percorso` with its journal, the journal
// first: a journal never outlives its database (it could meet a new file of
// the same name and be played back into it). When the journal could not be
// removed the database stays. True when neither is there any more (`errore`,
// when given, holds the system's code of a removal that failed).
[[nodiscard]] bool rimuovi_database(const QString& percorso, int* errore = nullptr);

}  // namespace vmx
