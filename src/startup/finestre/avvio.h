// The start-up of the program on its main window: data folder, global
// archives, parameters, printer fonts, update check, company choice; and the
// main window's close request turned into the exit request.
#pragma once

#include <QString>

class QWidget;

namespace tarvo {

class MDIForm1;

// Loads Qt's own Italian texts (standard dialogs, their buttons, the edit
// menus of Qt's fields) into the application; false when the translation
// files are not installed, and Qt's English texts stay.
bool carica_traduzioni_qt();

// Installs the exit request on the toolbar and on the main window's close
// request.
void installa_uscita(MDIForm1& principale);

// The start-up sequence of the main window's load. Returns false when the
// program cannot go on (the company list could not be opened); the company
// choice and the password windows end the program themselves.
bool avvia_programma(MDIForm1& principale, const QString& cartella_programma);

// The exit request of the running program: ends the process when the user
// goes ahead, returns when the program stays open.
void esci_dal_programma(MDIForm1& principale);

// The visible windows of the program, the main window included: those of
// the window registry and any other window shown (the tips window).
int conta_finestre_visibili(MDIForm1& principale);

}  // namespace tarvo
