/*
 * Runs the rebuilding of the archive indexes from the OK click and lists its messages as they
 * arrive. The work blocks the click, so the message callback pumps events to keep the list
 * painted, while in_corso_ and the disabled buttons hold off a second start, a cancel or a close.
 * The window closes itself only when no errors were counted.
 */
#include "maintenance/finestre/vall2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "maintenance/indici_archivi.h"
#include "shell/centratura.h"

namespace tarvo {

VALL2::VALL2(QWidget* parent) : QDialog(parent) {
  setObjectName("VALL2");
  setWindowTitle(QStringLiteral("Ricostruzione indici archivi"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  adjustSize();
  centra_finestra(this, 2);
}

void VALL2::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  List1_ = new QListWidget(this);
  List1_->setObjectName("List1");
  List1_->setFont(QFont(QStringLiteral("Courier New"), 9));
  List1_->setMinimumSize(560, 300);
  v->addWidget(List1_);
  auto* Label2 = new QLabel(
      QStringLiteral("Questa operazione deve essere effettuata solo se si sono riscontrati problemi negli archivi"), this);
  Label2->setObjectName("Label2");
  Label2->setWordWrap(true);
  v->addWidget(Label2);
  const auto b = riga_pulsanti(this, v, {{"command1", "OK"}, {"Command2", "&Annulla"}});
  command1_ = b[0];
  Command2_ = b[1];
  connect(command1_, &QPushButton::clicked, this, &VALL2::command1_click);
  connect(Command2_, &QPushButton::clicked, this, &VALL2::Command2_click);
}

void VALL2::command1_click() {
  if (in_corso_) return;
  in_corso_ = true;
  command1_->setEnabled(false);
  Command2_->setEnabled(false);
  // A second try after errors starts with an empty list, so the messages shown belong to one run.
  List1_->clear();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const RisultatoIndici r = ricostruisci_indici_archivi([this](const QString& riga) {
    List1_->addItem(riga);
    // Paints the new line at once; clicks and keys wait until the rebuilding has returned.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  QApplication::restoreOverrideCursor();
  // Reset before accept(), because closeEvent ignores a close while it is set.
  in_corso_ = false;
  command1_->setEnabled(true);
  Command2_->setEnabled(true);
  // With even one error the window stays open, so the messages can be read and OK pressed again.
  if (r.errori == 0) accept();
}

void VALL2::Command2_click() {
  if (!in_corso_) reject();
}

void VALL2::closeEvent(QCloseEvent* e) {
  if (in_corso_) e->ignore();
  else QDialog::closeEvent(e);
}

}  // namespace tarvo
