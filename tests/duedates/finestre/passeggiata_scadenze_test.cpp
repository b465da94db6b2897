// The manual due date walked: a wrong date or an unknown customer, then
// "&Registra" reached by a click or its mnemonic (a menu opened before
// it too): nothing in the ledger, the field refused in front with the
// focus, one message.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "duedates/ambiente_scadenze.h"
#include "duedates/finestre/regsca.h"
#include "support/passeggiata.h"

namespace tarvo::test {
namespace {

class PasseggiataScadenze : public ArchiviScadenze {
 protected:
  // The window filled with a due date the ledger would take.
  static QWidget* apri() {
    auto* w = new REGSCA;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    lascia_correre();
    auto testo = [w](const char* nome, const char* t) {
      w->findChild<QLineEdit*>(QLatin1String(nome))->setText(QString::fromUtf8(t));
    };
    testo("text1", "BIANCHI SRL");
    testo("Text2", "42");
    testo("text3", "10/01/2023");
    testo("text4", "100,00");
    testo("text5", "28/02/2023");
    return w;
  }
  MessaggiScriptati msg;
};

TEST_F(PasseggiataScadenze, ARefusedFieldIsNeverStoredAndKeepsTheFocus) {
  const Tappa tappe[] = {
      {"text5", "31022023", "command1", {17}},  // the due date
      {"text3", "31042023", "command1", {17}},  // the invoice date
      {"text1", "ZZZ", "command1", {17}},       // a customer not in the chart
  };
  // The filled window stores: the walk's refusals are the fields'.
  {
    QWidget* w = apri();
    premi_mnemonico(w->findChild<QAbstractButton*>(QStringLiteral("command1")));
    delete w;
    ASSERT_EQ(chiavi_registro(Scadenzario::ClientiRd).size(), 1);
    EXPECT_TRUE(msg.mostrati.empty());
  }
  QStringList difetti;
  for (const Tappa& t : tappe) difetti << cammina_tutto(&apri, t, msg);
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
}

}  // namespace
}  // namespace tarvo::test
