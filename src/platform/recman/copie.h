// Whole database files: a consistent copy of a live scope database, the check
// of a file and the merge of two (the backup and the restore of the archives).
// Putting files in place all or nothing is sostituzioni.h.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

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
// replaces with nothing excluded (whatever the key order of either), gives
// a copy of `sostituti` whole. Either file may be of the earlier key order
// (ordine.h): what each gives is brought to the current one, as the record
// manager brings a file as it first attaches it. Never are two records made
// one: where an archive the file takes from either holds, in an own key
// (vmx.h), values of the earlier order that the current one takes for one,
// the file is built kept in its earlier order instead, as the record
// manager keeps such a file at attach, each record found by its own value:
// a copy of `sostituti` whole as it is, or a merge with every archive of a
// file of the current order brought back to the earlier one (its values as
// its records hold them: values the current order holds apart stay apart).
// OK, and `tenute` (when given) gets the records kept apart, named with the
// file each archive came from (`origine` or `sostituti`). Otherwise
// `destinazione` is of the current order. On a failure no destination file
// is left.
// When `origine` is what did not read (`sostituti` is taken as checked whole
// before), `lettura` (when given) says why, and whether it is damaged: a
// caller may then build the file from `sostituti` alone.
[[nodiscard]] Status unisci_database(const QString& origine, const QString& sostituti, const QString& destinazione,
                                     const QStringList& esclusi = {}, LetturaFallita* lettura = nullptr,
                                     std::vector<ChiaviUguali>* tenute = nullptr);

// What a database built over a damaged one holds. `catalogo` is false when
// the damaged file's catalogue of archives did not read (a header written
// over, no bytes, a damaged catalogue or schema): nothing is known of its
// archives and nothing of it was carried. Each list in catalogue order.
struct Ricostruzione {
  bool catalogo = false;
  QStringList dal_backup;  // archives of the new file that are the backup's
  QStringList portati;     // archives carried whole from the damaged file
  QStringList non_letti;   // archives to carry that did not read whole
  QStringList da_riserva;  // of those, the ones whose rows came from their reserve copy
};

// Builds in `destinazione` (a new file) the database `sostituti` whole (the
// backup's copy, checked whole before), with every archive of the damaged
// database `danneggiato` that a merge would keep from it (those named in
// `esclusi` and those `sostituti` does not hold) carried from it in place of
// its namesake: its table, its catalogue row and its indexes made again
// from its rows. An archive is carried only when its table and its
// catalogue row read whole, each in one read of the damaged file in its
// turn; one that does not (a damaged page, a structure that does not hold,
// a field list that does not parse) is left to `sostituti` and listed in
// `non_letti`. Either file may be of the earlier key order: `destinazione`
// is of the current one, `sostituti` and each archive carried brought to it
// as unisci_database brings them. An archive of `riserve` (archive, its
// reserve copy) that did not read whole takes the rows of its reserve copy
// when that was carried whole and both have one form (key length, fields):
// it is then listed in `da_riserva` too. The damaged file is only read.
// Where `sostituti` or an archive carried holds records of an own key that
// the current order would make one, `destinazione` is built kept in the
// earlier order instead (every archive as that order writes it, those of a
// file of the current order brought back to it), as unisci_database builds
// it: `tenute` (when given) gets the
// records kept apart, named with `sostituti` or `danneggiato`. OK however
// much was carried; OCCUPATO when the damaged file's turn did not come;
// DISCO_PIENO for want of room; another status when `sostituti` did not
// read or `destinazione` could not be written. On a failure no destination
// file is left.
[[nodiscard]] Status ricostruisci_database(const QString& danneggiato, const QString& sostituti,
                                           const QString& destinazione, const QStringList& esclusi,
                                           Ricostruzione& esito,
                                           const std::vector<std::pair<QString, QString>>& riserve = {},
                                           std::vector<ChiaviUguali>* tenute = nullptr);

// Removes the database file at `percorso` with its journal, the journal
// first: a journal never outlives its database (it could meet a new file of
// the same name and be played back into it). When the journal could not be
// removed the database stays. True when neither is there any more (`errore`,
// when given, holds the system's code of a removal that failed).
[[nodiscard]] bool rimuovi_database(const QString& percorso, int* errore = nullptr);

}  // namespace vmx
