// STPC: the chart of accounts print. The order, customers, suppliers and the
// preview are chosen here; "OK" prints and the window stays open so the
// print can be repeated.
#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace tarvo {

class STPC : public QWidget {
  Q_OBJECT
 public:
  explicit STPC(QWidget* parent = nullptr);

  QRadioButton* Option1 = nullptr;  // "Alfabetico"
  QRadioButton* Option2 = nullptr;  // "Per mastro"
  QCheckBox* Check1 = nullptr;      // "Clienti"
  QCheckBox* Check2 = nullptr;      // "Fornitori"
  QCheckBox* Check3 = nullptr;      // "Anteprima di stampa"
  QPushButton* command1 = nullptr;  // "OK"
  QPushButton* Command2 = nullptr;  // "&Annulla"

 private:
  void crea_controlli();
  void collega();
  void stampa();
};

}  // namespace tarvo
