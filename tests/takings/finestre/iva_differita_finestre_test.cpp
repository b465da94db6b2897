/*
 * Drives the deferred-VAT windows through the main window's menu and the journal review, and
 * checks what they show and write. The invoice is registered by a direct call, not typed, and the
 * revision, the collection and the position list are then opened on it. It has to be registered
 * before they open: the revision finds it by the number in a global, the other two list it from
 * what is stored. In archive 49 a filled collection date marks an invoice as collected.
 */
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "ambiente_corrispettivi.h"
#include "core/base/globali.h"
#include "invoices/finestre/registra.h"
#include "invoices/registra_fattura.h"
#include "journal/registrazione_giornale.h"
#include "journal/revisione_giornale.h"
#include "printing/foglio.h"
#include "shell/barra_menu.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "takings/finestre/mcif5.h"
#include "takings/finestre/registra.h"
#include "takings/finestre/visivas.h"

namespace tarvo {
namespace {

using fatture::Modo;
using fatture::Specie;

class FinestreIvaDifferita : public test::ArchiviCorrispettivi {
 protected:
  void SetUp() override {
    ArchiviCorrispettivi::SetUp();
    // The position window is expected to open with this date as its starting day.
    primo_giorno_anno = QStringLiteral("01/01/2012");
    registra_finestre_invoices();
    registra_finestre_takings();
    principale = new MDIForm1;
    principale->show();
  }
  void TearDown() override {
    delete principale;
    ArchiviCorrispettivi::TearDown();
  }
  // A missing control is recorded as a failure and null is returned, so a bare call serves as a
  // check that the control exists.
  template <class T = QLineEdit> T* c(QWidget* w, const char* nome) {
    T* x = w->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(x, nullptr) << nome;
    return x;
  }
  // Triggers the menu entry as a click would, then asks the main window for the window loaded
  // under that name; null when the entry is missing or nothing was loaded.
  QWidget* dal_menu(const char* banda, const char* chiave, const char* finestra) {
    QAction* voce = trova_voce_menu(QString::fromLatin1(banda), QString::fromLatin1(chiave));
    EXPECT_NE(voce, nullptr) << chiave;
    if (!voce) return nullptr;
    voce->trigger();
    return principale->finestre().caricata(QString::fromLatin1(finestra));
  }
  static fatture::Esito registra_differita() {
    fatture::DatiFattura d = fattura_differita();
    return fatture::registra_fattura(d, fatture::descrittore(Specie::FatturaVenditaDifferita), Modo::Nuovo);
  }
  MDIForm1* principale = nullptr;
};

TEST_F(FinestreIvaDifferita, TheInvoiceWindowsOpenFromTheMenuAndFromTheReview) {
  QPointer<QWidget> w = dal_menu("mbs1", "sb12", "mcfv5");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Registrazione fattura vendita con Iva ad esigibilità differita"));
  for (const char* n : {"text1", "Text2", "text3", "text4", "text5", "text6", "Text7", "controp(0)", "imponibile(8)",
                        "codiva(4)", "importoiva(8)"})
    c(w, n);
  for (const char* n : {"command1", "command2", "command3", "command4"}) c<QPushButton>(w, n);
  // Looked up without c(), which would count the wanted absence as a failure.
  EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("Combo1")), nullptr);
  EXPECT_EQ(c(w, "text4")->text(), QStringLiteral("Fattura vendita"));
  w->close();

  const fatture::Esito e = registra_differita();
  ASSERT_TRUE(e.registrata);
  const SceltaRevisione scelta = scelta_revisione(leggi_righe_registrazione(e.numero_registrazione, 0),
                                                  leggi_copie_righe(e.numero_registrazione));
  ASSERT_EQ(scelta.finestra, QStringLiteral("mcfv52"));
  // Set before the window is made, because the revision loads the registration that this global
  // names.
  registrazione_scelta = e.numero_registrazione;
  w = principale->finestre().istanza(scelta.finestra);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(c<QCheckBox>(w, "Check1")->isChecked());
  EXPECT_EQ(c<QPushButton>(w, "command4")->text(), QStringLiteral("&Elimina"));
  EXPECT_EQ(c(w, "Text2")->text(), QStringLiteral("7"));
  EXPECT_EQ(c(w, "text5")->text(), QStringLiteral("CLIENTE SRL"));
  EXPECT_EQ(c(w, "importoiva(0)")->text(), QStringLiteral("220,00"));
  delete w;
  // The revision was deleted without registering, so the invoice still has its single record.
  EXPECT_EQ(chiavi(49).size(), 1);
}

TEST_F(FinestreIvaDifferita, TheCollectionWindowListsAndCollects) {
  ASSERT_TRUE(registra_differita().registrata);
  QPointer<QWidget> w = dal_menu("mbs1", "sb13", "MCIF5");
  ASSERT_NE(w, nullptr);
  auto* f = static_cast<MCIF5*>(w.data());
  for (const char* n : {"text1", "text4", "text7"}) c(w, n);
  c<QPushButton>(w, "command1");
  c<QPushButton>(w, "command4");
  auto* lista = c<QListWidget>(w, "List1");
  ASSERT_EQ(lista->count(), 1);
  // Register, number and date fill 18 characters: "1", the 7 after five spaces, a space and the
  // ten of the date.
  EXPECT_EQ(lista->item(0)->text().left(18), QStringLiteral("1     7 10/03/2012"));
  EXPECT_EQ(c(w, "text4")->text(), QStringLiteral("Incasso fattura"));
  c(w, "text1")->setText(QStringLiteral("20/03/2012"));
  c(w, "text7")->setText(QStringLiteral("CASSA"));
  // Date and account are already filled in, so the missing selection is the only reason left to
  // refuse.
  f->command1_click();
  EXPECT_EQ(msg.mostrati.back().testo, QStringLiteral("NON E' STATA SELEZIONATA LA FATTURA"));
  lista->setCurrentRow(0);
  f->command1_click();
  EXPECT_EQ(lista->count(), 0);
  EXPECT_TRUE(c(w, "text7")->text().isEmpty());
  EXPECT_TRUE(c(w, "text4")->text().isEmpty());
  // The date stays for the next collection, while account and description are emptied.
  EXPECT_EQ(c(w, "text1")->text(), QStringLiteral("20/03/2012"));
  EXPECT_FALSE(tutti<RecIvaSospesa>(49).front().data_incasso.isEmpty());
}

TEST_F(FinestreIvaDifferita, TheCollectionTakesOnlyASelectedRowAndLeavesNoneSelected) {
  ASSERT_TRUE(registra_differita().registrata);
  fatture::DatiFattura seconda = fattura_differita();
  // A number of its own makes it a second invoice; once one is collected, the other is still there
  // to be taken by mistake.
  seconda.numero_documento = 8;
  ASSERT_TRUE(fatture::registra_fattura(seconda, fatture::descrittore(Specie::FatturaVenditaDifferita), Modo::Nuovo)
                  .registrata);
  QPointer<QWidget> w = dal_menu("mbs1", "sb13", "MCIF5");
  ASSERT_NE(w, nullptr);
  auto* f = static_cast<MCIF5*>(w.data());
  auto* lista = c<QListWidget>(w, "List1");
  ASSERT_EQ(lista->count(), 2);
  c(w, "text1")->setText(QStringLiteral("20/03/2012"));
  c(w, "text7")->setText(QStringLiteral("CASSA"));
  // Tabbing into the list makes its first row current without selecting it.
  QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
  // Sent straight to the list, the event runs its handler at once, whether or not the window is
  // active.
  QApplication::sendEvent(lista, &entra);
  ASSERT_NE(lista->currentItem(), nullptr);
  ASSERT_TRUE(lista->selectedItems().isEmpty());
  f->command1_click();
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().testo, QStringLiteral("NON E' STATA SELEZIONATA LA FATTURA"));
  EXPECT_EQ(lista->count(), 2);
  for (const RecIvaSospesa& r : tutti<RecIvaSospesa>(49)) EXPECT_TRUE(r.data_incasso.isEmpty());

  // Unlike the focus event, setCurrentRow also selects the row in this list.
  lista->setCurrentRow(1);
  ASSERT_EQ(lista->selectedItems().size(), 1);
  f->command1_click();
  ASSERT_EQ(lista->count(), 1);
  EXPECT_TRUE(lista->selectedItems().isEmpty());
  // Coming back into the list must not select the remaining invoice either, or the next click
  // would collect it.
  QApplication::sendEvent(lista, &entra);
  EXPECT_TRUE(lista->selectedItems().isEmpty());
  // The collection emptied the account; without it the refusal could come from that field instead
  // of the selection.
  c(w, "text7")->setText(QStringLiteral("CASSA"));
  // The same text was already shown earlier in this test, so the count has to grow to prove that
  // the message is a new one.
  const auto mostrati = msg.mostrati.size();
  f->command1_click();
  ASSERT_GT(msg.mostrati.size(), mostrati);
  EXPECT_EQ(msg.mostrati.back().testo, QStringLiteral("NON E' STATA SELEZIONATA LA FATTURA"));
  int incassate = 0;
  for (const RecIvaSospesa& r : tutti<RecIvaSospesa>(49)) incassate += r.data_incasso.isEmpty() ? 0 : 1;
  EXPECT_EQ(incassate, 1);
}

TEST_F(FinestreIvaDifferita, ThePositionListsByOptionAndCopiesToTheSheet) {
  ASSERT_TRUE(registra_differita().registrata);
  QPointer<QWidget> w = dal_menu("me", "e10", "VISIVAS");
  ASSERT_NE(w, nullptr);
  auto* f = static_cast<VISIVAS*>(w.data());
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Situazione Iva ad esigibilità differita"));
  EXPECT_EQ(c(w, "text1")->text(), QStringLiteral("01/01/2012"));
  EXPECT_TRUE(c<QRadioButton>(w, "Option2")->isChecked());
  auto* lista = c<QTreeWidget>(w, "XPLV1");
  ASSERT_EQ(lista->columnCount(), 8);
  ASSERT_EQ(lista->topLevelItemCount(), 1);
  EXPECT_EQ(lista->topLevelItem(0)->text(2), QStringLiteral("7"));
  // The invoice is not collected: Option2, the initial choice, and Option1 list it, Option3 does
  // not.
  c<QRadioButton>(w, "Option3")->click();
  EXPECT_EQ(lista->topLevelItemCount(), 0);
  c<QRadioButton>(w, "Option1")->click();
  EXPECT_EQ(lista->topLevelItemCount(), 1);
  // Option1 is still chosen, so the date alone decides: from 11/03 the invoice of 10/03 drops out,
  // from 10/03 it is back, the starting day being included.
  c(w, "text1")->setText(QStringLiteral("11/03/2012"));
  // setText moves no focus, so the handler for leaving the field is called by hand to refill the
  // list.
  EXPECT_TRUE(f->text1_uscita());
  EXPECT_EQ(lista->topLevelItemCount(), 0);
  c(w, "text1")->setText(QStringLiteral("10/03/2012"));
  EXPECT_TRUE(f->text1_uscita());
  ASSERT_EQ(lista->topLevelItemCount(), 1);
  f->Command1_click();
  Foglio* foglio = finestra_foglio();
  ASSERT_NE(foglio, nullptr);
  // The sheet counts from 1, with the headings in row 1 and the first invoice in row 2; column 8
  // is the last of the list's eight, here 1.000,00 + 220,00.
  EXPECT_EQ(foglio->F1Book1().testo(1, 1), QStringLiteral("Data fatt."));
  EXPECT_EQ(foglio->F1Book1().testo(1, 8), QStringLiteral("Totale fatt."));
  EXPECT_EQ(foglio->F1Book1().testo(2, 5), QStringLiteral("CLIENTE SRL"));
  EXPECT_EQ(foglio->F1Book1().testo(2, 8), QStringLiteral("1.220,00"));
}

}  // namespace
}  // namespace tarvo
