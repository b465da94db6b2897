// A numeric field of the windows (the warehouse's, the VAT table's rate): a
// fixed number of decimals typed with the decimal comma (the keypad's
// decimal key types it too), a range that typing cannot leave, the value
// shown again in its format when the field is left (lasciato() is emitted
// when that is for another field of its window: campo_lasciato), and the
// edit popup on the right button. Its whole text is selected whenever the
// focus comes in, so the first key replaces it; a key it cannot take (a
// letter, a Space) beeps and changes nothing. Emptied, it is 0 when left.
#pragma once

#include "shell/fuoco.h"

namespace tarvo {

class CampoNumero : public CampoSelezionato {
  Q_OBJECT
 public:
  CampoNumero(int decimali, double minimo, double massimo, QWidget* parent = nullptr);
  void imposta_decimali(int decimali);
  int decimali() const { return decimali_; }
  // The value of the text ("1.234,5" -> 1234.5), rounded to the decimals; 0
  // for an empty text.
  double valore() const;
  void imposta_valore(double v);

 Q_SIGNALS:
  void lasciato();

 protected:
  void focusOutEvent(QFocusEvent* e) override;

 private:
  // Sign, thousands points and decimals, within the range.
  FormaNumero forma_numero() const;

  int decimali_;
  double minimo_, massimo_;
};

// The text of a numeric field typed with the decimal comma and the
// thousands point ("1.234,5" -> 1234.5); 0 for an empty or unreadable text.
double valore_campo(const QString& testo);

}  // namespace tarvo
