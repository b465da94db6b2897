// vec ("Estratto Conto"): the statement of account of one customer, supplier
// or agent on screen, all lines ("Storico") or the open items only ("Partite
// aperte"), with the account's final balance.
#pragma once

#include <QWidget>

class QLabel;
class QListView;
class QRadioButton;
class QStringListModel;

namespace tarvo {

class CampoConto;

class vec : public QWidget {
  Q_OBJECT
 public:
  explicit vec(QWidget* parent = nullptr);

  // Rebuilds the statement from the name in text1 and the option ticked.
  void mostra_estratto_conto();
  // The rows listed, as List1 shows them.
  QStringList righe() const;

 private:
  void crea_controlli();
  void collega();
  void entra_nel_campo();

  CampoConto* text1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label5 = nullptr;
  QListView* List1 = nullptr;
  QStringListModel* modello_ = nullptr;
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  // A name a pick-list has put in the field stays when the field is entered
  // again: from the first pick-list on, entering no longer empties it.
  bool lista_usata_ = false;
};

}  // namespace tarvo
