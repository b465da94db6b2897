// The collection of an invoice, its revision and the part payment walked: a
// registration date, an invoice row's date or a due date that is no date,
// then "&Registra" reached by a click or its mnemonic (a menu opened before
// it too): nothing in the journal or the ledger, the date with the focus,
// one message.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_importo.h"
#include "collections/finestre/ambiente_finestre_incassi.h"
#include "collections/finestre/mcif.h"
#include "collections/finestre/mcifac.h"
#include "support/passeggiata.h"

namespace tarvo::test {
namespace {

using PasseggiataIncassi = FinestreIncassi;

// The walk is handed a function that opens and fills a window, not a window, so it can start from
// a freshly filled one whenever it needs to. It returns the faults it finds as texts, and an empty
// list is a pass.
TEST_F(PasseggiataIncassi, ADateThatIsNoDateIsNeverStoredAndKeepsTheFocus) {
  // Cliente Bianchi's invoice 12 collected on 20/03/2023.
  auto apri = []() -> QWidget* {
    auto* f = new FinestraIncasso(TipoIncasso::Incasso);
    // Without this a close would destroy the window while the caller still holds the pointer
    // returned here.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    f->activateWindow();
    lascia_correre();
    auto* parte = f->findChild<CampoConto*>(QStringLiteral("text5"));
    parte->setText(QStringLiteral("Cliente Bianchi"));
    Q_EMIT parte->ricerca_richiesta();
    auto* lista = f->findChild<QListWidget*>(QStringLiteral("List1"));
    // No instalment is added in this test, so the row comes from what the base fixture has already
    // stored.
    lista->setCurrentRow(1);
    f->List1_dblclick();
    f->findChild<QLineEdit*>(QStringLiteral("text1"))->setText(QStringLiteral("20/03/2023"));
    f->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("7"));
    return f;
  };
  QStringList difetti;
  // 31 February and 31 April: eight digits in the right order for a day, month and year, but days
  // that no calendar has. A check of the length or of the separate ranges alone would let them
  // through.
  for (const Tappa& t : {Tappa{"text1", "31022023", "command1", {8, 17}}, Tappa{"dfatt(0)", "31042023", "command1", {8, 17}}})
    difetti << cammina_tutto(apri, t, msg);
  // The faults of both steps are joined and compared as one string, so a failure prints all of
  // them.
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(PasseggiataIncassi, TheRevisionStoresNoDateThatIsNoDate) {
  rata(17, QStringLiteral("00000001"), QStringLiteral("00012"), QStringLiteral("20230110"), QStringLiteral("00300"),
       100, QStringLiteral("20230228"));
  // A revision needs a registration to open, so a valid collection of 100 against the instalment
  // of 100 is stored first.
  Incasso m = incasso(QStringLiteral("Cliente Bianchi"));
  riga(m, 0, QStringLiteral("12"), QStringLiteral("10/01/2023"), 100, QStringLiteral("28/02/2023"));
  const EsitoIncasso e = registra_incasso(TipoIncasso::Incasso, m);
  ASSERT_TRUE(e.registrato);
  // Registering may have left messages behind; the walk has to begin with none, since it expects a
  // single one.
  msg.mostrati.clear();
  // The number is copied into the lambda and given to the window's constructor, which opens it on
  // that registration and not empty.
  auto apri = [numero = e.numero]() -> QWidget* {
    auto* f = new FinestraIncasso(TipoIncasso::Incasso, numero);
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    f->activateWindow();
    lascia_correre();
    return f;
  };
  QStringList difetti;
  for (const Tappa& t : {Tappa{"text1", "31022023", "command1", {8, 17}}, Tappa{"dfatt(0)", "31042023", "command1", {8, 17}}})
    difetti << cammina_tutto(apri, t, msg);
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(PasseggiataIncassi, ThePartPaymentStoresNoDateThatIsNoDate) {
  rata(17, QStringLiteral("00000001"), QStringLiteral("00012"), QStringLiteral("20230110"), QStringLiteral("00300"),
       1000, QStringLiteral("20230228"));
  // 300,00 on account of Cliente Bianchi's instalment of 1.000,00.
  auto apri = []() -> QWidget* {
    auto* f = new FinestraAcconto(TipoIncasso::Incasso);
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    f->activateWindow();
    lascia_correre();
    f->findChild<QLineEdit*>(QStringLiteral("text1"))->setText(QStringLiteral("20/03/2023"));
    auto* parte = f->findChild<CampoConto*>(QStringLiteral("text5"));
    parte->setText(QStringLiteral("Cliente Bianchi"));
    Q_EMIT parte->ricerca_richiesta();
    f->findChild<QLineEdit*>(QStringLiteral("text7"))->setText(QStringLiteral("Cassa"));
    f->findChild<CampoImporto*>(QStringLiteral("text6"))->imposta_valore(300);
    f->findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(0);
    // Chosen after the amount is set, so the residue proposed is 1000 - 300 = 700. The choice also
    // fills text11 with a valid due date, which the second step below replaces.
    f->List1_click();
    return f;
  };
  QStringList difetti;
  // The part payment has a due date for its residue, text11, so that field takes the place of the
  // invoice row's date.
  for (const Tappa& t : {Tappa{"text1", "31022023", "command1", {8, 17}}, Tappa{"text11", "31042023", "command1", {8, 17}}})
    difetti << cammina_tutto(apri, t, msg);
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
}

}  // namespace
}  // namespace tarvo::test
