/*
 * Switches a menu entry and its matching toolbar button on or off together, so that both ways to
 * open a window agree.
 */
#include "shell/commutazioni.h"

#include <QAbstractButton>
#include <QAction>

#include "shell/barra_menu.h"
#include "shell/barra_pulsanti.h"

namespace tarvo {
namespace {

// Each half is looked up on every call and skipped when not found, as before the main window
// exists.
void commuta(const char* voce, int pulsante, bool attivo) {
  if (QAction* a = trova_voce_menu(QStringLiteral("mbs1"), QString::fromLatin1(voce))) a->setEnabled(attivo);
  if (QAbstractButton* b = pulsante_barra(pulsante)) b->setEnabled(attivo);
}

}  // namespace

void disabilita_nota_credito_fornitore() { commuta("sb6", 16, false); }
void abilita_nota_credito_fornitore() { commuta("sb6", 16, true); }
void disabilita_fattura_acquisto() { commuta("sb3", 14, false); }
void abilita_fattura_acquisto() { commuta("sb3", 14, true); }

}  // namespace tarvo
