// Whole database files: a consistent copy of a live scope database, the check
// of a file, and the replacement of several files all or nothing (the backup
// and the restore of the archives).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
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

// An operation on whole files around a registration, in two steps:
// prepara() makes the moves of sostituisci_insieme (an entry with an empty
// `nuovo` only moves its live file aside, which then goes); the operation
// then makes the files it named to file_nuovi() and runs its registration;
// conferma() ends it. Before the first file step its list (the moves, the
// files to make, and the database whose registration decides, with the mark
// that registration writes through segna()) is on disk, synced, every file
// named relative to the folder the list lies in, so that any station ends it
// whatever path it reaches the folder by. Each file is synced before it
// moves, and after each move the folder it went into is synced before the
// one it left, so at any cut it stands in one of the two; a database's
// journal moves with it. Whatever stops it (a failure, the object
// destroyed without conferma(), a crash or a power cut at any step), the
// list ends it in one way: when a registration decides, done (every move
// made, the files moved aside removed, the files made kept) if its mark
// committed, else undone (every move put back, every file made removed);
// without one, conferma() is the point past which it is done. The list goes
// only once every file stands where that way puts it: a move that fails
// leaves the list, and the work folder it names, for the next try. In this
// process the object ends it; after a crash, the next start
// (attendi_operazioni_concluse), or the next such operation of any station,
// which ends a list left by a station gone before it begins.
// One operation at a time per data folder: prepara() waits (the turn's
// bound, then OCCUPATO) while another station's is under way.
class SostituzioneInDueTempi {
 public:
  SostituzioneInDueTempi(std::vector<Sostituzione> elenco, QString cartella_dati, QString cartella_lavoro);
  ~SostituzioneInDueTempi();
  SostituzioneInDueTempi(const SostituzioneInDueTempi&) = delete;
  SostituzioneInDueTempi& operator=(const SostituzioneInDueTempi&) = delete;
  // Before prepara(): the files (scope databases) the operation will make;
  // one that exists already is not the operation's and is never removed.
  void file_nuovi(const QStringList& file);
  // Before prepara(): the registration that decides commits in the scope
  // database `database` (one it names).
  void decisa_da(const QString& database);
  // Inside that registration, on an archive of that database: its mark,
  // once the folders of the files made are synced.
  Status segna(Handle h);
  // OK with the list written and every move made; IN_USO, OCCUPATO or
  // SISTEMA with none (a list written is ended as undone).
  Status prepara();
  // Ends the operation as done. False when a move failed: the list stays
  // (the next start completes it) and the callback of
  // avviso_operazione_sospesa is called.
  bool conferma();

 private:
  struct Stato;
  std::unique_ptr<Stato> s_;
};

// Called whenever this process leaves the list of one of its own operations
// that it could not end (a move failed): the next start completes it.
void avviso_operazione_sospesa(std::function<void()> avviso);

// A private folder of an operation, made as `modello` (a path ending in
// "XXXXXX", in the data folder). It holds a lock of its own, on a file
// inside it, from its making to its end, so that the start-up cleanup never
// removes it while the operation runs. It goes with the object, unless a
// list this process could not end names it: it then stays for that list.
class CartellaLavoro {
 public:
  explicit CartellaLavoro(const QString& modello);
  ~CartellaLavoro();
  CartellaLavoro(const CartellaLavoro&) = delete;
  CartellaLavoro& operator=(const CartellaLavoro&) = delete;
  // False when the folder or its lock could not be made.
  bool valida() const;
  QString percorso() const;

 private:
  struct Stato;
  std::unique_ptr<Stato> s_;
};

// At start-up and at a company choice, before any archive of `cartella_dati`
// is opened: an operation cut short (its list is there and no station runs
// it) is ended as its list says (done or undone, see above) and the list
// goes. While another station runs one, or holds one of the list's
// databases open, or a move of the ending fails, it waits up to the turn's
// bound for the list to end. True when no list is pending (or the pending
// one is of an operation of this process); false when one still is: then
// nothing of the folder may be opened.
bool attendi_operazioni_concluse(const QString& cartella_dati);

// The same without waiting, for a station already working before it
// begins an operation: true when there was a list and it was ended.
bool annulla_sostituzioni_interrotte(const QString& cartella_dati);

// At start-up, after attendi_operazioni_concluse: removes the folders of
// `cartella_dati` whose names match `modelli` (the private folders of
// operations killed in the middle): each only when its lock can be taken and
// no list is there; a folder without a lock file (made by an older version)
// only when no station is connected to the folder. True when any went.
bool rimuovi_cartelle_di_lavoro(const QString& cartella_dati, const QStringList& modelli);

// Test hooks: the `n`-th move (from 1) of these operations counted from
// the call, a replacement's or a list's ending, fails, and so do the
// `volte` - 1 moves after it (fallisci_spostamento); or the replacement
// stops dead before its `n`-th move, leaving its moves and its list as a
// crash would (interrompi_spostamento). 0 clears.
void fallisci_spostamento(int n, int volte = 1);
void interrompi_spostamento(int n);
// Test hook: called (once) right after this process takes the lock of a
// list to end it, before it reads it; an empty function clears.
void al_blocco_elenco(std::function<void()> f);
// Test hook: the process kills itself (SIGKILL, no clean-up) before its
// `n`-th file step of these operations, counted from this call: the writing
// of a list, each move, the end of an operation whose moves are made (its
// registration committed), the removal of a list, each removal of a file
// moved aside; under simula_taglio, also the moment after each sync of a
// folder. 0 clears.
void termina_al_passo(int n);
// Test hook: `f` is called (once) before the `n`-th file step counted as
// termina_al_passo counts them, so that a test holds the operation there.
void ferma_al_passo(int n, std::function<void()> f);
// Test hook for a power cut: with `lista` not empty, each name change of
// these operations (a move, a file made, a file removed) is noted until a
// sync of its folders makes it durable, and each file moved that was not
// synced first; when termina_al_passo kills the process, what is not
// durable yet is first written to `lista`, one a line in its order:
// "sposta\t<from>\t<to>\t<f>\t<t>" (f and t: 1 when the folder the file
// left, or went into, is synced since), "nuovo\t<file>" (a file the
// operation makes, noted from the writing of its list on),
// "tolto\t<file>\t<copy>", where <copy> is a hard link to the removed file
// kept beside `lista` (the same disk), and "contenuto\t<file>" (a file whose
// bytes were never synced, named where it was moved to). Empty clears.
void simula_taglio(const QString& lista);
// Writes that list now (the kill of termina_alla_scrittura does, as the
// kill of termina_al_passo).
void scrivi_cambi_non_durevoli();

}  // namespace vmx
