// BIL ("Stampa Bilancio"): the balance sheet from the chart of accounts or
// from the journal between two dates, printed or loaded into the spreadsheet.
#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace tarvo {

class CampoData;

class BIL : public QWidget {
  Q_OBJECT
 public:
  explicit BIL(QWidget* parent = nullptr);

  void command1_click();  // "OK"

 private:
  void crea_controlli();
  void collega();
  bool controlla();

  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  CampoData* text1 = nullptr;
  CampoData* Text2 = nullptr;
  CampoData* text3 = nullptr;
  QCheckBox* Check3 = nullptr;
  QCheckBox* Check4 = nullptr;
  QLineEdit* text10 = nullptr;
  QCheckBox* Check5 = nullptr;
  QCheckBox* Check2 = nullptr;
  QCheckBox* Check30 = nullptr;
};

}  // namespace tarvo
