#include "core/base/interazione.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>

namespace tarvo {
namespace {

class MessaggiMuti : public Messaggi {
 public:
  int mostra(const QString&, int, const QString&) override { return RISPOSTA_CHIUSO; }
  void beep() override {}
};

class OrologioSistema : public Orologio {
 public:
  QDateTime adesso() const override { return QDateTime::currentDateTime(); }
};

class AvviatoreMuto : public Avviatore {
 public:
  bool avvia(const QString&, const QStringList&) override { return false; }
  bool apri(const QString&) override { return false; }
};

MessaggiMuti messaggi_muti;
OrologioSistema orologio_sistema;
AvviatoreMuto avviatore_muto;
Messaggi* messaggi_attivi = &messaggi_muti;
Orologio* orologio_attivo = &orologio_sistema;
Avviatore* avviatore_attivo = &avviatore_muto;

// One refusal, one beep. A beep tells the user that what was just done is
// refused; the message that says why, opening in the same action, is the
// same refusal and adds no beep of its own, nor does a second check that
// stops the same action (a click on "Registra" leaves the field, whose check
// may refuse, then registers, which refuses too). The action ends at the
// user's next key or click, or once a message has been answered: what
// follows beeps again.
bool beep_dell_azione = false;

class FineAzione : public QObject {
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::ShortcutOverride:
        // Offered once for every key, before the key does anything.
        beep_dell_azione = false;
        break;
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        // The desktop hands a key or a click to the window first, then to
        // the widget it falls on, after a click has moved the focus there
        // (whose leave may have refused): only the first begins an action.
        // A key or click sent by a program, not the window system, begins
        // one as it comes.
        if (o->isWindowType() || !e->spontaneous()) beep_dell_azione = false;
        break;
      default:
        break;
    }
    return false;
  }
};

QPointer<FineAzione> fine_azione;

// The user's keys and clicks end the action: watched from the first beep on,
// for as long as the application lives.
void osserva_azioni() {
  QCoreApplication* app = QCoreApplication::instance();
  if (fine_azione || !app || QThread::currentThread() != app->thread()) return;
  fine_azione = new FineAzione;
  fine_azione->setParent(app);
  app->installEventFilter(fine_azione);
}

// Whether the beep being asked for now is heard.
bool udibile = true;

// A beep or a message's beep asked for: heard unless the action has beeped.
void segna_beep() {
  udibile = !beep_dell_azione;
  beep_dell_azione = true;
  osserva_azioni();
}

// What the program calls: the installed messages, told which beeps are
// heard.
class MessaggiDellAzione : public Messaggi {
 public:
  int mostra(const QString& testo, int stile, const QString& titolo) override {
    return messaggi_attivi->mostra(testo, stile, titolo);
  }
  void beep() override {
    segna_beep();
    messaggi_attivi->beep();
  }
};

MessaggiDellAzione messaggi_dell_azione;

}  // namespace

Messaggi& messaggi() { return messaggi_dell_azione; }
Orologio& orologio() { return *orologio_attivo; }
Avviatore& avviatore() { return *avviatore_attivo; }
void imposta_messaggi(Messaggi* m) {
  messaggi_attivi = m ? m : &messaggi_muti;
  beep_dell_azione = false;
}
bool beep_udibile() { return udibile; }
void imposta_orologio(Orologio* o) { orologio_attivo = o ? o : &orologio_sistema; }
void imposta_avviatore(Avviatore* a) { avviatore_attivo = a ? a : &avviatore_muto; }

}  // namespace tarvo

namespace tarvo {

namespace {
void (*attesa_utente)() = nullptr;
}  // namespace

void imposta_prima_di_attendere(void (*f)()) { attesa_utente = f; }

void prima_di_attendere() {
  if (attesa_utente) attesa_utente();
}

int16_t mostra_messaggio(const QString& testo, int stile, const QString& titolo) {
  prima_di_attendere();
  msg_risposta = 0;
  msg_testo = testo;
  msg_stile = static_cast<int16_t>(stile);
  msg_titolo = titolo;
  // A message beeps as it opens, unless the refusal it tells has beeped.
  segna_beep();
  msg_risposta = static_cast<int16_t>(messaggi_attivi->mostra(testo, stile, titolo));
  // Answered: what comes next is another action.
  beep_dell_azione = false;
  return msg_risposta;
}

}  // namespace tarvo
