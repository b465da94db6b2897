// REGVEL: the quick unload at the counter. Each bar code read adds one piece
// with its price from the chosen list; "&Registra" posts the whole list as
// unloads of one piece each.
#pragma once

#include <QWidget>
#include <vector>

#include "warehouse/registrazione_movimenti.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace tarvo {

class REGVEL : public QWidget {
  Q_OBJECT
 public:
  explicit REGVEL(QWidget* parent = nullptr);
  void aggiungi();         // Enter in text1
  void Command3_click();   // "&Elimina"
  void Command2_click();   // "A&zzera"
  void OK_click();         // "&Registra"
  const std::vector<PezzoVeloce>& pezzi() const { return pezzi_; }

 private:
  void mostra_totale();
  void svuota();

  QComboBox* combo1_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QListWidget* List1_ = nullptr;
  QLabel* Label4_ = nullptr;
  std::vector<PezzoVeloce> pezzi_;
};

}  // namespace tarvo
