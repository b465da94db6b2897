/*
 * Checks the start-up splash and the Italian texts of Qt's own widgets. One test shows the splash,
 * sends its window a key and closes it again; the other loads the translations before it builds
 * the buttons whose texts it reads.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include "startup/finestre/avvio.h"
#include "startup/finestre/splash.h"

namespace tarvo {
namespace {

TEST(Splash, KeyPressClosesItBeforeTheMainWindowDoes) {
  mostra_splash();
  ASSERT_TRUE(splash_visibile());
  QWidget* s = nullptr;
  // Visibility is asked too, as a hidden window stays among the top-level ones; with no match the
  // null stops the test before the event is sent.
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->objectName() == "Splash" && t->isVisible()) s = t;
  ASSERT_NE(s, nullptr);
  // sendEvent delivers before it returns, so the event can live on the stack.
  QKeyEvent tasto(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(s, &tasto);
  EXPECT_FALSE(splash_visibile());
  chiudi_splash();  // the main window's unload finds it gone
  EXPECT_FALSE(splash_visibile());
}

TEST(TraduzioniQt, StandardButtonsAndEditMenuSpeakItalian) {
  ASSERT_TRUE(carica_traduzioni_qt());
  QDialogButtonBox pulsanti(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
  EXPECT_EQ(pulsanti.button(QDialogButtonBox::Cancel)->text(), "Annulla");
  EXPECT_EQ(pulsanti.button(QDialogButtonBox::Yes)->text(), "&Sì");
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), "&Copia");
  EXPECT_TRUE(carica_traduzioni_qt());  // once is enough
}

}  // namespace
}  // namespace tarvo
