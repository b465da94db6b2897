/*
 * Drives the label window through its controls and checks what it shows, saves and prints. The
 * fixture keeps the global functions behind the dialogs and puts them back at the end, so a test
 * can answer a dialog with a function of its own. Controls are found by object name; values are
 * set directly, or by simulated keys and clicks where focus and key filtering matter. Results are
 * read from the controls, the recorded messages and beeps, the pages of the registered printer or
 * the document on the window's surface. A second window is used to open what the first one saved.
 */
#include "labels/finestre/etic.h"

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include "labels/finestre/registra.h"
#include "platform/base/file_sistema.h"
#include "magazzino_prova.h"
#include "platform/print/stampante/stampante.h"
#include "printing/antep.h"
#include "shell/registro_finestre.h"
#include "support/disco_pieno.h"
#include "support/stampante.h"
#include "support/tastiera.h"

namespace tarvo::test {
namespace {

class FinestraEtic : public MagazzinoProva {
 protected:
  void SetUp() override {
    MagazzinoProva::SetUp();
    // The hook is global, so its old value is kept for TearDown. The replacement accepts at once
    // and counts its calls; it captures the fixture and so must not outlive it.
    dialogo_prima = ANTEP::dialogo_stampante();
    ANTEP::dialogo_stampante() = [this](QPrinter&) {
      ++dialoghi_stampante;
      return true;
    };
    dialoghi_prima = dialoghi_etichette();
    w = std::make_unique<ETIC>();
    // The unique_ptr owns the window. With this attribute on, closing the window would make Qt
    // delete it a second time.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  void TearDown() override {
    // The window goes first, while the dialog functions and the base fixture it was made with are
    // still in place.
    w.reset();
    ANTEP::dialogo_stampante() = dialogo_prima;
    dialoghi_etichette() = dialoghi_prima;
    MagazzinoProva::TearDown();
  }
  // Without a type the control is taken for a line edit. A name that does not exist, or has
  // another type, is recorded as a failure with that name, and the null pointer goes back to the
  // caller.
  template <typename T = QLineEdit>
  T* c(const char* nome) const {
    T* t = w->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_TRUE(t) << nome;
    return t;
  }
  // The callers here pass 3 columns and 8 rows, so the tests count on 24 labels to a sheet.
  void foglio(const QString& colonne, const QString& righe) {
    c("text1")->setText(colonne);
    c("text2")->setText(righe);
    c("text3")->setText("70");
    c("text4")->setText("37");
  }
  QStringList messaggi_mostrati() const {
    QStringList out;
    for (const auto& m : msg.mostrati) out << m.testo;
    return out;
  }

  std::unique_ptr<ETIC> w;
  std::function<bool(QPrinter&)> dialogo_prima;
  DialoghiEtichette dialoghi_prima;
  int dialoghi_stampante = 0;
};

TEST_F(FinestraEtic, OpensOnTheTypedTextWithItsDefaults) {
  registra_finestre_labels();
  EXPECT_TRUE(finestra_registrata("ETIC"));
  EXPECT_EQ(w->objectName(), "ETIC");
  EXPECT_EQ(w->windowTitle(), "Etichette");
  // The list pins the object names by which the tests find the controls. It asks for plain
  // widgets, so it says nothing about the class of a control.
  for (const char* n : {"TabPro1", "Option1", "Option2", "Option3", "Option5", "Option12", "Option6", "Option7",
                        "Option8", "Option9", "Option10", "Option11", "text1", "text2", "text3", "text4", "text5",
                        "text6", "text7", "text25", "text20", "text50", "text200", "text201", "text2K", "text3K",
                        "text4K", "testo1", "testo5", "command1", "Command2", "Command3", "Command4", "Command5",
                        "Command6", "Command7", "Command8", "XPButton201", "Label2", "Label13", "Label39",
                        "Label100", "combo1", "Combo2", "combo3", "Combo4", "check1", "check2", "Check3", "Check7",
                        "Check8", "Check9", "Check11", "Spin1", "Spin2", "Spin3", "Spin4", "Spin5", "Grid1",
                        "TxtEdit", "List1", "VSPrinter1", "Image1", "Barcode"})
    EXPECT_TRUE(w->findChild<QWidget*>(n)) << n;
  EXPECT_TRUE(c<QRadioButton>("Option1")->isChecked());
  EXPECT_TRUE(c<QRadioButton>("Option6")->isChecked());
  EXPECT_FALSE(c<QRadioButton>("Option7")->isEnabled());
  EXPECT_EQ(c<QLabel>("Label13")->text(), "Numero totale:");
  EXPECT_TRUE(c("testo1")->isEnabled());
  EXPECT_TRUE(c("text200")->isHidden());
  EXPECT_EQ(c("text50")->text(), "123456789012");
  // The EAN-13 check digit of the twelve digits above: with weights 1 and 3 they give 26 + 3 x 22
  // = 92, and 8 are missing to 100.
  EXPECT_EQ(c<QLabel>("Label100")->text(), "8");
  EXPECT_EQ(c<QComboBox>("combo1")->currentText(), "centrato a sinistra");
  EXPECT_EQ(c<QComboBox>("Combo2")->currentText(), "in alto a sinistra");
  EXPECT_EQ(c<QLabel>("Label2")->text(), "Courier New  10");
  EXPECT_EQ(c<QComboBox>("Combo4")->currentText(), "1");
  EXPECT_EQ(c<QTabWidget>("TabPro1")->currentIndex(), 0);
  EXPECT_FALSE(c("text25")->isEnabled());
  EXPECT_EQ(c<QTableWidget>("Grid1")->horizontalHeaderItem(0)->text(), "Numero");
}

// The sources are tried one after the other in the same window, so each change also has to undo
// what the one before had shown, hidden or loaded.
TEST_F(FinestraEtic, SourceOptionsShowHideAndLoadTheList) {
  conto("90001", "Rossi", "c");
  conto("90002", "Bianchi", "c");
  conto("90003", "Verdi", "f");
  c<QRadioButton>("Option2")->click();
  EXPECT_FALSE(c("testo1")->isEnabled());
  EXPECT_EQ(c<QLabel>("Label13")->text(), "Numero per cliente:");
  EXPECT_TRUE(c<QRadioButton>("Option7")->isChecked());
  // Choosing the customers proposes one label each. The 3 typed below then stays when the source
  // changes to the suppliers, so a number already entered is not overwritten.
  EXPECT_EQ(c("text7")->text(), "1");
  auto* lista = c<QListWidget>("List1");
  // The third argument of conto separates the lists: two accounts with c appear here and the one
  // with f after Option3. A freshly loaded list starts with its rows selected.
  ASSERT_EQ(lista->count(), 2);
  EXPECT_EQ(lista->selectedItems().size(), 2);
  c("text7")->setText("3");
  c<QRadioButton>("Option3")->click();
  EXPECT_EQ(c("text7")->text(), "3");
  EXPECT_EQ(lista->count(), 1);
  c<QPushButton>("Command6")->click();
  EXPECT_TRUE(lista->selectedItems().isEmpty());
  // The button works as a switch: having cleared the selection, it offers to select again.
  EXPECT_EQ(c<QPushButton>("Command6")->text(), "Seleziona tutto");
  c<QRadioButton>("Option1")->click();
  EXPECT_EQ(lista->count(), 0);
  EXPECT_TRUE(c("testo1")->isEnabled());
  c<QRadioButton>("Option12")->click();
  EXPECT_TRUE(c("text7")->isHidden());
  EXPECT_FALSE(c("text200")->isHidden());
  EXPECT_FALSE(c<QComboBox>("combo1")->isHidden());

  // Row beyond the rows of the sheet: beep, 0.
  c("text2")->setText("4");
  c("text200")->setText("5");
  // The check runs when the field is left, so setting the text is not enough. With 4 rows, 5 is
  // refused and 4 is taken: the limit itself is allowed.
  esci(c("text200"));
  EXPECT_EQ(c("text200")->text(), "0");
  EXPECT_EQ(msg.beeps, 1);
  c("text200")->setText("4");
  esci(c("text200"));
  EXPECT_EQ(c("text200")->text(), "4");

  // While check1 is ticked check2 cannot be used; clearing check1 frees it again but does not tick
  // it.
  c<QCheckBox>("check1")->click();
  EXPECT_FALSE(c<QCheckBox>("check2")->isEnabled());
  c<QCheckBox>("check1")->click();
  EXPECT_TRUE(c<QCheckBox>("check2")->isEnabled());
  EXPECT_FALSE(c<QCheckBox>("check2")->isChecked());
  c("text50")->setText("12345");
  // Five digits are too few for a check digit, and -2 appears in its place.
  EXPECT_EQ(c<QLabel>("Label100")->text(), "-2");
}

TEST_F(FinestraEtic, FileSavedAndOpenedThroughItsDialogs) {
  QTemporaryDir dir;
  const QString percorso = dir.filePath("foglio.eti");
  // Both functions give the same path, so what this window saves is what the other one opens. They
  // capture locals of the test, which is fine because TearDown puts the old functions back.
  dialoghi_etichette().salva = [&](QWidget*) { return percorso; };
  dialoghi_etichette().apri = [&](QWidget*) { return percorso; };
  // Option11 comes before the text because text25 is disabled when the window opens. The other
  // window has to bring back both the choice and the enabled field.
  c<QRadioButton>("Option11")->click();
  c("text25")->setText("280");
  foglio("3", "8");
  c("testo1")->setText("Via Roma, 3");
  c<QPushButton>("Command2")->click();
  EXPECT_TRUE(msg.mostrati.empty());

  ETIC altra;
  altra.findChild<QPushButton*>("Command3")->click();
  EXPECT_TRUE(altra.findChild<QRadioButton*>("Option11")->isChecked());
  EXPECT_TRUE(altra.findChild<QLineEdit*>("text25")->isEnabled());
  EXPECT_EQ(altra.findChild<QLineEdit*>("text25")->text(), "280");
  // The measure is kept as a number and written with one decimal, so 70 comes back as 70,0.
  EXPECT_EQ(altra.findChild<QLineEdit*>("text3")->text(), "70,0");
  EXPECT_EQ(altra.findChild<QLineEdit*>("testo1")->text(), "Via Roma, 3");

  // The Greek letter brings a message that names the line it is in. The line is cleared
  // afterwards, so that the saves below do not meet it again.
  c("testo2")->setText(QStringLiteral("Ωmega"));
  c<QPushButton>("Command2")->click();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_TRUE(msg.mostrati[0].testo.contains("Riga 2"));
  c("testo2")->clear();
  // The folder in this path is not created, so the file cannot be written.
  dialoghi_etichette().salva = [&](QWidget*) { return dir.filePath("manca/foglio.eti"); };
  c<QPushButton>("Command2")->click();
  EXPECT_EQ(msg.mostrati.back().testo, "Il file delle etichette non è stato salvato");
  EXPECT_EQ(msg.mostrati.back().stile, 48);

  // An image that does not exist does not keep the sheet from being saved. It is told on opening,
  // and the path stays in the field, where the user can correct it.
  c("text20")->setText(dir.filePath("sparita.bmp"));
  dialoghi_etichette().salva = [&](QWidget*) { return percorso; };
  c<QPushButton>("Command2")->click();
  altra.findChild<QPushButton*>("Command3")->click();
  EXPECT_EQ(msg.mostrati.back().testo, "Immagine non trovata: " + dir.filePath("sparita.bmp"));
  EXPECT_EQ(altra.findChild<QLineEdit*>("text20")->text(), dir.filePath("sparita.bmp"));
}

// A label file whose read fails (through the file layer's hook) is told,
// naming it, and the window keeps its settings; the control opens it.
TEST_F(FinestraEtic, AFileThatCannotBeReadIsToldAndTheSettingsStay) {
  QTemporaryDir dir;
  const QString percorso = dir.filePath("foglio.eti");
  dialoghi_etichette().salva = [&](QWidget*) { return percorso; };
  dialoghi_etichette().apri = [&](QWidget*) { return percorso; };
  foglio("3", "8");
  c<QPushButton>("Command2")->click();
  ASSERT_TRUE(msg.mostrati.empty());
  ETIC altra;
  // The failing read comes first, while the second window is still empty, so text1 shows whether
  // anything was loaded. The same window then opens the same file without the fault.
  for (const bool guasto : {true, false}) {
    SCOPED_TRACE(guasto ? "read fails" : "control");
    if (guasto) simula_guasto_sistema(ChiamataSistema::Leggi, EIO, "/foglio.eti", 1, 0);
    altra.findChild<QPushButton*>("Command3")->click();
    // Error 0 removes the fault. It runs in both rounds and changes nothing in the second.
    simula_guasto_sistema(ChiamataSistema::Leggi, 0);
    if (!guasto) {
      // The one message is that of the first round; a successful opening adds none.
      EXPECT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(altra.findChild<QLineEdit*>("text1")->text(), "3");
      continue;
    }
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, testo_lettura_fallita(percorso, EIO) +
                                         QString::fromUtf8(": nessuna impostazione è stata caricata."));
    EXPECT_EQ(msg.mostrati[0].stile, 48);
    EXPECT_EQ(msg.beeps, 1);
    EXPECT_EQ(altra.findChild<QLineEdit*>("text1")->text(), "");
  }
}

// The sheet's fields, empty when the window opens, take only their number
// as a user types it: a letter or a decimal too many beeps, and the file
// keeps the number.
TEST_F(FinestraEtic, TheSheetFieldsTakeOnlyTheirNumber) {
  QTemporaryDir dir;
  const QString percorso = dir.filePath("foglio.eti");
  dialoghi_etichette().salva = [&](QWidget*) { return percorso; };
  dialoghi_etichette().apri = [&](QWidget*) { return percorso; };
  // Typed keys go through the focus, so the window has to be shown and active before the fields
  // are used.
  w->show();
  w->activateWindow();
  QApplication::processEvents();
  const struct {
    const char* campo;
    const char* tasti;
    const char* atteso;
    int beep;
  } casi[] = {{"text1", "3x", "3", 1}, {"text2", "8 ", "8", 1}, {"text3", "70,55", "70,5", 1}, {"text4", "a37", "37", 1}};
  // One character is refused in each case: the x, the blank, the second decimal of 70,55 and the
  // leading a. The beep counter runs on through the four fields, so the difference is compared.
  for (const auto& k : casi) {
    SCOPED_TRACE(k.campo);
    QLineEdit* campo = c(k.campo);
    EXPECT_TRUE(campo->text().isEmpty());
    campo->setFocus(Qt::MouseFocusReason);
    clic(campo, QPoint(campo->width() / 2, campo->height() / 2), false);
    const int beep_prima = msg.beeps;
    digita(campo, QString::fromLatin1(k.tasti));
    EXPECT_EQ(campo->text(), QString::fromLatin1(k.atteso));
    EXPECT_EQ(msg.beeps - beep_prima, k.beep);
  }
  // Saving and opening again shows that the file got the numbers left after filtering, not the
  // keys typed.
  c<QPushButton>("Command2")->click();
  EXPECT_TRUE(msg.mostrati.empty());
  ETIC altra;
  altra.findChild<QPushButton*>("Command3")->click();
  EXPECT_EQ(altra.findChild<QLineEdit*>("text1")->text(), "3");
  EXPECT_EQ(altra.findChild<QLineEdit*>("text2")->text(), "8");
  EXPECT_EQ(altra.findChild<QLineEdit*>("text3")->text(), "70,5");
}

// A quantity of 0 ends the command without a word, even with the sheet still empty. The other
// refusals give a message, and the count of printer dialogs stays 0 until the checks have passed.
TEST_F(FinestraEtic, PrintChecksThenPrintsOnTheChosenPrinter) {
  StampanteRegistrata stampante;
  c("text7")->setText("0");
  c<QPushButton>("Command4")->click();
  EXPECT_TRUE(msg.mostrati.empty());
  c("text7")->setText("30");
  c<QPushButton>("Command4")->click();
  EXPECT_EQ(messaggi_mostrati(), QStringList({"Non è stato inserito il numero di colonne"}));
  EXPECT_EQ(dialoghi_stampante, 0);
  foglio("3", "8");
  // One more than the 20000 allowed, with the sheet now filled in, so that the limit is what stops
  // the print.
  c("text7")->setText("20001");
  c<QPushButton>("Command4")->click();
  EXPECT_EQ(msg.mostrati.back().testo, "Non è possibile stampare più di 20000 etichette");
  EXPECT_EQ(dialoghi_stampante, 0);
  EXPECT_TRUE(stampante.registro.pagine.empty());

  c("text7")->setText("30");
  c("testo1")->setText("Mario Rossi");
  c<QCheckBox>("check2")->click();
  c<QPushButton>("Command4")->click();
  EXPECT_EQ(dialoghi_stampante, 1);
  ASSERT_EQ(stampante.registro.pagine.size(), 2u);
  // With 24 labels to a sheet, 30 make 24 and 6. The text printed has five lines, the last four
  // empty, hence the four line breaks after the name.
  EXPECT_EQ(stampante.registro.pagine[0].testi_posizionati.count("Mario Rossi\n\n\n\n"), 24);
  EXPECT_EQ(stampante.registro.pagine[1].testi_posizionati.count("Mario Rossi\n\n\n\n"), 6);

  // A code that cannot be drawn: the labels go without it, and it is said.
  c("text50")->setText("12345");
  c("text7")->setText("1");
  // Messages from the steps above are still in the list, so the new one is counted from here.
  const size_t prima = msg.mostrati.size();
  c<QPushButton>("Command4")->click();
  ASSERT_EQ(msg.mostrati.size(), prima + 1);
  EXPECT_TRUE(msg.mostrati.back().testo.startsWith("Il codice a barre non è valido"));
}

// The labels printed with the printer dialog's "Stampa su file (PDF)" over
// an earlier file, on a full disk: one message, in the words of a failed
// write (not the one of a missing printer); the earlier file byte for
// byte, nothing beside it. With room the same print writes the file.
TEST_F(FinestraEtic, PrintToAPdfFileOnAFullDiskIsTold) {
  QTemporaryDir dir;
  const QString percorso = dir.filePath("etichette.pdf");
  {
    // The inner block closes the file, so its content is on disk before the print tries to replace
    // it.
    QFile prima(percorso);
    ASSERT_TRUE(prima.open(QIODevice::WriteOnly));
    prima.write("prima");
  }
  stampa::imposta_stampante_di_sistema(
      {[](QPrinter* scelta) { return stampa::destinazione_stampante(scelta); }, [] { return true; }});
  // The destructor puts the system printer back however the test ends. The dialog function below
  // needs no such care, since TearDown restores it.
  struct Ripristina {
    ~Ripristina() { stampa::installa_stampante_di_sistema(); }
  } ripristina;
  ANTEP::dialogo_stampante() = [&percorso](QPrinter& p) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(percorso);
    return true;
  };
  foglio("3", "8");
  c("text7")->setText("30");
  c("testo1")->setText("Mario Rossi");
  {
    // The disk is full inside this block and has room again after it, so the second print finds
    // the same path without the fault.
    DiscoPieno pieno(0, "etichette.pdf");
    c<QPushButton>("Command4")->click();
  }
  EXPECT_EQ(messaggi_mostrati(), QStringList{testo_scrittura_fallita(percorso, GuastoScrittura::DiscoPieno)});
  EXPECT_EQ(byte_del_file(percorso), QByteArray("prima"));
  // A temporary file left over from the failed write would show up here as a second name.
  EXPECT_EQ(nomi_nella_cartella(dir.path()), QStringList{"etichette.pdf"});
  msg.mostrati.clear();
  c<QPushButton>("Command4")->click();
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_TRUE(byte_del_file(percorso).startsWith("%PDF"));
}

// A name with "&" shows one "&" in the customer list, as in the phone list,
// and its labels print with that name.
TEST_F(FinestraEtic, CustomerListShowsTheNameAsItIs) {
  StampanteRegistrata stampante;
  conto("90001", "BIANCHI & FIGLI SNC", "c");
  c<QRadioButton>("Option2")->click();
  auto* lista = c<QListWidget>("List1");
  ASSERT_EQ(lista->count(), 1);
  // The blank at the end of the compared text proves that the name stops there; the account code
  // closes the row.
  EXPECT_TRUE(lista->item(0)->text().startsWith("BIANCHI & FIGLI SNC ")) << lista->item(0)->text().toStdString();
  EXPECT_TRUE(lista->item(0)->text().endsWith("90001"));
  foglio("3", "8");
  // Choosing the customers has already set the quantity to 1 and selected the only row, so one
  // label is expected.
  c<QPushButton>("Command4")->click();
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  int con_nome = 0;
  for (const QString& testo : stampante.registro.pagine[0].testi_posizionati)
    if (testo.startsWith("BIANCHI & FIGLI SNC\n")) ++con_nome;
  EXPECT_EQ(con_nome, 1);
}

TEST_F(FinestraEtic, ArticleLabelsFromTheGridWithTheirOwnCodes) {
  StampanteRegistrata stampante;
  RecArticolo a;
  a.codice = "A1";
  a.descrizione = "Viti";
  a.codice_barre = "123456789012";
  metti_articolo(a);
  a.codice = "A2";
  a.descrizione = "Dadi";
  // The thirteenth digit is 7, but the twelve before it call for 8, so this code is not valid. The
  // code of A1 has twelve digits and is accepted; the message at the end therefore names A2.
  a.codice_barre = "1234567890127";
  metti_articolo(a);
  c<QRadioButton>("Option5")->click();
  // Set before the articles are loaded, because loading copies it into the first column of their
  // rows.
  c("text7")->setText("2");
  c<QPushButton>("Command7")->click();
  auto* griglia = c<QTableWidget>("Grid1");
  ASSERT_EQ(griglia->rowCount(), 2);
  EXPECT_EQ(griglia->item(0, 0)->text(), "2");

  // The quantities typed in the grid: 7, then 5 and Enter gives 75; a letter
  // beeps; Esc keeps the old number.
  griglia->setCurrentCell(0, 0);
  premi(griglia, Qt::Key_7, "7");
  // The editor is a separate field that stays hidden until a digit is typed on a cell, and it
  // starts with that digit: 7 in the grid and 5 in the editor make 75.
  auto* editor = c("TxtEdit");
  EXPECT_FALSE(editor->isHidden());
  premi(editor, Qt::Key_5, "5");
  premi(editor, Qt::Key_A, "a");
  EXPECT_EQ(msg.beeps, 1);
  premi(editor, Qt::Key_Return, "\r");
  EXPECT_EQ(griglia->item(0, 0)->text(), "75");
  griglia->setCurrentCell(1, 0);
  premi(griglia, Qt::Key_9, "9");
  premi(editor, Qt::Key_Escape);
  EXPECT_EQ(griglia->item(1, 0)->text(), "2");
  // Typing in column 1 does not open the editor, unlike in column 0 where the quantities are.
  griglia->setCurrentCell(1, 1);
  premi(griglia, Qt::Key_9, "9");
  EXPECT_TRUE(editor->isHidden());

  foglio("3", "8");
  c<QCheckBox>("check2")->click();
  c<QPushButton>("Command4")->click();
  // The 75 typed and the 2 left by Esc make 77: three full sheets and 5 labels on the fourth.
  ASSERT_EQ(stampante.registro.pagine.size(), 4u);  // 77 labels, 24 a sheet
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(msg.mostrati.back().testo.endsWith("A2"));
}

// The quantities grid on a window in front, as a user drives it: the
// "Magazzino" source and tab clicked, the articles loaded with 1 each, a click on the
// first "Numero" cell, a 5 typed and Esc: the cell shows 1 again and the
// grid has the focus; the same with Enter keeps the 5.
TEST_F(FinestraEtic, EscInTheQuantityEditorPutsBackTheNumber) {
  RecArticolo a;
  a.codice = "A1";
  a.descrizione = "Viti";
  metti_articolo(a);
  a.codice = "A2";
  a.descrizione = "Dadi";
  metti_articolo(a);
  w->show();
  w->activateWindow();
  QApplication::processEvents();
  auto* magazzino = c<QRadioButton>("Option5");
  // A radio button reacts on its mark and its text, not on the empty space to their right, so the
  // click goes near the left edge instead of the centre.
  clic_sullo_schermo(w.get(), magazzino->mapTo(w.get(), QPoint(4, magazzino->height() / 2)));
  ASSERT_TRUE(magazzino->isChecked());
  QTabBar* schede = c<QTabWidget>("TabPro1")->tabBar();
  clic_sullo_schermo(w.get(), schede->mapTo(w.get(), schede->tabRect(3).center()));
  ASSERT_EQ(c<QTabWidget>("TabPro1")->currentIndex(), 3);
  c("text7")->setText("1");
  auto* carica = c<QPushButton>("Command7");
  clic_sullo_schermo(w.get(), carica->mapTo(w.get(), carica->rect().center()));
  auto* griglia = c<QTableWidget>("Grid1");
  ASSERT_EQ(griglia->rowCount(), 2);
  // The key goes to the widget that has the focus and not to a named one, so a focus left in the
  // wrong place makes the test fail. ASSERT needs a function without a return value, as this
  // lambda is.
  auto tasto = [](int k, const QString& testo = QString()) {
    QWidget* fuoco = QApplication::focusWidget();
    ASSERT_NE(fuoco, nullptr);
    premi(fuoco, k, testo);
    QApplication::processEvents();
  };
  // Cell rectangles are relative to the viewport. Mapping them from the grid itself would miss the
  // cell by the size of the headers.
  auto clic_cella = [&](int r) {
    const QRect cella = griglia->visualRect(griglia->model()->index(r, 0));
    clic_sullo_schermo(w.get(), griglia->viewport()->mapTo(w.get(), cella.center()));
    QApplication::processEvents();
  };
  auto* editor = c("TxtEdit");

  clic_cella(0);
  ASSERT_EQ(griglia->currentRow(), 0);
  tasto(Qt::Key_5, "5");
  ASSERT_FALSE(editor->isHidden());
  EXPECT_EQ(QApplication::focusWidget(), editor);
  tasto(Qt::Key_Escape);
  EXPECT_TRUE(editor->isHidden());
  EXPECT_EQ(griglia->item(0, 0)->text(), "1");
  EXPECT_EQ(QApplication::focusWidget(), griglia);

  clic_cella(1);
  tasto(Qt::Key_5, "5");
  tasto(Qt::Key_Return, "\r");
  EXPECT_EQ(griglia->item(1, 0)->text(), "5");
  // The 5 given up with Esc must not come back when Enter confirms the editor on another row.
  EXPECT_EQ(griglia->item(0, 0)->text(), "1");
  EXPECT_EQ(msg.beeps, 0);
}

TEST_F(FinestraEtic, PreviewTabDrawsOneRuledSheetOfTheTypedText) {
  foglio("3", "8");
  c("testo1")->setText("Anteprima");
  c<QRadioButton>("Option2")->click();  // the preview shows the typed text whatever the source
  // Coming to this tab is what draws the preview; no button is pressed.
  c<QTabWidget>("TabPro1")->setCurrentIndex(5);
  const auto& doc = w->superficie().documento();
  ASSERT_EQ(doc.pagine.size(), 1u);
  const auto pagina = stampa::pagina_in_chiaro(doc.pagine[0]);
  int celle = 0, testi = 0;
  for (const auto& p : pagina.passi) {
    if (p.tipo == stampa::TipoPasso::Riquadro) ++celle;
    if (p.tipo == stampa::TipoPasso::Testo && p.testo.startsWith("Anteprima")) ++testi;
  }
  // One frame and one text for each of the 3 x 8 cells, although choosing the customers has set
  // the quantity to 1.
  EXPECT_EQ(celle, 24);
  EXPECT_EQ(testi, 24);
}

// The preview tab, brought to the front by a click, shows the typed text
// in every cell whatever the source: customers chosen, it shows no customer.
// The print shows the customers; another tab leaves what the control holds;
// coming back to the preview draws the typed sheet again.
TEST_F(FinestraEtic, PreviewTabClickedShowsTheTypedTextAndComesBackAfterAPrint) {
  StampanteRegistrata stampante;
  conto("90001", "Rossi Mario", "c");
  w->show();
  auto scrivi = [this](const char* nome, const QString& testo) {
    QLineEdit* e = c(nome);
    clic(e, QPoint(4, e->height() / 2));
    digita(e, testo);
  };
  scrivi("text1", "3");
  scrivi("text2", "8");
  scrivi("text3", "70");
  scrivi("text4", "37");
  scrivi("testo1", "Ditta Prova");
  auto* clienti = c<QRadioButton>("Option2");
  clic(clienti, QPoint(4, clienti->height() / 2));
  ASSERT_TRUE(clienti->isChecked());
  QTabBar* schede = c<QTabWidget>("TabPro1")->tabBar();
  auto scheda = [&](int i) { clic(schede, schede->tabRect(i).center(), false); };
  // Counts the texts on the first page that begin with the given words. A document without pages
  // gives 0 before its first page is asked for.
  auto testi = [this](const QString& inizio) {
    const auto& doc = w->superficie().documento();
    int n = 0;
    if (doc.pagine.empty()) return n;
    for (const auto& p : stampa::pagina_in_chiaro(doc.pagine[0]).passi)
      if (p.tipo == stampa::TipoPasso::Testo && p.testo.startsWith(inizio)) ++n;
    return n;
  };

  scheda(5);
  EXPECT_EQ(c<QTabWidget>("TabPro1")->currentIndex(), 5);
  EXPECT_EQ(testi("Ditta Prova"), 24);
  EXPECT_EQ(testi("Rossi Mario"), 0);

  auto* stampa = c<QPushButton>("Command4");
  clic(stampa, stampa->rect().center());
  EXPECT_EQ(dialoghi_stampante, 1);
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  // The print draws on the same surface as the preview, so the customer's sheet has taken the
  // place of the typed one.
  EXPECT_EQ(testi("Rossi Mario"), 1);
  // Going to tab 0 draws nothing, so the surface still holds the printed sheet. Tab 5 draws again
  // and replaces it.
  scheda(0);
  EXPECT_EQ(testi("Rossi Mario"), 1);
  EXPECT_EQ(testi("Ditta Prova"), 0);
  scheda(5);
  EXPECT_EQ(testi("Ditta Prova"), 24);
  EXPECT_EQ(testi("Rossi Mario"), 0);
  EXPECT_TRUE(msg.mostrati.empty());
}

}  // namespace
}  // namespace tarvo::test

#include "accounts/finestre/ricerca.h"
#include "core/base/globali.h"

namespace tarvo::test {
namespace {

TEST_F(FinestraEtic, FirstLineLookUpAndFont) {
  conto("90001", "Rossi Mario", "c", "Bologna");
  QString lista;
  // Stands in for the list window: it notes which list was asked for and the text to look for,
  // then leaves a choice in the global scelta_ricerca as a user's pick would.
  imposta_apertura_liste([&](const QString& nome) {
    lista = nome + ":" + testo_ricerca;
    scelta_ricerca = "Rossi Mario";
  });
  c("testo1")->setText("Ros");
  c("testo5")->setText("quinta");
  premi(c("testo1"), Qt::Key_F5);
  // Taken out right after its use, because it writes to a local variable of this test.
  imposta_apertura_liste(nullptr);
  EXPECT_EQ(lista, "ricerca7:Ros");
  EXPECT_EQ(c("testo1")->text(), "Rossi Mario");
  // The city comes from the account chosen, with a blank before it. The fifth line, typed earlier,
  // is left alone.
  EXPECT_EQ(c("testo4")->text(), " Bologna");
  EXPECT_EQ(c("testo5")->text(), "quinta");

  // A name that belongs to no account stays as typed when the line is left, and no address is
  // filled in.
  c("testo1")->setText("Nessuno");
  esci(c("testo1"));
  EXPECT_EQ(c("testo1")->text(), "Nessuno");
  EXPECT_EQ(c("testo3")->text(), "");

  // This dialog changes the font and then answers false, as when it is cancelled: the answer
  // decides, so the change must be dropped. The second one answers true and its font is taken.
  dialoghi_etichette().carattere = [](QWidget*, etichette::CarattereEtichetta& f) {
    f.nome = "Arial";
    return false;
  };
  c<QPushButton>("command1")->click();
  EXPECT_EQ(c<QLabel>("Label2")->text(), "Courier New  10");
  dialoghi_etichette().carattere = [](QWidget*, etichette::CarattereEtichetta& f) {
    f.nome = "Arial";
    f.dimensione = 12;
    return true;
  };
  c<QPushButton>("command1")->click();
  EXPECT_EQ(c<QLabel>("Label2")->text(), "Arial  12");
  EXPECT_EQ(w->impostazioni().carattere.nome, "Arial");
}

// The price list of the article labels typed over list 3: digits that name
// no list beep once and put list 3 back.
TEST_F(FinestraEtic, APriceListTypedPastTheListsKeepsTheOneShown) {
  auto* listino = c<QComboBox>("Combo4");
  for (const char* tasti : {"99", "51", "0"}) {
    SCOPED_TRACE(tasti);
    // Index 2 is list 3, since the numbers start from 1. It is chosen again in each round, so that
    // the text to fall back on is the same.
    listino->setCurrentIndex(2);
    entra(listino);
    // Cleared after entering the field, so that just the typing is counted: 99 has two digits and
    // still beeps once.
    msg.beeps = 0;
    digita(listino, QString::fromLatin1(tasti));
    EXPECT_EQ(msg.beeps, 1);
    EXPECT_EQ(listino->currentText(), "3");
    esci(listino);
  }
}

}  // namespace
}  // namespace tarvo::test
