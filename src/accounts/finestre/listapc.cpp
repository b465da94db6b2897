/*
 * Shows the chart of accounts as a tree and copies a clicked node's text. The constructor creates
 * the tree before carica() fills it, because the nodes are built straight into TreeView1. Nothing
 * is read again afterwards, so a change to the chart shows only in a new window.
 */
#include "accounts/finestre/listapc.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "accounts/albero_piano.h"
#include "shell/centratura.h"

namespace tarvo {

LISTAPC::LISTAPC(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("LISTAPC");
  setWindowTitle(QStringLiteral("Struttura piano dei conti"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_albero();
  carica();
  resize(480, 520);
  centra_finestra(this, 8);
}

void LISTAPC::crea_albero() {
  TreeView1 = new QTreeWidget(this);
  TreeView1->setObjectName("TreeView1");
  TreeView1->setHeaderHidden(true);
  TreeView1->setColumnCount(1);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(TreeView1);
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { nodo_cliccato(n); });
}

// The nodes come in display order, each after its parent.
void LISTAPC::carica() {
  const std::vector<NodoPiano> nodi = albero_piano_conti();
  std::vector<QTreeWidgetItem*> voci;
  voci.reserve(nodi.size());
  for (const NodoPiano& n : nodi) {
    // padre is the parent's index in voci, negative for a root. With padre -1, 0, 1 the third node
    // hangs under the second and that one under the first; a parent listed after its child would
    // index past the end of voci.
    QTreeWidgetItem* v = n.padre < 0 ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(voci[n.padre]);
    v->setText(0, n.testo);
    v->setData(0, Qt::UserRole, n.chiave);
    voci.push_back(v);
  }
}

void LISTAPC::nodo_cliccato(QTreeWidgetItem* nodo) {
  if (!nodo) return;
  QClipboard* appunti = QGuiApplication::clipboard();
  if (!appunti) return;
  appunti->clear();
  appunti->setText(nodo->text(0));
}

}  // namespace tarvo
