// The journal check window: reads the whole journal of the year and reports
// every day that does not balance.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tarvo {

class VERPN : public QWidget {
  Q_OBJECT
 public:
  explicit VERPN(QWidget* parent = nullptr);
  // The check ("OK"): messages per unbalanced day, then the window closes.
  void verifica_prima_nota();

 private:
  void crea_controlli();

  QPushButton* command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
};

}  // namespace tarvo
