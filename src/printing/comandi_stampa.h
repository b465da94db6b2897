// The button row of the print windows: "OK" and "&Annulla" side by side; and
// the check every print button makes that there is a printer to print on.
#pragma once

#include <QString>
#include <functional>

class QHBoxLayout;
class QWidget;

namespace tarvo {

// Builds "OK" (objectName "command1"; another caption when given), which
// runs `ok`, and "&Annulla" ("Command2"), which closes `finestra`, in one row
// that the caller places in its layout.
QHBoxLayout* riga_ok_annulla(QWidget* finestra, std::function<void()> ok,
                             const QString& testo_ok = QStringLiteral("OK"));

// What is said when a print is asked for and no printer is set up.
inline const QString MESSAGGIO_NESSUNA_STAMPANTE =
    QStringLiteral("Nessuna stampante disponibile: la stampa non è stata eseguita.");

// True when a printer is there (stampa::stampante_disponibile); otherwise
// says MESSAGGIO_NESSUNA_STAMPANTE (style 48, "Attenzione") and gives false,
// so the caller prints nothing and stores nothing as printed.
bool stampante_pronta();

}  // namespace tarvo
