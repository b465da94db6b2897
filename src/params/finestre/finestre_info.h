// The small windows that carry no data of the books: the advertising pages
// of the "?" menu and the tips window shown after the company choice.
#pragma once

class QWidget;

namespace tarvo {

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

}  // namespace tarvo
