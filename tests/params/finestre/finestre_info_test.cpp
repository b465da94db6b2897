#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <gtest/gtest.h>

#include "core/base/globali.h"
#include "params/finestre/about.h"
#include "params/finestre/finestre_info.h"
#include "params/finestre/info.h"
#include "params/finestre/registra.h"
#include "params/guida.h"
#include "params/suggerimenti.h"
#include "platform/base/file_intero.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "shell_logic/comandi_shell.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

// The marker text lets a test check that a file was not created, which an empty result could not
// show.
QByteArray contenuto(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<manca>");
}

TEST(Info5, OkWritesTheMarkerOnlyWhenTicked) {
  test::CartellaDati dati;
  const QString marcatore = dati.percorso() + "sugg6.dat";
  {
    // Created on the heap and not deleted here; a QPointer becomes null if the window deletes
    // itself on closing.
    QPointer<INFO5> w = new INFO5;
    w->show();
    w->findChild<QPushButton*>("command1")->click();
    EXPECT_EQ(contenuto(marcatore), "<manca>");
  }
  {
    QPointer<INFO5> w = new INFO5;
    w->show();
    w->findChild<QCheckBox*>("Check1")->setChecked(true);
    w->findChild<QPushButton*>("command1")->click();
    EXPECT_EQ(contenuto(marcatore), "n\r\n");
  }
  // Reads the marker that the second window has just written.
  EXPECT_EQ(modo_suggerimenti(), ModoSuggerimenti::Nessuno);
  // With the marker the company choice shows nothing.
  mostra_suggerimenti();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(Info5, ShownWithoutWaitingWhenTheMarkerIsNotN) {
  test::CartellaDati dati;
  QFile f(dati.percorso() + "sugg6.dat");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Any first letter but n would do; the point is that a file being present does not silence the
  // tips by itself.
  f.write("s\r\n");
  f.close();
  mostra_suggerimenti();
  INFO5* w = nullptr;
  // The window is created inside mostra_suggerimenti, so it is looked up among the top-level
  // widgets. The visibility test skips closed ones not yet destroyed.
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* i = qobject_cast<INFO5*>(t); i && i->isVisible()) w = i;
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->isModal());
  // The box is left unticked, so the button must leave the existing file as it was.
  w->findChild<QPushButton*>("command1")->click();
  EXPECT_EQ(contenuto(dati.percorso() + "sugg6.dat"), "s\r\n");
}

TEST(Info5, PictureOpensTheCatalogue) {
  test::AvviatoreRegistrato avviatore;
  INFO5 w;
  w.findChild<QToolButton*>("Image1")->click();
  ASSERT_EQ(avviatore.aperti.size(), 1);
  EXPECT_TRUE(avviatore.aperti[0].startsWith("https://"));
}

TEST(About, HelpOpensTheHtmlFileBesideTheProgramWhenPresent) {
  test::AvviatoreRegistrato avviatore;
  QTemporaryDir programma;
  EXPECT_FALSE(apri_guida(programma.path()));
  EXPECT_TRUE(avviatore.aperti.isEmpty());
  // An empty file is enough, since the help is opened on the file's presence and not its content.
  QFile f(file_guida(programma.path()));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // A help file whose check fails starts nothing.
  simula_guasto_sistema(ChiamataSistema::Controlla, EIO, QStringLiteral("tarvo.html"));
  EXPECT_FALSE(apri_guida(programma.path()));
  // Error 0 removes the simulated failure, and the same file then opens.
  simula_guasto_sistema(ChiamataSistema::Controlla, 0);
  EXPECT_TRUE(avviatore.aperti.isEmpty());
  EXPECT_TRUE(apri_guida(programma.path()));
  ASSERT_EQ(avviatore.aperti.size(), 1);
  EXPECT_TRUE(avviatore.aperti[0].startsWith("file://"));
  EXPECT_TRUE(avviatore.aperti[0].endsWith("/tarvo.html"));
}

TEST(About, UpdateSaysNoneIsAvailableAndMailsOpenLinks) {
  test::MessaggiScriptati messaggi;
  test::AvviatoreRegistrato avviatore;
  ABOUT w;
  w.findChild<QToolButton*>("Image3")->click();
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_EQ(messaggi.mostrati[0].testo, MSG_NESSUN_AGGIORNAMENTO);
  EXPECT_EQ(messaggi.mostrati[0].stile, 64);
  w.findChild<QToolButton*>("Image2")->click();
  w.findChild<QToolButton*>("Image4")->click();
  ASSERT_EQ(avviatore.aperti.size(), 2);
  EXPECT_TRUE(avviatore.aperti[0].startsWith("mailto:"));
  EXPECT_TRUE(avviatore.aperti[1].startsWith("mailto:"));
}

TEST(Info, AdvertisingPagesCloseOnEsc) {
  QWidget* w = mostra_info1();
  EXPECT_EQ(w->objectName(), "INFO1");
  EXPECT_EQ(mostra_info1(), w);  // one instance
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers the key before it returns and needs no keyboard focus, so the window's
  // state can be checked at once.
  QApplication::sendEvent(w, &esc);
  EXPECT_FALSE(w->isVisible());
  QWidget* w3 = mostra_info3();
  EXPECT_EQ(w3->objectName(), "INFO3");
  // The page is a single shared instance, so it is closed here instead of staying visible for
  // later tests.
  w3->close();
}

TEST(Info, MenuKeysOfTheHelpMenuReachTheRegisteredPages) {
  test::MessaggiScriptati messaggi;
  // The pages have to be registered before the menu keys are run, because the keys reach them
  // through the main window's register.
  registra_finestre_params();
  MDIForm1 principale;
  principale.show();
  esegui_voce_menu("z1a", principale.finestre());
  esegui_voce_menu("z1c", principale.finestre());
  EXPECT_TRUE(messaggi.mostrati.empty());
  for (const char* nome : {"INFO1", "INFO3"}) {
    // caricata finds a window already loaded under that name; a null answer means the menu key
    // opened nothing.
    QWidget* w = principale.finestre().caricata(nome);
    ASSERT_NE(w, nullptr) << nome;
    EXPECT_TRUE(w->isVisible()) << nome;
    w->close();
  }
}

}  // namespace
}  // namespace tarvo
