// The list of the accounts used most, walked: a mastro or a name not in the
// chart, then "&Inserisci" reached by a click or its mnemonic (a menu
// opened before it too): nothing inserted, the name with the focus.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>

#include "accounts/finestre/regfacil.h"
#include "piano_prova.h"
#include "support/passeggiata.h"

namespace tarvo::test {
namespace {

using PasseggiataConti = PianoProva;

TEST_F(PasseggiataConti, ANameRefusedIsNeverInsertedAndKeepsTheFocus) {
  crea(33, ff_lettura);
  metti({"00003", "Cassa", "s", "p", "00001", "000010000200003"});
  metti({"00001", "Attività", "m", "p", "00001", "000010000000000"});
  auto apri = []() -> QWidget* {
    auto* w = new REGFACIL;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    lascia_correre();
    return w;
  };
  // A sub-account typed is inserted, as the walk would see it.
  {
    std::unique_ptr<QWidget> w(apri());
    const QByteArray prima = istantanea_archivi({33});
    auto* nome = w->findChild<QLineEdit*>(QStringLiteral("text1"));
    nome->setFocus();
    nome->setText(QStringLiteral("Cassa"));
    premi_mnemonico(w->findChild<QAbstractButton*>(QStringLiteral("command1")));
    EXPECT_TRUE(msg.mostrati.empty());
    ASSERT_NE(istantanea_archivi({33}), prima);
  }
  QStringList difetti;
  for (const Tappa& t : {Tappa{"text1", "Attività", "command1", {33}}, Tappa{"text1", "Nessuno", "command1", {33}}})
    difetti << cammina_tutto(apri, t, msg);
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
}

}  // namespace
}  // namespace tarvo::test
