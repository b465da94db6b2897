/*
 * Drives the VAT settlement windows and the balance-variation window as an operator would, by
 * clicking and typing, then checks controls, messages, printed pages and stored balances. The
 * fixture adds a fixed clock and a recording printer to the archive base, and keeps the open
 * window in one pointer. A settlement test seeds balances and movements, opens a window, chooses
 * period and options, and presses the confirm button. It then rereads the balances, whose slots
 * are shared by months and quarters. Replies to dialogs and previews are set up before the click
 * that raises them.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "accounts/finestre/campo_importo.h"
#include "core/archivi/esito_archivio.h"
#include "core/record/aziende.h"
#include "core/record/parametri.h"
#include "printing/antep.h"
#include "printing/comandi_stampa.h"
#include "shell/registro_finestre.h"
#include "support/anteprima.h"
#include "support/stampante.h"
#include "vat/ambiente_iva.h"
#include "vat/finestre/liqiva.h"
#include "vat/finestre/registra.h"
#include "vat/finestre/varsi.h"

namespace tarvo::test {
namespace {

class FinestreLiquidazione : public ArchiviIva {
 protected:
  // The base comes first because the VAT code is written into the archives it prepares; the
  // movements below refer to that code "22". The company and print settings are globals, so each
  // test sets them afresh.
  void SetUp() override {
    ArchiviIva::SetUp();
    dataz_lettura.ragione_sociale = QStringLiteral("Prova srl");
    stampa_carattere = QStringLiteral("Courier New");
    stampa_dimensione = 7;
    codice_iva(0, QStringLiteral("22"), 22);
    registra_finestre_vat();
  }
  // The window goes before the archives and globals it may still use. Deleting is harmless when a
  // test has already closed it, since the pointer is then null.
  void TearDown() override {
    delete finestra;
    dataz_lettura = RecAzienda{};
    param_lettura = RecParametri{};
    ArchiviIva::TearDown();
  }
  // Leaves the window shown, because a child of a hidden window reports itself invisible and the
  // visibility checks would prove nothing. The pointer holds one window only: a test that opens
  // another deletes the previous one first, or it would leak.
  FinestraLiquidazione* apri_finestra(const char* nome) {
    auto* w = new FinestraLiquidazione(*descrittore_liquidazione(QLatin1String(nome)));
    finestra = w;
    w->show();
    return w;
  }
  // click() runs the connected handlers before returning, so the results can be checked on the
  // next line. A window must be open.
  void ok() { finestra->findChild<QPushButton*>(QStringLiteral("command1"))->click(); }

  // Becomes null by itself when the window is destroyed, whether by a test or by its own closing,
  // so it can be deleted again without a double free.
  QPointer<QWidget> finestra;
  // Fixes the defaults the windows propose: month 5, quarter 2, and 2023 as the year before. Being
  // a member, it is in place before SetUp and before any window is built.
  OrologioFisso orologio{QDateTime(QDate(2024, 5, 20), QTime(9, 0))};
  StampanteRegistrata stampante;
};

TEST_F(FinestreLiquidazione, LeTreFinestreConIloroControlli) {
  struct Caso {
    const char* nome;
    const char* titolo;
    // Names looked up at run time among the window's children: those in controlli must be found,
    // those in assenti must not. The annual form has no choice of period, hence its longer list of
    // absences.
    std::vector<const char*> controlli;
    std::vector<const char*> assenti;
  } casi[] = {
      {"LIQIVA", "Liquidazione Iva",
       {"Option1", "Option2", "mese1", "mese12", "trim1", "trim4", "Check1", "Check2", "Check3", "Check4", "Check5",
        "Check6", "Check7", "Check20", "text3", "text40", "text600", "text900", "Text1", "Text2", "Text4", "Text8",
        "Label1", "Label2", "Label3", "Label4", "command1", "Command2"},
       {}},
      {"LIQIVA1", "Liquidazione Iva annuale",
       {"Label1", "Check1", "Check2", "Check3", "Check6", "Check7", "Check20", "text3", "text900", "Text4", "Text8",
        "Label3", "Label4", "command1", "Command2"},
       {"Option1", "mese1", "trim1", "Check4", "Check5", "text600", "text40", "Text1", "Text2"}},
  };
  for (const Caso& k : casi) {
    EXPECT_TRUE(finestra_registrata(QLatin1String(k.nome)));
    FinestraLiquidazione* w = apri_finestra(k.nome);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(k.titolo));
    for (const char* c : k.controlli) EXPECT_NE(w->findChild<QWidget*>(QLatin1String(c)), nullptr) << k.nome << " " << c;
    for (const char* c : k.assenti) EXPECT_EQ(w->findChild<QWidget*>(QLatin1String(c)), nullptr) << k.nome << " " << c;
    EXPECT_TRUE(w->intestazione->isChecked());
    EXPECT_FALSE(w->anteprima->isChecked());
    EXPECT_FALSE(w->text3->isVisible());
    EXPECT_FALSE(w->codici[0]->isVisible());
    EXPECT_FALSE(w->text900->isEnabled());
    delete finestra;
  }
  // May of the computer's clock: monthly, May and the second quarter; no interest
  FinestraLiquidazione* w = apri_finestra("LIQIVA");
  EXPECT_TRUE(w->Option1->isChecked());
  EXPECT_TRUE(w->mese[5]->isChecked());
  EXPECT_TRUE(w->trim[2]->isChecked());
  EXPECT_FALSE(w->Check1->isChecked());
  EXPECT_FALSE(w->Check5->isEnabled());
  EXPECT_FALSE(w->text600->isEnabled());
  delete finestra;
  // The annual summary concerns the year before the clock's: 2024 gives 2023.
  EXPECT_EQ(apri_finestra("LIQIVA1")->Label1->text(), QStringLiteral("Dati riepilogativi Iva 2023"));

  EXPECT_TRUE(finestra_registrata(QStringLiteral("varsi")));
  delete finestra;
  auto* v = new varsi;
  finestra = v;
  v->show();
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Variazione saldo liquidazione iva"));
  for (const char* c : {"Option1", "Option2", "mese1", "mese12", "trim1", "trim4", "TEXT1", "Label3", "command1", "Command2"})
    EXPECT_NE(v->findChild<QWidget*>(QLatin1String(c)), nullptr) << c;
  EXPECT_TRUE(v->Option1->isChecked());
  EXPECT_TRUE(v->mese[5]->isChecked());
  EXPECT_TRUE(v->trim[2]->isChecked());
}

TEST_F(FinestreLiquidazione, InteressiSoloTrimestraliVentilazioneEProRataSiEscludono) {
  FinestraLiquidazione* w = apri_finestra("LIQIVA");
  // Interest is opened in two steps: the quarterly choice enables the check box, and the check box
  // enables the rate. Going back to monthly undoes both and brings the typed 1,5 back to 0, so no
  // leftover rate can enter a monthly settlement.
  w->Option2->click();
  EXPECT_TRUE(w->Check5->isEnabled());
  EXPECT_FALSE(w->text600->isEnabled());
  w->Check5->click();
  EXPECT_TRUE(w->text600->isEnabled());
  w->text600->setText(QStringLiteral("1,5"));
  w->Option1->click();
  EXPECT_FALSE(w->Check5->isChecked());
  EXPECT_FALSE(w->Check5->isEnabled());
  EXPECT_FALSE(w->text600->isEnabled());
  EXPECT_EQ(w->text600->valore(), 0);

  // Check2 and Check7 exclude each other: while one is ticked the other is disabled. They differ
  // in what unticking does: the codes under Check2 are only hidden, while the 80 typed under
  // Check7 returns to 0.
  w->Check2->click();
  EXPECT_TRUE(w->text3->isVisible());
  for (QLineEdit* c : w->codici) EXPECT_TRUE(c->isVisible());
  EXPECT_FALSE(w->Check7->isEnabled());
  w->codici[0]->setText(QStringLiteral("a1"));
  w->Check2->click();
  EXPECT_FALSE(w->text3->isVisible());
  EXPECT_EQ(w->codici[0]->text(), QStringLiteral("a1"));  // hidden, kept
  EXPECT_TRUE(w->Check7->isEnabled());
  w->Check7->click();
  EXPECT_TRUE(w->text900->isEnabled());
  EXPECT_FALSE(w->Check2->isEnabled());
  w->text900->setText(QStringLiteral("80"));
  w->Check7->click();
  EXPECT_EQ(w->text900->valore(), 0);
  EXPECT_TRUE(w->Check2->isEnabled());

  // the ventilation asks for its amount before anything is read or printed
  w->Check2->click();
  ok();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Non è stato inserito l'importo"));
  EXPECT_TRUE(stampante.registro.pagine.empty());
}

TEST_F(FinestreLiquidazione, LaDefinitivaMemorizzaSoloDopoLaStampaVera) {
  param_lettura.iva_minima_debito = 25.82;
  std::array<double, 13> s{};
  // A marker the March run cannot produce by itself, so finding 99 later proves the slot was not
  // written.
  s[3] = 99;
  saldi(s, 0);
  acquisto("03", "00001", "A1", "02/03/2023", "00200", 1000, "22", "22", 220);
  vendita("03", "00001", "01/03/2023", "00300", 100, "22", "22", 22);
  FinestraLiquidazione* w = apri_finestra("LIQIVA");
  w->mese[3]->click();
  w->Check1->click();
  w->anteprima->click();

  // the preview closed without printing: nothing stored, and said
  premi_in_anteprima("command3");
  msg.mostrati.clear();
  ok();
  EXPECT_TRUE(stampante.registro.pagine.empty());
  EXPECT_EQ(saldi_letti().saldo[3], 99);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo,
            QStringLiteral("Il saldo della liquidazione non è stato memorizzato: la liquidazione non è stata stampata."));

  // printed from the preview: March's credit of 198.00 in slot 3, twice the same
  for (int volta = 0; volta < 2; ++volta) {
    premi_in_anteprima("command1");
    ok();
    EXPECT_EQ(saldi_letti().saldo[3], 198);
  }
  EXPECT_EQ(stampante.registro.pagine.size(), 2u);
  EXPECT_TRUE(w->isVisible());

  // not final: nothing stored
  w->anteprima->click();
  // Check1 is what makes the run definitive; with it off the page is still printed, the third
  // after the two from the preview.
  w->Check1->click();
  w->mese[4]->click();
  ok();
  EXPECT_EQ(saldi_letti().saldo[4], 0);
  EXPECT_EQ(stampante.registro.pagine.size(), 3u);

  // a quarterly debit: below the minimum carried, at the minimum paid (0)
  vendita("05", "00002", "01/05/2023", "00300", 100, "22", "22", 20);
  w->Check1->click();
  w->Option2->click();
  w->trim[2]->click();
  ok();
  EXPECT_EQ(saldi_letti().saldo[2], -20);  // the second quarter starts from slot 1, 0
  // 20 + 5,82 reaches exactly 25,82, so the debit counts as paid and 0 is stored. The -20 left by
  // the previous run does not enter the sum, because the quarter starts from slot 1.
  vendita("06", "00003", "01/06/2023", "00300", 10, "22", "22", 5.82);
  ok();
  EXPECT_EQ(saldi_letti().saldo[2], 0);
  // March and the second quarter use different slots, so the quarterly runs leave March's credit
  // alone.
  EXPECT_EQ(saldi_letti().saldo[3], 198);

  // no printer set up: a definitive run straight to the printer says there
  // is none and that nothing was stored
  stampa::imposta_fabbrica_stampante([](QPrinter*) { return std::unique_ptr<stampa::Destinazione>(); });
  vendita("06", "00004", "02/06/2023", "00300", 1000, "22", "22", 220);
  msg.mostrati.clear();
  ok();
  EXPECT_EQ(saldi_letti().saldo[2], 0);
  // The order matters: first the reason, then its consequence for the balance.
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[0].testo, MESSAGGIO_NESSUNA_STAMPANTE);
  EXPECT_EQ(msg.mostrati[1].testo,
            QStringLiteral("Il saldo della liquidazione non è stato memorizzato: la liquidazione non è stata stampata."));
}

// Parameters that could not be read leave no minimum payment to go by: a
// definitive run is refused before anything is printed, once, and nothing is
// stored (a debit of 20,00 under the minimum of 25,82 would be stored as
// paid); read again, the same run carries the debit forward.
TEST_F(FinestreLiquidazione, LaDefinitivaNonSiFaConParametriNonLetti) {
  std::array<double, 13> s{};
  // A marker: 7 must survive both the refused run and the one that is not definitive.
  s[2] = 7;
  saldi(s, 0);
  vendita("05", "00002", "01/05/2023", "00300", 100, "22", "22", 20);
  FinestraLiquidazione* w = apri_finestra("LIQIVA");
  w->Option2->click();
  w->trim[2]->click();
  w->Check1->click();
  param_lettura = RecParametri{};
  parametri_illeggibili = true;
  msg.mostrati.clear();
  ok();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_TRUE(msg.mostrati[0].testo.startsWith("I parametri di gestione non sono stati letti"));
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_TRUE(stampante.registro.pagine.empty());
  EXPECT_EQ(saldi_letti().saldo[2], 7);

  // not definitive: printed, nothing stored, nothing asked of the parameters
  w->Check1->click();
  msg.mostrati.clear();
  ok();
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_EQ(saldi_letti().saldo[2], 7);

  param_lettura.iva_minima_debito = 25.82;
  parametri_illeggibili = false;
  w->Check1->click();
  ok();
  // Not cleared since before the previous run, so this covers both runs.
  EXPECT_TRUE(msg.mostrati.empty());
  // The result is -20 and not -13: the 7 in the quarter's own slot is replaced, and the opening
  // balance comes from slot 1, which is 0.
  EXPECT_EQ(saldi_letti().saldo[2], -20);
}

// A definitive settlement whose period cannot be read whole: the failure
// told, "Stampa interrotta", nothing printed and no balance stored.
TEST_F(FinestreLiquidazione, LaDefinitivaLettaInParteNonStampaNeMemorizza) {
  std::array<double, 13> s{};
  s[3] = 99;
  saldi(s, 0);
  acquisto("03", "00001", "A1", "02/03/2023", "00200", 1000, "22", "22", 220);
  vendita("03", "00001", "01/03/2023", "00300", 100, "22", "22", 22);
  vendita("03", "00002", "02/03/2023", "00300", 100, "22", "22", 22);
  FinestraLiquidazione* w = apri_finestra("LIQIVA");
  w->mese[3]->click();
  w->Check1->click();
  // Each pass makes reads of a different table fail with a different error, and must leave the
  // same 99 in place for the next.
  for (const auto& [tabella, guasto] : {std::pair{"iv", vmx::DISCO}, {"ia", vmx::OCCUPATO}}) {
    SCOPED_TRACE(tabella);
    msg.mostrati.clear();
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QLatin1String(tabella), guasto, 1);
    ok();
    // The fault is lifted before the balances are reread, so the check itself cannot run into it.
    vmx::nessun_guasto();
    EXPECT_TRUE(stampante.registro.pagine.empty());
    EXPECT_EQ(saldi_letti().saldo[3], 99);
    ASSERT_FALSE(msg.mostrati.empty());
    // Only the last message is compared, since the failure is told before it.
    EXPECT_EQ(msg.mostrati.back().testo, QString::fromUtf8(TESTO_STAMPA_INTERROTTA));
  }
}

TEST_F(FinestreLiquidazione, VariazioneDelSaldoDopoLaDomanda) {
  std::array<double, 13> s{};
  s[3] = 5;
  saldi(s, 700);
  auto* v = new varsi;
  finestra = v;
  v->show();
  v->mese[3]->click();
  v->TEXT1->setText(QStringLiteral("150,00"));
  // The reply is prepared before the click because the question is raised and answered inside it.
  // Refusing leaves both the balance and the window as they were.
  msg.rispondi(7);  // No
  v->findChild<QPushButton*>(QStringLiteral("command1"))->click();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Variare il saldo iva con il valore inserito?"));
  EXPECT_EQ(msg.mostrati[0].stile, 292);
  EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("Attenzione"));
  EXPECT_EQ(saldi_letti().saldo[3], 5);
  EXPECT_TRUE(v->isVisible());

  msg.rispondi(6);
  v->findChild<QPushButton*>(QStringLiteral("command1"))->click();
  // The typed amount replaces the old balance: 150, not 155.
  EXPECT_EQ(saldi_letti().saldo[3], 150);
  // After storing, the window closes; the check accepts either a destroyed window or one merely
  // hidden.
  EXPECT_TRUE(finestra.isNull() || !finestra->isVisible());

  // the second quarter is the slot of February; switching the kind keeps the choices
  delete finestra;
  v = new varsi;
  finestra = v;
  v->show();
  v->Option2->click();
  EXPECT_TRUE(v->mese[5]->isChecked());
  v->trim[2]->click();
  v->TEXT1->setText(QStringLiteral("-80,50"));
  msg.rispondi(6);
  v->findChild<QPushButton*>(QStringLiteral("command1"))->click();
  // May is still ticked, yet slot 5 stays 0: with the quarterly kind chosen, only the quarter
  // decides the slot. The earlier 150 and the previous year's credit of 700 must come through the
  // rewrite unchanged.
  const RecSaldiIva letti = saldi_letti();
  EXPECT_EQ(letti.saldo[2], -80.5);
  EXPECT_EQ(letti.saldo[3], 150);
  EXPECT_EQ(letti.saldo[5], 0);
  EXPECT_EQ(letti.credito_anno_precedente, 700);
}

}  // namespace
}  // namespace tarvo::test
