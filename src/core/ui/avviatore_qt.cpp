#include "core/ui/avviatore_qt.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace tarvo {

bool AvviatoreQt::avvia(const QString& programma, const QStringList& argomenti) {
  if (programma.trimmed().isEmpty()) return false;
  return QProcess::startDetached(programma, argomenti);
}

bool AvviatoreQt::apri(const QString& indirizzo) {
  if (indirizzo.isEmpty()) return false;
  // A path of an existing file opens as a file; anything else is a link.
  const QUrl url = QFileInfo::exists(indirizzo) ? QUrl::fromLocalFile(indirizzo)
                                                 : QUrl(indirizzo, QUrl::StrictMode);
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace tarvo
