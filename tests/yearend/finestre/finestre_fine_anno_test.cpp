/*
 * Builds the year-end windows directly, without the shell, and checks their names, titles,
 * controls and proposed values. The closing window is then driven as a user would: its fields are
 * filled, its confirm handler is called, and the result is read from the window's visibility and
 * from the journal.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounts/finestre/campo_conto.h"
#include "ambiente_fine_anno.h"
#include "duedates/finestre/campi.h"
#include "shell/registro_finestre.h"
#include "yearend/finestre/agg.h"
#include "yearend/finestre/apanno.h"
#include "yearend/finestre/chiusura.h"
#include "yearend/finestre/registra.h"
#include "yearend/finestre/rico.h"
#include "yearend/finestre/trapa.h"

namespace tarvo::test {
namespace {

using FinestreFineAnno = FineAnno;

TEST_F(FinestreFineAnno, WindowsOpenWithTheirNamedControls) {
  struct Caso {
    const char* nome;
    const char* titolo;
    std::vector<const char*> controlli;
  };
  const Caso casi[] = {
      {"APANNO", "Apertura archivi nuovo anno", {"Label1", "command1", "Command2"}},
      {"agg", "Aggiornamento saldi iniziali", {"Label1", "Label2", "Label3", "Label4", "command1", "Command2"}},
      {"CHE", "Chiusura conti economici", {"text1", "text3", "text2", "command1", "Command2"}},
      {"CHP", "Chiusura conti patrimoniali", {"text1", "text3", "text2", "command1", "Command2"}},
      {"BAP", "Bilancio apertura conti patrimoniali", {"text1", "text3", "text2", "command1", "Command2"}},
      {"TRAPA", "Trasferimento partite aperte",
       {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "command1", "Command2"}},
      {"RICO", "Ricostruzione progressivi", {"Label1", "ProgressBar1", "command1", "Command2"}},
  };
  // The names must be registered before finestra_registrata is asked about them.
  registra_finestre_yearend();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_TRUE(finestra_registrata(c.nome));
    const QString n = QString::fromLatin1(c.nome);
    // The comparisons are case-sensitive, and a name with no branch leaves the pointer null, which
    // stops the test at the assertion below.
    std::unique_ptr<QWidget> w;
    if (n == "APANNO") w.reset(new APANNO);
    if (n == "agg") w.reset(new agg);
    if (n == "CHE") w.reset(new FinestraChiusura(TipoChiusura::ContiEconomici));
    if (n == "CHP") w.reset(new FinestraChiusura(TipoChiusura::ContiPatrimoniali));
    if (n == "BAP") w.reset(new FinestraChiusura(TipoChiusura::BilancioApertura));
    if (n == "TRAPA") w.reset(new TRAPA);
    if (n == "RICO") w.reset(new RICO);
    ASSERT_TRUE(w);
    // The unique_ptr owns the window; if Qt also deleted it on close, it would be freed twice.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w->objectName(), n);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titolo));
    // Object names are matched exactly, so the mix of "command1" and "Command2" matters. Searching
    // for QWidget accepts a control of whatever widget class.
    for (const char* k : c.controlli) EXPECT_TRUE(w->findChild<QWidget*>(k)) << k;
  }
  // The temporary window lives until the end of the full expression, long enough for its label to
  // be read. With 2025 as the working year, this window shows the following year and TRAPA the
  // previous and current ones.
  EXPECT_EQ(APANNO().findChild<QLabel*>("Label1")->text(), "Nuovo anno contabile 2026");
  TRAPA t;
  EXPECT_EQ(t.findChild<QLabel*>("Label4")->text(), "2024");
  EXPECT_EQ(t.findChild<QLabel*>("Label6")->text(), "2025");
}

TEST_F(FinestreFineAnno, ClosingWindowProposesItsTransitAccountAndKeepsAFailedInput) {
  conto("00100", "Profitti e perdite", "s", "e", 0, 0, 0, "00004", "00010");
  conto("00101", "Affitti", "s", "e", 0, 100, 0, "00004", "00010");
  struct Caso {
    TipoChiusura tipo;
    const char* transitorio;
  };
  for (const Caso& c : {Caso{TipoChiusura::ContiEconomici, "Profitti e perdite"},
                        Caso{TipoChiusura::ContiPatrimoniali, "Bilancio di chiusura"},
                        Caso{TipoChiusura::BilancioApertura, "Bilancio apertura"}}) {
    FinestraChiusura w(c.tipo);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w.findChild<CampoConto*>("text2")->text(), c.transitorio);
  }
  FinestraChiusura w(TipoChiusura::ContiEconomici);
  // The window is on the stack, so Qt must not delete it when the successful confirmation closes
  // it.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  // A window that was never shown is not visible, and the final check that it closed would then
  // prove nothing.
  w.show();
  w.findChild<CampoData*>("text1")->imposta("31/12/2025");
  // No account has this name, so the confirmation must leave the window open and the journal
  // empty.
  w.findChild<CampoConto*>("text2")->setText("Nessuno");
  w.command1_click();
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(righe_giornale("2025").empty());
  // The date is not typed again: the second attempt can succeed only if the refused one left it in
  // its field.
  w.findChild<CampoConto*>("text2")->setText("Profitti e perdite");
  w.findChild<QLineEdit*>("text3")->setText("45");
  w.command1_click();
  EXPECT_FALSE(w.isVisible());
  // Affitti is the one account set up here with a balance, so the closing writes a single pair.
  EXPECT_EQ(righe_giornale("2025").size(), 2u);
  EXPECT_EQ(righe_giornale("2025")[0].second.numero_documento, "000045");
}

}  // namespace
}  // namespace tarvo::test
