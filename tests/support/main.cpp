#include <QApplication>
#include <QLocale>
#include <cstdlib>
#include <gtest/gtest.h>

#include "core/servizi/contesto.h"

namespace {

// Every test begins in the context of a program just started, whatever the
// tests before it left behind, so the tests of a program pass in any order
// and repeated.
class ContestoNuovo : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { tarvo::azzera_contesto(); }
  void OnTestEnd(const ::testing::TestInfo&) override { tarvo::azzera_contesto(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  QApplication app(argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ContestoNuovo);
  return RUN_ALL_TESTS();
}
