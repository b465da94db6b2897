// APANNO: the opening of the next accounting year. Shown modally, only when
// every other window is closed.
#pragma once

#include <QDialog>

namespace tarvo {

class APANNO : public QDialog {
  Q_OBJECT
 public:
  explicit APANNO(QWidget* parent = nullptr);
  void command1_click();  // "OK": opens the year; stays open after a failure
  void Command2_click();  // "&Annulla": closes, nothing written
};

}  // namespace tarvo
