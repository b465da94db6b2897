// A database file put back in the earlier key order, as the program made
// its files before names were ordered without regard to case: version 0
// and, in every key column of every archive, the name as written instead of
// its folded form. Here the name written in capitals: the folded name, or,
// where it has accents, the folded name with its accents, its plain letters
// in capitals ("ROSSI", "èRBA"). Bringing it to the current order gives the
// file back as it was; a name brought twice, or never, differs. Written
// through the program's file layer, which keeps the pages' checksums. Close
// the program's handles on the file first.
#pragma once

#include <sqlite3.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "platform/recman/vfs.h"

namespace tarvo::test {

// True when the file was rewritten whole.
inline bool al_ordine_precedente(const QString& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, vmx::vfs_tarvo()) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  // Column `colonna` of each row of `sql`.
  auto testi = [db](const QString& sql, int colonna) {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, colonna)));
    sqlite3_finalize(st);
    return out;
  };
  QString sql = "BEGIN;";
  for (const QString& t : testi("SELECT tabella FROM _archivi", 0)) {
    QStringList set;
    for (const QString& c : testi("PRAGMA table_info(\"" + t + "\")", 1))
      if (QRegularExpression(QStringLiteral("^c[0-9]+$")).match(c).hasMatch())
        set << QString("%1 = upper(CASE WHEN instr(%1, char(1)) > 0 THEN substr(%1, instr(%1, char(1)) + 1) "
                       "ELSE %1 END)")
                   .arg(c);
    if (!set.isEmpty()) sql += "UPDATE \"" + t + "\" SET " + set.join(", ") + ";";
  }
  sql += "PRAGMA user_version = 0; COMMIT;";
  const bool fatto = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return fatto;
}

}  // namespace tarvo::test
