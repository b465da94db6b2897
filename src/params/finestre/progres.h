// PROGRES: the last numbers of the document and protocol counters of the
// current company and year, which the user may correct, and the last month
// printed of VAT registers 1.
#pragma once

#include <QWidget>
#include <array>

#include "params/progressivi.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace tarvo {

class PROGRES : public QWidget {
  Q_OBJECT
 public:
  explicit PROGRES(QWidget* parent = nullptr);

  void Command1_click();  // "&Variazione": allows changes
  void command2_click();  // "OK": saves when changes were allowed, closes
  void Command3_click();  // "&Annulla"

 private:
  void crea_campi();
  void crea_mesi();
  void crea_comandi();
  void carica();
  void imposta_modifica(bool modifica);

  std::array<QSpinBox*, NUM_PROGRESSIVI> campi_{};
  std::array<int32_t, NUM_PROGRESSIVI> letti_{};
  QLabel* ria1_ = nullptr;
  QLabel* riv1_ = nullptr;
  QPushButton* Command1_ = nullptr;
  QPushButton* command2_ = nullptr;
};

}  // namespace tarvo
