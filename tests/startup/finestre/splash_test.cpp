#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "startup/finestre/splash.h"

namespace tarvo {
namespace {

TEST(Splash, KeyPressClosesItBeforeTheMainWindowDoes) {
  mostra_splash();
  ASSERT_TRUE(splash_visibile());
  QWidget* s = nullptr;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->objectName() == "Splash" && t->isVisible()) s = t;
  ASSERT_NE(s, nullptr);
  QKeyEvent tasto(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(s, &tasto);
  EXPECT_FALSE(splash_visibile());
  chiudi_splash();  // the main window's unload finds it gone
  EXPECT_FALSE(splash_visibile());
}

}  // namespace
}  // namespace tarvo
