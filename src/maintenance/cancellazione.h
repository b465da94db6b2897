// The deletion of a year of another company ("cancella"): the year's
// database goes and, with the company's last year, the company's database
// and its name in the company list, all or nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tarvo {

// The companies that may be deleted: every named company of the list, in
// name order, except the company in use. dataz_lettura is read again
// (reported as a read of archive 3 at 444; a failed read leaves it as it
// was) and holds the company in use.
QStringList aziende_cancellabili();

// The years of the company `nome`, ascending: those whose year-state
// archive opens (anni_azienda, which tells each file there that does not
// open, with its cause and remedy), a year whose file is damaged (not a
// database, a damaged page or checksum, 0 bytes; its year-state archive
// with a damaged page, or not in the file at all, told as such), and a year
// whose file holds no year-state record (anno_senza_stato: left by an
// opening cut short; told as such). A file this station cannot read (its rights, a
// disk error, a half-done registration it cannot undo, busy) is never
// offered; a folder at a year file's name is not offered and is named with
// its remedy. The lookup by name is reported at `posizione` (418 click, 419
// loss of focus). Empty for a name not in the list. dataz_lettura is not
// touched.
QStringList anni_cancellabili(const QString& nome, int16_t posizione);

// What the window holds when "OK" is pressed.
struct RichiestaCancellazione {
  QString azienda;      // text of Combo1
  QString anno;         // text of Combo2
  QStringList aziende;  // entries of Combo1
  QStringList anni;     // entries of Combo2
};

enum class EsitoCancellazione {
  Rifiutata,  // empty or unlisted company or year, or a last year a folder would strand: beep and message
  Annullata,  // No to a question, or the password not given
  Fatta,      // the window closes
  NonFatta,   // a failure: reported, every step undone, "Operazione non effettuata"
};

// Asks the password (stored form) of the company about to be touched; true
// when it may go on.
using ChiediPassword = std::function<bool(const QString& memorizzata)>;

// Deletes the chosen year. Refuses an empty or unlisted company ("Non è
// stata selezionata l'azienda") or year ("Non è stato selezionato l'anno");
// asks "Confermare la cancellazione?" and "Riconfermare la cancellazione. I
// dati saranno completamente persi." (Yes to both), then the company's
// password. Then, with no station holding them ("Archivi in uso su
// un'altra postazione."), the year's database goes and, when it is the
// company's last year file on disk, the company's database (every archive
// of the company, "nx" and "fx" too) and the company's slot is emptied in
// the same unit: on any failure every file is back and the slot unchanged.
// A year file that holds no year-state record does not keep the company:
// with the last year it is moved aside into a "File conservati …" folder
// and named first (conserva_file_estranei), and the disk is asked again.
// Before the questions, a chosen year whose file this station cannot read
// (not damage) is told with its cause and not deleted (NonFatta), and the
// last year is refused (Rifiutata) while a folder stands at another year
// file's name, naming it with its remedy: the company would be left with
// no year to choose nor to delete. "BK.DAT",
// the log and every other file stay. An archive of the year (or, with the
// last year, of the company) that was already missing is reported after the
// deletion as a removal that failed (operation 7, its number and
// position). The company in use is read again into dataz_lettura at the
// end, whatever the outcome (a failed read told, the buffer kept).
[[nodiscard]] EsitoCancellazione cancella_anno_azienda(const RichiestaCancellazione& r, const ChiediPassword& password);

}  // namespace tarvo
