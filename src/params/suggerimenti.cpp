#include "params/suggerimenti.h"

#include <QFile>
#include <QSaveFile>

#include "core/base/globali.h"

namespace tarvo {

QString file_suggerimenti() { return dir_dati + QStringLiteral("sugg6.dat"); }

ModoSuggerimenti modo_suggerimenti() {
  QFile f(file_suggerimenti());
  if (!f.exists()) return ModoSuggerimenti::Modale;
  if (!f.open(QIODevice::ReadOnly)) return ModoSuggerimenti::NonModale;
  QString riga = QString::fromLocal8Bit(f.readLine());
  QString voce = riga.section(QLatin1Char(','), 0, 0).trimmed();
  if (voce.size() >= 2 && voce.startsWith(QLatin1Char('"')) && voce.endsWith(QLatin1Char('"')))
    voce = voce.mid(1, voce.size() - 2);
  return voce == QLatin1String("n") ? ModoSuggerimenti::Nessuno : ModoSuggerimenti::NonModale;
}

bool scrivi_marcatore_suggerimenti() {
  QSaveFile f(file_suggerimenti());
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write("n\r\n");
  return f.commit();
}

}  // namespace tarvo
