// The three windows of one shape that set a value of an article no movement
// sets: REGES the initial stock and its value, REGSM the minimum stock,
// VARPA the last purchase price. One class; the descriptor gives the
// member's name, captions, keys and field.
#pragma once

#include <QWidget>

#include "warehouse/valori_articolo.h"

class QLabel;

namespace tarvo {

class CampoArticolo;
class CampoNumero;

class FinestraValoreArticolo : public QWidget {
  Q_OBJECT
 public:
  FinestraValoreArticolo(ValoreArticolo tipo, QWidget* parent = nullptr);
  void controlla_codice();  // text1 loses the focus, or a pick-list closed
  void command1_click();    // "OK"

 private:
  ValoreArticolo tipo_;
  CampoArticolo* text1_ = nullptr;
  QLabel* Label2_ = nullptr;
  QLabel* Label4_ = nullptr;
  QLabel* Label7_ = nullptr;
  CampoNumero* Text2_ = nullptr;
  CampoNumero* text10_ = nullptr;
};

}  // namespace tarvo
