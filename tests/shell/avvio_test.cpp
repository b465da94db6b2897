/*
 * Builds the main window, shows it and runs the event loop until a queued quit ends it with 0.
 */
#include <QApplication>
#include <QMdiArea>
#include <QTimer>
#include <gtest/gtest.h>

#include "shell/mdiform1.h"

namespace tarvo {

TEST(Avvio, MainWindowShowsAndQuitsCleanly) {
  MDIForm1 w;
  w.show();
  ASSERT_EQ(w.objectName(), "MDIForm1");
  ASSERT_NE(w.findChild<QMdiArea*>(), nullptr);
  QTimer::singleShot(0, qApp, &QApplication::quit);
  EXPECT_EQ(qApp->exec(), 0);
}

}  // namespace tarvo
