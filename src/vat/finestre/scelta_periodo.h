// The choice of a VAT period shared by the position, the settlement and the
// change of a balance: "Mensile" / "Trimestrale" (Option1, Option2), the
// twelve months (mese1 .. mese12) and the four quarters (trim1 .. trim4), in
// three independent groups; monthly, the month of the computer's clock and
// its quarter chosen at opening. A window with the choice derives from
// SceltaPeriodo, so its options are its own members under their names.
#pragma once

#include <QString>
#include <array>

#include "vat/posizione_iva.h"

class QBoxLayout;
class QButtonGroup;
class QRadioButton;
class QWidget;

namespace tarvo {

struct SceltaPeriodo {
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  std::array<QRadioButton*, 13> mese{};  // elements 1 .. 12
  std::array<QRadioButton*, 5> trim{};   // elements 1 .. 4
  std::array<QButtonGroup*, 3> gruppi{};

  // The chosen month (1 .. 12) and quarter (1 .. 4), whatever the kind.
  int mese_scelto() const;
  int trimestre_scelto() const;
  bool trimestrale() const;
  // The period of the chosen kind.
  iva::PeriodoIva periodo() const;

  // Builds the options, children of `w`, on a grid added to `contenitore`:
  // the kinds on row 0, the months in two columns below, the quarters in
  // column 2.
  void crea_scelta_periodo(QWidget* w, QBoxLayout* contenitore);
};

}  // namespace tarvo
