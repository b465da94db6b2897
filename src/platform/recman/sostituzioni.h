// Operations on whole files, and what ends them when they are cut short.
//
// A restore, a company creation, a year opening, a duplication, a deletion
// and the index rebuild's copy make, move or remove whole database files.
// Each writes a list of what it will do, ".sostituzioni-tarvo", in the
// folder whose files it replaces, before its first move: the moves in their
// order, the files it makes, its work folder and, when a registration
// decides it, that registration's database and mark. Whatever stops it, the
// list ends it one way (done or undone), in this process or at the next
// start of any station; while a list is pending nothing of its folder opens.
// The whole story is in this file and its .cpp.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/file_intero.h"
#include "platform/recman/vmx.h"

namespace vmx {

class FileBlocchi;

// One file to put in place of another. A `nuovo` may be a live file of
// the folder, kept under a new name of its own (a `destinazione` that is
// not there): a later entry whose `destinazione` is that live file then puts
// nothing aside, so the file is moved once and never removed; undone, it
// goes back to its name.
struct Sostituzione {
  QString nuovo;         // the file to put in place (it is moved)
  QString destinazione;  // the file it replaces (may not exist yet)
};

// Puts every `nuovo` in place of its `destinazione`, all or nothing. For a
// scope database (".db") the station takes its presence byte exclusively
// first: when another station (or a handle of this process) has it open,
// nothing is moved and the result is IN_USO. Each live file, and a
// database's journal with it, is moved aside into `cartella_lavoro` (a
// folder inside `cartella_dati`, so every move is a rename on one disk);
// the list of moves is written, synced, into `cartella_dati` once every
// file to move is durable, so that a crash in the middle is undone at the
// next start. A failed move undoes every move made (SISTEMA). On success
// the files moved aside are removed; one moved aside that is no file (a
// folder that stood at a name) is never removed but kept whole, under the
// name it stood at, in a new "File conservati" folder of `cartella_dati`
// whose record names it at the next start. SISTEMA too when the list could not be
// ended: it then stays for the next start (see SostituzioneInDueTempi), and
// `fatta` (when given) tells whether it stays as done, every file in place.
// `non_controllato` (when given) names the file whose check failed, when
// that stopped it (SISTEMA): before its first move, or at its ending (its
// list then pending).
[[nodiscard]] Status sostituisci_insieme(const std::vector<Sostituzione>& elenco, const QString& cartella_dati,
                           const QString& cartella_lavoro, bool* fatta = nullptr,
                           QString* non_controllato = nullptr);

// An operation on whole files around a registration, in two steps:
// prepara() makes the moves of sostituisci_insieme (an entry with an empty
// `nuovo` only moves its live file aside, which then goes); the operation
// then makes the files it named to file_nuovi() and runs its registration;
// conferma() ends it. Before the list is written, every file of the work
// folder, then each of its subfolders, then the work folder itself and the
// folder it lies in are synced, and so is each file to move from
// elsewhere: the list is the last thing made durable before the first
// move. The list names every file relative to the folder it lies in, so
// that any station ends it whatever path it reaches the folder by. Each
// move is a rename that never becomes a copy (a move across disks fails);
// the file is synced before it moves, and after each move the folder it
// went into is synced before the one it left, so at any cut it stands in
// one of the two; a database's journal moves with it. Whatever stops it (a
// failure, the object destroyed without conferma(), a crash or a power cut
// at any step), the list ends it in one way: when a registration decides,
// done (every move made, the files moved aside removed, the files made
// kept) if its mark committed, else undone (every move put back, every
// file made removed); without one, conferma() is the point past which it
// is done. A mark that cannot be read (its database's check or read
// failed) ends it neither way, whatever the commit answered: nothing moves
// or goes, the list stays, and the next ending reads the mark again. Undone, only a file that a move put somewhere goes back: a name
// whose earlier occupant was never moved aside still holds it. Done, the
// outcome is written into the list and synced before any file moved aside
// is removed, so no later ending undoes it. The list goes only once every
// file stands where that way puts it, and last: a move or a removal that
// fails leaves the list, and the work folder it names, for the next try.
// In this process the object ends it; when it cannot, the list is no more
// this process's own: the avviso of avviso_operazione_sospesa is called and
// this station, like any other, opens nothing of the folder until the list
// ends (attendi_operazioni_concluse). After a crash, the next start ends
// it, or the next such operation of any station, which ends a list left by
// a station gone before it begins. One operation at a time per folder:
// prepara() waits (the turn's bound, then OCCUPATO) while another
// station's is under way.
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
  [[nodiscard]] Status segna(Handle h);
  // OK with the list written and every move made; IN_USO, OCCUPATO,
  // DISCO_PIENO (no room for the list or a lock file) or SISTEMA with none
  // (a list written is ended as undone).
  [[nodiscard]] Status prepara();
  // After prepara() answered SISTEMA, or conferma() false: the file (or
  // folder) whose check failed, when that stopped it; empty otherwise.
  QString non_controllato() const;
  // Ends the operation as done: its outcome is written into its list and
  // synced before any file moved aside is removed, and the list goes last.
  // False unless it ended done. When a move or a removal failed, the list
  // stays (the next start, or this station's next company choice, ends it)
  // and the callback of avviso_operazione_sospesa is called. When its outcome could not be written and no registration
  // decides it, it is undone now (or, failing that, at the next ending).
  [[nodiscard]] bool conferma();
  // Whether the operation is done past recall: its list says so, or the
  // registration that decides it committed (any later ending completes it
  // as done), whether or not the list could go. After conferma(), or after
  // the operation's failure ended it, this is its outcome: the caller
  // reports done only then.
  bool fatta() const;
  // After conferma(): whether its outcome could not be written for want of
  // room on the disk (bytes, or an entry for a name), so that it was undone.
  bool senza_spazio() const;

 private:
  struct Stato;
  std::unique_ptr<Stato> s_;
};

// Called whenever this process leaves the list of one of its own operations
// that it could not end (a move or a removal failed), with whether the next
// ending will end it done (true) or undone.
void avviso_operazione_sospesa(std::function<void(bool)> avviso);

// Called with the folder where the files moved aside by an operation are
// kept, when its list did not read whole and a file could not go back to
// its name (that name was taken meanwhile): nothing of it is removed. (A
// list that does not read whole beside the list as it would have said
// done, whole, is ended by that one's plan, as undone unless the
// registration it names committed: nothing is kept then.)
void avviso_file_conservati(std::function<void(const QString&)> avviso);

// Files that an operation made and that no committed registration owns
// (left by one whose list did not read whole): each of `file` (a database,
// or its journal alone) that `estraneo` confirms is moved, its journal
// first, into a new folder "File conservati <date and time>" of
// `cartella_dati`, which no clean-up removes. It runs under the lock of the
// folder's operations, once a list left there is ended, so no file of an
// operation under way is taken; a database a station has open stays.
// `cartella` is that folder and `file` what went into it (both empty when
// nothing moved); `stato` OCCUPATO while another station's operation holds
// the folder past the turn's bound, DISCO_PIENO when the disk had no room
// (bytes or entries) for the folder, its record or a move, SISTEMA when a
// list left could not be ended or a move failed otherwise (what moved
// stays moved, and is named), or a file or the folder could not be checked
// (nothing taken for not there). Each file is looked for under the names the folder takes for it
// (file_come_la_cartella: in another letter case too, where the folder
// folds it) and moved under the name it has there. The folder holds a
// record of its own (NOME_DA_NOMINARE), made durable before the first
// move and held by this station until its files are named to the user
// (file_conservati_nominati): a station killed in the middle leaves a
// record that the next start finds (file_conservati_da_nominare), so no
// file moved is left unnamed and no empty folder stays.
struct FileConservati {
  Status stato = OK;
  QString cartella;
  QStringList file;
  std::shared_ptr<FileBlocchi> segno;  // the record's lock, held until named
};
[[nodiscard]] FileConservati conserva_file_estranei(const QString& cartella_dati, const QStringList& file,
                                      const std::function<bool(const QString&)>& estraneo);

// The record, inside a folder of kept files, of files not named yet.
inline constexpr char NOME_DA_NOMINARE[] = ".da-nominare-tarvo";

// Once the files of `c` are named to the user: its record goes (its lock
// let go first), so that no later start names them again.
void file_conservati_nominati(FileConservati& c);

// At start-up: the folders of kept files of `cartella_dati` whose record is
// there and held by no station (a station killed while it moved files
// aside, or before it named them): one holding nothing else goes; each of
// the others comes back with its files (`file`, the record not among them)
// and its record held, to be named, then file_conservati_nominati. Under
// the lock of the folder's operations (none while another station's holds
// it past the turn's bound).
[[nodiscard]] std::vector<FileConservati> file_conservati_da_nominare(const QString& cartella_dati);

// Whether the folder `cartella` takes two names that differ only in letter
// case for one file (FAT, exFAT, NTFS, a Windows share): a probe made in it
// under a name in small letters is looked for under the same name in
// capitals. Each folder is probed once (by what the system knows it by
// and the kind of its file system); a
// folder in which no probe can be made is taken to fold, so that no file
// in another letter case is missed.
[[nodiscard]] bool piega_maiuscole(const QString& cartella);

// The files of the folder of `file` that the folder takes for `file`:
// where it folds letter case, every one whose name equals its name letter
// case aside (under the name it has there); elsewhere `file` itself when it
// is there. Whole paths; empty when none. A name whose check fails, or a
// folder that cannot be listed, gives `file` itself: never "none there".
[[nodiscard]] QStringList file_come_la_cartella(const QString& file);

// The same with three answers: true with the files of the folder that it
// takes for `file` in `nomi` (empty when none); false when a name could not
// be checked or the folder listed (`nomi` then empty, and
// `non_controllato`, when given, holds the message that names the file or
// the folder: testo_controllo_fallito, testo_elenco_fallito).
[[nodiscard]] bool nomi_come_la_cartella(const QString& file, QStringList& nomi, QString* non_controllato = nullptr);

// Test hook: with `piega` every folder is taken to fold letter case, with
// no probe (a file system that does not fold can then hold the names in
// other letter case that one that folds would take for one); false probes
// again.
void simula_piega_maiuscole(bool piega);

// Whether a list waits in `cartella` (an operation under way or left); true
// too when the list cannot be checked.
bool elenco_pendente(const QString& cartella);

// A private folder of an operation, made as `modello` (a path ending in
// "XXXXXX", in the folder whose files the operation replaces). It holds a
// lock of its own, on a file inside it, from its making to its end, so that
// the start-up cleanup never removes it while the operation runs. It goes
// with the object, unless a list this process could not end names it: it
// then stays for that list.
class CartellaLavoro {
 public:
  explicit CartellaLavoro(const QString& modello);
  ~CartellaLavoro();
  CartellaLavoro(const CartellaLavoro&) = delete;
  CartellaLavoro& operator=(const CartellaLavoro&) = delete;
  // False when the folder or its lock could not be made.
  bool valida() const;
  // OK when valid; else DISCO_PIENO when the disk had no room for the
  // folder or its lock file (bytes or entries), SISTEMA for any other cause.
  Status esito() const;
  QString percorso() const;

 private:
  struct Stato;
  std::unique_ptr<Stato> s_;
};

// An operation on whole files in a folder of the user's (`cartella`, not
// the data folder `cartella_dati`): a mark in the data folder names it, for
// this station (by its host name), from before the operation makes
// anything there until it ends, so that the next start of this station ends
// a list left there (concludi_operazioni_altrove). The mark records what
// the system knows the folder by, so that an empty mount point or another
// folder at its path is not taken for it, and the lock files the folder
// held before; the object holds a lock on it while it lives, so that no
// start removes the mark of an operation under way. With the object, unless
// a list is pending in that folder, the lock files the operation made there
// go, then the mark (a work folder of the operation goes before, with its
// own object); a lock file that would not go keeps the mark for the next
// start.
class SegnoAltrove {
 public:
  SegnoAltrove(const QString& cartella_dati, const QString& cartella);
  ~SegnoAltrove();
  SegnoAltrove(const SegnoAltrove&) = delete;
  SegnoAltrove& operator=(const SegnoAltrove&) = delete;
  // False when the mark could not be written.
  bool valido() const;
  // OK when written; else DISCO_PIENO when the disk had no room for it,
  // SISTEMA for any other cause.
  Status esito() const;
  // The operation's work folder there: gone before the object goes, or the
  // mark stays for the next start to remove it.
  void lavoro(const QString& cartella);

 private:
  struct Stato;
  std::unique_ptr<Stato> s_;
};

// What a comparison of two folder names tells.
enum class Cartelle {
  Stessa,           // one folder
  Diverse,          // two folders
  Indistinguibili,  // no probe could be made: it cannot be told
};
struct ConfrontoCartelle {
  Cartelle esito = Cartelle::Diverse;
  // Indistinguibili: the folder in which no probe could be made, and why.
  QString cartella;
  tarvo::GuastoScrittura guasto = tarvo::GuastoScrittura::Nessuno;
};

// Whether `a` and `b` are one folder, whatever the paths. Stessa when the
// system knows them by the same device and inode (or volume and file id: a
// link, a mount of the same folder elsewhere, a drive letter against its
// share), or when a probe file made in each shows in the other (a
// pass-through mount, or a share of the folder, that the system numbers as
// another device). One direction is not enough: through an overlay whose
// lower layer is `b` a file made in `b` shows in `a`, but what is written in
// `a` never reaches `b`, so they are two. A probe that cannot be made is
// tried again under fresh names; when none can be made in a folder, and
// what the other probe showed does not already tell two folders, the
// answer is Indistinguibili, never Diverse. A name that is not a folder is
// Diverse. Probes left there (a removal that failed) older than
// ETA_SONDA_LASCIATA_S go first.
[[nodiscard]] ConfrontoCartelle stessa_cartella(const QString& a, const QString& b);

// The probes of stessa_cartella (".sonda-tarvo-" and 16 hex digits) are
// made and removed within the comparison; one whose removal failed is left behind and goes once it
// is older (by its file time) than this, so that no station still comparing
// loses its probe.
inline constexpr int ETA_SONDA_LASCIATA_S = 10 * 60;

// At start-up: removes the probes left in `cartella_dati` that are older
// than ETA_SONDA_LASCIATA_S, under the lock of the station that cleans the
// folder. True when any went.
bool rimuovi_sonde_lasciate(const QString& cartella_dati);

// Why the operations of a folder are not all ended.
enum class Pendenza {
  Nessuna,          // none pending (or the pending one is this process's own, under way)
  AltraPostazione,  // another station runs it, or has one of its databases open
  FileFermo,        // a file could not be moved (or the deciding database read): `file`
  NonScrivibile,    // the folder `file` cannot be written
  SolaLettura,      // the database `file`, which decides the operation, holds a registration left
                    // half done that this station, which may only read the file, cannot undo
};
struct OperazioniPendenti {
  Pendenza pendenza = Pendenza::Nessuna;
  QString file;
  bool concluse() const { return pendenza == Pendenza::Nessuna; }
};

// At start-up and at a company choice, before any archive of `cartella_dati`
// is opened: an operation cut short (its list is there and no station runs
// it) is ended as its list says (done or undone, see above) and the list
// goes. While another station runs one, or holds one of the list's
// databases open, it waits up to the turn's bound for the list to end; a
// move that fails ends the wait at once, naming the file. Nessuna when no
// list is pending (or the pending one is of an operation under way in this
// process); otherwise nothing of the folder may be opened.
[[nodiscard]] OperazioniPendenti attendi_operazioni_concluse(const QString& cartella_dati);

// The same without waiting, for a station already working before it
// begins an operation: true when there was a list and it was ended.
[[nodiscard]] bool annulla_sostituzioni_interrotte(const QString& cartella_dati);

// Whether another station holds the lock of `cartella`'s operations: one
// is under way there.
bool operazione_in_corso(const QString& cartella);

// At start-up, after attendi_operazioni_concluse: for each mark of this
// station in `cartella_dati` (SegnoAltrove) whose operation no longer runs,
// the list left in the folder it names is ended; then the private folders
// of operations killed there (`modelli`) go, then the lock files the
// operation made there (those the folder held before stay), then the mark;
// a work folder or a lock file that would not go keeps it.
// A folder this station cannot reach (a disk not attached), another one now
// at its path (an empty mount point), or one whose list cannot end now keeps
// its mark for a later start; the data folder opens normally all the same,
// since such a folder holds no data of the companies in use. A mark left
// before it said anything goes.
void concludi_operazioni_altrove(const QString& cartella_dati, const QStringList& modelli);

// At start-up, after attendi_operazioni_concluse: removes the folders of
// `cartella_dati` whose names match `modelli` (the private folders of
// operations killed in the middle): each only when its lock can be taken and
// no list is there; a folder without a lock file (made by an older version)
// only when no station is connected to the folder. True when any went.
bool rimuovi_cartelle_di_lavoro(const QString& cartella_dati, const QStringList& modelli);

// Makes the bytes of `file` durable. False when it could not.
[[nodiscard]] bool sincronizza_file(const QString& file);

// Test hooks: the `n`-th move (from 1) of these operations counted from
// the call, a replacement's or a list's ending, fails, and so do the
// `volte` - 1 moves after it (fallisci_spostamento); or the replacement
// stops dead before its `n`-th move, leaving its moves and its list as a
// crash would (interrompi_spostamento). 0 clears.
void fallisci_spostamento(int n, int volte = 1);
void interrompi_spostamento(int n);
// Test hook: the next `volte` removals of an ending (of its list, of a file
// it moved aside) of a file whose name ends with `fine` fail. Empty clears.
void fallisci_rimozione(const QString& fine, int volte = 1);
// Test hook: `cartella` stands for another disk: a rename between a file
// inside it and one outside fails as the system fails it across disks.
// Empty clears.
void altro_disco(const QString& cartella);
// Test hooks of the probes of stessa_cartella: the next `volte` probes to
// be made in the folder `cartella` (in any folder when empty) cannot be
// made, for `guasto` (fallisci_sonda; 0 clears); `f` is called with the
// path of each probe made, before it is looked for under the other name,
// so that a test can show it there as an overlay would (alla_sonda; an
// empty function clears).
void fallisci_sonda(int volte, tarvo::GuastoScrittura guasto = tarvo::GuastoScrittura::Altro,
                    const QString& cartella = {});
void alla_sonda(std::function<void(const QString&)> f);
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
// these operations (a move, a file or folder made, a file removed) is noted
// until a sync of its folders makes it durable, and each file moved that
// was not synced first; when termina_al_passo kills the process, what is
// not durable yet is first written to `lista`, one a line in its order:
// "sposta\t<from>\t<to>\t<f>\t<t>" (f and t: 1 when the folder the file
// left, or went into, is synced since), "nuovo\t<file>" (a file or folder
// the operation makes, noted from the writing of its list on, and every
// entry of its work folder, noted as the work folder is made durable),
// "tolto\t<file>\t<copy>", where <copy> is a hard link to the removed file
// kept beside `lista` (the same disk), and "contenuto\t<file>" (a file whose
// bytes were never synced, named where it was moved to). Empty clears.
void simula_taglio(const QString& lista);
// Writes that list now (the kill of termina_alla_scrittura does, as the
// kill of termina_al_passo).
void scrivi_cambi_non_durevoli();

}  // namespace vmx
