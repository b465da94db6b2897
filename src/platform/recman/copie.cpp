#include "platform/recman/copie.h"

#include <sqlite3.h>

#include "platform/base/file_aperto.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/blocchi.h"
#include "platform/recman/vfs.h"

namespace vmx {
namespace {

Status stato_sqlite(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return OK;
    case SQLITE_FULL:
      return DISCO_PIENO;
    case SQLITE_NOMEM:
      return MEMORIA;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return OCCUPATO;
    // A source this station may only read, with a registration left half
    // done in it: the copy cannot roll it back.
    case SQLITE_READONLY:
      return rc == SQLITE_READONLY_ROLLBACK ? GIORNALE_SOSPESO : SOLA_LETTURA;
    case SQLITE_CANTOPEN:
      return SISTEMA;
    default:
      return DISCO;
  }
}

// A connection of its own on one file, through the record manager's file
// layer (names, checksums), closed with the object.
struct ConnessioneFile {
  sqlite3* db = nullptr;
  int rc = SQLITE_OK;
  ConnessioneFile(const QString& percorso, bool scrittura) {
    const int flags = scrittura ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    rc = sqlite3_open_v2(nome_per_sqlite(percorso).toUtf8().constData(), &db, flags, vfs_tarvo());
    if (rc == SQLITE_OK) {
      // Extended codes: a hot journal this station cannot roll back is told apart.
      sqlite3_extended_result_codes(db, 1);
      sqlite3_busy_timeout(db, attesa_turno());
      sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
    }
  }
  ~ConnessioneFile() { sqlite3_close_v2(db); }
  ConnessioneFile(const ConnessioneFile&) = delete;
  ConnessioneFile& operator=(const ConnessioneFile&) = delete;
  bool aperta() const { return rc == SQLITE_OK; }
  int esegui(const QString& sql) const { return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
  // The rows of a query of one text column.
  QStringList testi(const QString& sql, const QString& valore = QString(), int* esito = nullptr) const {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    int r = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    if (r == SQLITE_OK && !valore.isNull()) {
      const QByteArray v = valore.toUtf8();
      sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    if (r == SQLITE_OK)
      while ((r = sqlite3_step(st)) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (esito) *esito = r == SQLITE_DONE || r == SQLITE_OK ? SQLITE_OK : r;
    return out;
  }
};

QString tra_virgolette(const QString& nome) {
  QString n = nome;
  return "\"" + n.replace("\"", "\"\"") + "\"";
}

// The archives of a database, as its catalogue lists them.
QStringList archivi_di(const ConnessioneFile& c, const QString& schema, int* esito) {
  return c.testi(QString("SELECT tabella FROM %1.\"_archivi\" ORDER BY tabella").arg(schema), QString(), esito);
}

// Drops from the database of `c` every archive not in `tenere` (when it is
// not empty) and every archive of `escludere`.
int tieni_solo(const ConnessioneFile& c, const QStringList& tenere, const QStringList& escludere) {
  int esito = SQLITE_OK;
  const QStringList tutte = archivi_di(c, "main", &esito);
  if (esito != SQLITE_OK) return esito;
  int rc = c.esegui("BEGIN IMMEDIATE");
  for (const QString& t : tutte) {
    if (rc != SQLITE_OK) break;
    if ((tenere.isEmpty() || tenere.contains(t, Qt::CaseInsensitive)) && !escludere.contains(t, Qt::CaseInsensitive))
      continue;
    rc = c.esegui("DROP TABLE IF EXISTS main." + tra_virgolette(t));
    if (rc == SQLITE_OK)
      rc = c.esegui("DELETE FROM main.\"_archivi\" WHERE tabella = '" + QString(t).replace("'", "''") + "'");
  }
  if (rc == SQLITE_OK) rc = c.esegui("COMMIT");
  if (rc != SQLITE_OK) c.esegui("ROLLBACK");
  return rc;
}

// The tables of a database besides the catalogue and SQLite's own, and its
// archives as the catalogue lists them.
QStringList tabelle_di(const ConnessioneFile& c, int* esito) {
  QStringList t = c.testi(
      "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
      "AND name <> '_archivi' AND name <> '_esiti'",
      QString(), esito);
  if (*esito != SQLITE_OK) return {};
  t += archivi_di(c, "main", esito);
  return t;
}

// Whether merging `sostituti` into `origine` gives `sostituti` itself: the
// same order of key columns, every table of `origine` replaced by its
// namesake (none of them kept as excluded) and no table of `sostituti`
// left out. False when either does not read.
bool sostituisce_tutto(const QString& origine, const QString& sostituti, const QStringList& esclusi) {
  const ConnessioneFile vivo(origine, false);
  const ConnessioneFile nuovo(sostituti, false);
  if (!vivo.aperta() || !nuovo.aperta()) return false;
  int e1 = SQLITE_OK, e2 = SQLITE_OK, e3 = SQLITE_OK, e4 = SQLITE_OK;
  const QStringList v1 = vivo.testi("PRAGMA main.user_version", QString(), &e1);
  const QStringList v2 = nuovo.testi("PRAGMA main.user_version", QString(), &e2);
  const QStringList tabelle_vive = tabelle_di(vivo, &e3);
  const QStringList tabelle_nuove = tabelle_di(nuovo, &e4);
  if (e1 != SQLITE_OK || e2 != SQLITE_OK || e3 != SQLITE_OK || e4 != SQLITE_OK || v1 != v2) return false;
  for (const QString& t : tabelle_nuove)
    if (esclusi.contains(t, Qt::CaseInsensitive)) return false;
  for (const QString& t : tabelle_vive)
    if (!tabelle_nuove.contains(t, Qt::CaseInsensitive)) return false;
  return true;
}

}  // namespace

Status copia_database(const QString& origine, const QString& destinazione, const QStringList& tabelle,
                      const QStringList& escluse) {
  // A source whose check fails is a disk error, never a missing archive.
  if (const tarvo::Presenza p = tarvo::controlla_percorso(origine); p != tarvo::Presenza::File)
    return p == tarvo::Presenza::Fallito ? DISCO : SISTEMA;
  // A copy goes only to a name known to be free (one whose check fails is
  // not).
  if (tarvo::controlla_percorso(destinazione) != tarvo::Presenza::Assente) return SISTEMA;
  // The database's turn: no station writes while the copy reads. A lock
  // file that does not open answers its own status (a full disk, too many
  // files open, ...).
  FileBlocchi turno;
  if (const int16_t st = turno.apri(origine + ".lck", true); st != OK) return st;
  if (const int16_t t = turno.blocca_in_coda(BYTE_TURNO, attesa_turno()); t != OK)
    return t == BLOCCATO ? OCCUPATO : t == SISTEMA ? DISCO : t;
  Status esito = OK;
  {
    ConnessioneFile da(origine, false);
    ConnessioneFile verso(destinazione, true);
    if (!da.aperta()) {
      // A source found there that does not open is a failure of its own,
      // never a source missing.
      esito = stato_sqlite(da.rc);
      if (esito == SISTEMA || esito == OK) esito = DISCO;
    } else if (!verso.aperta()) {
      // A copy that cannot be made for want of room is a full disk.
      esito = stato_sqlite(verso.rc) != DISCO_PIENO ? SISTEMA : DISCO_PIENO;
    } else {
      sqlite3_backup* b = sqlite3_backup_init(verso.db, "main", da.db, "main");
      if (!b) {
        esito = stato_sqlite(sqlite3_errcode(verso.db));
      } else {
        const int rc = sqlite3_backup_step(b, -1);
        const int fine = sqlite3_backup_finish(b);
        esito = rc == SQLITE_DONE ? stato_sqlite(fine) : stato_sqlite(rc == SQLITE_OK ? SQLITE_ERROR : rc);
      }
      if (esito == OK && (!tabelle.isEmpty() || !escluse.isEmpty()))
        esito = stato_sqlite(tieni_solo(verso, tabelle, escluse));
    }
  }
  turno.sblocca(BYTE_TURNO);
  if (esito != OK) (void)rimuovi_database(destinazione);  // ammesso: the failure is answered; a copy left is never taken for a done one
  (void)tarvo::rimuovi_file(destinazione + ".lck");  // ammesso: a lock file holds no data, and is used again as it is
  return esito;
}

Status verifica_database(const QString& percorso, QString* problema) {
  auto rifiuta = [&](const QString& p) {
    if (problema) *problema = p;
    return DISCO;
  };
  // A file that cannot be checked or read is told as such, never as missing
  // or as not an archive.
  int errore = 0;
  const tarvo::Presenza presenza = tarvo::controlla_percorso(percorso, &errore);
  if (presenza == tarvo::Presenza::Fallito) return rifiuta(tarvo::testo_errore_sistema(errore));
  if (presenza != tarvo::Presenza::File) return rifiuta(QStringLiteral("file mancante"));
  QByteArray testata;
  {
    tarvo::FileAperto f;
    switch (f.apri(percorso, tarvo::ModoApertura::Lettura, &errore)) {
      case tarvo::EsitoAperturaFile::Aperto:
        break;
      case tarvo::EsitoAperturaFile::Assente:
        return rifiuta(QStringLiteral("file mancante"));
      case tarvo::EsitoAperturaFile::Fallito:
        return rifiuta(tarvo::testo_errore_sistema(errore));
    }
    // The first 16 bytes, or fewer where the system says the file ends.
    while (testata.size() < 16) {
      QByteArray parte;
      bool fine = false;
      if (!f.leggi(parte, 16 - testata.size(), fine, &errore)) return rifiuta(tarvo::testo_errore_sistema(errore));
      if (fine) break;
      testata += parte;
    }
  }
  if (!testata.startsWith("SQLite format 3")) return rifiuta(QStringLiteral("non è un archivio"));
  ConnessioneFile c(percorso, false);
  if (!c.aperta()) return rifiuta(QString::fromUtf8(sqlite3_errstr(c.rc)));
  // The check walks each index beside its table: a cache of 16 MiB spares
  // it most of the pages it would read (and checksum) again.
  c.esegui(QStringLiteral("PRAGMA cache_size=-16384"));
  int esito = SQLITE_OK;
  const QStringList righe = c.testi("PRAGMA integrity_check", QString(), &esito);
  if (esito != SQLITE_OK) return rifiuta(QString::fromUtf8(sqlite3_errstr(esito)));
  if (righe.isEmpty() || righe.first() != QLatin1String("ok"))
    return rifiuta(righe.isEmpty() ? QStringLiteral("controllo senza esito") : righe.first());
  archivi_di(c, "main", &esito);
  if (esito != SQLITE_OK) return rifiuta(QStringLiteral("catalogo degli archivi mancante"));
  return OK;
}

namespace {

// `da` copied whole to `a` through the writer of whole files, `a` put in
// place only once every byte is written and synced: the source is read
// until the system says end of file, and what was read must be the size the
// open file had (a file that changed meanwhile, or a size the system did
// not tell, is no copy). A source that does not open, size or read whole is
// DISCO (one not there SISTEMA); a write that finds no room (bytes, or an
// entry for the file) DISCO_PIENO, one that fails otherwise SISTEMA. On a
// failure nothing is put at `a`.
Status copia_file(const QString& da, const QString& a) {
  tarvo::FileAperto in;
  switch (in.apri(da, tarvo::ModoApertura::Lettura)) {
    case tarvo::EsitoAperturaFile::Aperto:
      break;
    case tarvo::EsitoAperturaFile::Assente:
      return SISTEMA;
    case tarvo::EsitoAperturaFile::Fallito:
      return DISCO;
  }
  qint64 dimensione = 0;
  if (!in.dimensione(dimensione)) return DISCO;
  tarvo::FileIntero out(a);
  if (!out.apri()) return out.guasto() == tarvo::GuastoScrittura::DiscoPieno ? DISCO_PIENO : SISTEMA;
  qint64 letti = 0;
  for (;;) {
    QByteArray b;
    bool fine = false;
    // A failed read leaves `out` unconcluded: its temporary file goes.
    if (!in.leggi(b, 1 << 20, fine)) return DISCO;
    if (fine) break;
    letti += b.size();
    if (!out.scrivi(b)) return out.guasto() == tarvo::GuastoScrittura::DiscoPieno ? DISCO_PIENO : SISTEMA;
  }
  if (letti != dimensione) return DISCO;
  if (!out.concludi()) return out.guasto() == tarvo::GuastoScrittura::DiscoPieno ? DISCO_PIENO : SISTEMA;
  return OK;
}

}  // namespace

Status unisci_database(const QString& origine, const QString& sostituti, const QString& destinazione,
                       const QStringList& esclusi) {
  if (origine.isEmpty() || sostituisce_tutto(origine, sostituti, esclusi)) return copia_file(sostituti, destinazione);
  if (const Status st = copia_database(origine, destinazione); st != OK) return st;
  int rc = SQLITE_OK;
  {
    ConnessioneFile c(destinazione, true);
    rc = c.rc;
    if (rc == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      rc = sqlite3_prepare_v2(c.db, "ATTACH DATABASE ?1 AS sostituti", -1, &st, nullptr);
      const QByteArray nome = nome_per_sqlite(sostituti).toUtf8();
      if (rc == SQLITE_OK) sqlite3_bind_text(st, 1, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
      if (rc == SQLITE_OK) rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(c.db);
      sqlite3_finalize(st);
    }
    // The order the key columns hold must be the same in both files.
    if (rc == SQLITE_OK) {
      int e1 = SQLITE_OK, e2 = SQLITE_OK;
      const QStringList v1 = c.testi("PRAGMA main.user_version", QString(), &e1);
      const QStringList v2 = c.testi("PRAGMA sostituti.user_version", QString(), &e2);
      if (e1 != SQLITE_OK || e2 != SQLITE_OK || v1 != v2) rc = SQLITE_MISMATCH;
    }
    QStringList archivi;
    if (rc == SQLITE_OK) archivi = archivi_di(c, "sostituti", &rc);
    if (rc == SQLITE_OK) rc = c.esegui("BEGIN IMMEDIATE");
    for (const QString& t : archivi) {
      if (rc != SQLITE_OK) break;
      if (esclusi.contains(t, Qt::CaseInsensitive)) continue;
      rc = c.esegui("DROP TABLE IF EXISTS main." + tra_virgolette(t));
      // The table and its indexes as the file made them (their texts name
      // no schema, so they run on the destination).
      const QStringList ddl =
          rc == SQLITE_OK
              ? c.testi("SELECT sql FROM sostituti.sqlite_master WHERE tbl_name = ?1 AND sql IS NOT NULL "
                        "ORDER BY type = 'index', name",
                        t, &rc)
              : QStringList();
      for (const QString& s : ddl)
        if (rc == SQLITE_OK) rc = c.esegui(s);
      const QString q = tra_virgolette(t);
      if (rc == SQLITE_OK) rc = c.esegui("INSERT INTO main." + q + " SELECT * FROM sostituti." + q);
      const QString lit = "'" + QString(t).replace("'", "''") + "'";
      if (rc == SQLITE_OK)
        rc = c.esegui("INSERT OR REPLACE INTO main.\"_archivi\" SELECT * FROM sostituti.\"_archivi\" WHERE tabella = " +
                      lit);
    }
    if (rc == SQLITE_OK) rc = c.esegui("COMMIT");
    if (rc != SQLITE_OK) c.esegui("ROLLBACK");
    c.esegui("DETACH DATABASE sostituti");
  }
  (void)tarvo::rimuovi_file(destinazione + ".lck");  // ammesso: a lock file holds no data, and is used again as it is
  (void)tarvo::rimuovi_file(sostituti + ".lck");     // ammesso: a lock file holds no data, and is used again as it is
  if (rc != SQLITE_OK) {
    (void)rimuovi_database(destinazione);  // ammesso: the failure is answered; a copy left is never taken for a done one
    return stato_sqlite(rc == SQLITE_MISMATCH ? SQLITE_ERROR : rc);
  }
  return OK;
}

bool rimuovi_database(const QString& percorso, int* errore) {
  if (tarvo::rimuovi_file(percorso + "-journal", errore) == tarvo::EsitoRimozione::Fallito) return false;
  return tarvo::rimuovi_file(percorso, errore) != tarvo::EsitoRimozione::Fallito;
}

}  // namespace vmx
