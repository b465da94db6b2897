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

// The about window, modal.
void mostra_about(QWidget* parent = nullptr);

// The advertising pages INFO1 and INFO3, modeless, single instance each.
QWidget* mostra_info1();
QWidget* mostra_info3();

}  // namespace tarvo
