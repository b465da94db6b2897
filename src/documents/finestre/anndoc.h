// ANNDOC: the cancellation of one document, looked up by type and number.
// Shown modally, only when every other window is closed.
#pragma once

#include <QDialog>
#include <map>

#include "documents/annullamento_documento.h"

class QLabel;
class QRadioButton;

namespace tarvo {

class CampoNumero;

class ANNDOC : public QDialog {
  Q_OBJECT
 public:
  explicit ANNDOC(QWidget* parent = nullptr);
  ~ANNDOC() override;

  void Option1_click(int i);  // a type option
  void lascia_text3();        // the look-up
  void command1_click();      // "&Elimina"

 protected:
  void done(int r) override;

 private:
  int opzione() const;

  std::map<int, QRadioButton*> Option1_;
  CampoNumero* text3_ = nullptr;
  QLabel* Label2_ = nullptr;
  QLabel* Label3_ = nullptr;
  documenti::DocumentoDaAnnullare trovato_;  // what the last successful look-up found
};

}  // namespace tarvo
