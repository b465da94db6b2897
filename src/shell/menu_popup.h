// The right-button menus of every window, held by the main window: built once
// from the popup table, shown at the mouse pointer, and one handler for every
// command chosen in them.
#pragma once

#include <QString>
#include <functional>

class QMenu;
class QWidget;

namespace tarvo {

class MDIForm1;

// Builds "PopMenu1", "PopMenu2", "PopMenu3" and "PopMenu7" inside the popup
// control "XPPop1" of the main window.
void crea_menu_popup(MDIForm1& principale);

// The popup menu called nome, or nullptr.
QMenu* trova_menu_popup(const QString& nome);

// Show their menu at the mouse pointer, after giving the focus back to the
// control that has it; return at once, the command chosen runs later.
void mostra_menu_campo();    // "PopMenu1": edit fields
void mostra_menu_grafico();  // "PopMenu2": the article chart
void mostra_menu_foglio();   // "PopMenu3": the spreadsheet
void mostra_menu_note();     // "PopMenu7": the notes editors

// Right button on any edit field of `finestra`: the main window's edit menu.
void menu_campo_su_campi(QWidget* finestra);

// Runs the popup command with the given key: the edit commands act on the
// control that has the focus (a read-only control gives its text but is not
// changed; a password field never puts its text on the clipboard); the sheet
// dialogs and the notes settings open their window; the other commands run
// what their window registered; anything else is ignored. No failure is ever
// reported.
void esegui_comando_popup(const QString& chiave);

// The spreadsheet and notes windows register here the commands that act on
// their own controls ("pop3a", "pop7e"...).
void registra_comando_popup(const QString& chiave, std::function<void()> comando);

}  // namespace tarvo
