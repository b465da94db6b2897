#include "params/suggerimenti.h"

#include <QFile>

#include "core/base/globali.h"
#include "startup/file_testo.h"

namespace tarvo {

QString file_suggerimenti() { return dir_dati + QStringLiteral("sugg6.dat"); }

ModoSuggerimenti modo_suggerimenti() {
  if (!QFile::exists(file_suggerimenti())) return ModoSuggerimenti::Modale;
  const QString voce = leggi_primo_campo(file_suggerimenti()).trimmed();
  return voce == QLatin1String("n") ? ModoSuggerimenti::Nessuno : ModoSuggerimenti::NonModale;
}

bool scrivi_marcatore_suggerimenti() { return scrivi_riga(file_suggerimenti(), QStringLiteral("n")); }

}  // namespace tarvo
