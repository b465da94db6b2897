#include "shell/mdiform1.h"

#include <QMdiArea>

namespace tarvo {

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName("MDIForm1");
  setWindowTitle("Tarvo 7 Cont. Dumeria PMI");
  crea_area();
  resize(1024, 700);
}

void MDIForm1::crea_area() {
  area_ = new QMdiArea(this);
  area_->setObjectName("area");
  setCentralWidget(area_);
}

}  // namespace tarvo
