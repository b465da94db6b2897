/*
 * Turns the menu table into the main window's menus, and finds an entry again by its band and key.
 * Both halves rest on object names: the builder stamps each menu and action with its table key,
 * and the lookup searches the live bar for those names, so no separate index is kept.
 */
#include "shell/barra_menu.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>

#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "shell_logic/tabella_menu.h"

namespace tarvo {

void crea_barra_menu(MDIForm1& principale) {
  QMenuBar* barra = principale.menuBar();
  barra->setObjectName("Menu1");
  QHash<QString, QMenu*> bande;
  // Creates a menu the first time its key turns up, as a band or as a submenu entry, and returns
  // that same menu afterwards, so the table may name a submenu before or after its own band.
  auto banda = [&](const char* chiave) -> QMenu* {
    QMenu*& m = bande[QString::fromUtf8(chiave)];
    if (!m) {
      m = new QMenu(barra);
      m->setObjectName(QString::fromUtf8(chiave));
    }
    return m;
  };
  for (const BandaMenu& b : bande_menu()) {
    QMenu* menu = banda(b.chiave);
    // A band without a caption is filled here but not put on the bar; a submenu entry with its key
    // gives it title and place.
    if (b.didascalia) {
      menu->setTitle(QString::fromUtf8(b.didascalia));
      barra->addMenu(menu);
    }
    for (const VoceMenu& v : b.voci) {
      switch (v.tipo) {
        case TipoVoce::Separatore:
          menu->addSeparator();
          break;
        case TipoVoce::Sottomenu: {
          QMenu* sotto = banda(v.chiave);
          sotto->setTitle(QString::fromUtf8(v.didascalia));
          menu->addMenu(sotto);
          break;
        }
        case TipoVoce::Comando: {
          const QString chiave = QString::fromUtf8(v.chiave);
          auto* azione = new QAction(QString::fromUtf8(v.didascalia), menu);
          azione->setObjectName(chiave);
          azione->setMenuRole(QAction::NoRole);
          // The key is captured by value because the local string ends with this pass of the loop.
          QObject::connect(azione, &QAction::triggered, &principale,
                           [&principale, chiave] { esegui_voce_menu(chiave, principale.finestre()); });
          menu->addAction(azione);
          break;
        }
      }
    }
  }
}

QAction* trova_voce_menu(const QString& banda, const QString& chiave) {
  MDIForm1* principale = MDIForm1::principale();
  if (!principale) return nullptr;
  auto* menu = principale->menuBar()->findChild<QMenu*>(banda);
  // Submenus are children of the bar, not of the menu that shows them, so the direct search stays
  // within this band's own actions.
  return menu ? menu->findChild<QAction*>(chiave, Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace tarvo
