// How a window opens a window of another area: by name through the main
// window's registry, so a window not built yet answers "Funzione non ancora
// disponibile".
#pragma once

#include <QString>
#include <functional>

namespace tarvo {

// Shows the named window, modal or modeless. False when it is not available
// or there is no main window.
bool apri_finestra_per_nome(const QString& nome, bool modale);

// Shows the named window modeless as a new one: an instance already open is
// closed first (a window that refuses to close comes forward as it is), so
// the new one loads again from what its caller handed over. False as above.
bool riapri_finestra_per_nome(const QString& nome);

// Replaces how windows are opened by name (tests record the names and play
// the window's part); an empty function restores the registry.
void imposta_apertura_per_nome(std::function<bool(const QString&, bool)> apertura);

}  // namespace tarvo
