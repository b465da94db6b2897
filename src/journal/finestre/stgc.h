// STGC: the accounting journal book between two registration dates, its
// lines numbered on from the last final run and its sheets numbered on
// request. A final run ("Stampa definitiva") that really went to the printer
// stores the numbering reached; the window then proposes the numbering after
// it for the next run.
#pragma once

#include <QWidget>
#include <cstdint>

#include "duedates/finestre/campi.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tarvo {

class STGC : public QWidget {
  Q_OBJECT
 public:
  explicit STGC(QWidget* parent = nullptr);

  CampoData* text1 = nullptr;   // "Dalla data:"
  CampoData* Text2 = nullptr;   // "Alla data:"
  QLabel* Label4 = nullptr;     // end date of the last final run
  QLineEdit* text3 = nullptr;   // "Numero progr.:"
  QCheckBox* Check4 = nullptr;  // "Numerazione fogli dal n.:"
  QLineEdit* text10 = nullptr;  // first sheet number
  QCheckBox* Check5 = nullptr;  // "Stampa: <year>/numero"
  QCheckBox* Check3 = nullptr;  // "Intestazione azienda "
  QCheckBox* Check2 = nullptr;  // "Anteprima di stampa"
  QCheckBox* Check1 = nullptr;  // "Stampa definitiva"

  // The line number of the last printed row and the number of the last
  // sheet of the last print made in this window.
  int32_t numero_progressivo = 0;
  int32_t numero_pagina = 0;

 private:
  void crea_date();
  void crea_numerazione();
  void crea_scelte();
  void crea_comandi();
  void carica_segnalibri();
  // Whether the numbering shown is the stored one (its markers were read).
  bool segnalibri_letti_ = false;
  void numera_fogli(bool attiva);
  void command1_click();

  CampiPeriodo periodo_;
};

}  // namespace tarvo
