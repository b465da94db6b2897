// RMIVA: a row typed straight into a VAT register of the working year
// (purchases, sales, takings), a sale optionally also a deferred-VAT invoice;
// the window stays open for the next row until "&Annulla".
// RMIVA5: a sales invoice recorded as a deferred-VAT invoice alone, for
// situations brought in from before; it stays open for the next invoice.
// ANNRIVA: the annulment of the rows of one registration in a VAT register.
#pragma once

#include <QWidget>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarvo {

class CampoConto;
class CampoData;
class CampoImporto;

namespace iva {
enum class RegistroManuale;
enum class CampoRiga;
struct RigaManuale;
}

// What RMIVA and RMIVA5 share: the fields of a row, the VAT computed when
// the code is left, the registration date's rule, the focus after a refused
// check and the fields emptied after a registration.
class EntrataIvaManuale : public QWidget {
  Q_OBJECT
 public:
  QLineEdit* text1 = nullptr;   // register number
  QLineEdit* Text2 = nullptr;   // document or invoice number
  CampoData* text3 = nullptr;   // document date
  QLineEdit* text4 = nullptr;   // protocol (RMIVA only)
  CampoConto* text5 = nullptr;  // supplier or customer
  CampoImporto* text6 = nullptr;
  QLineEdit* text7 = nullptr;   // VAT code
  CampoImporto* text8 = nullptr;
  CampoData* Text9 = nullptr;   // registration date

 protected:
  explicit EntrataIvaManuale(QWidget* parent);
  // The rows of the taxable amount, the VAT code, the VAT amount and the
  // registration date from grid row `riga` on, with their rules when left.
  void righe_importi(QGridLayout* g, int riga);
  // The window's keys, its size, centred across and at the top of the screen.
  void in_alto();
  // The fields as the logic takes them; the register is the caller's.
  iva::RigaManuale riga_dai_campi() const;
  // The focus to the field of a refused check; false when none was refused.
  bool rifiutata(iva::CampoRiga campo);
  // After "Registra": every entry field emptied but the register number,
  // the focus in the registration date.
  void svuota_dopo_registrazione();
};

class RMIVA : public EntrataIvaManuale {
  Q_OBJECT
 public:
  explicit RMIVA(QWidget* parent = nullptr);

  QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QCheckBox* Check1 = nullptr;

 private:
  void crea_controlli();
  void collega();
  void scelta_registro();
  iva::RegistroManuale registro() const;
  void command1_click();
};

// Text3 is the invoice date, typed in full; the VAT code serves only the VAT
// amount and the registration date is checked but not stored.
class RMIVA5 : public EntrataIvaManuale {
  Q_OBJECT
 public:
  explicit RMIVA5(QWidget* parent = nullptr);

 private:
  void crea_controlli();
  void collega();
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
