// TRADOCS: the once-a-year transfer of the previous year's pending quotes,
// order confirmations and supplier orders. Shown modally, only when every
// other window is closed; it closes after "OK" whatever the outcome.
#pragma once

#include <QDialog>

class QCheckBox;

namespace tarvo {

class TRADOCS : public QDialog {
  Q_OBJECT
 public:
  explicit TRADOCS(QWidget* parent = nullptr);

  void command1_click();  // "OK": the transfer, then the window closes

 private:
  void crea_avviso();
  void crea_caselle();
  void crea_pulsanti();

  QCheckBox* Check2_ = nullptr;
  QCheckBox* Check1_ = nullptr;
  QCheckBox* Check4_ = nullptr;
};

}  // namespace tarvo
