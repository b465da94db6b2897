// The hint line "Label1" at the foot of the main window, and the keyboard
// hints that code fields with search pick-lists write into it.
#pragma once

#include <QString>

namespace tarvo {

class MDIForm1;

void crea_riga_aiuto(MDIForm1& principale);

// Sets the hint line to "F5 ricerca facilitata".
void mostra_aiuto_f5();
// Sets the hint line to "F5 F6 F7 ricerca facilitata".
void mostra_aiuto_f5_f6_f7();
// Empties the hint line.
void azzera_riga_aiuto();
// The current hint (empty without a main window).
QString testo_riga_aiuto();

}  // namespace tarvo
