// The main window: an MDI frame that lives from start to end of the program.
#pragma once

#include <QMainWindow>
#include <memory>

class QMdiArea;

namespace tarvo {

class RegistroFinestre;

class MDIForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit MDIForm1(QWidget* parent = nullptr);
  ~MDIForm1() override;
  QMdiArea* area() const { return area_; }
  // The windows of the program, shown through the main window.
  RegistroFinestre& finestre() { return *finestre_; }
  // The main window while it exists, else nullptr.
  static MDIForm1* principale();

 private:
  void crea_area();
  void crea_comandi();
  QMdiArea* area_ = nullptr;
  std::unique_ptr<RegistroFinestre> finestre_;
};

}  // namespace tarvo
