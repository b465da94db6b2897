// The purchase-invoice and supplier-credit-note windows exclude each other:
// while one is open, the menu entry and the toolbar button of the other are
// off. The windows call these on load and when they close; enabling is
// unconditional.
#pragma once

namespace tarvo {

void disabilita_nota_credito_fornitore();  // "sb6" and Button(16) off
void abilita_nota_credito_fornitore();     // "sb6" and Button(16) on
void disabilita_fattura_acquisto();        // "sb3" and Button(14) off
void abilita_fattura_acquisto();           // "sb3" and Button(14) on

}  // namespace tarvo
