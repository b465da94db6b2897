/*
 * Tests the message box in three steps: disponi_messaggio, which turns a style and a text width
 * into positions, the MESSAGG window built from such a layout, and MessaggiQt, which shows the
 * window modally and returns the answer. Layout values are in twips and widget geometry in pixels,
 * so the window tests convert with px. They find widgets by object name, which makes those names
 * part of what is tested.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "core/ui/disposizione_messaggio.h"
#include "core/ui/messagg.h"
#include "core/ui/messaggi_qt.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

using P = PulsanteMessaggio;

// Fifteen twips make one pixel, rounded to the nearest: 2145 gives 143, and 4780 gives 318.67, so
// 319.
int px(int twip) { return qRound(twip / 15.0); }

TEST(DisposizioneMessaggio, ClassiDiLarghezza) {
  struct Caso {
    int w;
    int finestra, label_left, label_larghezza, label_top, ok, si, no;
    bool centrato;
  };
  // Each class is tried at both ends, which pins its lower limit as inclusive: 6749 still gets the
  // 4785 window and 6750 the 6795 one. Only the narrowest texts, below 2800, are centred. From
  // 2800 on the label starts at 960, with the window width unchanged until 6750.
  const Caso casi[] = {
      {0, 4785, 1, 4780, 480, 1665, 1050, 2385, true},
      {2799, 4785, 1, 4780, 480, 1665, 1050, 2385, true},
      {2800, 4785, 960, 3375, 480, 1665, 1050, 2385, false},
      {6749, 4785, 960, 3375, 480, 1665, 1050, 2385, false},
      {6750, 6795, 960, 5295, 300, 2670, 2062, 3397, false},
      {17999, 6795, 960, 5295, 300, 2670, 2062, 3397, false},
      {18000, 9015, 960, 7575, 360, 3780, 3172, 4507, false},
      {26999, 9015, 960, 7575, 360, 3780, 3172, 4507, false},
      {27000, 11235, 960, 9855, 240, 4890, 4282, 5617, false},
      {200000, 11235, 960, 9855, 240, 4890, 4282, 5617, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.w);
    const DisposizioneMessaggio d = disponi_messaggio(48, c.w);
    EXPECT_EQ(d.larghezza_finestra, c.finestra);
    EXPECT_EQ(d.label1_left, c.label_left);
    EXPECT_EQ(d.label1_larghezza, c.label_larghezza);
    EXPECT_EQ(d.label1_top, c.label_top);
    EXPECT_EQ(d.ok_left, c.ok);
    EXPECT_EQ(d.si_left, c.si);
    EXPECT_EQ(d.no_left, c.no);
    EXPECT_EQ(d.label1_centrato, c.centrato);
  }
}

TEST(DisposizioneMessaggio, PulsantiIconaEFuocoPerStile) {
  struct Caso {
    int stile;
    bool ok, si, no;
    int icona;
    P primo;
    const char* testo_si = "SI";
    const char* testo_no = "NO";
  };
  // Adding 256 to a style moves the first button from Si to No and leaves the rest alone: 36 and
  // 292 = 256 + 36 share icon 3. Style 308 = 256 + 52 does the same with icon 1. Style 53 alone
  // renames the two buttons, and 0, 1 and 32 end as a plain OK with icon 1.
  const Caso casi[] = {
      {53, false, true, true, 1, P::Si, "Riprova", "Esci"},
      {16, true, false, false, 4, P::Ok},  {48, true, false, false, 1, P::Ok},
      {64, true, false, false, 2, P::Ok},  {4, false, true, true, 3, P::Si},
      {36, false, true, true, 3, P::Si},   {292, false, true, true, 3, P::No},
      {308, false, true, true, 1, P::No},  {0, true, false, false, 1, P::Ok},
      {32, true, false, false, 1, P::Ok},  {1, true, false, false, 1, P::Ok},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.stile);
    const DisposizioneMessaggio d = disponi_messaggio(c.stile, 5000);
    EXPECT_EQ(d.ok_visibile, c.ok);
    EXPECT_EQ(d.si_visibile, c.si);
    EXPECT_EQ(d.no_visibile, c.no);
    EXPECT_EQ(d.icona, c.icona);
    EXPECT_EQ(d.primo, c.primo);
    EXPECT_STREQ(d.testo_si, c.testo_si);
    EXPECT_STREQ(d.testo_no, c.testo_no);
  }
}

class FinestraMessaggio : public ::testing::Test {
 protected:
  // Counts the beeps, so that a test can tell that building a window made none.
  test::MessaggiScriptati msg;
};

TEST_F(FinestraMessaggio, TitoloETesto) {
  MESSAGG vuoto(QStringLiteral("Registrazione effettuata"), 64, QString());
  EXPECT_EQ(vuoto.windowTitle(), QStringLiteral("Tarvo 7 Cont. Dumeria PMI"));
  EXPECT_FALSE(vuoto.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(vuoto.parent(), nullptr);
  EXPECT_EQ(vuoto.height(), px(2145));

  // A carriage return alone breaks the line; the widest line is measured.
  MESSAGG righe(QStringLiteral("Errore:  13\rOperazione: apertura file\rArchivio: iva vendite"), 48,
                QStringLiteral("Errore durante operazione sugli archivi"));
  EXPECT_EQ(righe.windowTitle(), QStringLiteral("Errore durante operazione sugli archivi"));
  auto* label1 = righe.findChild<QLabel*>(QStringLiteral("Label1"));
  ASSERT_NE(label1, nullptr);
  EXPECT_EQ(label1->text(),
            QStringLiteral("Errore:  13\nOperazione: apertura file\nArchivio: iva vendite"));
  MESSAGG una(QStringLiteral("Operazione: apertura file"), 48, QString());
  // The middle line is the widest of the three, so the whole text must measure the same as that
  // line alone. Had the carriage returns not split the text, the joined lines would measure more.
  EXPECT_EQ(righe.larghezza_testo(), una.larghezza_testo());
  // The window itself is silent: the beep as a message opens is MessaggiQt's.
  EXPECT_EQ(msg.beeps, 0);
}

TEST_F(FinestraMessaggio, TestoCortoCentratoELungoNellaClasseLarga) {
  MESSAGG corto(QStringLiteral("Fatto"), 64, QString());
  // The font decides the measured width. Should the text fall in another class, the test stops
  // here instead of failing on geometry that belongs to that class.
  ASSERT_LT(corto.larghezza_testo(), 2800);
  auto* l = corto.findChild<QLabel*>(QStringLiteral("Label1"));
  // The layout puts the label at 1 twip, which rounds to pixel 0.
  EXPECT_EQ(l->x(), 0);
  EXPECT_EQ(l->width(), px(4780));
  EXPECT_TRUE(l->alignment() & Qt::AlignHCenter);
  // The widget is 120 twips narrower than the layout's window width: 4785 - 120 = 4665 twips, or
  // 311 pixels.
  EXPECT_EQ(corto.width(), px(4785 - 120));

  const QString lungo = QStringLiteral("Il documento non può essere registrato ").repeated(8);
  MESSAGG largo(lungo, 48, QString());
  ASSERT_GE(largo.larghezza_testo(), 27000);
  l = largo.findChild<QLabel*>(QStringLiteral("Label1"));
  EXPECT_EQ(l->x(), px(960));
  EXPECT_EQ(l->y(), px(240));
  EXPECT_EQ(l->width(), px(9855));
  EXPECT_TRUE(l->alignment() & Qt::AlignLeft);
  EXPECT_EQ(largo.width(), px(11235 - 120));
  EXPECT_EQ(largo.findChild<QPushButton*>(QStringLiteral("command1"))->x(), px(4890));

  // Whatever the font, the window takes the class of the width it measured.
  for (const QString& t : {QStringLiteral("Confermi la cancellazione del documento numero 12?"),
                           QStringLiteral("x").repeated(120), QStringLiteral("W").repeated(300)}) {
    MESSAGG m(t, 36, QString());
    const DisposizioneMessaggio d = disponi_messaggio(36, m.larghezza_testo());
    EXPECT_EQ(m.width(), px(d.larghezza_finestra - 120));
    EXPECT_EQ(m.findChild<QPushButton*>(QStringLiteral("Command3"))->x(), px(d.no_left));
  }
}

TEST_F(FinestraMessaggio, FuocoEIconaPerStile) {
  struct Caso {
    int stile;
    const char* fuoco;
    const char* icona;
  };
  // Style 99 has no case of its own and must come out like the plain OK message with the first
  // icon.
  const Caso casi[] = {{16, "command1", "Image4"}, {48, "command1", "Image1"},
                       {64, "command1", "Image2"}, {4, "Command2", "Image3"},
                       {36, "Command2", "Image3"}, {292, "Command3", "Image3"},
                       {308, "Command3", "Image1"}, {99, "command1", "Image1"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.stile);
    MESSAGG m(QStringLiteral("Confermi?"), c.stile, QString());
    m.show();
    QApplication::processEvents();
    ASSERT_NE(m.focusWidget(), nullptr);
    EXPECT_EQ(m.focusWidget()->objectName(), QLatin1String(c.fuoco));
    for (int i = 1; i <= 4; ++i) {
      const QString nome = QStringLiteral("Image%1").arg(i);
      // isVisibleTo asks about the label relative to the window, so exactly one of the four icons
      // must be left unhidden.
      EXPECT_EQ(m.findChild<QLabel*>(nome)->isVisibleTo(&m), nome == QLatin1String(c.icona)) << i;
    }
    // The expected focus tells the kind of message: anything but command1 means a question, which
    // shows Command2 and Command3 and hides command1.
    const bool domanda = QLatin1String(c.fuoco) != QLatin1String("command1");
    EXPECT_EQ(m.findChild<QPushButton*>(QStringLiteral("command1"))->isVisibleTo(&m), !domanda);
    EXPECT_EQ(m.findChild<QPushButton*>(QStringLiteral("Command2"))->isVisibleTo(&m), domanda);
    EXPECT_EQ(m.findChild<QPushButton*>(QStringLiteral("Command3"))->isVisibleTo(&m), domanda);
    m.close();
  }
}

// Every line of a long text can be read: the window grows for it, within the
// screen, and past the screen the text scrolls to its last line.
TEST_F(FinestraMessaggio, UnTestoLungoSiLeggeFinoInFondo) {
  const QString domanda = QStringLiteral(
      "Sulla cartella dei dati risulta al lavoro un'altra postazione (PC-UFFICIO, processo 4012, al lavoro "
      "dal 16/12/2026 08:12, ultimo segno di vita 7 minuti fa), i cui blocchi dei file non arrivano a questa: "
      "non si può sapere se sia ancora accesa. Quella postazione è spenta, o il programma su di essa è chiuso? "
      "Un PC sospeso o in ibernazione non è spento: al risveglio il programma riprende a registrare. Rispondere "
      "Sì solo per un PC spento o riavviato, o se si è certi che il programma su di esso è chiuso: se quella "
      "postazione lavora ancora, lavorando insieme si perderebbero registrazioni.");
  QStringList elenco;
  for (int i = 1; i <= 12; ++i) elenco << QStringLiteral("File conservato: archivio numero %1").arg(i);
  struct Caso {
    QString testo;
    int stile;
    const char* pulsante;  // the first visible button
  };
  // The cases grow the text in different ways: one paragraph that has to wrap, twelve lines split
  // by carriage returns, and the paragraph twice over.
  const Caso casi[] = {{domanda, 308, "Command3"},
                       {elenco.join(QLatin1Char('\r')), 48, "command1"},
                       {domanda + QLatin1Char(' ') + domanda, 16, "command1"}};
  const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
  // The fit checks below depend on the screen size, so another size stops the test here.
  ASSERT_EQ(schermo.size(), QSize(1024, 768));
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo.left(40).toStdString());
    MESSAGG m(c.testo, c.stile, QStringLiteral("Attenzione"));
    auto* l = m.findChild<QLabel*>(QStringLiteral("Label1"));
    const auto* b = m.findChild<QPushButton*>(QLatin1String(c.pulsante));
    // heightForWidth is the height the wrapped text needs at the label's actual width; a lower
    // label would cut off the last lines. The next checks follow the column down: label above
    // button, button inside the window.
    EXPECT_GE(l->height(), l->heightForWidth(l->width()));
    EXPECT_LE(l->y() + l->height(), b->y());
    EXPECT_LE(b->y() + b->height(), m.height());
    EXPECT_TRUE(schermo.contains(m.geometry())) << m.geometry().y() << " " << m.height();
  }

  // Taller than the screen: the window stays on it, the text scrolls.
  QString enorme = elenco.join(QLatin1Char('\r')).repeated(6);
  // The six copies are joined without a carriage return between them, so the last entry of one and
  // the first of the next share a line: 72 entries on 67 lines.
  MESSAGG m(enorme, 48, QString());
  EXPECT_TRUE(schermo.contains(m.geometry()));
  auto* scorre = m.findChild<QScrollArea*>();
  ASSERT_NE(scorre, nullptr);
  auto* l = m.findChild<QLabel*>(QStringLiteral("Label1"));
  EXPECT_EQ(scorre->widget(), l);
  // replace changes enorme in place, which is harmless here because the window already has its
  // text and the string is not used again.
  EXPECT_EQ(l->text(), enorme.replace(QLatin1Char('\r'), QLatin1Char('\n')));
  EXPECT_GE(l->height(), l->heightForWidth(l->width()));
  const auto* ok = m.findChild<QPushButton*>(QStringLiteral("command1"));
  EXPECT_LE(scorre->geometry().bottom(), ok->y());
  m.show();
  QApplication::processEvents();
  // The scroll range depends on the laid-out sizes, so the window is shown and its events
  // processed before maximum() is read. The second round of events lets the move settle before the
  // label is measured.
  scorre->verticalScrollBar()->setValue(scorre->verticalScrollBar()->maximum());
  QApplication::processEvents();
  // At the end of the scroll the label's last pixel is inside the frame.
  EXPECT_EQ(l->mapTo(scorre->viewport(), QPoint(0, l->height() - 1)).y(), scorre->viewport()->height() - 1);
  m.close();
  // A short text keeps the window's height.
  EXPECT_EQ(MESSAGG(QStringLiteral("Fatto"), 64, QString()).height(), px(2145));
}

TEST_F(FinestraMessaggio, IlCaricamentoTogliLaClessidra) {
  // Override cursors form a stack, and overrideCursor() is null only when it is empty. With two
  // pushed, restoring just one would leave the hourglass on. The window is never shown, so its
  // construction must do the clearing.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  MESSAGG m(QStringLiteral("Fatto"), 64, QString());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Runs `azione` on the message window once it is shown modally.
void quando_mostrato(std::function<void(QWidget*)> azione) {
  // Must be called before the message is shown, because showing it blocks. The zero timer fires
  // once the modal event loop runs, when the window exists. The action is captured by value since
  // this function has returned by then.
  QTimer::singleShot(0, [azione] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("MESSAGG") && w->isVisible()) return azione(w);
    ADD_FAILURE() << "message window not shown";
  });
}

TEST(MessaggiQt, RispostePerPulsanteEChiusura) {
  MessaggiQt qt;
  // qt is local to the test, so it is deregistered at the end, before it goes out of scope.
  imposta_messaggi(&qt);
  struct Caso {
    int stile;
    const char* pulsante;  // nullptr: closed without a button
    int risposta;
  };
  // Closing without a button gives RISPOSTA_CHIUSO for a question and for an OK message alike, so
  // a caller can tell it from a No.
  const Caso casi[] = {{48, "command1", RISPOSTA_OK}, {36, "Command2", RISPOSTA_SI},
                       {292, "Command3", RISPOSTA_NO}, {36, nullptr, RISPOSTA_CHIUSO},
                       {64, nullptr, RISPOSTA_CHIUSO}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.stile);
    const char* pulsante = c.pulsante;
    quando_mostrato([pulsante](QWidget* w) {
      if (pulsante)
        w->findChild<QPushButton*>(QLatin1String(pulsante))->click();
      else
        w->close();
    });
    // The answer comes back twice, as the return value and in msg_risposta, and both must agree.
    EXPECT_EQ(mostra_messaggio(QStringLiteral("Confermi?"), c.stile, QString()), c.risposta);
    EXPECT_EQ(msg_risposta, c.risposta);
  }
  imposta_messaggi(nullptr);
}

}  // namespace
}  // namespace tarvo
