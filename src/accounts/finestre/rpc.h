// RPC: a new mastro, conto or sottoconto of the chart of accounts. The
// window stays open after each registration, so accounts can be entered in
// a row; the mastri and conti it makes join its parent lists at once.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tarvo {

class CampoImporto;

class RPC : public QWidget {
  Q_OBJECT
 public:
  explicit RPC(QWidget* parent = nullptr);

  void command1_click();  // "&Registra"
  void Command3_click();  // "&Annulla"
  void scegli_tipo();     // a kind option ticked

 private:
  void crea_campi();
  void crea_tipi();
  void crea_liste();
  void crea_comandi();
  void riempi_liste();
  QString tipo_scelto() const;

  QLineEdit* text1_ = nullptr;
  CampoImporto* text6_ = nullptr;
  QRadioButton* Option1_ = nullptr;
  QRadioButton* Option2_ = nullptr;
  QRadioButton* Option3_ = nullptr;
  QRadioButton* Option5_ = nullptr;
  QRadioButton* Option6_ = nullptr;
  QListWidget* List1_ = nullptr;
  QListWidget* List2_ = nullptr;
  QLabel* Label7_ = nullptr;
  QLabel* Image2_ = nullptr;
};

}  // namespace tarvo
