#include <QApplication>
#include <QDir>
#include <QTemporaryFile>
#include <cstdlib>
#include <gtest/gtest.h>

#include "core/base/numeri.h"
#include "core/servizi/contesto.h"
#include "platform/print/stampante/stampante.h"

namespace {

// Every test begins in the context of a program just started, with the
// program's Italian formats, whatever the tests before it left behind, so the
// tests of a program pass in any order and repeated.
void locale_italiano() { tarvo::imposta_formati_italiani(); }

class ContestoNuovo : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    tarvo::azzera_contesto();
    locale_italiano();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    tarvo::azzera_contesto();
    locale_italiano();
  }
};

// The offscreen platform's screen, 1024 by 768 at 96 dpi: the smallest
// screen the windows must fit. A platform chosen from outside stays.
void schermo_prova(QTemporaryFile& f) {
  const QByteArray scelta = qgetenv("QT_QPA_PLATFORM");
  if (!scelta.isEmpty() && scelta != "offscreen") return;
  f.setFileTemplate(QDir::temp().filePath(QStringLiteral("tarvo-schermo-XXXXXX.json")));
  if (!f.open()) return;
  f.write(R"({"screens": [{"name": "prova", "x": 0, "y": 0, "width": 1024, "height": 768,)"
          R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  f.flush();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + f.fileName().toLocal8Bit());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QTemporaryFile schermo;
  schermo_prova(schermo);
  locale_italiano();
  QApplication app(argc, argv);
  tarvo::stampa::installa_stampante_di_sistema();
  ::testing::UnitTest::GetInstance()->listeners().Append(new ContestoNuovo);
  return RUN_ALL_TESTS();
}
