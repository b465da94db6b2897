// Writing the backup zip to CD: the writers and their speeds, the checks
// before a backup to CD, the texts of the writer's errors, and the writer
// itself behind an interface (xorriso, started as a program of its own).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace tarvo {

// What the backup window asks of a CD writer. Writing goes on by itself once
// started and ends with one of the two events given to avvia.
class MasterizzatoreCd {
 public:
  virtual ~MasterizzatoreCd() = default;
  virtual int numero() = 0;                       // writers present, 0 for none
  virtual QStringList descrizione(int i) = 0;     // three texts of writer i
  virtual bool scegli(int i) = 0;                 // true when writer i was taken
  virtual int velocita_massima() = 0;             // of the chosen writer, 0 or less: none reported
  virtual bool disco_scrivibile() = 0;            // a writable disc in the chosen writer
  struct Eventi {
    std::function<void(int)> avanzamento;         // 0..200 (the window shows half)
    std::function<void(int stato, int codice)> errore;
    std::function<void()> completato;
  };
  // Writes the file `file` as `sul_disco` (a path in the disc's root) with the
  // volume label `etichetta` at `velocita` (0: the writer's own). False when
  // the writing did not start.
  virtual bool avvia(const QString& file, const QString& sul_disco, const QString& etichetta, int velocita,
                     const Eventi& eventi) = 0;
  virtual QString errore_esteso() = 0;            // the writer's own text of its last error
};

// The writer in use: xorriso when the program is found, else none (0 writers).
MasterizzatoreCd& masterizzatore_cd();
void imposta_masterizzatore_cd(MasterizzatoreCd* m);  // nullptr: the default

// xorriso writing on the device given (as "stdio:" & a file), chosen.
std::unique_ptr<MasterizzatoreCd> masterizzatore_su_file(const QString& dispositivo);

// The entries of the writers' list: text 1 & ": " & text 2 & " " & text 3.
QStringList elenco_masterizzatori(MasterizzatoreCd& m);

// The speeds listed for a highest speed: n, then n - 4 while above 4, else
// half of it rounded to even ("48x" ... "8x", "4x", "2x", "1x"); "Default"
// (speed 0) when the writer reports none.
std::vector<std::pair<QString, int>> elenco_velocita(int massima);

// The checks before a backup to CD, each shown (64, the program's title):
// no writer chosen, no writable disc. True when both pass.
bool controlla_masterizzatore(MasterizzatoreCd& m, int scelto);

// The English text of a writer error code & " (" & code & ")."; a code
// outside 1000..1053 gives " (" & code & ").".
QString testo_errore_cd(int codice);
// The text of a failed writing by its state and code (state 3, code 1051:
// two lines, the second "Extended Error Data - " & the writer's text).
QString testo_errore_scrittura_cd(int stato, int codice, const QString& esteso);

// The volume label as the disc takes it: at most 32 characters.
QString etichetta_volume(const QString& testo);

inline constexpr char TITOLO_PROGRAMMA[] = "Tarvo 7 Cont. Dumeria PMI";

}  // namespace tarvo
