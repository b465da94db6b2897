// NUMERAZ: heading and numbering of blank sheets for the books. "OK" checks
// the numbers and prints straight to the printer; the window stays open with
// its fields for the next block of numbers.
#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace tarvo {

class NUMERAZ : public QWidget {
  Q_OBJECT
 public:
  explicit NUMERAZ(QWidget* parent = nullptr);

  // text1, Text2, text3, text4 (heading lines), text10, text11 (first and
  // last number), text20 (column), text21 (empty lines before line 1).
  QLineEdit* campo[8] = {};
  QCheckBox* Check1 = nullptr;

 private:
  void command1_click();
};

}  // namespace tarvo
