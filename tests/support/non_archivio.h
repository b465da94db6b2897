// The two things at a database's name that hold no database: a file of 0
// bytes, and a folder. Each is there and is no archive: told with the file
// and the reason (`motivo`, as the record manager words it), never taken for
// a file not there.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace tarvo::test {

struct CasoNonArchivio {
  const char* nome;
  bool cartella;       // a folder, else a file of 0 bytes
  const char* motivo;  // the reason in the messages
};

inline constexpr CasoNonArchivio CASI_NON_ARCHIVIO[] = {{"0 bytes", false, "è vuoto (0 byte)"},
                                                        {"a folder", true, "al suo posto c'è una cartella"}};

// Puts the case `c` at `file`: true when made.
[[nodiscard]] inline bool metti_non_archivio(const CasoNonArchivio& c, const QString& file) {
  if (c.cartella) return QDir().mkdir(file);
  QFile f(file);
  return f.open(QIODevice::WriteOnly);
}

// Whether `file` still holds the case `c` as it was put there.
[[nodiscard]] inline bool non_archivio_intatto(const CasoNonArchivio& c, const QString& file) {
  return c.cartella ? QFileInfo(file).isDir() : QFileInfo(file).isFile() && QFileInfo(file).size() == 0;
}

// Takes the case `c` away from `file`: true when gone.
[[nodiscard]] inline bool togli_non_archivio(const CasoNonArchivio& c, const QString& file) {
  return c.cartella ? QDir().rmdir(file) : QFile::remove(file);
}

}  // namespace tarvo::test
