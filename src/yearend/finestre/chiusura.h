// CHE, CHP and BAP: the closing of the income-statement accounts, of the
// balance-sheet accounts and the opening entry. One window, told apart by
// the descriptor of its kind. Shown modally, only when every other window
// is closed.
#pragma once

#include <QDialog>

#include "yearend/chiusure.h"

class QLineEdit;

namespace tarvo {

class CampoConto;
class CampoData;

class FinestraChiusura : public QDialog {
  Q_OBJECT
 public:
  explicit FinestraChiusura(TipoChiusura tipo, QWidget* parent = nullptr);
  void command1_click();  // "OK": the registration
  void Command2_click();  // "&Annulla": closes, nothing written
  // The checks when text1 and text2 are left.
  void esci_data();
  void esci_transitorio();

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;  // however it closes: the hint line is cleared

 private:
  void crea_campi();
  void crea_pulsanti();
  void collega_campi();

  TipoChiusura tipo_;
  CampoData* text1_ = nullptr;
  QLineEdit* text3_ = nullptr;
  CampoConto* text2_ = nullptr;
  bool avvisato_ = false;
};

}  // namespace tarvo
