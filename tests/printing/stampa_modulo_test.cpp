/*
 * Checks ANTEP::stampamodulo from the caller's side: whether it returns true, what reaches the
 * printer and what the user is told. The fixture stores one customer, layout, choice and document,
 * so a request for "fa" can print, and a recording printer collects jobs and pages. The preview is
 * modal and holds the call until it closes, so its button presses are scheduled beforehand. The
 * printer dialog is a replaceable function shared by the program and is put back after each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include "platform/print/superficie.h"
#include "printing/antep.h"
#include "printing/comandi_stampa.h"
#include "printing/documenti/ambiente_stampa.h"
#include "support/stampante.h"

namespace tarvo::test {
namespace {

using documenti::RichiestaStampa;

const QString CHIAVE = QStringLiteral("00000001");

// ANTEP::stampamodulo as the document windows call it: what the user sees
// and what reaches the printer, and whether the call says it printed.
class StampaModulo : public ArchiviStampa {
 protected:
  void SetUp() override {
    ArchiviStampa::SetUp();
    param_lettura.zoom_anteprima = QStringLiteral("100");
    cliente(QStringLiteral("00300"), QStringLiteral("Bianchi spa"));
    // The chain a print follows: the code "fa" leads to the layout "Prova", whose head row [011]
    // becomes the customer name. Other codes have no choice here, and the last test relies on that
    // for "nc".
    scegli("fa", "tipo 1 - Prova");
    modulo(QStringLiteral("Prova"), griglia({QStringLiteral("[011]")}, QStringLiteral("[048]"), {}, 2));
    scrivi_in(12, CHIAVE, documento(QStringLiteral("00300"), 1));
  }
  void TearDown() override {
    // The dialog function and the zoom are shared state; left changed, they would carry over into
    // the tests that follow.
    ANTEP::dialogo_stampante() = salvato_;
    param_lettura.zoom_anteprima.clear();
    ArchiviStampa::TearDown();
  }

  // Presses `bottone` in the preview when it shows; counts the previews and
  // remembers whether its print buttons were on.
  void nell_anteprima(const char* bottone) {
    // Must be called before stampamodulo: the timer fires inside the event loop of the modal
    // preview, while the call is still waiting.
    QTimer::singleShot(0, [this, bottone] {
      auto* w = qobject_cast<ANTEP*>(QApplication::activeModalWidget());
      // With no preview on screen nothing is pressed and the counter stays as it was.
      if (!w) return;
      ++anteprime;
      // Read before the press, which may close the window.
      stampabile = w->command1->isEnabled() && w->Command2->isEnabled();
      w->findChild<QPushButton*>(QLatin1String(bottone))->click();
      // A press that does not close the preview, such as one on a disabled button, would leave the
      // call waiting for ever, so it is closed here.
      if (w->isVisible()) w->reject();
    });
  }

  StampanteRegistrata stampante;
  int anteprime = 0;
  bool stampabile = false;

 private:
  // Taken when the fixture is constructed, before a test can replace the function.
  std::function<bool(QPrinter&)> salvato_ = ANTEP::dialogo_stampante();
};

TEST_F(StampaModulo, StoredDocumentStraightToThePrinter) {
  EXPECT_TRUE(ANTEP::stampamodulo(richiesta(QStringLiteral("fa"), CHIAVE)));
  EXPECT_EQ(anteprime, 0);
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_EQ(stampante.registro.pagine[0].righe.value(0).trimmed(), QStringLiteral("Bianchi spa"));
  EXPECT_EQ(stampante.registro.lavori_finiti, 1);
}

TEST_F(StampaModulo, ThreeCopiesAreThreeJobs) {
  // One call is one job; the recorder adds up jobs and pages across the three.
  for (int copia = 0; copia < 3; ++copia) EXPECT_TRUE(ANTEP::stampamodulo(richiesta(QStringLiteral("fa"), CHIAVE)));
  EXPECT_EQ(stampante.registro.lavori_finiti, 3);
  EXPECT_EQ(stampante.registro.pagine.size(), 3u);
}

TEST_F(StampaModulo, OnlyAPrintFromThePreviewCountsAsPrinted) {
  RichiestaStampa r = richiesta(QStringLiteral("fa"), CHIAVE);
  r.anteprima_documento = true;
  // command3 closes the preview without printing, command1 prints from it. Two previews but one
  // page: the return value follows the print, not the showing.
  nell_anteprima("command3");
  EXPECT_FALSE(ANTEP::stampamodulo(r)) << "a preview closed unprinted";
  EXPECT_TRUE(stampante.registro.pagine.empty());
  nell_anteprima("command1");
  EXPECT_TRUE(ANTEP::stampamodulo(r));
  EXPECT_EQ(anteprime, 2);
  EXPECT_EQ(stampante.registro.pagine.size(), 1u);
}

TEST_F(StampaModulo, AnUnsavedDocumentIsOnlyPreviewed) {
  RichiestaStampa r = richiesta(QStringLiteral("fa"), QString());
  // The document travels inside the request instead of coming from the archive. Its preview opens
  // with both print buttons off.
  r.anteprima_bozza = documento(QStringLiteral("00300"), 1);
  nell_anteprima("command1");  // disabled: nothing happens
  EXPECT_FALSE(ANTEP::stampamodulo(r));
  EXPECT_EQ(anteprime, 1);
  EXPECT_FALSE(stampabile);
  EXPECT_TRUE(stampante.registro.pagine.empty());
}

TEST_F(StampaModulo, ThePrinterChoiceOfTheParameters) {
  // With this parameter at 1 the printer dialog comes before the print, and its answer decides:
  // false stops the job with no page, true lets it go on.
  param_lettura.imposta_stampante = 1;
  ANTEP::dialogo_stampante() = [](QPrinter&) { return false; };
  EXPECT_FALSE(ANTEP::stampamodulo(richiesta(QStringLiteral("fa"), CHIAVE))) << "the choice cancelled";
  EXPECT_TRUE(stampante.registro.pagine.empty());
  ANTEP::dialogo_stampante() = [](QPrinter&) { return true; };
  EXPECT_TRUE(ANTEP::stampamodulo(richiesta(QStringLiteral("fa"), CHIAVE)));
  EXPECT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_EQ(anteprime, 0) << "the preview does not show";
}

TEST_F(StampaModulo, AFailingPrinterOrARefusalIsNotPrinted) {
  // Replaces the recording printer with a destination that refuses each step, so the job fails at
  // its start.
  stampa::imposta_fabbrica_stampante([](QPrinter*) -> std::unique_ptr<stampa::Destinazione> {
    struct Guasta : stampa::Destinazione {
      bool inizio(const stampa::Documento&) override { return false; }
      bool pagina(const stampa::Documento&, const stampa::Pagina&) override { return false; }
      bool fine() override { return false; }
    };
    return std::make_unique<Guasta>();
  });
  // The printer that fails the job is said once; the refusal is its own.
  EXPECT_FALSE(ANTEP::stampamodulo(richiesta(QStringLiteral("fa"), CHIAVE)));
  // "nc" has no layout chosen in SetUp, so this one is refused for that reason and not for the
  // printer.
  EXPECT_FALSE(ANTEP::stampamodulo(richiesta(QStringLiteral("nc"), CHIAVE)));
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[0].testo, MESSAGGIO_STAMPA_NON_RIUSCITA);
  EXPECT_EQ(msg.mostrati[1].testo,
            QStringLiteral("Il modulo di stampa non è stato selezionato nella scelta moduli di stampa."));
  // The cursor must be restored on the failing paths too, or the application would go on showing
  // it as busy.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no wait cursor left";
}

}  // namespace
}  // namespace tarvo::test
