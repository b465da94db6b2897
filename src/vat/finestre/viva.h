// VIVA: the VAT position of a month or a quarter of the working year, shown
// on "OK": previous balance, purchase VAT, sales VAT (with the deferred VAT
// collected in the period), takings VAT and the credit or debit. A click on
// any option clears the figures.
#pragma once

#include <QWidget>
#include <array>

#include "vat/finestre/scelta_periodo.h"

class QLabel;
class QRadioButton;

namespace tarvo {

class VIVA : public QWidget {
  Q_OBJECT
 public:
  explicit VIVA(QWidget* parent = nullptr);

  QRadioButton* Option1 = nullptr;  // "Mensile"
  QRadioButton* Option2 = nullptr;  // "Trimestrale"
  std::array<QRadioButton*, 13> mese{};  // elements 1 .. 12: mese1 .. mese12
  std::array<QRadioButton*, 5> trim{};   // elements 1 .. 4: trim1 .. trim4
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

  SceltaPeriodo scelta_;
};

}  // namespace tarvo
