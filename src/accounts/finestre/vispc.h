// VISPC: one account of the chart at a time, its four stored balances and
// its place in the chart. Changes nothing.
#pragma once

#include <QWidget>

class QLabel;

namespace tarvo {

class CampoConto;

class VISPC : public QWidget {
  Q_OBJECT
 public:
  explicit VISPC(QWidget* parent = nullptr);
  void cerca();  // the look-up of the name in text1

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void crea_campo();
  void crea_valori();
  QLabel* valore(const char* nome);

  CampoConto* text1_ = nullptr;
  QLabel* Label15_ = nullptr;
  QLabel* Label16_ = nullptr;
  QLabel* Label17_ = nullptr;
  QLabel* Label18_ = nullptr;
  QLabel* Label4_ = nullptr;
  QLabel* Label2_ = nullptr;
  QLabel* Label3_ = nullptr;
};

}  // namespace tarvo
