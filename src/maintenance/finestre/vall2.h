// VALL2 "Ricostruzione indici archivi": the index rebuild of the archives of
// the company year, of the company and of the folder. Shown modally, only
// when every other window is closed; it closes itself after a run without
// errors, and stays open on its list after one with errors.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace tarvo {

class VALL2 : public QDialog {
  Q_OBJECT
 public:
  explicit VALL2(QWidget* parent = nullptr);
  void command1_click();  // "OK": the rebuild
  void Command2_click();  // "&Annulla"

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void crea_controlli();
  QListWidget* List1_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* Command2_ = nullptr;
  bool in_corso_ = false;
};

}  // namespace tarvo
