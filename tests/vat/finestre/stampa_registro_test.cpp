/*
 * Opens the VAT register print windows for sales, purchases and takings and works them through
 * their own widgets, with a recording printer in place of a real one. The fixture prepares the
 * archives, a counter for sales and one for purchases, and a fixed clock. The tests then click
 * months and options, confirm with command1, and look at the pages recorded, the messages shown
 * and the month left in the counter. That month is the state the tests turn on: a final register
 * writes it once it has really been printed, and a window shows the value it found at opening.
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

#include "core/archivi/esito_archivio.h"
#include "core/record/aziende.h"
#include "printing/antep.h"
#include "shell/registro_finestre.h"
#include "support/anteprima.h"
#include "support/stampante.h"
#include "vat/ambiente_iva.h"
#include "vat/finestre/registra.h"
#include "vat/finestre/stampa_registro.h"

namespace tarvo::test {
namespace {

class FinestreRegistri : public ArchiviIva {
 protected:
  // The two counters start differently on purpose: regiv1 has no month, so the sales window shows
  // "(nessuno)", while regia1 holds "03", so the purchases window shows "Marzo".
  void SetUp() override {
    ArchiviIva::SetUp();
    dataz_lettura.ragione_sociale = QStringLiteral("Prova srl");
    stampa_righe_pagina = 60;
    stampa_carattere = QStringLiteral("Courier New");
    stampa_dimensione = 7;
    codice_iva(0, QStringLiteral("22"), 22);
    imposta_contatore(QStringLiteral("regiv1"), 0);
    imposta_contatore(QStringLiteral("regia1"), 0, QStringLiteral("03"));
    registra_finestre_vat();
  }
  // The window goes before the base class takes the archives down. A test that has already deleted
  // it leaves the pointer null, and deleting null does nothing.
  void TearDown() override {
    delete finestra;
    dataz_lettura = RecAzienda{};
    ArchiviIva::TearDown();
  }
  // The descriptor is dereferenced unchecked, so the name must be a known one. The fixture
  // remembers just the latest window: delete the earlier one before opening another, or TearDown
  // will not reach it.
  StampaRegistroIva* apri(const char* nome) {
    auto* w = new StampaRegistroIva(*descrittore_registro(QLatin1String(nome)));
    finestra = w;
    w->show();
    return w;
  }
  // Reads the month mark straight from the counter's record, not from the window, whose label may
  // be out of date. The text is two digits, "02" for February, or empty when no month was marked.
  static QString segno(const char* chiave) {
    RecProgressivo p;
    EXPECT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QLatin1String(chiave), p), vmx::OK);
    return p.testo;
  }

  QPointer<QWidget> finestra;
  // January 2024 makes month 1 the one ticked at opening, while the titles still say 2023: the
  // clock gives the month, not the year.
  OrologioFisso orologio{QDateTime(QDate(2024, 1, 20), QTime(9, 0))};
  // Pages add up over a whole test, so a second print of one page brings the count to 2.
  StampanteRegistrata stampante;
};

TEST_F(FinestreRegistri, LeTreFinestreConIloroControlli) {
  struct Caso {
    const char* nome;
    const char* titolo;
    std::vector<const char*> controlli;
    std::vector<const char*> assenti;
  } casi[] = {
      {"STRIV", "Stampa registro iva vendite",
       {"mese1", "mese12", "Check1", "Check3", "Check4", "text10", "Check5", "Check9", "Check2", "text40", "text50",
        "Text1", "Label1", "Label2", "Label3", "Label4", "Label5", "Image2", "command1", "Command2"},
       {}},
      {"STRIA", "Stampa registro iva acquisti",
       {"mese1", "Check1", "Check3", "Check4", "text10", "Check5", "Check2", "text40", "text50", "Text1", "label3",
        "Label2"},
       {"Check9"}},
      {"STRIC", "Stampa registro iva corrispettivi",
       {"mese1", "Check1", "Check4", "text10", "Check5", "Check2", "text40", "text50", "Text1"},
       {"Check3", "Check9", "Label2"}},
  };
  for (const Caso& k : casi) {
    EXPECT_TRUE(finestra_registrata(QLatin1String(k.nome)));
    StampaRegistroIva* w = apri(k.nome);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(k.titolo));
    for (const char* c : k.controlli) EXPECT_NE(w->findChild<QWidget*>(QLatin1String(c)), nullptr) << k.nome << " " << c;
    for (const char* c : k.assenti) EXPECT_EQ(w->findChild<QWidget*>(QLatin1String(c)), nullptr) << k.nome << " " << c;
    // this month of the clock, the working year in the title; register 1, never shown
    EXPECT_TRUE(w->mese[1]->isChecked());
    EXPECT_EQ(w->Text1->text(), QStringLiteral("1"));
    EXPECT_FALSE(w->Text1->isVisible());
    EXPECT_EQ(w->Check5->text(), QStringLiteral("Stampa: 2023/numero"));
    // The name is wrapped in std::string because comparing two char pointers would compare
    // addresses, not letters.
    EXPECT_EQ(w->Check5->isEnabled(), std::string(k.nome) != "STRIV") << k.nome;
    delete finestra;
  }
  StampaRegistroIva* v = apri("STRIV");
  EXPECT_EQ(v->text50->text(), QStringLiteral("REGISTRO IVA VENDITE    Mese: Gennaio  Anno: 2023"));
  EXPECT_EQ(v->Label2->text(), QStringLiteral("(nessuno)"));
  // A title typed by hand does not survive a change of month: the click writes it anew.
  v->text50->setText(QStringLiteral("a mano"));
  v->mese[3]->click();
  EXPECT_EQ(v->text50->text(), QStringLiteral("REGISTRO IVA VENDITE    Mese: Marzo  Anno: 2023"));
  delete finestra;
  EXPECT_EQ(apri("STRIA")->Label2->text(), QStringLiteral("Marzo"));
}

TEST_F(FinestreRegistri, IntestazioneENumerazioneFogli) {
  StampaRegistroIva* w = apri("STRIA");
  EXPECT_FALSE(w->text10->isEnabled());
  w->Check5->click();  // ticked before page numbering, kept when it is ticked
  w->Check4->click();
  EXPECT_TRUE(w->text10->isEnabled());
  EXPECT_TRUE(w->Check5->isChecked());
  w->text10->setText(QStringLiteral("12"));
  // no company heading: no page number either; the number stays in its field
  w->ditta->click();
  EXPECT_FALSE(w->Check4->isChecked());
  EXPECT_FALSE(w->Check4->isEnabled());
  EXPECT_FALSE(w->text10->isEnabled());
  EXPECT_EQ(w->text10->text(), QStringLiteral("12"));
  EXPECT_FALSE(w->Check5->isChecked());
  EXPECT_FALSE(w->Check5->isEnabled());
  // Bringing the heading back enables Check4 but does not tick it again, so the next click on it
  // turns numbering on.
  w->ditta->click();
  EXPECT_TRUE(w->Check4->isEnabled());
  EXPECT_FALSE(w->Check4->isChecked());

  // numbering from page 0 refused, nothing printed
  w->Check4->click();
  w->text10->setText(QStringLiteral("0"));
  w->findChild<QPushButton*>(QStringLiteral("command1"))->click();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Il numero di pagina iniziale non può essere zero"));
  EXPECT_TRUE(stampante.registro.pagine.empty());
}

TEST_F(FinestreRegistri, IlMeseSiSegnaSoloDopoLaStampaVera) {
  vendita("02", "00001", "01/02/2023", "00300", 100, "22", " 22", 22);
  StampaRegistroIva* w = apri("STRIV");
  w->mese[2]->click();
  w->definitiva->click();
  w->Check2->click();
  // Holds the sales window's pointer, so it must not be called once that window is deleted; the
  // purchases window below clicks its own button.
  auto ok = [w] { w->findChild<QPushButton*>(QStringLiteral("command1"))->click(); };

  // the preview closed without printing: no mark
  premi_in_anteprima("command3");
  ok();
  EXPECT_TRUE(stampante.registro.pagine.empty());
  EXPECT_TRUE(segno("regiv1").isEmpty());

  // printed from the preview: February is the last month printed
  premi_in_anteprima("command1");
  ok();
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_EQ(segno("regiv1"), QStringLiteral("02"));
  EXPECT_EQ(w->Label2->text(), QStringLiteral("(nessuno)"));  // read at opening only
  EXPECT_TRUE(w->isVisible());

  // straight to the printer, not final: the mark stays
  w->Check2->click();
  w->definitiva->click();
  // April differs from the stored "02", so a mark wrongly written here would show as "04". It has
  // no sales, yet a page is still printed.
  w->mese[4]->click();
  ok();
  EXPECT_EQ(stampante.registro.pagine.size(), 2u);
  EXPECT_EQ(segno("regiv1"), QStringLiteral("02"));

  // the purchases register marks its own month the same way
  delete finestra;
  StampaRegistroIva* a = apri("STRIA");
  a->mese[5]->click();
  a->definitiva->click();
  a->findChild<QPushButton*>(QStringLiteral("command1"))->click();
  EXPECT_EQ(segno("regia1"), QStringLiteral("05"));
}

// A final register whose month cannot be read whole (a damaged page, a
// database held by another process): the failure told, then "Stampa
// interrotta", and the month is not stored, straight to the printer or from
// the preview.
TEST_F(FinestreRegistri, UnRegistroLettoInParteNonSegnaIlMese) {
  for (const char* n : {"00001", "00002", "00003"}) vendita("02", n, "01/02/2023", "00300", 100, "22", " 22", 22);
  StampaRegistroIva* w = apri("STRIV");
  w->mese[2]->click();
  w->definitiva->click();
  auto ok = [w] { w->findChild<QPushButton*>(QStringLiteral("command1"))->click(); };
  for (const vmx::Status guasto : {vmx::DISCO, vmx::OCCUPATO}) {
    // Emptied at every round, so that the last message checked belongs to this fault and not to
    // the one before.
    msg.mostrati.clear();
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("iv"), guasto, 1);
    ok();
    vmx::nessun_guasto();
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.back().testo, QString::fromUtf8(TESTO_STAMPA_INTERROTTA));
    EXPECT_TRUE(segno("regiv1").isEmpty());
  }
  w->Check2->click();
  premi_in_anteprima("command1");
  // The preview is set to press command1, the button that does mark the month in the last print
  // below, so the missing mark comes from the failed read and not from a preview closed unprinted.
  vmx::guasto_simulato(QStringLiteral("VmxBOF"), QStringLiteral("iv"), vmx::OCCUPATO);
  ok();
  vmx::nessun_guasto();
  EXPECT_TRUE(segno("regiv1").isEmpty());
  // read whole, the same print marks the month
  premi_in_anteprima("command1");
  ok();
  EXPECT_EQ(segno("regiv1"), QStringLiteral("02"));
}

}  // namespace
}  // namespace tarvo::test
