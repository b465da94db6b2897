#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "core/base/date.h"
#include "core/base/globali.h"
#include "duedates/finestre/campi.h"
#include "support/date_digitate.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

class CampoDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    anno_lavoro = QStringLiteral("2026");
    maschera_data = QStringLiteral("__/__/2026");
    finestra = std::make_unique<QWidget>();
    campo = new CampoData(finestra.get());
  }
  test::MessaggiScriptati msg;
  std::unique_ptr<QWidget> finestra;
  CampoData* campo = nullptr;
};

TEST_F(CampoDataTest, EveryWayOfTypingADateFillsThePlacesOfTheMask) {
  for (const test::DataDigitata& c : test::date_digitate()) {
    SCOPED_TRACE(c.caso);
    msg.beeps = 0;
    campo->clear();
    test::entra(campo);
    ASSERT_EQ(campo->testo(), maschera_data);
    c.digita(campo);
    EXPECT_EQ(campo->testo(), c.attesa);
    EXPECT_EQ(msg.beeps, c.beep);
    QString copia = campo->testo();
    EXPECT_EQ(controlla_data(copia) == DATA_VALIDA, c.valida);
  }
}

TEST_F(CampoDataTest, ADateTypedStaysWhenTheFieldIsEnteredAgain) {
  struct Caso {
    const char* caso;
    QString prima;  // what the field holds before the entry
    QString dopo;   // what it shows once entered
  };
  const Caso casi[] = {
      {"vuoto", QString(), QStringLiteral("__/__/2026")},
      {"maschera vuota", QStringLiteral("__/__/____"), QStringLiteral("__/__/2026")},
      {"data digitata", QStringLiteral("12/03/2026"), QStringLiteral("12/03/2026")},
      {"data di un altro anno", QStringLiteral("12/03/2019"), QStringLiteral("12/03/2019")},
      {"data a metà", QStringLiteral("1_/03/2026"), QStringLiteral("1_/03/2026")},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.caso);
    campo->imposta(c.prima);
    test::entra(campo);
    EXPECT_EQ(campo->testo(), c.dopo);
  }
  // A field that takes no mask on entry keeps even an empty text.
  auto* senza = new CampoData(finestra.get(), false);
  test::entra(senza);
  EXPECT_EQ(senza->testo(), QStringLiteral("__/__/____"));
}

TEST_F(CampoDataTest, AFullDateTypedOverKeepsItsPlacesAndRefusesMoreDigits) {
  campo->imposta(QStringLiteral("12/03/2026"));
  test::entra(campo);
  test::digita(campo, QStringLiteral("0104"));
  EXPECT_EQ(campo->testo(), QStringLiteral("01/04/2026"));
  test::premi(campo, Qt::Key_End);
  test::digita(campo, QStringLiteral("9"));
  EXPECT_EQ(campo->testo(), QStringLiteral("01/04/2026"));
  EXPECT_EQ(msg.beeps, 1);
  // Backspace empties a place, which the next digit typed at the end fills.
  test::premi(campo, Qt::Key_Home);
  test::premi(campo, Qt::Key_Delete);
  EXPECT_EQ(campo->testo(), QStringLiteral("_1/04/2026"));
  test::premi(campo, Qt::Key_End);
  test::digita(campo, QStringLiteral("2"));
  EXPECT_EQ(campo->testo(), QStringLiteral("21/04/2026"));
}

}  // namespace
}  // namespace tarvo
