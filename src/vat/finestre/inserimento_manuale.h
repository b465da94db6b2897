// ELENCO2, ELENCO3, ELENCO4: the manual entry of rows into the three
// resident lists of ELENCO (sales to customers with a VAT number, purchases
// from suppliers with one, sales to customers without). One dialog, told
// apart by its descriptor; each row that passes its checks goes to the list
// through `aggiungi`, and the dialog stays open for the next.
#pragma once

#include <QDialog>
#include <functional>

#include "vat/lavoro_comunicazione.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace tarvo {

class CampoConto;
class CampoData;
class CampoImporto;

class InserimentoManuale : public QDialog {
  Q_OBJECT
 public:
  InserimentoManuale(comunicazione::Elenco elenco, std::function<void(const comunicazione::RigaElenco&)> aggiungi,
                     QWidget* parent = nullptr);

  // The name left or chosen: checked against the chart; a refused name
  // beeps (not found, other kind) or is said and emptied.
  bool controlla_nome();
  // "&Inserisci": the checks in order, then the row; false when refused.
  bool command1_click();

 private:
  void crea_controlli();

  comunicazione::Elenco elenco_;
  std::function<void(const comunicazione::RigaElenco&)> aggiungi_;
  comunicazione::ControlloNominativo verificato_;
  CampoConto* text1_ = nullptr;
  QLabel* Label2_ = nullptr;
  QLabel* Label4_ = nullptr;
  CampoData* text3_ = nullptr;
  QLineEdit* Text2_ = nullptr;
  CampoImporto* text4_ = nullptr;
  CampoImporto* text5_ = nullptr;
  QLineEdit* Text9_ = nullptr;
  QComboBox* Combo1_ = nullptr;
};

}  // namespace tarvo
