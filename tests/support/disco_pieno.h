// The disk "full" for the writes of whole files, and the check that a
// writer told of a failed write keeps the earlier file and leaves nothing.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <functional>

#include "platform/base/file_intero.h"

namespace tarvo::test {

// simula_disco_pieno while it lives, cleared after.
class DiscoPieno {
 public:
  explicit DiscoPieno(qint64 byte = 0, const QString& fine = {}) { simula_disco_pieno(byte, fine); }
  ~DiscoPieno() { simula_disco_pieno(-1); }
  DiscoPieno(const DiscoPieno&) = delete;
  DiscoPieno& operator=(const DiscoPieno&) = delete;
};

// Every name in a folder, hidden ones included.
inline QStringList nomi_nella_cartella(const QString& cartella) {
  return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

inline QByteArray byte_del_file(const QString& percorso) {
  QFile f(percorso);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// `scrivi` rewrites the file `percorso`, already there, and answers whether
// it reports it written. With the disk full after `byte` bytes of that file
// (of the file whose name ends with `fine`, when given: a temporary name of
// the caller's) it must report the failure, and the file and its folder
// stay as they were.
inline void verifica_disco_pieno(const QString& percorso, const std::function<bool()>& scrivi, qint64 byte = 0,
                                 const QString& fine = {}) {
  ASSERT_TRUE(QFileInfo(percorso).isFile()) << percorso.toStdString();
  const QString cartella = QFileInfo(percorso).absolutePath();
  const QByteArray prima = byte_del_file(percorso);
  const QStringList nomi = nomi_nella_cartella(cartella);
  {
    DiscoPieno pieno(byte, fine.isEmpty() ? QFileInfo(percorso).fileName() : fine);
    EXPECT_FALSE(scrivi()) << "written over a full disk: " << percorso.toStdString();
  }
  EXPECT_EQ(byte_del_file(percorso), prima) << percorso.toStdString();
  EXPECT_EQ(nomi_nella_cartella(cartella), nomi) << percorso.toStdString();
}

}  // namespace tarvo::test
