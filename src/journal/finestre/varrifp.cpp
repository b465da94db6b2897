/*
 * The window lists the journal lines of one account and regroups or clears the references of the
 * selected ones. A search asked for by the name field runs elenca, which resolves the name to an
 * account code and stores every line's key in its list item. The two change buttons collect the
 * keys of the selected rows, pass them to cambia_partite and list the account again, so the rows
 * shown come from a fresh read.
 */
#include "journal/finestre/varrifp.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/campo_conto.h"
#include "core/base/interazione.h"
#include "core/base/testo.h"
#include "duedates/finestre/campi.h"
#include "journal/finestre/controlli_giornale.h"
#include "journal/partite.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"

namespace tarvo {

VARRIFP::VARRIFP(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("VARRIFP"));
  setWindowTitle(QStringLiteral("Variazione riferimento partita"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  collega();
  centra_finestra(this, 8);
}

void VARRIFP::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  auto* nome = new QHBoxLayout;
  Label1 = new QLabel(QStringLiteral("Cliente/Fornitore"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Text1 = new CampoConto(varianti::clienti_e_fornitori(), {.f9 = true}, this);
  Text1->setObjectName(QStringLiteral("Text1"));
  nome->addWidget(Label1);
  nome->addWidget(Text1);
  v->addLayout(nome);
  Label2 = new QLabel(
      QStringLiteral(" N.doc. Data doc.   Descrizione movimento                        Dare         Avere"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  // The heading is a single string whose columns are set with blanks, so it needs the same font as
  // the list below to stand over the rows' columns.
  Label2->setFont(carattere_elenco());
  Label2->setTextFormat(Qt::PlainText);
  v->addWidget(Label2);
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  List1->setFont(carattere_elenco());
  // Several rows can be selected with Ctrl or Shift, as grouping needs more than one line.
  List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  v->addWidget(List1);
  auto* bottoni = new QHBoxLayout;
  command1 = new QPushButton(QStringLiteral("&Raggruppa"), this);
  command1->setObjectName(QStringLiteral("command1"));
  Command3 = new QPushButton(QStringLiteral("&Elimina"), this);
  Command3->setObjectName(QStringLiteral("Command3"));
  Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  bottoni->addWidget(command1);
  bottoni->addWidget(Command3);
  bottoni->addWidget(Command2);
  v->addLayout(bottoni);
  installa_tasti_finestra(this, false);
}

void VARRIFP::collega() {
  Text1->installEventFilter(this);
  connect(Text1, &CampoConto::ricerca_richiesta, this, &VARRIFP::elenca);
  connect(command1, &QPushButton::clicked, this, &VARRIFP::raggruppa);
  connect(Command3, &QPushButton::clicked, this, &VARRIFP::elimina);
  connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

// Entering the name field empties the list (leaving it lists again);
// another window or a popup taking the focus for a while is no entering.
bool VARRIFP::eventFilter(QObject* o, QEvent* e) {
  if (o == Text1 && e->type() == QEvent::FocusIn) {
    const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
    // The rows belong to the name that was searched; once the user goes back to edit it, they
    // could no longer match what the field says. Coming back from another window leaves name, rows
    // and selection untouched.
    if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) List1->clear();
  }
  return QWidget::eventFilter(o, e);
}

void VARRIFP::elenca() {
  // Clearing comes before every early return, so an empty or unknown name leaves an empty list and
  // not the rows of the previous account.
  List1->clear();
  if (Text1->text().isEmpty()) return;
  QString codice;
  const Ricerca conto = conto_per_partite(Text1->text(), codice);
  if (!conto.trovato()) {
    if (conto.assente()) messaggi().beep();  // a failed read was told with its own beep
    rimetti_focus(Text1);
    return;
  }
  // Override cursors are stacked, so this needs its restore below; a return added in between would
  // leave the wait cursor on for the whole application.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (const RigaPartita& r : elenca_partite(codice)) {
    auto* item = new QListWidgetItem(dimezza_e(testo_riga_partita(r)));
    // The key travels with the item, apart from the text shown; chiavi_scelte reads it back from
    // the same role.
    item->setData(Qt::UserRole, r.chiave);
    List1->addItem(item);
  }
  QApplication::restoreOverrideCursor();
}

// Walks the rows from top to bottom, so the keys come in list order whatever the order of the
// clicks: with row 5 clicked before row 2, the key of row 2 is first. This order matters for
// grouping, where the first key is the one the others take.
std::vector<QString> VARRIFP::chiavi_scelte() const {
  std::vector<QString> chiavi;
  for (int i = 0; i < List1->count(); ++i)
    if (List1->item(i)->isSelected()) chiavi.push_back(List1->item(i)->data(Qt::UserRole).toString());
  return chiavi;
}

void VARRIFP::raggruppa() {
  // With no current row, as in an empty list, the click does nothing.
  if (!List1->currentItem()) return;
  (void)cambia_partite(chiavi_scelte(), false);  // a failure is told there and changes nothing
  // Runs after a failure as well; the new items carry the keys as they are now stored, and the old
  // selection is gone.
  elenca();
}

void VARRIFP::elimina() {
  if (!List1->currentItem()) return;
  // Any answer other than 6 returns before the change, with the list and its selection kept.
  if (mostra_messaggio(QStringLiteral("Eliminare le partite selezionate  ?"), 292, QString()) != 6) return;
  (void)cambia_partite(chiavi_scelte(), true);  // a failure is told there and changes nothing
  elenca();
}

}  // namespace tarvo
