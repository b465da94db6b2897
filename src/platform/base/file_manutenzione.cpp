#include "platform/base/file_manutenzione.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace tarvo {

QStringList unita_disco() {
  QStringList unita;
  // The drive letters (the root alone elsewhere): names, not a check.
  for (const QFileInfo& d : QDir::drives()) unita << QDir::toNativeSeparators(d.absoluteFilePath());
#ifndef _WIN32
  // A volume whose state cannot be read is not offered: it is a choice
  // left out, never a folder taken for another.
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    const QString r = v.rootPath();
    if (v.isValid() && v.isReady() &&
        (r.startsWith(QLatin1String("/media/")) || r.startsWith(QLatin1String("/mnt/")) ||
         r.startsWith(QLatin1String("/run/media/"))) &&
        !unita.contains(r))
      unita << r;
  }
#endif
  return unita;
}

}  // namespace tarvo
