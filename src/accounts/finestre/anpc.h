// anpc: the deletion of one account of the chart. Shown modally, only when
// every other window is closed.
#pragma once

#include <QDialog>

namespace tarvo {

class CampoConto;

class anpc : public QDialog {
  Q_OBJECT
 public:
  explicit anpc(QWidget* parent = nullptr);

  void command1_click();  // "&Elimina"
  void command2_click();  // "&Annulla"
  void dopo_lista();      // the name chosen with F5
  void uscita_campo();    // text1 loses the focus

 protected:
  void closeEvent(QCloseEvent* e) override;
  void done(int r) override;

 private:
  void rimetti_fuoco();

  CampoConto* text1_ = nullptr;
};

}  // namespace tarvo
