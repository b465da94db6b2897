// DOCSOSP: the suspended documents of one kind; a row shows its document,
// selected rows can be left out of these lists.
#pragma once

#include <QWidget>
#include <map>

class QLabel;
class QListWidget;
class QRadioButton;

namespace tarvo {

class DOCSOSP : public QWidget {
  Q_OBJECT
 public:
  explicit DOCSOSP(QWidget* parent = nullptr);

  void Option1_click(int i);  // a kind: the list filled again
  void command1_click();      // hides the selected rows' documents
  // Shows the selected row's document in VISDOC1.
  void docsosp_visual();
  // The selected row's key handed to PREDOC, which is shown (no control
  // reaches it).
  void docsosp_successivo();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  int opzione() const;
  void riempi();

  std::map<int, QRadioButton*> Option1_;
  QLabel* Label1_ = nullptr;
  QLabel* Label2_ = nullptr;
  QListWidget* List1_ = nullptr;
};

}  // namespace tarvo
