// REGSCA: the manual entry of one due date into the ledger of customers by
// remittance or bank receipt, or of suppliers.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo {

class CampoConto;
class CampoData;
class CampoImporto;

class REGSCA : public QWidget {
  Q_OBJECT
 public:
  explicit REGSCA(QWidget* parent = nullptr);

  void Option1_click();
  void Option2_click();
  void command1_click();  // "&Registra"

 private:
  void crea_scelte();
  void crea_campi();
  void crea_comandi();
  void controlla_data_lasciata(CampoData* campo);
  void text1_lasciato();

  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QRadioButton* Option3 = nullptr;
  QRadioButton* Option4 = nullptr;
  QLabel* Label1 = nullptr;
  CampoConto* text1 = nullptr;
  QLineEdit* text10 = nullptr;
  QLineEdit* Text2 = nullptr;
  CampoData* text3 = nullptr;
  CampoImporto* text4 = nullptr;
  CampoData* text5 = nullptr;
};

}  // namespace tarvo
