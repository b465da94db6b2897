// An amount field with two decimals, typed with the decimal comma: the
// decimal point of the numeric keypad types a comma, and on leaving the field
// takes its whole text again as its value and shows it as the lists do, with
// the thousands point ("1740" -> "1.740,00"), so it reads back what it shows.
// It takes a sign, eleven whole digits with thousands points and a decimal
// comma with two decimals; any other key (a letter, a Space, a third
// decimal) beeps and is not taken. Its whole text is selected whenever the focus comes in.
#pragma once

#include "shell/fuoco.h"

namespace tarvo {

class CampoImporto : public CampoSelezionato {
  Q_OBJECT
 public:
  explicit CampoImporto(QWidget* parent = nullptr);
  // The value of the text ("1.234,5" -> 1234.50), rounded to the cent; 0
  // for an empty text.
  double valore() const;
  void imposta_valore(double v);
  // At most `n` whole digits in place of eleven.
  void cifre_intere(int n);

 protected:
  void focusOutEvent(QFocusEvent* e) override;
};

}  // namespace tarvo
