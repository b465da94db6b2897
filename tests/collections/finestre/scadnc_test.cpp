/*
 * Opens FinestraNoteCredito, which lists a party's credit notes with a tick box on each, and
 * checks which of them are left after OK or Cancel. The party is not an argument: the window finds
 * it in the global chiave_appoggio, which SetUp fills before a window is made. Ticks decide what
 * is removed, while a current line is what lets OK act at all, and the tests vary the two
 * separately. The outcome is read from the ledger through rimaste, so it can be checked after the
 * window has closed.
 */
#include "collections/finestre/scadnc.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "collections/finestre/ambiente_finestre_incassi.h"
#include "collections/finestre/registra.h"
#include "collections/note_credito.h"
#include "core/base/globali.h"
#include "shell/registro_finestre.h"

namespace tarvo {
namespace {

class FinestraNote : public test::FinestreIncassi {
 protected:
  void SetUp() override {
    FinestreIncassi::SetUp();
    // The three notes differ in nothing but their key, so removing the right ones depends on the
    // key and not on number, date or amount.
    for (const char* k : {"00000001", "00000002", "00000003"})
      rata(17, QString::fromLatin1(k), QStringLiteral("00012"), QStringLiteral("20230110"), QStringLiteral("00300"),
           -10, QStringLiteral("20230110"));
    // A positive amount for the same party: it is not a credit note, and the list has to stop at 3
    // lines.
    rata(17, QStringLiteral("00000004"), QStringLiteral("00013"), QStringLiteral("20230110"), QStringLiteral("00300"),
         50, QStringLiteral("20230110"));
    chiave_appoggio = QStringLiteral("00300");
  }
  FinestraNoteCredito* apri(TipoIncasso t) { return mostra(new FinestraNoteCredito(t)); }
  // The cast holds as long as the window in finestra was opened by this fixture's apri.
  FinestraNoteCredito* note() { return static_cast<FinestraNoteCredito*>(finestra.data()); }
  QStringList rimaste() {
    QStringList out;
    for (const VoceScadenza& v : elenco_note_credito(TipoIncasso::Incasso, QStringLiteral("00300"))) out << v.chiave;
    return out;
  }
};

TEST_F(FinestraNote, BothKindsOpenWithTheirTextsAndThePartysCreditNotesUnticked) {
  registra_finestre_collections();
  EXPECT_TRUE(finestra_registrata(QStringLiteral("SCADNC2")));
  EXPECT_TRUE(finestra_registrata(QStringLiteral("SCADNC1")));
  apri(TipoIncasso::Incasso);
  EXPECT_EQ(finestra->objectName(), QStringLiteral("SCADNC2"));
  EXPECT_TRUE(finestra->windowTitle().isEmpty());
  EXPECT_TRUE(c<QLabel>("Label1")->text().startsWith(QStringLiteral("Al cliente risultano registrate")));
  EXPECT_EQ(c<QLabel>("Label2")->text(), QStringLiteral("  N.doc.  Data              Importo"));
  EXPECT_EQ(c<QPushButton>("command1")->text(), QStringLiteral("OK"));
  EXPECT_EQ(c<QPushButton>("Command2")->text(), QStringLiteral("&Annulla"));
  auto* lista = c<QListWidget>("List1");
  ASSERT_EQ(lista->count(), 3);
  EXPECT_EQ(lista->currentRow(), -1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lista->item(i)->checkState(), Qt::Unchecked);
  delete finestra;

  apri(TipoIncasso::Pagamento);
  EXPECT_EQ(finestra->objectName(), QStringLiteral("SCADNC1"));
  EXPECT_EQ(c<QLabel>("Label1")->text(),
            QStringLiteral("Al fornitore risultano registrate nello scadenzario le seguenti note di credito. "
                           "Selezionare quelle che devono essere eliminate e confermare."));
  EXPECT_EQ(c<QListWidget>("List1")->count(), 0);  // 00300 has none among the suppliers
}

TEST_F(FinestraNote, OkWaitsForAClickedLineThenRemovesTheTickedOnesAndCloses) {
  apri(TipoIncasso::Incasso);
  auto* lista = c<QListWidget>("List1");
  // The list taking the focus makes no line current.
  for (Qt::FocusReason r : {Qt::TabFocusReason, Qt::ActiveWindowFocusReason, Qt::OtherFocusReason}) {
    // A Qt item view that takes the focus with no current item normally makes its first one
    // current. OK would then act although no line had been clicked, so three ways of gaining the
    // focus are tried.
    QFocusEvent entrata(QEvent::FocusIn, r);
    QApplication::sendEvent(lista, &entrata);
    EXPECT_EQ(lista->currentRow(), -1) << r;
  }
  lista->item(0)->setCheckState(Qt::Checked);
  lista->item(2)->setCheckState(Qt::Checked);
  note()->command1_click();  // no line clicked yet: nothing happens
  EXPECT_TRUE(finestra->isVisible());
  EXPECT_EQ(rimaste().size(), 3);

  // The line made current is the one without a tick: it enables OK but is not removed itself. Rows
  // 0 and 2 go, and 00000002 stays.
  lista->setCurrentRow(1);
  note()->command1_click();
  EXPECT_FALSE(finestra && finestra->isVisible());
  EXPECT_EQ(rimaste(), QStringList{QStringLiteral("00000002")});
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(FinestraNote, NothingTickedOrCancelRemovesNothing) {
  apri(TipoIncasso::Incasso);
  // A current line without any tick: OK closes the window and removes nothing.
  c<QListWidget>("List1")->setCurrentRow(0);
  note()->command1_click();
  EXPECT_FALSE(finestra && finestra->isVisible());
  EXPECT_EQ(rimaste().size(), 3);

  apri(TipoIncasso::Incasso);
  // Ticked and current, the state in which OK would remove the note, so its survival is due to
  // Command2 alone.
  c<QListWidget>("List1")->item(0)->setCheckState(Qt::Checked);
  c<QListWidget>("List1")->setCurrentRow(0);
  note()->Command2_click();
  EXPECT_FALSE(finestra && finestra->isVisible());
  EXPECT_EQ(rimaste().size(), 3);
}

}  // namespace
}  // namespace tarvo
