#include <gtest/gtest.h>

#include <QAction>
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
#include <QTemporaryDir>

#include "core/base/globali.h"
#include "core/record/parametri.h"
#include "platform/sheet/lettore_xlsx.h"
#include "printing/foglio.h"
#include "printing/registra.h"
#include "shell/mdiform1.h"
#include "shell/menu_popup.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

class FoglioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = dir.filePath(QStringLiteral("utente con spazi"));
    imposta_cartella_foglio(base);
    // The program configured in the parameters in force.
    param_lettura.percorso_excel = QStringLiteral("C:/Program Files/Office/EXCEL.EXE");
  }
  void TearDown() override {
    if (Foglio* f = finestra_foglio()) {
      f->foglio_modificato = 0;
      f->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    imposta_cartella_foglio(QString());
    param_lettura.percorso_excel.clear();
  }
  // A report that fills the sheet as every report does.
  void report(double usa_excel) {
    FoglioDati& f = inizia_foglio_report(usa_excel);
    visibile_durante = finestra_foglio() && finestra_foglio()->isVisible();
    clessidra_durante = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    f.testo(1, 1, QStringLiteral("Articolo"));
    f.testo(1, 2, QStringLiteral("Quantità"));
    f.testo(2, 1, QStringLiteral("Vite M4"));
    f.numero(2, 2, 1500);
    f.seleziona(2, 2, 2, 2);
    f.formato_numero(QStringLiteral("#.##0"));
    f.adatta_colonne(1, 1, 2, 2, true);
    f.cella_attiva(1, 1);
    concludi_foglio_report(usa_excel);
    clessidra_dopo = QApplication::overrideCursor() != nullptr;
  }
  QTemporaryDir dir;
  QString base;
  bool visibile_durante = false;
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
  EXPECT_EQ(avviatore.avvii[0].argomenti, QStringList{QDir::toNativeSeparators(file)});
  EXPECT_EQ(finestra_foglio(), nullptr);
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
  EXPECT_EQ(avviatore.aperti, QStringList{QDir::toNativeSeparators(percorso_esportazione())});
  EXPECT_EQ(finestra_foglio(), nullptr);
}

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
  auto* m = f.vista()->model();
  m->setData(m->index(4, 0), QStringLiteral("mia nota"));
  m->setData(m->index(1, 1), QStringLiteral("1.234,5"));
  EXPECT_EQ(f.foglio_modificato, 1);
  EXPECT_DOUBLE_EQ(f.F1Book1().cella(2, 2)->numero, 1234.5);
  f.F1Book1().nome = QStringLiteral("Mio");

  // Answer No: the report writes over the same sheet and leaves the rest.
  messaggi.rispondi(RISPOSTA_NO);
  report(0);
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].testo, QLatin1String("Uscire senza registrare il foglio Foglio1"));
  EXPECT_EQ(messaggi.mostrati[0].stile, 308);
  EXPECT_EQ(finestra_foglio(), &f);
  EXPECT_EQ(f.F1Book1().testo(5, 1), QLatin1String("mia nota"));
  EXPECT_EQ(f.F1Book1().testo(2, 2), QLatin1String("1.500"));

  // Answer Yes: a new window with an empty sheet named "Foglio1".
  messaggi.rispondi(RISPOSTA_SI);
  report(0);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Foglio* nuovo = finestra_foglio();
  ASSERT_NE(nuovo, nullptr);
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
  f.nuovo();  // unchanged by the user: no question
  EXPECT_TRUE(messaggi.mostrati.empty());
  EXPECT_TRUE(f.F1Book1().testo(1, 1).isEmpty());
  EXPECT_TRUE(f.text1->text().isEmpty());

  f.text1->setText(QStringLiteral("Conti"));
  f.vista()->model()->setData(f.vista()->model()->index(0, 0), QStringLiteral("x"));
  f.nuovo();  // question closed without an answer: everything stays
  EXPECT_EQ(messaggi.mostrati.back().testo, QLatin1String("Cancellare il foglio Conti"));
  EXPECT_EQ(f.F1Book1().testo(1, 1), QLatin1String("x"));
  messaggi.rispondi(RISPOSTA_NO);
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
  for (const char* testo : {"0", "-5", "abc", ""}) {
    Q_EMIT f.Combo1->textActivated(QString::fromLatin1(testo));
    EXPECT_DOUBLE_EQ(f.vista()->font().pointSizeF(), base_font) << testo;
  }
  Q_EMIT f.Combo1->textActivated(QStringLiteral("200"));
  EXPECT_DOUBLE_EQ(f.vista()->font().pointSizeF(), 2 * base_font);
  f.text1->setText(QStringLiteral("Clienti"));
  Q_EMIT f.text1->editingFinished();
  EXPECT_EQ(f.F1Book1().nome, QLatin1String("Clienti"));
}

TEST_F(FoglioTest, ExcelDellaFinestraUsaIlNomeDelFoglio) {
  Foglio& f = apri_foglio();
  f.text1->setText(QStringLiteral("  Saldi di fine anno "));
  f.F1Book1().numero(1, 1, 3);
  f.findChild<QAction*>(QStringLiteral("p19"))->trigger();
  const QString atteso = QDir(base).filePath(QStringLiteral("Temp/Saldi_di_fine_anno.xlsx"));
  EXPECT_TRUE(QFile::exists(atteso));
  ASSERT_EQ(avviatore.avvii.size(), 1u);
  EXPECT_EQ(avviatore.avvii[0].argomenti, QStringList{QDir::toNativeSeparators(atteso)});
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
  ASSERT_TRUE(ostacolo.open(QIODevice::WriteOnly));
  ostacolo.close();
  imposta_cartella_foglio(ostacolo.fileName());
  messaggi.mostrati.clear();
  avviatore.riuscita = true;
  f.findChild<QAction*>(QStringLiteral("p19"))->trigger();
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_TRUE(messaggi.mostrati[0].testo.startsWith("Impossibile registrare il foglio ")) << messaggi.mostrati[0].testo.toStdString();
}

TEST_F(FoglioTest, NellaFinestraPrincipaleEUnaFinestraFigliaConISuoiMenu) {
  registra_finestre_printing();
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
  f.aggiorna();
  f.vista()->setCurrentIndex(f.vista()->model()->index(1, 0));
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QApplication::sendEvent(f.vista(), &f5);
  EXPECT_EQ(f.vista()->currentIndex().row(), 2);
  EXPECT_EQ(testo_ricerca, "Cassa");
  EXPECT_EQ(f.F1Book1().testo(2, 1), "Cassa");
}

}  // namespace
}  // namespace tarvo
