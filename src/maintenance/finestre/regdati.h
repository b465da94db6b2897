// REGDATI "Variazione dati aziendali": the name, address, city and VAT
// number of the company in use. Modeless; it closes after a save and on
// "&Annulla", and stays open on a refusal or a failed save.
#pragma once

#include <QDialog>

class QLineEdit;

namespace tarvo {

struct DatiAzienda;

class REGDATI : public QDialog {
  Q_OBJECT
 public:
  explicit REGDATI(QWidget* parent = nullptr);
  void command1_click();  // "OK": checks and saves
  void Command2_click();  // "&Annulla"

 private:
  void crea_controlli();
  void carica();
  void carica_campi(const DatiAzienda& d);
  QLineEdit* text1_ = nullptr;
  QLineEdit* text2_ = nullptr;
  QLineEdit* text3_ = nullptr;
  QLineEdit* text4_ = nullptr;
  QString nome_caricato_;
  bool letti_ = false;  // the fields show the company as read when the window opened
};

}  // namespace tarvo
