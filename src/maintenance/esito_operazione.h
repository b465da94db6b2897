// The close of a company maintenance operation that did not take place:
// every step was undone, the user is told so and the window stays open.
#pragma once

#include <QString>

namespace tarvo {

// Beeps, shows `motivo` when given (style 48, "Errore"), then "Operazione
// non effettuata" (style 48).
void operazione_non_effettuata(const QString& motivo = QString());

// The reason shown when another station holds a database to remove or
// replace.
inline const QString ARCHIVI_IN_USO = QStringLiteral("Archivi in uso su un'altra postazione.");

}  // namespace tarvo
