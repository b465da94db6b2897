// The menu bar "Menu1" of the main window, built from the menu table; a click
// on an entry hands its key to the menu dispatcher.
#pragma once

#include <QString>

class QAction;

namespace tarvo {

class MDIForm1;

// Builds the bar: the 12 menus, their submenus, separators and access letters.
// Every menu and action carries its key as objectName.
void crea_barra_menu(MDIForm1& principale);

// The entry with key chiave of the band banda ("mbs1", "sb6"), or nullptr.
QAction* trova_voce_menu(const QString& banda, const QString& chiave);

}  // namespace tarvo
