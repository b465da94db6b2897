// The parametric customer list sps and supplier list spsforn: one window
// with the kind's descriptor; the columns are ticked, the list is printed,
// previewed or loaded into the spreadsheet.
#pragma once

#include <QWidget>
#include <array>

#include "parties/elenco.h"

class QCheckBox;
class QLabel;

namespace tarvo {

class FinestraElenco : public QWidget {
  Q_OBJECT
 public:
  explicit FinestraElenco(Parte parte, QWidget* parent = nullptr);

  void command1_click();  // "OK"
  SpunteElenco spunte() const;

 private:
  void crea_caselle();
  void crea_comandi();
  void calcola_larghezza();

  const TipoParte& tipo_;
  std::array<QCheckBox*, NUMERO_COLONNE_ELENCO> Check2{};
  QCheckBox *Check1 = nullptr, *Check3 = nullptr, *Check4 = nullptr;
  QLabel* Label13 = nullptr;
};

}  // namespace tarvo
