// The messages of a station process of the multi-process tests: each one is
// counted and written to the standard error, and every question is answered
// with OK (which is no Yes), so nothing goes on that would have asked.
#pragma once

#include <QString>
#include <cstdio>

#include "core/base/interazione.h"

namespace tarvo::test {

class MessaggiContati : public Messaggi {
 public:
  int mostrati = 0;
  int mostra(const QString& testo, int, const QString&) override {
    ++mostrati;
    std::fprintf(stderr, "%s\n", testo.toUtf8().constData());
    return RISPOSTA_OK;
  }
  void beep() override {}
};

}  // namespace tarvo::test
