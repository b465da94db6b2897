/*
 * Drives the sheet's dialogs through their own controls and checks what reaches the open sheet:
 * row heights and column widths, number format, sorting, print settings and page format. Each test
 * starts from a sheet the fixture has just filled, selects a range, builds a dialog, sets its
 * fields, clicks a button and then reads the sheet back. The dialogs get no sheet passed in, so
 * selection, misura_foglio and the open sheet window are state shared through globals and must be
 * set before a dialog is built. Closed dialogs go by deferred deletion, which the tests flush by
 * hand because no event loop runs between steps.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "core/base/globali.h"
#include "platform/print/superficie.h"
#include "printing/dialoghi_foglio.h"
#include "printing/dialogo_pagina.h"
#include "printing/foglio.h"
#include "printing/registra.h"
#include "printing/stampa_foglio.h"
#include "shell/apertura_finestre.h"
#include "shell/registro_finestre.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

// The texts a window shows, by the control's name: a label, button, option
// or check box's caption.
QString dialoghi_testo_di(QWidget* w, const QString& nome) {
  // QAbstractButton covers push buttons, options and check boxes in one cast. An absent name, or a
  // control of another kind such as a list, gives a text with the name in it, so the failed
  // comparison says which control it was.
  QObject* o = w->findChild<QObject*>(nome);
  if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
  if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
  if (auto* c = qobject_cast<QLineEdit*>(o)) return c->text();
  return QStringLiteral("<%1 mancante>").arg(nome);
}

// Collects only the labels without an object name, in child order. Named labels are compared by
// name instead, so a label that gains a name drops out of this list.
QStringList dialoghi_etichette(QWidget* w) {
  QStringList t;
  for (QLabel* l : w->findChildren<QLabel*>())
    if (l->objectName().isEmpty()) t << l->text();
  return t;
}

// Holds one open sheet per test. A1 has "Nome", C2:C5 hold R2 to R5 and D2:D5 hold 10 * (r % 3),
// that is 20, 0, 10, 20; the tie between rows 2 and 5 matters to the sort test.
class DialoghiFoglioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    azzera_globali();
    // Points into the sheet window, so it is good only while that window lives; a test that closes
    // the window must not use it afterwards.
    foglio = &apri_foglio(false).F1Book1();
    foglio->testo(1, 1, QStringLiteral("Nome"));
    for (int r = 2; r <= 5; ++r) {
      foglio->testo(r, 3, QStringLiteral("R%1").arg(r));
      foglio->numero(r, 4, 10.0 * (r % 3));
    }
    // Filling the sheet is not part of what is tested: from zero, the mark tells only what the
    // dialog did.
    finestra_foglio()->foglio_modificato = 0;
  }
  void TearDown() override {
    // The window may already be gone, since one test closes it itself.
    if (Foglio* f = finestra_foglio()) {
      f->foglio_modificato = 0;
      f->close();
    }
    // Delivers the pending deletions now, so that no window of this test lives on into the next.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    azzera_globali();
  }
  // A dialog as the registry builds it, shown offscreen.
  template <class D>
  D* apri() {
    // Nobody here owns the dialog: it has to delete itself on closing, which chiuso() checks.
    auto* d = new D;
    d->show();
    return d;
  }
  // Call it while the dialog still exists, that is right after the click: the guard is built from
  // the raw pointer and turns null only if the flush destroys the widget. A dialog merely hidden
  // gives false. After true, the caller's pointer is dangling.
  bool chiuso(QWidget* d) {
    QPointer<QWidget> g(d);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return g.isNull();
  }
  FoglioDati* foglio = nullptr;
};

TEST_F(DialoghiFoglioTest, OgniDialogoHaIControlliEITestiPrevisti) {
  registra_finestre_printing();
  for (const char* nome : {"fogliod1", "fogliod2", "fogliod3", "FOGLIO2"})
    EXPECT_TRUE(finestra_registrata(QLatin1String(nome))) << nome;

  struct Caso {
    // A function rather than a ready widget, because misura_foglio must be set just before
    // fogliod1 is built: the same class serves heights (1) and widths (2).
    std::function<QWidget*()> apri;
    QString titolo;
    std::vector<std::pair<QString, QString>> controlli;  // name, caption (empty: only present)
    QStringList etichette;
  };
  std::vector<Caso> casi{
      {[] { misura_foglio = 1; return new fogliod1; }, "Altezza riga",
       {{"text1", "12,75"}, {"Label1", " Altezza"}, {"command1", "OK"}, {"Command2", "&Annulla"}}, {}},
      {[] { misura_foglio = 2; return new fogliod1; }, "Larghezza colonna",
       {{"text1", "8,43"}, {"Label1", "Larghezza"}, {"command1", "OK"}, {"Command2", "&Annulla"}}, {}},
      {[] { return new fogliod2; }, "Formato numero",
       {{"List1", ""}, {"Text1", "general"}, {"command1", "OK"}, {"Command2", "&Annulla"}}, {"Formato "}},
      {[] { return new fogliod3; }, "Ordinamento",
       {{"Option1", "Per riga"}, {"Option2", "Per colonna"}, {"Option3", "Crescente"}, {"Option4", "Decrescente"},
        {"combo1", ""}, {"command1", "OK"}, {"Command2", "&Annulla"}},
       {"Chiave"}},
      {[] { return new FOGLIO2; }, "Impostazioni stampa",
       {{"text1", ""}, {"Text2", ""}, {"Option7", "Orientamento verticale"}, {"Option8", "Orientamento orizzontale"},
        {"Check1", "Stampa griglia"}, {"command1", "OK"}, {"Command2", "&Annulla"}},
       {"Intestazione", "Piè di pagina"}},
  };
  for (const Caso& c : casi) {
    QWidget* d = c.apri();
    d->show();
    EXPECT_EQ(d->windowTitle(), c.titolo);
    for (const auto& [nome, testo] : c.controlli) {
      EXPECT_NE(d->findChild<QWidget*>(nome), nullptr) << c.titolo.toStdString() << ": " << nome.toStdString();
      if (!testo.isEmpty()) {
        EXPECT_EQ(dialoghi_testo_di(d, nome), testo) << nome.toStdString();
      }
    }
    EXPECT_EQ(dialoghi_etichette(d), c.etichette) << c.titolo.toStdString();
    d->close();
  }
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DialoghiFoglioTest, ListeEScelteIniziali) {
  auto* d2 = apri<fogliod2>();
  QStringList formati;
  // The order counts as well as the texts, since another test picks a format by its index.
  for (int i = 0; i < d2->List1->count(); ++i) formati << d2->List1->item(i)->text();
  EXPECT_EQ(formati, QStringList({"general", "#", "0,0", "0,00", "0,000", "#.###", "#.##0,0", "#.##0,00"}));
  d2->close();

  auto* d3 = apri<fogliod3>();
  EXPECT_TRUE(d3->Option1->isChecked());
  EXPECT_TRUE(d3->Option3->isChecked());
  d3->close();
}

TEST_F(DialoghiFoglioTest, AltezzaELarghezzaSulleRigheEColonneDellaSelezione) {
  // Rows 2 to 4 and columns 2 to 3: the measure goes to whole rows or columns of the range, and
  // the neighbours checked below must keep their defaults.
  foglio->seleziona(2, 2, 4, 3);
  misura_foglio = 1;
  auto* d = apri<fogliod1>();
  d->text1->setText(QStringLiteral("20,5"));
  d->command1->click();
  EXPECT_TRUE(chiuso(d));
  for (int r = 2; r <= 4; ++r) EXPECT_DOUBLE_EQ(foglio->altezza_riga(r), 20) << r;  // halves to even
  EXPECT_DOUBLE_EQ(foglio->altezza_riga(1), 12.75);
  EXPECT_DOUBLE_EQ(foglio->altezza_riga(5), 12.75);
  EXPECT_EQ(finestra_foglio()->foglio_modificato, 1);

  misura_foglio = 2;
  d = apri<fogliod1>();
  EXPECT_EQ(d->text1->text(), QStringLiteral("8,43"));
  d->text1->setText(QStringLiteral("21,5"));
  d->command1->click();
  // 21,5 lies halfway and goes to the even 22, just as 20,5 went down to 20 above.
  EXPECT_DOUBLE_EQ(foglio->larghezza_colonna(2), 22);
  EXPECT_DOUBLE_EQ(foglio->larghezza_colonna(3), 22);
  EXPECT_DOUBLE_EQ(foglio->larghezza_colonna(4), 8.43);
  // The rows kept their height: misura_foglio chose the columns.
  EXPECT_DOUBLE_EQ(foglio->altezza_riga(2), 20);
}

TEST_F(DialoghiFoglioTest, UnaMisuraOltre32000DiventaIlMassimo) {
  foglio->seleziona(2, 2, 2, 2);
  misura_foglio = 1;
  auto* d = apri<fogliod1>();
  QPointer<fogliod1> g(d);
  d->text1->setText(QStringLiteral("50000"));
  QString mostrato;
  // Connected after the 50000 is typed, so the only text it can catch is the one the dialog itself
  // writes back on OK.
  QObject::connect(d->text1, &QLineEdit::textChanged, [&](const QString& t) { mostrato = t; });
  d->command1->click();
  EXPECT_EQ(mostrato, QStringLiteral("32000"));
  // The sheet keeps heights within what a workbook holds.
  EXPECT_DOUBLE_EQ(foglio->altezza_riga(2), 409);
}

TEST_F(DialoghiFoglioTest, FormatoNumeroSceltoOScrittoVaAllaSelezione) {
  foglio->seleziona(2, 4, 5, 4);
  foglio->formato_numero(QStringLiteral("#.##0,00"));
  auto* d = apri<fogliod2>();
  EXPECT_EQ(d->Text1->text(), QStringLiteral("#.##0,00"));
  // Emits the list's signal directly in place of a mouse click; item 3 is "0,00".
  d->List1->itemClicked(d->List1->item(3));
  EXPECT_EQ(d->Text1->text(), QStringLiteral("0,00"));
  d->command1->click();
  EXPECT_EQ(foglio->formato_numero(), QStringLiteral("0,00"));
  // Row 5 holds 10 * (5 % 3) = 20, shown with two decimals.
  EXPECT_EQ(foglio->testo(5, 4), QStringLiteral("20,00"));

  d = apri<fogliod2>();
  d->Text1->setText(QStringLiteral("0,000"));
  d->command1->click();
  EXPECT_EQ(foglio->testo(2, 4), QStringLiteral("20,000"));
}

TEST_F(DialoghiFoglioTest, OrdinamentoChiaviDellaSelezioneEOrdineDecrescente) {
  foglio->seleziona(2, 3, 5, 4);  // C2:D5
  auto* d = apri<fogliod3>();
  auto chiavi = [&] {
    QStringList t;
    for (int i = 0; i < d->combo1->count(); ++i) t << d->combo1->itemText(i);
    return t;
  };
  // Until an option is clicked the list runs from 1 to 4. A click refills it from the selection:
  // rows 2 to 5 for Option2, columns 3 and 4 for Option1.
  EXPECT_EQ(chiavi(), QStringList({" 1", " 2", " 3", " 4"}));
  d->Option2->click();
  EXPECT_EQ(chiavi(), QStringList({" 2", " 3", " 4", " 5"}));
  d->Option1->click();
  EXPECT_EQ(chiavi(), QStringList({" 3", " 4"}));
  EXPECT_EQ(d->combo1->currentText(), QStringLiteral(" 3"));
  d->combo1->setCurrentIndex(1);  // column D
  d->Option4->click();
  d->command1->click();
  EXPECT_TRUE(chiuso(d));
  // D held 20, 0, 10, 20 in rows 2 to 5: descending, the rows move whole.
  QStringList ordine;
  for (int r = 2; r <= 5; ++r) ordine << foglio->testo(r, 3) + QLatin1Char('=') + foglio->testo(r, 4);
  // R2 and R5 both hold 20 and share the first two places, so their mutual order is left
  // unchecked; only the last two rows are certain.
  EXPECT_EQ(ordine.mid(2), QStringList({"R4=10", "R3=0"}));
  EXPECT_EQ(foglio->testo(1, 1), QStringLiteral("Nome"));  // outside the selection
}

TEST_F(DialoghiFoglioTest, OrdinamentoRifiutatoChiudeSenzaToccareIlFoglio) {
  foglio->seleziona(2, 3, 5, 4);
  auto* d = apri<fogliod3>();
  // No row or column has the number 0, so the sort is refused: the dialog still closes, and the
  // sheet is not marked as modified.
  d->combo1->setEditText(QStringLiteral("0"));
  d->command1->click();
  EXPECT_TRUE(chiuso(d));
  for (int r = 2; r <= 5; ++r) EXPECT_EQ(foglio->testo(r, 3), QStringLiteral("R%1").arg(r));
  EXPECT_EQ(finestra_foglio()->foglio_modificato, 0);
}

TEST_F(DialoghiFoglioTest, AnnullaNonCambiaNulla) {
  foglio->seleziona(2, 3, 5, 4);
  foglio->stampa.intestazione = QStringLiteral("Listino");
  const double altezza = foglio->altezza_riga(2);
  const QString formato = foglio->formato_numero();

  misura_foglio = 1;
  auto* d1 = apri<fogliod1>();
  d1->text1->setText(QStringLiteral("30"));
  d1->Command2->click();
  auto* d2 = apri<fogliod2>();
  d2->Text1->setText(QStringLiteral("0,0"));
  d2->Command2->click();
  auto* d3 = apri<fogliod3>();
  d3->Option4->click();
  d3->Command2->click();
  auto* d4 = apri<FOGLIO2>();
  d4->text1->setText(QStringLiteral("Altro"));
  d4->Option8->click();
  d4->Check1->click();
  d4->Command2->click();
  // The guards can be taken after the clicks only because deletion is deferred: until the flush
  // below, all four dialogs still exist.
  const QList<QPointer<QWidget>> aperti{d1, d2, d3, d4};
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const auto& d : aperti) EXPECT_TRUE(d.isNull());

  EXPECT_DOUBLE_EQ(foglio->altezza_riga(2), altezza);
  EXPECT_EQ(foglio->formato_numero(), formato);
  EXPECT_EQ(foglio->testo(2, 3), QStringLiteral("R2"));
  EXPECT_EQ(foglio->stampa.intestazione, QStringLiteral("Listino"));
  EXPECT_TRUE(foglio->stampa.verticale);
  EXPECT_TRUE(foglio->stampa.griglia);
  EXPECT_EQ(finestra_foglio()->foglio_modificato, 0);
}

TEST_F(DialoghiFoglioTest, ImpostazioniStampaMostrateEConfermate) {
  // In order: header, footer, portrait, grid. Both flags are false, the opposite of a new sheet's,
  // so the dialog must really read them.
  foglio->stampa = {QStringLiteral("Listino 2026"), QStringLiteral("Pagina"), false, false};
  auto* d = apri<FOGLIO2>();
  EXPECT_EQ(d->text1->text(), QStringLiteral("Listino 2026"));
  EXPECT_EQ(d->Text2->text(), QStringLiteral("Pagina"));
  EXPECT_TRUE(d->Option8->isChecked());
  EXPECT_FALSE(d->Check1->isChecked());
  d->command1->click();  // unchanged
  EXPECT_EQ(foglio->stampa.intestazione, QStringLiteral("Listino 2026"));
  EXPECT_FALSE(foglio->stampa.verticale);
  EXPECT_FALSE(foglio->stampa.griglia);
  // OK with nothing changed does not mark the sheet.
  EXPECT_EQ(finestra_foglio()->foglio_modificato, 0);

  d = apri<FOGLIO2>();
  d->text1->setText(QStringLiteral("Inventario"));
  d->Text2->clear();
  d->Option7->click();
  d->Check1->click();
  d->command1->click();
  EXPECT_EQ(foglio->stampa.intestazione, QStringLiteral("Inventario"));
  EXPECT_EQ(foglio->stampa.pie_pagina, QString());
  EXPECT_TRUE(foglio->stampa.verticale);
  EXPECT_TRUE(foglio->stampa.griglia);
}

TEST_F(DialoghiFoglioTest, ImpostazioniStampaApreIlFormatoPagina) {
  QStringList aperte;
  // Records the request instead of opening a window, and answers true as if it had opened.
  imposta_apertura_per_nome([&](const QString& nome, bool modale) {
    aperte << nome + (modale ? QStringLiteral(" modale") : QString());
    return true;
  });
  auto* d = apri<FOGLIO2>();
  d->Command3->click();
  // Removed before the checks, because the function holds a reference to the local list.
  imposta_apertura_per_nome({});
  EXPECT_EQ(aperte, QStringList{QStringLiteral("frmPageDlg modale")});
  d->close();
}

TEST_F(DialoghiFoglioTest, SenzaFoglioIDialoghiNonFannoNulla) {
  finestra_foglio()->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(finestra_foglio(), nullptr);
  misura_foglio = 2;
  // The title depends on misura_foglio alone, so it is right even without a sheet.
  auto* d1 = apri<fogliod1>();
  EXPECT_EQ(d1->windowTitle(), QStringLiteral("Larghezza colonna"));
  d1->command1->click();
  apri<fogliod2>()->command1->click();
  apri<fogliod3>()->command1->click();
  apri<FOGLIO2>()->command1->click();
  EXPECT_EQ(finestra_foglio(), nullptr);
}

// The print settings and the page format reach the sheet's print: paper,
// orientation and margins of the recorded page.
TEST_F(DialoghiFoglioTest, OrientamentoEFormatoPaginaCambianoLaPaginaStampata) {
  stampa_margine_sinistro = 20;
  stampa_margine_alto = 20;
  // Finds where "Nome" is drawn on the first page. If it is missing, the empty rectangle has left
  // 0 and the margin checks fail.
  auto prima_cella = [&](const stampa::Documento& doc) {
    std::vector<stampa::Passo> appoggio;
    for (const stampa::Passo& p : stampa::passi_pagina(doc.pagine.front(), appoggio))
      if (p.tipo == stampa::TipoPasso::Testo && p.testo == QLatin1String("Nome")) return p.area;
    return QRectF();
  };
  stampa::Superficie s;
  ASSERT_TRUE(stampa_foglio(*foglio, s, true));
  EXPECT_DOUBLE_EQ(s.documento().larghezza_mm, 210);  // A4 portrait, the print parameters' margins
  EXPECT_NEAR(prima_cella(s.documento()).left(), 20, 1);

  auto* d = apri<FOGLIO2>();
  d->Option8->click();
  d->command1->click();
  auto* p = new frmPageDlg;
  // Margins are typed in tenths of the printed figure: 3 becomes 30 mm at the left, 4 becomes 40
  // mm at the top.
  p->txtLeftMargin->setText(QStringLiteral("3"));
  p->txtTopMargin->setText(QStringLiteral("4"));
  p->txtRightMargin->setText(QStringLiteral("1"));
  p->txtBottomMargin->setText(QStringLiteral("1"));
  p->cboPaperSize->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the test emits
  // it.
  Q_EMIT p->cboPaperSize->activated(1);  // A5
  ASSERT_TRUE(p->btnOK->isEnabled());
  p->btnOK->click();

  ASSERT_TRUE(stampa_foglio(*foglio, s, true));
  EXPECT_EQ(s.documento().orientamento, 1);
  EXPECT_NEAR(s.documento().larghezza_mm, 210, 0.05);  // A5 turned
  EXPECT_NEAR(s.documento().altezza_mm, 148.5, 0.05);
  const QRectF cella = prima_cella(s.documento());
  EXPECT_NEAR(cella.left(), 30, 1);
  EXPECT_GE(cella.top(), 40 - 0.01);
  EXPECT_LT(cella.top(), 50);
  // 210 - 30 - 10 leaves 170 mm of width; the bottom limit is 148.5 - 10 = 138.5 mm.
  EXPECT_NEAR(s.larghezza_utile_mm(), 210 - 30 - 10, 0.05);
  EXPECT_NEAR(s.fondo_mm(), 148.5 - 10, 0.05);
}

}  // namespace
}  // namespace tarvo
