// SCADNC2 and SCADNC1: the open credit notes of the customer (supplier) just
// collected from (paid), shown modally after the registration; the ticked
// ones are removed from the ledger on "OK". One window with the kind's
// differences; the party's code comes in chiave_appoggio.
#pragma once

#include <QDialog>

#include "collections/incasso_fattura.h"

class QListWidget;

namespace tarvo {

class FinestraNoteCredito : public QDialog {
  Q_OBJECT
 public:
  explicit FinestraNoteCredito(TipoIncasso tipo, QWidget* parent = nullptr);

  void command1_click();  // "OK"
  void Command2_click();  // "&Annulla"

 private:
  void crea_controlli();
  void carica_note();

  TipoIncasso tipo_;
  QListWidget* List1 = nullptr;
};

}  // namespace tarvo
