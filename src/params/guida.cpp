/*
 * Finds the HTML help in the program folder and hands it to the desktop launcher as a file URL;
 * the update check only shows a fixed message.
 */
#include "params/guida.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "core/base/interazione.h"
#include "platform/base/file_sistema.h"

namespace tarvo {

QString file_guida(const QString& cartella_programma) {
  return QDir(cartella_programma).filePath(QStringLiteral("tarvo.html"));
}

bool apri_guida(const QString& cartella_programma) {
  const QString f = file_guida(cartella_programma);
  if (controlla_percorso(f) != Presenza::File) return false;  // missing, or not checked: nothing started
  // Made absolute first, since a relative program folder would give a relative URL.
  return avviatore().apri(QUrl::fromLocalFile(QFileInfo(f).absoluteFilePath()).toString());
}

void controlla_aggiornamenti() {
  mostra_messaggio(QString::fromUtf8(MSG_NESSUN_AGGIORNAMENTO), 64, QString());
}

}  // namespace tarvo
