/*
 * Tells the user of a failed operation; an empty reason skips the first message, never the last.
 */
#include "maintenance/esito_operazione.h"

#include "core/base/interazione.h"

namespace tarvo {

void operazione_non_effettuata(const QString& motivo) {
  messaggi().beep();
  if (!motivo.isEmpty()) mostra_messaggio(motivo, 48, QStringLiteral("Errore"));
  mostra_messaggio(QStringLiteral("Operazione non effettuata"), 48, QString());
}

}  // namespace tarvo
