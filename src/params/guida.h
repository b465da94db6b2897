// The on-line help opened from the about window, and the program update.
#pragma once

#include <QString>

namespace tarvo {

// The HTML help beside the program: cartella_programma & "/tarvo.html".
QString file_guida(const QString& cartella_programma);

// Opens the HTML help with the desktop's handler when the file exists.
// False, and nothing started, when it is missing, could not be checked or
// could not be opened.
bool apri_guida(const QString& cartella_programma);

// The update check of the about window: there is no update service, so it
// tells the user that no update is available (style 64).
inline constexpr const char* MSG_NESSUN_AGGIORNAMENTO =
    "Non sono disponibili aggiornamenti del programma.";
void controlla_aggiornamenti();

}  // namespace tarvo
