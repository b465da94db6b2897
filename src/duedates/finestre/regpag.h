// REGPAG and REGPAG2: the payment conditions, listed by description, with
// the choices of a new condition, its insert and the deletion of the one
// chosen in the list. The two builds differ only in their look: REGPAG2
// frames the four groups of options.
#pragma once

#include <QWidget>
#include <array>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace tarvo {

struct DatiCondizione;

class REGPAG : public QWidget {
  Q_OBJECT
 public:
  explicit REGPAG(bool alternativa = false, QWidget* parent = nullptr);

  void List1_click();
  void command1_click();  // "&Inserisci"
  void Command2_click();  // "&Elimina"

 private:
  void crea_elenco();
  void crea_opzioni(bool alternativa);
  void crea_comandi();
  void riempi_elenco();
  void Check3_click(bool spuntato);
  void rate0_click();
  void rate_click();
  void abilita_tutto(bool abilitato);
  void abilita_rate(bool abilitato);
  DatiCondizione dati() const;

  QLineEdit* text1 = nullptr;
  QListWidget* List1 = nullptr;
  QRadioButton* tipord = nullptr;
  QRadioButton* tiporb = nullptr;
  std::array<QRadioButton*, 5> rate{};    // rate0..rate4
  std::array<QRadioButton*, 5> salto{};   // salto30..salto150
  std::array<QRadioButton*, 5> giorno{};  // giornodf, giorno10, giorno15, giorno20, giornofm
  QCheckBox* Check1 = nullptr;
  QCheckBox* Check2 = nullptr;
  QCheckBox* Check3 = nullptr;
  QCheckBox* Check4 = nullptr;
};

}  // namespace tarvo
