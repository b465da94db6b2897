// rtiva: the VAT code table entry, 25 rows for the 25 slots (code, rate,
// non-deductible box, description). "&Registra" refuses a code typed twice
// (without regard to case) and otherwise stores the whole table and closes.
#pragma once

#include <QWidget>
#include <array>

#include "vat/tabella_iva.h"

class QCheckBox;
class QLineEdit;

namespace tarvo {

class CampoNumero;

class rtiva : public QWidget {
  Q_OBJECT
 public:
  explicit rtiva(QWidget* parent = nullptr);

  std::array<QLineEdit*, iva::SLOT_CODICI_IVA> Text1{};       // code
  std::array<CampoNumero*, iva::SLOT_CODICI_IVA> text2{};     // rate
  std::array<QCheckBox*, iva::SLOT_CODICI_IVA> Check1{};      // non-deductible
  std::array<QLineEdit*, iva::SLOT_CODICI_IVA> Text4{};       // description

 private:
  void crea_righe();
  void crea_comandi();
  void carica();
  void command1_click();
};

}  // namespace tarvo
