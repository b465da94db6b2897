// SCELTAMO: the layout each kind of document prints with, chosen for the
// current company among the character-grid and the graphic layouts.
#pragma once

#include <QStringList>
#include <QWidget>
#include <array>

#include "printing/documenti/scelta_moduli.h"

class QComboBox;

namespace tarvo {

class SCELTAMO : public QWidget {
  Q_OBJECT
 public:
  explicit SCELTAMO(QWidget* parent = nullptr);

  void command1_click();  // "OK": stores the choice and closes

 private:
  void crea_liste();
  void crea_comandi();
  void carica();

  // The lists in the order of the window's rows.
  std::array<QComboBox*, documenti::RIGHE_SCELTA_MODULI> liste_{};
};

}  // namespace tarvo
