// The small windows of the shell that carry no data of the books: the
// start-up picture, the about window, the advertising pages of the "?" menu
// and the window advertising the next version shown after the company choice.
#pragma once

class QWidget;

namespace tarvo {

// Shows the start-up picture (modeless, centred) and paints it at once.
void mostra_splash();
// Unloads the start-up picture; nothing when it is already gone (a key
// press on it closes it early).
void chiudi_splash();
// True while the start-up picture is shown.
bool splash_visibile();

// After the company choice: shows INFO5 modally when "sugg6.dat" is missing
// from the data folder, without waiting when its first item is not "n", not
// at all for "n".
void mostra_suggerimenti(QWidget* parent = nullptr);

// The advertising pages INFO1 and INFO3, modeless, single instance each.
QWidget* mostra_info1();
QWidget* mostra_info3();
// New instances of the two pages, for the window registry.
QWidget* crea_info1();
QWidget* crea_info3();

// Registers the windows of the parameters, the counters, the about box and
// the advertising pages with the main window's window registry (menu keys
// "v8" Parges, "c7" PROGRES, "z1" ABOUT, "z1a" INFO1, "z1c" INFO3).
void registra_finestre_parametri();

}  // namespace tarvo
