// ANNMAG: the deletion of an article on which no quantity stands. Shown
// modally, only when every other window is closed.
#pragma once

#include <QDialog>

class QLabel;

namespace tarvo {

class CampoArticolo;

class ANNMAG : public QDialog {
  Q_OBJECT
 public:
  explicit ANNMAG(QWidget* parent = nullptr);
  void cerca();           // text1 loses the focus, or a pick-list closed
  void command1_click();  // "&Elimina"

 protected:
  void done(int r) override;

 private:
  CampoArticolo* text1_ = nullptr;
  QLabel* Label2_ = nullptr;
};

}  // namespace tarvo
