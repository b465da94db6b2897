// REGFACIL: the list of the most-used accounts behind F9. An account named in
// text1 is added with "&Inserisci", the selected one removed with
// "&Elimina".
#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;

namespace tarvo {

class CampoConto;

class REGFACIL : public QWidget {
  Q_OBJECT
 public:
  explicit REGFACIL(QWidget* parent = nullptr);

  QListWidget* List1 = nullptr;
  CampoConto* text1 = nullptr;
  QPushButton* command1 = nullptr;  // "&Inserisci"
  QPushButton* Command2 = nullptr;  // "&Elimina"
  QPushButton* Command3 = nullptr;  // "&Annulla"
  QPushButton* Command4 = nullptr;  // creates archive 33; not shown

  void inserisci();
  void elimina();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_controlli();
  void collega();
  void carica();
  void controlla_conto();
};

}  // namespace tarvo
