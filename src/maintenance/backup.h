// The backup of the archives into a zip file: what goes into it and under
// which names, the checks of the file name, the zip itself (in a folder, over
// removable disks, or in the data folder's "Temp" for the CD), and what a
// backup leaves behind ("BK.DAT", the log entry).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/recman/copie.h"

namespace tarvo {

// The folder part of every entry of a backup zip: the data folder less its
// root, with "/" between folders and a "/" at its end. "C:\Contab\Dati\"
// gives "Contab/Dati/", "/home/anna/Tarvo" "home/anna/Tarvo/", the network
// folder "\\server\quota\Dati\" "Dati/"; a root alone gives "".
QString percorso_in_zip(const QString& cartella_dati);

// Whether a zip file name may be used: none of . " * ? < > / | \ : and no
// control character.
bool nome_backup_valido(const QString& nome);
// The message of a name refused, listing the characters.
QString testo_nome_rifiutato();
// The name proposed for a company and year, "Backup archivi " & company &
// " " & year, with the refused characters left out ("Rossi S.r.l." gives
// "Rossi Srl"); `intera` the whole data folder's, "Backup archivi directory
// Tarvo". `senza_archivi` gives the form after the whole-folder box is
// unticked ("Backup " & company & " " & year).
QString nome_backup_proposto(const QString& azienda, const QString& anno, bool senza_archivi = false);
inline constexpr char NOME_BACKUP_CARTELLA[] = "Backup archivi directory Tarvo";

// The texts of the zip's messages, by message number (0: the disk asked for,
// shown with its number); an empty text for the numbers without one.
QString testo_messaggio_zip(int numero, int disco = 1);
// The message of a database whose copy for the backup (`copia`) failed
// with `stato`: the file that did not read and why, with the remedy where
// there is one; or the copy that could not be written.
QString testo_copia_fallita(const QString& copia, int16_t stato, const vmx::LetturaFallita& lettura);
// The message of a database file that is there and holds no database: of
// 0 bytes (`vuoto`), or a folder (anything not a file) at its name. The
// backup and the restore stop on it with the same words.
QString testo_non_archivio(const QString& file, bool vuoto);
// The zip file could not be made.
inline constexpr char TESTO_ZIP_NON_CREATO[] =
    "Non è possibile creare il file di backup (unità non pronta, disco protetto, disco non valido)";

// One file of a backup.
struct VoceBackup {
  QString file;          // the live file in the data folder
  QString nome;          // its name there (the entry is percorso_in_zip & nome)
  bool database = false; // a scope database: copied as a snapshot
  QStringList tabelle;   // only these archives of it (empty: all)
  QStringList escluse;   // ... less these
};

// What a backup holds: the company year's database, its "BK.DAT" and its log
// "--.isx", the company's database without the print-layout choice
// "ssmod", and with `comuni` "comune.db" holding only "gg", "civa", "cpag",
// "param", "dataz", "nn" and "parnot". With `tutta` instead every scope
// database of the folder whole and every log. Files that are not there are
// left out; a file whose check fails (with `tutta`, any database or log file
// of the folder, "BK.DAT" too) or a folder that cannot be listed is never
// taken for one that is not there: the list stops, `motivo` naming it. So
// does a database of 0 bytes (a database lost, never backed up as empty).
struct ElencoBackup {
  std::vector<VoceBackup> voci;
  QString motivo;  // empty when every file was checked
  bool valido() const { return motivo.isEmpty(); }
};
[[nodiscard]] ElencoBackup voci_backup(const QString& cartella, const QString& anno, const QString& codice,
                                       bool comuni, bool tutta);

// Removable disks for a zip split over several of them: the folder where
// disk `n` (from 1) is mounted and its free room (-1 when the system did not
// tell it: the disk is then not written). The default serves the folder
// chosen, its free room as the system reports it.
class VolumiRimovibili {
 public:
  virtual ~VolumiRimovibili() = default;
  virtual QString cartella(int disco, const QString& scelta) = 0;
  virtual qint64 spazio(int disco, const QString& scelta) = 0;
};
VolumiRimovibili& volumi_rimovibili();
void imposta_volumi_rimovibili(VolumiRimovibili* v);  // nullptr: the default

// A backup as the window asks for it.
struct RichiestaBackup {
  QString azienda;         // Combo1
  QString anno;            // combo2
  QString nome;            // text1, without ".zip"
  QString cartella;        // Dir1
  bool comuni = true;      // check2
  bool multivolume = false;// Check1
  bool tutta = false;      // Check3
  bool cd = false;         // Check4: the zip goes to dir_dati & "Temp"
};

enum class EsitoBackup {
  Rifiutato,   // a check refused it (beep, message); nothing written
  Rinunciato,  // the user kept the zip (or the first disk's piece) already there
  Fatto,
  NonFatto,    // a failure, shown; no zip left under the name (over
               // removable disks: the disks written told)
  Annullato,   // Annulla at a disk (the disks written told)
  // The zip is in place (over the earlier one of that name, which is gone)
  // but its folder did not sync: its name is not known durable. Told so;
  // "BK.DAT" and the log as they were.
  NonConfermato,
};

struct RisultatoBackup {
  EsitoBackup esito = EsitoBackup::Rifiutato;
  QString campo;     // the control to take the focus after a refusal ("text1")
  QString file_zip;  // the zip made
  // The company years it covers ("2013AB"): with `tutta` those whose year
  // database went into the zip.
  QStringList anni;
};

// Makes the backup. Checks in the window's order (company and year chosen,
// a name, its characters), then lists what goes into it (voci_backup: a
// file or folder that could not be checked stops it, named, as a failure),
// then asks before replacing a zip of that name
// ("Il file ... esiste già. Sostituirlo?", 292). Each database is copied in
// its turn (the standing archives stay open) into a private folder of the
// data folder, the zip written under a temporary name beside the final one,
// read back whole through the file layer (its entries those listed, each
// read to its end at its size with its CRC) and renamed over it only when
// complete (over removable disks: "name.zip"
// on the first, "name.z02", ... on the next, each asked for, a piece of that
// name already on a disk asked about as the zip is, and each piece written
// beside its name and renamed over it only once whole and synced: a disk
// that fails keeps its earlier file, and a stop after a piece is in place
// names the disks holding pieces of this backup and those where an earlier
// backup's piece was replaced; a zip whose size or read fails is not
// split). What a backup of that name killed while libzip wrote left in the
// folder (libzip's temporary zip, "<name>.zip.tmp." and six letters or
// digits) goes first; one that will not go stops it, named. Shows
// "Operazione effettuata" or the failure and "Il backup non è stato
// effettuato" (for the CD only the failure, with its own text); a zip in
// place whose folder did not sync is told as such (NonConfermato). On success
// (not for the CD: registra_backup after the disc) logs "Effettuato backup "
// & the company and dates the company year backed up in its "BK.DAT" (with
// `tutta` every year zipped). Leaves dataz_lettura as it was.
[[nodiscard]] RisultatoBackup esegui_backup(const RichiestaBackup& r, const std::function<void(int)>& avanzamento = {});

// After a backup made: the log entry of the working company year and
// "BK.DAT" (one line, data_oggi, CR LF) of each company year of `anni_codici`
// ("2013AB"), each written whole (scrivi_file_intero). False when a
// "BK.DAT" could not be written (its earlier date kept, the others still
// written): the user is told of the first (testo_scrittura_fallita), the
// backup being made all the same.
[[nodiscard]] bool registra_backup(const QString& azienda, const QStringList& anni_codici);

// The code of the company named `nome`, read into a record of its own (empty
// when not found; the read reported at `posizione`).
QString codice_azienda(const QString& nome, int posizione);

}  // namespace tarvo
