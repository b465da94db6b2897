#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "core/base/date.h"
#include "core/base/globali.h"
#include "duedates/finestre/campi.h"
#include "support/date_digitate.h"
#include "support/scripted.h"
#include "support/tastiera.h"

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

namespace tarvo {
namespace {

// Every masked field (a date, a date the window proposes on entry, a time,
// a percentage) clicked with the mouse, wherever the click falls, takes what
// is typed from the start of the mask, as after Tab; a click past the last
// place of a field that has the focus goes to the first free place.
TEST(CampoMascheraTest, AClickedFieldTakesTheTypingFromTheStartOfItsMask) {
  test::MessaggiScriptati msg;
  anno_lavoro = QStringLiteral("2026");
  maschera_data = QStringLiteral("__/__/2026");
  struct Caso {
    const char* caso;
    const char* maschera;  // empty: a date field
    bool proposta;         // the date field proposes a date on entry
    Qt::FocusReason ingresso;
    const char* prima;  // typed before a second click, in a field with the focus
    const char* digitato;
    const char* atteso;
  };
  const Caso casi[] = {
      {"data", "", false, Qt::MouseFocusReason, "", "1503", "15/03/2026"},
      {"data proposta, clic", "", true, Qt::MouseFocusReason, "", "15122026", "15/12/2026"},
      {"data proposta, Tab", "", true, Qt::TabFocusReason, "", "15122026", "15/12/2026"},
      {"ora", "00.00;_", false, Qt::MouseFocusReason, "", "1030", "10.30"},
      {"ora, Tab", "00.00;_", false, Qt::TabFocusReason, "", "1030", "10.30"},
      {"ora, secondo clic", "00.00;_", false, Qt::MouseFocusReason, "10", "30", "10.30"},
      {"percentuale", "#00", false, Qt::MouseFocusReason, "", "+10", "+10"},
      {"percentuale, secondo clic", "#00", false, Qt::MouseFocusReason, "-", "5", "-5"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.caso);
    QWidget finestra;
    CampoMaschera* campo = nullptr;
    if (*c.maschera) {
      campo = new CampoMaschera(&finestra);
      campo->setInputMask(QString::fromLatin1(c.maschera));
    } else {
      auto* data = new CampoData(&finestra, !c.proposta);
      if (c.proposta)
        QObject::connect(data, &CampoData::entrato, data, [data] { data->imposta(QStringLiteral("14/12/2026")); });
      campo = data;
    }
    campo->resize(200, 24);
    if (c.ingresso == Qt::MouseFocusReason)
      test::clic_a_destra(campo);
    else
      test::entra(campo, c.ingresso);
    if (*c.prima) {
      test::digita(campo, QString::fromLatin1(c.prima));
      test::clic_a_destra(campo, false);
    }
    for (const QChar k : QString::fromLatin1(c.digitato)) test::premi(campo, Qt::Key_unknown, QString(k));
    EXPECT_EQ(campo->displayText().trimmed(), QString::fromLatin1(c.atteso));
  }
}

}  // namespace
}  // namespace tarvo
