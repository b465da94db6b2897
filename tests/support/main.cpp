#include <QApplication>
#include <QLocale>
#include <cstdlib>
#include <gtest/gtest.h>

#include "core/servizi/contesto.h"

namespace {

// Every test begins in the context of a program just started, in the
// Italian locale, whatever the tests before it left behind, so the tests of
// a program pass in any order and repeated.
void locale_italiano() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }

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

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  locale_italiano();
  QApplication app(argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ContestoNuovo);
  return RUN_ALL_TESTS();
}
