/*
 * Starts the rebuild of the account totals and shows how far it has come. ricostruisci_progressivi
 * does the work and calls back with the steps done and those foreseen, which move the bar.
 */
#include "yearend/finestre/rico.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "accounts/finestre/comuni.h"
#include "shell/centratura.h"
#include "yearend/ricostruzione_progressivi.h"

namespace tarvo {

RICO::RICO(QWidget* parent) : QDialog(parent) {
  setObjectName("RICO");
  setWindowTitle(QStringLiteral("Ricostruzione progressivi"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* Label1 = new QLabel(QStringLiteral("Ricostruzione dei progressivi del piano dei conti"), this);
  Label1->setObjectName("Label1");
  v->addWidget(Label1);
  ProgressBar1_ = new QProgressBar(this);
  ProgressBar1_->setObjectName("ProgressBar1");
  ProgressBar1_->setValue(0);
  v->addWidget(ProgressBar1_);
  const auto b = riga_pulsanti(this, v, {{"command1", "OK"}, {"Command2", "&Annulla"}});
  connect(b[0], &QPushButton::clicked, this, &RICO::command1_click);
  connect(b[1], &QPushButton::clicked, this, &RICO::Command2_click);
  adjustSize();
  centra_finestra(this, 2);
}

void RICO::command1_click() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const RisultatoRicostruzioneConti r = ricostruisci_progressivi([this](int64_t fatte, int64_t previste) {
    // The number foreseen may prove too low: with 100 foreseen and 120 done the maximum becomes
    // 120. It is set before the value because QProgressBar ignores a value out of its range.
    const int64_t massimo = std::max<int64_t>(previste, fatte);
    // A maximum of 0 would turn the bar into a busy indicator, so it is not set. The counts are 64
    // bits wide and the bar takes an int, hence the cap.
    if (massimo > 0) ProgressBar1_->setMaximum(int(std::min<int64_t>(massimo, 1 << 30)));
    ProgressBar1_->setValue(int(std::min<int64_t>(fatte, 1 << 30)));
  });
  QApplication::restoreOverrideCursor();
  if (r.riuscita) accept();
}

void RICO::Command2_click() { reject(); }

}  // namespace tarvo
