// Whole database files: a consistent copy of a live scope database, the check
// of a file, and the replacement of several files all or nothing (the backup
// and the restore of the archives).
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/recman/vmx.h"

namespace vmx {

// Copies the scope database at `origine` into the new file `destinazione`
// (which must not exist) through SQLite's online backup, reading every page
// through the checksum layer. The copy is made in the database's turn, so no
// station writes meanwhile and none of their registrations fails: they wait
// for the turn as for another station's registration. With `tabelle` not
// empty the copy keeps only those archives, and the archives of `escluse`
// are left out (both dropped from the copy with their catalogue rows). OK; SISTEMA when `origine` is missing or the
// destination cannot be made; OCCUPATO when the turn did not come; DISCO for
// a damaged page. On a failure no destination file is left.
Status copia_database(const QString& origine, const QString& destinazione, const QStringList& tabelle = {},
                      const QStringList& escluse = {});

// Checks the database file at `percorso`: SQLite's integrity check over every
// page, each read through the checksum layer, and a catalogue of archives.
// OK, or DISCO with the first problem in `problema` (when given). The file
// is only read.
Status verifica_database(const QString& percorso, QString* problema = nullptr);

// Builds in `destinazione` (a new file) the database `origine` with every
// archive of `sostituti` in place of its namesake: `origine`'s other archives
// stay, and its archives named in `esclusi` are kept even when `sostituti`
// holds one of that name. `origine` is copied as copia_database does; an
// empty `origine` (no live file), or one whose every table `sostituti`
// replaces with nothing excluded, gives a copy of `sostituti` whole. On a
// failure no destination file is left.
Status unisci_database(const QString& origine, const QString& sostituti, const QString& destinazione,
                       const QStringList& esclusi = {});

// One file to put in place of another.
struct Sostituzione {
  QString nuovo;         // the file to put in place (it is moved)
  QString destinazione;  // the file it replaces (may not exist yet)
};

// Puts every `nuovo` in place of its `destinazione`, all or nothing. For a
// scope database (".db") the station takes its presence byte exclusively
// first: when another station (or a handle of this process) has it open,
// nothing is moved and the result is IN_USO. Each live file, and a
// database's journal with it, is moved aside into `cartella_lavoro` (a folder
// on the same disk), then the new file renamed in; the list of moves is
// written, synced, before the first move into the data folder's file
// ".sostituzioni-tarvo", so that a crash in the middle is undone by
// annulla_sostituzioni_interrotte at the next start. A failed move undoes
// every move made (SISTEMA). On success the files moved aside are removed.
Status sostituisci_insieme(const std::vector<Sostituzione>& elenco, const QString& cartella_dati,
                           const QString& cartella_lavoro);

// A replacement in two steps, for an operation that writes archives between
// them: prepara() makes the moves of sostituisci_insieme (an entry with an
// empty `nuovo` only moves its live file aside, which then goes) and keeps
// the presence bytes and the list of moves; conferma() ends it as
// sostituisci_insieme does. Destroyed without conferma() after a prepara()
// that gave OK, it puts every file back where it was; a crash in between is
// undone at the next start as any replacement cut short.
class SostituzioneInDueTempi {
 public:
  SostituzioneInDueTempi(std::vector<Sostituzione> elenco, QString cartella_dati, QString cartella_lavoro);
  ~SostituzioneInDueTempi();
  SostituzioneInDueTempi(const SostituzioneInDueTempi&) = delete;
  SostituzioneInDueTempi& operator=(const SostituzioneInDueTempi&) = delete;
  // OK with every move made; IN_USO, OCCUPATO or SISTEMA with none.
  Status prepara();
  void conferma();

 private:
  struct Stato;
  std::unique_ptr<Stato> s_;
};

// At start-up, before any archive is opened: when a replacement was cut
// short by a crash (its list of moves is still there), every file moved
// aside goes back in place and the list goes. True when there was one.
bool annulla_sostituzioni_interrotte(const QString& cartella_dati);

// Test hooks: the `n`-th move (from 1) of the next replacement fails
// (fallisci_spostamento), or the replacement stops dead before it, leaving
// its moves and its list as a crash would (interrompi_spostamento). 0 clears.
void fallisci_spostamento(int n);
void interrompi_spostamento(int n);

}  // namespace vmx
