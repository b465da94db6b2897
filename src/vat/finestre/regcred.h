// REGCRED: last year's VAT credit, typed and stored on "OK" into slot 13 of
// the VAT balances; the window closes once it is stored.
#pragma once

#include <QWidget>

namespace tarvo {

class CampoImporto;

// A VAT balance field: eight integer digits and two decimals, with or
// without the thousands points, and a minus for a debit.
CampoImporto* campo_saldo_iva(QWidget* parent, const QString& nome);

class REGCRED : public QWidget {
  Q_OBJECT
 public:
  explicit REGCRED(QWidget* parent = nullptr);

  CampoImporto* text1 = nullptr;  // "Importo:"

 private:
  void command1_click();
};

}  // namespace tarvo
