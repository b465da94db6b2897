// VISIVAS, "Situazione Iva ad esigibilità differita": the deferred-VAT
// invoices from a date on, all, not collected or collected, and their copy
// into the spreadsheet window. It only reads.
#pragma once

#include <QWidget>

#include "takings/iva_differita.h"

class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace tarvo {

class CampoData;

class VISIVAS : public QWidget {
  Q_OBJECT
 public:
  explicit VISIVAS(QWidget* parent = nullptr);

  // Fills the list with the filter of the option selected.
  void carica_situazione();
  // The date left: the bare mask is the first day of the year; an
  // impossible date is emptied and keeps the focus, the list as it was.
  bool text1_uscita();
  void Command1_click();  // "Copia nel foglio el."

 private:
  void crea_controlli();
  void prepara_colonne();

  CampoData* text1_ = nullptr;
  QRadioButton* Option1_ = nullptr;
  QRadioButton* Option2_ = nullptr;
  QRadioButton* Option3_ = nullptr;
  QPushButton* Command1_ = nullptr;
  QTreeWidget* XPLV1_ = nullptr;
};

}  // namespace tarvo
