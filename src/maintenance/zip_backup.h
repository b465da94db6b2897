// The zip files of the backup on libzip: writing one, and reading the entries
// of one back with the checks the restore makes of them.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace tarvo {

// The names of the files a backup holds and a restore puts back: a scope
// database ("comune.db", "AB.db", "2013AB.db"), and a company year's
// "BK.DAT" ("2013ABBK.DAT") or log ("2013AB--.isx").
bool nome_database_ripristinabile(const QString& nome);
bool nome_log_ripristinabile(const QString& nome);
bool nome_ripristinabile(const QString& nome);

// A file to store and its entry name.
struct VoceZip {
  QString file;
  QString voce;
};

// Writes the zip `percorso` with the files of `voci` (deflated, as regular
// files). 0 when done: libzip answered so, and the file read back whole
// through the file layer holds exactly the entries of `voci`, in their
// order, each read to its end at its size with its CRC (a file that cannot
// be opened, sized or read there, or that is not whole, is 4); otherwise
// the number of the zip's text for the failure (2 a file that does not
// open, 3 one that does not read, 4 the zip not written), ZIP_DISCO_PIENO
// when the disk had no room for it, or -1 when the zip could not be
// created. `avanzamento` gets 0..100. A failure may leave a partial file at
// `percorso`.
inline constexpr int ZIP_DISCO_PIENO = -3;
int scrivi_zip(const QString& percorso, const std::vector<VoceZip>& voci, const std::function<void(int)>& avanzamento);

// Whether the file at `percorso` opens as a whole zip.
bool zip_apribile(const QString& percorso);

// One entry of a backup zip that the restore takes.
struct VoceLetta {
  int indice = 0;     // in the zip
  QString nome;       // the file name (the entry less the data folder's path)
  qint64 dimensione = 0;  // as the zip claims it
};

// What reading a backup zip found.
struct ContenutoZip {
  bool valido = false;          // a zip that opens and whose entries pass
  QString motivo;               // why not
  std::vector<VoceLetta> voci;  // the entries under `prefisso`
};

// Opens the zip at `percorso` and checks its entries: an entry with an
// absolute name, a drive, a backslash, "..", a link, or one under
// `prefisso` whose name is not ripristinabile refuses the whole zip (its
// reason in `motivo`); entries under other folders are passed over; a zip
// with nothing under `prefisso` is refused too.
ContenutoZip leggi_zip_backup(const QString& percorso, const QString& prefisso);

// Unpacks the entries of `voci` from the zip into `cartella`, each file
// under its name, counting its bytes against the size claimed (an entry
// longer or shorter than claimed, or one that does not read, stops it:
// false with the reason). Each file is written whole (FileIntero); no room
// on the disk is told as such. `avanzamento` gets 0..100.
[[nodiscard]] bool estrai_voci(const QString& percorso, const std::vector<VoceLetta>& voci, const QString& cartella,
                 QString& motivo, const std::function<void(int)>& avanzamento);

}  // namespace tarvo
