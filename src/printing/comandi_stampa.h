// The button row of the print windows: "OK" and "&Annulla" side by side.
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

}  // namespace tarvo
