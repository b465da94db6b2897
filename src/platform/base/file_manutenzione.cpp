#include "platform/base/file_manutenzione.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX  // std::min and std::max, not the system's macros
#endif
#include <windows.h>
#endif

namespace tarvo {

GuastoScrittura guasto_di_errore(int codice) {
  switch (codice) {
    case 0:
      return GuastoScrittura::Nessuno;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
#ifdef _WIN32
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_CANNOT_MAKE:  // no free entry in the folder (a FAT root)
#endif
      return GuastoScrittura::DiscoPieno;
    case EACCES:
    case EPERM:
    case EROFS:
#ifdef _WIN32
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
#endif
      return GuastoScrittura::NonScrivibile;
    default:
      return GuastoScrittura::Altro;
  }
}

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
