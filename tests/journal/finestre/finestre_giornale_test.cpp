/*
 * Exercises the journal windows that review, view, delete and check registrations and list a
 * supplier's lines, on entries written to test archives. The fixture replaces the function that
 * opens windows by name with one that only notes the request, and messages are recorded and
 * answered from a script. A test registers entries, fills in the dates or the account, has the
 * window build its list, picks a row and calls the action on it. Replies must be queued before the
 * action that asks for them.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "../ambiente_elenchi.h"
#include "core/base/globali.h"
#include "core/record/apertura.h"
#include "journal/cancella_riga.h"
#include "journal/finestre/amc.h"
#include "journal/finestre/annsr.h"
#include "shell/apertura_finestre.h"
#include "journal/finestre/varrifp.h"
#include "journal/finestre/verpn.h"
#include "journal/finestre/vmc.h"

namespace tarvo {
namespace {

// Test windows of different classes share one QWidget pointer. A test keeps its own typed pointer
// for the calls and hands the window to finestra, through which c and lista find controls and
// TearDown deletes it.
class FinestreGiornale : public test::ElenchiGiornale {
 protected:
  void SetUp() override {
    ElenchiGiornale::SetUp();
    maschera_data = QStringLiteral("__/__/2023");
    // Each request becomes one string: the name, "!" when modal, "=", then the two globals that
    // carry the argument, read at the moment of opening. A modal "MCMG2" for registration n gives
    // "MCMG2!=" and n; a ledger card that is not modal gives "visched1=00100".
    imposta_apertura_per_nome([this](const QString& nome, bool modale) {
      aperte << nome + (modale ? "!" : "") + "=" + registrazione_scelta + chiave_trovata;
      return true;
    });
  }
  void TearDown() override {
    delete finestra;
    // The function set in SetUp captures this fixture, so it must not stay installed once the
    // fixture is gone.
    imposta_apertura_per_nome(nullptr);
    ElenchiGiornale::TearDown();
  }
  template <class T> T* c(const char* nome) {
    T* w = finestra->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
  }
  QListWidget* lista() { return c<QListWidget>("List1"); }
  // Picks the first row of the list whose text contains `testo`.
  void scegli(const QString& testo) {
    // When nothing matches, the failure is recorded and the row selected before stays selected.
    for (int i = 0; i < lista()->count(); ++i)
      if (lista()->item(i)->text().contains(testo)) {
        lista()->setCurrentRow(i);
        return;
      }
    ADD_FAILURE() << testo.toStdString();
  }

  test::MessaggiScriptati msg;
  QStringList aperte;
  QPointer<QWidget> finestra;
};

TEST_F(FinestreGiornale, ReviewOpensTheWindowOfTheChosenRegistrationsKindAndOrigin) {
  // The last argument tells the two "fv" entries apart: the one with 2 is opened for revision, the
  // one with 1 is refused as coming from the issue of documents.
  const QString mg = registra("mg", "20230110", {{"00100", 100, 0, "cassa"}, {"00101", 0, 60, "r & s"}, {"00200", 0, 40, "terza"}});
  const QString fv2 = registra("fv", "20230110", {{"00100", 5, 0, "fv differita"}, {"00101", 0, 5, "x"}}, 2);
  registra("fv", "20230110", {{"00100", 7, 0, "da emissione"}, {"00101", 0, 7, "x"}}, 1);
  auto* amc = new AMC;
  finestra = amc;
  for (const char* n : {"text1", "Text2", "Option1", "Option9", "Label3", "List1", "command2", "Command1"})
    c<QWidget>(n);
  EXPECT_TRUE(c<QRadioButton>("Option1")->isChecked());
  c<QLineEdit>("text1")->setText("10/01/2023");
  c<QLineEdit>("Text2")->setText("10/01/2023");
  amc->elenca_movimenti();
  // Each registration takes one separator and its lines: 1 + 3, 1 + 2 and 1 + 2 make 10.
  ASSERT_EQ(lista()->count(), 10);

  // The third line of the generic entry, whose description holds "&".
  scegli("terza");
  amc->varia();
  scegli("fv differita");
  amc->varia();
  // Picking a line opens the whole registration it belongs to, in the window for its kind. The
  // number is passed in registrazione_scelta, which is empty again afterwards and so cannot reach
  // a later opening.
  EXPECT_EQ(aperte, QStringList({"MCMG2!=" + mg, "mcfv52!=" + fv2}));
  EXPECT_TRUE(registrazione_scelta.isEmpty());
  EXPECT_TRUE(lista()->item(2)->text().contains("r & s"));

  scegli("da emissione");
  amc->varia();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "La registrazione è stata effettuata con l'emissione documenti");

  lista()->setCurrentRow(0);  // a separator
  amc->varia();
  EXPECT_EQ(msg.mostrati.back().testo, "Non è stato scelto un articolo");
  EXPECT_EQ(aperte.size(), 2);

  // Only generic entries under "Mov. generico".
  c<QRadioButton>("Option9")->click();
  // One separator and the three lines of the "mg" entry.
  EXPECT_EQ(lista()->count(), 4);
}

// Kept rows that no longer describe the lines (a line deleted on its own):
// the review says so and opens nothing.
TEST_F(FinestreGiornale, ReviewRefusesARegistrationWhoseKeptRowsNoLongerMatch) {
  {
    // The block ends the registration object after its commit, before the window reads the
    // archives.
    RegistrazioneGiornale g;
    TestataGiornale t;
    t.tipo_movimento = QStringLiteral("mg");
    t.data_registrazione = t.data_documento = QStringLiteral("20230110");
    t.numero_documento = QStringLiteral("000012");
    g.nuova(t);
    g.scrivi_riga({QStringLiteral("00100"), 100, 0, QStringLiteral("rimasta")});
    g.scrivi_riga({QStringLiteral("00101"), 0, 100, QStringLiteral("rimasta")});
    // Four kept rows against two journal lines: the counts differ, so the entry cannot be rebuilt
    // from them.
    for (const char* nome : {"Cassa", "Banca", "Cassa", "Banca"})
      g.scrivi_copia_riga({QString::fromLatin1(nome), QString(), QStringLiteral(" 100"), QStringLiteral(" 0")});
    ASSERT_EQ(g.commit(), vmx::OK);
  }
  auto* amc = new AMC;
  finestra = amc;
  c<QLineEdit>("text1")->setText("10/01/2023");
  c<QLineEdit>("Text2")->setText("10/01/2023");
  amc->elenca_movimenti();
  scegli("rimasta");
  amc->varia();
  EXPECT_TRUE(aperte.isEmpty());
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_TRUE(msg.mostrati[0].testo.startsWith("Le righe di prima nota della registrazione non corrispondono"));
  EXPECT_EQ(msg.mostrati[0].titolo, "Attenzione");
  EXPECT_TRUE(registrazione_scelta.isEmpty());
}

// A closing one of whose lines was deleted on its own: the review asks its
// question and cancels what is left, its flag emptied, and closes.
TEST_F(FinestreGiornale, ReviewCancelsAClosingWithALineDeletedOnItsOwn) {
  crea(2, ct_lettura);
  apri(2, han_ct);
  RecStatoEsercizio stato;
  // Both flags start as "n", so the end of the test can tell the flag that the cancellation
  // empties from the one it leaves alone.
  stato.chiusura_economici = stato.chiusura_patrimoniali = QStringLiteral("n");
  metti(han_ct, QStringLiteral("1"), stato);
  const QString n = registra("ce", "20230110", {{"00100", 10, 0, "chiusura"}, {"00101", 0, 10, "chiusura"}});
  // Both replies are for cancella_riga_giornale, which removes the last line only and leaves the
  // closing with its 00100 line.
  msg.rispondi(RISPOSTA_SI);
  msg.rispondi(RISPOSTA_SI);
  ASSERT_TRUE(cancella_riga_giornale(leggi_righe_registrazione(n, 0).back().chiave_letta()));
  // Taken after the single deletion, so the drop of 10 found below comes from the review alone.
  const std::array<Valuta, 3> cassa = totali(QStringLiteral("00100"));

  auto* amc = new AMC;
  finestra = amc;
  amc->show();
  c<QLineEdit>("text1")->setText("10/01/2023");
  c<QLineEdit>("Text2")->setText("10/01/2023");
  amc->elenca_movimenti();
  scegli("chiusura");
  // Drops the messages of the single deletion, so that the one counted below is the review's
  // question.
  msg.mostrati.clear();
  msg.rispondi(RISPOSTA_SI);
  amc->varia();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Si vogliono annullare le registrazioni della chiusura conti economici?");
  EXPECT_TRUE(leggi_righe_registrazione(n, 0).empty());
  EXPECT_EQ(totali(QStringLiteral("00100"))[0], cassa[0] - Valuta::da_double(10));
  RecStatoEsercizio letto;
  ASSERT_EQ(leggi(han_ct, 0, vmx::GET_UGUALE, QStringLiteral("1"), letto), vmx::OK);
  EXPECT_EQ(letto.chiusura_economici, QString());
  EXPECT_EQ(letto.chiusura_patrimoniali, QStringLiteral("n"));
  // Either outcome counts as closed: the window destroyed, or still there and hidden.
  EXPECT_FALSE(finestra && finestra->isVisible());
  EXPECT_TRUE(aperte.isEmpty());
}

TEST_F(FinestreGiornale, ViewShowsTheLinesAndOpensTheLedgerCard) {
  registra("mg", "20230110", {{"00100", 1234.5, 0, "uno"}, {"00101", 0, 1234.5, "due"}});
  auto* vmc = new VMC;
  finestra = vmc;
  c<QLineEdit>("text1")->setText("10/01/2023");
  c<QLineEdit>("Text2")->setText("01/01/2023");  // before the start: the start date
  vmc->carica_prima_nota();
  auto* lv = c<QTreeWidget>("XPLV1");
  // A separator at row 0, then the two lines; the cash line is therefore row 1.
  ASSERT_EQ(lv->topLevelItemCount(), 3);
  EXPECT_EQ(c<QLineEdit>("Text2")->text(), "10/01/2023");
  const QTreeWidgetItem* r = lv->topLevelItem(1);
  EXPECT_EQ(r->text(0), "10/01/2023");
  EXPECT_EQ(r->text(1), "12");
  EXPECT_EQ(r->text(5), "Cassa");
  // Amounts are shown with a dot for thousands and a comma for decimals, and a zero amount leaves
  // its cell blank.
  EXPECT_EQ(r->text(6), "1.234,50");
  EXPECT_EQ(r->text(7), "");
  // Every cell whole in its column, the dates above all.
  const QFontMetrics fm(lv->font());
  for (int col = 0; col < lv->columnCount(); ++col)
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
      EXPECT_GE(lv->columnWidth(col), fm.horizontalAdvance(lv->topLevelItem(i)->text(col)) + 4)
          << "column " << col << " row " << i;
  // The separator stands for no account, so nothing is opened for it.
  vmc->apri_scheda(lv->topLevelItem(0));
  EXPECT_TRUE(aperte.isEmpty());
  vmc->apri_scheda(r);
  EXPECT_EQ(aperte, QStringList({"visched1=00100"}));
}

TEST_F(FinestreGiornale, DeletionWindowDeletesTheChosenLineOnly) {
  registra("mg", "20230110", {{"00100", 100, 0, "uno"}, {"00101", 0, 100, "due"}});
  auto* w = new annsr;
  finestra = w;
  // This message comes from building the window, before anything is listed.
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].titolo, "ATTENZIONE");
  for (const char* n : {"text1", "List1", "command1", "command2", "Label2", "Label3", "Label4"}) c<QWidget>(n);
  c<QLineEdit>("text1")->setText("01/01/2023");
  w->elenca();
  ASSERT_EQ(lista()->count(), 3);
  EXPECT_TRUE(lista()->item(2)->text().endsWith("00001235"));
  // Row 0 is the separator: it can be selected but names no registration, so nothing is deleted.
  lista()->setCurrentRow(0);
  w->elimina();
  EXPECT_EQ(msg.mostrati.back().testo, "Non è stata scelta nessuna registrazione");
  scegli("due");
  // The deletion asks twice, so two replies are queued.
  msg.rispondi(6);
  msg.rispondi(6);
  w->elimina();
  // The separator and "uno" remain. Only the chosen line is deleted, although the registration is
  // left with 100 on one side and nothing on the other.
  EXPECT_EQ(lista()->count(), 2);
  EXPECT_EQ(righe_giornale().size(), 1u);
}

TEST_F(FinestreGiornale, CheckWindowRunsAndCloses) {
  // A single line with 100 on one side and 90 on the other leaves that day out of balance by 10.
  riga_sola("00000001", "20230105", 100, 90);
  auto* w = new VERPN;
  finestra = w;
  w->show();
  for (const char* n : {"command1", "Command2", "ProgressBar1", "Label1", "Label2", "Label3"}) c<QWidget>(n);
  c<QPushButton>("command1")->click();
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[0].testo, "Sbilancio di 10,00 il giorno 05/01/2023");
  EXPECT_EQ(msg.mostrati[1].testo, "Operazione effettuata");
  // The window is deleted through the event queue, and no event loop runs in this test. Delivering
  // the pending deletion here is what turns the pointer null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(finestra.isNull());
}

TEST_F(FinestreGiornale, OpenItemWindowListsTheSuppliersLines) {
  registra("fa", "20230110", {{"00200", 0, 10, "fornitura & posa"}, {"00100", 10, 0, "cassa"}});
  auto* w = new VARRIFP;
  finestra = w;
  for (const char* n : {"Text1", "Label2", "List1", "command1", "Command2", "Command3"}) c<QWidget>(n);
  // "Cassa" is an account but not a supplier: the window beeps and lists nothing, although a line
  // for it exists.
  c<QLineEdit>("Text1")->setText("Cassa");
  w->elenca();
  EXPECT_EQ(lista()->count(), 0);
  EXPECT_EQ(msg.beeps, 1);
  c<QLineEdit>("Text1")->setText("Fornitore Rossi");
  w->elenca();
  // One row besides the supplier's line; the cash line of the same registration is not listed.
  ASSERT_EQ(lista()->count(), 2);
  // The description's "&" shows once.
  EXPECT_TRUE(lista()->item(1)->text().contains("fornitura & posa ")) << lista()->item(1)->text().toStdString();

  // Entering the name again empties the list; the window coming back to the
  // front does not.
  QFocusEvent ritorno(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  // The two events differ only in their focus reason, and that alone decides whether the list is
  // emptied.
  QCoreApplication::sendEvent(c<QLineEdit>("Text1"), &ritorno);
  EXPECT_EQ(lista()->count(), 2);
  QFocusEvent entrata(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(c<QLineEdit>("Text1"), &entrata);
  EXPECT_EQ(lista()->count(), 0);
}

}  // namespace
}  // namespace tarvo
