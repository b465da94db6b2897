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

  // "OK": stores the choice and closes. A window whose choice or layout
  // lists could not be read whole stores nothing: it reads them again and
  // shows them (a read that fails again is told), and stays open.
  void command1_click();

 private:
  void crea_liste();
  void crea_comandi();
  // Fills the lists and selects the stored choice; true when the choice and
  // every layout were read whole.
  [[nodiscard]] bool carica();

  // The lists in the order of the window's rows.
  std::array<QComboBox*, documenti::RIGHE_SCELTA_MODULI> liste_{};
  // What the lists show is the stored choice among every layout: only then
  // is it stored over the saved one.
  bool letta_ = false;
};

}  // namespace tarvo
