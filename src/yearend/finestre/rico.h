// RICO: the rebuild of the running totals of the chart of accounts from the
// journal, with its progress bar. Shown modally, only when every other
// window is closed.
#pragma once

#include <QDialog>

class QProgressBar;

namespace tarvo {

class RICO : public QDialog {
  Q_OBJECT
 public:
  explicit RICO(QWidget* parent = nullptr);
  void command1_click();  // "OK": the rebuild, then closes (stays open after a failure)
  void Command2_click();  // "&Annulla": closes

 private:
  QProgressBar* ProgressBar1_ = nullptr;
};

}  // namespace tarvo
