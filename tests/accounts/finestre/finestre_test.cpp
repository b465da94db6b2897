/*
 * Drives the chart of accounts windows as a user would: text goes into named fields, buttons are
 * clicked, and the outcome is read back from the window or, through leggi_conto, from the stored
 * record. Controls are found by object name, so renaming one in a window breaks these tests.
 * Look-ups are started by calling cerca, carica or uscita_campo directly, since no focus change
 * takes place here. The fixture supplies a starting chart, conto adds accounts to it, and msg
 * plays the user's side: it counts beeps, keeps the messages shown and gives the answers queued
 * beforehand.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "accounts/finestre/anpc.h"
#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/registra.h"
#include "accounts/finestre/rpc.h"
#include "accounts/finestre/varpc.h"
#include "accounts/finestre/vispc.h"
#include "azienda_prova.h"
#include "shell/registro_finestre.h"

namespace tarvo::test {
namespace {

using Finestre = AziendaProva;

// findChild gives null for a name no child has. EXPECT lets the loop go on after a miss, and the
// streamed name tells which control was not found.
template <typename W> void controlli(W& w, std::initializer_list<const char*> nomi) {
  for (const char* n : nomi) EXPECT_TRUE(w.template findChild<QWidget*>(n)) << n;
}

TEST_F(Finestre, EachOpensWithItsNamedControls) {
  RPC rpc;
  EXPECT_EQ(rpc.windowTitle(), "Registrazione Piano dei Conti");
  controlli(rpc, {"text1", "text6", "Option1", "Option2", "Option3", "Option5", "Option6", "List1", "List2",
                  "Label7", "Image2", "command1", "Command3"});
  VISPC vispc;
  EXPECT_EQ(vispc.windowTitle(), "Piano dei Conti");
  controlli(vispc, {"text1", "Label15", "Label16", "Label17", "Label18", "Label4", "Label2", "Label3"});
  VARPC varpc;
  EXPECT_EQ(varpc.windowTitle(), "Variazione Piano dei Conti");
  controlli(varpc, {"text7", "text1", "text6", "command1", "Command3"});
  anpc* a = new anpc;
  EXPECT_EQ(a->windowTitle(), "Annullamento voce del piano dei conti");
  controlli(*a, {"text1", "command1", "command2"});
  delete a;

  registra_finestre_accounts();
  for (const char* n : {"RPC", "VISPC", "VARPC", "anpc", "ricerca1", "ricerca8", "ricercab", "RICERCAF"})
    EXPECT_TRUE(finestra_registrata(n)) << n;
}

TEST_F(Finestre, NewAccountWindowKindsListsAndRegistration) {
  RPC w;
  auto* List1 = w.findChild<QListWidget*>("List1");
  auto* List2 = w.findChild<QListWidget*>("List2");
  auto* Label7 = w.findChild<QLabel*>("Label7");
  // isVisible is false for a child as long as its window is not shown, so show() has to come
  // before the visibility checks.
  w.show();
  EXPECT_TRUE(w.findChild<QRadioButton*>("Option3")->isChecked());
  EXPECT_TRUE(List2->isVisible());
  EXPECT_FALSE(List1->isVisible());
  EXPECT_EQ(Label7->text(), "Conto associato");
  // The four mastri of the fixture are loaded even while List1 is hidden, which makes row 4 the
  // place of the next one added.
  EXPECT_EQ(List1->count(), 4);

  w.findChild<QRadioButton*>("Option1")->click();
  EXPECT_TRUE(w.findChild<QRadioButton*>("Option5")->isChecked());
  EXPECT_FALSE(Label7->isVisible());
  w.findChild<QLineEdit*>("text1")->setText("R&S Mastro");
  w.findChild<QPushButton*>("command1")->click();
  ASSERT_EQ(List1->count(), 5);
  EXPECT_EQ(List1->item(4)->text(), "R&&S Mastro");
  EXPECT_TRUE(w.findChild<QLineEdit*>("text1")->text().isEmpty());

  // The new mastro is at once the parent of a new conto.
  w.findChild<QRadioButton*>("Option2")->click();
  EXPECT_EQ(Label7->text(), "Mastro associato");
  List1->setCurrentRow(4);
  w.findChild<QLineEdit*>("text1")->setText("Ricerca");
  w.findChild<QLineEdit*>("text6")->setText("1.250,5");
  w.findChild<QPushButton*>("command1")->click();
  // The mastro took the first code after the fixture's counter of 50, 00051, so the conto gets
  // 00052 and points back to 00051. The balance "1.250,5" is read with the point for thousands and
  // the comma for decimals: 1250.5.
  const RecPianoConti c = leggi_conto("00052");
  EXPECT_EQ(c.ragione_sociale, "Ricerca");
  EXPECT_EQ(c.codice_mastro, "00051");
  EXPECT_EQ(c.saldo_iniziale, 1250.5);
  EXPECT_EQ(List2->item(List2->count() - 1)->text(), "Ricerca");
}

TEST_F(Finestre, ViewShowsTheAccountNamed) {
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
  // The count covers both look-ups, the one that found its account and the one that did not: a
  // single beep in all.
  EXPECT_EQ(msg.beeps, 1);
}

TEST_F(Finestre, ChangeWindowWritesOnlyTheLoadedAccount) {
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
  // A successful registration lets go of the loaded account, so a further click has nothing to
  // write to until carica finds one again.
  EXPECT_FALSE(w.caricato().trovato);
  // Registra again with a description typed: no account is loaded any more.
  text1->setText("Cassa contanti");
  registra->click();
  EXPECT_EQ(leggi_conto("00051").ragione_sociale, "Cassa");
  // A name not found after a good load forgets that load.
  text7->setText("Cassa");
  w.carica();
  text7->setText("Nessuno");
  w.carica();
  EXPECT_FALSE(w.caricato().trovato);
}

TEST_F(Finestre, DeletionWindowTestsTheFieldAndDeletes) {
  conto("00051", "Da togliere", "s", {}, "00004", "00010");
  anpc* w = new anpc;
  auto* campo = w->findChild<CampoConto*>("text1");
  campo->setText("Crediti");
  w->uscita_campo();
  // Crediti is a mastro of the fixture's chart: leaving the field on it brings one message, and
  // the text stays.
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(campo->text(), "Crediti");
  campo->setText("Da togliere");
  // The yes is queued before the click because the question comes up while click() is still
  // running.
  msg.rispondi(RISPOSTA_SI);
  w->findChild<QPushButton*>("command1")->click();
  // An empty chiave_letta means that no record was read under the code, so the account is gone.
  EXPECT_TRUE(leggi_conto("00051").chiave_letta().isEmpty());
  EXPECT_TRUE(campo->text().isEmpty());
  delete w;
}

}  // namespace
}  // namespace tarvo::test
