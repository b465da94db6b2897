// The deletion and duplication windows: their named controls, the lists
// they fill, and a deletion and a duplication through them.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "ambiente_manutenzione.h"
#include "maintenance/finestre/cancella.h"
#include "maintenance/finestre/duplica.h"
#include "maintenance/finestre/registra.h"
#include "shell/registro_finestre.h"

namespace tarvo::test {
namespace {

using FinestreAziende = Manutenzione;

// Drives the deletion window as a user would: the second company is picked, a first click without
// a year is refused, and a second click with the year chosen deletes it. The company in use must
// be missing from the list and untouched at the end.
TEST_F(FinestreAziende, TheDeletionListsTheOtherCompaniesAndDeletesAYear) {
  registra_finestre_maintenance();
  EXPECT_TRUE(finestra_registrata("cancella"));
  EXPECT_TRUE(finestra_registrata("DUPLICA"));
  QString altra;
  ASSERT_EQ(crea_azienda({"Altra spa", "", "", "", "2011"}, &altra), EsitoCreazione::Creata);
  cancella w;
  // The window lives on the stack, so Qt must not delete it on closing; its visibility and result
  // are also read afterwards.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w.windowTitle(), "Cancellazione archivi");
  for (const char* k : {"Combo1", "Combo2", "command1", "Command2"}) EXPECT_TRUE(w.findChild<QWidget*>(k)) << k;
  auto* combo1 = w.findChild<QComboBox*>("Combo1");
  auto* combo2 = w.findChild<QComboBox*>("Combo2");
  EXPECT_NE(combo1->findText("Altra spa"), -1);
  EXPECT_EQ(combo1->findText("Prova srl"), -1);
  w.show();
  // Leaving the company field empty keeps the year list; choosing fills it.
  w.Combo1_click(419);
  EXPECT_EQ(combo2->count(), 0);
  combo1->setCurrentIndex(combo1->findText("Altra spa"));
  w.Combo1_click();
  ASSERT_EQ(combo2->count(), 1);
  w.findChild<QPushButton*>("command1")->click();
  EXPECT_EQ(msg.mostrati.back().testo, "Non è stato selezionato l'anno");
  EXPECT_TRUE(w.isVisible());
  combo2->setCurrentIndex(0);
  // Both answers are queued beforehand, because click() runs the handler before it returns.
  msg.rispondi(RISPOSTA_SI);
  msg.rispondi(RISPOSTA_SI);
  w.findChild<QPushButton*>("command1")->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_FALSE(QFile::exists(dir_dati + "2011" + altra + ".db"));
  // 2011 was the company's only year, so deleting it also empties the name in its slot.
  EXPECT_EQ(nome_azienda(altra), "");
  EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl");
}

// The same window is used twice: an empty name leaves it open, so the corrected name can be typed
// and confirmed without reopening it.
TEST_F(FinestreAziende, TheDuplicationProposesTheNameAndStaysOpenOnARefusal) {
  DUPLICA w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w.windowTitle(), "Duplicazione azienda");
  for (const char* k : {"text1", "command1", "Command2"}) EXPECT_TRUE(w.findChild<QWidget*>(k)) << k;
  auto* text1 = w.findChild<QLineEdit*>("text1");
  // The proposal is "COPIA " followed by the name of the company in use, in a field limited to 40
  // characters.
  EXPECT_EQ(text1->text(), "COPIA Prova srl");
  EXPECT_EQ(text1->maxLength(), 40);
  w.show();
  text1->clear();
  w.findChild<QPushButton*>("command1")->click();
  EXPECT_EQ(msg.mostrati.back().testo, "Non è stata inserita la descrizione");
  EXPECT_TRUE(w.isVisible());
  text1->setText("Copia di prova");
  msg.rispondi(RISPOSTA_SI);
  w.findChild<QPushButton*>("command1")->click();
  EXPECT_FALSE(w.isVisible());
  RecAzienda r;
  EXPECT_EQ(anni_azienda("Copia di prova", 418, &r), QStringList({"2025"}));
  // Duplicating does not switch companies: the original stays the one in use.
  EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl");
}

}  // namespace
}  // namespace tarvo::test
