// varsi: the change by hand of one carried-forward VAT balance, the month's
// or the quarter's slot (months and quarters share slots 1 to 4), after a
// question; the window closes once the change was confirmed.
#pragma once

#include <QWidget>
#include <array>

#include "vat/finestre/scelta_periodo.h"

class QRadioButton;

namespace tarvo {

class CampoImporto;

class varsi : public QWidget {
  Q_OBJECT
 public:
  explicit varsi(QWidget* parent = nullptr);

  QRadioButton* Option1 = nullptr;       // "Mensile"
  QRadioButton* Option2 = nullptr;       // "Trimestrale"
  std::array<QRadioButton*, 13> mese{};  // elements 1 .. 12: mese1 .. mese12
  std::array<QRadioButton*, 5> trim{};   // elements 1 .. 4: trim1 .. trim4
  CampoImporto* TEXT1 = nullptr;         // "Nuovo saldo:"

 private:
  void crea_periodo();
  void crea_saldo();
  void command1_click();

  SceltaPeriodo scelta_;
};

}  // namespace tarvo
