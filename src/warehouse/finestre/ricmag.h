// RICMAG: the rebuild of every article's totals, with its progress bar.
// Shown modally, only when every other window is closed; "&Annulla" during
// the run stops it after the batch being written.
#pragma once

#include <QDialog>

#include "warehouse/ricostruzione.h"

class QProgressBar;
class QPushButton;

namespace tarvo {

class RICMAG : public QDialog {
  Q_OBJECT
 public:
  explicit RICMAG(QWidget* parent = nullptr);
  void command1_click();  // "OK": runs the rebuild, then closes
  void Command2_click();  // "&Annulla": closes, or stops a run
  const RisultatoRicostruzione& risultato() const { return risultato_; }

 protected:
  void reject() override;  // during a run: stops it instead

 private:
  QProgressBar* ProgressBar1_ = nullptr;
  QPushButton* command1_ = nullptr;
  bool in_corso_ = false;
  bool annullata_ = false;
  RisultatoRicostruzione risultato_;
};

}  // namespace tarvo
