#include "core/base/interazione.h"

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

}  // namespace

Messaggi& messaggi() { return *messaggi_attivi; }
Orologio& orologio() { return *orologio_attivo; }
Avviatore& avviatore() { return *avviatore_attivo; }
void imposta_messaggi(Messaggi* m) { messaggi_attivi = m ? m : &messaggi_muti; }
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
  msg_risposta = static_cast<int16_t>(messaggi().mostra(testo, stile, titolo));
  return msg_risposta;
}

}  // namespace tarvo
