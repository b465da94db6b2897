// Files written whole, and the syncs that make files and names durable.
//
// Every file the program writes whole (the list of an operation on whole
// files, "rr", "www", the communication file, the sheet's text files, the
// label settings, the article search settings, the PDF reports, ...) goes
// through FileIntero: it is written under a temporary name in its own
// folder, straight to the system (no buffer whose later flush could fail
// unseen), each write checked for every byte, then synced, closed and
// renamed over the earlier file, and the folder synced. A step that fails
// leaves the earlier file as it was and removes the temporary file. The
// answer of QSaveFile::commit() alone is not enough: on a full disk it can
// answer true over a file that lost its bytes at the flush.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace tarvo {

// Why a write of a file failed.
enum class GuastoScrittura {
  Nessuno,
  DiscoPieno,     // no room left on the disk (or the user's quota)
  NonScrivibile,  // the folder or the file refuses it (read-only, no rights)
  Altro,          // any other failure of the system
};

// One file written whole (see above). A FileIntero not concluded takes its
// temporary file with it.
class FileIntero {
 public:
  explicit FileIntero(QString percorso);
  ~FileIntero();
  FileIntero(const FileIntero&) = delete;
  FileIntero& operator=(const FileIntero&) = delete;
  // Makes the temporary file beside `percorso`. False when it cannot be
  // made (guasto() tells why).
  [[nodiscard]] bool apri();
  // Writes every byte of `dati`, or fails: after a failure every later
  // write and concludi() fail too.
  [[nodiscard]] bool scrivi(const QByteArray& dati);
  // Syncs, closes and renames the temporary file over the file, then syncs
  // the folder. False when any of them, or an earlier write, failed: the
  // earlier file stays as it was and the temporary file is gone; only when
  // the folder's sync alone fails is the new file already in its place,
  // its name not known durable (posato() then tells it).
  [[nodiscard]] bool concludi();
  // Whether the new file is in its place, over the earlier one: after a
  // concludi() that answered true, or false for the folder's sync alone.
  bool posato() const;
  GuastoScrittura guasto() const;
  // The system's words for the failure, empty while none.
  QString errore() const;
  const QString& percorso() const;

 private:
  struct Stato;
  std::unique_ptr<Stato> s_;
};

// Writes `dati` as the whole of the file `percorso` through FileIntero.
// False on failure (then `guasto` tells why, when given), the earlier file
// kept.
[[nodiscard]] bool scrivi_file_intero(const QString& percorso, const QByteArray& dati, GuastoScrittura* guasto = nullptr);

// What posa_file_intero did.
enum class EsitoPosa {
  Posato,         // in place of the earlier file, its name durable
  NonPosato,      // not in place: the earlier file as it was, `provvisorio` gone
  NonConfermato,  // in place of the earlier file (which is gone), but the
                  // folder's sync failed: its name is not known durable
};

// Puts the finished file `provvisorio` (made by a library beside
// `percorso`, in the same folder) in place of `percorso`: synced, renamed
// over it, the folder synced. NonPosato when the sync or the rename failed
// (`provvisorio` removed, the earlier file as it was); NonConfermato when
// only the folder's sync, after the rename, failed: the new file is then
// what stands under the name. `guasto` tells why, when given.
[[nodiscard]] EsitoPosa posa_file_intero(const QString& provvisorio, const QString& percorso,
                                         GuastoScrittura* guasto = nullptr);

// The message for a file put in place whose name could not be made
// durable (EsitoPosa::NonConfermato): the file and its folder named.
QString testo_posa_non_confermata(const QString& percorso);

// Appends `dati` to the end of the file `percorso` (made when missing),
// synced: every byte, or nothing. When the disk cannot take them all the
// file is put back as it was (cut to its earlier length; a file the call
// made is removed), so a failed append never leaves an empty or half line.
// False on failure (then `guasto` tells why, when given). The test hook
// simula_disco_pieno holds for it too.
[[nodiscard]] bool aggiungi_a_file(const QString& percorso, const QByteArray& dati, GuastoScrittura* guasto = nullptr);

// Renames `da` over `a` by one step of the system, never a copy (the
// earlier file at `a` replaced). False when it did not.
[[nodiscard]] bool sostituisci_nome(const QString& da, const QString& a);

// The message for a failed write of the file `percorso`: "Lo spazio libero su
// disco non è sufficiente ..." on a full disk, the folder named when it
// cannot be written, else the file named.
QString testo_scrittura_fallita(const QString& percorso, GuastoScrittura guasto);

// Why a call failed with the error `codice`, as a failed write is told: no
// room (bytes or entries, a quota), a file or folder that refuses, any
// other (0 too: a failure whose code was lost). `codice` is the one the
// calls of the file layer give (errno; on Windows the system's last error);
// with `errno_c` it is the C library's errno (the same off Windows; on
// Windows the C library's own numbers, as a library writing through it
// leaves them).
GuastoScrittura guasto_di_errore(int codice, bool errno_c = false);

// Why the system's last call failed (errno, or the last error on Windows),
// as a write is told: no room (bytes or entries, ENOSPC, a quota), a file
// or folder that refuses, any other. For a caller of the system or of Qt
// right after the call that failed.
GuastoScrittura guasto_ultima_chiamata();

// Makes the bytes of the file `file` durable. False when it could not: it
// is not there, or the system would not flush it.
[[nodiscard]] bool sincronizza_file_su_disco(const QString& file);

// Makes the names in the folder `cartella` durable (a file made, renamed or
// removed there). False when the system refused it.
[[nodiscard]] bool sincronizza_cartella_su_disco(const QString& cartella);

// Test hook: the writes of FileIntero and aggiungi_a_file (and the syncs of
// posa_file_intero)
// fail as on a full disk once `byte` more bytes were written, counted from
// the call, to a file whose name ends with `fine` (any file when empty);
// a negative `byte` clears. The part that fits is written, as the system
// writes it.
void simula_disco_pieno(qint64 byte, const QString& fine = QString());

// Test hook: a call to the system fails as the system fails it, with the
// error `codice` (EIO, ENOSPC, ...): the `n`-th call (from 1, counted from
// the hook's setting) of the kind `chiamata` on a path that ends with `fine`
// (any path when empty), and the `volte` - 1 such calls after it (`volte`
// 0: every one after it). The calls are those of the writer of whole files
// and of the operations on whole files (the making of a file, a write, a
// sync of a file or of a folder, a close, a rename, whose path is the name
// it renames to) and those of the record manager's file layer (a database
// or journal made, written, synced; a database there opened, ApriDatabase), and the checks and folder listings of
// controlla_percorso and elenca_cartella (below), whose path is the file
// checked or the folder listed. A `codice` of 0 clears.
// The questions of file_sistema.h answer to the hook too: a file opened
// (Apri, the path opened), read (Leggi) or removed (Rimuovi, the file or
// folder removed).
// The open files of file_aperto.h answer it too: a size (Dimensione) and a
// resize (Ridimensiona) besides the opens, reads, writes, syncs and closes.
enum class ChiamataSistema {
  Crea,
  Scrivi,
  Sincronizza,
  Chiudi,
  Rinomina,
  Controlla,
  Elenca,
  Apri,
  Leggi,
  Rimuovi,
  Dimensione,
  Ridimensiona,
  ApriDatabase,
};
void simula_guasto_sistema(ChiamataSistema chiamata, int codice, const QString& fine = QString(), int n = 1,
                           int volte = 1);
// Test hook: a second failure, as simula_guasto_sistema sets one, beside
// the one it set (a step that fails, and the undoing of it that fails too).
void simula_altro_guasto_sistema(ChiamataSistema chiamata, int codice, const QString& fine = QString(), int n = 1,
                                 int volte = 1);
// Test hook: the process as if killed before the `n`-th call of the hook's
// calls (from 1, counted from the setting, of any kind on any path): that
// call and every one after it fail (EIO), so that the disk stays as the
// kill left it, until cleared with 0.
void simula_arresto_sistema(int n);
// Test hook: every call of the hook's calls from now on, failed or not, its
// kind and path in the order made, appended to `registro` (nullptr stops);
// for a test that fails the steps of an operation one by one or in pairs.
struct ChiamataRegistrata {
  ChiamataSistema chiamata;
  QString percorso;
};
void registra_chiamate_sistema(std::vector<ChiamataRegistrata>* registro);
// For the layers that make those calls: true when this call on `percorso`
// is to fail, the system's error then set as the call would leave it.
bool guasto_sistema_simulato(ChiamataSistema chiamata, const QString& percorso);

// What a check of a path found. Only the system's "no such file" (and a
// folder of the path that is not a folder) means that nothing is there; any
// other failure (a disk that does not read, a permission refused) is
// Fallito, never taken for a file that is not there.
enum class Presenza {
  Assente,  // nothing there
  File,     // a file (a link followed to one)
  Altro,    // something else: a folder, a device
  Fallito,  // the check failed
};
// Checks `percorso`, links followed as QFileInfo follows them. On Fallito
// `errore`, when given, holds the system's code.
[[nodiscard]] Presenza controlla_percorso(const QString& percorso, int* errore = nullptr);

// The names in the folder `cartella` (files, folders, hidden ones; not "."
// and ".."), sorted by name, in `nomi`. False when the folder could not be
// listed or the listing was cut short: then `nomi` is empty, never a part
// of the list.
[[nodiscard]] bool elenca_cartella(const QString& cartella, QStringList& nomi);

// The messages of a check and of a listing that failed, naming the file or
// the folder.
QString testo_controllo_fallito(const QString& percorso);
QString testo_elenco_fallito(const QString& cartella);

}  // namespace tarvo
