/*
 * Checks that the chart window builds its tree from the stored accounts and that clicking a node
 * copies the node's text to the clipboard.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTreeWidget>

#include "accounts/finestre/listapc.h"
#include "piano_prova.h"

namespace tarvo::test {
namespace {

class FinestraLISTAPC : public PianoProva {};

TEST_F(FinestraLISTAPC, AlberoCaricatoEClicCopiaIlTestoDelNodo) {
  metti({"00001", "Attività", "m", "p", "00001", "000010000000000"});
  // The 15 digits join three codes of five: mastro 00001, conto 00002 and no sottoconto, which
  // puts Crediti under Attività.
  metti({"00002", "Crediti", "cc", "p", "00001", "000010000200000"});
  LISTAPC w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Struttura piano dei conti");
  ASSERT_EQ(w.TreeView1->topLevelItemCount(), 1);
  QTreeWidgetItem* radice = w.TreeView1->topLevelItem(0);
  EXPECT_EQ(radice->text(0), "Piano dei conti");
  ASSERT_EQ(radice->childCount(), 2);
  QTreeWidgetItem* patrimoniali = radice->child(0);
  EXPECT_EQ(patrimoniali->text(0), "Mastri patrimoniali");
  ASSERT_EQ(patrimoniali->childCount(), 1);
  EXPECT_EQ(patrimoniali->child(0)->child(0)->text(0), "Crediti");

  QGuiApplication::clipboard()->setText("prima");
  // The signal is emitted directly, so no mouse position is needed; "prima" proves that the
  // clipboard really changed.
  Q_EMIT w.TreeView1->itemClicked(radice->child(1), 0);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Mastri economici");
}

}  // namespace
}  // namespace tarvo::test
