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

// The reason shown when the outcome of an operation on whole files could
// not be recorded on the disk, so that it was undone.
inline const QString ESITO_NON_REGISTRATO =
    QStringLiteral("Non è stato possibile registrare sul disco l'esito dell'operazione: gli archivi sono rimasti "
                   "come erano.");

// The reason shown when there was no room on the disk for the operation.
inline const QString SPAZIO_INSUFFICIENTE =
    QStringLiteral("Lo spazio libero su disco non è sufficiente per l'operazione.");

}  // namespace tarvo
