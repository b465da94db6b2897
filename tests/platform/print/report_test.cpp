/*
 * Prints small numbered reports through Report onto a Superficie and compares the pages that come
 * out, line by line, with lists written by hand. A previewed report is read back from the
 * surface's document, one without preview from the recording printer. The fixture fills the global
 * impostazioni_report before a test and resets it after, because margins, font and the usual line
 * limit come from there.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/print/destinazioni.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"
#include "support/stampante.h"

namespace tarvo::stampa {
namespace {

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    impostazioni_report = {};
    impostazioni_report.carattere = QStringLiteral("Courier New");
    impostazioni_report.dimensione = 8;
    impostazioni_report.margine_sinistro = 12;
    impostazioni_report.margine_alto = 7;
  }
  void TearDown() override { impostazioni_report = {}; }

  // A body of `n` numbered lines with the page test after each.
  void corpo(Report& r, int n) {
    for (int i = 1; i <= n; ++i) {
      r.riga(QStringLiteral("riga %1").arg(i));
      r.controlla_pagina();
    }
  }

  test::StampanteRegistrata registrata;
  // Refers into registrata, so it has to be declared after it: members are built in declaration
  // order.
  RegistroPagine& stampante = registrata.registro;
  Superficie s;
};

QStringList intestazione_di(int pagina) {
  return {regola(10), QStringLiteral("TITOLO Pag. %1").arg(pagina), regola(10)};
}

TEST_F(ReportTest, IntestazioneContatoreESaltoPaginaConLaRegolaDiChiusura) {
  impostazioni_report.righe_pagina = 6;
  Report r(s);
  r.intestazione(intestazione_di);
  r.avvia(true, 1);
  EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);  // hourglass while composing
  // The page test after riga 8 breaks the page although no line follows, so page 3 holds its
  // heading and the rule that fine prints.
  corpo(r, 8);
  r.fine(regola());

  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(s.documento_aperto());
  EXPECT_TRUE(stampante.pagine.empty());  // held for the preview
  const auto pagine = righe_documento(s.documento());
  const QString r95 = regola();
  ASSERT_EQ(r95.size(), 95);
  EXPECT_EQ(r95[0].unicode(), 0x00AF);
  // Heading of 3 lines, so the 4th body line passes the limit of 6.
  const std::vector<QStringList> attese = {
      {regola(10), "TITOLO Pag. 1", regola(10), "riga 1", "riga 2", "riga 3", "riga 4", r95},
      {regola(10), "TITOLO Pag. 2", regola(10), "riga 5", "riga 6", "riga 7", "riga 8", r95},
      {regola(10), "TITOLO Pag. 3", regola(10), r95},
  };
  EXPECT_EQ(pagine, attese);
  // The opening took the print settings.
  EXPECT_EQ(s.documento().orientamento, 1);
  EXPECT_DOUBLE_EQ(s.documento().pagine[1].margine_sinistro_mm, 12);
  EXPECT_DOUBLE_EQ(s.documento().pagine[1].margine_alto_mm, 7);
  ASSERT_FALSE(s.documento().caratteri.empty());
  EXPECT_DOUBLE_EQ(s.documento().caratteri.back().dimensione, 8);
}

TEST_F(ReportTest, SenzaAnteprimaLePagineVannoInStampaConLimiteEChiusuraProprie) {
  impostazioni_report.righe_pagina = 60;  // the report's own limit holds
  Report r(s);
  r.intestazione(intestazione_di);
  // An empty closing leaves no line at the foot, where the default would put the 95-character
  // rule.
  r.chiusura_pagina(QString());
  // With 3 heading lines, riga 1 makes 4 and stays, riga 2 makes 5 and breaks the page. Had nota
  // been counted, riga 1 would already have made 5.
  r.limite_righe(4);
  r.avvia(false, 0);
  r.riga_non_contata(QStringLiteral("nota"));  // not counted
  corpo(r, 2);
  // Comes right after the break made by riga 2, so page 2 keeps its heading alone and page 3
  // repeats Pag. 2.
  r.salto_pagina(false);  // a break that keeps the number
  r.riga(QStringLiteral("ultima"));
  r.fine(QString());

  EXPECT_FALSE(s.in_anteprima());
  EXPECT_EQ(stampante.lavori_iniziati, 1);
  EXPECT_EQ(stampante.lavori_finiti, 1);
  ASSERT_EQ(stampante.pagine.size(), 3u);
  EXPECT_EQ(stampante.pagine[0].righe,
            (QStringList{regola(10), "TITOLO Pag. 1", regola(10), "nota", "riga 1", "riga 2"}));
  EXPECT_EQ(stampante.pagine[1].righe, (QStringList{regola(10), "TITOLO Pag. 2", regola(10)}));
  EXPECT_EQ(stampante.pagine[2].righe,
            (QStringList{regola(10), "TITOLO Pag. 2", regola(10), "ultima"}));
}

TEST_F(ReportTest, LimiteSottoLIntestazioneSaltaPaginaAOgniControllo) {
  impostazioni_report.righe_pagina = 2;
  Report r(s);
  r.intestazione(intestazione_di);
  r.avvia(true, 0);
  EXPECT_TRUE(r.controlla_pagina());  // nothing printed yet, the heading alone passes 2
  EXPECT_TRUE(r.controlla_pagina());
  r.fine(regola(3));
  const auto pagine = righe_documento(s.documento());
  ASSERT_EQ(pagine.size(), 3u);
  EXPECT_EQ(pagine[2], (QStringList{regola(10), "TITOLO Pag. 3", regola(10), regola(3)}));
  // The count starts again with the new page's 3 heading lines; the closing rule printed by fine
  // is not in it.
  EXPECT_EQ(r.righe(), 3);
}

TEST(ReportTesti, AllineamentoADestraNonTaglia) {
  EXPECT_EQ(a_destra("1,00", 6), QLatin1String("  1,00"));
  EXPECT_EQ(a_destra("123456", 6), QLatin1String("123456"));
  EXPECT_EQ(a_destra("1234567", 6), QLatin1String("1234567"));
}

}  // namespace
}  // namespace tarvo::stampa
