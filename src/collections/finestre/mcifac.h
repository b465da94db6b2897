// MCIFAC and MCPFAC: a part payment on one open instalment of a customer or
// supplier, one window with the kind's differences. The collection window's
// header, the party's open instalments in a list whose click proposes the
// residue and its due date, and the residue's fields.
#pragma once

#include "collections/finestre/testata_incasso.h"

class QListWidget;

namespace tarvo {

class FinestraAcconto : public FinestraTestataIncasso {
  Q_OBJECT
 public:
  explicit FinestraAcconto(TipoIncasso tipo, QWidget* parent = nullptr);

  void command1_click();  // "&Registra"
  void List1_click();     // the instalment chosen: residue and due date proposed

 private:
  void crea_partite();
  void crea_comandi();
  void parte_entrata() override;
  void parte_trovata() override;
  void text11_lasciato();
  void aggiorna_residuo();
  void svuota();

  QListWidget* List1 = nullptr;
  CampoImporto* text10 = nullptr;
  CampoData* text11 = nullptr;
  // The instalment chosen in the list (its amount as read at the choice),
  // and whether the user typed the residue himself.
  bool rata_scelta_ = false;
  double rata_ = 0;
  bool residuo_digitato_ = false;
};

}  // namespace tarvo
