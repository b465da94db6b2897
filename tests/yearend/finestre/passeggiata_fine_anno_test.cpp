// The closing of the accounts walked: a wrong date or an unknown transitory
// account, then a click on "OK": nothing in the journal, the refused field
// with the focus, one message.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "ambiente_fine_anno.h"
#include "support/passeggiata.h"
#include "yearend/finestre/chiusura.h"

namespace tarvo::test {
namespace {

using PasseggiataFineAnno = FineAnno;

TEST_F(PasseggiataFineAnno, ARefusedFieldIsNeverStoredAndKeepsTheFocus) {
  auto apri = []() -> QWidget* {
    auto* w = new FinestraChiusura(TipoChiusura::ContiEconomici);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    lascia_correre();
    w->findChild<QLineEdit*>(QStringLiteral("text1"))->setText(QStringLiteral("31/12/2025"));
    w->findChild<QLineEdit*>(QStringLiteral("text2"))->setText(QStringLiteral("Profitti e perdite"));
    w->findChild<QLineEdit*>(QStringLiteral("text3"))->setText(QStringLiteral("45"));
    return w;
  };
  QStringList difetti;
  for (const Tappa& t : {Tappa{"text1", "31022025", "command1", {8}}, Tappa{"text1", "31122020", "command1", {8}},
                         Tappa{"text2", "NESSUNO", "command1", {8}}})
    difetti << cammina_tutto(apri, t, msg);
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
  EXPECT_TRUE(righe_giornale("2025").empty());
}

}  // namespace
}  // namespace tarvo::test
