// The walk over a window that stores: a field given a value its check
// refuses, then a way out that skips the field's leave (another page's tab,
// a click on the store button, the button's mnemonic, a menu opened and
// closed before the mnemonic) or that leaves it first and stores after (Tab
// or another page's tab, then the mnemonic), every message closed as the
// user closes it (Esc, Enter, a click on its button). Afterwards nothing is
// stored, the refused field holds the focus in sight and its message was
// shown once. And the window left with a refused value in a field: by
// "Annulla", its frame's close box or Esc, after a click on its title bar,
// the field left before or not: the window goes, nothing stored, no message
// but the field's own as it was left.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <vector>

#include "core/archivi/catalogo.h"
#include "platform/recman/vmx.h"
#include "shell/fuoco.h"
#include "support/scripted.h"
#include "support/tastiera.h"
#include "support/uscita_finestra.h"

// The desktop's way to a shortcut: the key offered to the shortcuts of the
// active window before it is typed (what the test library of the toolkit
// does).
// Declared without its default arguments, which the toolkit's own header
// gives where a test links it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace tarvo::test {

enum class Chiusura { Esc, Invio, Clic };
enum class ViaDiUscita { Pagina, Pulsante, Mnemonico, Menu, TabPoiMnemonico, PaginaPoiMnemonico };

inline const char* nome_di(Chiusura c) {
  return c == Chiusura::Esc ? "Esc" : c == Chiusura::Invio ? "Enter" : "a click";
}
inline const char* nome_di(ViaDiUscita u) {
  switch (u) {
    case ViaDiUscita::Pagina: return "another page's tab";
    case ViaDiUscita::Pulsante: return "a click on the store button";
    case ViaDiUscita::Mnemonico: return "the store button's mnemonic";
    case ViaDiUscita::Menu: return "a menu, then the mnemonic";
    case ViaDiUscita::TabPoiMnemonico: return "Tab, then the store button's mnemonic";
    case ViaDiUscita::PaginaPoiMnemonico: return "another page's tab, then the store button's mnemonic";
  }
  return "";
}

// Lets every event and timer due now run.
inline void lascia_correre(int ms = 0) {
  QEventLoop ciclo;
  QTimer::singleShot(ms, &ciclo, &QEventLoop::quit);
  ciclo.exec();
  QApplication::processEvents();
}

// Each message as a modal box of its own, active while it is up (the
// window's timers run under it, as on the desktop), closed by `chiusura`;
// the window that was active before is made active again once it is gone.
// The messages are recorded by `m`, which gives the answers.
class MessaggioModale : public Messaggi {
 public:
  MessaggioModale(MessaggiScriptati& m, Chiusura chiusura) : m_(m), chiusura_(chiusura) { imposta_messaggi(this); }
  ~MessaggioModale() override { imposta_messaggi(&m_); }
  MessaggioModale(const MessaggioModale&) = delete;
  MessaggioModale& operator=(const MessaggioModale&) = delete;

  int mostra(const QString& testo, int stile, const QString& titolo) override {
    const int risposta = m_.mostra(testo, stile, titolo);
    QPointer<QWidget> attiva = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Warning, titolo, testo, QMessageBox::Ok, attiva);
    QTimer::singleShot(0, &box, [this, &box] { chiudi(box); });
    box.exec();
    if (attiva) attiva->activateWindow();
    return risposta;
  }
  void beep() override { m_.beep(); }

  bool rimasto_aperto = false;  // a box the user's key or click did not close

 private:
  void chiudi(QMessageBox& box) {
    box.activateWindow();
    QApplication::processEvents();
    QWidget* fuoco = box.focusWidget() ? box.focusWidget() : &box;
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    switch (chiusura_) {
      case Chiusura::Esc: premi(fuoco, Qt::Key_Escape); break;
      case Chiusura::Invio: premi(fuoco, Qt::Key_Return, QStringLiteral("\r")); break;
      case Chiusura::Clic: clic(ok, ok->rect().center()); break;
    }
    if (box.isVisible()) {
      rimasto_aperto = true;
      box.done(0);
    }
  }

  MessaggiScriptati& m_;
  Chiusura chiusura_;
};

// Every record of the archives numbered, as stored (an archive not there
// yet is empty).
inline QByteArray istantanea_archivi(const std::vector<int>& archivi) {
  QByteArray out;
  for (const int a : archivi) {
    out += "#" + QByteArray::number(a) + "\n";
    vmx::Handle h = 0;
    if (vmx::VmxOpen(nome_archivio(a), 0, 3, h, QString()) != vmx::OK) continue;
    vmx::VmxBOF(h, 0);
    QString trovata, primaria;
    QByteArray dati;
    while (vmx::VmxGet(h, 0, vmx::GET_SUCCESSIVO, QString(), trovata, primaria, dati) == vmx::OK)
      out += primaria.toUtf8() + '\0' + dati + '\n';
    vmx::VmxClose(h);
  }
  return out;
}

// One refused field of a window.
struct Tappa {
  const char* campo;     // the field's name
  const char* valore;    // the keys typed into it, its text selected first
  const char* pulsante;  // the store button's name
  std::vector<int> archivi;  // what a store would write
};

// Each key to the widget that holds the focus as it is pressed; "\t" is Tab.
inline void digita_nel_fuoco(const QString& tasti) {
  for (const QChar ch : tasti) {
    QWidget* fuoco = QApplication::focusWidget();
    if (!fuoco) return;
    const char16_t u = ch.toUpper().unicode();
    if (ch == u'\t') {
      premi(fuoco, Qt::Key_Tab);
      QApplication::processEvents();
      continue;
    }
    const int tasto = ch == u','                                              ? int(Qt::Key_Comma)
                      : ch == u' '                                            ? int(Qt::Key_Space)
                      : (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ? int(u)
                                                                              : int(Qt::Key_unknown);
    premi(fuoco, tasto, QString(ch));
    QApplication::processEvents();
  }
}

// The mnemonic of `pulsante` (Alt and the letter after its "&"), as the
// desktop delivers it to the window that holds the focus; the button's
// animated click runs to its end.
inline void premi_mnemonico(QAbstractButton* pulsante) {
  const QString testo = pulsante->text();
  const qsizetype e = testo.indexOf(QLatin1Char('&'));
  if (e < 0 || e + 1 >= testo.size()) return;
  const QChar lettera = testo.at(e + 1).toLower();
  const int tasto = Qt::Key_A + (lettera.unicode() - u'a');
  QWidget* fuoco = QApplication::focusWidget() ? QApplication::focusWidget() : pulsante->window();
  if (!qt_sendShortcutOverrideEvent(fuoco, 0, tasto, Qt::AltModifier, QString(lettera), false, 1))
    premi(fuoco, tasto, QString(lettera), Qt::AltModifier);
  lascia_correre(150);
}

// The walk of `t` on the window `finestra`, open, active and filled so that
// only the refused field is wrong: `uscita` after the value, each message
// closed by `chiusura`. The defects found, each as one line.
inline QStringList cammina(QWidget* finestra, const Tappa& t, ViaDiUscita uscita, Chiusura chiusura,
                           MessaggiScriptati& msg) {
  QStringList difetti;
  const QString dove = QStringLiteral("%1 \"%2\", %3, the message closed by %4")
                           .arg(QLatin1String(t.campo), QString::fromUtf8(t.valore), QLatin1String(nome_di(uscita)),
                                QLatin1String(nome_di(chiusura)));
  auto* campo = finestra->findChild<QLineEdit*>(QLatin1String(t.campo));
  auto* pulsante = finestra->findChild<QAbstractButton*>(QLatin1String(t.pulsante));
  if (!campo || !pulsante) return {dove + QStringLiteral(": no such field or button")};
  QWidget* schermo = finestra->window();
  QTabWidget* schede = nullptr;
  for (QWidget* p = campo->parentWidget(); p && !schede; p = p->parentWidget()) schede = qobject_cast<QTabWidget*>(p);
  if ((uscita == ViaDiUscita::Pagina || uscita == ViaDiUscita::PaginaPoiMnemonico) && !schede) return {};
  const bool mnemonico = pulsante->text().contains(QRegularExpression(QStringLiteral("&[^&]")));
  if ((uscita == ViaDiUscita::Mnemonico || uscita == ViaDiUscita::Menu || uscita == ViaDiUscita::TabPoiMnemonico ||
       uscita == ViaDiUscita::PaginaPoiMnemonico) &&
      !mnemonico)
    return {};

  const QByteArray prima = istantanea_archivi(t.archivi);
  MessaggioModale modale(msg, chiusura);
  const size_t mostrati = msg.mostrati.size();
  const int beep = msg.beeps;

  // The field by a click, its text selected, the value typed.
  mostra_pagine(campo);
  lascia_correre();
  clic_sullo_schermo(schermo, campo->mapTo(schermo, campo->rect().center()));
  lascia_correre();
  if (QApplication::focusWidget() != campo) return {dove + QStringLiteral(": the field takes no focus by a click")};
  campo->selectAll();
  digita_nel_fuoco(QString::fromUtf8(t.valore));

  // The window active again once a message shown on the way is gone, as
  // the desktop makes it.
  auto riattiva = [schermo] {
    lascia_correre(50);
    if (!schermo->isActiveWindow()) {
      schermo->activateWindow();
      lascia_correre();
    }
  };
  switch (uscita) {
    case ViaDiUscita::Pagina:
    case ViaDiUscita::PaginaPoiMnemonico: {
      QTabBar* barra = schede->tabBar();
      const int altra = schede->currentIndex() == 0 ? 1 : 0;
      clic_sullo_schermo(schermo, barra->mapTo(schermo, barra->tabRect(altra).center()));
      if (uscita == ViaDiUscita::Pagina) break;
      riattiva();
      premi_mnemonico(pulsante);
      break;
    }
    case ViaDiUscita::TabPoiMnemonico:
      digita_nel_fuoco(QStringLiteral("\t"));
      riattiva();
      premi_mnemonico(pulsante);
      break;
    case ViaDiUscita::Pulsante:
      clic_sullo_schermo(schermo, pulsante->mapTo(schermo, pulsante->rect().center()));
      break;
    case ViaDiUscita::Menu: {
      QMenu menu(schermo);
      menu.addAction(QStringLiteral("Comando"));
      // Opened, then closed with Esc once it is the popup in front.
      menu.popup(schermo->mapToGlobal(QPoint(5, 5)));
      lascia_correre();
      if (QApplication::activePopupWidget() == &menu) premi(&menu, Qt::Key_Escape);
      menu.close();
      lascia_correre();
      schermo->activateWindow();
      lascia_correre();
      premi_mnemonico(pulsante);
      break;
    }
    case ViaDiUscita::Mnemonico: premi_mnemonico(pulsante); break;
  }
  lascia_correre(50);
  if (!schermo->isActiveWindow()) {
    schermo->activateWindow();
    lascia_correre();
  }

  if (istantanea_archivi(t.archivi) != prima) difetti << dove + QStringLiteral(": stored");
  QWidget* fuoco = QApplication::focusWidget();
  if (fuoco != campo || !campo->isVisible())
    difetti << dove + QStringLiteral(": the focus in %1%2")
                          .arg(fuoco ? fuoco->objectName() : QStringLiteral("nothing"),
                               campo->isVisible() ? QString() : QStringLiteral(", the field not in sight"));
  const size_t nuovi = msg.mostrati.size() - mostrati;
  if (nuovi > 1) {
    QStringList testi;
    for (size_t i = mostrati; i < msg.mostrati.size(); ++i) testi << msg.mostrati[i].testo;
    difetti << dove + QStringLiteral(": %1 messages: %2").arg(nuovi).arg(testi.join(QStringLiteral(" | ")));
  }
  if (nuovi == 0 && msg.beeps == beep) difetti << dove + QStringLiteral(": refused without a sound");
  if (modale.rimasto_aperto) difetti << dove + QStringLiteral(": a message not closed by the user's way");
  return difetti;
}

// The whole walk of `t`: every way out of `vie` (all of them unless told),
// every way to close a message, each on a window of its own that `apri`
// opens, shows active and fills.
inline QStringList cammina_tutto(const std::function<QWidget*()>& apri, const Tappa& t, MessaggiScriptati& msg,
                                 std::initializer_list<ViaDiUscita> vie = {
                                     ViaDiUscita::Pagina, ViaDiUscita::Pulsante, ViaDiUscita::Mnemonico,
                                     ViaDiUscita::Menu, ViaDiUscita::TabPoiMnemonico,
                                     ViaDiUscita::PaginaPoiMnemonico}) {
  QStringList difetti;
  for (const ViaDiUscita u : vie)
    for (const Chiusura c : {Chiusura::Esc, Chiusura::Invio, Chiusura::Clic}) {
      QPointer<QWidget> w = apri();
      if (!w) return {QStringLiteral("%1: the window does not open").arg(QLatin1String(t.campo))};
      difetti << cammina(w, t, u, c, msg);
      if (w) {
        w->hide();
        delete w;
      }
      lascia_correre();
    }
  return difetti;
}

// How a user leaves a window that holds a refused value.
enum class Abbandono { Annulla, CasellaChiusura, Esc };

inline const char* nome_di(Abbandono a) {
  switch (a) {
    case Abbandono::Annulla: return "a click on \"Annulla\"";
    case Abbandono::CasellaChiusura: return "the close box";
    case Abbandono::Esc: return "Esc";
  }
  return "";
}

// The window `apri` opens, shown in a frame of the main window's area: the
// value of `t` typed into its field, the field left by Tab (`lasciato`: its
// refusal told once, the message a modal box closed by Enter) or not; then a
// click on the frame's title bar (but before its close box), then
// `abbandono` (`annulla` the name of the button). The window goes, nothing is stored, and no message is shown
// but the field's own as it was left. The defects found, each as one line.
inline QStringList abbandona(const std::function<QWidget*()>& apri, const Tappa& t, const char* annulla,
                             Abbandono abbandono, bool lasciato, MessaggiScriptati& msg) {
  const QString dove = QStringLiteral("%1 \"%2\"%3, then %4")
                           .arg(QLatin1String(t.campo), QString::fromUtf8(t.valore),
                                lasciato ? QStringLiteral(" left by Tab") : QString(),
                                QLatin1String(nome_di(abbandono)));
  QMdiArea area;
  QPointer<QWidget> finestra = apri();
  if (!finestra) return {dove + QStringLiteral(": the window does not open")};
  QMdiSubWindow* cornice = mostra_in_area(area, finestra);
  area.activateWindow();
  lascia_correre();
  auto* campo = finestra->findChild<QLineEdit*>(QLatin1String(t.campo));
  auto* pulsante = finestra->findChild<QPushButton*>(QLatin1String(annulla));
  if (!campo || !pulsante) return {dove + QStringLiteral(": no such field or button")};
  QStringList difetti;
  const QByteArray prima = istantanea_archivi(t.archivi);
  MessaggioModale modale(msg, Chiusura::Invio);
  auto riattiva = [&area] {
    lascia_correre(50);
    if (!area.isActiveWindow()) {
      area.activateWindow();
      lascia_correre();
    }
  };
  mostra_pagine(campo);
  lascia_correre();
  clic_sullo_schermo(&area, campo->mapTo(&area, campo->rect().center()));
  lascia_correre();
  if (QApplication::focusWidget() != campo) return {dove + QStringLiteral(": the field takes no focus by a click")};
  campo->selectAll();
  digita_nel_fuoco(QString::fromUtf8(t.valore));
  size_t mostrati = msg.mostrati.size();
  if (lasciato) {
    const int beep = msg.beeps;
    digita_nel_fuoco(QStringLiteral("\t"));
    riattiva();
    if (msg.mostrati.size() - mostrati > 1) difetti << dove + QStringLiteral(": more than one message as it is left");
    if (msg.mostrati.size() == mostrati && msg.beeps == beep) difetti << dove + QStringLiteral(": not refused as it is left");
    mostrati = msg.mostrati.size();
  }
  // The title bar: the window stays, nothing told. (Before the close box the
  // toolkit's frame, driven by sent events, would take the press on its
  // title bar for the start of a move and miss the next click.)
  if (abbandono != Abbandono::CasellaChiusura) {
    dettaglio::clic_del_desktop(msg, cornice, parte_barra_titolo(cornice, QStyle::SC_TitleBarLabel).center(), cornice);
    riattiva();
  }
  if (!finestra || !finestra->isVisible()) difetti << dove + QStringLiteral(": the title bar closed the window");
  switch (abbandono) {
    case Abbandono::Annulla:
      if (finestra) clic_pulsante_del_desktop(msg, pulsante);
      break;
    case Abbandono::CasellaChiusura:
      if (finestra) clic_casella_chiusura(msg, cornice);
      break;
    case Abbandono::Esc:
      if (QWidget* fuoco = QApplication::focusWidget()) premi(fuoco, Qt::Key_Escape);
      break;
  }
  lascia_correre(50);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (finestra && finestra->isVisible()) difetti << dove + QStringLiteral(": the window stays");
  for (size_t i = mostrati; i < msg.mostrati.size(); ++i)
    difetti << dove + QStringLiteral(": told \"%1\"").arg(msg.mostrati[i].testo);
  if (istantanea_archivi(t.archivi) != prima) difetti << dove + QStringLiteral(": stored");
  if (modale.rimasto_aperto) difetti << dove + QStringLiteral(": a message not closed by the user's way");
  delete finestra;
  lascia_correre();
  return difetti;
}

// Every way of `modi` of abbandona(), the field left first and not.
inline QStringList abbandona_tutto(const std::function<QWidget*()>& apri, const Tappa& t, const char* annulla,
                                   MessaggiScriptati& msg,
                                   std::initializer_list<Abbandono> modi = {Abbandono::Annulla,
                                                                            Abbandono::CasellaChiusura, Abbandono::Esc}) {
  QStringList difetti;
  for (const Abbandono a : modi)
    for (const bool lasciato : {true, false}) difetti << abbandona(apri, t, annulla, a, lasciato, msg);
  return difetti;
}

}  // namespace tarvo::test
