// BACK2 "Ripristino archivi": the restore of a backup zip into the data
// folder or into another folder. Shown modally, only when every other window
// is closed; it closes itself after a restore, done or not.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace tarvo {

class BACK2 : public QDialog {
  Q_OBJECT
 public:
  explicit BACK2(QWidget* parent = nullptr);
  void Command1_click();  // "&Sfoglia": the zip file
  void Option_click();    // Option1 / Option2: Text2 disabled / enabled
  void Command4_click();  // "S&foglia": the folder choice SCANN2
  void command2_click();  // "OK": the restore
  void Command3_click();  // "&Annulla"

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void crea_controlli();
  QLineEdit* text1_ = nullptr;
  QRadioButton* Option1_ = nullptr;
  QRadioButton* Option2_ = nullptr;
  QLineEdit* Text2_ = nullptr;
  QCheckBox* Check1_ = nullptr;
  QProgressBar* ProgressBar1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QPushButton* Command3_ = nullptr;
  bool in_corso_ = false;
};

}  // namespace tarvo
