/*
 * Drives two windows, a list of issued documents and a transfer of suspended documents, by finding
 * their child widgets by object name and calling their click handlers. Each test writes the
 * invoices it needs into the archive before the window loads them. The outcome is read from three
 * places: the widgets, the messages collected in msg, and a snapshot of the archives.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>

#include "ambiente_documenti.h"
#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/contabilita.h"
#include "documents/finestre/eldoc.h"
#include "documents/finestre/registra.h"
#include "documents/finestre/tradocs.h"
#include "duedates/finestre/campi.h"
#include "shell/registro_finestre.h"

namespace tarvo::test {
namespace {

class FinestreElenco : public ArchiviDocumenti {
 protected:
  // Writes one invoice straight into archive 12 under the given key, with the date as yyyymmdd.
  // Goods of 100 plus 22 of VAT give the 122,00 that the list must show as its total.
  static void fattura(const QString& chiave, const QString& numero, const QString& data) {
    RecDocumento d;
    d.numero[6] = numero;
    d.data[6] = data;
    d.conto = "00102";
    d.totale_merce = 100;
    d.imponibile_iva[1] = 100;
    d.imposta_iva[1] = 22;
    vmx::Handle h = 0;
    apri(12, h);
    metti(h, chiave, d);
    vmx::VmxClose(h);
  }
};

TEST_F(FinestreElenco, IssuedDocumentsListLoadsEmptiesAndChecksItsDates) {
  registra_finestre_documents();
  EXPECT_TRUE(finestra_registrata("ELDOC"));
  // Keys and numbers run in opposite order: the second key holds number 00001. Row 0 showing "1"
  // therefore proves the list doesn't follow key order.
  fattura("00000001", "00002", "20120310");
  fattura("00000002", "00001", "20120315");
  ELDOC w;
  // The window lives on the stack, so Qt must not delete it when it closes.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w.windowTitle(), "Elenco documenti emessi");
  // Object names are matched with case, so the mix of "command2" and "Command3" matters.
  for (const char* k : {"Option1", "Option2", "Option4", "Option5", "Option8", "Option9", "Option10", "Option11",
                        "Option12", "Label15", "Option13", "Option14", "text2", "Label1", "text3", "Grid1",
                        "command2", "command1", "Command3"})
    EXPECT_TRUE(w.findChild<QWidget*>(k)) << k;
  EXPECT_TRUE(w.findChild<QRadioButton*>("Option8")->isChecked());
  EXPECT_TRUE(w.findChild<QRadioButton*>("Option13")->isChecked());
  EXPECT_EQ(w.findChild<CampoData*>("text2")->testo(), data_oggi);
  auto* grid = w.findChild<QTableWidget*>("Grid1");
  ASSERT_EQ(grid->columnCount(), 10);
  EXPECT_EQ(grid->horizontalHeaderItem(5)->text(), "Tot. fattura");
  EXPECT_EQ(grid->rowCount(), 0);
  // Option13 is still checked, so both invoices load although text2 holds 15/03/2012 and one is
  // dated the 10th.
  w.command2_click();
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->item(0, 0)->text(), "1");
  EXPECT_EQ(grid->item(1, 5)->text(), "122,00");
  // The alignment may also carry a vertical flag, so the right bit is tested alone.
  EXPECT_TRUE(grid->item(1, 5)->textAlignment() & Qt::AlignRight);
  // An option empties the list; editing a date does not.
  w.findChild<CampoData*>("text2")->imposta("01/01/2012");
  EXPECT_EQ(grid->rowCount(), 2);
  w.findChild<QRadioButton*>("Option14")->click();
  EXPECT_EQ(grid->rowCount(), 0);
  // From today (15/03/2012) with the to-date empty: that day alone.
  w.findChild<CampoData*>("text2")->imposta(maschera_data);
  w.findChild<CampoData*>("text3")->imposta("");
  w.command2_click();
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 1)->text(), "15/03/2012");
  // The load writes the end date it used back into the empty field.
  EXPECT_EQ(w.findChild<CampoData*>("text3")->testo(), "15/03/2012");
  // A date outside the working year: told, and the list kept.
  w.findChild<CampoData*>("text2")->imposta("01/01/2011");
  w.command2_click();
  // Nothing clears the messages during this test, so a count of one also shows that the earlier
  // loads told nothing.
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "La data inserita non è valida");
  EXPECT_EQ(grid->rowCount(), 1);
}

// At its opening size, on the smallest screen the program serves, the list
// shows all ten columns, each wide enough for its heading, with no scroll
// bar across; loaded, it still does.
TEST_F(FinestreElenco, IssuedDocumentsListShowsEveryColumnAtItsOpeningSize) {
  const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
  // The width checks below mean something only on a screen of this size, so any other stops the
  // test.
  ASSERT_EQ(schermo.size(), QSize(1024, 768));
  fattura("00000001", "00002", "20120310");
  ELDOC w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.show();
  // Pending show and layout events must run before any geometry is read.
  QCoreApplication::processEvents();
  EXPECT_LE(w.frameGeometry().width(), schermo.width());
  auto* griglia = w.findChild<QTableWidget*>("Grid1");
  ASSERT_TRUE(griglia);
  // The empty pass comes first because the loaded one fills the same window.
  for (bool caricato : {false, true}) {
    SCOPED_TRACE(caricato ? "loaded" : "empty");
    if (caricato) {
      w.findChild<QPushButton*>("command2")->click();
      QCoreApplication::processEvents();
      ASSERT_EQ(griglia->rowCount(), 1);
    }
    EXPECT_FALSE(griglia->horizontalScrollBar()->isVisible());
    const QFontMetrics fm(griglia->horizontalHeader()->font());
    for (int c = 0; c < griglia->columnCount(); ++c) {
      SCOPED_TRACE(c);
      // Right edge of the column within the viewport: a section at 900 that is 80 wide ends at
      // 980.
      const int destra = griglia->horizontalHeader()->sectionViewportPosition(c) + griglia->columnWidth(c);
      EXPECT_LE(destra, griglia->viewport()->width());
      EXPECT_GE(griglia->columnWidth(c), fm.horizontalAdvance(griglia->horizontalHeaderItem(c)->text()));
    }
  }
}

TEST_F(FinestreElenco, TransferWindowShowsTheYearsAndClosesAfterOk) {
  registra_finestre_documents();
  EXPECT_TRUE(finestra_registrata("TRADOCS"));
  TRADOCS w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w.windowTitle(), "Trasferimento documenti sospesi");
  for (const char* k : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Check2", "Check1", "Check4",
                        "command1", "Command2"})
    EXPECT_TRUE(w.findChild<QWidget*>(k)) << k;
  EXPECT_EQ(w.findChild<QLabel*>("Label4")->text(), "2011");
  EXPECT_EQ(w.findChild<QLabel*>("Label6")->text(), "2012");
  for (const char* k : {"Check2", "Check1", "Check4"}) EXPECT_TRUE(w.findChild<QCheckBox*>(k)->isChecked()) << k;
  // No previous year here: told, nothing changes, and the window closes.
  const auto prima = istantanea();
  // Shown first because a window never shown is also not visible, and the last check would then
  // prove nothing.
  w.show();
  w.command1_click();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Archivi anno precedente non presenti");
  EXPECT_EQ(istantanea(), prima);
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace tarvo::test
