// RMIVA: a row typed straight into a VAT register of the working year
// (purchases, sales, takings), a sale optionally also a deferred-VAT invoice;
// the window stays open for the next row until "&Annulla".
// RMIVA5: a sales invoice recorded as a deferred-VAT invoice alone, for
// situations brought in from before; it stays open for the next invoice.
// ANNRIVA: the annulment of the rows of one registration in a VAT register.
#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

namespace tarvo {

class CampoConto;
class CampoData;
class CampoImporto;

namespace iva {
enum class RegistroManuale;
enum class CampoRiga;
struct RigaManuale;
struct RegistrazioneDaAnnullare;
}

// The choice of the register in RMIVA and ANNRIVA: purchases, sales, takings.
class OpzioniRegistroIva {
 public:
  QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr;

 protected:
  // The three options in a row of `v`, "Acquisti" chosen; `scelta` runs
  // when another one is chosen.
  void crea_opzioni(QWidget* w, QVBoxLayout* v, const std::function<void()>& scelta);
  iva::RegistroManuale registro() const;
};

// What RMIVA and RMIVA5 share: the fields of a row, the VAT worked out when
// the code is left and again at storing, the registration date's rule, the focus after a refused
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
  // Before "Registra" takes the fields: unless the user typed the VAT, the
  // VAT field shows the VAT of the taxable shown at the rate of the code
  // shown (a taxable changed after the code was left included).
  void ricalcola_iva();

 private:
  // The user typed the VAT after the code last worked it out.
  bool iva_digitata_ = false;
};

class RMIVA : public EntrataIvaManuale, public OpzioniRegistroIva {
  Q_OBJECT
 public:
  explicit RMIVA(QWidget* parent = nullptr);

  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QCheckBox* Check1 = nullptr;

 private:
  void crea_controlli();
  void collega();
  void scelta_registro();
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

// What ANNRIVA and ANNRIVA2 share: the register number, the number and the
// invoice date of the registration with their checks, "&Elimina", and the
// warning shown on opening.
class AnnullamentoIva : public QWidget {
  Q_OBJECT
 public:
  QLineEdit* text1 = nullptr;   // register number
  QLabel* Label2 = nullptr;
  QLineEdit* Text2 = nullptr;   // protocol, invoice or document number
  QLabel* Label3 = nullptr;
  CampoData* text3 = nullptr;   // invoice date

 protected:
  explicit AnnullamentoIva(QWidget* parent);
  // The rows of the register number `registro`, the number (its label
  // `etichetta_numero`) and the invoice date in `v`, then "&Elimina".
  void campi(QVBoxLayout* v, QLineEdit* registro, const QString& etichetta_numero);
  // The window's keys, size and place, then the warning `avviso`.
  void apri_con_avviso(const QString& avviso);
  // The register number, the number and, for sales, the invoice date into
  // `a`, whose register is set; false, with the focus on the refused field,
  // when one is missing or the date is not valid.
  bool chiave_letta(iva::RegistrazioneDaAnnullare& a);
  // "Non è stata trovata nessuna registrazione corrispondente".
  static void nessuna_trovata();
  virtual void command1_click() = 0;
};

class ANNRIVA : public AnnullamentoIva, public OpzioniRegistroIva {
  Q_OBJECT
 public:
  explicit ANNRIVA(QWidget* parent = nullptr);

 private:
  void scelta_registro();
  void command1_click() override;
};

// ANNRIVA2: the deletion of one sales invoice's deferred-VAT record only.
class ANNRIVA2 : public AnnullamentoIva {
  Q_OBJECT
 public:
  explicit ANNRIVA2(QWidget* parent = nullptr);

 private:
  void command1_click() override;
};

}  // namespace tarvo
