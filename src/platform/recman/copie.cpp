#include "platform/recman/copie.h"

#include <sqlite3.h>

#include "platform/base/file_aperto.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/blocchi.h"
#include "platform/recman/ordine.h"
#include "platform/recman/vfs.h"

namespace vmx {
namespace {

Status stato_sqlite(int rc) {
  // Records a rewrite to the current key order would make one.
  if (rc == CHIAVI_PROPRIE_UGUALI) return CHIAVI_UGUALI;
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

// How a connection of its own opens its file: only read; read and written
// where the station may write it (read only where it may not), never made;
// or read and written, made when not there.
enum class Modo { Lettura, Esistente, Scrittura };

// A connection of its own on one file, through the record manager's file
// layer (names, checksums), closed with the object.
struct ConnessioneFile {
  sqlite3* db = nullptr;
  int rc = SQLITE_OK;
  ConnessioneFile(const QString& percorso, bool scrittura)
      : ConnessioneFile(percorso, scrittura ? Modo::Scrittura : Modo::Lettura) {}
  ConnessioneFile(const QString& percorso, Modo modo) {
    const int flags = modo == Modo::Scrittura   ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                      : modo == Modo::Esistente ? SQLITE_OPEN_READWRITE
                                                : SQLITE_OPEN_READONLY;
    rc = sqlite3_open_v2(nome_per_sqlite(percorso).toUtf8().constData(), &db, flags, vfs_tarvo());
    if (rc == SQLITE_OK) {
      // Extended codes: a hot journal this station cannot roll back is told apart.
      sqlite3_extended_result_codes(db, 1);
      sqlite3_busy_timeout(db, attesa_turno());
      sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
      registra_funzione_ordine(db);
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

// Whether SQLite's (extended) code `rc` tells a damaged file: not a
// database (its header), a structure that does not hold, or a page that
// fails its checksum.
bool codice_di_danno(int rc) {
  return rc == SQLITE_NOTADB || (rc & 0xFF) == SQLITE_CORRUPT || rc == SQLITE_IOERR_DATA;
}

// What a failure of SQLite's (extended) code `rc` on `db` tells, in words:
// the damage, a busy file, one this station may only read, or the system's
// own reason.
QString motivo_sqlite(int rc, sqlite3* db) {
  if (rc == SQLITE_NOTADB) return QStringLiteral("il file è danneggiato (la sua intestazione non è quella di un archivio)");
  if ((rc & 0xFF) == SQLITE_CORRUPT) return QStringLiteral("il file è danneggiato (la struttura dell'archivio non è valida)");
  if (rc == SQLITE_IOERR_DATA)
    return QStringLiteral("il file è danneggiato (una pagina non corrisponde alla sua somma di controllo)");
  if (rc == SQLITE_READONLY_ROLLBACK)
    return QStringLiteral("nel file è rimasta a metà una registrazione di una postazione che si è fermata, e "
                          "questa postazione, che può solo leggere il file, non la può annullare");
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return QStringLiteral("il file è occupato da un'altra postazione");
    case SQLITE_READONLY:
      return QStringLiteral("questa postazione può solo leggere il file");
    case SQLITE_NOMEM:
      return QStringLiteral("memoria insufficiente");
    case SQLITE_FULL:
      return QStringLiteral("spazio su disco insufficiente");
    default:
      break;
  }
  if (const int errore = db ? sqlite3_system_errno(db) : 0; errore != 0) return tarvo::testo_errore_sistema(errore);
  return (rc & 0xFF) == SQLITE_IOERR ? QStringLiteral("errore di lettura del disco")
                                     : QStringLiteral("il file non si apre");
}

// Hands the records found in `trovate`, each named with the file `file`
// that holds them, to the caller's `uguali` (when given).
void nomina_uguali(std::vector<ChiaviUguali>& trovate, const QString& file, std::vector<ChiaviUguali>* uguali) {
  for (ChiaviUguali& u : trovate) u.file = file;
  if (uguali) uguali->insert(uguali->end(), trovate.begin(), trovate.end());
  trovate.clear();
}

// Fills `lettura` (when given) for the source `file` that did not read.
void lettura_fallita(LetturaFallita* lettura, const QString& file, const QString& motivo, bool danneggiato) {
  if (!lettura) return;
  lettura->file = file;
  lettura->motivo = motivo;
  lettura->danneggiato = danneggiato;
}

// The codes of a copy's failure that are its destination's: no room, a
// write or a sync that failed, a file that could not be made.
bool della_copia(int rc) {
  return (rc & 0xFF) == SQLITE_FULL || (rc & 0xFF) == SQLITE_CANTOPEN || rc == SQLITE_IOERR_WRITE ||
         rc == SQLITE_IOERR_FSYNC || rc == SQLITE_IOERR_TRUNCATE;
}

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

// Brings the database of `c`, when it is of the earlier key order, to the
// current one in a registration of its own, as the record manager brings a
// file as it first attaches it. SQLite's code of a failure (the registration
// rolled back), CAMPI_NON_VALIDI for a field list that does not parse,
// CHIAVI_PROPRIE_UGUALI with the records that would be one in `uguali`
// (nothing rewritten).
int porta_all_ordine_corrente(const ConnessioneFile& c, std::vector<ChiaviUguali>& uguali) {
  bool precedente = false;
  int rc = ordine_precedente(c.db, QStringLiteral("main"), precedente);
  if (rc != SQLITE_OK || !precedente) return rc;
  rc = c.esegui("BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = riordina_schema(c.db, QStringLiteral("main"), uguali);
  if (rc == SQLITE_OK) rc = c.esegui("COMMIT");
  // Ignored: the failure answered is the rewrite's.
  if (rc != SQLITE_OK) (void)c.esegui("ROLLBACK");
  return rc;
}

// Whether merging `sostituti` into `origine` gives `sostituti` itself,
// whatever the order of either's key columns: every table of `origine`
// replaced by its namesake (none of them kept as excluded) and no table of
// `sostituti` left out. False when either does not read.
bool sostituisce_tutto(const QString& origine, const QString& sostituti, const QStringList& esclusi) {
  const ConnessioneFile vivo(origine, false);
  const ConnessioneFile nuovo(sostituti, false);
  if (!vivo.aperta() || !nuovo.aperta()) return false;
  int e1 = SQLITE_OK, e2 = SQLITE_OK;
  const QStringList tabelle_vive = tabelle_di(vivo, &e1);
  const QStringList tabelle_nuove = tabelle_di(nuovo, &e2);
  if (e1 != SQLITE_OK || e2 != SQLITE_OK) return false;
  for (const QString& t : tabelle_nuove)
    if (esclusi.contains(t, Qt::CaseInsensitive)) return false;
  for (const QString& t : tabelle_vive)
    if (!tabelle_nuove.contains(t, Qt::CaseInsensitive)) return false;
  return true;
}

}  // namespace

Status copia_database(const QString& origine, const QString& destinazione, const QStringList& tabelle,
                      const QStringList& escluse, LetturaFallita* lettura) {
  // A source whose check fails is a disk error, never a missing archive.
  tarvo::DatiPercorso dati;
  int errore = 0;
  if (const tarvo::Presenza p = tarvo::controlla_percorso(origine, dati, &errore); p != tarvo::Presenza::File) {
    if (p == tarvo::Presenza::Fallito)
      lettura_fallita(lettura, origine, tarvo::testo_errore_sistema(errore), false);
    else
      lettura_fallita(lettura, origine,
                      p == tarvo::Presenza::Altro ? QStringLiteral("al posto del file c'è una cartella")
                                                  : QStringLiteral("il file non c'è"),
                      false);
    return p == tarvo::Presenza::Fallito ? DISCO : SISTEMA;
  }
  // A database holds at least its first page: a file of no bytes is a
  // damaged one (SQLite would read it as a database with nothing in it).
  if (dati.dimensione == 0) {
    lettura_fallita(lettura, origine, QStringLiteral("il file è danneggiato (è vuoto, 0 byte)"), true);
    return DISCO;
  }
  // A copy goes only to a name known to be free (one whose check fails is
  // not).
  if (tarvo::controlla_percorso(destinazione) != tarvo::Presenza::Assente) return SISTEMA;
  // The database's turn: no station writes while the copy reads. A lock
  // file that does not open answers its own status (a full disk, too many
  // files open, ...).
  FileBlocchi turno;
  if (const int16_t st = turno.apri(origine + ".lck", true); st != OK) {
    lettura_fallita(lettura, origine + ".lck",
                    st == DISCO_PIENO ? QStringLiteral("spazio su disco insufficiente per il suo file di blocco")
                                      : QStringLiteral("il suo file di blocco non si apre"),
                    false);
    return st;
  }
  if (const int16_t t = turno.blocca_in_coda(BYTE_TURNO, attesa_turno()); t != OK) {
    lettura_fallita(lettura, origine,
                    t == BLOCCATO ? QStringLiteral("il file è occupato da un'altra postazione")
                                  : QStringLiteral("il suo file di blocco non si può bloccare"),
                    false);
    return t == BLOCCATO ? OCCUPATO : t == SISTEMA ? DISCO : t;
  }
  Status esito = OK;
  {
    // Opened to be written where this station may write it, so that a
    // registration a station stopped in the middle of (a hot journal) is
    // rolled back as any open of the file rolls it back; where it may only
    // read it, SQLite opens it read only, and such a registration is told
    // (GIORNALE_SOSPESO). Nothing else is written to it.
    ConnessioneFile da(origine, Modo::Esistente);
    ConnessioneFile verso(destinazione, true);
    if (!da.aperta()) {
      // A source found there that does not open is a failure of its own,
      // never a source missing.
      esito = stato_sqlite(da.rc);
      if (esito == SISTEMA || esito == OK) esito = DISCO;
      lettura_fallita(lettura, origine, motivo_sqlite(da.rc, da.db), codice_di_danno(da.rc));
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
        const int errore_copia = rc == SQLITE_DONE ? fine : rc == SQLITE_OK ? SQLITE_ERROR : rc;
        esito = stato_sqlite(errore_copia);
        // What failed in the source's read (not in the copy's write) is the
        // source's, with its reason.
        if (esito != OK && !della_copia(errore_copia))
          lettura_fallita(lettura, origine, motivo_sqlite(errore_copia, da.db), codice_di_danno(errore_copia));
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

namespace {

// Brings the archives `archivi` of the destination `c`, of the current
// order, back to the earlier one (inside its open transaction), each with
// its field list as its catalogue holds it.
int al_precedente(const ConnessioneFile& c, const QStringList& archivi) {
  int rc = SQLITE_OK;
  for (const QString& t : archivi) {
    const QStringList campi = c.testi("SELECT campi FROM main.\"_archivi\" WHERE tabella = ?1", t, &rc);
    if (rc == SQLITE_OK) rc = riporta_archivio_precedente(c.db, QStringLiteral("main"), t, campi.value(0));
    if (rc != SQLITE_OK) break;
  }
  return rc;
}

// The records of the destination `c` that it keeps apart in its earlier
// order, each group named with the file it came from: `sostituti` for the
// archives of `dal_backup`, else `altro` (inside its open transaction).
int gruppi_tenuti(const ConnessioneFile& c, const QStringList& dal_backup, const QString& sostituti,
                  const QString& altro, std::vector<ChiaviUguali>& gruppi) {
  std::vector<ChiaviUguali> trovate;
  const int rc = cerca_chiavi_uguali_schema(c.db, QStringLiteral("main"), trovate);
  for (ChiaviUguali& u : trovate) u.file = dal_backup.contains(u.tabella, Qt::CaseInsensitive) ? sostituti : altro;
  gruppi.insert(gruppi.end(), trovate.begin(), trovate.end());
  return rc == CHIAVI_PROPRIE_UGUALI ? SQLITE_OK : rc;
}

// The merge of unisci_database over a copy of `origine`: of the current
// order (CHIAVI_UGUALI, nothing built, where it would make records one), or
// with `tenere` kept in the earlier order, every archive as that order
// writes it (those of a file of the current order brought back to it), the
// groups of records it keeps apart in `gruppi`.
Status unisci_su_copia(const QString& origine, const QString& sostituti, const QString& destinazione,
                       const QStringList& esclusi, bool tenere, LetturaFallita* lettura,
                       std::vector<ChiaviUguali>& gruppi) {
  if (const Status st = copia_database(origine, destinazione, {}, {}, lettura); st != OK) return st;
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
    // Either file may be of the earlier key order: the archives the live
    // file's copy keeps are brought to the current one first, and each
    // archive of `sostituti` of that order as it comes in. The records an
    // own key would make one are named with the file that holds them, and
    // nothing is built. Kept, each comes in as the earlier order writes it.
    bool vivo_precedente = false, sostituti_precedenti = false;
    if (rc == SQLITE_OK) rc = ordine_precedente(c.db, QStringLiteral("main"), vivo_precedente);
    if (rc == SQLITE_OK) rc = ordine_precedente(c.db, QStringLiteral("sostituti"), sostituti_precedenti);
    QStringList archivi;
    if (rc == SQLITE_OK) archivi = archivi_di(c, "sostituti", &rc);
    QStringList sostituiti;
    for (const QString& t : archivi)
      if (!esclusi.contains(t, Qt::CaseInsensitive)) sostituiti << t;
    QStringList dal_vivo;  // the live file's archives the merge keeps
    if (rc == SQLITE_OK)
      for (const QString& t : archivi_di(c, "main", &rc))
        if (!sostituiti.contains(t, Qt::CaseInsensitive)) dal_vivo << t;
    if (rc == SQLITE_OK) rc = c.esegui("BEGIN IMMEDIATE");
    std::vector<ChiaviUguali> trovate;
    if (rc == SQLITE_OK && vivo_precedente && !tenere) {
      rc = riordina_schema(c.db, QStringLiteral("main"), trovate, sostituiti);
    }
    if (rc == SQLITE_OK && !vivo_precedente && tenere) rc = al_precedente(c, dal_vivo);
    for (const QString& t : sostituiti) {
      if (rc != SQLITE_OK) break;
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
      if (rc == SQLITE_OK && sostituti_precedenti && !tenere) {
        const QStringList campi = c.testi("SELECT campi FROM sostituti.\"_archivi\" WHERE tabella = ?1", t, &rc);
        if (rc == SQLITE_OK) rc = riordina_archivio(c.db, QStringLiteral("main"), t, campi.value(0), trovate);
      }
      if (rc == SQLITE_OK && !sostituti_precedenti && tenere) rc = al_precedente(c, {t});
    }
    // Every archive of the file is now of one order, the file marked so.
    if (rc == SQLITE_OK)
      rc = c.esegui(QString("PRAGMA main.user_version = %1").arg(tenere ? 0 : ORDINE_SENZA_MAIUSCOLE));
    if (rc == SQLITE_OK && tenere) rc = gruppi_tenuti(c, sostituiti, sostituti, origine, gruppi);
    if (rc == SQLITE_OK) rc = c.esegui("COMMIT");
    if (rc != SQLITE_OK) c.esegui("ROLLBACK");
    c.esegui("DETACH DATABASE sostituti");
  }
  (void)tarvo::rimuovi_file(destinazione + ".lck");  // ammesso: a lock file holds no data, and is used again as it is
  (void)tarvo::rimuovi_file(sostituti + ".lck");     // ammesso: a lock file holds no data, and is used again as it is
  if (rc != SQLITE_OK) {
    // The copy holds `origine`'s pages as they are, and `sostituti` was
    // checked whole before: damage met in the merge is `origine`'s.
    if (codice_di_danno(rc)) lettura_fallita(lettura, origine, motivo_sqlite(rc, nullptr), true);
    (void)rimuovi_database(destinazione);  // ammesso: the failure is answered; a copy left is never taken for a done one
    return stato_sqlite(rc);
  }
  return OK;
}

}  // namespace

Status unisci_database(const QString& origine, const QString& sostituti, const QString& destinazione,
                       const QStringList& esclusi, LetturaFallita* lettura, std::vector<ChiaviUguali>* tenute) {
  if (origine.isEmpty() || sostituisce_tutto(origine, sostituti, esclusi)) {
    if (const Status st = copia_file(sostituti, destinazione); st != OK) return st;
    // A file of the earlier key order comes in of the current one; where
    // that would make records of an own key one, it stays whole in its
    // earlier order (its rewrite rolled back), as an attach keeps it:
    // nothing is merged into it.
    int rc = SQLITE_OK;
    std::vector<ChiaviUguali> trovate;
    {
      const ConnessioneFile c(destinazione, Modo::Esistente);
      rc = c.rc == SQLITE_OK ? porta_all_ordine_corrente(c, trovate) : c.rc;
    }
    if (rc == CHIAVI_PROPRIE_UGUALI) {
      nomina_uguali(trovate, sostituti, tenute);
      rc = SQLITE_OK;
    }
    (void)tarvo::rimuovi_file(destinazione + ".lck");  // ammesso: a lock file holds no data, and is used again as it is
    if (rc == SQLITE_OK) return OK;
    (void)rimuovi_database(destinazione);  // ammesso: the failure is answered; a copy left is never taken for a done one
    return stato_sqlite(rc) == OK ? DISCO : stato_sqlite(rc);
  }
  // Of the current order where nothing would be made one; else kept in the
  // earlier order.
  std::vector<ChiaviUguali> gruppi;
  Status st = unisci_su_copia(origine, sostituti, destinazione, esclusi, false, lettura, gruppi);
  if (st == CHIAVI_UGUALI) st = unisci_su_copia(origine, sostituti, destinazione, esclusi, true, lettura, gruppi);
  if (st == OK && tenute) tenute->insert(tenute->end(), gruppi.begin(), gruppi.end());
  return st;
}

namespace {

// Copies the rows of the query `sql` on `da` (its one parameter `valore`
// when not null) into the table `tabella` (quoted) of `verso`. `letto`
// takes the read's SQLite code (SQLITE_OK when every row read); the answer
// is the write's (SQLITE_OK when every row read was written).
int copia_righe(const ConnessioneFile& da, const QString& sql, const QString& valore, const ConnessioneFile& verso,
                const QString& tabella, int& letto) {
  sqlite3_stmt* sel = nullptr;
  sqlite3_stmt* ins = nullptr;
  letto = sqlite3_prepare_v2(da.db, sql.toUtf8().constData(), -1, &sel, nullptr);
  const QByteArray v = valore.toUtf8();
  if (letto == SQLITE_OK && !valore.isNull()) sqlite3_bind_text(sel, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
  int scritto = SQLITE_OK;
  if (letto == SQLITE_OK) {
    const int colonne = sqlite3_column_count(sel);
    QStringList segni;
    for (int i = 1; i <= colonne; ++i) segni << QString("?%1").arg(i);
    scritto = sqlite3_prepare_v2(
        verso.db, ("INSERT OR REPLACE INTO main." + tabella + " VALUES (" + segni.join(", ") + ")").toUtf8().constData(),
        -1, &ins, nullptr);
    while (scritto == SQLITE_OK && (letto = sqlite3_step(sel)) == SQLITE_ROW) {
      for (int i = 0; i < colonne; ++i) sqlite3_bind_value(ins, i + 1, sqlite3_column_value(sel, i));
      const int r = sqlite3_step(ins);
      scritto = r == SQLITE_DONE ? SQLITE_OK : r;
      sqlite3_reset(ins);
    }
    // A walk stopped by a write that failed read nothing wrong.
    if (letto == SQLITE_DONE || letto == SQLITE_ROW) letto = SQLITE_OK;
  }
  sqlite3_finalize(sel);
  sqlite3_finalize(ins);
  return scritto;
}

// Carries the archive `t` of the damaged database `da` into `verso` (inside
// its open transaction, under a savepoint of its own): its table made again
// as `da` made it, with its indexes, its rows and its catalogue row, its key
// columns brought to the current order with `riordinare` (`da` of the
// earlier one), or back to the earlier one with `riportare` (`da` of the
// current one, `verso` kept in the earlier).
// `letto` true only when all of it read whole (a field list that does not
// parse does not); otherwise `verso` is as it was. The answer is SQLite's
// code of a write of `verso` that failed (SQLITE_OK otherwise), or
// CHIAVI_PROPRIE_UGUALI when an own key holds records that the current
// order would make one, named in `uguali` (`verso` as it was).
int porta_archivio(const ConnessioneFile& da, const ConnessioneFile& verso, const QString& t, bool riordinare,
                   bool riportare, bool& letto, std::vector<ChiaviUguali>& uguali) {
  letto = false;
  int rl = SQLITE_OK;
  const QStringList ddl = da.testi(
      "SELECT sql FROM main.sqlite_master WHERE tbl_name = ?1 AND sql IS NOT NULL ORDER BY type = 'index', name", t,
      &rl);
  if (rl != SQLITE_OK || ddl.isEmpty() || !ddl.first().startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive))
    return SQLITE_OK;
  int rc = verso.esegui("SAVEPOINT porta");
  if (rc != SQLITE_OK) return rc;
  const QString q = tra_virgolette(t);
  rc = verso.esegui("DROP TABLE IF EXISTS main." + q);
  for (const QString& s : ddl)
    if (rc == SQLITE_OK) rc = verso.esegui(s);
  if (rc == SQLITE_OK) rc = copia_righe(da, "SELECT * FROM main." + q, QString(), verso, q, rl);
  if (rc == SQLITE_OK && rl == SQLITE_OK)
    rc = copia_righe(da, "SELECT * FROM main.\"_archivi\" WHERE tabella = ?1", t, verso, "\"_archivi\"", rl);
  if (rc == SQLITE_OK && rl == SQLITE_OK && (riordinare || riportare)) {
    const QStringList campi = verso.testi("SELECT campi FROM main.\"_archivi\" WHERE tabella = ?1", t, &rc);
    if (rc == SQLITE_OK)
      rc = riordinare ? riordina_archivio(verso.db, QStringLiteral("main"), t, campi.value(0), uguali)
                      : riporta_archivio_precedente(verso.db, QStringLiteral("main"), t, campi.value(0));
    if (rc == CAMPI_NON_VALIDI) {
      rc = SQLITE_OK;
      rl = CAMPI_NON_VALIDI;
    }
  }
  if (rc == SQLITE_OK && rl == SQLITE_OK) {
    letto = true;
    return verso.esegui("RELEASE porta");
  }
  // An archive not carried leaves `verso` as it was; a rollback that fails
  // would leave it half carried, and fails the whole rebuild.
  const int indietro = verso.esegui("ROLLBACK TO porta");
  const int chiuso = verso.esegui("RELEASE porta");
  return rc != SQLITE_OK ? rc : indietro != SQLITE_OK ? indietro : chiuso;
}

// The rebuild of ricostruisci_database: of the current order (CHIAVI_UGUALI,
// nothing built, where it would make records one), or with `tenere` kept in
// the earlier order (the backup's copy and each archive carried as that
// order writes them), the groups of records it keeps apart in `tenute`.
Status ricostruisci_in(const QString& danneggiato, const QString& sostituti, const QString& destinazione,
                       const QStringList& esclusi, Ricostruzione& esito,
                       const std::vector<std::pair<QString, QString>>& riserve, bool tenere,
                       std::vector<ChiaviUguali>& tenute) {
  esito = {};
  std::vector<ChiaviUguali> trovate;
  if (const Status st = copia_file(sostituti, destinazione); st != OK) return st;
  Status stato = OK;
  int rc = SQLITE_OK;
  {
    ConnessioneFile verso(destinazione, Modo::Esistente);
    rc = verso.rc;
    // A backup of the earlier key order is brought to the current one, and
    // so is each archive carried from a damaged file of that order; kept,
    // one of the current order is brought back to the earlier one.
    bool backup_precedente = false;
    if (rc == SQLITE_OK && tenere) rc = ordine_precedente(verso.db, QStringLiteral("main"), backup_precedente);
    if (rc == SQLITE_OK && !tenere) rc = porta_all_ordine_corrente(verso, trovate);
    const QStringList nuovi = rc == SQLITE_OK ? archivi_di(verso, "main", &rc) : QStringList();
    if (rc == SQLITE_OK && tenere) {
      rc = verso.esegui("BEGIN IMMEDIATE");
      if (rc == SQLITE_OK && !backup_precedente) rc = al_precedente(verso, nuovi);
      if (rc == SQLITE_OK) rc = verso.esegui("PRAGMA main.user_version = 0");
      if (rc == SQLITE_OK) rc = verso.esegui("COMMIT");
      // Ignored: a rebuild that failed is removed whole below.
      if (rc != SQLITE_OK) (void)verso.esegui("ROLLBACK");
    }
    esito.dal_backup = nuovi;
    // A file of no bytes holds no archive.
    tarvo::DatiPercorso dati;
    const bool con_byte =
        tarvo::controlla_percorso(danneggiato, dati) == tarvo::Presenza::File && dati.dimensione > 0;
    // The damaged file is read in its turn, as a copy reads it: no station
    // writes meanwhile.
    FileBlocchi turno;
    if (rc == SQLITE_OK && con_byte) {
      if (const int16_t st = turno.apri(danneggiato + ".lck", true); st != OK)
        stato = st;
      else if (const int16_t t = turno.blocca_in_coda(BYTE_TURNO, attesa_turno()); t != OK)
        stato = t == BLOCCATO ? OCCUPATO : t == SISTEMA ? DISCO : t;
    }
    if (rc == SQLITE_OK && con_byte && stato == OK) {
      {
        // Only read: whatever it holds stays as it is, kept aside.
        const ConnessioneFile da(danneggiato, Modo::Lettura);
        int rl = da.rc;
        const QStringList vecchi = rl == SQLITE_OK ? archivi_di(da, "main", &rl) : QStringList();
        bool precedente = false;
        if (rl == SQLITE_OK) rl = ordine_precedente(da.db, QStringLiteral("main"), precedente);
        esito.catalogo = rl == SQLITE_OK;
        if (esito.catalogo) {
          rc = verso.esegui("BEGIN IMMEDIATE");
          for (const QString& t : vecchi) {
            if (rc != SQLITE_OK) break;
            if (!esclusi.contains(t, Qt::CaseInsensitive) && nuovi.contains(t, Qt::CaseInsensitive)) continue;
            bool letto = false;
            rc = porta_archivio(da, verso, t, precedente && !tenere, !precedente && tenere, letto, trovate);
            if (rc != SQLITE_OK) break;
            (letto ? esito.portati : esito.non_letti) << t;
          }
          // An archive that did not read takes the rows of its reserve copy
          // carried whole, of the same form.
          for (const auto& [t, riserva] : riserve) {
            if (rc != SQLITE_OK) break;
            if (!esito.non_letti.contains(t) || !esito.portati.contains(riserva) || !nuovi.contains(t)) continue;
            int rf = SQLITE_OK;
            const QString forma = "SELECT lunghezza_chiave || ' ' || formato || ' ' || campi FROM main.\"_archivi\" "
                                  "WHERE tabella = ?1";
            const QStringList f1 = verso.testi(forma, t, &rf);
            const QStringList f2 = rf == SQLITE_OK ? verso.testi(forma, riserva, &rf) : QStringList();
            if (rf != SQLITE_OK) {
              rc = rf;
              break;
            }
            if (f1.size() != 1 || f1 != f2) continue;
            rc = verso.esegui("DELETE FROM main." + tra_virgolette(t));
            if (rc == SQLITE_OK)
              rc = verso.esegui("INSERT INTO main." + tra_virgolette(t) + " SELECT * FROM main." + tra_virgolette(riserva));
            if (rc == SQLITE_OK) esito.da_riserva << t;
          }
          if (rc == SQLITE_OK && tenere) {
            QStringList dal_backup = nuovi;
            for (const QString& t : esito.portati) dal_backup.removeAll(t);
            rc = gruppi_tenuti(verso, dal_backup, sostituti, danneggiato, tenute);
          }
          if (rc == SQLITE_OK) rc = verso.esegui("COMMIT");
          // Ignored: a rebuild that failed is removed whole below.
          if (rc != SQLITE_OK) (void)verso.esegui("ROLLBACK");
        }
      }
      turno.sblocca(BYTE_TURNO);
    }
    // Kept, with nothing carried: the backup's groups.
    if (rc == SQLITE_OK && stato == OK && tenere && !esito.catalogo)
      rc = gruppi_tenuti(verso, nuovi, sostituti, danneggiato, tenute);
    for (const QStringList* l : {&esito.portati, &esito.da_riserva})
      for (const QString& t : *l) esito.dal_backup.removeAll(t);
  }
  (void)tarvo::rimuovi_file(destinazione + ".lck");  // ammesso: a lock file holds no data, and is used again as it is
  if (stato == OK && rc != SQLITE_OK) stato = stato_sqlite(rc) == OK ? SISTEMA : stato_sqlite(rc);
  if (stato != OK) {
    esito = {};
    tenute.clear();
    (void)rimuovi_database(destinazione);  // ammesso: the failure is answered; a copy left is never taken for a done one
  }
  return stato;
}

}  // namespace

Status ricostruisci_database(const QString& danneggiato, const QString& sostituti, const QString& destinazione,
                             const QStringList& esclusi, Ricostruzione& esito,
                             const std::vector<std::pair<QString, QString>>& riserve,
                             std::vector<ChiaviUguali>* tenute) {
  // Of the current order where nothing would be made one; else kept in the
  // earlier order.
  std::vector<ChiaviUguali> gruppi;
  Status st = ricostruisci_in(danneggiato, sostituti, destinazione, esclusi, esito, riserve, false, gruppi);
  if (st == CHIAVI_UGUALI) st = ricostruisci_in(danneggiato, sostituti, destinazione, esclusi, esito, riserve, true, gruppi);
  if (st == OK && tenute) tenute->insert(tenute->end(), gruppi.begin(), gruppi.end());
  return st;
}

bool rimuovi_database(const QString& percorso, int* errore) {
  if (tarvo::rimuovi_file(percorso + "-journal", errore) == tarvo::EsitoRimozione::Fallito) return false;
  return tarvo::rimuovi_file(percorso, errore) != tarvo::EsitoRimozione::Fallito;
}

}  // namespace vmx
