// How the journal windows open windows of other areas (the revision windows,
// the ledger card): by name through the main window's registry, so a window
// not built yet answers "Funzione non ancora disponibile".
#pragma once

#include <QString>
#include <functional>

namespace tarvo {

// Shows the named window, modal or modeless. False when it is not available
// or there is no main window.
bool apri_finestra_giornale(const QString& nome, bool modale);

// Replaces how windows are opened (tests record the names); an empty
// function restores the registry.
void imposta_apertura_giornale(std::function<bool(const QString&, bool)> apertura);

}  // namespace tarvo
