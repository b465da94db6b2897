#include <QCoreApplication>
#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <gtest/gtest.h>

#include "core/base/interazione.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

// The user's next key or click: what the program does next is another action.
void azione_utente(bool clic) {
  QObject bersaglio;
  if (clic) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&bersaglio, &e);
  } else {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(&bersaglio, &e);
  }
}

// One refusal, one beep: a message beeps as it opens unless the action it
// answers has beeped already, and a second beep of the same action is not
// heard; a key, a click or an answered message start another action.
TEST(BeepDellaAzione, UnaSegnalazioneUnBeep) {
  struct Caso {
    const char* nome;
    const char* passi;  // b beep, m message, k key, c click
    int sentiti;        // beeps heard, the messages' included
    int messaggi;
  };
  const Caso casi[] = {
      {"a message alone", "m", 1, 1},
      {"a check's beep, then its message", "bm", 1, 1},
      {"two checks stopping one action", "bb", 1, 0},
      {"two checks, then the message", "bbm", 1, 1},
      {"a key between two refusals", "bkb", 2, 0},
      {"a click between a beep and a message", "bcm", 2, 1},
      {"a beep after an answered message", "mb", 2, 1},
      {"two boxes of one failure", "bmm", 2, 2},
      {"two refusals, each told", "bmbm", 2, 2},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    test::MessaggiScriptati msg;
    for (const char* p = c.passi; *p; ++p) {
      switch (*p) {
        case 'b': messaggi().beep(); break;
        case 'm': (void)mostra_messaggio(QStringLiteral("Data non valida"), 48, QString()); break;
        case 'k': azione_utente(false); break;
        case 'c': azione_utente(true); break;
      }
    }
    EXPECT_EQ(msg.sentiti, c.sentiti);
    EXPECT_EQ(int(msg.mostrati.size()), c.messaggi);
    // Every beep asked for reaches the installed messages.
    EXPECT_EQ(msg.beeps, int(std::count(c.passi, c.passi + qstrlen(c.passi), 'b')));
  }
}

// Messages installed anew (another test, another station) start with no
// beep pending.
TEST(BeepDellaAzione, NuoviMessaggiSenzaBeepInSospeso) {
  {
    test::MessaggiScriptati prima;
    messaggi().beep();
  }
  test::MessaggiScriptati msg;
  messaggi().beep();
  EXPECT_EQ(msg.sentiti, 1);
}

}  // namespace
}  // namespace tarvo
