// The collection of an invoice walked: a registration date or an invoice
// row's date that is no date, then "&Registra" reached by a click or its
// mnemonic (a menu opened before it too): nothing in the journal or the
// ledger, the date with the focus, one message.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include "accounts/finestre/campo_conto.h"
#include "collections/finestre/ambiente_finestre_incassi.h"
#include "collections/finestre/mcif.h"
#include "support/passeggiata.h"

namespace tarvo::test {
namespace {

using PasseggiataIncassi = FinestreIncassi;

TEST_F(PasseggiataIncassi, ADateThatIsNoDateIsNeverStoredAndKeepsTheFocus) {
  // Cliente Bianchi's invoice 12 collected on 20/03/2023.
  auto apri = []() -> QWidget* {
    auto* f = new FinestraIncasso(TipoIncasso::Incasso);
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    f->activateWindow();
    lascia_correre();
    auto* parte = f->findChild<CampoConto*>(QStringLiteral("text5"));
    parte->setText(QStringLiteral("Cliente Bianchi"));
    Q_EMIT parte->ricerca_richiesta();
    auto* lista = f->findChild<QListWidget*>(QStringLiteral("List1"));
    lista->setCurrentRow(1);
    f->List1_dblclick();
    f->findChild<QLineEdit*>(QStringLiteral("text1"))->setText(QStringLiteral("20/03/2023"));
    f->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("7"));
    return f;
  };
  QStringList difetti;
  for (const Tappa& t : {Tappa{"text1", "31022023", "command1", {8, 17}}, Tappa{"dfatt(0)", "31042023", "command1", {8, 17}}})
    difetti << cammina_tutto(apri, t, msg);
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
}

}  // namespace
}  // namespace tarvo::test
