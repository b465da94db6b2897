/*
 * Drives the VAT communication window through its widgets, found by object name, and compares what
 * the grids show with the rows kept behind them. Rows arrive from the registers, from the typing
 * pages or from the manual entry dialog; they are then edited, saved as work files, reopened, or
 * written to the communication file. The fixture seeds the VAT codes and one account before it
 * builds the window, and it records messages instead of waiting for a user. An answer has to be
 * queued before the click that asks for it.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QApplication>
#include <gtest/gtest.h>

#include <cerrno>
#include <QFileInfo>

#include "accounts/finestre/campo_importo.h"
#include "duedates/finestre/campi.h"
#include "platform/base/file_intero.h"
#include "vat/lavoro_comunicazione.h"
#include "vat/ambiente_iva.h"
#include "vat/finestre/elenco.h"
#include "vat/finestre/inserimento_manuale.h"
#include "support/tastiera.h"

namespace tarvo::test {
namespace {

using namespace comunicazione;

// The archives are filled before the window is created, because the tests expect its excluded-code
// boxes to be loaded already. The codes sit in slots 0, 3 and 7 with gaps between them, yet the
// boxes list them closely as "22", "es", "10": index 1 is "es" and index 2 is "10".
class FinestraElenco : public ArchiviIva {
 protected:
  void SetUp() override {
    ArchiviIva::SetUp();
    maschera_data = QStringLiteral("__/__/2023");
    codice_iva(0, QStringLiteral("22"), 22);
    codice_iva(3, QStringLiteral("es"), 0);
    codice_iva(7, QStringLiteral("10"), 10);
    RecPianoConti c;
    // The single "&" takes the name through the doubling: rows keep "Rossi && Figli", the grid
    // shows "Rossi & Figli".
    c.ragione_sociale = QStringLiteral("Rossi & Figli");
    c.partita_iva = QStringLiteral("01234567890");
    metti(han_pc, QStringLiteral("00300"), c);
    finestra = new ELENCO;
  }
  void TearDown() override {
    // The window goes before the archives it works on are torn down. Tests also delete and rebuild
    // it midway; the QPointer turns null when the window dies, so this delete never meets a stale
    // pointer.
    delete finestra;
    ArchiviIva::TearDown();
  }
  // A widget with the wrong name or type is recorded as a failure and null is returned. Calls
  // whose result is dropped therefore serve as pure existence checks.
  template <class T = QWidget> T* c(const char* nome) {
    T* w = finestra->findChild<T*>(QLatin1String(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
  }
  static void tasto(QWidget* w, int k, const QString& t = QString()) {
    // sendEvent delivers the key press at once, without the event queue, so its effect can be
    // checked on the next line. The text argument is what an edit field would insert; it stays
    // empty for keys such as Delete.
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, t);
    QApplication::sendEvent(w, &e);
  }
  QPointer<ELENCO> finestra;
  // Being a member, it exists before SetUp builds the window and until after TearDown deletes it.
  // Answers are queued with rispondi, 6 for Yes and 7 for No; texts and beeps pile up until a test
  // clears them or compares with an earlier count.
  MessaggiScriptati messaggi;
};

TEST_F(FinestraElenco, OpensOnTheGuideWithItsPagesListsAndBoxes) {
  EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Comunicazione Operazioni IVA Spesometro"));
  auto* tab = c<QTabWidget>("TabPro1");
  ASSERT_EQ(tab->count(), 10);
  // Pages are counted from 0, so index 9 of 10 is the last page, the guide.
  EXPECT_EQ(tab->currentIndex(), 9);
  EXPECT_EQ(tab->tabText(4), QStringLiteral("Residenti senza P.IVA  (vendite)"));
  // QPlainTextEdit returns its lines separated by "\n" alone, so the guide's "\r\n" has to be
  // converted or the comparison would fail on the line ends.
  EXPECT_EQ(c<QPlainTextEdit>("Text1ww")->toPlainText(),
            QString(testo_guida()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  for (const char* n : {"command51", "command52", "command1", "command2", "command10", "XPButton204", "Command110",
                        "Command111", "XPButton202", "XPButton203", "XPButton209", "XPButton2010", "command3",
                        "command4", "XPButton201", "command11", "command12", "command13", "XPButton206",
                        "XPButton205", "XPButton207", "Command60", "XPButton2011", "XPButton2012", "XPButton2013",
                        "XPButton2014", "XPButton2015", "XPButton2016", "XPButton2017", "XPButton2018", "Command50"})
    c<QPushButton>(n);
  for (const char* n : {"Text601", "Text614", "Text700", "Text708", "Text801", "Text816", "Label5", "Label6",
                        "Label2(5)", "text1", "text2", "text3", "text4", "text5", "text500", "text501", "text502",
                        "text503", "text504", "text7", "text8", "text9", "text10"})
    c(n);
  EXPECT_EQ(c<QLineEdit>("text10")->text(), QStringLiteral("2023"));
  EXPECT_EQ(c<QComboBox>("Combo500")->currentText(), QStringLiteral("M"));
  EXPECT_EQ(c<QComboBox>("combo2")->currentIndex(), -1);
  EXPECT_EQ(c<QComboBox>("Combo601")->currentText(), PAGAMENTO_NON_FRAZIONATO);
  EXPECT_EQ(c<QComboBox>("Combo800")->currentText(), QStringLiteral("C - Credito"));
  // The columns of each list, the spacer last, the register hidden.
  auto* xplv1 = c<QTreeWidget>("XPLV1");
  ASSERT_EQ(xplv1->columnCount(), 9);
  EXPECT_EQ(xplv1->headerItem()->text(6), QString::fromUtf8("Modalità di pagamento"));
  EXPECT_TRUE(xplv1->isColumnHidden(7));
  EXPECT_TRUE(xplv1->headerItem()->text(8).isEmpty());
  EXPECT_EQ(xplv1->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(c<QTreeWidget>("XPLV8")->columnCount(), 18);
  EXPECT_EQ(c<QTreeWidget>("XPLV8")->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_TRUE(c<QTreeWidget>("XPLV2")->isColumnHidden(6));
  // The excluded codes: the table's codes in slot order in every box, none chosen.
  for (const char* n : {"Combo1A(1)", "Combo1A(12)"}) {
    auto* b = c<QComboBox>(n);
    ASSERT_EQ(b->count(), 3);
    EXPECT_EQ(b->itemText(1), QStringLiteral("es"));
    EXPECT_EQ(b->currentIndex(), -1);
  }
  // The company's block open, the person's closed.
  EXPECT_TRUE(c<QRadioButton>("Option1")->isChecked());
  EXPECT_FALSE(c("text500")->isEnabled());
  EXPECT_FALSE(c("Combo500")->isEnabled());
  EXPECT_TRUE(c("text3")->isEnabled());
  // Choosing the person has to swap the two blocks, so one field of each is checked again: text502
  // opens and text3 closes.
  c<QRadioButton>("Option2")->click();
  EXPECT_TRUE(c("text502")->isEnabled());
  EXPECT_FALSE(c("text3")->isEnabled());
}

TEST_F(FinestraElenco, DeleteClearsAnExcludedCodeAndTheLoadLeavesItOut) {
  // Two lines of the same document, 2000 on "22" and 2000 on "ES", add up to one row of 4000. With
  // "es" excluded 2000 remain and the load lists nothing, so the missing row proves the exclusion.
  // It also shows that the comparison of codes ignores case.
  vendita("02", "00001", "10/02/2023", "00300", 2000, "22", " 22", 440);
  vendita("02", "00001", "10/02/2023", "00300", 2000, "ES", " 00", 0);
  auto* b = c<QComboBox>("Combo1A(5)");
  b->setCurrentIndex(1);
  // The boxes are numbered from 1 and the list from 0, so Combo1A(5) is found at position 4.
  EXPECT_EQ(finestra->codici_esclusi().value(4), QStringLiteral("es"));
  finestra->carica(Elenco::Vendite);
  EXPECT_EQ(c<QTreeWidget>("XPLV1")->topLevelItemCount(), 0);  // 2000 left once "ES" is out
  tasto(b, Qt::Key_Delete);
  EXPECT_EQ(b->currentIndex(), -1);
  // The list is still empty here, so this load asks nothing: the count of one message further down
  // belongs to the second click.
  c<QPushButton>("command2")->click();
  auto* l = c<QTreeWidget>("XPLV1");
  ASSERT_EQ(l->topLevelItemCount(), 1);
  // The grid shows the name's "&" once; the rows keep it doubled, as the
  // saved work and the file take it.
  EXPECT_EQ(l->topLevelItem(0)->text(0), QStringLiteral("Rossi & Figli"));
  EXPECT_EQ(finestra->righe(Elenco::Vendite)[0].colonne[0], QStringLiteral("Rossi && Figli"));
  EXPECT_EQ(l->topLevelItem(0)->text(4), QStringLiteral("4000"));
  EXPECT_EQ(l->topLevelItem(0)->textAlignment(4) & Qt::AlignRight, Qt::AlignRight);
  EXPECT_EQ(finestra->righe(Elenco::Vendite)[0].tag, QStringLiteral("00300"));
  // A second load asks; No keeps the rows.
  messaggi.rispondi(7);
  // The new sale shows whether a load really ran: after No the list stays at 1 row, after Yes it
  // has 2.
  vendita("02", "00002", "11/02/2023", "00300", 5000, "22", " 22", 1100);
  c<QPushButton>("command2")->click();
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].stile, 292);
  EXPECT_EQ(l->topLevelItemCount(), 1);
  messaggi.rispondi(6);
  c<QPushButton>("command2")->click();
  EXPECT_EQ(l->topLevelItemCount(), 2);
}

TEST_F(FinestraElenco, DigitFieldsAndTheFileFromTheWindow) {
  auto* text2 = c<QLineEdit>("text2");
  text2->setFocus();
  // The letter is refused with one beep and leaves the field empty; the digit goes in silently,
  // which keeps the count at 1.
  tasto(text2, Qt::Key_A, QStringLiteral("a"));
  tasto(text2, Qt::Key_1, QStringLiteral("1"));
  EXPECT_EQ(text2->text(), QStringLiteral("1"));
  EXPECT_EQ(messaggi.beeps, 1);
  c<QLineEdit>("text1")->setText(QStringLiteral("01234567890"));
  // setText does not move the focus, so the exit handler is called directly. It renews the file
  // name shown in Label5, made of the number typed in text1, a dash and the year.
  finestra->text1_uscita();
  EXPECT_TRUE(c<QLabel>("Label5")->text().endsWith(QStringLiteral("01234567890-2023.spe")));
  text2->setText(QStringLiteral("01234567890"));
  c<QLineEdit>("text3")->setText(QStringLiteral("Alfa srl"));
  c<QLineEdit>("text4")->setText(QStringLiteral("Milano"));
  c<QLineEdit>("text5")->setText(QStringLiteral("MI"));
  // The row is given as the window keeps it, with the "&" doubled, the account as its tag and the
  // selection flag set, which must come back from righe unchanged.
  Righe r{RigaElenco{{"Rossi && Figli", "01234567890", "10/02/2023", "1", "3500", "770", PAGAMENTO_FRAZIONATO, " 1"},
                     QStringLiteral("00300"), true}};
  finestra->imposta_righe(Elenco::Vendite, r);
  EXPECT_TRUE(finestra->righe(Elenco::Vendite)[0].selezionata);
  c<QPushButton>("Command50")->click();
  ASSERT_FALSE(messaggi.mostrati.empty());
  EXPECT_EQ(messaggi.mostrati.back().stile, 64);
  QFile f(percorso_comunicazione(QStringLiteral("01234567890"), QStringLiteral("2023")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray dati = f.readAll();
  // The file is three records of 1800 bytes, so offset 1800 is the start of the second. Its first
  // 55 bytes are "2", the 11-digit VAT number, the date as 10022023, the document number padded
  // with blanks to 15, another "2", the amounts 3500 and 770 zero-filled to nine digits each, and
  // a final "1": 1 + 11 + 8 + 15 + 1 + 9 + 9 + 1 = 55.
  ASSERT_EQ(dati.size(), 3 * 1800);
  EXPECT_EQ(dati.mid(1800, 55), QByteArray("20123456789010022023") + QByteArray("1").leftJustified(15, ' ') +
                                    QByteArray("2000003500000000770") + "1");
}

TEST_F(FinestraElenco, DeleteAndPaymentButtonsWithThreeRowsSelected) {
  Righe r;
  // N0, N2 and N3 are selected and N1 is not, so the payment button must leave a gap in the
  // middle.
  for (int i = 0; i < 4; ++i)
    r.push_back(RigaElenco{{QStringLiteral("N%1").arg(i), "01234567890", "10/02/2023", "1", "100", "22",
                            PAGAMENTO_NON_FRAZIONATO, " 1"},
                           QString(), i != 1});
  finestra->imposta_righe(Elenco::Vendite, r);
  // A selected row in the purchases list shows that the button of the sales list does not reach
  // into other lists.
  finestra->imposta_righe(Elenco::Acquisti, {RigaElenco{{"F", "1", "10/02/2023", "1", "1", PAGAMENTO_NON_FRAZIONATO,
                                                         "", "", ""},
                                                        QString(), true}});
  c<QPushButton>("Command111")->click();
  const Righe dopo = finestra->righe(Elenco::Vendite);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(dopo[size_t(i)].colonne[6], i == 1 ? PAGAMENTO_NON_FRAZIONATO : PAGAMENTO_CORRISPETTIVI) << i;
  EXPECT_EQ(finestra->righe(Elenco::Acquisti)[0].colonne[5], PAGAMENTO_NON_FRAZIONATO);
  messaggi.rispondi(7);
  // After No the four rows stay. After Yes just one of the three selected rows goes: N0 disappears
  // while N2, selected too, is still there. The deletion works on a single row, unlike the payment
  // button, which changed all three.
  c<QPushButton>("command4")->click();
  EXPECT_EQ(finestra->righe(Elenco::Vendite).size(), 4u);
  messaggi.rispondi(6);
  c<QPushButton>("command4")->click();
  ASSERT_EQ(messaggi.mostrati.size(), 2u);
  EXPECT_EQ(messaggi.mostrati[1].testo, QStringLiteral("Eliminare dall'elenco la riga selezionata? "));
  EXPECT_EQ(messaggi.mostrati[1].titolo, QStringLiteral("Attenzione"));
  const Righe rimaste = finestra->righe(Elenco::Vendite);
  ASSERT_EQ(rimaste.size(), 3u);
  EXPECT_EQ(rimaste[0].colonne[0], QStringLiteral("N1"));
  EXPECT_EQ(rimaste[1].colonne[0], QStringLiteral("N2"));
  messaggi.rispondi(6);
  c<QPushButton>("XPButton2011")->click();  // an empty list: asked, nothing removed
  EXPECT_EQ(messaggi.mostrati.size(), 3u);
}

TEST_F(FinestraElenco, TheTypingPagesCheckAndAppendRows) {
  auto t = [&](const char* n) { return c<QLineEdit>(n); };
  auto importo = [&](const char* n, double v) { c<CampoImporto>(n)->imposta_valore(v); };
  // Non residenti: 0 refused, then a partly typed birth date, then the row.
  t("Text601")->setText(QStringLiteral("Beta & Co"));
  t("Text602")->setText(QStringLiteral("Main & st"));
  t("Text611")->setText(QStringLiteral("03/03/2023"));
  t("Text612")->setText(QStringLiteral(" 44 "));
  importo("Text614", 10);
  EXPECT_FALSE(finestra->inserisci(Elenco::NonResidenti));
  EXPECT_EQ(messaggi.mostrati.back().testo, QString::fromUtf8("Non è stato inserito l'imponibile"));
  // Zero counts as not entered, but a negative amount is accepted and reaches the row as "-100".
  importo("Text613", -100);
  t("Text607")->setText(QStringLiteral("12/__/____"));
  EXPECT_FALSE(finestra->inserisci(Elenco::NonResidenti));
  EXPECT_EQ(messaggi.mostrati.back().testo, QString::fromUtf8("La data inserita non è valida"));
  EXPECT_TRUE(finestra->righe(Elenco::NonResidenti).empty());
  // The untouched mask counts as an empty date and is stored as an empty column, whereas
  // "12/__/____" was refused as a date begun and not finished.
  t("Text607")->setText(QStringLiteral("__/__/____"));
  c<QComboBox>("Combo600")->setCurrentIndex(1);
  ASSERT_TRUE(finestra->inserisci(Elenco::NonResidenti));
  const Righe r6 = finestra->righe(Elenco::NonResidenti);
  ASSERT_EQ(r6.size(), 1u);
  // Only the name has its "&" doubled; "Main & st" in the next column stays as typed. The number "
  // 44 " loses its blanks, and the amounts are plain whole numbers.
  EXPECT_EQ(r6[0].colonne, (QStringList{"Beta && Co", "Main & st", "", "", "", "", "", "", "", "", "2 - Acquisto",
                                        "03/03/2023", "44", "-100", "10", PAGAMENTO_NON_FRAZIONATO}));
  EXPECT_TRUE(t("Text601")->text().isEmpty());
  // The insertion empties the typed name but keeps the choice in the box, ready for another row of
  // the same kind.
  EXPECT_EQ(c<QComboBox>("Combo600")->currentIndex(), 1);
  // Note variazione residenti: no name, amounts as plain decimals, both dates required.
  importo("Text705", 1234.5);
  importo("Text706", 0.75);
  t("Text703")->setText(QStringLiteral("04/04/2023"));
  EXPECT_FALSE(finestra->inserisci(Elenco::NoteResidenti));  // no invoice date
  t("Text707")->setText(QStringLiteral("01/02/2023"));
  c<QComboBox>("Combo700")->setCurrentIndex(1);
  ASSERT_TRUE(finestra->inserisci(Elenco::NoteResidenti));
  // A missing name is stored as one blank, not as an empty string. The amounts use a point and no
  // leading zero, so 0.75 becomes ".75" and 1234.5 stays "1234.5".
  EXPECT_EQ(finestra->righe(Elenco::NoteResidenti)[0].colonne,
            (QStringList{" ", "", "", "04/04/2023", "", "1234.5", ".75", "D - Debito", "01/02/2023", ""}));
  // The name looked up fills VAT number and tax code.
  t("Text700")->setText(QStringLiteral("Rossi & Figli"));
  t("Text701")->setText(QStringLiteral("typed"));
  // The lookup replaces what was typed: "typed" gives way to the account's VAT number, and the tax
  // code ends up empty because the account has none.
  finestra->cerca_nominativo_nota();
  EXPECT_EQ(t("Text701")->text(), QStringLiteral("01234567890"));
  EXPECT_TRUE(t("Text702")->text().isEmpty());
}

// A typed name shows in the grid as typed, whatever "&" it holds; the row
// holds it doubled, and a later change to the list (a deletion) keeps it so.
TEST_F(FinestraElenco, ATypedNameShowsInTheGridAsTyped) {
  // Each "&" is doubled on its own, whatever stands beside it: the two of "A&&B" become four in
  // the row, while the grid still shows two.
  const struct {
    const char* nome;
    const char* riga;
  } casi[] = {
      {"Beta & Co", "Beta && Co"},
      {"A&&B", "A&&&&B"},
      {"&", "&&"},
      {"Senza", "Senza"},
  };
  auto* lista = c<QTreeWidget>("XPLV6");
  for (const auto& k : casi) {
    c<QLineEdit>("Text601")->setText(QString::fromUtf8(k.nome));
    c<QLineEdit>("Text611")->setText(QStringLiteral("03/03/2023"));
    c<CampoImporto>("Text613")->imposta_valore(100);
    c<QPushButton>("Command60")->click();
  }
  ASSERT_EQ(lista->topLevelItemCount(), int(std::size(casi)));
  // The argument is how many rows are gone from the top, so row i is compared with case i + da. An
  // ASSERT inside the lambda leaves the lambda alone, not the test.
  auto controlla = [&](int da) {
    const Righe r = finestra->righe(Elenco::NonResidenti);
    ASSERT_EQ(r.size(), std::size(casi) - size_t(da));
    for (size_t i = 0; i < r.size(); ++i) {
      SCOPED_TRACE(casi[i + size_t(da)].nome);
      EXPECT_EQ(lista->topLevelItem(int(i))->text(0), QString::fromUtf8(casi[i + size_t(da)].nome));
      EXPECT_EQ(r[i].colonne[0], QString::fromUtf8(casi[i + size_t(da)].riga));
    }
  };
  controlla(0);
  // setSelected does not move the current item, so both are set to point at the same row before
  // the deletion.
  lista->topLevelItem(0)->setSelected(true);
  lista->setCurrentItem(lista->topLevelItem(0));
  messaggi.rispondi(6);
  c<QPushButton>("XPButton2011")->click();
  // With "Beta & Co" deleted the rows are compared again from the second case. Doubling them once
  // more on the way would turn the four "&" of "A&&&&B" into eight.
  controlla(1);
}

TEST_F(FinestraElenco, SaveThenOpenGivesTheWorkBack) {
  // Nothing has been saved yet, so the click ends with the message and no answer has to be queued.
  c<QPushButton>("command51")->click();
  EXPECT_EQ(messaggi.mostrati.back().testo, QStringLiteral("Non esistono dati salvati"));
  c<QRadioButton>("Option2")->click();
  c<QLineEdit>("text1")->setText(QStringLiteral("RSSMRA70A01F205X"));
  c<QLineEdit>("text500")->setText(QStringLiteral("Rossi"));
  c<QComboBox>("Combo500")->setCurrentIndex(1);
  c<QComboBox>("Combo1A(3)")->setCurrentIndex(2);
  const Righe r{RigaElenco{{"Rossi && Figli", "01234567890", "10/02/2023", "12", "3500", "770",
                            PAGAMENTO_FRAZIONATO, " 1"},
                           QStringLiteral("00300"), false}};
  finestra->imposta_righe(Elenco::Vendite, r);
  c<QPushButton>("command52")->click();
  EXPECT_EQ(messaggi.mostrati.back().testo, QStringLiteral("Operazione effettuata"));
  const QStringList salvato = finestra->stato_salvato();
  // Box choices are saved as numbers with a blank in the place of the sign: index 2 of Combo1A(3)
  // is " 2" at position 19. The position after it belongs to a box without a choice and holds
  // "-1".
  EXPECT_EQ(salvato.value(29 - 10), QStringLiteral(" 2"));
  EXPECT_EQ(salvato.value(20), QStringLiteral("-1"));
  // The window is rebuilt so that the values checked next can come only from the saved files and
  // not from widgets still filled.
  delete finestra;
  finestra = new ELENCO;
  messaggi.rispondi(6);
  c<QPushButton>("command51")->click();
  EXPECT_TRUE(c<QRadioButton>("Option2")->isChecked());
  EXPECT_TRUE(c("text500")->isEnabled());
  EXPECT_EQ(c<QLineEdit>("text500")->text(), QStringLiteral("Rossi"));
  EXPECT_EQ(c<QComboBox>("Combo500")->currentText(), QStringLiteral("F"));
  EXPECT_EQ(c<QComboBox>("Combo1A(3)")->currentText(), QStringLiteral("10"));
  // Comparing the whole state also covers the fields that the checks above do not name.
  EXPECT_EQ(finestra->stato_salvato(), salvato);
  const Righe letto = finestra->righe(Elenco::Vendite);
  ASSERT_EQ(letto.size(), 1u);
  EXPECT_EQ(letto[0].colonne, r[0].colonne);
  EXPECT_EQ(letto[0].tag, QStringLiteral("00300"));
  // The file name has to be renewed from the loaded text1, although nobody left that field.
  EXPECT_TRUE(c<QLabel>("Label5")->text().endsWith(QStringLiteral("RSSMRA70A01F205X-2023.spe")));
  // A second save asks first; No writes nothing.
  messaggi.rispondi(7);
  c<QPushButton>("command52")->click();
  EXPECT_EQ(messaggi.mostrati.back().testo, QString::fromUtf8("Esistono già dei dati salvati, sovrascrivere ?"));
}

// "Apri" and "Salva" when a file of the saved work cannot be checked or
// opened (EIO), beside a control with nothing failed: "Apri" tells the file
// and loads nothing (no list shown empty in place of its file); "Salva"
// cannot know whether it would replace saved work, so it asks nothing,
// writes nothing and tells the file.
TEST_F(FinestraElenco, ASavedFileThatCannotBeCheckedOrOpenedIsToldAndNothingIsLoadedOrWritten) {
  c<QRadioButton>("Option2")->click();
  c<QLineEdit>("text500")->setText(QStringLiteral("Rossi"));
  finestra->imposta_righe(Elenco::Vendite,
                          Righe{RigaElenco{{"Rossi && Figli", "01234567890", "10/02/2023", "12", "3500", "770",
                                            PAGAMENTO_FRAZIONATO, " 1"},
                                           QStringLiteral("00300"), false}});
  // A good save with one row and one name comes first; its bytes are the reference that later
  // turns compare with.
  c<QPushButton>("command52")->click();
  ASSERT_EQ(messaggi.mostrati.back().testo, QStringLiteral("Operazione effettuata"));
  const QString spg = file_lavoro(QStringLiteral("SPG"));
  const QString sp1 = file_lavoro(Elenco::Vendite);
  // A file that cannot be opened gives "(manca)" and not empty bytes, because an empty list is
  // saved as an empty file and the two must not be confused.
  auto contenuto = [](const QString& f) {
    QFile file(f);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(manca)");
  };
  const QByteArray spg_prima = contenuto(spg), sp1_prima = contenuto(sp1);
  // Were the list's file empty here, a later comparison with it could not tell kept work from
  // overwritten work.
  ASSERT_FALSE(sp1_prima.isEmpty());

  using C = ChiamataSistema;
  struct Caso {
    const char* nome;
    C chiamata;
    bool sp1_fallisce;  // else "SPG"
    const char* bottone;
  } casi[] = {
      {"OpenListDoesNotOpen", C::Apri, true, "command51"},
      {"OpenSpgNotChecked", C::Controlla, false, "command51"},
      {"SaveSpgNotChecked", C::Controlla, false, "command52"},
      {"SaveListNotChecked", C::Controlla, true, "command52"},
  };
  for (const Caso& k : casi) {
    // The turn with the fault runs first: it must leave both files untouched, so the control turn
    // that follows works on the same saved data.
    for (const bool guasto : {true, false}) {
      SCOPED_TRACE(std::string(k.nome) + (guasto ? "" : " control"));
      // A new window starts empty, so whatever appears in it was loaded in this turn. The queued
      // answers are cleared too, because a turn that stops before asking leaves its answer unused
      // for the next one.
      delete finestra;
      finestra = new ELENCO;
      messaggi.mostrati.clear();
      messaggi.risposte.clear();
      const bool apri = QString(k.bottone) == "command51";
      messaggi.rispondi(6);  // Yes to the load, or to "sovrascrivere ?"
      const QString file = k.sp1_fallisce ? sp1 : spg;
      if (guasto) simula_guasto_sistema(k.chiamata, EIO, "/" + QFileInfo(file).fileName(), 1, 0);
      c<QPushButton>(k.bottone)->click();
      // The fault is removed right after the click, so that the test's own reads of the files do
      // not run into it.
      simula_guasto_sistema(k.chiamata, 0);
      QStringList detti;
      for (const auto& m : messaggi.mostrati) detti << m.testo;
      // The question shows how far "Salva" got. If SPG cannot be checked, it stops without asking.
      // If SPG is found and the list's file then fails, the question has already been answered
      // Yes, and still nothing may be written.
      const bool chiesto = detti.contains(QString::fromUtf8("Esistono già dei dati salvati, sovrascrivere ?"));
      if (guasto) {
        EXPECT_TRUE(detti.join("|").contains(QDir::toNativeSeparators(file))) << detti.join("|").toStdString();
        EXPECT_FALSE(detti.contains(QStringLiteral("Operazione effettuata")));
        // Only a saved work known to be there is asked about.
        EXPECT_EQ(chiesto, !apri && k.sp1_fallisce);
        // When the list's file does not open, SPG itself is still readable, yet text500 must stay
        // empty too: the work is loaded whole or not at all.
        EXPECT_EQ(c<QTreeWidget>("XPLV1")->topLevelItemCount(), 0);
        EXPECT_TRUE(c<QLineEdit>("text500")->text().isEmpty());
        EXPECT_EQ(contenuto(spg), spg_prima);
        EXPECT_EQ(contenuto(sp1), sp1_prima);
        continue;
      }
      if (apri) {
        EXPECT_EQ(c<QTreeWidget>("XPLV1")->topLevelItemCount(), 1);
        EXPECT_EQ(c<QLineEdit>("text500")->text(), QStringLiteral("Rossi"));
      } else {
        EXPECT_TRUE(chiesto);
        EXPECT_EQ(detti.back(), QStringLiteral("Operazione effettuata"));
        // The window's empty work over the saved one, as asked: put back.
        EXPECT_EQ(contenuto(sp1), QByteArray());
        // The control turn has replaced the saved work with an empty one, so the same name and row
        // are entered again in a new window and saved over it.
        delete finestra;
        finestra = new ELENCO;
        c<QRadioButton>("Option2")->click();
        c<QLineEdit>("text500")->setText(QStringLiteral("Rossi"));
        finestra->imposta_righe(Elenco::Vendite,
                                Righe{RigaElenco{{"Rossi && Figli", "01234567890", "10/02/2023", "12", "3500", "770",
                                                  PAGAMENTO_FRAZIONATO, " 1"},
                                                 QStringLiteral("00300"), false}});
        messaggi.rispondi(6);
        c<QPushButton>("command52")->click();
        // These are ASSERTs because the remaining cases start from these exact bytes; going on
        // without them would report failures that have nothing to do with the case under test.
        ASSERT_EQ(contenuto(sp1), sp1_prima);
        ASSERT_EQ(contenuto(spg), spg_prima);
      }
    }
  }
}

// The saved work holds one value a line in the code page: a name it cannot
// hold, or a line break, is refused at "Salva" naming its row and column.
TEST_F(FinestraElenco, SaveRefusesWhatWouldNotComeBackAndWritesNothing) {
  // The name contains a line break, which would take two lines in a format that gives each value
  // one line and so shift the values after it.
  RecPianoConti a_capo;
  a_capo.ragione_sociale = QStringLiteral("Rossi\r\nFigli");
  a_capo.partita_iva = QStringLiteral("01234567890");
  metti(han_pc, QStringLiteral("00301"), a_capo);
  vendita("02", "00001", "10/02/2023", "00300", 5000, "22", " 22", 1100);
  // The account with the line break comes second in the list, so the message must say "riga 2":
  // rows are counted from 1 for the user.
  vendita("02", "00002", "11/02/2023", "00301", 5000, "22", " 22", 1100);
  c<QPushButton>("command2")->click();
  ASSERT_EQ(c<QTreeWidget>("XPLV1")->topLevelItemCount(), 2);
  c<QPushButton>("command52")->click();
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].testo, QStringLiteral("Elenco \"Residenti con P.IVA (vendite)\", riga 2, colonna "
                                                       "\"Nominativo\": carattere non ammesso"));
  EXPECT_EQ(messaggi.mostrati[0].stile, 48);
  // SPG must not exist even though the row at fault is not the first one, which means that the
  // rows are checked before anything is written.
  EXPECT_FALSE(QFile::exists(file_lavoro(QStringLiteral("SPG"))));

  // A non-resident typed with letters the code page lacks.
  c<QTreeWidget>("XPLV1")->topLevelItem(1)->setSelected(true);
  messaggi.rispondi(6);
  c<QPushButton>("command4")->click();
  ASSERT_EQ(c<QTreeWidget>("XPLV1")->topLevelItemCount(), 1);
  auto* nome = c<QLineEdit>("Text601");
  nome->setFocus();
  // The literal is split after \xbb because the "a" that follows is a hexadecimal digit and would
  // otherwise be read as part of the escape.
  digita(nome, QString::fromUtf8("\xc5\x81ukasz \xc5\xbb" "ak Sp"));
  c<QLineEdit>("Text611")->setText(QStringLiteral("03/03/2023"));
  c<CampoImporto>("Text613")->imposta_valore(1000);
  c<QPushButton>("Command60")->click();
  ASSERT_EQ(c<QTreeWidget>("XPLV6")->topLevelItemCount(), 1);
  messaggi.mostrati.clear();
  c<QPushButton>("command52")->click();
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].testo,
            QStringLiteral("Elenco \"Non residenti\", riga 1, colonna \"Ragione sociale\": carattere non ammesso"));
  // Any file beginning with SP counts here, so a list file written before the refusal would be
  // found as well as SPG.
  EXPECT_TRUE(QDir(dir_dati).entryList({QStringLiteral("SP*")}, QDir::Files).isEmpty());
  messaggi.mostrati.clear();
  c<QPushButton>("command51")->click();
  EXPECT_EQ(messaggi.mostrati.back().testo, QStringLiteral("Non esistono dati salvati"));
}

TEST_F(FinestraElenco, AControlCharacterInTheTaxpayersNameWritesNoFile) {
  c<QLineEdit>("text1")->setText(QStringLiteral("01234567890"));
  c<QLineEdit>("text2")->setText(QStringLiteral("01234567890"));
  // setText puts the tab in without going through the key presses, so the check has to happen when
  // the file is written.
  c<QLineEdit>("text3")->setText(QStringLiteral("Alfa\tsrl"));  // pasted
  c<QLineEdit>("text4")->setText(QStringLiteral("Milano"));
  c<QLineEdit>("text5")->setText(QStringLiteral("MI"));
  c<QPushButton>("Command50")->click();
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].testo,
            QStringLiteral("Dati contribuente, campo \"Denominazione\": carattere non ammesso"));
  // The folder may be missing or may exist empty; both pass, as long as the refusal has left no
  // file in it.
  EXPECT_FALSE(QDir(cartella_comunicazione()).exists() &&
               !QDir(cartella_comunicazione()).entryList(QDir::Files).isEmpty());
  c<QLineEdit>("text3")->setText(QStringLiteral("Alfa srl"));
  c<QPushButton>("Command50")->click();
  EXPECT_EQ(messaggi.mostrati.back().stile, 64);
  // With the name corrected the same window writes its file, and the listing must hold that single
  // name with nothing beside it.
  EXPECT_EQ(QDir(cartella_comunicazione()).entryList(QDir::Files), QStringList{QStringLiteral("01234567890-2023.spe")});
}

TEST_F(FinestraElenco, PurchasesShowTheSuppliersNumberAsAPlainNumber) {
  RecPianoConti f;
  f.ragione_sociale = QStringLiteral("Verdi Forniture");
  f.partita_iva = QStringLiteral("09876543210");
  metti(han_pc, QStringLiteral("00400"), f);
  // The supplier's number is text in the register, but the grid shows it as a number: "0123/2024"
  // is read up to the slash and gives 123, "000077" loses its zeros and gives 77.
  acquisto("02", "00001", "0123/2024", "05/02/2023", "00400", 5000, "22", " 22", 1100);
  acquisto("02", "00002", "000077", "06/02/2023", "00400", 5000, "22", " 22", 1100);
  c<QPushButton>("command10")->click();
  auto* l = c<QTreeWidget>("FXPLV1");
  ASSERT_EQ(l->topLevelItemCount(), 2);
  EXPECT_EQ(l->topLevelItem(0)->text(7), QStringLiteral("123"));
  EXPECT_EQ(l->topLevelItem(1)->text(7), QStringLiteral("77"));
}

TEST_F(FinestraElenco, EmptyDatesAreSavedAsEmptyLinesAndNumbersTakeWhatTheFileTakes) {
  c<QRadioButton>("Option2")->click();
  c<QPushButton>("command52")->click();
  QFile f(file_lavoro(QStringLiteral("SPG")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The lines end in "\r\n", so a split on "\n" leaves the "\r" on each value and an empty one
  // reads as "\r". Positions count from 0: value(9) is the tenth line.
  QList<QByteArray> righe = f.readAll().split('\n');
  f.close();
  EXPECT_EQ(righe.value(9), QByteArray("\r"));   // text502, date of birth
  EXPECT_EQ(righe.value(15), QByteArray("\r"));  // text9, date of the commitment
  auto* nascita = c<QLineEdit>("text502");
  nascita->setFocus();
  entra(nascita);
  // Eight digits typed into the date field must be saved with the slashes in place, as 01/01/1970.
  digita(nascita, QStringLiteral("01011970"));
  // The first save has created the work, so the second one asks whether to overwrite and needs a
  // Yes.
  messaggi.rispondi(6);
  c<QPushButton>("command52")->click();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  righe = f.readAll().split('\n');
  f.close();
  EXPECT_EQ(righe.value(9), QByteArray("01/01/1970\r"));
  EXPECT_EQ(righe.value(15), QByteArray("\r"));

  // The numbers of the variation notes and of a sale typed by hand: 15
  // characters, as their records take them.
  for (const char* n : {"Text704", "Text708", "Text816"}) {
    auto* e = c<QLineEdit>(n);
    e->setFocus();
    // Sixteen digits are typed and the last one must be dropped, leaving the fifteen that the
    // field takes.
    digita(e, QStringLiteral("1234567890123456"));
    EXPECT_EQ(e->text(), QStringLiteral("123456789012345")) << n;
  }
  InserimentoManuale d(Elenco::Vendite, [](const RigaElenco&) {});
  // The dialog is a local variable, so Qt must not delete it on closing: that would free an object
  // on the stack, which is then destroyed again at the end of the block.
  d.setAttribute(Qt::WA_DeleteOnClose, false);
  auto* numero = d.findChild<QLineEdit*>(QStringLiteral("Text2"));
  ASSERT_NE(numero, nullptr);
  digita(numero, QStringLiteral("1234567890123456"));
  EXPECT_EQ(numero->text(), QStringLiteral("123456789012345"));
}

TEST_F(FinestraElenco, TheManualEntryDialogs) {
  RecPianoConti f;
  f.ragione_sociale = QStringLiteral("Verdi Forniture");
  f.partita_iva = QStringLiteral("09876543210");
  // "f" marks a supplier and "c" a customer. The type decides which names a dialog accepts: the
  // sales dialog refuses Verdi Forniture.
  f.tipo_conto = QStringLiteral("f");
  metti(han_pc, QStringLiteral("00400"), f);
  RecPianoConti p;
  p.ragione_sociale = QStringLiteral("Mario Bianchi");
  p.codice_fiscale = QStringLiteral("BNCMRA70A01F205X");
  p.tipo_conto = QStringLiteral("c");
  metti(han_pc, QStringLiteral("00301"), p);
  // The account 00300 is written again under the fixture's key, because the fixture leaves its
  // type unset and the dialogs look at it.
  RecPianoConti r = {};
  r.ragione_sociale = QStringLiteral("Rossi & Figli");
  r.partita_iva = QStringLiteral("01234567890");
  r.tipo_conto = QStringLiteral("c");
  metti(han_pc, QStringLiteral("00300"), r);

  // Each case gives the input and either the expected row or the expected refusal; a refusal with
  // an empty message means a beep. The same amounts turn out differently by list: sales keep
  // 1250.99 and 22.5, while purchases cut them to 1250 and 22, without rounding up to 1251.
  struct Caso {
    Elenco elenco;
    const char* nome;
    double importo;
    const char* codice_fiscale;
    bool inserita;
    QStringList colonne;
    const char* tag;
    const char* messaggio;
  } casi[] = {
      {Elenco::Vendite, "Rossi & Figli", 1250.99, "", true,
       {"Rossi && Figli", "01234567890", "10/02/2023", "7", "1250.99", "22.5", PAGAMENTO_NON_FRAZIONATO, "1"}, "00300", ""},
      {Elenco::Acquisti, "Verdi Forniture", 1250.99, "", true,
       {"Verdi Forniture", "09876543210", "10/02/2023", "1250", "22", PAGAMENTO_NON_FRAZIONATO, "", "", ""}, "00400", ""},
      {Elenco::Vendite, "Verdi Forniture", 100, "", false, {}, "", ""},  // a supplier: beep, refused
      {Elenco::Vendite, "Mario Bianchi", 100, "", false, {}, "", "Il nominativo inserito non ha la p.iva registrata"},
      {Elenco::SenzaPiva, "Rossi & Figli", 100, "X", false, {}, "", "Il nominativo inserito ha la p.iva registrata"},
      {Elenco::SenzaPiva, "", 99.5, "cf1", true, {" ", "cf1", "10/02/2023", "99.5", PAGAMENTO_NON_FRAZIONATO, "", ""},
       "", ""},
      {Elenco::SenzaPiva, "Mario Bianchi", 10, "", true,
       {"Mario Bianchi", "BNCMRA70A01F205X", "10/02/2023", "10", PAGAMENTO_NON_FRAZIONATO, "", ""}, "00301", ""},
  };
  for (const Caso& k : casi) {
    std::vector<RigaElenco> aggiunte;
    InserimentoManuale d(k.elenco, [&](const RigaElenco& r) { aggiunte.push_back(r); });
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    messaggi.mostrati.clear();
    // The beeps are never reset, so the count before the case is kept and a refusal is recognised
    // by its growth.
    const int beeps = messaggi.beeps;
    d.findChild<QLineEdit*>(QStringLiteral("text1"))->setText(QString::fromUtf8(k.nome));
    // Called directly, since setText does not leave the field. It looks the name up in the
    // accounts, which is where the VAT number, the tax code and the tag of the expected rows come
    // from.
    d.controlla_nome();
    // The tax code is set after the lookup and only if the case has one, so the code found for
    // Mario Bianchi is not wiped. Text9, Text2 and text5 are tested for null because not every
    // list's dialog has them; text1, text3 and text4 are used directly.
    if (auto* cf = d.findChild<QLineEdit*>(QStringLiteral("Text9")); cf && *k.codice_fiscale)
      cf->setText(QLatin1String(k.codice_fiscale));
    d.findChild<QLineEdit*>(QStringLiteral("text3"))->setText(QStringLiteral("10/02/2023"));
    if (auto* n = d.findChild<QLineEdit*>(QStringLiteral("Text2"))) n->setText(QStringLiteral(" 7 "));
    d.findChild<CampoImporto*>(QStringLiteral("text4"))->imposta_valore(k.importo);
    if (auto* i = d.findChild<CampoImporto*>(QStringLiteral("text5"))) i->imposta_valore(22.5);
    // The name refused (or emptied) is checked again at the insertion.
    if (!k.inserita && *k.nome) d.findChild<QLineEdit*>(QStringLiteral("text1"))->setText(QString::fromUtf8(k.nome));
    // The return value must agree with the callback: true with exactly one row handed over, false
    // with none. The ASSERT after it also protects the access to aggiunte[0].
    EXPECT_EQ(d.command1_click(), k.inserita) << k.nome;
    ASSERT_EQ(aggiunte.size(), k.inserita ? 1u : 0u) << k.nome;
    if (k.inserita) {
      EXPECT_EQ(aggiunte[0].colonne, k.colonne) << k.nome;
      EXPECT_EQ(aggiunte[0].tag, QLatin1String(k.tag)) << k.nome;
      // The dialog empties the name after an insertion, ready for another row.
      EXPECT_TRUE(d.findChild<QLineEdit*>(QStringLiteral("text1"))->text().isEmpty());
    } else if (*k.messaggio) {
      ASSERT_FALSE(messaggi.mostrati.empty()) << k.nome;
      EXPECT_EQ(messaggi.mostrati.back().testo, QLatin1String(k.messaggio));
    } else {
      EXPECT_GT(messaggi.beeps, beeps) << k.nome;
    }
  }
  // The insertion checks in order.
  std::vector<RigaElenco> nessuna;
  // The three checks run one after another: tax code, amount, date. Only the field just complained
  // about is filled before the next click, so each message proves that the earlier checks passed.
  // The missing name is never reported here, and -5 passes as an amount because just zero counts
  // as not entered.
  InserimentoManuale d(Elenco::SenzaPiva, [&](const RigaElenco& r) { nessuna.push_back(r); });
  d.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_FALSE(d.command1_click());
  EXPECT_EQ(messaggi.mostrati.back().testo, QString::fromUtf8("Non è stato inserito il codice fiscale"));
  d.findChild<QLineEdit*>(QStringLiteral("Text9"))->setText(QStringLiteral("cf"));
  EXPECT_FALSE(d.command1_click());
  EXPECT_EQ(messaggi.mostrati.back().testo, QString::fromUtf8("Non è stato inserito l'importo"));
  d.findChild<CampoImporto*>(QStringLiteral("text4"))->imposta_valore(-5);
  EXPECT_FALSE(d.command1_click());
  EXPECT_EQ(messaggi.mostrati.back().testo, QString::fromUtf8("La data inserita non è valida"));
  EXPECT_TRUE(nessuna.empty());
}

}  // namespace
}  // namespace tarvo::test
