// Scripted stand-ins for the desktop: a message box that answers from a queue
// and records every message shown and every beep, a fixed clock, a launcher
// that records.
#pragma once

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <vector>

#include "core/base/interazione.h"

namespace tarvo::test {

struct MessaggioMostrato {
  QString testo;
  int stile = 0;
  QString titolo;
};

class MessaggiScriptati : public Messaggi {
 public:
  MessaggiScriptati() { imposta_messaggi(this); }
  ~MessaggiScriptati() override { imposta_messaggi(nullptr); }
  // Answers for the next questions, in order; when none is left a message is
  // answered RISPOSTA_OK (styles without yes/no) or RISPOSTA_CHIUSO.
  void rispondi(int risposta) { risposte.push_back(risposta); }
  int mostra(const QString& testo, int stile, const QString& titolo) override;
  void beep() override {
    ++beeps;
    if (beep_udibile()) ++sentiti;
  }

  std::deque<int> risposte;
  std::vector<MessaggioMostrato> mostrati;
  int beeps = 0;    // every beep the program asked for
  int sentiti = 0;  // the beeps the desktop sounds, the messages' included
};

class OrologioFisso : public Orologio {
 public:
  explicit OrologioFisso(QDateTime t) : istante(std::move(t)) { imposta_orologio(this); }
  ~OrologioFisso() override { imposta_orologio(nullptr); }
  QDateTime adesso() const override { return istante; }
  QDateTime istante;
};

struct Avvio {
  QString programma;
  QStringList argomenti;
};

class AvviatoreRegistrato : public Avviatore {
 public:
  AvviatoreRegistrato() { imposta_avviatore(this); }
  ~AvviatoreRegistrato() override { imposta_avviatore(nullptr); }
  bool avvia(const QString& programma, const QStringList& argomenti) override {
    avvii.push_back({programma, argomenti});
    return riuscita;
  }
  bool apri(const QString& indirizzo) override {
    aperti.push_back(indirizzo);
    return riuscita;
  }
  bool riuscita = true;
  std::vector<Avvio> avvii;
  QStringList aperti;
};

// A fresh data folder (removed at the end of the test) set as dir_dati, with
// the other globals reset.
class CartellaDati {
 public:
  CartellaDati();
  ~CartellaDati();
  QString percorso() const;  // with trailing separator
 private:
  QTemporaryDir dir_;
};

}  // namespace tarvo::test
