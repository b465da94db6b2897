#include "params/guida.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "core/base/interazione.h"

namespace tarvo {

QString file_guida(const QString& cartella_programma) {
  return QDir(cartella_programma).filePath(QStringLiteral("tarvo.html"));
}

bool apri_guida(const QString& cartella_programma) {
  const QString f = file_guida(cartella_programma);
  if (!QFileInfo(f).isFile()) return false;
  return avviatore().apri(QUrl::fromLocalFile(QFileInfo(f).absoluteFilePath()).toString());
}

void controlla_aggiornamenti() {
  mostra_messaggio(QString::fromUtf8(MSG_NESSUN_AGGIORNAMENTO), 64, QString());
}

}  // namespace tarvo
