// The rows a query gives on a database file, read on a connection of its
// own (read only, without the program's file layer): each row's columns as
// hex of their bytes, joined by "|". Lets a test compare two files' tables
// as SQLite stores them. Close the program's handles first.
#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvo::test {

inline QStringList righe_sqlite(const QString& file, const char* sql) {
  QStringList out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return {"non aperto"};
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) out << QString::fromUtf8(sqlite3_errmsg(db));
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    QStringList r;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
      r << QByteArray(p ? p : "", sqlite3_column_bytes(st, i)).toHex();
    }
    out << r.join('|');
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

}  // namespace tarvo::test
