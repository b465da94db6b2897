// agg: the update of the opening balances from the previous year's closing
// balances. Shown modally, only when every other window is closed.
#pragma once

#include <QDialog>

namespace tarvo {

class agg : public QDialog {
  Q_OBJECT
 public:
  explicit agg(QWidget* parent = nullptr);
  void command1_click();  // "OK": the update; stays open after a failure
  void Command2_click();  // "&Annulla": closes, nothing written
};

}  // namespace tarvo
