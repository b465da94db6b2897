// varsi: the change by hand of one carried-forward VAT balance, the month's
// or the quarter's slot (months and quarters share slots 1 to 4), after a
// question; the window closes once the change was confirmed.
#pragma once

#include <QWidget>

#include "vat/finestre/scelta_periodo.h"

namespace tarvo {

class CampoImporto;

class varsi : public QWidget, public SceltaPeriodo {
  Q_OBJECT
 public:
  explicit varsi(QWidget* parent = nullptr);

  CampoImporto* TEXT1 = nullptr;         // "Nuovo saldo:"

 private:
  void crea_saldo();
  void command1_click();
};

}  // namespace tarvo
