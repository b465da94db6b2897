// TROVA: the customer and supplier finder. The search runs when the user
// leaves the search field; a double click on a row opens the card of that
// customer (VISCLI) or supplier (visforn), and the finder stays open.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace tarvo {

class TROVA : public QWidget {
  Q_OBJECT
 public:
  explicit TROVA(QWidget* parent = nullptr);

  QRadioButton* Option1 = nullptr;  // "Cliente"
  QRadioButton* Option2 = nullptr;  // "Fornitore"
  QLineEdit* text1 = nullptr;
  QListWidget* List1 = nullptr;

  void cerca();       // what leaving text1 runs
  void apri_scheda(); // what a double click on List1 runs

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void crea_controlli();
  void collega();
};

}  // namespace tarvo
