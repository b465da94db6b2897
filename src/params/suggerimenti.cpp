#include "params/suggerimenti.h"

#include "core/base/globali.h"
#include "platform/base/file_sistema.h"
#include "startup/file_testo.h"

namespace tarvo {

QString file_suggerimenti() { return dir_dati + QStringLiteral("sugg6.dat"); }

ModoSuggerimenti modo_suggerimenti() {
  // Only a marker surely missing shows the window waited for; one that
  // could not be checked counts as a marker that cannot be read.
  switch (controlla_percorso(file_suggerimenti())) {
    case Presenza::Assente: return ModoSuggerimenti::Modale;
    case Presenza::Fallito: return ModoSuggerimenti::NonModale;
    case Presenza::File:
    case Presenza::Altro: break;
  }
  const QString voce = leggi_primo_campo(file_suggerimenti()).trimmed();
  return voce == QLatin1String("n") ? ModoSuggerimenti::Nessuno : ModoSuggerimenti::NonModale;
}

bool scrivi_marcatore_suggerimenti() { return scrivi_riga(file_suggerimenti(), QStringLiteral("n")); }

}  // namespace tarvo
