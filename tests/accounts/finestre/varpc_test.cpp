/*
 * Tests the window that changes an existing account. carica looks up the name in text7 and keeps
 * the account found, and command1 writes the fields to that account and then lets it go. The
 * checks read the stored record, because a wrong write would not show in the window.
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
#include "accounts/finestre/varpc.h"

namespace tarvo::test {
namespace {

using FinestreVarpc = AziendaProva;

TEST_F(FinestreVarpc, OpensWithItsNamedControls) {
  VARPC w;
  EXPECT_EQ(w.windowTitle(), "Variazione Piano dei Conti");
  for (const char* n : {"text7", "text1", "text6", "command1", "Command3"}) EXPECT_TRUE(w.findChild<QWidget*>(n)) << n;
}

TEST_F(FinestreVarpc, ChangeWindowWritesOnlyTheLoadedAccount) {
  conto("00051", "Cassa", "s", {}, "00001", "00005");
  VARPC w;
  auto* text7 = w.findChild<CampoConto*>("text7");
  auto* text1 = w.findChild<QLineEdit*>("text1");
  auto* registra = w.findChild<QPushButton*>("command1");
  registra->click();  // nothing loaded
  EXPECT_EQ(leggi_conto("00051").ragione_sociale, "Cassa");

  text7->setText("Cassa");
  w.carica();
  EXPECT_EQ(text1->text(), "Cassa");
  w.findChild<QLineEdit*>("text6")->setText("10");
  registra->click();
  EXPECT_EQ(leggi_conto("00051").saldo_iniziale, 10);
  // After a write trovato is false, so each change needs its own carica.
  EXPECT_FALSE(w.caricato().trovato);
  // Registra again with a description typed: no account is loaded any more.
  text1->setText("Cassa contanti");
  registra->click();
  // The old name proves that the typed description did not reach the account written just before.
  EXPECT_EQ(leggi_conto("00051").ragione_sociale, "Cassa");
  // A name not found after a good load forgets that load.
  text7->setText("Cassa");
  w.carica();
  text7->setText("Nessuno");
  w.carica();
  EXPECT_FALSE(w.caricato().trovato);
}

}  // namespace
}  // namespace tarvo::test
