// The index rebuild's window (its controls, a run with errors that leaves
// it open on its list, one without that closes it) and the company data's
// (its fields, a refusal that leaves it open, a save that closes it).
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "ambiente_manutenzione.h"
#include "maintenance/finestre/copiapc.h"
#include "maintenance/finestre/regdati.h"
#include "maintenance/finestre/registra.h"
#include "maintenance/finestre/vall2.h"
#include "shell/registro_finestre.h"

namespace tarvo::test {
namespace {

using FinestraIndici = Manutenzione;

// Two runs on the same window: the first fails on one archive and must leave the list readable,
// the second succeeds and must close it.
TEST_F(FinestraIndici, OpensWithItsControlsAndClosesOnlyAfterARunWithoutErrors) {
  registra_finestre_maintenance();
  EXPECT_TRUE(finestra_registrata("VALL2"));
  versione_windows.clear();
  // The window may delete itself when it closes. QPointer then turns null, so the checks after a
  // close can tell a deleted window from a hidden one.
  QPointer<VALL2> w = new VALL2;
  EXPECT_EQ(w->windowTitle(), "Ricostruzione indici archivi");
  for (const char* n : {"command1", "Command2", "List1", "Label2"})
    EXPECT_NE(w->findChild<QWidget*>(n), nullptr) << n;
  EXPECT_EQ(w->findChild<QListWidget*>("List1")->font().family(), "Courier New");
  w->show();
  // The agenda is missing: its line is an error and the window stays.
  w->findChild<QPushButton*>("command1")->click();
  auto* lista = w->findChild<QListWidget*>("List1");
  // The exact count is asserted before item(13) is read, because item() returns null for a row
  // that does not exist. Rows count from 0, so this is the fourteenth line.
  ASSERT_EQ(lista->count(), 21);
  EXPECT_EQ(lista->item(13)->text(), "ERRORE su archivio " + dir_dati + "gg archivio mancante");
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(mostrato("Ci sono errori negli archivi. Rilanciare di nuovo la ricostruzione degli indici e "
                       "verificare se il problema si risolve."));
  // With it there, a second run starts from an empty list and closes.
  ASSERT_EQ(vmx::VmxCreate(dir_dati + "gg", 30, 0, 0, 0, "$,$"), vmx::OK);
  w->findChild<QPushButton*>("command1")->click();
  EXPECT_TRUE(mostrato("La ricostruzione degli indici è stata effettuata"));
  EXPECT_TRUE(w.isNull() || !w->isVisible());
  // Deleting a null pointer does nothing, so this line serves both outcomes: window already gone,
  // or only hidden.
  delete w.data();
}

TEST_F(FinestraIndici, CompanyDataShowsTheStoredDataAndClosesOnlyAfterASave) {
  registra_finestre_maintenance();
  EXPECT_TRUE(finestra_registrata("REGDATI"));
  QPointer<REGDATI> w = new REGDATI;
  EXPECT_EQ(w->windowTitle(), "Variazione dati aziendali");
  // Each field with the longest text it accepts, in characters.
  const std::pair<const char*, int> campi[] = {{"text1", 40}, {"text2", 40}, {"text3", 40}, {"text4", 16}};
  for (const auto& [n, massimo] : campi) {
    auto* e = w->findChild<QLineEdit*>(n);
    ASSERT_NE(e, nullptr) << n;
    EXPECT_EQ(e->maxLength(), massimo);
  }
  EXPECT_EQ(w->findChild<QLineEdit*>("text1")->text(), "Prova srl");
  EXPECT_EQ(w->findChild<QLineEdit*>("text2")->text(), "Via Roma 1");
  w->show();
  // Two spaces rather than an empty text: a name made of blanks must be refused as well.
  w->findChild<QLineEdit*>("text1")->setText("  ");
  w->findChild<QPushButton*>("command1")->click();
  EXPECT_TRUE(mostrato("La ragione sociale non è stata inserita"));
  EXPECT_TRUE(w->isVisible());
  w->findChild<QLineEdit*>("text1")->setText("Prova Nuova srl");
  w->findChild<QPushButton*>("command1")->click();
  EXPECT_TRUE(w.isNull() || !w->isVisible());
  // The save must also refresh the record kept in memory, not just the database.
  EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova Nuova srl");
  delete w.data();
}

// The company could not be read when the window opened (a disk error, a
// busy database): told, and OK stores nothing over the company until it is
// read whole; the next OK reads it again and shows it, then a save keeps
// what was not typed.
TEST_F(FinestraIndici, CompanyDataNotReadAreNeverStored) {
  for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
    SCOPED_TRACE(st);
    msg.mostrati.clear();
    // Armed before the constructor, which is where the window first reads the company, and lifted
    // straight after so that only that read fails.
    vmx::guasto_simulato("VmxGet", "dataz", st);
    QPointer<REGDATI> w = new REGDATI;
    vmx::nessun_guasto();
    ASSERT_FALSE(msg.mostrati.empty()) << "the failed read is told";
    EXPECT_TRUE(msg.mostrati.back().testo.contains("Posizione:  446"));
    EXPECT_EQ(dataz_lettura.indirizzo, "Via Roma 1") << "the kept record is left as it was";
    w->show();
    auto* nome = w->findChild<QLineEdit*>("text1");
    nome->setText("Prova Nuova srl");
    // Name and address are both changed, so a wrong save would show in either: the stored address
    // would become empty.
    w->findChild<QLineEdit*>("text2")->setText("");
    // The failed opening has already left messages, so the second failure is proved by the count
    // growing and not by the list being non-empty.
    const size_t detti = msg.mostrati.size();
    vmx::guasto_simulato("VmxGet", "dataz", st);
    w->findChild<QPushButton*>("command1")->click();
    vmx::nessun_guasto();
    EXPECT_GT(msg.mostrati.size(), detti) << "read again, failed again: told";
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(nome_azienda(codice), "Prova srl");
    // The first OK without a fault only reads. It replaces what was typed with the stored values,
    // and the user must press OK again to save.
    w->findChild<QPushButton*>("command1")->click();
    EXPECT_TRUE(w->isVisible()) << "read whole: shown, not stored yet";
    EXPECT_EQ(nome->text(), "Prova srl");
    EXPECT_EQ(w->findChild<QLineEdit*>("text2")->text(), "Via Roma 1");
    RecAzienda r;
    // Read from the database itself, since the fields and the record in memory could look right
    // after a wrong write.
    ASSERT_EQ(leggi(han_dataz, 0, vmx::GET_UGUALE, codice, r), vmx::OK);
    EXPECT_EQ(r.ragione_sociale + "|" + r.indirizzo, "Prova srl|Via Roma 1");
    // The window is still open at this point, so it is deleted here before the next status builds
    // its own.
    delete w.data();
  }
  // The control case, with no fault: one OK is enough to save. Only the name is typed, so address
  // and city must come through unchanged.
  QPointer<REGDATI> w = new REGDATI;
  w->show();
  w->findChild<QLineEdit*>("text1")->setText("Prova Nuova srl");
  w->findChild<QPushButton*>("command1")->click();
  EXPECT_TRUE(w.isNull() || !w->isVisible());
  RecAzienda r;
  ASSERT_EQ(leggi(han_dataz, 0, vmx::GET_UGUALE, codice, r), vmx::OK);
  EXPECT_EQ(r.ragione_sociale + "|" + r.indirizzo + "|" + r.citta, "Prova Nuova srl|Via Roma 1|Bologna");
  delete w.data();
}

// The company in use cannot be its own source: with two companies present the list holds one, and
// nothing is chosen in advance.
TEST_F(FinestraIndici, CopyWindowListsTheOtherCompaniesAndFollowsTheChartBox) {
  ASSERT_EQ(crea_azienda({"Bianchi spa", "", "", "", "2025"}), EsitoCreazione::Creata);
  registra_finestre_maintenance();
  EXPECT_TRUE(finestra_registrata("copiapc"));
  QPointer<copiapc> w = new copiapc;
  EXPECT_EQ(w->windowTitle(), "Copia archivi");
  for (const char* n : {"Label3", "Label1", "Combo1", "Label2", "Combo2", "Check4", "Check1", "Check2", "Check9",
                        "command1", "Command2"})
    EXPECT_NE(w->findChild<QWidget*>(n), nullptr) << n;
  auto* combo1 = w->findChild<QComboBox*>("Combo1");
  ASSERT_EQ(combo1->count(), 1);
  EXPECT_EQ(combo1->itemText(0), "Bianchi spa");
  EXPECT_EQ(combo1->currentIndex(), -1);
  combo1->setCurrentIndex(0);
  // Called directly because setting the index from code does not count as a choice by the user. It
  // fills Combo2 with the years of the company chosen.
  w->Combo1_click();
  EXPECT_EQ(w->findChild<QComboBox*>("Combo2")->currentText(), "2025");
  // Check4 locks Check1 and Check2, and Check1 must stay ticked while it is locked.
  w->findChild<QCheckBox*>("Check4")->click();
  EXPECT_FALSE(w->findChild<QCheckBox*>("Check1")->isEnabled());
  EXPECT_FALSE(w->findChild<QCheckBox*>("Check2")->isEnabled());
  EXPECT_TRUE(w->findChild<QCheckBox*>("Check1")->isChecked());
  w->show();
  w->findChild<QPushButton*>("command1")->click();
  EXPECT_TRUE(w.isNull() || !w->isVisible());
  // The copy must leave the company in use as it was, even though it works with another one's
  // archives.
  EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl");
  delete w.data();
}

}  // namespace
}  // namespace tarvo::test
