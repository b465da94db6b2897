// REGCRED: last year's VAT credit, typed and stored on "OK" into slot 13 of
// the VAT balances; the window closes once it is stored.
#pragma once

#include <QWidget>

namespace tarvo {

class CampoImporto;

class REGCRED : public QWidget {
  Q_OBJECT
 public:
  explicit REGCRED(QWidget* parent = nullptr);

  CampoImporto* text1 = nullptr;  // "Importo:"

 private:
  void command1_click();
};

}  // namespace tarvo
