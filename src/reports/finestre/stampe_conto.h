// STSCHED ("Stampa scheda contabile"): the printed ledger cards of one
// account or of every sub-account, customer or supplier; STEC ("Stampa
// estratto conto"): the printed statement of one customer, supplier or agent.
#pragma once

#include <QWidget>

class QCheckBox;
class QRadioButton;

namespace tarvo {

class CampoConto;
class CampoData;

class STSCHED : public QWidget {
  Q_OBJECT
 public:
  explicit STSCHED(QWidget* parent = nullptr);

  void command1_click();  // "OK"

 private:
  void crea_campi();
  void crea_opzioni();
  void collega();
  void controlla_conto();    // text1 left
  void opzione_scelta();     // an option clicked

  CampoConto* text1 = nullptr;
  CampoData* Text2 = nullptr;
  CampoData* text3 = nullptr;
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QRadioButton* Option3 = nullptr;
  QRadioButton* Option4 = nullptr;
  QCheckBox* Check2 = nullptr;
  QCheckBox* Check1 = nullptr;
  QCheckBox* check3 = nullptr;
};

class STEC : public QWidget {
  Q_OBJECT
 public:
  explicit STEC(QWidget* parent = nullptr);

  void command1_click();  // "OK"

 private:
  void crea_controlli();
  void controlla_parte();  // text1 left

  CampoConto* text1 = nullptr;
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QCheckBox* Check2 = nullptr;
};

}  // namespace tarvo
