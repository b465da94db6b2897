/*
 * Builds the fixed toolbar from the button table and finds a button again by its index. The index
 * ties everything together: it picks the icon, forms the object name the lookup uses, and is what
 * a click passes on with the main window's registry.
 */
#include "shell/barra_pulsanti.h"

#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"

namespace tarvo {
namespace {

// Maps a button index to one of the style's stock icons. An index without a case, such as 20, gets
// the default icon, so a new table row still shows a picture.
QStyle::StandardPixmap immagine(int indice) {
  switch (indice) {
    case 0: return QStyle::SP_DialogCloseButton;
    case 1: return QStyle::SP_TitleBarNormalButton;
    case 2: return QStyle::SP_ComputerIcon;
    case 3: return QStyle::SP_FileDialogDetailedView;
    case 5: return QStyle::SP_FileDialogInfoView;
    case 6: return QStyle::SP_FileDialogContentsView;
    case 7: return QStyle::SP_FileDialogListView;
    case 8: return QStyle::SP_DirIcon;
    case 21: return QStyle::SP_DriveHDIcon;
    case 4: return QStyle::SP_FileIcon;
    case 9: return QStyle::SP_BrowserStop;
    case 11: return QStyle::SP_FileDialogNewFolder;
    case 13: return QStyle::SP_ArrowUp;
    case 14: return QStyle::SP_ArrowDown;
    case 15: return QStyle::SP_ArrowLeft;
    case 16: return QStyle::SP_ArrowRight;
    case 19: return QStyle::SP_DialogApplyButton;
    case 22: return QStyle::SP_MediaSeekForward;
    case 23: return QStyle::SP_MediaSeekBackward;
    default: return QStyle::SP_FileDialogToParent;
  }
}

}  // namespace

void crea_barra_pulsanti(MDIForm1& principale) {
  auto* barra = new QToolBar(&principale);
  barra->setObjectName("Picture5");
  barra->setMovable(false);
  barra->setFloatable(false);
  // The main window's context menu lists this action to show or hide the bar; invisible there, it
  // leaves the user no way to hide it.
  barra->toggleViewAction()->setVisible(false);
  principale.addToolBar(Qt::TopToolBarArea, barra);
  for (const PulsanteBarra& p : pulsanti_barra()) {
    auto* b = new QToolButton(barra);
    b->setObjectName(QStringLiteral("Button(%1)").arg(p.indice));
    b->setToolTip(QString::fromUtf8(p.suggerimento));
    b->setIcon(principale.style()->standardIcon(immagine(p.indice)));
    b->setAutoRaise(true);
    // Copied out of the row so that the handler owns its index and does not depend on the loop's
    // reference.
    const int indice = p.indice;
    QObject::connect(b, &QToolButton::clicked, &principale,
                     [&principale, indice] { esegui_pulsante(indice, principale.finestre()); });
    barra->addWidget(b);
  }
}

QAbstractButton* pulsante_barra(int indice) {
  MDIForm1* principale = MDIForm1::principale();
  if (!principale) return nullptr;
  // The search is recursive, since the buttons are children of the toolbar and not of the window
  // itself. The name must match the one given at creation.
  return principale->findChild<QAbstractButton*>(QStringLiteral("Button(%1)").arg(indice));
}

}  // namespace tarvo
