// MCIF and MCPF: the collection of customer invoices and the payment of
// supplier invoices, one window with the kind's differences. A header, ten
// rows of instalments, the party's open instalments in a list that a double
// click takes into the first free row, the row kept to that instalment until
// its invoice number or date is edited. With a registration number it is the
// revision MCIF2 / MCPF2 of that registration: the rows with the due dates
// the registration kept and without the list, "&Registra" registering it
// again in its place and "&Elimina" deleting it; opening and closing change
// nothing.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "collections/finestre/testata_incasso.h"
#include "collections/incasso_fattura.h"
#include "collections/revisione_incasso.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace tarvo {

class CampoConto;
class CampoData;
class CampoImporto;
class CampoTesto;

class FinestraIncasso : public FinestraTestataIncasso {
  Q_OBJECT
 public:
  explicit FinestraIncasso(TipoIncasso tipo, const QString& revisione = QString(), QWidget* parent = nullptr);

  void command1_click();  // "&Registra"
  void command4_click();  // "&Annulla"; in the revision "&Elimina"
  void Command5_click();  // "&Scadenzario": shows or hides the list
  void List1_dblclick();
  void somma_importi();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_righe();
  void posa_lista();
  void crea_comandi();
  void imposta_iniziale();
  void data_riga_lasciata(CampoData* campo);
  void parte_entrata() override;
  void parte_trovata() override;
  void svuota();
  void carica_revisione(const QString& numero);

  bool in_revisione_;
  IncassoRegistrato vecchio_;  // the registration under revision; empty number for a new one

  std::array<QLineEdit*, RIGHE_INCASSO> nfatt{};
  std::array<CampoData*, RIGHE_INCASSO> dfatt{};
  std::array<CampoImporto*, RIGHE_INCASSO> impfatt{};
  std::array<CampoData*, RIGHE_INCASSO> dscad{};
  std::array<CampoImporto*, RIGHE_INCASSO> abbuono{};
  // The key of the instalment each row was filled with from the list; empty
  // for a row typed, or once its invoice number or date was edited.
  std::array<QString, RIGHE_INCASSO> rata_scelta_{};
  QListWidget* List1 = nullptr;
};

}  // namespace tarvo
