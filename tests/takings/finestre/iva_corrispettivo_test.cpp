// A takings entry stores what its cells show: the VAT code typed and stored
// by Alt+R without leaving it splits the gross amount as leaving it does,
// once; a split already made is not made again.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "ambiente_corrispettivi.h"
#include "support/tastiera.h"
#include "takings/finestre/mcco.h"

namespace tarvo {
namespace {

using fatture::Modo;

class IvaCorrispettivo : public test::ArchiviCorrispettivi {
 protected:
  QLineEdit* t(const char* nome) const { return finestra->findChild<QLineEdit*>(QString::fromLatin1(nome)); }
  QLineEdit* r(const char* nome, int i) const {
    return finestra->findChild<QLineEdit*>(QStringLiteral("%1(%2)").arg(QString::fromLatin1(nome)).arg(i));
  }
  static void porta_fuoco(QWidget* w) {
    w->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
  }
  // Runs the event loop for the whole of `ms`, in slices of at most 10 ms, instead of sleeping, so
  // that posted events and timers are served meanwhile.
  static void attendi(int ms) {
    QElapsedTimer orologio;
    orologio.start();
    while (orologio.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  void TearDown() override {
    // An assertion that fails leaves the test before its own delete; after a pass that ended
    // normally the QPointer is null and this delete does nothing.
    delete finestra;
    ArchiviCorrispettivi::TearDown();
  }
  QPointer<FinestraCorrispettivo> finestra;
};

TEST_F(IvaCorrispettivo, TheCodeStoredByItsKeySplitsTheGrossOnce) {
  int numero = 20;
  for (bool lascia : {true, false}) {
    SCOPED_TRACE(lascia ? "code left" : "Alt+R in the code");
    finestra = new FinestraCorrispettivo(Modo::Nuovo);
    finestra->show();
    finestra->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(finestra->findChild<QCheckBox*>(QStringLiteral("Check1"))->isChecked());
    t("text1")->setText(QStringLiteral("14/03/2012"));
    // Entries 21 and 22: both passes store into the same archives, so each takes a number of its
    // own.
    t("Text2")->setText(QString::number(++numero));
    t("text3")->setText(QStringLiteral("12/03/2012"));
    t("text5")->setText(QStringLiteral("CASSA"));
    r("controp", 0)->setText(QStringLiteral("VENDITE AL BANCO"));
    porta_fuoco(r("imponibile", 0));
    test::digita(r("imponibile", 0), QStringLiteral("122"));
    porta_fuoco(r("codiva", 0));
    r("codiva", 0)->selectAll();
    test::digita(r("codiva", 0), QStringLiteral("22"));
    // The first pass leaves the code for the next row, so the split comes before Alt+R; the second
    // keeps the focus in the code, and the key alone has to bring the split about.
    if (lascia) porta_fuoco(r("controp", 1));
    test::premi(QApplication::focusWidget(), Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
    attendi(300);
    EXPECT_TRUE(msg.mostrati.empty()) << (msg.mostrati.empty() ? "" : msg.mostrati[0].testo.toStdString());
    const auto registro = tutti<RecIvaCorrispettivi>(7);
    ASSERT_FALSE(registro.empty());
    // 122 at 22 % is 122 / 1,22 = 100 net and 22 VAT; split a second time, the 100 would become
    // 81,97.
    EXPECT_DOUBLE_EQ(registro.back().imponibile, 100);
    EXPECT_DOUBLE_EQ(registro.back().imposta, 22);
    EXPECT_EQ(registro.back().codice_iva, QStringLiteral("22"));
    delete finestra;
  }
}

}  // namespace
}  // namespace tarvo
