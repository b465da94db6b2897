// The orderly end of the program: the exit request, the backup reminder, the
// closing of the archives kept open and the "www" file of the last company.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace tarvo {

// 1 when the reminder has just shown the backup window, so the exit stops.
inline int16_t backup_richiesto = 0;

// What the exit needs of the windows; unset members do nothing (count 1).
struct AzioniUscita {
  std::function<int()> finestre_visibili;  // visible windows, the main window included
  std::function<void()> prepara_domanda;   // maximise the main window, process events once
  std::function<void()> mostra_backup;     // the backup window, modal
};

// The exit request. With other windows visible asks "Le finestre non
// risultano tutte chiuse. Terminare Tarvo" (292); anything but Yes returns
// false with nothing changed. Then the backup reminder: when it showed the
// backup window returns false with nothing closed or written. Otherwise
// closes the archives kept open, writes "www" and returns true: the caller
// ends the process at once.
[[nodiscard]] bool richiesta_uscita(const AzioniUscita& azioni);

// The backup reminder: reads "BK.DAT" of the company year; when its date is
// at least RecParametri.giorni_backup days before data_oggi, or there is no
// usable date, asks whether to back up now (36, "Attenzione"). Yes sets
// backup_richiesto and shows the backup window; No after a stored date logs
// "Uscita dal programma senza fare backup". Sets backup_richiesto.
void ricorda_backup(const AzioniUscita& azioni);

// Logs "Uscita dal programma senza fare backup" in the company year's log.
void registra_uscita_senza_backup();

// Closes "dataz", "civa", "ct", "pc", "pr" (each failure reported, the next
// close still runs), then writes the current company's name as the one line
// of "www"; a failed write is told (testo_scrittura_fallita) and the exit
// goes on.
void chiudi_archivi_uscita();

// After an exit request that said the program may end: every archive closed
// and, when no other station is connected to the data folder, its lock files
// removed, so a cleanly closed program leaves none behind.
void libera_cartella_dati();

// The file of the last backup date of the current company year.
QString nome_file_backup();
// The file that names the last company used.
QString nome_file_www();

// This station's entry in the data folder removed, the archives left as
// they are: every end of the program does it (the orderly one with them),
// so that no station of another PC takes this one, ended, for a station at
// work out of reach of its locks. Nothing when it has none.
void togli_postazione();

// Ends the process at once, with no archive closed and no window closed in
// order (close box of the company choice or of a password window, sixth
// wrong password, failed start-up), this station's entry removed first
// (togli_postazione). Tests install a recorder instead, called after it.
using Terminazione = void (*)();
void imposta_terminazione(Terminazione t);
[[noreturn]] void termina_programma();

}  // namespace tarvo
