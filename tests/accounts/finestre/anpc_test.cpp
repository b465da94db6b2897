/*
 * Checks the window that deletes an account: it opens with its title and controls, leaving the
 * field runs the test on the account, and the button deletes after a Yes. The last test looks up
 * the windows of the area by name once they are registered.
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
#include "accounts/finestre/anpc.h"
#include "accounts/finestre/registra.h"
#include "shell/registro_finestre.h"

namespace tarvo::test {
namespace {

using FinestreAnpc = AziendaProva;

TEST_F(FinestreAnpc, OpensWithItsNamedControls) {
  anpc w;
  EXPECT_EQ(w.windowTitle(), "Annullamento voce del piano dei conti");
  for (const char* n : {"text1", "command1", "command2"}) EXPECT_TRUE(w.findChild<QWidget*>(n)) << n;
}

TEST_F(FinestreAnpc, DeletionWindowTestsTheFieldAndDeletes) {
  conto("00051", "Da togliere", "s", {}, "00004", "00010");
  anpc* w = new anpc;
  auto* campo = w->findChild<CampoConto*>("text1");
  campo->setText("Crediti");
  w->uscita_campo();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  // The refusal is shown, but the typed name stays in the field.
  EXPECT_EQ(campo->text(), "Crediti");
  campo->setText("Da togliere");
  // Queued before the click, since click() runs the deletion and its question before it returns.
  msg.rispondi(RISPOSTA_SI);
  w->findChild<QPushButton*>("command1")->click();
  EXPECT_TRUE(leggi_conto("00051").chiave_letta().isEmpty());
  EXPECT_TRUE(campo->text().isEmpty());
  delete w;
}

TEST_F(FinestreAnpc, EveryWindowOfTheAreaIsRegistered) {
  registra_finestre_accounts();
  for (const char* n : {"RPC", "VISPC", "VARPC", "anpc", "ricerca1", "ricerca8", "ricercab", "RICERCAF"})
    EXPECT_TRUE(finestra_registrata(n)) << n;
}

}  // namespace
}  // namespace tarvo::test
