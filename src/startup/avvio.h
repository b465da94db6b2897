// The start-up of the program without its windows: the Windows version and
// the help file, the data folders, the global archives opened at start, the
// parameters applied to the shared globals, the print-font check and the
// update check.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/recman/vmx.h"

namespace tarvo {

// What the operating system reports of its version; a system that is not
// Windows reports platform 0.
struct VersioneSistema {
  int piattaforma = 0;  // 1 Windows 9x, 2 Windows NT
  int maggiore = 0;
  int minore = 0;
};
VersioneSistema interroga_versione_sistema();

// The name of a Windows version: "Windows 95", "Windows 98", "Windows NT
// 3.51", "Windows NT 4.0", "Windows 2000", "Vista"; empty for other versions
// of a known platform, "Failed" for an unknown platform.
QString nome_versione_windows(const VersioneSistema& v);
// nome_versione_windows of this system.
QString leggi_versione_windows();

// The help file beside the program: "tarvo.chm" when versione_windows is
// "Vista", "tarvo.hlp" otherwise.
QString file_guida_programma(const QString& cartella_programma);

// The data folder from "rr" beside the program (leggi_rr) into dir_dati.
// An "rr" that could not be read is told (style 16) and false is returned:
// the start stops, dir_dati untouched.
[[nodiscard]] bool imposta_dir_dati(const QString& cartella_programma);

// Whether the data folder dir_dati is there as a folder. One that cannot be
// checked is told (the folder and the system's error) and nullopt is
// returned: the start stops.
[[nodiscard]] std::optional<bool> cartella_dati_presente();

// Creates dir_dati & "Temp", "Immagini", "ImmaginiModuli",
// "ImmaginiArticoli", "Spesometro" where missing. A folder that cannot be
// made is told in one message naming each with the system's words; the
// start goes on.
void crea_cartelle_dati();

// Before any archive of the data folder opens: an operation on whole files
// left pending (its list is there) is ended, waiting up to the turn's bound
// while another station runs or ends one; when it is still pending the
// user is told that it is being completed on another station, and false is
// returned: nothing may be opened. The operations of this process do not
// wait for themselves. Whenever this process cannot end one of its own, the
// user is told that the next start completes it.
[[nodiscard]] bool operazioni_concluse();

// Before the start opens or makes any archive of the data folder: looks at
// the entries of the other stations there once. A station that cannot be
// told ended and gave no sign of life for some minutes is named and the user
// is asked whether it is off (a yes removes its entry); a station at work
// whose locks do not reach this one, or a folder where that cannot be
// looked at, is told in one message and false is returned: the program ends.
[[nodiscard]] bool postazioni_ammesse();

// The shipped archives made where missing (prepara_archivi_forniti): one
// not made is reported and the start goes on (it is made again at the next
// start); one there that does not open is reported once, then the message
// that the program cannot go on is shown as for the company list below, and
// false is returned: the start stops.
[[nodiscard]] bool archivi_forniti_pronti();

// After operazioni_concluse and postazioni_ammesse (false, with nothing
// opened, when either fails)
// opens the company list into han_dataz (reported at position 113); when it
// fails shows the message that the program cannot go on (style 16) and
// returns false: the caller ends the program at once. Then opens "civa"
// into han_civa (a failure only reported), tells the files kept in the
// earlier key order (racconta_chiavi_uguali) and reads the parameters
// (parametri_avvio), returning its answer.
[[nodiscard]] bool apri_archivi_globali();

// Tells, once for each file that the record manager kept in the key order
// of the earlier versions since its conversion would make records of one of
// the program's own keys one (vmx::prendi_chiavi_uguali), which records stop
// it, that the file keeps working as before, and how to end it: rename one
// of them, and the next start converts the file (one message, style 48,
// "Attenzione", a file each). Nothing when there are none. The records of
// `anche` (files an operation put in place kept in that order, each named
// by its path there) are told the same way, each file the record manager
// did not name already.
void racconta_chiavi_uguali(const std::vector<vmx::ChiaviUguali>& anche = {});

// Reads parameter record "1" into param_lettura ("param" opened and closed
// again; reports at 109, 110, 111). Found: the live copy takes it; not there
// (a new folder): the live copy is empty, as a record of no parameters. A
// failed open or read is told where it fails, leaves the live copy as it
// was (parametri_letti false, parametri_illeggibili set) and asks to try
// again ("Riprova", STILE_RIPROVA) or leave: false when the user leaves, and
// the program ends without opening a company.
[[nodiscard]] bool parametri_avvio();

// The shared globals of start-up from param_lettura: data_oggi, the print
// settings, the month names, the euro rate, the user name, and the two
// adjustments of the live parameter copy (search-list limit 0 -> 30, limit
// off). Refuses nothing.
void imposta_globali_avvio();

// The print-font check. `caratteri` are the fonts of the default printer,
// none when the printer cannot be read. Leaves stampa_carattere as it is
// when the configured font is present, sets "Courier New" when only that one
// is, and returns what start-up must do next.
enum class EsitoCarattere { Presente, Sostituito, DaScegliere, NessunaStampante };
EsitoCarattere controlla_carattere_stampa(const std::optional<QStringList>& caratteri);

// Shows what the print-font check calls for: the warning for DaScegliere
// ("ATTENZIONE", 64), the no-printer message (16) for NessunaStampante.
// Returns false when the program must end.
[[nodiscard]] bool avvisa_carattere_stampa(EsitoCarattere esito);

// The update service: the product code, the application title and the
// program folder. The program has no update service: the check reports no
// update (0) and downloads nothing, so no outside code is ever run.
inline constexpr const char* CODICE_PRODOTTO = "RW7351";
inline constexpr const char* TITOLO_APPLICAZIONE = "Tarvo 7 Cont. Dumeria PMI";
int richiedi_aggiornamento(long long istanza, int scarica, const QString& codice, const QString& titolo,
                           const QString& cartella_programma);

// The start-up update check: only a result of 1 asks whether to download
// (36); Yes asks the service again to download. Start-up goes on in any case.
void controlla_aggiornamento(const QString& cartella_programma);

}  // namespace tarvo
