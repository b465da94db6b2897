#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QItemSelectionModel>
#include <QToolBar>
#include <QToolButton>
#include <QComboBox>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QPrinter>
#include <QTemporaryDir>

#include "core/base/formato_pagina.h"
#include "core/base/globali.h"
#include "platform/print/documento.h"
#include "platform/print/superficie.h"
#include "platform/sheet/file_foglio.h"
#include "printing/stampa_foglio.h"
#include "core/record/parametri.h"
#include "platform/sheet/lettore_xlsx.h"
#include "platform/print/destinazioni.h"
#include "platform/print/stampante/stampante.h"
#include "printing/antep.h"
#include "printing/foglio.h"
#include "printing/registra.h"
#include "shell/mdiform1.h"
#include "shell/menu_popup.h"
#include "support/disco_pieno.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

class FoglioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = dir.filePath(QStringLiteral("utente con spazi"));
    // The folder name contains spaces on purpose, as the program path does: a command line split
    // at spaces would show up in the recorded arguments.
    imposta_cartella_foglio(base);
    // The program configured in the parameters in force.
    param_lettura.percorso_excel = QStringLiteral("C:/Program Files/Office/EXCEL.EXE");
  }
  void TearDown() override {
    if (Foglio* f = finestra_foglio()) {
      // With the flag at 0 the window closes without its question, which no test would be there to
      // answer.
      f->foglio_modificato = 0;
      f->close();
    }
    // Closing only queues the deletion; without this flush the old window would live on into the
    // next test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    imposta_cartella_foglio(QString());
    param_lettura.percorso_excel.clear();
  }
  // A report that fills the sheet as every report does.
  void report(double usa_excel) {
    // Null means that the user kept the sheet. The early return then skips the closing call, so
    // the flags below keep the values they had before.
    FoglioDati* sheet = inizia_foglio_report(usa_excel);
    if (!sheet) return;
    FoglioDati& f = *sheet;
    // Sampled between the opening and the closing call, since the window and the hourglass may
    // both change again before the report returns.
    visibile_durante = finestra_foglio() && finestra_foglio()->isVisible();
    clessidra_durante = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    f.testo(1, 1, QStringLiteral("Articolo"));
    f.testo(1, 2, QStringLiteral("Quantità"));
    f.testo(2, 1, QStringLiteral("Vite M4"));
    f.numero(2, 2, 1500);
    f.seleziona(2, 2, 2, 2);
    // The format is written in the Italian way, with a dot for thousands, so 1500 reads "1.500" on
    // the sheet. In the exported workbook it must become "#,##0".
    f.formato_numero(QStringLiteral("#.##0"));
    f.adatta_colonne(1, 1, 2, 2, true);
    f.cella_attiva(1, 1);
    concludi_foglio_report(usa_excel);
    clessidra_dopo = QApplication::overrideCursor() != nullptr;
  }
  QTemporaryDir dir;
  QString base;
  bool visibile_durante = false;
  // The second flag starts as true so that a report which never gets to its end cannot pass for
  // one that gave the pointer back.
  bool clessidra_durante = false, clessidra_dopo = true;
  test::MessaggiScriptati messaggi;
  test::AvviatoreRegistrato avviatore;
};

TEST_F(FoglioTest, ConExcelIlFoglioVaAlProgrammaELaFinestraSiChiude) {
  report(1.0);
  EXPECT_FALSE(visibile_durante);  // hidden while the report fills it
  EXPECT_TRUE(clessidra_durante);
  EXPECT_FALSE(clessidra_dopo);
  const QString file = percorso_esportazione();
  EXPECT_EQ(file, QDir(base).filePath(QStringLiteral("Temp/Foglio1.xlsx")));
  ASSERT_EQ(avviatore.avvii.size(), 1u);
  // The program path goes as it is, the file is one whole argument.
  EXPECT_EQ(avviatore.avvii[0].programma, QLatin1String("C:/Program Files/Office/EXCEL.EXE"));
  // A list of exactly one element proves that the spaces in the folder name did not break the path
  // into several arguments.
  EXPECT_EQ(avviatore.avvii[0].argomenti, QStringList{QDir::toNativeSeparators(file)});
  EXPECT_EQ(finestra_foglio(), nullptr);
  // The export is read back from disk, so values, accented text and the translated number format
  // are checked as the other program would receive them.
  const auto letta = test::leggi_xlsx(file);
  ASSERT_TRUE(letta.valida);
  EXPECT_EQ(letta.celle.value("B1").testo, QStringLiteral("Quantità"));
  EXPECT_DOUBLE_EQ(letta.celle.value("B2").valore, 1500);
  EXPECT_TRUE(letta.formati.contains(QLatin1String("#,##0")));
  EXPECT_TRUE(messaggi.mostrati.empty());
}

TEST_F(FoglioTest, SenzaProgrammaIlFileSiApreColProgrammaDelDesktop) {
  param_lettura.percorso_excel.clear();
  report(1.0);
  EXPECT_TRUE(avviatore.avvii.empty());
  // The launcher keeps two records: programs started by path, and files left to the desktop. Only
  // the second is used when no program is configured.
  EXPECT_EQ(avviatore.aperti, QStringList{QDir::toNativeSeparators(percorso_esportazione())});
  EXPECT_EQ(finestra_foglio(), nullptr);
}

// The file is already written when the start fails, so it stays. The window, hidden until then,
// comes up in place of the program, and no message is shown; the window's own Excel button does
// report the same failure.
TEST_F(FoglioTest, ProgrammaCheNonParteMostraIlFoglio) {
  avviatore.riuscita = false;
  report(1.0);
  EXPECT_TRUE(QFile::exists(percorso_esportazione()));
  Foglio* f = finestra_foglio();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_FALSE(f->isMinimized());
  EXPECT_EQ(f->F1Book1().testo(2, 2), QLatin1String("1.500"));
  EXPECT_TRUE(messaggi.mostrati.empty());
}

TEST_F(FoglioTest, FileNonScrivibileNonAvviaIlProgrammaEMostraIlFoglio) {
  // The first export is on disk; then the folder cannot take the file.
  report(1.0);
  const QString file = percorso_esportazione();
  ASSERT_TRUE(QFile::exists(file));
  // A non-empty folder now holds the export's name, so the file can be neither opened there nor
  // moved over it.
  QFile::remove(file);
  ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/occupato")));  // a folder in its place
  avviatore.avvii.clear();
  report(1.0);
  EXPECT_TRUE(avviatore.avvii.empty());
  ASSERT_NE(finestra_foglio(), nullptr);
  EXPECT_TRUE(finestra_foglio()->isVisible());
  EXPECT_EQ(finestra_foglio()->F1Book1().testo(2, 1), QLatin1String("Vite M4"));
  // Nothing half-written is left beside it.
  EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files).size(), 0);
}

TEST_F(FoglioTest, SoloUnoEsattoMandaAlProgramma) {
  // The value is compared with 1 without tolerance: even 0.9999999 keeps the sheet in its window.
  // The window stays open from one round to the next, and no question comes up because filling by
  // a report does not count as a user's change.
  for (double valore : {0.0, 2.0, 0.5, 0.9999999}) {
    report(valore);
    Foglio* f = finestra_foglio();
    ASSERT_NE(f, nullptr) << valore;
    EXPECT_TRUE(visibile_durante) << valore;
    EXPECT_TRUE(f->isVisible()) << valore;
    EXPECT_EQ(f->F1Book1().testo(2, 2), QLatin1String("1.500"));
    EXPECT_EQ(f->vista()->model()->data(f->vista()->model()->index(1, 1)).toString(),
              QLatin1String("1.500"));
  }
  EXPECT_TRUE(avviatore.avvii.empty());
  EXPECT_FALSE(QFile::exists(percorso_esportazione()));
  EXPECT_TRUE(clessidra_durante);
  EXPECT_FALSE(clessidra_dopo);
}

TEST_F(FoglioTest, FinestraConModificheDellUtente) {
  Foglio& f = apri_foglio();
  // Edits through the model are what a user types: they raise foglio_modificato, while writes
  // through F1Book1() do not. The typed text is read in the Italian way, so "1.234,5" becomes the
  // number 1234.5.
  auto* m = f.vista()->model();
  m->setData(m->index(4, 0), QStringLiteral("mia nota"));
  m->setData(m->index(1, 1), QStringLiteral("1.234,5"));
  EXPECT_EQ(f.foglio_modificato, 1);
  EXPECT_DOUBLE_EQ(f.F1Book1().cella(2, 2)->numero, 1234.5);
  f.F1Book1().nome = QStringLiteral("Mio");

  // Answer No: the sheet is the user's; the report leaves it alone, says so
  // and gives the normal pointer back.
  messaggi.rispondi(RISPOSTA_NO);
  report(0);
  ASSERT_EQ(messaggi.mostrati.size(), 2u);
  EXPECT_EQ(messaggi.mostrati[0].testo, QLatin1String("Uscire senza registrare il foglio Foglio1"));
  EXPECT_EQ(messaggi.mostrati[0].stile, 308);
  EXPECT_EQ(messaggi.mostrati[1].stile, 64);
  EXPECT_EQ(finestra_foglio(), &f);
  EXPECT_EQ(f.F1Book1().testo(5, 1), QLatin1String("mia nota"));
  // The same number without a format shows its decimal comma but no thousands dot.
  EXPECT_EQ(f.F1Book1().testo(2, 2), QLatin1String("1234,5"));
  EXPECT_TRUE(f.F1Book1().testo(1, 1).isEmpty());
  // The closing call was never reached here, so the opening call itself has to remove the
  // hourglass when it gives up.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(f.foglio_modificato, 1);

  // Answer Yes: a new window with an empty sheet named "Foglio1".
  messaggi.rispondi(RISPOSTA_SI);
  report(0);
  // The refused window is really deleted here, so f must not be used from this point on.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Foglio* nuovo = finestra_foglio();
  ASSERT_NE(nuovo, nullptr);
  // The old sheet had been renamed "Mio"; the default name shows that nothing of it was carried
  // over.
  EXPECT_EQ(nuovo->F1Book1().nome, QLatin1String("Foglio1"));
  EXPECT_TRUE(nuovo->F1Book1().testo(5, 1).isEmpty());
  EXPECT_EQ(nuovo->foglio_modificato, 0);
}

TEST_F(FoglioTest, NuovoEChiusuraChiedonoSoloConModifiche) {
  Foglio& f = apri_foglio();
  EXPECT_EQ(f.text1->text(), QLatin1String("Foglio1"));
  EXPECT_EQ(f.griglia_attiva, 1);
  EXPECT_FALSE(f.Frame1->isVisible());
  f.F1Book1().testo(1, 1, QStringLiteral("da report"));
  // The text was written straight to the sheet data, so the flag is still 0 and the sheet is
  // emptied at once, its name box included.
  f.nuovo();  // unchanged by the user: no question
  EXPECT_TRUE(messaggi.mostrati.empty());
  EXPECT_TRUE(f.F1Book1().testo(1, 1).isEmpty());
  EXPECT_TRUE(f.text1->text().isEmpty());

  f.text1->setText(QStringLiteral("Conti"));
  // Written through the model this time, which raises the flag and makes the next command ask.
  f.vista()->model()->setData(f.vista()->model()->index(0, 0), QStringLiteral("x"));
  f.nuovo();  // question closed without an answer: everything stays
  EXPECT_EQ(messaggi.mostrati.back().testo, QLatin1String("Cancellare il foglio Conti"));
  EXPECT_EQ(f.F1Book1().testo(1, 1), QLatin1String("x"));
  messaggi.rispondi(RISPOSTA_NO);
  // A refused close returns false and leaves the window registered as the current one. After a Yes
  // it is no longer registered as soon as close() returns, before any deletion is flushed.
  EXPECT_FALSE(f.close());
  EXPECT_EQ(finestra_foglio(), &f);
  messaggi.rispondi(RISPOSTA_SI);
  EXPECT_TRUE(f.close());
  EXPECT_EQ(finestra_foglio(), nullptr);
}

TEST_F(FoglioTest, ZoomENomeDelFoglio) {
  Foglio& f = apri_foglio();
  EXPECT_EQ(f.Combo1->currentText(), QLatin1String("100"));
  const double base_font = f.vista()->font().pointSizeF();
  // Zero, negative, non-numeric and empty entries are ignored and the font keeps its size. The
  // signal is emitted by hand because Qt sends it only for a user's choice.
  for (const char* testo : {"0", "-5", "abc", ""}) {
    Q_EMIT f.Combo1->textActivated(QString::fromLatin1(testo));
    EXPECT_DOUBLE_EQ(f.vista()->font().pointSizeF(), base_font) << testo;
  }
  Q_EMIT f.Combo1->textActivated(QStringLiteral("200"));
  // The zoom is a percentage of the size at 100, so 200 gives exactly twice the font measured
  // above.
  EXPECT_DOUBLE_EQ(f.vista()->font().pointSizeF(), 2 * base_font);
  f.text1->setText(QStringLiteral("Clienti"));
  // setText() alone does not send editingFinished, and it is this signal that carries the name
  // from the box to the sheet.
  Q_EMIT f.text1->editingFinished();
  EXPECT_EQ(f.F1Book1().nome, QLatin1String("Clienti"));
}

TEST_F(FoglioTest, ExcelDellaFinestraUsaIlNomeDelFoglio) {
  Foglio& f = apri_foglio();
  // The blanks around the name are dropped and each inner one becomes an underscore. The name is
  // taken from the box even though editingFinished was not sent.
  f.text1->setText(QStringLiteral("  Saldi di fine anno "));
  f.F1Book1().numero(1, 1, 3);
  f.findChild<QAction*>(QStringLiteral("p19"))->trigger();
  const QString atteso = QDir(base).filePath(QStringLiteral("Temp/Saldi_di_fine_anno.xlsx"));
  EXPECT_TRUE(QFile::exists(atteso));
  ASSERT_EQ(avviatore.avvii.size(), 1u);
  EXPECT_EQ(avviatore.avvii[0].argomenti, QStringList{QDir::toNativeSeparators(atteso)});
  // Unlike a report's hand-over, which closes the window, this export is only a copy of a sheet
  // still in use.
  EXPECT_TRUE(f.isVisible());  // the window stays
  EXPECT_TRUE(messaggi.mostrati.empty());
}

TEST_F(FoglioTest, IlNomeDelFoglioDiventaUnNomeDiFileSoltanto) {
  const struct {
    const char* nome;
    const char* file;
  } casi[] = {
      {"  Saldi di fine anno ", "Saldi_di_fine_anno.xlsx"},
      {"", ".xlsx"},
      {"../x", ".._x.xlsx"},
      {"..\\..\\Windows\\x", ".._.._Windows_x.xlsx"},
      {"C:x", "C_x.xlsx"},
      {"/etc/passwd", "_etc_passwd.xlsx"},
      {"a*b?c\"d<e>f|g", "a_b_c_d_e_f_g.xlsx"},
      {"Saldi\tanno", "Saldi_anno.xlsx"},
  };
  for (const auto& c : casi) EXPECT_EQ(nome_file_foglio(QString::fromUtf8(c.nome)), QString::fromUtf8(c.file)) << c.nome;

  // The hand-over writes inside the folder whatever the name.
  Foglio& f = apri_foglio();
  f.text1->setText(QStringLiteral("../fuori"));
  f.findChild<QAction*>(QStringLiteral("p19"))->trigger();
  EXPECT_TRUE(QFile::exists(QDir(base).filePath(QStringLiteral("Temp/.._fuori.xlsx"))));
  // This is where the file would land if ".." were still followed as a step up from Temp.
  EXPECT_FALSE(QFile::exists(QDir(base).filePath(QStringLiteral("fuori.xlsx"))));
}

TEST_F(FoglioTest, ExcelCheNonRiesceLoDice) {
  Foglio& f = apri_foglio();
  f.text1->setText(QStringLiteral("Saldi"));
  avviatore.riuscita = false;
  f.findChild<QAction*>(QStringLiteral("p19"))->trigger();
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].testo, "Impossibile avviare il programma \"C:/Program Files/Office/EXCEL.EXE\"");

  // A folder that cannot be made: the write fails and is said too.
  QFile ostacolo(dir.filePath(QStringLiteral("file")));
  // Opening and closing creates an ordinary file, which is then set as the base folder; no Temp
  // folder can be made beneath it.
  ASSERT_TRUE(ostacolo.open(QIODevice::WriteOnly));
  ostacolo.close();
  imposta_cartella_foglio(ostacolo.fileName());
  messaggi.mostrati.clear();
  // The launcher works again, so the single message that follows can only come from the write.
  avviatore.riuscita = true;
  f.findChild<QAction*>(QStringLiteral("p19"))->trigger();
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_TRUE(messaggi.mostrati[0].testo.startsWith("Impossibile registrare il foglio ")) << messaggi.mostrati[0].testo.toStdString();
}

TEST_F(FoglioTest, NellaFinestraPrincipaleEUnaFinestraFigliaConISuoiMenu) {
  registra_finestre_printing();
  // This window is local to the test and takes the sheet inside it along when it goes, before
  // TearDown runs. TearDown therefore relies on finestra_foglio() no longer returning that sheet.
  MDIForm1 principale;
  principale.show();
  Foglio& f = apri_foglio();
  QMdiSubWindow* cornice = principale.area()->activeSubWindow();
  ASSERT_NE(cornice, nullptr);
  EXPECT_EQ(cornice->widget(), &f);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(principale.area()->subWindowList().size(), 1);  // "Disponi finestre" arranges it

  // Right button on the sheet: "PopMenu3"; on the sheet's name: the edit menu.
  Q_EMIT f.vista()->customContextMenuRequested(QPoint(5, 5));
  EXPECT_TRUE(trova_menu_popup(QStringLiteral("PopMenu3"))->isVisible());
  trova_menu_popup(QStringLiteral("PopMenu3"))->hide();
  Q_EMIT f.text1->customContextMenuRequested(QPoint(5, 5));
  EXPECT_TRUE(trova_menu_popup(QStringLiteral("PopMenu1"))->isVisible());
  trova_menu_popup(QStringLiteral("PopMenu1"))->hide();

  // A report that fills the sheet shows it in the same place.
  f.close();
  // Flushed before the report so that the first sheet is gone and the count of child windows below
  // concerns the new one alone.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  report(0);
  ASSERT_NE(finestra_foglio(), nullptr);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the old frame goes
  const QList<QMdiSubWindow*> figlie = principale.area()->subWindowList();
  ASSERT_EQ(figlie.size(), 1);
  EXPECT_EQ(figlie[0]->widget(), finestra_foglio());
  EXPECT_TRUE(figlie[0]->isVisible());
}

TEST_F(FoglioTest, TastiDellaFinestra) {
  Foglio& f = apri_foglio();
  f.activateWindow();
  f.text1->setFocus();
  f.text1->clear();
  // The keypad's decimal key types a comma.
  QKeyEvent punto(QEvent::KeyPress, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
  QApplication::sendEvent(f.text1, &punto);
  EXPECT_EQ(f.text1->text(), ",");

  // F5 on a cell: the cursor goes one row down; without the pick-list the
  // cell keeps its text.
  f.F1Book1().testo(2, 1, QStringLiteral("Cassa"));
  // Direct writes to the sheet data do not go through the view's model, so the window is refreshed
  // by hand.
  f.aggiorna();
  f.vista()->setCurrentIndex(f.vista()->model()->index(1, 0));
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QApplication::sendEvent(f.vista(), &f5);
  // Counted from 0: the cursor started on index 1, sheet row 2, and is now on sheet row 3. The
  // text of the cell it left has become the search text.
  EXPECT_EQ(f.vista()->currentIndex().row(), 2);
  EXPECT_EQ(testo_ricerca, "Cassa");
  EXPECT_EQ(f.F1Book1().testo(2, 1), "Cassa");
}

// The view's selection, as the user drags it.
void seleziona_vista(Foglio& f, int r1, int c1, int r2, int c2) {
  auto* m = f.vista()->model();
  f.vista()->selectionModel()->setCurrentIndex(m->index(r1 - 1, c1 - 1), QItemSelectionModel::NoUpdate);
  f.vista()->selectionModel()->select(QItemSelection(m->index(r1 - 1, c1 - 1), m->index(r2 - 1, c2 - 1)),
                                      QItemSelectionModel::ClearAndSelect);
}

TEST_F(FoglioTest, BarraEPannelloDeiBordiConISuoiControlli) {
  Foglio& f = apri_foglio();
  QStringList chiavi;
  // The object names are the keys by which the other tests find the buttons, so this list pins
  // names, order and tooltips together; there is no p18.
  for (QAction* a : f.Toolbar1->actions())
    if (!a->isSeparator()) chiavi << a->objectName() + QLatin1Char('=') + a->toolTip();
  EXPECT_EQ(chiavi.join(QLatin1Char(',')),
            QStringLiteral("p1=Nuovo,p2=Apri,p3=Salva,p4=Stampa,p5=Taglia,p6=Copia,p7=Incolla,p8=Ordina,p9=Ordina,"
                           "p10=Font,p11=Colore sfondo,p12=Allinea a sinistra,p13=Centra,p14=Allinea a destra,"
                           "p15=Centra fra le celle,p16=Griglia,p17=Bordi,p19=Excel"));
  for (int i = 0; i < 12; ++i) EXPECT_NE(f.Frame1->findChild<QToolButton*>(QStringLiteral("bordo(%1)").arg(i)), nullptr) << i;
  EXPECT_FALSE(f.Frame1->isVisible());
  f.findChild<QAction*>(QStringLiteral("p17"))->trigger();
  EXPECT_TRUE(f.Frame1->isVisible());
  EXPECT_EQ(f.pannello_bordi, 1);

  // Border buttons on the dragged selection: bordo(4) thin bottom, bordo(9)
  // double top, bordo(0) all four away.
  f.F1Book1().numero(2, 2, 5);
  f.aggiorna();
  seleziona_vista(f, 2, 2, 3, 3);
  f.Frame1->findChild<QToolButton*>(QStringLiteral("bordo(4)"))->click();
  f.Frame1->findChild<QToolButton*>(QStringLiteral("bordo(9)"))->click();
  // Cell (3, 3) lies in the last row of the selection and yet gets the top line too, so a border
  // goes on the inner cells and not just on the outer edge. The second click leaves the bottom
  // line of the first in place.
  const CellaFoglio* c = f.F1Book1().cella(3, 3);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->basso.stile, 1);
  EXPECT_EQ(c->basso.colore, 4);
  EXPECT_EQ(c->alto.stile, 6);
  EXPECT_EQ(c->sinistro.stile, 0);
  EXPECT_EQ(f.F1Book1().selezione(), (AreaFoglio{2, 2, 3, 3}));  // kept after the command
  f.Frame1->findChild<QToolButton*>(QStringLiteral("bordo(0)"))->click();
  // The cells are looked up again after the command instead of reading through the earlier
  // pointer.
  EXPECT_EQ(f.F1Book1().cella(3, 3)->basso.stile, 0);
  EXPECT_EQ(f.F1Book1().cella(2, 2)->alto.stile, 0);

  // Alignment, fill, font.
  f.findChild<QAction*>(QStringLiteral("p15"))->trigger();
  EXPECT_EQ(f.F1Book1().cella(2, 3)->allineamento, 7);
  f.applica_colore_sfondo(QColor(255, 255, 0));
  // Red sits in the lowest byte: yellow, with red and green at FF and blue at 00, is stored as
  // 0x00FFFF and not as 0xFFFF00.
  EXPECT_EQ(f.F1Book1().cella(3, 2)->riempimento, 0x00FFFF);
  QFont font(QStringLiteral("Times New Roman"), 14);
  font.setBold(true);
  f.applica_font(font);
  EXPECT_TRUE(f.F1Book1().cella(2, 2)->grassetto);
  EXPECT_DOUBLE_EQ(f.F1Book1().cella(2, 2)->dimensione, 14);
  // The view must show the font as well, so the model is asked for it and not just the stored
  // cell.
  EXPECT_EQ(f.vista()->model()->data(f.vista()->model()->index(1, 1), Qt::FontRole).value<QFont>().bold(), true);

  // Grid off: on the screen and in print.
  f.findChild<QAction*>(QStringLiteral("p16"))->trigger();
  EXPECT_FALSE(f.vista()->showGrid());
  EXPECT_FALSE(f.F1Book1().stampa.griglia);
}

TEST_F(FoglioTest, ComandiDelMenuSulFoglio) {
  registra_finestre_printing();
  MDIForm1 principale;
  Foglio& f = apri_foglio();
  FoglioDati& d = f.F1Book1();
  // Column A holds 10, 20 and 30, so the automatic sum in the row below the selection has to show
  // 60.
  for (int r = 1; r <= 3; ++r) d.numero(r, 1, r * 10);
  d.testo(1, 2, QStringLiteral("un testo molto lungo"));
  f.aggiorna();

  // "Somma automatica" under a column; on a single cell only a beep.
  seleziona_vista(f, 1, 1, 3, 1);
  esegui_comando_popup(QStringLiteral("pop3p"));
  EXPECT_EQ(d.testo_formula(4, 1), QLatin1String("SUM(A1:A3)"));
  EXPECT_EQ(f.vista()->model()->data(f.vista()->model()->index(3, 0), Qt::DisplayRole).toString(), QLatin1String("60"));
  EXPECT_EQ(f.foglio_modificato, 1);
  seleziona_vista(f, 2, 2, 2, 2);
  esegui_comando_popup(QStringLiteral("pop3p"));
  // With one cell selected there is no range to add up, so the command beeps and shows no message.
  EXPECT_EQ(messaggi.beeps, 1);

  // Insert a row above row 2: the sum follows; delete it again.
  seleziona_vista(f, 2, 1, 2, 1);
  esegui_comando_popup(QStringLiteral("pop3c"));
  // The inserted row pushes the sum from row 4 to row 5 and stretches its range by one; the old
  // row 2 with its 20 is now row 3.
  EXPECT_EQ(d.testo_formula(5, 1), QLatin1String("SUM(A1:A4)"));
  EXPECT_DOUBLE_EQ(d.valore(3, 1), 20);
  // Runs on the selection left by the insertion, so it removes the very row that was added. The
  // column and cell pairs below work in the same way.
  esegui_comando_popup(QStringLiteral("pop3g"));
  EXPECT_EQ(d.testo_formula(4, 1), QLatin1String("SUM(A1:A3)"));
  // A column inserted before A, then removed.
  seleziona_vista(f, 1, 1, 1, 1);
  esegui_comando_popup(QStringLiteral("pop3d"));
  EXPECT_DOUBLE_EQ(d.valore(1, 2), 10);
  esegui_comando_popup(QStringLiteral("pop3h"));
  EXPECT_DOUBLE_EQ(d.valore(1, 1), 10);
  // Cells down, then up.
  seleziona_vista(f, 1, 1, 1, 1);
  esegui_comando_popup(QStringLiteral("pop3b"));
  EXPECT_DOUBLE_EQ(d.valore(2, 1), 10);
  // Only the selected column moves down: the text in B1 stays, whereas inserting a whole row would
  // have moved it.
  EXPECT_EQ(d.testo(1, 2), QLatin1String("un testo molto lungo"));
  esegui_comando_popup(QStringLiteral("pop3f"));
  EXPECT_DOUBLE_EQ(d.valore(1, 1), 10);
  // Cells right, then left.
  esegui_comando_popup(QStringLiteral("pop3a"));
  // Shifting A1 to the right pushes the text from B1 to C1.
  EXPECT_EQ(d.testo(1, 3), QLatin1String("un testo molto lungo"));
  esegui_comando_popup(QStringLiteral("pop3e"));
  EXPECT_EQ(d.testo(1, 2), QLatin1String("un testo molto lungo"));

  // Automatic widths over the whole sheet.
  esegui_comando_popup(QStringLiteral("pop3m"));
  // The longest text in column B has 20 characters, and the fitted width is one more.
  EXPECT_DOUBLE_EQ(d.larghezza_colonna(2), 21);
  EXPECT_TRUE(messaggi.mostrati.empty());

  // Sort buttons: by rows on the selection's first column.
  d.pulisci();
  d.numero(1, 1, 3);
  d.numero(2, 1, 1);
  d.numero(3, 1, 2);
  f.aggiorna();
  seleziona_vista(f, 1, 1, 3, 1);
  f.findChild<QAction*>(QStringLiteral("p8"))->trigger();
  EXPECT_EQ(d.testo(1, 1) + d.testo(2, 1) + d.testo(3, 1), QLatin1String("123"));
  f.findChild<QAction*>(QStringLiteral("p9"))->trigger();
  EXPECT_EQ(d.testo(1, 1) + d.testo(2, 1) + d.testo(3, 1), QLatin1String("321"));

  // Copy, cut and paste through the clipboard.
  f.findChild<QAction*>(QStringLiteral("p6"))->trigger();
  // One line for each row and no line break at the end. The selection is still the three cells
  // just sorted in descending order.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QLatin1String("3\n2\n1"));
  f.findChild<QAction*>(QStringLiteral("p5"))->trigger();
  // Those three cells were all the sheet held, so after the cut there is no last row.
  EXPECT_EQ(d.ultima_riga(), 0);
  seleziona_vista(f, 2, 3, 2, 3);
  f.findChild<QAction*>(QStringLiteral("p7"))->trigger();
  // The block is pasted downwards from the selected cell: 3, 2 and 1 go to rows 2, 3 and 4 of
  // column C.
  EXPECT_DOUBLE_EQ(d.valore(4, 3), 1);
  // An empty clipboard pastes nothing, and empties nothing.
  QGuiApplication::clipboard()->clear();
  f.findChild<QAction*>(QStringLiteral("p7"))->trigger();
  EXPECT_DOUBLE_EQ(d.valore(2, 3), 3);
}

TEST_F(FoglioTest, ApriESalvaConLeDomandeEIMessaggi) {
  Foglio& f = apri_foglio();
  FoglioDati& d = f.F1Book1();
  d.testo(1, 1, QStringLiteral("Saldo"));
  d.numero(2, 1, 12.5);
  d.numero(3, 1, 7.5);
  d.formula(4, 1, QStringLiteral("SUM(A2:A3)"));
  f.text1->setText(QStringLiteral("Conti annuali"));
  const QString xlsx = dir.filePath(QStringLiteral("conti.xlsx"));
  // The extension chooses the format. Both files are written before the note below, so opening
  // either one must make the note disappear.
  ASSERT_TRUE(f.salva_file(xlsx));
  ASSERT_TRUE(f.salva_file(dir.filePath(QStringLiteral("conti.csv"))));
  EXPECT_TRUE(messaggi.mostrati.empty());

  // Unsaved work: "Apri" asks; No keeps everything.
  f.vista()->model()->setData(f.vista()->model()->index(0, 1), QStringLiteral("nota"));
  messaggi.rispondi(RISPOSTA_NO);
  EXPECT_FALSE(f.apri_file(xlsx));
  EXPECT_EQ(messaggi.mostrati.back().testo, QLatin1String("Aprire il file senza registrare il foglio Conti annuali"));
  EXPECT_EQ(messaggi.mostrati.back().stile, 308);
  EXPECT_EQ(d.testo(1, 2), QLatin1String("nota"));
  messaggi.rispondi(RISPOSTA_SI);
  ASSERT_TRUE(f.apri_file(xlsx));
  EXPECT_TRUE(d.testo(1, 2).isEmpty());
  // The workbook keeps the formula itself and not just its result. The reference d is still good,
  // because opening refills the same sheet object.
  EXPECT_EQ(d.testo_formula(4, 1), QLatin1String("SUM(A2:A3)"));
  EXPECT_EQ(f.text1->text(), QLatin1String("Conti annuali"));
  EXPECT_EQ(f.foglio_modificato, 1);  // the close question still comes
  // "Salva" proposes the file the sheet came from, not one named after it.
  EXPECT_EQ(f.nome_proposto(), QFileInfo(xlsx).absoluteFilePath());

  // An oversized or unreadable file is said and the sheet stays.
  messaggi.mostrati.clear();
  // With the flag lowered, opening asks nothing and the messages counted below are the failures
  // alone.
  f.foglio_modificato = 0;
  QFile grande(dir.filePath(QStringLiteral("grande.csv")));
  ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
  // One byte over the limit, with no real content, so the size alone has to cause the refusal.
  ASSERT_TRUE(grande.resize(LimitiFileFoglio{}.file + 1));
  grande.close();
  EXPECT_FALSE(f.apri_file(grande.fileName()));
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].testo, messaggio_file_troppo_grande(grande.fileName()));
  EXPECT_EQ(messaggi.mostrati[0].stile, 48);
  EXPECT_FALSE(f.apri_file(dir.filePath(QStringLiteral("manca.xlsx"))));
  EXPECT_EQ(messaggi.mostrati.size(), 2u);
  EXPECT_EQ(d.testo_formula(4, 1), QLatin1String("SUM(A2:A3)"));
  ASSERT_TRUE(f.apri_file(dir.filePath(QStringLiteral("conti.csv"))));
  // A csv file has no sheet name inside, so the name comes from the file. The sum returns as its
  // value, 12.5 + 7.5 = 20.
  EXPECT_EQ(f.text1->text(), QLatin1String("conti"));
  EXPECT_DOUBLE_EQ(d.valore(4, 1), 20);
  EXPECT_EQ(f.nome_proposto(), QFileInfo(dir.filePath(QStringLiteral("conti.csv"))).absoluteFilePath());

  // A save that fails is said.
  messaggi.mostrati.clear();
  // The folder in this path does not exist, and saving does not create it.
  EXPECT_FALSE(f.salva_file(dir.filePath(QStringLiteral("manca/conti.xlsx"))));
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_TRUE(messaggi.mostrati[0].testo.startsWith(QLatin1String("Impossibile registrare il foglio ")));
}

// A workbook the disk cannot hold, saved from the window ("Salva") or
// exported by a report: the message says why, in the words of a failed
// write, and the earlier file stays byte for byte; the export starts no
// program and shows the sheet instead. With room the same save and export
// go through and say nothing.
TEST_F(FoglioTest, UnaCartellaCheIlDiscoNonContieneLoDiceColMotivo) {
  Foglio& f = apri_foglio();
  f.F1Book1().testo(1, 1, QStringLiteral("Saldo"));
  f.aggiorna();
  const QString file = dir.filePath(QStringLiteral("saldi.xlsx"));
  ASSERT_TRUE(f.salva_file(file));
  const QByteArray prima = test::byte_del_file(file);
  // The sheet now differs from the saved file, so a write that went through in spite of the full
  // disk would change the bytes compared below.
  f.F1Book1().numero(2, 1, 12.5);
  f.aggiorna();
  {
    // The full disk lasts only as long as this object, and the braces end it before the second,
    // successful save.
    test::DiscoPieno pieno(0, QStringLiteral("saldi.xlsx"));
    EXPECT_FALSE(f.salva_file(file));
  }
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].testo.toStdString(),
            ("Impossibile registrare il foglio \"" + QDir::toNativeSeparators(file) + "\"\n" +
             testo_scrittura_fallita(file, GuastoScrittura::DiscoPieno))
                .toStdString());
  EXPECT_EQ(messaggi.mostrati[0].stile, 48);
  EXPECT_EQ(test::byte_del_file(file), prima);
  messaggi.mostrati.clear();
  EXPECT_TRUE(f.salva_file(file));
  EXPECT_TRUE(messaggi.mostrati.empty());
  // Keeps the report from asking about changes, which would add a message to the count. Its
  // hand-over closes the window, so f is not used again below.
  f.foglio_modificato = 0;

  // A report's export: the first written, the second finds the disk full.
  report(1.0);
  const QString esportato = percorso_esportazione();
  const QByteArray esportato_prima = test::byte_del_file(esportato);
  ASSERT_FALSE(esportato_prima.isEmpty());
  avviatore.avvii.clear();
  {
    test::DiscoPieno pieno(0, QStringLiteral("Foglio1.xlsx"));
    report(1.0);
  }
  EXPECT_TRUE(avviatore.avvii.empty());
  ASSERT_NE(finestra_foglio(), nullptr);
  EXPECT_TRUE(finestra_foglio()->isVisible());
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].testo.toStdString(),
            ("Impossibile registrare il foglio \"" + QDir::toNativeSeparators(esportato) + "\"\n" +
             testo_scrittura_fallita(esportato, GuastoScrittura::DiscoPieno))
                .toStdString());
  EXPECT_EQ(test::byte_del_file(esportato), esportato_prima);
  // The listing would also reveal a temporary file left behind by the failed write.
  EXPECT_EQ(test::nomi_nella_cartella(QFileInfo(esportato).absolutePath()), QStringList{"Foglio1.xlsx"});
}

// The sheet printed with the printer dialog's "Stampa su file (PDF)" over
// an earlier file, on a full disk: one message, in the words of a failed
// write; the earlier file byte for byte, nothing beside it. With room the
// same print writes the file and says nothing.
TEST_F(FoglioTest, StampaSuFilePdfSuUnDiscoPienoLoDice) {
  Foglio& f = apri_foglio();
  f.F1Book1().testo(1, 1, QStringLiteral("Saldo"));
  f.F1Book1().numero(2, 1, 12.5);
  f.aggiorna();
  const QString percorso = dir.filePath(QStringLiteral("foglio.pdf"));
  {
    // The inner block closes the file, so its contents are on disk before anything tries to
    // replace it.
    QFile prima(percorso);
    ASSERT_TRUE(prima.open(QIODevice::WriteOnly));
    prima.write("prima");
  }
  const auto dialogo = ANTEP::dialogo_stampante();
  stampa::imposta_stampante_di_sistema(
      {[](QPrinter* scelta) { return stampa::destinazione_stampante(scelta); }, [] { return true; }});
  // Puts the system printer and the dialog back from a destructor, because a failed ASSERT leaves
  // the test at once and would skip plain statements at its end.
  struct Ripristina {
    std::function<bool(QPrinter&)> dialogo;
    ~Ripristina() {
      stampa::installa_stampante_di_sistema();
      ANTEP::dialogo_stampante() = dialogo;
    }
  } ripristina{dialogo};
  // Plays the user who picks a PDF file in the dialog and confirms. The lambda holds percorso by
  // reference; ripristina is declared later and so destroyed earlier, which removes the lambda
  // while percorso still exists.
  ANTEP::dialogo_stampante() = [&percorso](QPrinter& p) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(percorso);
    return true;
  };
  {
    test::DiscoPieno pieno(0, QStringLiteral("foglio.pdf"));
    f.findChild<QAction*>(QStringLiteral("p4"))->trigger();
  }
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].testo, testo_scrittura_fallita(percorso, GuastoScrittura::DiscoPieno));
  EXPECT_EQ(messaggi.mostrati[0].stile, 48);
  EXPECT_EQ(test::byte_del_file(percorso), QByteArray("prima"));
  // The filter keeps only names containing "foglio", so a partial file written beside the target
  // under a similar name would be seen.
  EXPECT_EQ(test::nomi_nella_cartella(dir.path()).filter(QStringLiteral("foglio")),
            QStringList{QStringLiteral("foglio.pdf")});
  messaggi.mostrati.clear();
  f.findChild<QAction*>(QStringLiteral("p4"))->trigger();
  EXPECT_TRUE(messaggi.mostrati.empty());
  EXPECT_TRUE(test::byte_del_file(percorso).startsWith("%PDF"));
}

TEST(StampaFoglio, PagineConTestataGrigliaEBordi) {
  FoglioDati d;
  stampa::Superficie vuota;
  // An empty sheet is refused and leaves the surface without pages.
  EXPECT_FALSE(stampa_foglio(d, vuota, true));
  EXPECT_EQ(vuota.numero_pagine(), 0);

  for (int r = 1; r <= 120; ++r) {
    d.testo(r, 1, QStringLiteral("Riga %1").arg(r));
    d.numero(r, 2, r);
  }
  d.seleziona(1, 2, 1, 2);
  d.bordi(-1, -1, -1, -1, 6, -1, -1, -1, -1, 0);
  d.stampa = {QStringLiteral("Saldi"), QStringLiteral("Fine"), true, true};
  stampa::Superficie s;
  ASSERT_TRUE(stampa_foglio(d, s, true));
  ASSERT_GE(s.numero_pagine(), 2);
  // Collects whole texts, and contains() compares whole entries, so "Riga 1" is not matched by
  // "Riga 10" or "Riga 120".
  auto testi = [&](int pagina) {
    QStringList out;
    std::vector<stampa::Passo> appoggio;
    for (const auto& p : stampa::passi_pagina(s.documento().pagine[pagina], appoggio))
      if (p.tipo == stampa::TipoPasso::Testo) out << p.testo;
    return out;
  };
  for (int p = 0; p < s.numero_pagine(); ++p) {
    EXPECT_TRUE(testi(p).contains(QLatin1String("Saldi"))) << p;
    EXPECT_TRUE(testi(p).contains(QLatin1String("Fine"))) << p;
  }
  EXPECT_TRUE(testi(0).contains(QLatin1String("Riga 1")));
  EXPECT_TRUE(testi(s.numero_pagine() - 1).contains(QLatin1String("Riga 120")));
  // Header and footer return on every page, but the first row of data must not.
  EXPECT_FALSE(testi(1).contains(QLatin1String("Riga 1")));
  // Landscape pages without grid: fewer rows a page, no grid boxes.
  const int verticali = s.numero_pagine();
  d.stampa.verticale = false;
  d.stampa.griglia = false;
  stampa::Superficie o;
  ASSERT_TRUE(stampa_foglio(d, o, true));
  EXPECT_GT(o.numero_pagine(), verticali);
  EXPECT_GT(o.documento().larghezza_mm, o.documento().altezza_mm);
  // A confirmed page format: its paper and margins.
  d.stampa.verticale = true;
  // The sizes are in twentieths of a point, 1440 to the inch: 8418 / 1440 x 25.4 is about 148.5
  // mm, and the margins of 567 are 10 mm.
  pagina_larghezza = 8418;  // A5
  pagina_altezza = 11906;
  pagina_margine_sinistro = pagina_margine_alto = pagina_margine_destro = pagina_margine_basso = 567;
  stampa::Superficie a5;
  const bool stampato = stampa_foglio(d, a5, true);
  // The page format is global, so it is cleared before the ASSERT, which would otherwise leave the
  // test with the small page still in force for those that follow.
  pagina_larghezza = pagina_altezza = 0;
  pagina_margine_sinistro = pagina_margine_alto = pagina_margine_destro = pagina_margine_basso = 0;
  ASSERT_TRUE(stampato);
  EXPECT_NEAR(a5.documento().larghezza_mm, 148.5, 0.1);
  EXPECT_GT(a5.numero_pagine(), verticali);
  EXPECT_NEAR(a5.documento().pagine[0].margine_sinistro_mm, 10, 0.01);
  int riquadri = 0;
  std::vector<stampa::Passo> appoggio;
  // Adds 1 for each box step. The first landscape page includes the cell given a border above, so
  // that border must not be drawn as a box either.
  for (const auto& p : stampa::passi_pagina(o.documento().pagine[0], appoggio)) riquadri += p.tipo == stampa::TipoPasso::Riquadro;
  EXPECT_EQ(riquadri, 0);
}

}  // namespace
}  // namespace tarvo
