// RIEP: the summary invoice of a customer's open DDTs: the customers with
// an open DDT, the invoice number and date, the cash discount, "OK".
#pragma once

#include <QWidget>

#include "documents/fattura_riepilogativa.h"

class QComboBox;
class QListWidget;

namespace tarvo {

class CampoData;
class CampoNumero;

class RIEP : public QWidget {
  Q_OBJECT
 public:
  explicit RIEP(QWidget* parent = nullptr);
  ~RIEP() override;

  void carica_clienti_ddt_aperti();
  void proponi_numero();   // text1 gets the focus, a row of List1 clicked
  void lascia_text1();     // checks the number is free
  void lascia_text2();     // completes and checks the date
  void command1_click();   // "OK"

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  // A field is being left by a click on "OK", which checks it again.
  bool verso_ok() const;

 private:
  void crea_campi();
  void crea_pulsanti();

  QListWidget* List1_ = nullptr;
  CampoNumero* text1_ = nullptr;
  CampoData* text2_ = nullptr;
  QWidget* ok_ = nullptr;
  Qt::FocusReason uscita_ = Qt::OtherFocusReason;  // why a field was last left
  QString numero_accettato_;  // the number text1 took as it was last left
  QComboBox* combo1_ = nullptr;
  documenti::SlotRiepilogativa slot_;
};

}  // namespace tarvo
