// LISTAPC: the structure of the chart of accounts as a tree, read once when
// the window opens; a click on a node copies its text to the clipboard.
#pragma once

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace tarvo {

class LISTAPC : public QWidget {
  Q_OBJECT
 public:
  explicit LISTAPC(QWidget* parent = nullptr);

  QTreeWidget* TreeView1 = nullptr;

 private:
  void crea_albero();
  void carica();
  void nodo_cliccato(QTreeWidgetItem* nodo);
};

}  // namespace tarvo
