/*
 * Tests the two ways of printing a measuring sheet: the TRACMOD window, which prints character
 * rulers, and stampa_tracciato_cm, which asks for a size in centimetres through REGMOD6 and prints
 * a grid. The dialog is opened by name through a replaceable opener, so the fixture can put its
 * own in place and answer at once. The size comes back through the globals indice1,
 * tracciato_righe and tracciato_colonne, which are checked after each answer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "core/base/globali.h"
#include "platform/print/superficie.h"
#include "printing/comandi_stampa.h"
#include "printing/documenti/tracciati.h"
#include "printing/tracmod.h"
#include "shell/apertura_finestre.h"
#include "support/scripted.h"
#include "support/stampante.h"

namespace tarvo::test {
namespace {

class FinestreTracciato : public ::testing::Test {
 protected:
  void SetUp() override { stampa_carattere = QStringLiteral("Courier New"); }
  void TearDown() override {
    // The opener is shared by the program, so the one set by a test is removed before its captures
    // go out of use.
    imposta_apertura_per_nome(nullptr);
    delete tracmod;
  }
  static QStringList righe_stampate(const StampanteRegistrata& s) {
    QStringList r;
    // Joins the pages and drops the empty lines at the end, so that only the printed rows are
    // compared.
    for (const auto& p : s.registro.pagine) r << p.righe;
    while (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
    return r;
  }
  // REGMOD6 as the registry shows it, answered by `risposta` once it is up.
  void rispondi_regmod6(std::function<void(REGMOD6&)> risposta) {
    // The answer is captured by value because the opener runs after this helper has returned.
    imposta_apertura_per_nome([risposta](const QString& nome, bool modale) {
      EXPECT_EQ(nome, QStringLiteral("REGMOD6"));
      EXPECT_TRUE(modale);
      // The dialog may destroy itself on closing. Pending deferred deletes are carried out first;
      // the pointer is then null if it has gone, and the last delete does nothing.
      QPointer<REGMOD6> d = new REGMOD6;
      d->show();
      risposta(*d);
      // An answer that leaves the dialog open counts as a cancel.
      if (d && d->isVisible()) d->reject();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      delete d.data();
      return true;
    });
  }

  StampanteRegistrata stampante;
  QPointer<TRACMOD> tracmod;
};

TEST_F(FinestreTracciato, TheRulerWindowPrintsItsLinesAndCloses) {
  tracmod = new TRACMOD;
  tracmod->show();
  EXPECT_EQ(tracmod->windowTitle(), QStringLiteral("Stampa tracciato per modulo"));
  for (const char* n : {"Text1", "text2", "command1", "Command2"})
    EXPECT_NE(tracmod->findChild<QWidget*>(QLatin1String(n)), nullptr) << n;
  auto* ok = tracmod->findChild<QPushButton*>(QStringLiteral("command1"));
  ok->click();
  EXPECT_EQ(stampante.registro.lavori_iniziati, 0) << "no rows: nothing printed";
  EXPECT_TRUE(tracmod->isVisible());
  tracmod->Text1->setText(QStringLiteral("1"));
  tracmod->text2->setText(QStringLiteral("20"));
  ok->click();
  EXPECT_EQ(righe_stampate(stampante), documenti::righe_righello(1, 20));
  // The label and its blank take columns 1 to 3. From column 4 each digit is the last of its
  // column number, so 17 digits end with 0 at column 20.
  EXPECT_EQ(righe_stampate(stampante).value(1), QStringLiteral("02 45678901234567890"));
  EXPECT_EQ(stampante.registro.lavori_finiti, 1);
  // The window is deleted through the event queue, so the queue must be run before the pointer can
  // be null.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(tracmod.isNull()) << "closed once printed";
}

// With no printer set up the ruler sheets say so and print nothing; the
// window stays for another try.
TEST_F(FinestreTracciato, NoPrinterIsSaid) {
  MessaggiScriptati msg;
  // A factory that returns no destination stands for a system without a printer.
  stampa::imposta_fabbrica_stampante([](QPrinter*) { return std::unique_ptr<stampa::Destinazione>(); });
  tracmod = new TRACMOD;
  tracmod->show();
  tracmod->Text1->setText(QStringLiteral("1"));
  tracmod->text2->setText(QStringLiteral("20"));
  tracmod->findChild<QPushButton*>(QStringLiteral("command1"))->click();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, MESSAGGIO_NESSUNA_STAMPANTE);
  EXPECT_TRUE(tracmod->isVisible());
  // The grid of the graphic designer: no dialog, nothing printed.
  bool chiesto = false;
  // Records whether a dialog was requested. It must not be: the printer is checked before the user
  // is asked for a size.
  imposta_apertura_per_nome([&chiesto](const QString&, bool) { return chiesto = true; });
  stampa::Superficie s;
  EXPECT_FALSE(stampa_tracciato_cm(s));
  EXPECT_FALSE(chiesto);
  // One message from the ruler window and one from the grid.
  EXPECT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(stampante.registro.lavori_iniziati, 0);
}

TEST_F(FinestreTracciato, TheGridDialogHandsBackWholeCentimetresAndTheGridPrints) {
  stampa::Superficie s;
  rispondi_regmod6([](REGMOD6& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Stampa tracciato"));
    for (const char* n : {"text1", "text2", "command1", "Command2"})
      EXPECT_NE(d.findChild<QWidget*>(QLatin1String(n)), nullptr) << n;
    // A size with a decimal comma: 1,6 comes back as 2 whole centimetres, and 3 stays 3. indice1
    // is 1 when the dialog was confirmed.
    d.text1->setText(QStringLiteral("1,6"));
    d.text2->setText(QStringLiteral("3"));
    d.findChild<QPushButton*>(QStringLiteral("command1"))->click();
  });
  EXPECT_TRUE(stampa_tracciato_cm(s));
  EXPECT_EQ(indice1, 1);
  EXPECT_EQ(tracciato_righe, 2);
  EXPECT_EQ(tracciato_colonne, 3);
  ASSERT_EQ(stampante.registro.lavori_finiti, 1);
  // The surface must not be left in preview once the grid has gone to the printer.
  EXPECT_FALSE(s.in_anteprima());
}

TEST_F(FinestreTracciato, ACancelledOrClosedGridDialogPrintsNothing) {
  stampa::Superficie s;
  // The Command2 button and closing the window must have the same effect. Both fields are filled
  // in, so the zeros below show that a cancelled dialog hands nothing over.
  for (bool con_pulsante : {true, false}) {
    rispondi_regmod6([con_pulsante](REGMOD6& d) {
      d.text1->setText(QStringLiteral("2"));
      d.text2->setText(QStringLiteral("3"));
      if (con_pulsante) d.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
      else d.close();
    });
    EXPECT_FALSE(stampa_tracciato_cm(s)) << con_pulsante;
    EXPECT_EQ(indice1, 0);
    EXPECT_EQ(tracciato_righe, 0);
    EXPECT_EQ(tracciato_colonne, 0);
  }
  EXPECT_EQ(stampante.registro.lavori_iniziati, 0);
}

}  // namespace
}  // namespace tarvo::test
