// The toolbar "Picture5" of the main window: 20 picture buttons, each named
// "Button(i)" after its index, handed to the toolbar actions on click.
#pragma once

class QAbstractButton;

namespace tarvo {

class MDIForm1;

void crea_barra_pulsanti(MDIForm1& principale);

// The button with the given index, or nullptr (indices 10, 12, 17, 18 and
// anything past 23 do not exist).
QAbstractButton* pulsante_barra(int indice);

}  // namespace tarvo
