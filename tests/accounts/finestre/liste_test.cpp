/*
 * Tests the pick-lists of accounts and the field that opens them. The two sides talk through
 * shared globals: testo_ricerca carries the text to search for into a list, and scelta_ricerca
 * carries the chosen name back, empty when nothing was chosen. The first tests build the real
 * lists and press keys in them; the CampoFinestre tests replace the opening of a list with a
 * function that notes the call and answers at once, so that no dialog has to run. The accounts are
 * written in SetUp, before a list reads them.
 */
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <algorithm>
#include <memory>
#include <optional>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/ricerca.h"
#include "azienda_prova.h"
#include "core/archivi/procedure.h"
#include "shell/mdiform1.h"
#include "shell/riga_aiuto.h"

namespace tarvo::test {
namespace {

void premi_lista(QWidget* w, int tasto, const QString& testo = {}) {
  // sendEvent delivers the event before it returns and does not take ownership, so an event on the
  // stack will do.
  QKeyEvent giu(QEvent::KeyPress, tasto, Qt::NoModifier, testo);
  QApplication::sendEvent(w, &giu);
}

class ListeFinestre : public AziendaProva {
 protected:
  void SetUp() override {
    AziendaProva::SetUp();
    conto("00051", "B&B Ospitalita", "c", "Lecce", "00001", "00005");
    conto("00052", "Bianchi", "c", "Bari", "00001", "00005");
    conto("00053", "Bosco", "f", "Trento", "00002", "00006");
  }
  void TearDown() override {
    // CampoFinestre installs a function that captures the test object; left in place, it would be
    // called after that object is destroyed.
    imposta_apertura_liste(nullptr);
    AziendaProva::TearDown();
  }
};

TEST_F(ListeFinestre, PickListShowsItsRowsAndHandsTheChoiceBack) {
  testo_ricerca = "B";
  FinestraRicerca w(ListaRicerca::ricerca2);
  EXPECT_EQ(w.objectName(), "ricerca2");
  QListWidget* l = w.findChild<QListWidget*>("List1");
  ASSERT_TRUE(l);
  // Bosco also begins with B but is a supplier, so the customers' list leaves it out.
  ASSERT_EQ(l->count(), 2);
  EXPECT_EQ(l->currentRow(), 0);
  // The name column is 30 wide plus one blank: "B&B Ospitalita" has 14 characters and 14 + 17 =
  // 31. The doubled & comes on top of that width.
  EXPECT_EQ(l->item(0)->text(), "B&&B Ospitalita" + QString(17, ' ') + "Lecce");
  premi_lista(l, Qt::Key_Return);
  // The choice comes back with a single & but still padded to the column: 14 + 16 = 30.
  EXPECT_EQ(scelta_ricerca, "B&B Ospitalita" + QString(16, ' '));
  EXPECT_EQ(w.result(), QDialog::Accepted);

  testo_ricerca = "B";
  FinestraRicerca esc(ListaRicerca::ricerca2);
  premi_lista(esc.lista(), Qt::Key_Escape);
  EXPECT_TRUE(scelta_ricerca.isEmpty());

  testo_ricerca = "zzz";
  FinestraRicerca vuota(ListaRicerca::ricerca2);
  EXPECT_EQ(vuota.lista()->count(), 0);
  // Enter on an empty list has no row to take, and the choice must come out empty rather than keep
  // an older one.
  premi_lista(vuota.lista(), Qt::Key_Return);
  EXPECT_TRUE(scelta_ricerca.isEmpty());
}

TEST_F(ListeFinestre, MostUsedListPreselectsAndCountsTheChoice) {
  {
    RICERCAF vuota;
    EXPECT_EQ(vuota.objectName(), "RICERCAF");
    ASSERT_TRUE(vuota.findChild<QListWidget*>("List1"));
    premi_lista(vuota.lista(), Qt::Key_Return);
    EXPECT_TRUE(scelta_ricerca.isEmpty());
  }
  apri_facil();
  for (const char* c : {"00051", "00052"}) {
    RecRicercaFacilitata r;
    r.utilizzi = QString(c) == "00052" ? 2 : 1;
    ASSERT_EQ(scrivi(han_ff, c, r, vmx::PUT_SOSTITUISCI), vmx::OK);
  }
  chiudi_facil();
  RICERCAF w;
  ASSERT_EQ(w.lista()->count(), 2);
  // Bianchi has 2 uses against 1, so its row is the one preselected, although it is not the first.
  EXPECT_EQ(w.lista()->currentRow(), 1);
  // Here the code starts 40 characters after the start of the name, counting the & once: 14 + 26.
  EXPECT_EQ(w.lista()->item(0)->text(), "B&&B Ospitalita" + QString(26, ' ') + "00051");
  premi_lista(w.lista(), Qt::Key_Return);
  EXPECT_EQ(scelta_ricerca, "Bianchi");
  apri_facil();
  RecRicercaFacilitata letto;
  leggi(han_ff, 0, vmx::GET_UGUALE, "00052", letto);
  chiudi_facil();
  // Choosing the account adds one to its stored uses: 2 + 1.
  EXPECT_EQ(letto.utilizzi, 3);
}

// The text a list shows for its row i, as its delegate draws it.
QString mostrato(const QListWidget* l, int i) {
  // A delegate may change the text on its way to the screen, so item()->text() alone would give
  // the row as held, with the & doubled.
  const auto* d = qobject_cast<const QStyledItemDelegate*>(l->itemDelegate());
  return d ? d->displayText(l->item(i)->data(Qt::DisplayRole), l->locale()) : l->item(i)->text();
}

// Every pick-list shows a name's "&" once, though its rows hold it doubled.
TEST_F(ListeFinestre, PickListsShowANameAsItIs) {
  // This name really contains two &, so it tells undoubling from plain removal: the row holds four
  // and must show two.
  conto("00055", "A&&B Doppio", "c", "Como", "00001", "00005");
  apri_facil();
  RecRicercaFacilitata r;
  ASSERT_EQ(scrivi(han_ff, "00051", r, vmx::PUT_SOSTITUISCI), vmx::OK);
  ASSERT_EQ(scrivi(han_ff, "00055", r, vmx::PUT_SOSTITUISCI), vmx::OK);
  chiudi_facil();
  const struct {
    std::optional<ListaRicerca> lista;  // none: the most used accounts
    const char* testo;
  } casi[] = {
      {ListaRicerca::ricerca1, "A"}, {ListaRicerca::ricerca2, "A"}, {ListaRicerca::ricerca6, "A"},
      {ListaRicerca::ricerca7, "A"}, {std::nullopt, ""},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.lista ? nome_lista(*k.lista).toStdString() : "RICERCAF");
    testo_ricerca = QString::fromLatin1(k.testo);
    std::unique_ptr<QDialog> w;
    if (k.lista) w = std::make_unique<FinestraRicerca>(*k.lista);
    else w = std::make_unique<RICERCAF>();
    const QListWidget* l = w->findChild<QListWidget*>("List1");
    ASSERT_TRUE(l);
    QStringList righe;
    for (int i = 0; i < l->count(); ++i) righe << mostrato(l, i);
    // A row may be the bare name or the name followed by blanks and other columns; asking for the
    // blank keeps a longer name from counting.
    const auto inizia = [&](const QString& nome) {
      return std::count_if(righe.begin(), righe.end(),
                           [&](const QString& t) { return t == nome || t.startsWith(nome + ' '); });
    };
    EXPECT_EQ(inizia("A&&B Doppio"), 1) << righe.join('|').toStdString();
    EXPECT_EQ(inizia("B&B Ospitalita"), 1) << righe.join('|').toStdString();
  }
}

TEST_F(ListeFinestre, AgentsListSelectsNothingAndEnterHandsBackNothing) {
  conto("00054", "Agente Rossi", "ag", "Roma", "00002", "00007");
  FinestraRicerca w(ListaRicerca::ricerca4);
  EXPECT_EQ(w.lista()->count(), 1);
  EXPECT_TRUE(w.lista()->selectedItems().isEmpty());
  premi_lista(w.lista(), Qt::Key_Return);
  EXPECT_TRUE(scelta_ricerca.isEmpty());
}

class CampoFinestre : public ListeFinestre {
 protected:
  void SetUp() override {
    ListeFinestre::SetUp();
    // Joining the list's name and testo_ricerca at the moment of opening lets one string check
    // both, as in "ricerca2:Bia".
    imposta_apertura_liste([this](const QString& nome) {
      aperte << nome + ":" + testo_ricerca;
      scelta_ricerca = risposta;
    });
  }
  QStringList aperte;
  QString risposta;
};

TEST_F(CampoFinestre, F5AndF9OpenTheListsAndTakeTheChoiceBack) {
  QWidget finestra;
  auto* campo = new CampoConto(varianti::clienti(), {.f9 = true, .cerca_dopo_lista = true}, &finestra);
  int ricerche = 0;
  QObject::connect(campo, &CampoConto::ricerca_richiesta, [&] { ++ricerche; });
  campo->setText("Bia");
  risposta = "Bianchi";
  premi_lista(campo, Qt::Key_F5);
  EXPECT_EQ(aperte, QStringList({"ricerca2:Bia"}));
  EXPECT_EQ(campo->text(), "Bianchi");
  EXPECT_EQ(ricerche, 1);

  // F9 hands nothing over; Esc in the list leaves the field empty.
  risposta.clear();
  premi_lista(campo, Qt::Key_F9);
  // "Bia" is what the earlier F5 left in testo_ricerca; the field itself already held "Bianchi",
  // so F9 passed on nothing.
  EXPECT_EQ(aperte.last(), "RICERCAF:Bia");
  EXPECT_TRUE(campo->text().isEmpty());

  // A window that chooses suppliers switches the variant.
  campo->imposta_variante(varianti::fornitori());
  premi_lista(campo, Qt::Key_F5);
  EXPECT_TRUE(aperte.last().startsWith("ricerca3:"));

  // A list with the city hands the name back padded to its width: the field
  // shows the name without the blanks, and the look-up still runs on it.
  risposta = "ROSSI & FIGLI SPA" + QString(13, ' ');
  // The count is taken afresh because the keys pressed since the last check may have raised it.
  // The name has 17 characters, and 13 blanks fill it to 30.
  const int prima = ricerche;
  premi_lista(campo, Qt::Key_F5);
  EXPECT_EQ(campo->text(), "ROSSI & FIGLI SPA");
  EXPECT_EQ(ricerche, prima + 1);
}

TEST_F(CampoFinestre, F9OnlyWhereTheFieldHasItAndEscClosesOnlyWhereAsked) {
  QWidget finestra;
  auto* campo = new CampoConto(varianti::tutti_i_conti(), {}, &finestra);
  campo->setText("Bosco");
  premi_lista(campo, Qt::Key_F9);
  EXPECT_TRUE(aperte.isEmpty());
  EXPECT_EQ(campo->text(), "Bosco");

  QWidget finestra2;
  finestra2.show();
  auto* chiude = new CampoConto(varianti::tutti_i_conti(), {.esc_chiude = true}, &finestra2);
  premi_lista(chiude, Qt::Key_Escape);
  EXPECT_FALSE(finestra2.isVisible());
}

TEST_F(CampoFinestre, HintLineAndLookUpOnLeavingButNotWhenAListTakesTheFocus) {
  MDIForm1 principale;
  principale.show();
  QWidget finestra;
  auto* campo = new CampoConto(varianti::tutti_i_conti(), {}, &finestra);
  finestra.show();
  int ricerche = 0;
  QObject::connect(campo, &CampoConto::ricerca_richiesta, [&] { ++ricerche; });
  QFocusEvent entrata(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(campo, &entrata);
  EXPECT_EQ(testo_riga_aiuto(), "F5 ricerca facilitata");
  // This reason means that another window became active, as when a list opens over the field: the
  // user has not left it, so neither the look-up nor the clearing of the hint may happen.
  QFocusEvent lista(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(campo, &lista);
  EXPECT_EQ(ricerche, 0);
  EXPECT_EQ(testo_riga_aiuto(), "F5 ricerca facilitata");
  QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(campo, &uscita);
  EXPECT_EQ(ricerche, 1);
  EXPECT_TRUE(testo_riga_aiuto().isEmpty());
  // Closing the window is not leaving the field.
  finestra.hide();
  QFocusEvent chiusura(QEvent::FocusOut, Qt::OtherFocusReason);
  QApplication::sendEvent(campo, &chiusura);
  EXPECT_EQ(ricerche, 1);
}

TEST_F(CampoFinestre, TypedKeysComplete) {
  QWidget finestra;
  auto* campo = new CampoConto(varianti::clienti(), {}, &finestra);
  // The key code is 0, so only the event's text can drive the completion. Each letter replaces the
  // selected rest of the previous proposal: after "Bia" the field adds "nchi" and selects it.
  for (QChar c : QString("Bia")) premi_lista(campo, 0, QString(c));
  EXPECT_EQ(campo->text(), "Bianchi");
  EXPECT_EQ(campo->selectedText(), "nchi");
  premi_lista(campo, Qt::Key_Backspace);  // the field removes the selected rest
  EXPECT_EQ(campo->text(), "Bia");
}

}  // namespace
}  // namespace tarvo::test
