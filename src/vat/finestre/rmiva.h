// RMIVA: a row typed straight into a VAT register of the working year
// (purchases, sales, takings), a sale optionally also a deferred-VAT invoice;
// the window stays open for the next row until "&Annulla".
// ANNRIVA: the annulment of the rows of one registration in a VAT register.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarvo {

class CampoConto;
class CampoData;
class CampoImporto;

namespace iva {
enum class RegistroManuale;
}

class RMIVA : public QWidget {
  Q_OBJECT
 public:
  explicit RMIVA(QWidget* parent = nullptr);

  QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr;
  QLineEdit* text1 = nullptr;   // register number
  QLineEdit* Text2 = nullptr;   // document number
  CampoData* text3 = nullptr;   // document date
  QLineEdit* text4 = nullptr;   // protocol
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  CampoConto* text5 = nullptr;  // supplier or customer
  CampoImporto* text6 = nullptr;
  QLineEdit* text7 = nullptr;   // VAT code
  CampoImporto* text8 = nullptr;
  CampoData* Text9 = nullptr;   // registration date
  QCheckBox* Check1 = nullptr;

 private:
  void crea_controlli();
  void collega();
  void scelta_registro();
  iva::RegistroManuale registro() const;
  void lascia_codice_iva();
  void lascia_parte();
  void command1_click();
};

class ANNRIVA : public QWidget {
  Q_OBJECT
 public:
  explicit ANNRIVA(QWidget* parent = nullptr);

  QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr;
  QLineEdit* text1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Text2 = nullptr;
  CampoData* text3 = nullptr;

 private:
  void scelta_registro();
  void command1_click();
};

// ANNRIVA2: the deletion of one sales invoice's deferred-VAT record only.
class ANNRIVA2 : public QWidget {
  Q_OBJECT
 public:
  explicit ANNRIVA2(QWidget* parent = nullptr);

  QLineEdit* text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  CampoData* text3 = nullptr;

 private:
  void command1_click();
};

}  // namespace tarvo
