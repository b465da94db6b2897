#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <set>

#include "ambiente_corrispettivi.h"
#include "core/base/globali.h"
#include "journal/registrazione_giornale.h"
#include "journal/revisione_giornale.h"
#include "shell/barra_menu.h"
#include "shell/barra_pulsanti.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "support/dal_desktop.h"
#include "takings/finestre/mcco.h"
#include "takings/finestre/registra.h"
#include "invoices/finestre/griglia_iva.h"

namespace tarvo {
namespace {

using fatture::Modo;

class FinestraCorrispettivoTest : public test::ArchiviCorrispettivi {
 protected:
  void SetUp() override {
    ArchiviCorrispettivi::SetUp();
    registra_finestre_takings();
    principale = new MDIForm1;
    principale->show();
  }
  void TearDown() override {
    delete principale;
    ArchiviCorrispettivi::TearDown();
  }
  template <class T = QLineEdit> T* c(QWidget* w, const QString& nome) {
    T* x = w->findChild<T*>(nome);
    EXPECT_NE(x, nullptr) << nome.toStdString();
    return x;
  }
  QLineEdit* t(QWidget* w, const char* nome) { return c(w, QString::fromLatin1(nome)); }
  QLineEdit* r(QWidget* w, const char* nome, int i) {
    return c(w, QStringLiteral("%1(%2)").arg(QString::fromLatin1(nome)).arg(i));
  }
  void controlli(QWidget* w) {
    for (const char* n : {"text1", "Text2", "text3", "text4", "text5", "text6", "Text7"}) t(w, n);
    for (int i = 0; i < fatture::RIGHE_GRIGLIA; ++i)
      for (const char* n : {"controp", "imponibile", "codiva", "importoiva"}) r(w, n, i);
    for (const char* n : {"command1", "command4"}) c<QPushButton>(w, QString::fromLatin1(n));
    c<QCheckBox>(w, QStringLiteral("Check1"));
  }
  // The debit and credit of each line.
  static std::multiset<std::pair<double, double>> importi_righe(const std::vector<RecMovContabili>& righe) {
    std::multiset<std::pair<double, double>> m;
    for (const RecMovContabili& x : righe) m.insert({x.dare, x.avere});
    return m;
  }
  MDIForm1* principale = nullptr;
};

// The window goes while a field of its holds the focus: the field's
// handlers (the grid's total, the dates' checks) must not run on the window
// half destroyed (the sanitizer pass sees it if they do).
TEST_F(FinestraCorrispettivoTest, GoingWithTheFocusInAFieldCallsNoHandler) {
  for (const char* campo : {"imponibile(0)", "text1", "text3"}) {
    SCOPED_TRACE(campo);
    auto* w = new FinestraCorrispettivo(Modo::Nuovo);
    w->show();
    w->activateWindow();
    QApplication::processEvents();
    auto* e = c(w, QString::fromLatin1(campo));
    e->setFocus();
    QApplication::processEvents();
    e->setText(QStringLiteral("1"));
    delete w;
    QApplication::processEvents();
  }
}

TEST_F(FinestraCorrispettivoTest, OpensFromTheMenuAndTheToolbarWithItsControls) {
  trova_voce_menu("mbs1", "sb4")->trigger();
  QPointer<QWidget> w = principale->finestre().caricata(QStringLiteral("mcco"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Registrazione corrispettivo"));
  controlli(w);
  EXPECT_EQ(t(w, "text1")->displayText(), QStringLiteral("__/__/2012"));
  EXPECT_EQ(t(w, "text4")->text(), QStringLiteral("Corrispettivo"));
  EXPECT_EQ(t(w, "Text7")->text(), QStringLiteral("1"));
  EXPECT_TRUE(t(w, "text6")->isReadOnly());
  EXPECT_TRUE(r(w, "importoiva", 8)->isReadOnly());
  EXPECT_TRUE(c<QCheckBox>(w, QStringLiteral("Check1"))->isChecked());
  EXPECT_EQ(c<QPushButton>(w, QStringLiteral("command4"))->text(), QStringLiteral("&Annulla"));
  w->close();
  pulsante_barra(19)->click();
  EXPECT_NE(principale->finestre().caricata(QStringLiteral("mcco")), nullptr);
}

// An entry typed VAT included: the split gives net and VAT, the total
// follows, and the registration leaves the window ready for the next entry.
TEST_F(FinestraCorrispettivoTest, TypingAnEntrySplitsTheVatAndRegistersIt) {
  auto* f = new FinestraCorrispettivo(Modo::Nuovo);
  QPointer<FinestraCorrispettivo> w = f;
  f->show();
  t(f, "text1")->setText(QStringLiteral("14/03/2012"));
  ASSERT_TRUE(f->text1_uscita());
  imposta_contatore(QStringLiteral("co1"), 4);
  f->Text2_entrata();
  EXPECT_EQ(t(f, "Text2")->text(), QStringLiteral("5"));
  ASSERT_TRUE(f->Text2_uscita());
  EXPECT_EQ(t(f, "text3")->text(), QStringLiteral("14/03/2012"));
  t(f, "text5")->setText(QStringLiteral("CLIENTE SRL"));
  EXPECT_FALSE(f->text5_uscita());
  t(f, "text5")->setText(QStringLiteral("CASSA"));
  EXPECT_TRUE(f->text5_uscita());
  GrigliaIva* g = f->griglia();
  g->controp(0)->setText(QStringLiteral("FORNITORE SPA"));
  EXPECT_FALSE(g->controp_uscita(0));
  g->controp(0)->setText(QStringLiteral("VENDITE AL BANCO"));
  EXPECT_TRUE(g->controp_uscita(0));
  g->imponibile(0)->setText(QStringLiteral("100,01"));
  g->imponibile_uscita(0);
  g->codiva(0)->setText(QStringLiteral("22"));
  ASSERT_TRUE(g->codiva_uscita(0));
  EXPECT_EQ(g->imponibile(0)->text(), QStringLiteral("81,97"));
  EXPECT_EQ(g->importoiva(0)->text(), QStringLiteral("18,04"));
  EXPECT_EQ(t(f, "text6")->text(), QStringLiteral("100,01"));
  // Split off: the VAT of the amount as it stands.
  c<QCheckBox>(f, QStringLiteral("Check1"))->setChecked(false);
  g->imponibile(1)->setText(QStringLiteral("12,35"));
  g->controp(1)->setText(QStringLiteral("VENDITE AL BANCO"));
  g->codiva(1)->setText(QStringLiteral("22"));
  ASSERT_TRUE(g->codiva_uscita(1));
  EXPECT_EQ(g->importoiva(1)->text(), QStringLiteral("2,72"));
  g->codiva(2)->setText(QStringLiteral("ES"));
  g->imponibile(2)->setText(QStringLiteral("5"));
  g->controp(2)->setText(QStringLiteral("VENDITE ESENTI"));
  ASSERT_TRUE(g->codiva_uscita(2));
  EXPECT_EQ(msg.mostrati.back().titolo, QStringLiteral("CODICE IVA"));
  EXPECT_EQ(g->importoiva(2)->text(), QString());
  EXPECT_EQ(t(f, "text6")->text(), QStringLiteral("120,08"));

  f->command1_click();
  ASSERT_FALSE(chiavi(8).isEmpty());
  EXPECT_DOUBLE_EQ(righe_di(QStringLiteral("1")).front().dare, 120.08);
  EXPECT_TRUE(t(f, "Text2")->text().isEmpty());
  EXPECT_TRUE(g->controp(0)->text().isEmpty());
  EXPECT_TRUE(g->importoiva(0)->isReadOnly());
  EXPECT_EQ(t(f, "text4")->text(), QStringLiteral("Corrispettivo"));
  EXPECT_EQ(t(f, "text1")->text(), QStringLiteral("14/03/2012"));
  EXPECT_EQ(contatore(QStringLiteral("co1")), 5);
  // The next entry recalls the accounts of this one.
  ASSERT_TRUE(f->text1_uscita());
  EXPECT_EQ(t(f, "text5")->text(), QStringLiteral("CASSA"));
  EXPECT_EQ(g->controp(0)->text(), QStringLiteral("VENDITE AL BANCO"));
  EXPECT_EQ(g->codiva(0)->text(), QStringLiteral("22"));
  delete w;
}

// The confirmation reads each typed date and number once: a text that does
// not read is refused with the message a wrong value of that field gets,
// the focus goes to it and nothing is written; a document date left as the
// year's mask takes the registration date.
TEST_F(FinestraCorrispettivoTest, TextsThatDoNotReadAreRefusedAtTheConfirmation) {
  struct Caso {
    const char* campo;  // nullptr: every field as typed below
    const char* testo;
    const char* messaggio;  // nullptr: registered
    const char* data_documento;  // registered: the lines' document date
  };
  const char* const DATA = "La data inserita non è valida";
  const Caso casi[] = {
      {nullptr, nullptr, nullptr, "20120312"},
      {"text3", "__/__/2012", nullptr, "20120314"},
      {"text1", "31/04/2012", DATA, nullptr},
      {"text1", "1_/03/2012", DATA, nullptr},
      {"text1", "__/__/____", "NON E' STATA INSERITA LA DATA DI REGISTRAZIONE", nullptr},
      {"text3", "29/02/2013", DATA, nullptr},
      {"text3", "12/03/20__", DATA, nullptr},
      {"Text7", "x", "Il registro iva deve essere un numero da 1 a 9", nullptr},
      {"Text2", "12A", "Il numero del documento può avere al massimo cinque cifre", nullptr},
      {"Text2", "3 7", "Il numero del documento può avere al massimo cinque cifre", nullptr},
  };
  int numero = 10;
  for (const Caso& caso : casi) {
    SCOPED_TRACE(std::string(caso.campo ? caso.campo : "") + " " + (caso.testo ? caso.testo : ""));
    QPointer<FinestraCorrispettivo> f = new FinestraCorrispettivo(Modo::Nuovo);
    // Opened as the desktop opens a window, active: a refused field takes
    // the focus back only in the active window.
    f->show();
    f->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->isActiveWindow());
    t(f, "text1")->setText(QStringLiteral("14/03/2012"));
    t(f, "Text2")->setText(QString::number(++numero));
    t(f, "text3")->setText(QStringLiteral("12/03/2012"));
    t(f, "text5")->setText(QStringLiteral("CASSA"));
    r(f, "controp", 0)->setText(QStringLiteral("VENDITE AL BANCO"));
    r(f, "imponibile", 0)->setText(QStringLiteral("100,00"));
    r(f, "codiva", 0)->setText(QStringLiteral("22"));
    r(f, "importoiva", 0)->setText(QStringLiteral("22,00"));
    t(f, "text6")->setText(QStringLiteral("122,00"));
    if (caso.campo) t(f, caso.campo)->setText(QString::fromUtf8(caso.testo));
    msg.mostrati.clear();
    const size_t righe = tutti<RecMovContabili>(8).size();
    f->command1_click();
    if (caso.messaggio) {
      EXPECT_EQ(tutti<RecMovContabili>(8).size(), righe);
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(caso.messaggio));
      // The loop runs on after the message before the user looks or types.
      for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
      ASSERT_NE(f->focusWidget(), nullptr);
      EXPECT_EQ(f->focusWidget()->objectName(), QString::fromLatin1(caso.campo));
    } else {
      EXPECT_TRUE(msg.mostrati.empty());
      ASSERT_EQ(tutti<RecMovContabili>(8).size(), righe + 3);
      EXPECT_EQ(tutti<RecMovContabili>(8).back().data_documento, QString::fromLatin1(caso.data_documento));
    }
    delete f;
  }
  EXPECT_TRUE(libero(QStringLiteral("mc")));
  EXPECT_TRUE(libero(QStringLiteral("co1")));
}

// The journal review opens the revision for a takings entry; it opens with
// "Scorporo Iva" ticked and the entry as stored, closing it changes nothing,
// and registered unchanged it stores the same amounts (the loaded rows are
// not split again).
TEST_F(FinestraCorrispettivoTest, TheRevisionOpensFromTheReviewAndClosingChangesNothing) {
  ASSERT_TRUE(registra(corrispettivo_semplice()).registrata);
  const auto righe = leggi_righe_registrazione(QStringLiteral("1"), 0);
  const SceltaRevisione scelta = scelta_revisione(righe, leggi_copie_righe(QStringLiteral("1")));
  ASSERT_EQ(scelta.azione, AzioneRevisione::Finestra);
  ASSERT_EQ(scelta.finestra, QStringLiteral("mcco2"));
  registrazione_scelta = QStringLiteral("1");
  QPointer<QWidget> w = principale->finestre().istanza(scelta.finestra);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Revisione corrispettivo"));
  controlli(w);
  EXPECT_TRUE(c<QCheckBox>(w, QStringLiteral("Check1"))->isChecked());
  EXPECT_EQ(c<QPushButton>(w, QStringLiteral("command4"))->text(), QStringLiteral("&Elimina"));
  EXPECT_EQ(t(w, "Text2")->text(), QStringLiteral("5"));
  EXPECT_EQ(t(w, "text5")->text(), QStringLiteral("CASSA"));
  EXPECT_EQ(r(w, "controp", 1)->text(), QStringLiteral("VENDITE ESENTI"));
  EXPECT_EQ(r(w, "importoiva", 0)->text(), QStringLiteral("22,00"));
  // Its own number is not "already registered".
  EXPECT_TRUE(static_cast<FinestraCorrispettivo*>(w.data())->Text2_uscita());
  w->close();
  delete w;
  EXPECT_EQ(righe_di(QStringLiteral("1")).size(), 4u);
  EXPECT_EQ(chiavi(7).size(), 2);

  w = principale->finestre().istanza(QStringLiteral("mcco2"));
  ASSERT_NE(w, nullptr);
  static_cast<FinestraCorrispettivo*>(w.data())->command1_click();
  EXPECT_TRUE(righe_di(QStringLiteral("1")).empty());
  const auto nuove = tutti<RecMovContabili>(8);
  ASSERT_EQ(nuove.size(), 4u);
  EXPECT_NE(nuove[0].numero_registrazione, QStringLiteral("1"));
  EXPECT_EQ(importi_righe(nuove), (std::multiset<std::pair<double, double>>{{172, 0}, {0, 100}, {0, 22}, {0, 50}}));
  EXPECT_EQ(chiavi(7).size(), 2);
  delete w;
}

// In the revision, opened as the review opens it, the ticked "Scorporo Iva"
// splits an amount typed VAT included as its code is left: 244,00 at 22 %
// shows 200,00 and 44,00, the total follows, and that is what is stored.
TEST_F(FinestraCorrispettivoTest, TheRevisionSplitsAnAmountTypedVatIncluded) {
  ASSERT_TRUE(registra(corrispettivo_semplice()).registrata);
  registrazione_scelta = QStringLiteral("1");
  QPointer<QWidget> w = principale->finestre().istanza(QStringLiteral("mcco2"));
  registrazione_scelta.clear();
  ASSERT_NE(w, nullptr);
  w->show();
  w->activateWindow();
  QApplication::processEvents();
  ASSERT_TRUE(c<QCheckBox>(w, QStringLiteral("Check1"))->isChecked());
  QLineEdit* imponibile = r(w, "imponibile", 0);
  test::clic_dal_desktop(imponibile);
  imponibile->selectAll();
  test::digita_dal_desktop(w, QStringLiteral("244\t"));
  ASSERT_EQ(QApplication::focusWidget(), r(w, "codiva", 0));
  test::digita_dal_desktop(w, QStringLiteral("\t"));
  EXPECT_EQ(imponibile->text(), QStringLiteral("200,00"));
  EXPECT_EQ(r(w, "importoiva", 0)->text(), QStringLiteral("44,00"));
  EXPECT_EQ(t(w, "text6")->text(), QStringLiteral("294,00"));
  msg.mostrati.clear();
  test::clic_dal_desktop(c<QPushButton>(w, QStringLiteral("command1")));
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_TRUE(righe_di(QStringLiteral("1")).empty());
  const auto nuove = tutti<RecMovContabili>(8);
  ASSERT_EQ(nuove.size(), 4u);
  EXPECT_EQ(importi_righe(nuove), (std::multiset<std::pair<double, double>>{{294, 0}, {0, 200}, {0, 44}, {0, 50}}));
  delete w;
}

}  // namespace
}  // namespace tarvo
