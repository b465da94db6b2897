/*
 * Drives the RUBRICA window end to end: two accounts are stored through the inherited fixture, the
 * list is read under each of the two radio buttons, and the customers are then copied to a sheet
 * window. The accounts have to be stored before the window is built, because its list is checked
 * as soon as it exists.
 */
#include "office/finestre/rubrica.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "azienda_prova.h"
#include "core/record/parametri.h"
#include "platform/sheet/foglio_dati.h"
#include "printing/foglio.h"

namespace tarvo::test {
namespace {

using FinestraRubrica = AziendaProva;

TEST_F(FinestraRubrica, ListsTheKindTickedAndCopiesItIntoTheSheet) {
  conto("90001", "Rossi & C.", "c", "Bologna");
  RecPianoConti r = leggi_conto("90001");
  RecPianoConti n = r;
  n.telefono = "051 1";
  ASSERT_EQ(riscrivi(han_pc, r, n), vmx::OK);
  conto("90002", "Verdi", "f", "Imola");
  r = leggi_conto("90002");
  n = r;
  n.cellulare = "333";
  ASSERT_EQ(riscrivi(han_pc, r, n), vmx::OK);

  RUBRICA w;
  // w lives on the stack, so Qt must not delete it when it closes.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w.windowTitle(), "Rubrica");
  auto* lista = w.findChild<QTreeWidget*>("XPLV1");
  ASSERT_TRUE(lista);
  EXPECT_EQ(lista->columnCount(), 6);
  EXPECT_EQ(lista->headerItem()->text(3), "Città");
  ASSERT_EQ(lista->topLevelItemCount(), 1);
  EXPECT_EQ(lista->topLevelItem(0)->text(0), "Rossi & C.");
  // Verdi has a mobile but no telephone, and that is enough to be listed.
  w.findChild<QRadioButton*>("Option2")->click();
  ASSERT_EQ(lista->topLevelItemCount(), 1);
  EXPECT_EQ(lista->topLevelItem(0)->text(2), "333");

  param_lettura.usa_excel = 0;
  w.findChild<QRadioButton*>("Option1")->click();
  w.findChild<QPushButton*>("Command1")->click();
  Foglio* foglio = finestra_foglio();
  ASSERT_TRUE(foglio);
  EXPECT_EQ(foglio->F1Book1().testo(1, 1), "Nominativo");
  // Sheet cells count from 1 and row 1 holds the headings, so list item 0 lands in row 2.
  EXPECT_EQ(foglio->F1Book1().testo(2, 1), "Rossi & C.");
  EXPECT_EQ(foglio->F1Book1().testo(2, 2), "051 1");
  foglio->close();
}

}  // namespace
}  // namespace tarvo::test
