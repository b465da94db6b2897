// VARPC: the change of an account's description and opening balance. The
// account is chosen by name in text7; "&Registra" writes to that account only.
#pragma once

#include <QWidget>

#include "accounts/variazione_conto.h"

class QLineEdit;

namespace tarvo {

class CampoConto;
class CampoImporto;

class VARPC : public QWidget {
  Q_OBJECT
 public:
  explicit VARPC(QWidget* parent = nullptr);

  void carica();          // the account named in text7, on leaving it
  void command1_click();  // "&Registra"
  void Command3_click();  // "&Annulla"
  const ContoCaricato& caricato() const { return caricato_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void crea_campi();
  void crea_comandi();

  CampoConto* text7_ = nullptr;
  QLineEdit* text1_ = nullptr;
  CampoImporto* text6_ = nullptr;
  ContoCaricato caricato_;
};

}  // namespace tarvo
