/*
 * Builds a window that looks up customers or suppliers by typed text and opens the card of the row
 * chosen. The event filter on text1 drives it: entering the field empties List1, leaving it runs
 * cerca, which appends the rows trova_conti gives for the kind checked in Option1 or Option2. A
 * double click goes to apri_scheda, which puts the name in the global testo_appoggio before the
 * card's window is opened. Rows are read back under the radio button checked at that moment, so
 * changing the kind has to empty the list.
 */
#include "accounts/finestre/trova.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "accounts/finestre/ricerca.h"
#include "accounts/trova_conti.h"
#include "core/base/globali.h"
#include "shell/centratura.h"
#include "shell/mdiform1.h"
#include "shell/menu_popup.h"
#include "shell/registro_finestre.h"

namespace tarvo {

TROVA::TROVA(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("TROVA");
  setWindowTitle(QStringLiteral("Ricerca cliente/fornitore"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  collega();
  resize(666, 310);
  centra_finestra(this, 8);
}

void TROVA::crea_controlli() {
  Option1 = new QRadioButton(QStringLiteral("Cliente"), this);
  Option1->setObjectName("Option1");
  Option1->setChecked(true);
  // Both buttons share this parent, so Qt keeps them exclusive; the code tests Option1 alone and
  // takes unchecked as supplier.
  Option2 = new QRadioButton(QStringLiteral("Fornitore"), this);
  Option2->setObjectName("Option2");
  auto* Label1 = new QLabel(QStringLiteral("Trova"), this);
  Label1->setObjectName("Label1");
  text1 = new QLineEdit(this);
  text1->setObjectName("text1");
  // Lets right-button presses reach the field as mouse events, where eventFilter answers them with
  // mostra_menu_campo instead of the line edit's own menu.
  text1->setContextMenuPolicy(Qt::PreventContextMenu);
  auto* Label2 = new QLabel(
      QStringLiteral("Ragione sociale                Indirizzo                      Città"), this);
  Label2->setObjectName("Label2");
  QFont intestazione(QStringLiteral("Courier New"));
  // The headings are set apart by blanks, so a fixed-pitch face is asked for even where Courier
  // New is not installed.
  intestazione.setStyleHint(QFont::TypeWriter);
  intestazione.setPointSizeF(9);
  Label2->setFont(intestazione);
  // Rows hold every "&" doubled; the list shows it once.
  List1 = crea_lista_nomi(this, "List1");
  QFont righe = intestazione;
  righe.setPointSizeF(9.75);
  List1->setFont(righe);

  auto* g = new QGridLayout(this);
  g->addWidget(Option1, 0, 0);
  g->addWidget(Label1, 0, 1);
  g->addWidget(Option2, 1, 0);
  g->addWidget(text1, 1, 1);
  g->addWidget(Label2, 2, 0, 1, 3);
  g->addWidget(List1, 3, 0, 1, 3);
  g->setColumnStretch(2, 1);
}

void TROVA::collega() {
  text1->installEventFilter(this);
  connect(Option1, &QRadioButton::clicked, List1, &QListWidget::clear);
  connect(Option2, &QRadioButton::clicked, List1, &QListWidget::clear);
  connect(List1, &QListWidget::itemDoubleClicked, this, &TROVA::apri_scheda);
}

void TROVA::cerca() {
  if (text1->text().isEmpty()) return;
  List1->setUpdatesEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // addItems appends, so cerca counts on text1's focus-in having emptied the list; run twice
  // without that, it would show the rows twice.
  List1->addItems(trova_conti(Option1->isChecked() ? QStringLiteral("c") : QStringLiteral("f"), text1->text()));
  QApplication::restoreOverrideCursor();
  List1->setUpdatesEnabled(true);
}

void TROVA::apri_scheda() {
  QListWidgetItem* riga = List1->currentItem();
  // A row can stay current after it is deselected; only one still selected opens a card.
  if (!riga || !riga->isSelected()) return;
  const QString nome = nome_da_riga_trova(riga->text());
  if (nome.isEmpty()) return;
  testo_appoggio = nome;
  MDIForm1* principale = MDIForm1::principale();
  if (!principale) return;
  const QString scheda = Option1->isChecked() ? QStringLiteral("VISCLI") : QStringLiteral("visforn");
  // The card reads testo_appoggio when it loads: one already open is closed
  // first, so it loads again on this name.
  // A closed window goes at once, so the show below builds a new one.
  if (QWidget* aperta = principale->finestre().caricata(scheda))
    if (aperta->close()) delete aperta;
  apri_finestra(principale->finestre(), scheda, false);
}

bool TROVA::eventFilter(QObject* o, QEvent* e) {
  if (o == text1) {
    // Another window or a popup taking the focus for a while is no entering
    // or leaving of the field: the list stays as it is.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
      const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
      if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return QWidget::eventFilter(o, e);
    }
    switch (e->type()) {
      case QEvent::FocusIn:
        List1->clear();
        break;
      case QEvent::FocusOut:
        cerca();
        break;
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
          mostra_menu_campo();
          return true;
        }
        break;
      case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(e);
        // The keypad's period types a comma here; returning true keeps the period from being typed
        // as well, and the main keyboard's period is left alone.
        if (ke->key() == Qt::Key_Period && (ke->modifiers() & Qt::KeypadModifier)) {
          text1->insert(QStringLiteral(","));
          return true;
        }
        if (ke->key() == Qt::Key_Escape) {
          close();
          return true;
        }
        break;
      }
      default:
        break;
    }
  }
  return QWidget::eventFilter(o, e);
}

void TROVA::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace tarvo
