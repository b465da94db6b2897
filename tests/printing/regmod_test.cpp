/*
 * Drives the REGMOD layout editor as a user would and checks its widgets and the records it
 * stores. Helpers type into a field and then leave it, because leaving is when the window takes a
 * count, looks up a name or marks the row box that will receive codes. Saved layouts are read back
 * with documenti::leggi_modulo and printed through ANTEP::stampamodulo, so an edited layout can be
 * compared with one written directly. Archive faults and answers are prepared before the click
 * that meets them, and MessaggiScriptati records the messages and beeps.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>

#include "core/base/globali.h"
#include "printing/antep.h"
#include "printing/documenti/ambiente_stampa.h"
#include "printing/documenti/moduli_carattere.h"
#include "printing/regmod.h"
#include "support/stampante.h"
#include "support/tastiera.h"

namespace tarvo::test {
namespace {

// The key under which the round trip writes its document and then asks for it in print; both must
// use the same value.
const QString CHIAVE_REGMOD = QStringLiteral("00000001");

// The window is created by apri() and not by SetUp, so a test can first store the layouts and
// documents that the window reads on opening.
class FinestraRegmod : public ArchiviStampa {
 protected:
  void SetUp() override {
    ArchiviStampa::SetUp();
    cliente(QStringLiteral("00300"), QStringLiteral("Bianchi spa"));
  }
  // The window goes before the base fixture is torn down, so it never outlives the archives it
  // works on.
  void TearDown() override {
    delete w;
    ArchiviStampa::TearDown();
  }
  // Replaces a window left open, so a test that calls it again sees what a fresh window reads from
  // the archive and not what the old one kept in memory.
  REGMOD* apri() {
    delete w;
    w = new REGMOD;
    w->show();
    return w;
  }
  // The entry of a code in a list.
  static QListWidgetItem* voce(QListWidget* l, const char* codice) {
    // The code sits at column 46 of an entry, after the description: the first entry of List2
    // reads "[001] (40)" from there. Five characters take the brackets and the three digits and
    // leave the width out.
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->text().mid(46, 5) == QLatin1String(codice)) return l->item(i);
    return nullptr;
  }
  // Emits the signal directly, so it works on either list, hidden or not. The assertion ends only
  // this helper; the calling test goes on.
  void doppio_clic(QListWidget* l, const char* codice) {
    QListWidgetItem* i = voce(l, codice);
    ASSERT_NE(i, nullptr) << codice;
    Q_EMIT l->itemDoubleClicked(i);
  }
  // The old text is cleared first, otherwise the digits would be added to it. The count takes
  // effect at esci.
  void numero(QLineEdit* campo, const QString& valore) {
    campo->clear();
    digita(campo, valore);
    esci(campo);
  }
  // Leaving the combo is what makes the window look the name up and load a stored layout.
  void nome(const QString& n) {
    w->Combo1->setEditText(n);
    esci(w->Combo1);
  }
  // The layout of the round trip, typed and picked as a user does.
  void disegna() {
    // The order matters. The width comes first because it limits the rows, and the head count must
    // be 2 before Spin1 can reach 2. A box must be left before a double click, since codes go to
    // the box last left; that is why RCENTRO is left without typing anything.
    nome(QStringLiteral("Fattura prova"));
    numero(w->text2, QStringLiteral("40"));
    numero(w->text3, QStringLiteral("2"));
    numero(w->text4, QStringLiteral("3"));
    numero(w->text5, QStringLiteral("1"));
    digita(w->RTESTA, QStringLiteral("Cliente "));
    esci(w->RTESTA);
    doppio_clic(w->List1, "[011]");
    w->Spin1->setValue(2);
    w->RTESTA->selectAll();  // the blank of an empty row, typed over
    digita(w->RTESTA, QStringLiteral("Pag"));
    esci(w->RTESTA);
    doppio_clic(w->List1, "[010]");
    esci(w->RCENTRO);
    w->CSCmdBtn1->click();
    doppio_clic(w->List2, "[048]");
    doppio_clic(w->List2, "[057]");
    digita(w->RCODA, QStringLiteral("Fine"));
  }
  // The stored document printed through the layout named, straight to the
  // printer; the lines of its pages.
  std::vector<QStringList> stampa_con(const QString& nome_modulo) {
    // This recorder lives only for one print, so the pages returned belong to the layout named.
    // The choice for "fa" is rewritten on each call, which lets successive calls compare different
    // layouts on the same document.
    StampanteRegistrata stampante;
    scegli("fa", "tipo 1 - " + nome_modulo);
    EXPECT_TRUE(ANTEP::stampamodulo(richiesta(QStringLiteral("fa"), CHIAVE_REGMOD)));
    std::vector<QStringList> out;
    for (const auto& p : stampante.registro.pagine) out.push_back(p.righe);
    return out;
  }

  // Collects the messages and beeps and supplies the answers to questions; without an answer
  // prepared, a test must expect none to be asked.
  MessaggiScriptati msg;
  // A QPointer turns null if the window is destroyed elsewhere, which keeps the deletes in apri()
  // and TearDown harmless.
  QPointer<REGMOD> w;
};

TEST_F(FinestraRegmod, OpensWithItsControlsTheStoredNamesAndBothCodeLists) {
  // Stored in reverse order, so the combo check below proves that the names are offered sorted.
  modulo(QStringLiteral("Bolla"), griglia({"x"}, "y", {"z"}, 5));
  modulo(QStringLiteral("Anticipo"), griglia({"x"}, "y", {"z"}, 5));
  apri();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Registrazione modulo (Tipo 1)"));
  for (const char* n : {"Combo1", "text2", "text3", "text4", "text5", "vsViewPort1", "LAB1", "LAB2", "LAB3", "LAB4",
                        "LAB5", "LAB6", "RTESTA", "RCENTRO", "RCODA", "Spin1", "Label1", "Spin3", "Label3", "List1",
                        "List2", "CSCmdBtn1", "Command1", "Command4", "Command2"})
    EXPECT_NE(w->findChild<QWidget*>(QLatin1String(n)), nullptr) << n;
  ASSERT_EQ(w->Combo1->count(), 2);
  EXPECT_EQ(w->Combo1->itemText(0), QStringLiteral("Anticipo"));
  EXPECT_EQ(w->Combo1->itemText(1), QStringLiteral("Bolla"));
  EXPECT_TRUE(w->Combo1->currentText().isEmpty());
  EXPECT_EQ(w->List1->count(), 137);
  EXPECT_EQ(w->List2->count(), 137);
  EXPECT_EQ(w->List2->item(0)->text().mid(46), QStringLiteral("[001] (40)"));
  EXPECT_FALSE(w->List1->isHidden());
  EXPECT_TRUE(w->List2->isHidden());
  EXPECT_EQ(w->CSCmdBtn1->toolTip(), QStringLiteral("Ordina per codice o descrizione"));
  w->CSCmdBtn1->click();
  EXPECT_TRUE(w->List1->isHidden());
  EXPECT_FALSE(w->List2->isHidden());
  // The flag is 1 while List2 is the list on show and 0 for List1.
  EXPECT_EQ(w->elenco_alternativo, 1);
  w->CSCmdBtn1->click();
  EXPECT_EQ(w->elenco_alternativo, 0);
  // The first ruler carries the tens and the second the units. Index 9 is column 10 and shows 1;
  // index 149 is column 150, the fifteenth ten, and shows 5. Ten digits repeated 15 times give the
  // same 150 columns.
  EXPECT_EQ(w->LAB[1]->text().size(), 150);
  EXPECT_EQ(w->LAB[1]->text().mid(9, 1), QStringLiteral("1"));
  EXPECT_EQ(w->LAB[1]->text().mid(149, 1), QStringLiteral("5"));
  EXPECT_EQ(w->LAB[2]->text(), QStringLiteral("1234567890").repeated(15));
  // A row not filled in holds one blank, not an empty string.
  EXPECT_EQ(w->testa_modulo[50], QStringLiteral(" "));
  EXPECT_EQ(w->sezione_attiva, 0);
  EXPECT_EQ(w->limite_righe(), 0) << "no length limit before a width";
}

// A list of names that cannot be read whole (its walk failing at its first
// read or further on, a disk error or a busy database) is told and offers no
// name, never a part of them.
TEST_F(FinestraRegmod, ANameListCutShortIsToldAndNotOffered) {
  for (const char* n : {"A", "B", "C"}) modulo(QLatin1String(n), griglia({"x"}, "y", {"z"}, 5));
  // With 0 the walk fails at once; with 2 it fails after it has begun on the three names, which is
  // where a partial list could slip through.
  for (const int dopo : {0, 2})
    for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE(testing::Message() << dopo << " " << st);
      msg.mostrati.clear();
      vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("modulo"), st, dopo);
      apri();
      // The fault is lifted before the checks, so it cannot reach a later round or the good
      // opening at the end.
      vmx::nessun_guasto();
      EXPECT_FALSE(msg.mostrati.empty()) << "told";
      EXPECT_EQ(w->Combo1->count(), 0);
    }
  // A failed read leaves nothing behind: a new window offers the full list.
  apri();
  EXPECT_EQ(w->Combo1->count(), 3);
}

TEST_F(FinestraRegmod, ALayoutEditedHereRoundTripsAndPrintsTheSame) {
  // Two document rows, so the print can be checked for "Riga 2" and the repeated centre row is
  // used more than once.
  scrivi_in(12, CHIAVE_REGMOD, documento(QStringLiteral("00300"), 2));
  apri();
  disegna();
  w->Command1->click();
  EXPECT_TRUE(msg.mostrati.empty());
  // Saved: the window is reset and the new name is at the end of the list.
  EXPECT_TRUE(w->Combo1->currentText().isEmpty());
  EXPECT_TRUE(w->text2->text().isEmpty());
  EXPECT_TRUE(w->RTESTA->text().isEmpty());
  EXPECT_TRUE(w->RCENTRO->text().isEmpty());
  // After a save the limit is 1, not the 0 of a new window: a width emptied or set to zero leaves
  // one character, while 0 means no limit yet.
  EXPECT_EQ(w->limite_righe(), 1);
  EXPECT_EQ(w->Spin1->maximum(), 1);
  ASSERT_EQ(w->Combo1->count(), 1);
  EXPECT_EQ(w->Combo1->itemText(0), QStringLiteral("Fattura prova"));

  // A code is followed by blanks up to the width of its field: [011] takes 5 characters and 25
  // blanks. With the 8 of "Cliente " the row is 38 long, so it fits in 40 uncut. The body is 30 +
  // 6 = 36.
  const QString testa1 = "Cliente [011]" + sp(25);
  const QString testa2 = "Pag[010]";
  const QString corpo = "[048]" + sp(25) + "[057] ";
  const RecModulo atteso = griglia({testa1, testa2}, corpo, {"Fine"}, 3, 40);
  const std::optional<RecModulo> m = documenti::leggi_modulo(QStringLiteral("Fattura prova"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->colonne, 40);
  EXPECT_EQ(m->righe_testa, 2);
  EXPECT_EQ(m->righe_centrali, 3);
  EXPECT_EQ(m->righe_coda, 1);
  EXPECT_EQ(m->riga_centrale, corpo);
  EXPECT_EQ(m->testo_testa[1], testa1.left(40));
  EXPECT_EQ(m->testo_testa[2], testa2);
  // Rows beyond the counts are stored as one blank, up to the last, row 50.
  EXPECT_EQ(m->testo_testa[3], QStringLiteral(" "));
  EXPECT_EQ(m->testo_coda[1], QStringLiteral("Fine"));
  EXPECT_EQ(m->testo_coda[50], QStringLiteral(" "));

  // Reopened: the same layout on screen.
  apri();
  nome(QStringLiteral("Fattura prova"));
  EXPECT_EQ(w->text2->text(), QStringLiteral("40"));
  EXPECT_EQ(w->text3->text(), QStringLiteral("2"));
  EXPECT_EQ(w->text4->text(), QStringLiteral("3"));
  EXPECT_EQ(w->text5->text(), QStringLiteral("1"));
  EXPECT_EQ(w->RTESTA->text(), testa1);
  EXPECT_EQ(w->RCENTRO->text(), corpo);
  EXPECT_EQ(w->RCODA->text(), QStringLiteral("Fine"));
  EXPECT_EQ(w->Spin1->value(), 1);
  EXPECT_EQ(w->Label1->text(), QStringLiteral("1"));
  EXPECT_EQ(w->Label3->text(), QStringLiteral("1"));
  // The spin limits follow the row counts of the layout loaded, 2 for the head and 1 for the foot.
  EXPECT_EQ(w->Spin1->maximum(), 2);
  EXPECT_EQ(w->Spin3->maximum(), 1);
  EXPECT_EQ(w->limite_righe(), 40);
  w->Spin1->setValue(2);
  EXPECT_EQ(w->RTESTA->text(), testa2);
  EXPECT_EQ(w->Label1->text(), QStringLiteral("2"));

  // Saved again under a new name: the same record, the same print as the
  // layout written directly.
  w->Combo1->setEditText(QStringLiteral("Copia"));
  w->Command1->click();
  EXPECT_TRUE(msg.mostrati.empty()) << "a new name asks nothing";
  // The expected record is stored without passing through the window, so its print is an
  // independent reference for both saved layouts.
  modulo(QStringLiteral("Riferimento"), atteso);
  const std::vector<QStringList> riferimento = stampa_con(QStringLiteral("Riferimento"));
  ASSERT_FALSE(riferimento.empty());
  // Guards the comparison that follows: equal prints would prove little if the codes had not been
  // replaced by the customer name and the document rows.
  EXPECT_TRUE(riferimento[0].join('\n').contains(QStringLiteral("Cliente Bianchi spa")));
  EXPECT_TRUE(riferimento[0].join('\n').contains(QStringLiteral("Riga 2")));
  EXPECT_EQ(stampa_con(QStringLiteral("Fattura prova")), riferimento);
  EXPECT_EQ(stampa_con(QStringLiteral("Copia")), riferimento);
}

TEST_F(FinestraRegmod, CodesGoAtTheEndOfTheRowLastLeftWithinTheWidth) {
  apri();
  doppio_clic(w->List1, "[001]");
  EXPECT_TRUE(w->RTESTA->text().isEmpty() && w->RCENTRO->text().isEmpty() && w->RCODA->text().isEmpty())
      << "no row box left yet: nothing changes";
  numero(w->text2, QStringLiteral("20"));
  // Setting the text does not choose the box; leaving it does, and the section becomes 3, the
  // foot.
  w->RCODA->setText(QStringLiteral("0123456789"));
  esci(w->RCODA);
  EXPECT_EQ(w->sezione_attiva, 3);
  doppio_clic(w->List1, "[001]");
  // The field [001] is 40 wide, but only 10 of the 20 columns remain: the code takes 5 and its
  // padding is cut to 5 blanks.
  EXPECT_EQ(w->RCODA->text(), QStringLiteral("0123456789[001]     "));
  // The row array is updated together with the box, so a save need not wait for the box to be left
  // again.
  EXPECT_EQ(w->coda_modulo[1], w->RCODA->text());
  digita(w->RCODA, QStringLiteral("X"));
  EXPECT_EQ(w->RCODA->text().size(), 20) << "typing stops at the width";
  numero(w->text2, QStringLiteral("0"));
  EXPECT_EQ(w->limite_righe(), 1);
  w->RTESTA->clear();
  esci(w->RTESTA);
  doppio_clic(w->List1, "[006]");
  // With a limit of 1 even the code itself is cut, and only its bracket stays.
  EXPECT_EQ(w->RTESTA->text(), QStringLiteral("["));
}

TEST_F(FinestraRegmod, CountsAboveTheirBoundAreRefusedWhenTheFieldIsLeft) {
  apri();
  numero(w->text3, QStringLiteral("51"));
  EXPECT_EQ(msg.beeps, 1);
  // A refused count changes nothing: the spin keeps the limit it had.
  EXPECT_EQ(w->Spin1->maximum(), 1);
  numero(w->text3, QStringLiteral("50"));
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_EQ(w->Spin1->maximum(), 50);
  numero(w->text2, QStringLiteral("151"));
  numero(w->text4, QStringLiteral("81"));
  numero(w->text5, QStringLiteral("51"));
  // One beep from the first 51, none from the accepted 50, then one each for 151, 81 and 51.
  EXPECT_EQ(msg.beeps, 4);
  EXPECT_EQ(w->limite_righe(), 0);
  EXPECT_EQ(w->Spin3->maximum(), 1);
  numero(w->text5, QStringLiteral("7"));
  EXPECT_EQ(w->Spin3->maximum(), 7);
  // A head row kept per spin position.
  w->Spin1->setValue(3);
  w->RTESTA->setText(QStringLiteral("terza"));
  w->Spin1->setValue(1);
  EXPECT_TRUE(w->RTESTA->text() == QStringLiteral(" "));
  w->Spin1->setValue(3);
  EXPECT_EQ(w->RTESTA->text(), QStringLiteral("terza"));
}

TEST_F(FinestraRegmod, ASaveIsRefusedWithABeepForAMissingNameOrAZeroCount) {
  apri();
  numero(w->text2, QStringLiteral("80"));
  numero(w->text3, QStringLiteral("1"));
  numero(w->text4, QStringLiteral("10"));
  numero(w->text5, QStringLiteral("1"));
  // A name made of blanks counts as missing, just like an empty one.
  for (const char* n : {"", "   "}) {
    w->Combo1->setEditText(QLatin1String(n));
    w->Command1->click();
  }
  EXPECT_EQ(msg.beeps, 2);
  w->Combo1->setEditText(QStringLiteral("Nuovo"));
  w->text4->clear();
  w->Command1->click();
  EXPECT_EQ(msg.beeps, 3);
  // The text is set without leaving the field, so the check made on leaving has not run and the
  // save has to test the bound itself.
  w->text4->setText(QStringLiteral("81"));  // typed and the button clicked at once
  w->Command1->click();
  EXPECT_EQ(msg.beeps, 4);
  EXPECT_EQ(documenti::elenca_moduli(), QStringList{});
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Nuovo")) << "nothing reset";
  w->text4->setText(QStringLiteral("10"));
  w->Command1->click();
  EXPECT_EQ(documenti::elenca_moduli(), QStringList{"Nuovo"});
  // A centre row never filled in is stored as two blanks, where head and foot rows have one.
  EXPECT_EQ(documenti::leggi_modulo(QStringLiteral("Nuovo"))->riga_centrale, QStringLiteral("  "));
}

TEST_F(FinestraRegmod, OverwriteAndDeletionOnlyOnYes) {
  modulo(QStringLiteral("Bolla"), griglia({"x"}, "vecchio", {"z"}, 5));
  apri();
  nome(QStringLiteral("Bolla"));
  w->RCENTRO->setText(QStringLiteral("nuovo"));
  // The answer is prepared before the click because the question comes up during it.
  msg.rispondi(RISPOSTA_NO);
  w->Command1->click();
  EXPECT_EQ(documenti::leggi_modulo(QStringLiteral("Bolla"))->riga_centrale, QStringLiteral("vecchio"));
  EXPECT_EQ(w->RCENTRO->text(), QStringLiteral("nuovo")) << "the window as it was";
  EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Bolla"));
  msg.rispondi(RISPOSTA_SI);
  w->Command1->click();
  EXPECT_EQ(documenti::leggi_modulo(QStringLiteral("Bolla"))->riga_centrale, QStringLiteral("nuovo"));
  EXPECT_EQ(w->Combo1->count(), 1) << "an existing name is not added again";

  // The save has reset the window, so the name must be entered again before Command4 can find it.
  w->Combo1->setEditText(QStringLiteral("Bolla"));
  msg.rispondi(RISPOSTA_NO);
  w->Command4->click();
  EXPECT_TRUE(documenti::leggi_modulo(QStringLiteral("Bolla")));
  msg.rispondi(RISPOSTA_SI);
  w->Command4->click();
  EXPECT_FALSE(documenti::leggi_modulo(QStringLiteral("Bolla")));
  EXPECT_EQ(w->Combo1->count(), 0) << "the list read again";
  EXPECT_TRUE(w->Combo1->currentText().isEmpty());
  // Two questions on overwriting and two on deletion; index 3 is the last deletion.
  ASSERT_EQ(msg.mostrati.size(), 4u);
  EXPECT_EQ(msg.mostrati[3].testo, QStringLiteral("Conferma cancellazione del modulo selezionato"));
}

TEST_F(FinestraRegmod, ANameNotStoredKeepsTheGridWhichSavesUnderTheNewName) {
  modulo(QStringLiteral("Bolla"), griglia({"testa"}, "corpo", {"coda"}, 5, 60));
  apri();
  nome(QStringLiteral("Bolla"));
  // The second name has no record, so leaving the combo loads nothing and does not clear the grid
  // of the first.
  nome(QStringLiteral("Bolla nuova"));
  EXPECT_EQ(w->RCENTRO->text(), QStringLiteral("corpo"));
  EXPECT_EQ(w->text2->text(), QStringLiteral("60"));
  w->Command1->click();
  const std::optional<RecModulo> m = documenti::leggi_modulo(QStringLiteral("Bolla nuova"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->testo_testa[1], QStringLiteral("testa"));
  EXPECT_EQ(m->testo_coda[1], QStringLiteral("coda"));
  EXPECT_EQ(w->Combo1->itemText(w->Combo1->count() - 1), QStringLiteral("Bolla nuova")) << "appended at the end";
}

TEST_F(FinestraRegmod, AFailedSaveIsReportedAndKeepsTheLayoutOnScreen) {
  apri();
  disegna();
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QString(), vmx::DISCO);
  w->Command1->click();
  EXPECT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Fattura prova"));
  EXPECT_EQ(w->text2->text(), QStringLiteral("40"));
  EXPECT_EQ(w->RCODA->text(), QStringLiteral("Fine"));
  EXPECT_FALSE(documenti::leggi_modulo(QStringLiteral("Fattura prova")));
  // No call to nessun_guasto comes between the two clicks: the simulated failure is spent on the
  // first write, and the layout still on screen is enough to save.
  w->Command1->click();
  EXPECT_TRUE(documenti::leggi_modulo(QStringLiteral("Fattura prova"))) << "saved on the next try";
}

}  // namespace
}  // namespace tarvo::test
