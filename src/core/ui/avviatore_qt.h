// The program's launcher: starts programs with their arguments (no shell in
// between) and opens links and files with the desktop's handler.
#pragma once

#include "core/base/interazione.h"

namespace tarvo {

class AvviatoreQt : public Avviatore {
 public:
  bool avvia(const QString& programma, const QStringList& argomenti) override;
  bool apri(const QString& indirizzo) override;
};

}  // namespace tarvo
