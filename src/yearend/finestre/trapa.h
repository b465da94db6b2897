// TRAPA: the transfer of the previous year's open items and open
// instalments into the working year. Shown modally, only when every other
// window is closed.
#pragma once

#include <QDialog>

namespace tarvo {

class TRAPA : public QDialog {
  Q_OBJECT
 public:
  explicit TRAPA(QWidget* parent = nullptr);
  void command1_click();  // "OK": asks, then transfers; stays open unless done or refused
  void Command2_click();  // "&Annulla": closes, nothing written
};

}  // namespace tarvo
