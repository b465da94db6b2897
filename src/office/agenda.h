// The agenda: one note a day in the global archive "gg" (archive 21), under
// the day's date serial in eight digits followed by the user's name; the
// search over the notes and the print of one day.
#pragma once

#include <QDate>
#include <QString>

#include "core/record/ricerca.h"

namespace tarvo {
struct RecAgenda;
namespace stampa {
class Superficie;
}
}  // namespace tarvo

namespace tarvo::agenda {

// The days of the calendar: 1 January 1995 and 31 December 2050.
inline constexpr int PRIMO_GIORNO = 34700;
inline constexpr int ULTIMO_GIORNO = 55153;

// Whole days since 30 December 1899, and back.
int seriale_giorno(const QDate& giorno);
QDate data_da_seriale(int seriale);
// "00034700" & nome_utente.
QString chiave_giorno(int seriale);

// Creates "gg" in dir_dati (key of 30, fields "$,$"), reported as operation
// 1, archive 21, position 1290; an archive that exists is left as it is.
// True when the archive exists afterwards.
[[nodiscard]] bool crea_archivio_agenda();
// Opens "gg" into han_gg (operation 2, position 1291) and closes it
// (operation 3, position 1293); both report their failures.
void apri_agenda();
void chiudi_agenda();

// The note of a day (exact find) into `r`, emptied unless found. A failed
// read is reported (operation 5, archive 21, position 1295) and answered as
// failed, never as a day with no note; with the agenda not open (its open
// told why) it is answered as failed and told no more. Writes nothing.
[[nodiscard]] Ricerca leggi_nota(int seriale, RecAgenda& r);

// Stores the note of a day whole (add or replace): a note with text always;
// an empty note only over a day that has a record, so a note emptied stays
// empty, and an empty day gets no record. A failed write is reported
// (operation 4, archive 21, position 1289) and gives false; so does a day
// whose note could not be read before an empty note is stored (nothing is
// written over it).
[[nodiscard]] bool registra_nota(int seriale, const QString& testo, const QString& rtf);

struct EsitoRicerca {
  bool trovato = false;
  int seriale = 0;   // the day of the hit
  QString rtf;       // its note
  int inizio = 0;    // where the text starts in its plain text, from 0
};

// The first day after (`avanti`) or before the day `giorno`, in key order,
// whose note of the user nome_utente holds `testo` (case aside); the day
// itself is not searched, keys of day 0 or outside the calendar are skipped.
// An empty text finds nothing. A read failure ends the search, reported
// (operation 5, archive 21, position 1294). Writes nothing.
EsitoRicerca cerca(int giorno, const QString& testo, bool avanti);

// The print of a day, straight to the printer: the report's margins, the
// orientation of the parameters and the report font, in bold an empty line,
// "Data: dd/mm/yyyy", an empty line, then the note laid out as edited.
// True when the job went to the printer without a failure.
[[nodiscard]] bool stampa_giorno(stampa::Superficie& s, const QDate& giorno, const QString& rtf);

}  // namespace tarvo::agenda
