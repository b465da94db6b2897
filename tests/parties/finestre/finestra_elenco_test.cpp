/*
 * Exercises the window where the user ticks the columns of a customer or supplier list and sends
 * it to print or to a sheet. One test follows the running width and the two output boxes that
 * exclude each other; the other runs the sheet path and reads the spreadsheet window it opens.
 * That window is reached through a global accessor and outlives the list window, so the fixture
 * deletes both.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "../ambiente_parti.h"
#include "core/record/parametri.h"
#include "parties/finestre/finestra_elenco.h"
#include "printing/foglio.h"

namespace tarvo {
namespace {

class FinestraElenchi : public test::ArchiviParti {
 protected:
  void TearDown() override {
    // Both windows go before the base fixture tears down the archives. The sheet is deleted only
    // if a test caused one to open.
    delete finestra;
    if (Foglio* f = finestra_foglio()) delete f;
    ArchiviParti::TearDown();
  }
  template <class T> T* c(const QString& nome) {
    T* w = finestra->findChild<T*>(nome);
    EXPECT_NE(w, nullptr) << nome.toStdString();
    return w;
  }
  QCheckBox* casella(int n) { return c<QCheckBox>(QStringLiteral("Check2(%1)").arg(n)); }

  QPointer<FinestraElenco> finestra;
};

TEST_F(FinestraElenchi, TicksWidthExclusionAndTheEmptyChoice) {
  for (Parte p : {Parte::Cliente, Parte::Fornitore}) {
    finestra = new FinestraElenco(p);
    finestra->show();
    EXPECT_EQ(finestra->objectName(), QLatin1String(tipo_parte(p).nome_elenco));
    EXPECT_EQ(finestra->windowTitle(), QLatin1String(tipo_parte(p).didascalia_elenco));
    for (int i = 0; i < 14; ++i) EXPECT_FALSE(casella(i)->isChecked());
    delete finestra;
  }
  finestra = new FinestraElenco(Parte::Cliente);
  finestra->show();
  auto* larghezza = c<QLabel>(QStringLiteral("Label13"));
  // The width label is empty until the first click; after that it shows a number, even 0 when
  // every tick is removed again.
  EXPECT_TRUE(larghezza->text().isEmpty());
  casella(0)->click();
  // Same sums as larghezza_elenco: 31 for column 0, then 31 + 14 = 45 with column 11.
  EXPECT_EQ(larghezza->text(), u"31");
  casella(11)->click();
  EXPECT_EQ(larghezza->text(), u"45");
  casella(0)->click();
  casella(11)->click();
  EXPECT_EQ(larghezza->text(), u"0");
  c<QPushButton>(QStringLiteral("command1"))->click();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, u"Non è stato selezionato nessun dato da stampare");
  EXPECT_EQ(msg.mostrati[0].stile, 48);
  EXPECT_EQ(msg.beeps, 1);

  auto* anteprima = c<QCheckBox>(QStringLiteral("Check1"));
  auto* foglio = c<QCheckBox>(QStringLiteral("Check3"));
  foglio->click();
  // In Qt, click() on a disabled button does nothing, so the box stays unticked. Unticking the
  // sheet enables it again, and the exclusion then works the other way round.
  anteprima->click();  // refused: disabled while the sheet is chosen
  EXPECT_FALSE(anteprima->isEnabled());
  EXPECT_FALSE(anteprima->isChecked());
  foglio->click();
  EXPECT_TRUE(anteprima->isEnabled());
  anteprima->click();
  EXPECT_FALSE(foglio->isEnabled());
  EXPECT_FALSE(foglio->isChecked());
}

TEST_F(FinestraElenchi, TheSheetPathFillsTheSpreadsheetWindow) {
  RecPianoConti r = conto(QStringLiteral("f"), QStringLiteral("Bianchi & Co"));
  r.saldo_finale = -12.5;
  metti_conto(han_pc, QStringLiteral("00051"), r);
  // Set before the window is used, so that the list goes to the program's own spreadsheet window,
  // which the test can read.
  param_lettura.usa_excel = 0;
  finestra = new FinestraElenco(Parte::Fornitore);
  finestra->show();
  casella(0)->click();
  casella(11)->click();
  c<QCheckBox>(QStringLiteral("Check3"))->click();
  c<QPushButton>(QStringLiteral("command1"))->click();
  Foglio* f = finestra_foglio();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->F1Book1().testo(2, 1), u"Ragione sociale");
  EXPECT_EQ(f->F1Book1().testo(3, 1), u"Bianchi & Co");
  // The balance is the second ticked column and so lands in column 2. The cell is checked for null
  // before its number is read.
  ASSERT_NE(f->F1Book1().cella(3, 2), nullptr);
  EXPECT_DOUBLE_EQ(f->F1Book1().cella(3, 2)->numero, -12.5);
  EXPECT_TRUE(msg.mostrati.empty());
}

}  // namespace
}  // namespace tarvo
