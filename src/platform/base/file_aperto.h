// An open file, and the whole-file steps built on it.
//
// Outside this folder no code opens, reads, sizes, writes, copies, renames
// or removes a file, nor makes a folder: it names the file and asks here.
// Every answer comes from the system and is kept: a size is the open
// descriptor's (a failed one is a failure, never 0), a read goes on until
// the system says end of file (a failed read is a failure, never the end),
// a rename is the system's rename alone (never a copy in its place), and
// every answer of resize, sync and close is kept and told.
//
// Every call answers the test hook simula_guasto_sistema (file_intero.h):
// Apri for an open (the path opened), Leggi for a read, Scrivi for a write,
// Dimensione for a size, Ridimensiona for a resize, Sincronizza for a sync,
// Chiudi for a close, Rinomina for a rename (the name renamed to), Crea for
// a folder made, Rimuovi for a removal, Controlla for the free space.
#pragma once

#include "platform/base/file_sistema.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace tarvo {

// How a file is opened.
enum class ModoApertura {
  Lettura,      // read only; a file not there is Assente
  Scrittura,    // read and write, the file as it is; a file not there is Assente
  Crea,         // read and write, made empty when not there
  CreaNuovo,    // read and write, made new: a file already there fails (EEXIST)
  Sostituisci,  // write, made when not there, emptied when there
  Aggiungi,     // write at the end, made when not there
};

// One file open on a descriptor of the system. The destructor closes a file
// left open without telling anything: a writer calls chiudi() and uses its
// answer.
class FileAperto {
 public:
  FileAperto() = default;
  ~FileAperto();
  FileAperto(const FileAperto&) = delete;
  FileAperto& operator=(const FileAperto&) = delete;
  FileAperto(FileAperto&& altro) noexcept;
  FileAperto& operator=(FileAperto&& altro) noexcept;

  // Opens `percorso` with `modo` (closing first what this object had open).
  // Assente only for the system's "no such file" (and a folder of the path
  // that is not a folder); any other failure is Fallito, its error in
  // `errore` (EMFILE: too many open files).
  [[nodiscard]] EsitoAperturaFile apri(const QString& percorso, ModoApertura modo, int* errore = nullptr);
  bool aperto() const;
  const QString& percorso() const { return percorso_; }

  // The size of the open file, from its descriptor. False when the system
  // did not tell it.
  [[nodiscard]] bool dimensione(qint64& byte, int* errore = nullptr) const;
  // Reads at most `massimo` bytes from the current place into `dati`
  // (replaced). `fine` is true only when the system answered end of file
  // (then `dati` is empty). False on a failed read (`dati` empty).
  [[nodiscard]] bool leggi(QByteArray& dati, qint64 massimo, bool& fine, int* errore = nullptr);
  // Reads from the current place until the system says end of file. False
  // on any failed read, `dati` then empty.
  [[nodiscard]] bool leggi_tutto(QByteArray& dati, int* errore = nullptr);
  // Writes every byte of `dati` at the current place, or fails (a short
  // write that the system cannot finish is a failure: ENOSPC when it said
  // nothing).
  [[nodiscard]] bool scrivi(const QByteArray& dati, int* errore = nullptr);
  [[nodiscard]] bool scrivi(const char* dati, qint64 quanti, int* errore = nullptr);
  // Moves the current place to `posizione` bytes from the start.
  [[nodiscard]] bool posiziona(qint64 posizione, int* errore = nullptr);
  // Cuts or grows the file to `byte` bytes.
  [[nodiscard]] bool ridimensiona(qint64 byte, int* errore = nullptr);
  // Makes the file's bytes durable.
  [[nodiscard]] bool sincronizza(int* errore = nullptr);
  // Closes the file. False when the system's close failed (a write it held
  // may be lost). The file is closed all the same.
  [[nodiscard]] bool chiudi(int* errore = nullptr);

  // The system's handle, for the record manager's byte locks and reads on
  // it: a POSIX descriptor, or a Windows HANDLE. -1 when not open.
  intptr_t descrittore() const { return descrittore_; }

 private:
  void chiudi_in_silenzio();
  QString percorso_;
  intptr_t descrittore_ = -1;
};

// Renames `da` to `a` by the system's rename alone, never a copy: with
// `sostituisci` false a name `a` already there fails (EEXIST; on Windows
// ERROR_ALREADY_EXISTS), refused by the rename itself where the system can
// (rinomina_se_libero, file_recman.h), else checked just before it.
[[nodiscard]] bool rinomina_file(const QString& da, const QString& a, bool sostituisci, int* errore = nullptr);

// Makes the folder `percorso` (with the folders of the path missing, when
// `intermedie`). A folder already there is true; a file there by that
// name, or a folder that cannot be made, is false with the error.
[[nodiscard]] bool crea_cartella(const QString& percorso, bool intermedie, int* errore = nullptr);

// Removes the folder `percorso` with everything in it; a folder not there
// is true. False when anything in it could not be listed or removed (what
// was removed stays removed).
[[nodiscard]] bool rimuovi_albero(const QString& percorso, int* errore = nullptr);

// The bytes free for this user on the disk of `cartella`. False when the
// system did not tell it.
[[nodiscard]] bool spazio_libero(const QString& cartella, qint64& byte, int* errore = nullptr);

}  // namespace tarvo
