// copiapc "Copia archivi": the chart of accounts (with customers and
// suppliers on request) and the articles of the company year in use copied
// into one year of another company. Modeless; it closes after the copy and
// after the refusal of a target year with accounts of its own.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace tarvo {

class copiapc : public QDialog {
  Q_OBJECT
 public:
  explicit copiapc(QWidget* parent = nullptr);
  void Combo1_click();    // a company chosen: its years into Combo2
  void Check4_click();    // Check1 and Check2 follow the chart's box
  void command1_click();  // "OK": the copy
  void Command2_click();  // "&Annulla"

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void crea_controlli();
  QComboBox* Combo1_ = nullptr;
  QComboBox* Combo2_ = nullptr;
  QCheckBox* Check4_ = nullptr;
  QCheckBox* Check1_ = nullptr;
  QCheckBox* Check2_ = nullptr;
  QCheckBox* Check9_ = nullptr;
};

}  // namespace tarvo
