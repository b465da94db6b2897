// A page of one archive of a database damaged, the file's header whole:
// bytes of the page that holds the root of the archive's table are changed,
// so its checksum fails, and so does every read of that archive; the other
// archives of the file read as before. Close the program's handles on the
// file first.
#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace tarvo::test {

inline void danneggia_pagina_di(const QString& file, const QString& tabella) {
  sqlite3* db = nullptr;
  int pagina = 0, dimensione = 0;
  ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  for (const QString& sql : {"SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = '" + tabella + "'",
                             QStringLiteral("PRAGMA page_size")}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      (pagina ? dimensione : pagina) = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  ASSERT_GT(pagina, 1) << tabella.toStdString();
  ASSERT_GT(dimensione, 0);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const qint64 dove = qint64(pagina - 1) * dimensione + 200;
  ASSERT_TRUE(f.seek(dove));
  QByteArray b = f.read(6);
  ASSERT_EQ(b.size(), 6);
  for (char& c : b) c = char(~c);
  ASSERT_TRUE(f.seek(dove));
  ASSERT_EQ(f.write(b), 6);
}

}  // namespace tarvo::test
