// VIVA: the VAT position of a month or a quarter of the working year, shown
// on "OK": previous balance, purchase VAT, sales VAT (with the deferred VAT
// collected in the period), takings VAT and the credit or debit. A click on
// any option clears the figures.
#pragma once

#include <QWidget>

#include "vat/finestre/scelta_periodo.h"

class QLabel;

namespace tarvo {

class VIVA : public QWidget, public SceltaPeriodo {
  Q_OBJECT
 public:
  explicit VIVA(QWidget* parent = nullptr);

  QLabel* Label5 = nullptr;   // "Iva a credito:" / "Iva a debito:"
  QLabel* Label6 = nullptr;   // previous balance
  QLabel* Label7 = nullptr;   // purchase VAT
  QLabel* Label8 = nullptr;   // sales VAT
  QLabel* Label9 = nullptr;   // takings VAT
  QLabel* Label10 = nullptr;  // the result, without sign
  QLabel* Label11 = nullptr;  // the deferred-VAT note

 private:
  void crea_opzioni();
  void crea_valori();
  void crea_comandi();
  void svuota_valori();
  void command1_click();
};

}  // namespace tarvo
