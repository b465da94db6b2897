/*
 * Tests the window that shows one account: cerca looks up the name in text1 and fills the labels,
 * or empties them when there is no such account.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "accounts/finestre/campo_conto.h"
#include "azienda_prova.h"
#include "accounts/finestre/vispc.h"

namespace tarvo::test {
namespace {

using FinestreVispc = AziendaProva;

TEST_F(FinestreVispc, OpensWithItsNamedControls) {
  VISPC w;
  EXPECT_EQ(w.windowTitle(), "Piano dei Conti");
  for (const char* n : {"text1", "Label15", "Label16", "Label17", "Label18", "Label4", "Label2", "Label3"}) EXPECT_TRUE(w.findChild<QWidget*>(n)) << n;
}

TEST_F(FinestreVispc, ViewShowsTheAccountNamed) {
  VISPC w;
  auto* campo = w.findChild<CampoConto*>("text1");
  campo->setText("Iva vendite");
  w.cerca();
  EXPECT_EQ(w.findChild<QLabel*>("Label4")->text(), "Debiti");
  EXPECT_EQ(w.findChild<QLabel*>("Label3")->text(), "Imposta Valore Aggiunto");
  EXPECT_EQ(w.findChild<QLabel*>("Label18")->text(), "0,00");
  campo->setText("Nessuno");
  w.cerca();
  EXPECT_EQ(w.findChild<QLabel*>("Label4")->text(), "");
  // Beeps are counted over both look-ups, so a beep on the account found would make this 2.
  EXPECT_EQ(msg.beeps, 1);
}

}  // namespace
}  // namespace tarvo::test
