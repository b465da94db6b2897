#include "platform/recman/indici.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/base/file_intero.h"
#include "platform/recman/blocchi.h"
#include "platform/recman/vfs.h"

namespace vmx {
namespace {

// OK when the archive's file is there; SISTEMA ("archivio mancante") only
// when it is not, DISCO when its check failed.
Status archivio_da_controllare(const QString& file, QString* problema) {
  int errore = 0;
  const tarvo::Presenza presenza = tarvo::controlla_percorso(file, &errore);
  if (presenza == tarvo::Presenza::File) return OK;
  if (problema)
    *problema = presenza == tarvo::Presenza::Fallito ? tarvo::testo_controllo_fallito(file)
                                                     : QStringLiteral("archivio mancante");
  return presenza == tarvo::Presenza::Fallito ? DISCO : SISTEMA;
}

Status stato_indici(int rc);

// What the code `rc` of a failed step says, in short.
QString testo_sqlite(int rc) {
  if (rc == SQLITE_READONLY_ROLLBACK)
    return QStringLiteral("nel file è rimasta a metà una registrazione che questa postazione, che può solo "
                          "leggerlo, non può annullare");
  if (rc == SQLITE_READONLY_DBMOVED) return QStringLiteral("il file è stato spostato o sostituito mentre era in uso");
  if (rc == SQLITE_READONLY_DIRECTORY)
    return QStringLiteral("questa postazione non può scrivere nella cartella del file");
  switch (rc & 0xFF) {
    case SQLITE_READONLY: return QStringLiteral("da questa postazione il file si può solo leggere");
    case SQLITE_FULL: return QStringLiteral("lo spazio libero su disco non è sufficiente");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("archivio occupato da un'altra postazione");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return QStringLiteral("il file è danneggiato");
    case SQLITE_IOERR: return QStringLiteral("errore del disco nella lettura o nella scrittura del file");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM: return QStringLiteral("il file non si apre");
    case SQLITE_NOMEM: return QStringLiteral("memoria insufficiente");
    default: return QStringLiteral("errore del database (codice %1)").arg(rc);
  }
}

// A connection of its own on one database file, through the file layer.
struct ConnessioneIndici {
  sqlite3* db = nullptr;
  int rc = SQLITE_OK;
  QString file;  // the database file, named in the failures kept
  ConnessioneIndici(const QString& percorso, bool scrittura) : file(percorso) {
    rc = sqlite3_open_v2(nome_per_sqlite(percorso).toUtf8().constData(), &db,
                         scrittura ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, vfs_tarvo());
    if (rc == SQLITE_OK) {
      // Extended codes: a hot journal this station cannot roll back is told apart.
      sqlite3_extended_result_codes(db, 1);
      sqlite3_busy_timeout(db, attesa_turno());
      sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
    }
  }
  ~ConnessioneIndici() { sqlite3_close_v2(db); }
  ConnessioneIndici(const ConnessioneIndici&) = delete;
  ConnessioneIndici& operator=(const ConnessioneIndici&) = delete;
  int esegui(const QString& sql) const { return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
  // The rows of a query, each as its columns' texts; `parametro` binds ?1.
  std::vector<QStringList> righe(const QString& sql, const QString& parametro, int& esito) const {
    std::vector<QStringList> out;
    sqlite3_stmt* st = nullptr;
    esito = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    const QByteArray p = parametro.toUtf8();
    if (esito == SQLITE_OK && !parametro.isNull())
      sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
    if (esito == SQLITE_OK) {
      while ((esito = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList r;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
          r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        out.push_back(r);
      }
      if (esito == SQLITE_DONE) esito = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return out;
  }
  // The reason of the failure `rc`, in words of ours (never SQLite's): the
  // page the file layer found damaged when there is one. The failure is
  // kept as the record manager's last one, with the file and its cause.
  QString motivo(int rc) const {
    const GuastoFile g = prendi_guasto_file();
    const int errore = g.errore != 0 ? g.errore : (db ? sqlite3_system_errno(db) : 0);
    imposta_dettaglio({stato_indici(rc), file, causa_da_sqlite(rc, errore)});
    const QStringList avvisi = prendi_avvisi();
    if (!avvisi.isEmpty()) return avvisi.first();
    return testo_sqlite(rc);
  }
};

QString nome_sql(const QString& nome) {
  QString n = nome;
  return "\"" + n.replace("\"", "\"\"") + "\"";
}

Status stato_indici(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_OK:
      return OK;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return OCCUPATO;
    case SQLITE_FULL:
      return DISCO_PIENO;
    // A file found there that this station may only read: a hot journal
    // in it cannot be rolled back from here, any write is refused.
    case SQLITE_READONLY:
      return rc == SQLITE_READONLY_ROLLBACK ? GIORNALE_SOSPESO : SOLA_LETTURA;
    // A file found there that does not open is never an archive missing.
    default:
      return DISCO;
  }
}

bool archivio_presente(const ConnessioneIndici& c, const QString& tabella, int& esito) {
  const auto r = c.righe("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1", tabella, esito);
  return esito == SQLITE_OK && !r.empty() && r.front().value(0) == QLatin1String("1");
}

}  // namespace

Status verifica_archivio(const QString& base, QString* problema) {
  auto rifiuta = [&](Status s, const QString& p) {
    if (problema) *problema = p;
    return s;
  };
  NomeArchivio nome;
  if (!mappa_nome(base, nome)) return rifiuta(NOME_ERRATO, QStringLiteral("nome non valido"));
  const QString file = nome.cartella + nome.database;
  if (const Status c = archivio_da_controllare(file, problema); c != OK) return c;
  prendi_avvisi();
  // Read and write, though it only reads: a registration that a stopped
  // station left half done is rolled back where this station may write the
  // file, and only where it may not is the file told as one it can only
  // read (SQLite opens it read only then).
  ConnessioneIndici c(file, true);
  if (c.rc != SQLITE_OK) return rifiuta(stato_indici(c.rc), c.motivo(c.rc));
  int esito = SQLITE_OK;
  const bool presente = archivio_presente(c, nome.tabella, esito);
  // A file this station may only read, one busy past the wait, are told
  // as such, never as a damaged one.
  if (esito != SQLITE_OK) return rifiuta(stato_indici(esito), c.motivo(esito));
  if (!presente) return rifiuta(SISTEMA, QStringLiteral("archivio mancante"));
  const auto righe = c.righe("PRAGMA main.integrity_check(" + nome_sql(nome.tabella) + ")", QString(), esito);
  if (esito != SQLITE_OK) return rifiuta(stato_indici(esito), c.motivo(esito));
  if (righe.empty() || righe.front().value(0) != QLatin1String("ok"))
    return rifiuta(DISCO, righe.empty() ? QStringLiteral("controllo senza esito") : righe.front().value(0));
  if (problema) problema->clear();
  return OK;
}

Status ricostruisci_indici(const QString& base, QString* problema) {
  auto rifiuta = [&](Status s, const QString& p) {
    if (problema) *problema = p;
    return s;
  };
  NomeArchivio nome;
  if (!mappa_nome(base, nome)) return rifiuta(NOME_ERRATO, QStringLiteral("nome non valido"));
  const QString file = nome.cartella + nome.database;
  if (const Status c = archivio_da_controllare(file, problema); c != OK) return c;
  // The database's turn: no station writes while its indexes are rebuilt.
  FileBlocchi turno;
  // Failures of the lock file are the disk's (or its own status), never an
  // archive missing.
  if (const int16_t aperto = turno.apri(file + ".lck", true); aperto != OK)
    return rifiuta(aperto == SISTEMA ? DISCO : aperto, QStringLiteral("file dei blocchi non apribile"));
  if (const int16_t t = turno.blocca_in_coda(BYTE_TURNO, attesa_turno()); t != OK)
    return rifiuta(t == BLOCCATO ? OCCUPATO : t == SISTEMA ? DISCO : t,
                   QStringLiteral("archivio occupato da un'altra postazione"));
  prendi_avvisi();
  Status esito = OK;
  QString motivo;
  bool da_compattare = false;
  {
    ConnessioneIndici c(file, true);
    int rc = c.rc;
    const bool presente = rc == SQLITE_OK && archivio_presente(c, nome.tabella, rc);
    std::vector<QStringList> indici;
    if (rc == SQLITE_OK && presente)
      indici = c.righe("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL "
                       "ORDER BY name",
                       nome.tabella, rc);
    // Each index first in place, in a transaction of its own (SQLite ends
    // the whole transaction on a page it cannot read).
    std::vector<QStringList> illeggibili;
    for (const QStringList& i : indici) {
      if (rc != SQLITE_OK) break;
      rc = c.esegui("BEGIN IMMEDIATE");
      if (rc != SQLITE_OK) break;
      if (c.esegui("REINDEX main." + nome_sql(i[0])) == SQLITE_OK && c.esegui("COMMIT") == SQLITE_OK) continue;
      if (!sqlite3_get_autocommit(c.db)) c.esegui("ROLLBACK");
      illeggibili.push_back(i);
    }
    // Those whose old pages cannot be read are built from the records under
    // a new name, which then takes the old one's name and text, all in one
    // transaction; the old pages are left to the compaction below.
    if (rc == SQLITE_OK && !illeggibili.empty()) {
      rc = c.esegui("BEGIN IMMEDIATE");
      for (const QStringList& i : illeggibili) {
        if (rc != SQLITE_OK) break;
        QString testo = i[1];
        const QString vecchio_nome = "INDEX " + nome_sql(i[0]);
        if (!testo.contains(vecchio_nome)) rc = SQLITE_ERROR;
        if (rc == SQLITE_OK) rc = c.esegui(testo.replace(vecchio_nome, "INDEX " + nome_sql(i[0] + "_nuovo")));
      }
      int versione = 0;
      if (rc == SQLITE_OK) {
        const auto v = c.righe("PRAGMA main.schema_version", QString(), rc);
        if (!v.empty()) versione = v.front().value(0).toInt();
      }
      if (rc == SQLITE_OK) rc = c.esegui("PRAGMA writable_schema = ON");
      for (const QStringList& i : illeggibili) {
        if (rc != SQLITE_OK) break;
        const QString n = "'" + QString(i[0]).replace("'", "''") + "'";
        const QString nn = "'" + QString(i[0] + "_nuovo").replace("'", "''") + "'";
        const QString t = "'" + QString(i[1]).replace("'", "''") + "'";
        rc = c.esegui("DELETE FROM main.sqlite_master WHERE type = 'index' AND name = " + n);
        if (rc == SQLITE_OK)
          rc = c.esegui("UPDATE main.sqlite_master SET name = " + n + ", sql = " + t +
                        " WHERE type = 'index' AND name = " + nn);
      }
      if (rc == SQLITE_OK) rc = c.esegui(QString("PRAGMA main.schema_version = %1").arg(versione + 1));
      if (rc == SQLITE_OK) rc = c.esegui("COMMIT");
      da_compattare = rc == SQLITE_OK;
    }
    if (rc == SQLITE_OK && !presente) {
      esito = SISTEMA;
      motivo = QStringLiteral("archivio mancante");
    } else if (rc != SQLITE_OK) {
      esito = stato_indici(rc);
      motivo = c.motivo(rc);
    }
    if (!sqlite3_get_autocommit(c.db)) c.esegui("ROLLBACK");
    c.esegui("PRAGMA writable_schema = OFF");
  }
  // The old pages of an index built anew belong to nothing any more: each
  // is written as a blank page (SQLite reads every page it overwrites when
  // it compacts, and a damaged one would stop it), then the file is
  // written again without them.
  if (esito == OK && da_compattare) {
    ConnessioneIndici c(file, true);
    int rc = c.rc;
    std::vector<QStringList> righe;
    int dimensione = 0;
    if (rc == SQLITE_OK) {
      const auto p = c.righe("PRAGMA main.page_size", QString(), rc);
      if (!p.empty()) dimensione = p.front().value(0).toInt();
    }
    if (rc == SQLITE_OK) righe = c.righe("PRAGMA main.integrity_check(1000000000)", QString(), rc);
    static const QRegularExpression inutile(QStringLiteral("^Page ([0-9]+) is never used$"));
    // The check's problems come as lines of its rows.
    for (const QStringList& r : righe) {
      for (const QString& l : r.value(0).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = inutile.match(l);
        if (rc == SQLITE_OK && m.hasMatch() && !scrivi_pagina_vuota(file, m.captured(1).toLongLong(), dimensione))
          rc = SQLITE_IOERR;
      }
    }
    prendi_avvisi();
    if (rc == SQLITE_OK) rc = c.esegui("VACUUM");
    if (rc != SQLITE_OK) {
      esito = stato_indici(rc);
      motivo = c.motivo(rc);
    }
  }
  turno.sblocca(BYTE_TURNO);
  if (esito != OK) return rifiuta(esito, motivo);
  if (problema) problema->clear();
  return OK;
}

}  // namespace vmx
