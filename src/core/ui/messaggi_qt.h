// The desktop's message box and beep for the running program: installed at
// start-up with imposta_messaggi().
#pragma once

#include "core/base/interazione.h"

namespace tarvo {

class MessaggiQt : public Messaggi {
 public:
  // Shows MESSAGG modally and returns its answer (0 when closed without a
  // button), with the system beep as it opens when it is heard.
  int mostra(const QString& testo, int stile, const QString& titolo) override;
  // The system beep, when it is heard.
  void beep() override;
};

}  // namespace tarvo
