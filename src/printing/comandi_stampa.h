// The button row of the print windows: "OK" and "&Annulla" side by side; and
// the check every print button makes that there is a printer to print on.
#pragma once

#include <QString>
#include <functional>

class QHBoxLayout;
class QPrinter;
class QWidget;

namespace tarvo {
namespace stampa {
class Superficie;
}

// Builds "OK" (objectName "command1"; another caption when given), which
// runs `ok`, and "&Annulla" ("Command2"), which closes `finestra`, in one row
// that the caller places in its layout.
QHBoxLayout* riga_ok_annulla(QWidget* finestra, std::function<void()> ok,
                             const QString& testo_ok = QStringLiteral("OK"));

// What is said when a print is asked for and no printer is set up.
inline const QString MESSAGGIO_NESSUNA_STAMPANTE =
    QStringLiteral("Nessuna stampante disponibile: la stampa non è stata eseguita.");

// What is said when a printer that is there fails a report's job (at its
// start, at a page or at its end).
inline const QString MESSAGGIO_STAMPA_NON_RIUSCITA =
    QStringLiteral("Errore di stampa: la stampa non è stata completata.");

// True when a printer is there (stampa::stampante_disponibile); otherwise
// says MESSAGGIO_NESSUNA_STAMPANTE (style 48, "Attenzione") and gives false,
// so the caller prints nothing and stores nothing as printed.
[[nodiscard]] bool stampante_pronta();

// Sends the document held by `s` to the printer `scelta` (chosen in the
// printer dialog; the default one when null). True when it went out whole.
// A PDF file that could not be written (the dialog's "Stampa su file (PDF)"
// on a full disk) is told here, in the words of a failed write (style 48,
// "Errore"), the earlier file kept and no empty file left; `detto`, when
// given, says whether a message was shown, so a caller with words of its own
// for a failing printer does not add a second one.
[[nodiscard]] bool stampa_su_stampante(const stampa::Superficie& s, QPrinter* scelta, bool* detto = nullptr);

}  // namespace tarvo
