// vistiva: the VAT code table on screen, read once when the window opens:
// one line per slot (code, rate, "X" for a non-deductible code, description),
// a slot not in use left as an empty line in its place. Esc closes it.
#pragma once

#include <QWidget>
#include <array>

#include "vat/tabella_iva.h"

class QLabel;

namespace tarvo {

class vistiva : public QWidget {
  Q_OBJECT
 public:
  explicit vistiva(QWidget* parent = nullptr);

  std::array<QLabel*, iva::SLOT_CODICI_IVA> Label1{};  // code
  std::array<QLabel*, iva::SLOT_CODICI_IVA> Label2{};  // rate
  std::array<QLabel*, iva::SLOT_CODICI_IVA> Label3{};  // "X": non-deductible
  std::array<QLabel*, iva::SLOT_CODICI_IVA> Label4{};  // description

 private:
  void crea_righe();
  void carica();
};

}  // namespace tarvo
