#include "core/ui/avviatore_qt.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include "platform/base/file_sistema.h"

namespace tarvo {

bool AvviatoreQt::avvia(const QString& programma, const QStringList& argomenti) {
  if (programma.trimmed().isEmpty()) return false;
  return QProcess::startDetached(programma, argomenti);
}

bool AvviatoreQt::apri(const QString& indirizzo) {
  if (indirizzo.isEmpty()) return false;
  // A path of an existing file opens as a file; anything else is a link.
  // When the check fails, only what is plainly a link (a scheme longer than
  // a drive letter: "https:", "mailto:") opens; a path is not guessed at.
  QUrl url;
  switch (controlla_percorso(indirizzo)) {
    case Presenza::File:
    case Presenza::Altro: url = QUrl::fromLocalFile(indirizzo); break;
    case Presenza::Assente: url = QUrl(indirizzo, QUrl::StrictMode); break;
    case Presenza::Fallito:
      url = QUrl(indirizzo, QUrl::StrictMode);
      if (url.scheme().size() < 2) return false;
      break;
  }
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace tarvo
