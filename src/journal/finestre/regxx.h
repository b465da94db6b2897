// regxx, "Registrazione schema causale automatizzata": keeps the templates of
// automated entries, one after another: a causale, a description and 14 rows
// of account, additional description and side. Leaving the causale loads the
// template stored under it; "&Registra" stores, "&Elimina" deletes the one
// loaded. The store is journal/causali.h's.
#pragma once

#include <QWidget>
#include <array>

#include "journal/causali.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo {

class CampoConto;

class regxx : public QWidget {
  Q_OBJECT
 public:
  explicit regxx(QWidget* parent = nullptr);

  bool text1_uscita();        // the template under the causale is loaded
  bool conto_uscita(int i);   // account of row i left
  void command1_click();      // "&Registra"
  void command2_click();      // "&Elimina"
  void command3_click();      // "Nuovo &sottoc."

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_testata();
  void crea_righe();
  void crea_comandi();
  Causale causale_a_schermo() const;
  void svuota();

  QLineEdit* text1_ = nullptr;
  QLineEdit* Text2_ = nullptr;
  std::array<CampoConto*, RIGHE_CAUSALE> conto_{};
  std::array<QLineEdit*, RIGHE_CAUSALE> agg_{};
  std::array<QRadioButton*, RIGHE_CAUSALE> Option1_{};
  std::array<QRadioButton*, RIGHE_CAUSALE> Option2_{};
  QPushButton* command2_ = nullptr;
  // The causale whose stored template could not be read as it was left:
  // what the rows show is not that template, so it is not saved over it.
  QString causale_non_letta_;
};

}  // namespace tarvo
