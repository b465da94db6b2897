/*
 * Runs the rebuild of the stock totals on the interface thread and keeps the dialog responsive
 * from within its progress callback. Two flags link the buttons to the run: in_corso_ tells that
 * it is under way, and annullata_ carries a request to stop, which the callback passes on by
 * returning false.
 */
#include "warehouse/finestre/ricmag.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "shell/centratura.h"

namespace tarvo {

RICMAG::RICMAG(QWidget* parent) : QDialog(parent) {
  setObjectName("RICMAG");
  setWindowTitle(QStringLiteral("Ricostruzione progressivi del piano dei magazzino"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* Label1 = new QLabel(QStringLiteral("Ricostruzione dei progressivi del magazzino"), this);
  Label1->setObjectName("Label1");
  v->addWidget(Label1);
  ProgressBar1_ = new QProgressBar(this);
  ProgressBar1_->setObjectName("ProgressBar1");
  ProgressBar1_->setValue(0);
  v->addWidget(ProgressBar1_);
  const auto b = riga_pulsanti(this, v, {{"command1", "OK"}, {"Command2", "&Annulla"}});
  command1_ = b[0];
  for (QPushButton* p : b) p->setAutoDefault(false);
  connect(b[0], &QPushButton::clicked, this, &RICMAG::command1_click);
  connect(b[1], &QPushButton::clicked, this, &RICMAG::Command2_click);
  adjustSize();
  centra_finestra(this, 2);
}

void RICMAG::command1_click() {
  // The callback processes events, so a click can arrive while this method is still running; the
  // flag stops a second rebuild from starting inside the first.
  if (in_corso_) return;
  in_corso_ = true;
  command1_->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  risultato_ = ricostruisci_magazzino([this](int64_t fatti, int64_t totale) {
    // The bar counts in int, so both figures are capped at 1073741824. A total of 3000000000 would
    // not fit without the cap.
    ProgressBar1_->setMaximum(int(std::min<int64_t>(totale, 1 << 30)));
    ProgressBar1_->setValue(int(std::min<int64_t>(fatti, 1 << 30)));
    QApplication::processEvents();  // the bar moves and "&Annulla" can be pressed
    return !annullata_;
  });
  QApplication::restoreOverrideCursor();
  in_corso_ = false;
  accept();
}

void RICMAG::Command2_click() { reject(); }

// QDialog sends Esc and the close box here too, so during a run they ask for a stop just as the
// button does, and the dialog stays until command1_click finishes.
void RICMAG::reject() {
  if (in_corso_) {
    annullata_ = true;
    return;
  }
  QDialog::reject();
}

}  // namespace tarvo
