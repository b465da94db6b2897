/*
 * Tests the window that prints the chart of accounts, with a recording printer in place of a real
 * one. Each click on command1 prints with the options as they stand, and the window stays open for
 * another run until Command2 closes it. With Check3 set, the pages wait in the ANTEP preview until
 * its own button sends them to the printer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "accounts/finestre/stpc.h"
#include "piano_prova.h"
#include "printing/antep.h"
#include "support/stampante.h"

namespace tarvo::test {
namespace {

class FinestraSTPC : public PianoProva {
 protected:
  void SetUp() override {
    PianoProva::SetUp();
    metti({"00001", "Attività", "m", "p", "00001", "000010000000000"});
    metti({"00004", "Rossi", "c", "p", "00001", "000010000200004"});
  }
  StampanteRegistrata stampante;
};

TEST_F(FinestraSTPC, SiApreConPerMastroEStampaRestandoAperta) {
  STPC w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Stampa Piano dei Conti");
  for (const char* nome : {"Option1", "Option2", "Check1", "Check2", "Check3", "command1", "Command2"})
    EXPECT_NE(w.findChild<QWidget*>(nome), nullptr) << nome;
  EXPECT_FALSE(w.Option1->isChecked());
  EXPECT_TRUE(w.Option2->isChecked());
  EXPECT_FALSE(w.Check1->isChecked() || w.Check2->isChecked() || w.Check3->isChecked());
  EXPECT_EQ(w.Command2->text(), "&Annulla");

  w.command1->click();  // without preview: straight to the printer
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_TRUE(stampante.registro.pagine[0].righe.join('\n').contains("Attività"));
  // Rossi is a customer, and Check1 is still off.
  EXPECT_FALSE(stampante.registro.pagine[0].righe.join('\n').contains("Rossi"));
  EXPECT_TRUE(w.isVisible());

  w.Check1->setChecked(true);
  w.command1->click();  // repeated with the customers
  ASSERT_EQ(stampante.registro.pagine.size(), 2u);
  EXPECT_TRUE(stampante.registro.pagine[1].righe.join('\n').contains("Rossi"));

  w.Command2->click();
  EXPECT_FALSE(w.isVisible());
}

TEST_F(FinestraSTPC, ConAnteprimaMostraANTEPEStampaSuRichiesta) {
  STPC w;
  w.show();
  w.Check3->setChecked(true);
  int anteprime = 0;
  // The timer is set before the click because the modal preview keeps command1->click() from
  // returning: the function runs inside the preview's event loop and closes it from there.
  QTimer::singleShot(0, [&] {
    auto* a = qobject_cast<ANTEP*>(QApplication::activeModalWidget());
    if (!a) return;
    ++anteprime;
    EXPECT_TRUE(stampante.registro.pagine.empty());  // held until "&Stampa"
    a->command1->click();
  });
  w.command1->click();
  // If no preview came up, the function returned early and the count is still 0.
  EXPECT_EQ(anteprime, 1);
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_TRUE(stampante.registro.pagine[0].righe.join('\n').contains("PIANO DEI CONTI"));
}

}  // namespace
}  // namespace tarvo::test
