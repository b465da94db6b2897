// MCIF5, "Registraz. incasso fattura con Iva ad esigibilità differita": the
// deferred-VAT invoices not yet collected, one of which the user collects
// into a sub-account on a registration date. The window stays open for the
// next collection.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvo {

class CampoData;

class MCIF5 : public QWidget {
  Q_OBJECT
 public:
  explicit MCIF5(QWidget* parent = nullptr);

  void carica_elenco();
  bool text1_uscita();
  bool text7_uscita();
  void command1_click();  // "&Registra"

 private:
  void crea_controlli();

  CampoData* text1_ = nullptr;
  QLineEdit* text4_ = nullptr;
  QLineEdit* text7_ = nullptr;
  QLabel* Label8_ = nullptr;
  QListWidget* List1_ = nullptr;
  bool in_verifica_ = false;
};

}  // namespace tarvo
