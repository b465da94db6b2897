// A database file put back in the earlier key order, as the program made
// its files before names were ordered without regard to case: version 0
// and, in every key column of every archive, the name as written instead of
// its folded form. al_ordine_precedente writes the name in capitals: the
// folded name, or, where it has accents, the folded name with its accents,
// its plain letters in capitals ("ROSSI", "èRBA"). Bringing it to the
// current order gives the file back as it was; a name brought twice, or
// never, differs. al_ordine_precedente_come_scritti writes each name as its
// record holds it, without its trailing blanks, as that order kept it: two
// names that differ only in letter case or accents ("Prova srl", "PROVA
// SRL") stay two. Written through the program's file layer, which keeps the
// pages' checksums. Close the program's handles on the file first.
#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/recman/vfs.h"
#include "platform/recman/vmx.h"

namespace tarvo::test {

namespace dettaglio_ordine {

// tarvo_campo_scritto(r, campi, n): field n (from 1, a single text) of the
// record r of the field list `campi`, as written, without trailing blanks.
inline void campo_scritto(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const QByteArray record(static_cast<const char*>(sqlite3_value_blob(argv[0])), sqlite3_value_bytes(argv[0]));
  const QString campi = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])));
  const int n = sqlite3_value_int(argv[2]);
  // Each field's type and element count, in the notation of the field lists.
  static const QRegularExpression campo(QStringLiteral("^(?:[Aa]([0-9]+))?(?:[xX][0-9]+)?([$#%&])$"));
  std::vector<std::pair<char, int>> forme;
  for (const QString& c : campi.split(',', Qt::SkipEmptyParts)) {
    const auto m = campo.match(c.trimmed());
    forme.emplace_back(m.captured(2).isEmpty() ? '$' : m.captured(2).at(0).toLatin1(),
                       m.captured(1).isEmpty() ? 1 : m.captured(1).toInt());
  }
  vmx::RecordReader r(record);
  for (int i = 0; i < n - 1 && i < int(forme.size()); ++i)
    for (int e = 0; e < forme[size_t(i)].second; ++e) switch (forme[size_t(i)].first) {
        case '#': (void)r.reale(); break;
        case '%': (void)r.intero16(); break;
        case '&': (void)r.intero32(); break;
        default: (void)r.testo(); break;
      }
  QByteArray v = r.testo().toUtf8();
  while (v.endsWith(' ')) v.chop(1);
  sqlite3_result_text(ctx, v.constData(), int(v.size()), SQLITE_TRANSIENT);
}

// Rewrites every key column of every archive of `file` with `valore` (SQL
// of the column %1, the table's field list %2 and the key's number %3) and
// marks the file of the earlier order. True when the file was rewritten whole.
inline bool riscrivi(const QString& file, const QString& valore) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, vmx::vfs_tarvo()) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  sqlite3_create_function_v2(db, "tarvo_campo_scritto", 3, SQLITE_UTF8, nullptr, campo_scritto, nullptr, nullptr,
                             nullptr);
  // The columns of each row of `sql`.
  auto righe = [db](const QString& sql) {
    std::vector<QStringList> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList riga;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
          riga << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        out.push_back(riga);
      }
    sqlite3_finalize(st);
    return out;
  };
  QString sql = "BEGIN;";
  for (const QStringList& a : righe("SELECT tabella, campi FROM _archivi")) {
    QStringList set;
    for (const QStringList& c : righe("PRAGMA table_info(\"" + a[0] + "\")"))
      if (const auto m = QRegularExpression(QStringLiteral("^c([0-9]+)$")).match(c.value(1)); m.hasMatch())
        set << c.value(1) + " = " +
                   QString(valore)
                       .replace(QLatin1String("%1"), c.value(1))
                       .replace(QLatin1String("%3"), m.captured(1))
                       .replace(QLatin1String("%2"), "'" + QString(a[1]).replace("'", "''") + "'");
    if (!set.isEmpty()) sql += "UPDATE \"" + a[0] + "\" SET " + set.join(", ") + ";";
  }
  sql += "PRAGMA user_version = 0; COMMIT;";
  const bool fatto = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return fatto;
}

}  // namespace dettaglio_ordine

inline bool al_ordine_precedente(const QString& file) {
  return dettaglio_ordine::riscrivi(
      file, QStringLiteral("upper(CASE WHEN instr(%1, char(1)) > 0 THEN substr(%1, instr(%1, char(1)) + 1) "
                           "ELSE %1 END)"));
}

inline bool al_ordine_precedente_come_scritti(const QString& file) {
  return dettaglio_ordine::riscrivi(file, QStringLiteral("tarvo_campo_scritto(r, %2, %3)"));
}

}  // namespace tarvo::test
