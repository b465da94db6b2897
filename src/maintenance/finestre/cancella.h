// cancella "Cancellazione archivi": the deletion of a year of another
// company (and of the company with its last year). Shown modally, only when
// every other window is closed; it closes after a deletion and on
// "&Annulla", and stays open after a refusal, a No or a failure.
#pragma once

#include <QDialog>

class QComboBox;

namespace tarvo {

class cancella : public QDialog {
  Q_OBJECT
 public:
  explicit cancella(QWidget* parent = nullptr);
  void Combo1_click(int16_t posizione = 418);  // also Combo1 losing the focus (419)
  void command1_click();                        // "OK": the deletion
  void Command2_click();                        // "&Annulla"

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_controlli();
  void carica();
  QComboBox* Combo1_ = nullptr;
  QComboBox* Combo2_ = nullptr;
};

}  // namespace tarvo
