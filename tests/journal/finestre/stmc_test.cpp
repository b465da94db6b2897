/*
 * Drives the journal's print windows through their widgets, found by object name, and checks what
 * reaches the recording printer, the scripted messages and the stored counters. The fixture stores
 * one journal row dated 12/03/2023, so the dates, type or starting number a test enters decide
 * whether and how that row is printed. A test puts its window in the shared `finestra` and clicks
 * by name; pages, messages and beeps pile up until cleared, so a count depends on the steps before
 * it. Counters and the working year are set before a window is built, since its proposals and
 * labels come from them.
 */
#include <functional>

#include <QCheckBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "core/record/aziende.h"
#include "duedates/finestre/campi.h"
#include "journal/ambiente_giornale.h"
#include "journal/finestre/numeraz.h"
#include "journal/finestre/registra.h"
#include "journal/finestre/stgc.h"
#include "journal/finestre/stmc.h"
#include "printing/antep.h"
#include "shell/registro_finestre.h"
#include "support/stampante.h"
#include "support/tastiera.h"
#include "support/anteprima.h"

namespace tarvo::test {
namespace {

class FinestreStampaGiornale : public ArchiviGiornale {
 protected:
  // The base runs first because the archive opened below has to exist. The settings are globals
  // the windows print with. A failed open ends the setup there, before anything is written through
  // the handle.
  void SetUp() override {
    ArchiviGiornale::SetUp();
    dataz_lettura.ragione_sociale = QStringLiteral("Prova srl");
    stampa_righe_pagina = 65;
    stampa_carattere = QStringLiteral("Courier New");
    stampa_dimensione = 7;
    RecMovContabili m;
    m.data_registrazione = QStringLiteral("20230312");
    // The journal key is the registration date as yyyymmdd followed by six digits: 20230312 and
    // 000001.
    m.chiave_giornale = QStringLiteral("20230312000001");
    m.numero_documento = QStringLiteral("000007");
    m.codice_conto = QStringLiteral("00100");
    m.dare = 10;
    m.numero_registrazione = QStringLiteral("1");
    m.descrizione = QStringLiteral("Fattura");
    // The type decides which option prints the row: "Option3" takes it, "Option9" leaves it out.
    m.tipo_movimento = QStringLiteral("fa");
    vmx::Handle h = 0;
    ASSERT_EQ(vmx::VmxOpen(nome_archivio(8), 0, 3, h, QString()), vmx::OK);
    metti(h, QStringLiteral("00000001"), m);
    vmx::VmxClose(h);
  }
  // The window goes before the base takes the archives down. The company record is global, so it
  // is reset to keep the name set here from reaching the next test.
  void TearDown() override {
    delete finestra;
    dataz_lettura = RecAzienda{};
    ArchiviGiornale::TearDown();
  }
  // The lookup needs both the name, case included, and the type to match. A miss is recorded as a
  // failure but null is still returned, so pass only names the current window has.
  template <class T> T* c(const char* nome) {
    T* w = finestra->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
  }
  // One helper for push buttons, check boxes and radio buttons. click() runs the handlers before
  // it returns, so a test can check the outcome on its next line; on a disabled button it does
  // nothing. Inside the fixture this name hides test::clic, which has to be written in full.
  void clic(const char* nome) { c<QAbstractButton>(nome)->click(); }
  // The journal print, shown, after a final run that printed up to line 40
  // on 28/02/2023 and up to sheet 4.
  STGC* apri_dopo_febbraio() {
    imposta_contatore(QStringLiteral("giornale"), 40, QStringLiteral("20230228"));
    imposta_contatore(QStringLiteral("paggiorn"), 4);
    auto* g = new STGC;
    finestra = g;
    finestra->show();
    return g;
  }
  // The body lines of the printed pages (the six heading lines left out).
  QStringList corpo() const {
    // The pages are joined in one list, so an index counts body lines across pages. A page with
    // only its heading adds nothing.
    QStringList out;
    for (const auto& p : stampante.registro.pagine) out += p.righe.mid(6);
    return out;
  }

  // Becomes null by itself when the window is destroyed, so TearDown may delete it even after a
  // test already has.
  QPointer<QWidget> finestra;
  MessaggiScriptati msg;
  StampanteRegistrata stampante;
};

// The registry is checked by name, while the window itself is built directly by the case's own
// factory. A control renamed in a window, even only in its case, fails here before the tests that
// click on it.
TEST_F(FinestreStampaGiornale, LeFinestreSiApronoConIControlli) {
  registra_finestre_journal();
  struct Caso {
    const char* nome;
    std::function<QWidget*()> crea;
    const char* titolo;
    std::vector<const char*> controlli;
  } casi[] = {
      {"STMC", [] { return new STMC; }, "Stampa Prima Nota",
       {"Label1", "text1", "Label2", "Text2", "Option1", "Option2", "Option3", "Option4", "Option5", "Option6",
        "Option7", "Option8", "Option9", "Check2", "command1", "Command2"}},
      {"STMC1", [] { return new STMC1; }, "Stampa controllo Prima Nota",
       {"Label1", "Text1", "Check1", "command1", "Command2"}},
      {"STGC", [] { return new STGC; }, "Stampa giornale di contabilità",
       {"Label1", "text1", "Label2", "Text2", "Label3", "Label4", "Label5", "text3", "Check4", "text10", "Check5",
        "Check3", "Check2", "Check1", "command1", "Command2"}},
      {"NUMERAZ", [] { return new NUMERAZ; }, "Intestazione e numerazione fogli",
       {"Label1(0)", "Label1(7)", "text1", "Text2", "text3", "text4", "text10", "text11", "text20", "text21", "Check1",
        "command1", "Command2"}},
  };
  // Each window is deleted before the next takes its place in `finestra`; otherwise TearDown would
  // free only the last one.
  for (const Caso& k : casi) {
    ASSERT_TRUE(finestra_registrata(QString::fromLatin1(k.nome))) << k.nome;
    finestra = k.crea();
    finestra->show();
    EXPECT_EQ(finestra->windowTitle(), QString::fromUtf8(k.titolo));
    for (const char* nome : k.controlli) EXPECT_NE(finestra->findChild<QWidget*>(QString::fromLatin1(nome)), nullptr) << nome;
    delete finestra;
  }
}

TEST_F(FinestreStampaGiornale, StampaPrimaNotaRifiutaLaFinePrimaDellInizioEStampaIlTipoScelto) {
  finestra = new STMC;
  finestra->show();
  EXPECT_TRUE(c<QRadioButton>("Option1")->isChecked());
  EXPECT_FALSE(c<QCheckBox>("Check2")->isChecked());
  c<QLineEdit>("text1")->setText(QStringLiteral("31/03/2023"));
  c<QLineEdit>("Text2")->setText(QStringLiteral("01/03/2023"));
  clic("command1");
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("La data finale è minore della data iniziale"));
  EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("Errore"));
  EXPECT_TRUE(stampante.registro.pagine.empty());

  // "Mov. generico": the invoice row is not printed
  clic("Option9");
  // The row of 12/03 lies inside this period, so only the type keeps it out. A page is printed all
  // the same, with zero totals between the two rules.
  c<QLineEdit>("text1")->setText(QStringLiteral("01/03/2023"));
  c<QLineEdit>("Text2")->setText(QStringLiteral("31/03/2023"));
  clic("command1");
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_EQ(corpo(), (QStringList{QString(99, '-'), "Totali periodo     ", "Dare : 0,00", "Avere: 0,00", QString(99, '-')}));

  // "Fattura acquisto": printed, and the window stays open for another print
  stampante.registro.pagine.clear();
  // The earlier page was cleared above, so corpo() shows this print alone. The dates are still in
  // the fields. The row is the second body line, and its document number 000007 comes out as 7
  // padded with blanks.
  clic("Option3");
  clic("command1");
  ASSERT_FALSE(corpo().isEmpty());
  EXPECT_TRUE(corpo()[1].startsWith("12/03/2023      7 //")) << corpo()[1].toStdString();
  EXPECT_TRUE(finestra->isVisible());
}

TEST_F(FinestreStampaGiornale, ControlloAccettaSoloCifreEStampaDalNumero) {
  finestra = new STMC1;
  finestra->show();
  auto* t = c<QLineEdit>("Text1");
  t->setFocus();
  for (const QChar ch : QStringLiteral("1a-")) {
    // The key code is 0 and only the text carries the character, so the field has to judge the
    // text. Of "1a-" the 1 is taken, while the letter and the minus beep once each: two beeps.
    QKeyEvent giu(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(t, &giu);
  }
  EXPECT_EQ(t->text(), QStringLiteral("1"));
  EXPECT_EQ(msg.beeps, 2);
  clic("command1");
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  ASSERT_GE(corpo().size(), 2);
  EXPECT_TRUE(corpo()[1].startsWith("000001 12/03/2023")) << corpo()[1].toStdString();
}

TEST_F(FinestreStampaGiornale, NumerazioneControllaIlNumeroEStampaIFogli) {
  // Set before the window is built, because the text of "Check1" contains the year.
  anno_lavoro = QStringLiteral("2000");
  finestra = new NUMERAZ;
  finestra->show();
  EXPECT_EQ(c<QCheckBox>("Check1")->text(), QStringLiteral("Stampa: 2000/numero"));
  c<QLineEdit>("text1")->setText(QStringLiteral("Libro"));
  c<QLineEdit>("text11")->setText(QStringLiteral("2"));
  c<QLineEdit>("text20")->setText(QStringLiteral("6"));
  // The first sheet number in "text10" is still empty here: one message and no page.
  clic("command1");
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Non è stato inserito il numero iniziale"));
  EXPECT_EQ(msg.mostrati[0].stile, 48);
  EXPECT_TRUE(stampante.registro.pagine.empty());

  c<QLineEdit>("text10")->setText(QStringLiteral("1"));
  // Adds the year to the number. Two sheets starting from 1 are numbered 1 and 2, so the second
  // page reads 2000/2.
  clic("Check1");
  clic("command1");
  ASSERT_EQ(stampante.registro.pagine.size(), 2u);
  EXPECT_EQ(stampante.registro.pagine[1].righe.value(0), QStringLiteral("Libro 2000/2"));
  EXPECT_TRUE(finestra->isVisible());
}

TEST_F(FinestreStampaGiornale, GiornaleProponeLaNumerazioneEIntestazioneGuidaIFogli) {
  // Counters at 0 with no date stand for a journal not printed yet: the proposals are 0 + 1 for
  // both line and sheet, and the date shows as zeros.
  imposta_contatore(QStringLiteral("giornale"), 0);
  imposta_contatore(QStringLiteral("paggiorn"), 0);
  auto* g = new STGC;
  finestra = g;
  finestra->show();
  // a new year: never printed, line 1, sheet 1
  EXPECT_EQ(g->Label4->text(), QStringLiteral("00/00/0000"));
  EXPECT_EQ(g->text3->text(), QStringLiteral("1"));
  EXPECT_EQ(g->text10->text(), QStringLiteral("1"));
  EXPECT_EQ(g->Check5->text(), QStringLiteral("Stampa: 2023/numero"));
  EXPECT_TRUE(g->Check3->isChecked());
  EXPECT_FALSE(g->text10->isEnabled());
  EXPECT_FALSE(g->Check5->isEnabled());

  // The controls depend on each other in a chain: "Check3" enables "Check4", which enables
  // "text10" and "Check5". "Check5" is checked here so that switching off "Check3" has something
  // to clear.
  g->Check4->click();
  EXPECT_TRUE(g->text10->isEnabled());
  EXPECT_TRUE(g->Check5->isEnabled());
  g->Check5->click();
  // no company heading: no sheet number either
  g->Check3->click();
  EXPECT_FALSE(g->Check4->isChecked());
  EXPECT_FALSE(g->Check4->isEnabled());
  EXPECT_FALSE(g->text10->isEnabled());
  EXPECT_FALSE(g->Check5->isChecked());
  EXPECT_FALSE(g->Check5->isEnabled());
  // Switching the heading back on enables "Check4" but leaves it unchecked, so the next click
  // turns the numbering on.
  g->Check3->click();
  EXPECT_TRUE(g->Check4->isEnabled());

  // numbered sheets from 0 are refused
  g->Check4->click();
  // The period is valid, which leaves the zero sheet as the only reason for the refusal.
  g->text10->setText(QStringLiteral("0"));
  g->text1->setText(QStringLiteral("01/03/2023"));
  g->Text2->setText(QStringLiteral("31/03/2023"));
  clic("command1");
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Il numero di pagina iniziale non può essere zero"));
  EXPECT_EQ(msg.mostrati[0].stile, 48);
  EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("Errore"));
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_TRUE(stampante.registro.pagine.empty());
}

// The first number and the first sheet, clicked and typed as a user types:
// a letter beeps and is not taken, and the print starts from the numbers.
TEST_F(FinestreStampaGiornale, TheFirstNumberAndTheFirstSheetTakeOnlyTheirNumber) {
  STGC* g = apri_dopo_febbraio();
  // Keyboard focus needs an active window, and the activation is handled through the event loop.
  finestra->activateWindow();
  QApplication::processEvents();
  // Enables "text10", which would not take the click or the keys while disabled.
  g->Check4->click();
  // The fields start with the proposals 41 and 5. Expecting "5" and not "415" also checks that
  // typing replaces the proposal.
  const struct {
    QLineEdit* campo;
    const char* tasti;
    const char* atteso;
  } casi[] = {{g->text3, "5x", "5"}, {g->text10, "2a", "2"}};
  for (const auto& k : casi) {
    SCOPED_TRACE(k.tasti);
    k.campo->setFocus(Qt::MouseFocusReason);
    test::clic(k.campo, QPoint(k.campo->width() / 2, k.campo->height() / 2), false);
    // Beeps add up over both fields, so each case counts only its own.
    const int beep_prima = msg.beeps;
    test::digita(k.campo, QString::fromLatin1(k.tasti));
    EXPECT_EQ(k.campo->text(), QString::fromLatin1(k.atteso));
    EXPECT_EQ(msg.beeps - beep_prima, 1);
  }
  g->text1->setText(QStringLiteral("01/03/2023"));
  g->Text2->setText(QStringLiteral("31/03/2023"));
  clic("command1");
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  // The row takes the typed 5, padded to seven digits, instead of the proposed 41; the third
  // heading line ends with the typed sheet 2.
  EXPECT_TRUE(corpo().value(4).startsWith(QStringLiteral("0000005 12/03/2023"))) << corpo().value(4).toStdString();
  EXPECT_TRUE(stampante.registro.pagine[0].righe.value(2).endsWith(QStringLiteral(" 2")));
}

// Follows the counters through four runs: 40 and 4 stay after a preview closed unprinted, become
// 41 and 5 once printed from it, 42 and 6 after a direct print, and stay there when the run is not
// final.
TEST_F(FinestreStampaGiornale, GiornaleDefinitivoMemorizzaSoloSeStampatoERiparteDaiNuoviNumeri) {
  STGC* g = apri_dopo_febbraio();
  EXPECT_EQ(g->Label4->text(), QStringLiteral("28/02/2023"));
  EXPECT_EQ(g->text3->text(), QStringLiteral("41"));
  EXPECT_EQ(g->text10->text(), QStringLiteral("5"));
  g->text1->setText(QStringLiteral("01/03/2023"));
  g->Text2->setText(QStringLiteral("31/03/2023"));
  g->Check4->click();
  g->Check1->click();
  g->Check2->click();

  // the preview, closed or printed
  auto segnalibro = [](const char* chiave) {
    // Reads the counter from the archive and not from the window, so a proposal that changed
    // without being stored would show.
    RecProgressivo p;
    EXPECT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QLatin1String(chiave), p), vmx::OK);
    return std::pair{p.valore, p.testo};
  };

  // closed without printing: nothing stored, the same numbering proposed
  premi_in_anteprima("command3");
  // The button to press in the preview is arranged before this click, which is what opens the
  // preview.
  clic("command1");
  EXPECT_TRUE(stampante.registro.pagine.empty());
  EXPECT_EQ(segnalibro("giornale"), std::pair(40, QStringLiteral("20230228")));
  EXPECT_EQ(segnalibro("paggiorn").first, 4);
  EXPECT_EQ(g->text3->text(), QStringLiteral("41"));

  // printed from the preview: stored, and the window proposes what follows
  premi_in_anteprima("command1");
  clic("command1");
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_TRUE(corpo().value(4).startsWith(QStringLiteral("0000041 12/03/2023"))) << corpo().value(4).toStdString();
  EXPECT_TRUE(stampante.registro.pagine[0].righe.value(2).endsWith(QStringLiteral(" 5")));
  // One row was printed, so the line counter goes from 40 to 41. The stored date is the end of the
  // period, 31/03, not the date of the row, 12/03.
  EXPECT_EQ(segnalibro("giornale"), std::pair(41, QStringLiteral("20230331")));
  EXPECT_EQ(segnalibro("paggiorn").first, 5);
  EXPECT_EQ(g->Label4->text(), QStringLiteral("31/03/2023"));
  EXPECT_EQ(g->text3->text(), QStringLiteral("42"));
  EXPECT_EQ(g->text10->text(), QStringLiteral("6"));

  // a second final run straight to the printer starts from the new numbers
  g->Check2->click();
  stampante.registro.pagine.clear();
  clic("command1");
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_TRUE(corpo().value(4).startsWith(QStringLiteral("0000042 12/03/2023"))) << corpo().value(4).toStdString();
  EXPECT_TRUE(stampante.registro.pagine[0].righe.value(2).endsWith(QStringLiteral(" 6")));
  EXPECT_EQ(segnalibro("giornale").first, 42);
  EXPECT_EQ(segnalibro("paggiorn").first, 6);

  // a run that is not final stores nothing
  g->Check1->click();
  // 43 was already proposed after the run that stored 42; this one leaves both the counter and the
  // proposal where they were.
  clic("command1");
  EXPECT_EQ(segnalibro("giornale").first, 42);
  EXPECT_EQ(g->text3->text(), QStringLiteral("43"));
}

}  // namespace
}  // namespace tarvo::test
