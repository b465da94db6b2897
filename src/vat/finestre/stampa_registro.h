// STRIV, STRIA, STRIC: the print windows of the sales, purchases and takings
// VAT registers, one class with a descriptor each. The user picks the month
// and the print options and may edit the register title; "OK" prints the
// month and leaves the window open for the next. A final print of the sales
// or purchases register ("Stampa definitiva") that really went to the
// printer stores the month as the register's last month printed.
#pragma once

#include <QWidget>
#include <array>

#include "vat/registri_iva.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarvo {

struct DescrittoreRegistro;
// "STRIV", "STRIA", "STRIC".
const DescrittoreRegistro* descrittore_registro(const QString& nome);

class StampaRegistroIva : public QWidget {
  Q_OBJECT
 public:
  explicit StampaRegistroIva(const DescrittoreRegistro& d, QWidget* parent = nullptr);

  std::array<QRadioButton*, 13> mese{};  // elements 1 .. 12: mese1 .. mese12
  QCheckBox* definitiva = nullptr;       // "Stampa definitiva" (Check1; sales and purchases)
  QCheckBox* ditta = nullptr;            // "Intestazione azienda " (Check3; Check1 in STRIC)
  QCheckBox* Check4 = nullptr;           // "Numerazione fogli dal n.:"
  QLineEdit* text10 = nullptr;           // first page number
  QCheckBox* Check5 = nullptr;           // "Stampa: <year>/numero"
  QCheckBox* Check9 = nullptr;           // "Stampa numero fattura/anno" (sales)
  QCheckBox* Check2 = nullptr;           // "Anteprima di stampa"
  QLineEdit* text40 = nullptr;           // "Salto righe iniziali:"
  QLineEdit* text50 = nullptr;           // the register title
  QLineEdit* Text1 = nullptr;            // the register number, hidden: "1"
  QLabel* Label2 = nullptr;              // the last month printed (sales and purchases)

 private:
  void crea_ultimo_mese();
  void crea_mesi(QGridLayout* g);
  void crea_caselle(QGridLayout* g);
  void crea_titolo();
  void crea_comandi();
  void numera_fogli(bool attiva);
  void componi_intestazione_registro();
  int mese_scelto() const;
  void command1_click();

  const DescrittoreRegistro& d_;
};

}  // namespace tarvo
