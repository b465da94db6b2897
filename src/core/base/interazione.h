// What the program asks of the desktop: showing a message and reading the
// answer, the beep, the clock, starting another program and opening a link.
// The program installs the Qt implementations at start-up; tests install
// scripted ones (tests/support) that answer as told and record what was shown.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace tarvo {

// Answers of the message box.
constexpr int RISPOSTA_CHIUSO = 0;
constexpr int RISPOSTA_OK = 1;
constexpr int RISPOSTA_SI = 6;
constexpr int RISPOSTA_NO = 7;

// A message that offers to try again: "Riprova" answers RISPOSTA_SI, "Esci"
// RISPOSTA_NO (the warning picture).
constexpr int STILE_RIPROVA = 53;

class Messaggi {
 public:
  virtual ~Messaggi() = default;
  // Shows text with a style (16, 36, 48, 64, 292, 308, ...) and a title;
  // returns the button that closed it (RISPOSTA_*). The message beeps as it
  // opens when beep_udibile() says so.
  virtual int mostra(const QString& testo, int stile, const QString& titolo) = 0;
  // Every beep the program asks for; sounded when beep_udibile() says so.
  virtual void beep() = 0;
};

// One refusal, one beep: whether the beep asked for now (a check's, or the
// one of a message as it opens) is heard. It is not when the same user
// action has beeped already: the message that tells a refusal after the
// check's beep, a second check stopping the same click. The action ends at
// the user's next key or click, or once a message is answered.
bool beep_udibile();

class Orologio {
 public:
  virtual ~Orologio() = default;
  virtual QDateTime adesso() const = 0;
};

class Avviatore {
 public:
  virtual ~Avviatore() = default;
  // Starts a program with its arguments, no shell in between. False when it
  // could not be started.
  virtual bool avvia(const QString& programma, const QStringList& argomenti) = 0;
  // Opens a link ("mailto:", "http:") or a file with the desktop's handler.
  virtual bool apri(const QString& indirizzo) = 0;
};

// The installed implementations. Until one is installed a silent default
// serves (messages answer RISPOSTA_CHIUSO, the clock is the system's, nothing
// is started). The pointers are not owned.
Messaggi& messaggi();
Orologio& orologio();
Avviatore& avviatore();
void imposta_messaggi(Messaggi* m);
void imposta_orologio(Orologio* o);
void imposta_avviatore(Avviatore* a);

}  // namespace tarvo

namespace tarvo {

// The exchange with the message window: the last message and its answer.
inline QString msg_testo;
inline int16_t msg_stile = 0;
inline QString msg_titolo;
inline int16_t msg_risposta = 0;

// Shows a message through the installed Messaggi and returns the answer
// (0 closed, 1 OK, 6 SI, 7 NO). The only way the program shows a message.
// Calls the wait hook first.
int16_t mostra_messaggio(const QString& testo, int stile, const QString& titolo);

// What is done before the program waits for the user (a message): the
// archive layer installs the end of a report's read batch, so no station
// waits for a lock while a message is open. Null: nothing.
void imposta_prima_di_attendere(void (*f)());
void prima_di_attendere();

}  // namespace tarvo
