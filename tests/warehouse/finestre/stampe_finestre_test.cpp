/*
 * Clicks and types in the warehouse print windows through their named child widgets, then looks at
 * what came out: pages in stampante.registro.pagine for a print, cells of the window given by
 * finestra_foglio() for a spreadsheet run. The fixture stores one article, a supplier, a customer
 * and a single movement, and the expected texts come from those records. Windows and sheets that
 * close are destroyed by a deferred delete, and no event loop runs here, so the tests flush those
 * events themselves before looking at the result.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressBar>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "accounts/finestre/campo_conto.h"
#include "core/record/aziende.h"
#include "duedates/finestre/campi.h"
#include "magazzino_prova.h"
#include "printing/foglio.h"
#include "shell/registro_finestre.h"
#include "support/stampante.h"
#include "warehouse/finestre/registra.h"
#include "warehouse/finestre/stampe_magazzino.h"

namespace tarvo::test {
namespace {

class FinestreStampe : public MagazzinoProva {
 protected:
  void SetUp() override {
    MagazzinoProva::SetUp();
    dataz_lettura.ragione_sociale = "Prova srl";
    stampa_righe_pagina = 65;
    stampa_carattere = QStringLiteral("Courier New");
    stampa_dimensione = 6;
    conto("00060", "Fornitore Uno", "f");
    conto("00061", "Cliente Due", "c");
    RecArticolo a;
    a.codice = "VITE";
    a.descrizione = "Vite";
    a.scorta_minima = 5;
    metti_articolo(a);
    RecMovMagazzino m;
    m.causale = "sc";
    // The date has to agree with the windows' initial dates: the tests press command1 without
    // typing one and expect this movement on the page.
    m.data = "20260615";
    m.codice_articolo = "VITE";
    m.quantita = 2;
    m.valore = 3;
    m.conto = "00061";
    apri_movim_magazzino();
    scrivi(han_mm, "00000001", m, vmx::PUT_SOSTITUISCI);
    chiudi_movim_magazzino();
  }
  void TearDown() override {
    if (Foglio* f = finestra_foglio()) {
      // With the changed flag down the sheet closes without its question, which nobody would
      // answer here.
      f->foglio_modificato = 0;
      f->close();
    }
    // Destroys the closed sheet now; left pending, it could still be there when the next test asks
    // for finestra_foglio().
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MagazzinoProva::TearDown();
  }
  // Gives null when no child has both this name and a class that fits T, and the callers use the
  // pointer straight away, so a control's name and type must both agree with the window.
  template <class T>
  static T* figlio(QWidget* w, const char* nome) {
    return w->findChild<T*>(QString::fromLatin1(nome));
  }
  StampanteRegistrata stampante;
};

TEST_F(FinestreStampe, WindowsOpenWithTheirNamedControls) {
  struct Caso {
    const char* nome;
    const char* titolo;
    std::vector<const char*> controlli;
  };
  const Caso casi[] = {
      {"STAMOVM", "Stampa movimenti di magazzino",
       {"Option1", "Option6", "Label1", "text1", "Label2", "text2", "Label3", "text3", "Label5", "Label4", "text4",
        "Check1", "command1", "Command2"}},
      {"STAMOVM2", "Inserimento movimenti di magazzino nel foglio elettronico",
       {"Option1", "Option6", "text1", "text2", "text3", "Label5", "Label4", "text4", "text5", "text6", "text7",
        "command1", "Command2"}},
      {"STAPARM", "Stampa parametrica di magazzino",
       {"text2", "text3", "text4", "Picture1", "Check2(1)", "Check2(11)", "Check2(13)", "Check2(31)", "Check2(30)",
        "combo1", "combo2", "Label4", "check20", "Check1", "check3", "command1", "Command2"}},
      {"STASCOR", "Stampa articoli fuori scorta", {"text2", "text3", "text4", "Check1", "command1", "Command2"}},
      {"SITMAG", "Stampa magazzino ad una determinata data",
       {"Label1", "text1", "Label2", "text2", "text3", "text4", "Check1", "ProgressBar1", "command1", "Command2"}},
      {"STAINV", "Stampa inventario",
       {"text2", "text3", "text4", "Option1", "Option2", "Option3", "Option6", "Check2", "Check1", "command1",
        "Command2"}},
  };
  registra_finestre_warehouse();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_TRUE(finestra_registrata(c.nome));
    std::unique_ptr<QWidget> w;
    const QString n = QString::fromLatin1(c.nome);
    // One class serves two windows: the flag true gives STAMOVM2, which fills the spreadsheet, and
    // false gives STAMOVM, which prints.
    if (n == "STAMOVM") w.reset(new STAMOVM(false));
    if (n == "STAMOVM2") w.reset(new STAMOVM(true));
    if (n == "STAPARM") w.reset(new STAPARM);
    if (n == "STASCOR") w.reset(new STASCOR);
    if (n == "SITMAG") w.reset(new SITMAG);
    if (n == "STAINV") w.reset(new STAINV);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), n);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titolo));
    for (const char* nome : c.controlli) EXPECT_NE(w->findChild<QWidget*>(QString::fromLatin1(nome)), nullptr) << nome;
  }
  // The two forms of STAMOVM differ in their controls: text5 belongs to the spreadsheet one and
  // Check1 to the printing one.
  EXPECT_EQ(STAMOVM(false).findChild<QWidget*>("text5"), nullptr);
  EXPECT_EQ(STAMOVM(true).findChild<QWidget*>("Check1"), nullptr);
  // The pattern wants the opening bracket, so a plain Check2 would not count. The numbers reach 31
  // but the boxes are 29, so the numbering has gaps and must not be walked as a full range.
  EXPECT_EQ(STAPARM().findChildren<QCheckBox*>(QRegularExpression("^Check2\\(")).size(), 29);
}

TEST_F(FinestreStampe, TypeOptionRelabelsAndEmptiesTheParty) {
  STAMOVM w;
  auto* text4 = figlio<CampoConto>(&w, "text4");
  text4->setText("Cliente Due");
  figlio<QRadioButton>(&w, "Option6")->click();
  EXPECT_EQ(figlio<QLabel>(&w, "Label4")->text(), "Cliente/Forn..");
  EXPECT_TRUE(text4->text().isEmpty());
  figlio<QRadioButton>(&w, "Option2")->click();
  EXPECT_EQ(figlio<QLabel>(&w, "Label4")->text(), "Fornitore:");
  EXPECT_EQ(text4->variante().tipi, "f");
}

TEST_F(FinestreStampe, PrintOfTheDayAndARefusedPartyPrintsNothing) {
  STAMOVM w;
  figlio<QPushButton>(&w, "command1")->click();
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_TRUE(stampante.registro.pagine[0].righe.join('\n').contains("Cliente Due"));
  stampante.registro.pagine.clear();
  // A name the chart lacks, and a customer under "Carico": beep, nothing.
  for (const char* nome : {"Nessuno Tale", "Cliente Due"}) {
    SCOPED_TRACE(nome);
    // The type comes before the name, because a change of type empties the party field.
    figlio<QRadioButton>(&w, "Option2")->click();
    figlio<CampoConto>(&w, "text4")->setText(QString::fromUtf8(nome));
    msg.beeps = 0;
    figlio<QPushButton>(&w, "command1")->click();
    EXPECT_EQ(msg.beeps, 1);
    EXPECT_TRUE(stampante.registro.pagine.empty());
  }
  // The same customer goes through under Option3, so the refusal above depended on the type and
  // not on the name.
  figlio<QRadioButton>(&w, "Option3")->click();
  figlio<CampoConto>(&w, "text4")->setText("Cliente Due");
  figlio<QPushButton>(&w, "command1")->click();
  EXPECT_EQ(stampante.registro.pagine.size(), 1u);
}

TEST_F(FinestreStampe, SheetRunsGiveANewSheetAndAKeptSheetIsLeftAlone) {
  STAMOVM w(true);
  figlio<QPushButton>(&w, "command1")->click();
  Foglio* f = finestra_foglio();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->F1Book1().testo(3, 4), "Cliente Due");
  f->F1Book1().testo(10, 1, "dal report");  // not the user's: no question
  figlio<QPushButton>(&w, "command1")->click();
  // The second run replaces the sheet; the old one is destroyed here and the pointer asked for
  // again, as f may no longer be valid.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  f = finestra_foglio();
  ASSERT_NE(f, nullptr);
  // The mark written at row 10 is gone, which shows a new sheet and not the old one filled again.
  EXPECT_TRUE(f->F1Book1().testo(10, 1).isEmpty());
  EXPECT_EQ(f->F1Book1().testo(3, 4), "Cliente Due");
  // The user's changes kept at the close question: nothing written.
  auto* m = f->vista()->model();
  // Edits through the view's model count as the user's, unlike testo(). The model counts from 0
  // and testo() from 1, so index(2, 3) is the cell read as testo(3, 4).
  m->setData(m->index(0, 0), QStringLiteral("mia nota"));
  m->setData(m->index(2, 3), QStringLiteral("mio"));
  msg.rispondi(RISPOSTA_NO);
  figlio<QPushButton>(&w, "command1")->click();
  EXPECT_EQ(finestra_foglio(), f);
  EXPECT_EQ(f->F1Book1().testo(1, 1), "mia nota");
  EXPECT_EQ(f->F1Book1().testo(3, 4), "mio");
}

TEST_F(FinestreStampe, ParametricWidthExclusiveBoxesAndPrint) {
  STAPARM w;
  EXPECT_TRUE(figlio<QLabel>(&w, "Label4")->text().isEmpty());
  EXPECT_EQ(figlio<QComboBox>(&w, "combo1")->count(), 50);
  EXPECT_EQ(figlio<QComboBox>(&w, "combo2")->currentText(), " 1");
  figlio<QCheckBox>(&w, "Check2(1)")->click();
  EXPECT_EQ(figlio<QLabel>(&w, "Label4")->text(), "14");
  figlio<QCheckBox>(&w, "Check2(4)")->click();
  // The label adds up the widths of the ticked columns: 14 for the first, then 14 + 31 = 45.
  EXPECT_EQ(figlio<QLabel>(&w, "Label4")->text(), "45");
  auto* Check1 = figlio<QCheckBox>(&w, "Check1");
  auto* check3 = figlio<QCheckBox>(&w, "check3");
  Check1->click();
  EXPECT_FALSE(check3->isEnabled());
  // Unticked before check3 is clicked, since click() does nothing on a disabled box.
  Check1->click();
  check3->click();
  EXPECT_FALSE(Check1->isEnabled());
  check3->click();
  figlio<QPushButton>(&w, "command1")->click();
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  // Five heading lines come first, so index 5 is the article, its code padded to the 14 characters
  // counted above. value() gives an empty text if the page is shorter.
  EXPECT_EQ(stampante.registro.pagine[0].righe.value(5).trimmed(), "VITE          Vite");
  // The spreadsheet in place of the print.
  check3->click();
  figlio<QPushButton>(&w, "command1")->click();
  EXPECT_EQ(stampante.registro.pagine.size(), 1u);
  ASSERT_NE(finestra_foglio(), nullptr);
  EXPECT_EQ(finestra_foglio()->F1Book1().testo(2, 2), "Descrizione");
  EXPECT_EQ(finestra_foglio()->F1Book1().testo(3, 1), "VITE");
}

TEST_F(FinestreStampe, ParametricColumnsTakeTheStyleColour) {
  param_lettura.stile_sfondo = 2;
  STAPARM w;
  EXPECT_EQ(figlio<QWidget>(&w, "Picture1")->palette().color(QPalette::Window), QColor(182, 207, 248));
  EXPECT_EQ(figlio<QCheckBox>(&w, "Check2(31)")->palette().color(QPalette::Window), QColor(182, 207, 248));
  // Put back by hand, as the fixture's TearDown does not touch it. The checks above are EXPECT, so
  // a wrong colour does not skip this line.
  param_lettura.stile_sfondo = 0;
}

TEST_F(FinestreStampe, UnderStockPrintsAndEscCloses) {
  // The window deletes itself when closed, so it is made with new and watched by a QPointer, which
  // turns null on its destruction.
  QPointer<STASCOR> w = new STASCOR;
  w->show();
  figlio<QPushButton>(w, "command1")->click();
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_TRUE(stampante.registro.pagine[0].righe.contains("Totale: 5,00"));
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Sent to a text field, where the focus would be, and not to the window: Escape must work from
  // there too.
  QApplication::sendEvent(figlio<QLineEdit>(w, "text2"), &esc);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

TEST_F(FinestreStampe, StockAtADateAndInventoryPrint) {
  SITMAG s;
  figlio<QPushButton>(&s, "command1")->click();
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  const QStringList righe = stampante.registro.pagine[0].righe;
  EXPECT_TRUE(righe.join('\n').contains("MAGAZZINO AL 15/06/2026"));
  // The last figure agrees with the 2 pieces of the fixture's movement.
  EXPECT_TRUE(righe.join('\n').contains("VITE                   0,00          0,00         0,00          2,00"));
  EXPECT_EQ(figlio<QProgressBar>(&s, "ProgressBar1")->value(), 0);
  stampante.registro.pagine.clear();
  QPointer<STAINV> w = new STAINV;
  w->show();
  EXPECT_TRUE(figlio<QCheckBox>(w, "Check2")->isChecked());
  EXPECT_TRUE(figlio<QRadioButton>(w, "Option1")->isChecked());
  figlio<QRadioButton>(w, "Option6")->click();
  figlio<QCheckBox>(w, "Check2")->click();
  figlio<QPushButton>(w, "command1")->click();
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_TRUE(stampante.registro.pagine[0].righe.join('\n').contains("(al costo medio ponderato)"));
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(figlio<QLineEdit>(w, "text3"), &esc);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

}  // namespace
}  // namespace tarvo::test
