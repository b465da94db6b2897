// REGMOVM: stock movements entered one line at a time and posted at once.
// The type, the party, the date, the document number and the discounts stay
// for the next line; the article part is cleared.
#pragma once

#include <QWidget>

#include "core/record/contabilita.h"
#include "core/record/magazzino.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarvo {

class CampoArticolo;
class CampoConto;
class CampoData;
class CampoNumero;

class REGMOVM : public QWidget {
  Q_OBJECT
 public:
  explicit REGMOVM(QWidget* parent = nullptr);
  // The fields' signals are cut first: a field losing the focus as the
  // window goes must not call the window's handlers.
  ~REGMOVM() override;

  void scegli_tipo();      // a type option clicked
  void controlla_parte();  // text1 loses the focus
  void controlla_data();   // Text2 loses the focus
  void cerca_articolo();   // text4 loses the focus
  void calcola_valore();   // quantity, price or a discount loses the focus
  void command1_click();   // "&Registra"
  QString causale() const;

 private:
  void crea_tipi(QGridLayout* g);
  void crea_campi(QGridLayout* g);

  QRadioButton* tipi_[5] = {};
  QRadioButton* Option6_ = nullptr;
  QRadioButton* Option7_ = nullptr;
  QRadioButton* Option8_ = nullptr;
  QLabel* Label1_ = nullptr;
  CampoConto* text1_ = nullptr;
  CampoData* Text2_ = nullptr;
  QLineEdit* text3_ = nullptr;
  CampoArticolo* text4_ = nullptr;
  QLabel* Label6_ = nullptr;
  CampoNumero* text5_ = nullptr;
  CampoNumero* text6_ = nullptr;
  QLineEdit* sconti_[3] = {};
  CampoNumero* text7_ = nullptr;
  RecPianoConti parte_;     // the party last accepted by its field
  RecArticolo articolo_;    // the article last found by its field
};

}  // namespace tarvo
