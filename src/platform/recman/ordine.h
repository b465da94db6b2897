// Inside the record manager: the order of a database file's key columns.
// A file keeps it in its user_version: 0 for the files made before the
// case-insensitive order, whose key columns hold each value as it is;
// ORDINE_SENZA_MAIUSCOLE for the files made since, or brought to it, whose
// key columns hold each value as the SQL function tarvo_ordine gives it
// (letter case and accents do not count). The record manager brings a file
// of the earlier order to the current one as it first attaches it
// (vmx.cpp); a database built from others (copie.h) is brought to it by the
// same rewrite, inside the transaction that builds it. The rewrite never
// makes two records one: where an own key of an archive (vmx.h,
// imposta_chiavi_proprie) holds values that the current order takes for one,
// nothing is rewritten and the records are named. At attach, a file is
// rewritten only while no other station works on it in its earlier order
// (BYTE_ORDINE_PRECEDENTE, blocchi.h).
#pragma once

#include <sqlite3.h>

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/recman/vmx.h"

namespace vmx {

constexpr int ORDINE_SENZA_MAIUSCOLE = 1;

// The answer of a rewrite whose archive's field list (as the catalogue
// holds it) does not parse: SQLite never answers this code, which it keeps
// unused.
constexpr int CAMPI_NON_VALIDI = SQLITE_FORMAT;

// The answer of a rewrite that would make two records one: an own key of the
// archive holds values that differ only in letter case. SQLite
// never answers this code either (it keeps it unused).
constexpr int CHIAVI_PROPRIE_UGUALI = SQLITE_EMPTY;

// Registers on `db` the SQL functions tarvo_ordine(value), what a key
// column of the current order holds for `value`, and
// tarvo_testo_chiave(record, fields, n), what one of the earlier order holds
// for the key field n of a record.
void registra_funzione_ordine(sqlite3* db);

// Whether the database `schema` of `db` is of the earlier order: its
// user_version below ORDINE_SENZA_MAIUSCOLE and a catalogue of archives in
// it (a file with no catalogue holds no archive to rewrite). SQLite's code
// of a read that failed, else SQLITE_OK.
[[nodiscard]] int ordine_precedente(sqlite3* db, const QString& schema, bool& precedente);

// Looks, in the archive `tabella` of the database `schema` of `db` (whose
// field list is `campi`, its rows of the earlier order), for the values of
// each own key that the current order takes for one: each group found (up to
// `gruppi_per_chiave` per key, 0 for every one) is added to `uguali`, its
// `file` left empty. Only reads; one grouping of the key's rows per own key.
// CHIAVI_PROPRIE_UGUALI when any was found, SQLite's code of a failed read,
// CAMPI_NON_VALIDI for a field list that does not parse, else SQLITE_OK.
[[nodiscard]] int cerca_chiavi_uguali(sqlite3* db, const QString& schema, const QString& tabella,
                                      const QString& campi, std::vector<ChiaviUguali>& uguali,
                                      int gruppi_per_chiave = GRUPPI_PER_CHIAVE);

// Rewrites, inside the caller's transaction, every key column of the
// archive `tabella` of the database `schema` of `db` (whose field list is
// `campi`) from the earlier order to the current one, once
// cerca_chiavi_uguali found nothing (else it answers as that does, nothing
// rewritten). Only for rows of the earlier order: a value rewritten twice is
// no longer its key. SQLite's code of a failed write, CAMPI_NON_VALIDI for a
// field list that does not parse (nothing rewritten), else SQLITE_OK.
[[nodiscard]] int riordina_archivio(sqlite3* db, const QString& schema, const QString& tabella, const QString& campi,
                                    std::vector<ChiaviUguali>& uguali);

// Brings, inside the caller's transaction, every key column of the archive
// `tabella` of the database `schema` of `db` (whose field list is `campi`,
// its rows of the current order) back to the earlier order: each value as
// its record holds it, without trailing blanks, as that order kept it (a
// record that does not decode keeps its column). Never makes records one:
// values the current order holds apart are apart in the earlier one too.
// The file's mark is the caller's. SQLite's code of a failed write,
// CAMPI_NON_VALIDI for a field list that does not parse, else SQLITE_OK.
[[nodiscard]] int riporta_archivio_precedente(sqlite3* db, const QString& schema, const QString& tabella,
                                              const QString& campi);

// Looks at every archive of the database `schema` of `db`, its catalogue
// read to its end, with cerca_chiavi_uguali, rewriting nothing: SQLITE_OK
// when none holds such records, CHIAVI_PROPRIE_UGUALI with every group in
// `uguali`, else SQLite's code of the read that failed or CAMPI_NON_VALIDI.
[[nodiscard]] int cerca_chiavi_uguali_schema(sqlite3* db, const QString& schema, std::vector<ChiaviUguali>& uguali);

// Brings the database `schema` of `db`, of the earlier order, to the current
// one inside the caller's transaction: its catalogue read to its end, every
// archive it lists looked at with cerca_chiavi_uguali, then, when none holds
// such records, every archive rewritten and the file marked with the current
// order. The archives of `lasciati` are neither looked at nor rewritten (a
// merge replaces them). SQLite's code of the read or write that failed,
// CAMPI_NON_VALIDI, or CHIAVI_PROPRIE_UGUALI with every group in `uguali`
// and nothing rewritten; the caller then rolls the transaction back.
[[nodiscard]] int riordina_schema(sqlite3* db, const QString& schema, std::vector<ChiaviUguali>& uguali,
                                  const QStringList& lasciati = {});

}  // namespace vmx
