// DUPLICA "Duplicazione azienda": a new company holding a copy of the
// company in use for its working year. Shown modally, only when every other
// window is closed; it closes after a duplication and on "&Annulla", and
// stays open with the typed name after a refusal, a No or a failure.
#pragma once

#include <QDialog>

class QLineEdit;

namespace tarvo {

class DUPLICA : public QDialog {
  Q_OBJECT
 public:
  explicit DUPLICA(QWidget* parent = nullptr);
  void command1_click();  // "OK": the duplication
  void Command2_click();  // "&Annulla"

 private:
  void crea_controlli();
  QLineEdit* text1_ = nullptr;
};

}  // namespace tarvo
