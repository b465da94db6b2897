// The main window: an MDI frame that lives from start to end of the program.
#pragma once

#include <QMainWindow>

class QMdiArea;

namespace tarvo {

class MDIForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit MDIForm1(QWidget* parent = nullptr);
  QMdiArea* area() const { return area_; }

 private:
  void crea_area();
  QMdiArea* area_ = nullptr;
};

}  // namespace tarvo
