/*
 * Records each message before answering it from the queue or by its style, and brackets a test's
 * data folder with resets of the globals.
 */
#include "support/scripted.h"

#include <QDir>

#include "core/base/globali.h"

namespace tarvo::test {

int MessaggiScriptati::mostra(const QString& testo, int stile, const QString& titolo) {
  if (beep_udibile()) ++sentiti;
  mostrati.push_back({testo, stile, titolo});
  if (!risposte.empty()) {
    int r = risposte.front();
    risposte.pop_front();
    return r;
  }
  const bool domanda = stile == 4 || stile == 36 || stile == 292 || stile == 308;
  return domanda ? RISPOSTA_CHIUSO : RISPOSTA_OK;
}

CartellaDati::CartellaDati() {
  // Reset first, so it cannot undo the folder set next.
  azzera_globali();
  dir_dati = percorso();
}

CartellaDati::~CartellaDati() { azzera_globali(); }

QString CartellaDati::percorso() const { return QDir(dir_.path()).absolutePath() + "/"; }

}  // namespace tarvo::test
