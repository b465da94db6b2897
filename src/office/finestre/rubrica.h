// RUBRICA, the phone list: customers or suppliers with their numbers, and the
// copy of the list into the spreadsheet.
#pragma once

#include <QWidget>
#include <vector>

#include "office/rubrica.h"

class QRadioButton;
class QTreeWidget;

namespace tarvo {

class RUBRICA : public QWidget {
  Q_OBJECT
 public:
  explicit RUBRICA(QWidget* parent = nullptr);

  void carica_rubrica();    // fills XPLV1 for the kind ticked
  void Command1_click();    // "Copia nel foglio el."

 private:
  void imposta_colonne_rubrica();

  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QTreeWidget* XPLV1 = nullptr;
  std::vector<RigaRubrica> righe_;
};

}  // namespace tarvo
