/*
 * Opens the part-payment window FinestraAcconto as a collection or as a payment, works its
 * controls by object name, and checks both what they show and what reaches the journal and the
 * ledger. SetUp supplies the instalments, apri shows the window that the tests then reach through
 * finestra, and parte names the party whose open instalments fill List1. Choosing one of them
 * proposes a residue in text10 from the amount in text6, and command1_click registers the result.
 * List1 takes its rows from the party, so parte has to come before a choice.
 */
#include "collections/finestre/mcifac.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QKeyEvent>
#include <QPushButton>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_importo.h"
#include "collections/finestre/ambiente_finestre_incassi.h"
#include "collections/finestre/registra.h"
#include "core/base/globali.h"
#include "duedates/finestre/campi.h"
#include "shell/apertura_finestre.h"
#include "shell/registro_finestre.h"

namespace tarvo {
namespace {

class FinestraAcconti : public test::FinestreIncassi {
 protected:
  void SetUp() override {
    FinestreIncassi::SetUp();
    // The open instalment on which the expected amounts rest: 1.000,00 due on 28/02/2023, so
    // 300,00 on account leaves 700,00.
    rata(17, QStringLiteral("00000001"), QStringLiteral("00012"), QStringLiteral("20230110"), QStringLiteral("00300"),
         1000, QStringLiteral("20230228"));
    rata(17, QStringLiteral("00000002"), QStringLiteral("00013"), QStringLiteral("20230110"), QStringLiteral("00300"),
         50, QStringLiteral("20230131"), QStringLiteral("20230131"));  // settled: not listed
  }
  FinestraAcconto* apri(TipoIncasso t) { return mostra(new FinestraAcconto(t)); }
  // Types `testo` into `e` key by key, as the user does.
  static void digita(QLineEdit* e, const QString& testo) {
    // QLineEdit inserts the text carried by the event, so a key code of 0 is enough. Unlike
    // setText, a key press also makes the field emit textEdited, which lets a window tell typing
    // from a value set by code.
    for (const QChar ch : testo) {
      QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(e, &k);
    }
  }
  // The party typed and its field left.
  void parte(const QString& nome) {
    // No focus really moves here, so the signal that asks for the search is emitted by hand after
    // the name is in place.
    auto* text5 = c<CampoConto>("text5");
    text5->setText(nome);
    Q_EMIT text5->ricerca_richiesta();
  }
};

TEST_F(FinestraAcconti, BothKindsOpenWithTheirCaptionsDefaultsAndNamedControls) {
  registra_finestre_collections();
  struct Caso {
    TipoIncasso tipo;
    const char *nome, *titolo, *etichetta, *nuovo, *descrizione, *importo, *scadenza;
  } casi[] = {
      {TipoIncasso::Incasso, "MCIFAC", "Registrazione incasso acconto su fattura", "Cliente:", "&Nuovo cliente",
       "Incasso fattura", "    Importo", "  Scadenza"},
      {TipoIncasso::Pagamento, "MCPFAC", "Registrazione pagamento acconto su fattura fornitore", "Fornitore:",
       "Nuovo &fornitore", "Pagamento fattura", "Importo", "Scadenza"},
  };
  for (const Caso& k : casi) {
    apri(k.tipo);
    testata_iniziale(k.nome, k.titolo, k.etichetta, k.nuovo, k.descrizione);
    // The spaces in front of the collection's captions are part of the compared text; the
    // payment's captions have none.
    EXPECT_EQ(c<QLabel>("Label10")->text(), QString::fromLatin1(k.importo));
    EXPECT_EQ(c<QLabel>("Label12")->text(), QString::fromLatin1(k.scadenza));
    EXPECT_EQ(c<QLineEdit>("text6")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(c<QLineEdit>("text10")->text(), QStringLiteral("0,00"));
    // findChild compares object names with their case, so the mixture of capitals in these names
    // has to match the window's exactly.
    for (const char* n : {"Text2", "text3", "text7", "text11", "List1", "Label8", "Label9", "command1", "Command3",
                          "command4"})
      EXPECT_NE(finestra->findChild<QWidget*>(QString::fromLatin1(n)), nullptr) << n;
    // Between them the two clicks open RPC once and hide the window, which is why two passes leave
    // two entries in aperte.
    c<QPushButton>("Command3")->click();
    c<QPushButton>("command4")->click();
    EXPECT_FALSE(finestra->isVisible());
    // The closed window still exists, hidden, so it is deleted before the next kind is opened.
    delete finestra;
  }
  EXPECT_EQ(aperte, (QStringList{QStringLiteral("RPC"), QStringLiteral("RPC")}));
}

TEST_F(FinestraAcconti, ThePartyListsItsOpenInstalmentsAndTheChoiceProposesTheResidue) {
  // The counterpart remembered for party 00300 is what puts Banca into text7 as soon as the party
  // is named.
  memorizza_contropartita(TipoIncasso::Incasso, QStringLiteral("00300"), QStringLiteral("00101"));
  FinestraAcconto* f = apri(TipoIncasso::Incasso);
  parte(QStringLiteral("Cliente Bianchi"));
  auto* lista = c<QListWidget>("List1");
  ASSERT_EQ(lista->count(), 1);
  EXPECT_EQ(c<QLineEdit>("text7")->text(), QStringLiteral("Banca"));

  // Chosen before the amount is typed: the whole instalment; the residue
  // then follows every change of the amount.
  lista->setCurrentRow(0);
  f->List1_click();
  EXPECT_DOUBLE_EQ(c<CampoImporto>("text10")->valore(), 1000);
  EXPECT_EQ(c<QLineEdit>("text11")->text(), QStringLiteral("28/02/2023"));
  auto* importo = c<CampoImporto>("text6");
  // Emptied first, so that the typed digits make 300 and are not added to the text already there:
  // 1000 - 300 = 700.
  importo->clear();
  digita(importo, QStringLiteral("300"));
  EXPECT_DOUBLE_EQ(c<CampoImporto>("text10")->valore(), 700);
  // An amount set by code moves the residue as typing does: 1000 - 250,50 = 749,50.
  importo->imposta_valore(250.5);
  EXPECT_DOUBLE_EQ(c<CampoImporto>("text10")->valore(), 749.5);

  // A residue the user types stays whatever the amount becomes, until an
  // instalment is chosen again.
  auto* residuo = c<CampoImporto>("text10");
  residuo->clear();
  digita(residuo, QStringLiteral("600"));
  importo->imposta_valore(300);
  EXPECT_DOUBLE_EQ(residuo->valore(), 600);
  // Choosing the same row again drops the typed 600 and goes back to the computed residue, 1000 -
  // 300 = 700.
  f->List1_click();
  EXPECT_DOUBLE_EQ(residuo->valore(), 700);

  // A new party: list, residue and due date go.
  QFocusEvent entrata(QEvent::FocusIn);
  // The focus entering text5 is enough to clear the old party's data; no other name has been typed
  // yet.
  QApplication::sendEvent(c<QLineEdit>("text5"), &entrata);
  EXPECT_EQ(lista->count(), 0);
  // Here the residue becomes an empty text, not the 0,00 shown at opening and after a
  // registration.
  EXPECT_TRUE(c<QLineEdit>("text10")->text().isEmpty());
  EXPECT_TRUE(data_vuota(c<CampoData>("text11")->testo()));
}

// The keyboard chooses an instalment as a click does: a row reached with the
// arrow keys proposes its residue; the focus alone chooses nothing.
TEST_F(FinestraAcconti, AnInstalmentChosenByKeyboardProposesItsResidue) {
  apri(TipoIncasso::Incasso);
  parte(QStringLiteral("Cliente Bianchi"));
  auto* lista = c<QListWidget>("List1");
  ASSERT_EQ(lista->count(), 1);
  auto* residuo = c<CampoImporto>("text10");
  // Emptied so that a residue proposed by the focus alone would show up in the next check.
  residuo->clear();
  QFocusEvent entrata(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(lista, &entrata);
  EXPECT_TRUE(residuo->text().isEmpty());
  // An arrow key moves the current row and selects it, as this does.
  lista->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
  // List1_click is not called in this test: the window itself has to react to the change of row.
  ASSERT_EQ(lista->selectedItems().size(), 1);
  EXPECT_DOUBLE_EQ(residuo->valore(), 1000);
  EXPECT_EQ(c<QLineEdit>("text11")->text(), QStringLiteral("28/02/2023"));
}

TEST_F(FinestraAcconti, RegisteringLeavesTheResidueOpenAndEmptiesTheWindowButDateAndDescription) {
  FinestraAcconto* f = apri(TipoIncasso::Incasso);
  c<QLineEdit>("text1")->setText(QStringLiteral("20/03/2023"));
  parte(QStringLiteral("Cliente Bianchi"));
  c<QLineEdit>("text7")->setText(QStringLiteral("Cassa"));
  // A negative amount with everything else filled in, so that the refusal can come from the sign
  // alone.
  c<CampoImporto>("text6")->imposta_valore(-300);
  c<QListWidget>("List1")->setCurrentRow(0);
  f->List1_click();
  f->command1_click();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("L'IMPORTO NON PUO' ESSERE NEGATIVO"));
  // Pending events run before the focus is read, so that a focus change still in the queue counts.
  QCoreApplication::processEvents();
  EXPECT_EQ(finestra->focusWidget(), c<QWidget>("text6"));
  EXPECT_TRUE(righe_giornale().empty());

  c<CampoImporto>("text6")->imposta_valore(300);
  // The instalment is chosen again with the corrected amount, which makes the residue to be left
  // open 700.
  f->List1_click();
  f->command1_click();
  EXPECT_EQ(righe_giornale().size(), 2u);
  VoceScadenza v;
  ASSERT_TRUE(leggi_partita(TipoIncasso::Incasso, QStringLiteral("00000001"), v));
  // The instalment keeps its key and stays open with the reduced amount, 1000 - 300 = 700, where a
  // full collection would have settled it.
  EXPECT_DOUBLE_EQ(v.importo, 700);
  EXPECT_TRUE(v.aperta());
  EXPECT_EQ(c<QLineEdit>("text1")->text(), QStringLiteral("20/03/2023"));
  EXPECT_EQ(c<QLineEdit>("text4")->text(), QStringLiteral("Incasso fattura"));
  for (const char* n : {"Text2", "text5", "text6", "text7"})
    EXPECT_TRUE(c<QLineEdit>(n)->text().isEmpty()) << n;
  EXPECT_TRUE(data_vuota(c<CampoData>("text11")->testo()));
  // The residue returns to 0,00 while the amount in text6 is left empty, so the two fields need
  // different checks.
  EXPECT_EQ(c<QLineEdit>("text10")->text(), QStringLiteral("0,00"));
  EXPECT_EQ(c<QListWidget>("List1")->count(), 0);
}

}  // namespace
}  // namespace tarvo
