// The journal view: the lines of a period, optionally of one kind, read
// only; a double click opens the ledger card of the line's account.
#pragma once

#include <QWidget>

#include "journal/finestre/controlli_giornale.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvo {

class CampoData;

class VMC : public QWidget {
  Q_OBJECT
 public:
  explicit VMC(QWidget* parent = nullptr);
  // Checks the dates and fills the list.
  void carica_prima_nota();
  // Double click on a row: the ledger card of its account.
  void apri_scheda(const QTreeWidgetItem* item);

 private:
  void crea_controlli();
  void imposta_colonne_prima_nota();
  void adatta_colonne();
  void collega();

  QLabel* Label1 = nullptr;
  CampoData* text1 = nullptr;
  QLabel* Label2 = nullptr;
  CampoData* Text2 = nullptr;
  OpzioniTipo opzioni{};
  QTreeWidget* XPLV1 = nullptr;
};

}  // namespace tarvo
