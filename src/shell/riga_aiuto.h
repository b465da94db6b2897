// The status panel "XPPanel3" at the foot of the main window: the hint line
// "Label1" with the keyboard hints that code fields with search pick-lists
// write into it, the empty "Label2", the year "Label3", the company
// "Label4" and the separator lines "Line1" to "Line6".
#pragma once

#include <QString>

class QLabel;

namespace tarvo {

class MDIForm1;

// Builds the panel in the main window's status bar; its labels and lines
// take their places whenever the main window is resized.
void crea_riga_aiuto(MDIForm1& principale);

// A label of the panel by name ("Label1" to "Label4"), held from its
// creation, so a control of the same name in another window is never taken
// for it; nullptr without a main window.
QLabel* etichetta_pannello(const QString& nome);

// Sets the hint line to "F5 ricerca facilitata".
void mostra_aiuto_f5();
// Sets the hint line to "F5 F6 F7 ricerca facilitata".
void mostra_aiuto_f5_f6_f7();
// Empties the hint line.
void azzera_riga_aiuto();
// The current hint (empty without a main window).
QString testo_riga_aiuto();

}  // namespace tarvo
