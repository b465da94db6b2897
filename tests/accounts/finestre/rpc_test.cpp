/*
 * Tests the window that registers a new mastro, conto or sottoconto, from its controls to the
 * record it writes. The radio buttons pick the kind and with it the list that offers the parent;
 * command1 then stores the entry and the lists take it up at once. Amounts are typed in Italian
 * form and must give the same number whatever the system locale.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "accounts/finestre/campo_conto.h"
#include "azienda_prova.h"
#include "accounts/finestre/rpc.h"
#include "support/locali.h"
#include "support/tastiera.h"

namespace tarvo::test {
namespace {

using FinestreRpc = AziendaProva;

TEST_F(FinestreRpc, OpensWithItsNamedControls) {
  RPC w;
  EXPECT_EQ(w.windowTitle(), "Registrazione Piano dei Conti");
  for (const char* n : {"text1", "text6", "Option1", "Option2", "Option3", "Option5", "Option6", "List1", "List2", "Label7", "Image2", "command1", "Command3"}) EXPECT_TRUE(w.findChild<QWidget*>(n)) << n;
}

TEST_F(FinestreRpc, NewAccountWindowKindsListsAndRegistration) {
  RPC w;
  auto* List1 = w.findChild<QListWidget*>("List1");
  auto* List2 = w.findChild<QListWidget*>("List2");
  auto* Label7 = w.findChild<QLabel*>("Label7");
  w.show();
  EXPECT_TRUE(w.findChild<QRadioButton*>("Option3")->isChecked());
  EXPECT_TRUE(List2->isVisible());
  EXPECT_FALSE(List1->isVisible());
  EXPECT_EQ(Label7->text(), "Conto associato");
  EXPECT_EQ(List1->count(), 4);

  w.findChild<QRadioButton*>("Option1")->click();
  EXPECT_TRUE(w.findChild<QRadioButton*>("Option5")->isChecked());
  EXPECT_FALSE(Label7->isVisible());
  w.findChild<QLineEdit*>("text1")->setText("R&S Mastro");
  w.findChild<QPushButton*>("command1")->click();
  ASSERT_EQ(List1->count(), 5);
  // The row holds the & doubled, though it was typed once.
  EXPECT_EQ(List1->item(4)->text(), "R&&S Mastro");
  EXPECT_TRUE(w.findChild<QLineEdit*>("text1")->text().isEmpty());

  // The new mastro is at once the parent of a new conto.
  w.findChild<QRadioButton*>("Option2")->click();
  EXPECT_EQ(Label7->text(), "Mastro associato");
  List1->setCurrentRow(4);
  w.findChild<QLineEdit*>("text1")->setText("Ricerca");
  w.findChild<QLineEdit*>("text6")->setText("1.250,5");
  w.findChild<QPushButton*>("command1")->click();
  // The fixture's counter stands at 50, so the mastro took 00051 and this conto 00052.
  const RecPianoConti c = leggi_conto("00052");
  EXPECT_EQ(c.ragione_sociale, "Ricerca");
  EXPECT_EQ(c.codice_mastro, "00051");
  EXPECT_EQ(c.saldo_iniziale, 1250.5);
  EXPECT_EQ(List2->item(List2->count() - 1)->text(), "Ricerca");
}

TEST_F(FinestreRpc, KeypadPointTypesTheDecimalComma) {
  RPC w;
  for (const char* nome : {"text1", "text6"}) {
    auto* campo = w.findChild<QLineEdit*>(nome);
    campo->setText("12");
    campo->end(false);
    // The event carries a point and the keypad modifier; the field must put in a comma instead, in
    // the description as well as in the balance.
    QKeyEvent punto(QEvent::KeyPress, Qt::Key_Period, Qt::KeypadModifier, ".");
    QApplication::sendEvent(campo, &punto);
    EXPECT_EQ(campo->text(), "12,") << nome;
  }
}


TEST_F(FinestreRpc, TheOpeningBalanceIsStoredAsTypedUnderAnySystemLocale) {
  struct Caso {
    const char* digitato;
    const char* mostrato;
    double saldo;
  };
  // The point only groups thousands and the comma starts the decimals: "1.740" is 1740, not 1.74,
  // and "1500,5" is shown again as "1.500,50".
  const Caso casi[] = {
      {"10000,00", "10.000,00", 10000},
      {"1500,5", "1.500,50", 1500.5},
      {"1.740", "1.740,00", 1740},
      {"-2,25", "-2,25", -2.25},
  };
  int n = 0;
  for (const QLocale& locale : locali_di_sistema()) {
    // The default locale is set before the window is built, so that any code using a default
    // QLocale sees it from the start.
    QLocale::setDefault(locale);
    for (const Caso& c : casi) {
      SCOPED_TRACE(locale.name().toStdString() + " " + c.digitato);
      RPC w;
      w.show();
      auto* text6 = w.findChild<QLineEdit*>("text6");
      w.findChild<QRadioButton*>("Option2")->click();
      w.findChild<QListWidget*>("List1")->setCurrentRow(0);
      // A description already in the chart is refused, so each round needs a new name; n also
      // finds the record again below.
      w.findChild<QLineEdit*>("text1")->setText(QStringLiteral("Conto %1").arg(++n));
      digita(text6, QString::fromLatin1(c.digitato));
      // Leaving the field is what rewrites the amount in its full form, so it comes before the
      // check of the text.
      esci(text6);
      EXPECT_EQ(text6->text(), QString::fromLatin1(c.mostrato));
      w.findChild<QPushButton*>("command1")->click();
      RecPianoConti letto;
      QString codice;
      ASSERT_EQ(leggi(han_pc, 1, vmx::GET_UGUALE, QStringLiteral("Conto %1").arg(n), letto, &codice), vmx::OK);
      EXPECT_EQ(letto.saldo_iniziale, c.saldo);
    }
  }
}

}  // namespace
}  // namespace tarvo::test
