// What the main window does on a menu click, a toolbar click and a popup
// command that opens a window: the key-to-window table, the entries that need
// every other window closed, the windows chosen by a parameter, and the
// programs started from the toolbar. The windows themselves are reached
// through FinestreShell, so all of this runs without widgets.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

namespace tarvo {

enum class EsitoApertura : uint8_t {
  Mostrata,        // shown (a modal window has been closed again)
  NonDisponibile,  // no window of that name is registered yet
  Errore,          // creating or showing it failed; the text says why
};

// The windows as the shell sees them. The main window implements it over the
// window registry; tests implement it with a recorder.
class FinestreShell {
 public:
  virtual ~FinestreShell() = default;
  // Loaded and visible windows, the main window included; a minimized child
  // counts, a hidden one does not.
  virtual int finestre_visibili() = 0;
  // Shows the one instance of the named window (creating it when needed),
  // modal or modeless; a modal show returns when the window is closed or hidden.
  virtual EsitoApertura mostra(const QString& nome, bool modale, QString& errore) = 0;
  virtual void cursore_attesa(bool attesa) = 0;
  virtual void disponi_finestre() = 0;   // child windows in cascade
  virtual void richiesta_uscita() = 0;   // the program's exit request
};

enum class Apertura : uint8_t { Normale, Modale, Esclusiva };

struct AzioneMenu {
  const char* chiave;
  const char* finestra;  // nullptr for the entries chosen by a parameter
  Apertura apertura;
};

// The dispatcher's table, one row per menu key, in menu order.
std::span<const AzioneMenu> azioni_menu();
const AzioneMenu* trova_azione_menu(const QString& chiave);

// Refusal text of an exclusive entry: "a1" and "a2" have their own.
QString testo_rifiuto(const QString& chiave);

// Counts the visible windows into indice1; when any window besides the main
// one is visible, beeps, shows the refusal (style 48) and returns false.
[[nodiscard]] bool finestre_tutte_chiuse(FinestreShell& finestre, const QString& rifiuto);

// Shows a window and reports a failure: "Funzione non ancora disponibile"
// (style 64) for a window not built yet, the load message (style 16, the
// error in parentheses, default pointer) for a failed load. False on failure.
bool apri_finestra(FinestreShell& finestre, const QString& nome, bool modale);

// Menu click: runs the action of the key. Exclusive entries refuse while other
// windows are visible (indice1 keeps the count); "a1" closes the company's
// archives before the company choice; "g1"/"g3"/"h1" empty testo_appoggio, so
// the card or change window opens empty; "v2" and
// "v6" choose their window by the live parameters (param_lettura); an unknown key shows
// "non identificato " and the key (style 64).
void esegui_voce_menu(const QString& chiave, FinestreShell& finestre);

struct PulsanteBarra {
  int indice;            // index in the Button array
  int sinistra;          // left edge in twips
  const char* suggerimento;
};

// The 20 toolbar buttons, left to right.
std::span<const PulsanteBarra> pulsanti_barra();

// Toolbar click by button index. Programs are started with an argument list,
// never through a shell; a program that cannot be started gives a message.
// "Blocca" always ends with the password window PASS2, after the screen saver
// when RecParametri.blocco_screensaver is 1.0.
void esegui_pulsante(int indice, FinestreShell& finestre);

// The calculator the toolbar starts: "calc.exe" on Windows, the desktop's
// own calculator elsewhere.
QString programma_calcolatrice();

// Popup commands that only open a window: the sheet dialogs (misura_foglio is
// set before "fogliod1") and the notes settings. True when the key is one of
// them. Failures give no message.
bool esegui_comando_popup_finestra(const QString& chiave, FinestreShell& finestre);

// Closes the company's archives "pc", "pr" and "ct" before the company choice,
// reporting each close (positions 106, 107, 108); failures do not stop it.
// Tests may install another procedure; nullptr puts the real one back.
using ChiusuraArchivi = void (*)();
void imposta_chiusura_archivi_azienda(ChiusuraArchivi chiusura);
void chiudi_archivi_azienda();

}  // namespace tarvo
