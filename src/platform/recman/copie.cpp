#include "platform/recman/copie.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTextStream>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <utility>
#include <cstdlib>
#include <memory>

#include "platform/recman/blocchi.h"
#include "platform/recman/pulizia.h"
#include "platform/recman/vfs.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <io.h>
#endif

namespace vmx {
namespace {

int spostamento_interrotto = 0;

constexpr const char* ELENCO_SPOSTAMENTI = NOME_ELENCO_OPERAZIONI;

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

// Test hook: the name changes not made durable yet by a sync of their
// folders, and the file they are written to at the kill.
struct CambioNome {
  QString tipo, file, altro;
  QStringList cartelle;  // the folders still to sync
};
QString lista_taglio;
std::vector<CambioNome> cambi_pendenti;
QStringList file_sincronizzati;  // synced since they were last moved
int copie_tolte = 0;

QString cartella_del_file(const QString& file) { return QDir::cleanPath(QFileInfo(file).absolutePath()); }

void nota_cambio(const QString& tipo, const QString& file, const QString& altro = {}) {
  if (lista_taglio.isEmpty()) return;
  CambioNome c{tipo, QFileInfo(file).absoluteFilePath(), altro, {cartella_del_file(file)}};
  if (tipo == QLatin1String("sposta")) {
    c.altro = QFileInfo(altro).absoluteFilePath();
    if (!c.cartelle.contains(cartella_del_file(altro))) c.cartelle << cartella_del_file(altro);
  } else if (tipo == QLatin1String("contenuto")) {
    c.cartelle = QStringList{QString()};  // no folder's sync makes bytes durable
  }
  cambi_pendenti.push_back(c);
}

// QFile::remove, noted (with a hard link kept) when the hook is armed.
bool togli_file(const QString& file) {
#ifndef _WIN32
  if (!lista_taglio.isEmpty() && QFileInfo(file).isFile()) {
    const QString copia = QString("%1.%2").arg(lista_taglio).arg(++copie_tolte);
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(copia).constData()) == 0)
      nota_cambio(QStringLiteral("tolto"), file, copia);
  }
#endif
  return QFile::remove(file);
}

}  // namespace

void scrivi_cambi_non_durevoli() {
  if (lista_taglio.isEmpty()) return;
  QFile f(lista_taglio);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QTextStream out(&f);
  for (const CambioNome& c : cambi_pendenti) {
    out << c.tipo << '\t' << c.file << '\t' << c.altro;
    // A move: which of its two folders a sync made durable since.
    if (c.tipo == QLatin1String("sposta"))
      out << '\t' << int(!c.cartelle.contains(cartella_del_file(c.file))) << '\t'
          << int(!c.cartelle.contains(cartella_del_file(c.altro)));
    out << '\n';
  }
}

namespace {

// Test hook: the process dies (no clean-up) before its `n`-th file step.
int passo_terminale = 0;
int passi_contati = 0;

int passo_fermo = 0;
std::function<void()> al_passo_fermo;

void passo() {
  ++passi_contati;
  if (passo_fermo > 0 && passi_contati == passo_fermo && al_passo_fermo) std::exchange(al_passo_fermo, {})();
  if (passo_terminale > 0 && passi_contati == passo_terminale) {
    scrivi_cambi_non_durevoli();
#ifndef _WIN32
    ::kill(::getpid(), SIGKILL);
#endif
    std::abort();
  }
}

bool sincronizza_cartella(const QString& cartella) {
#ifndef _WIN32
  const int fd = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  if (ok && !lista_taglio.isEmpty()) {
    const QString c = QDir::cleanPath(QFileInfo(cartella).absoluteFilePath());
    for (CambioNome& m : cambi_pendenti)
      // A file to make is durable only when the sync comes after it is made.
      if (m.tipo != QLatin1String("nuovo") || QFileInfo::exists(m.file)) m.cartelle.removeAll(c);
    std::erase_if(cambi_pendenti, [](const CambioNome& m) { return m.cartelle.isEmpty(); });
    // Under a simulated power cut, the moment after each folder's sync is
    // a point the cut may come at too.
    passo();
  }
  return ok;
#else
  Q_UNUSED(cartella);
  return true;
#endif
}

// Makes the bytes of `file` durable.
bool sincronizza_file(const QString& file) {
#ifndef _WIN32
  const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
#else
  QFile f(file);
  const bool ok = f.open(QIODevice::ReadWrite) && _commit(f.handle()) == 0;
#endif
  if (ok && !lista_taglio.isEmpty()) file_sincronizzati << QFileInfo(file).absoluteFilePath();
  return ok;
}

// Test hook: the moves that fail, counted from the hook's setting.
int spostamento_fallito = 0;
int spostamenti_falliti = 0;
int spostamenti_contati = 0;

// One move of an operation: the file synced, renamed, then the folder it
// went into synced before the one it left, so that at any cut it stands in
// one of the two. False when it did not move.
bool muovi(const QString& da, const QString& a) {
  if (spostamento_fallito > 0 && ++spostamenti_contati >= spostamento_fallito) {
    if (spostamenti_contati + 1 >= spostamento_fallito + spostamenti_falliti) spostamento_fallito = 0;
    return false;
  }
  if (!sincronizza_file(da) || !QFile::rename(da, a)) return false;
  nota_cambio(QStringLiteral("sposta"), da, a);
  if (!lista_taglio.isEmpty() && !file_sincronizzati.removeAll(QFileInfo(da).absoluteFilePath()))
    nota_cambio(QStringLiteral("contenuto"), a);
  const QString verso = cartella_del_file(a), via = cartella_del_file(da);
  sincronizza_cartella(verso);
  if (via != verso) sincronizza_cartella(via);
  return true;
}

// Whether `a` and `b` are two names of one file: a move that a power cut
// made durable in the folder it went into and not in the one it left.
bool stesso_file(const QString& a, const QString& b) {
#ifndef _WIN32
  struct stat sa {}, sb {};
  return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#else
  Q_UNUSED(a);
  Q_UNUSED(b);
  return false;
#endif
}

bool e_giornale(const QString& file) { return file.endsWith(QLatin1String("-journal")); }
bool e_database(const QString& file) { return file.endsWith(QLatin1String(".db"), Qt::CaseInsensitive); }

}  // namespace

// One move of an operation: `da` renamed to `a`.
struct Spostamento {
  QString da, a;
};

// What an operation on whole files will do, as its list holds it: the
// moves in their order, the files it makes, the folder its files moved
// aside go to, and, when a registration decides it, the database that
// registration commits in and the mark it writes there. Paths are whole.
struct Piano {
  std::vector<Spostamento> mosse;
  QStringList nuovi;
  QString lavoro, decisore, segno;
};

namespace {

// The folders a plan moves files out of or into, or makes files in.
QStringList cartelle_del_piano(const Piano& p, const QString& cartella_dati) {
  QStringList out{QDir::cleanPath(cartella_dati)};
  auto aggiungi = [&](const QString& file) {
    const QString c = QFileInfo(file).absolutePath();
    if (!out.contains(c)) out << c;
  };
  for (const Spostamento& m : p.mosse) {
    aggiungi(m.da);
    aggiungi(m.a);
  }
  for (const QString& f : p.nuovi) aggiungi(f);
  return out;
}

void sincronizza_cartelle(const QStringList& cartelle) {
  for (const QString& c : cartelle) sincronizza_cartella(c);
}

// The list names every file relative to the folder it lies in: each station
// may reach the data folder by a path (a mount point, a drive letter) of
// its own.
bool scrivi_piano(const QString& lista, const Piano& p) {
  const QDir base(QFileInfo(lista).absolutePath());
  QSaveFile f(lista);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QTextStream out(&f);
  if (!p.lavoro.isEmpty()) out << "lavoro\t" << base.relativeFilePath(p.lavoro) << '\n';
  if (!p.decisore.isEmpty()) out << "esito\t" << base.relativeFilePath(p.decisore) << '\t' << p.segno << '\n';
  for (const QString& n : p.nuovi) out << "nuovo\t" << base.relativeFilePath(n) << '\n';
  for (const Spostamento& m : p.mosse)
    out << "sposta\t" << base.relativeFilePath(m.da) << '\t' << base.relativeFilePath(m.a) << '\n';
  out.flush();
  return f.commit();
}

// The folder that holds every file of `file` (whole paths), or an empty
// text when only the root does.
QString cartella_comune(const QStringList& file) {
  QString c = cartella_del_file(file.first());
  for (const QString& f : file) {
    const QString d = cartella_del_file(f);
    while (d != c && !d.startsWith(c + '/')) {
      const QString su = QFileInfo(c).absolutePath();
      if (su == c) return {};
      c = su;
    }
  }
  return c;
}

// False when the list does not read (it is then left where it is). Its
// paths come back whole, against the folder the list lies in. A list written
// by an older version names them in full: when the folder they share is not
// there any more (the data folder is reached by another path now), they are
// taken to the folder the list lies in.
bool leggi_piano(const QString& lista, Piano& p) {
  QFile f(lista);
  if (!f.open(QIODevice::ReadOnly)) return false;
  while (!f.atEnd()) {
    QString riga = QString::fromUtf8(f.readLine());
    if (riga.endsWith('\n')) riga.chop(1);
    const QStringList c = riga.split('\t');
    if (c.size() == 3 && c[0] == QLatin1String("sposta")) p.mosse.push_back({c[1], c[2]});
    else if (c.size() == 2 && c[0] == QLatin1String("nuovo")) p.nuovi << c[1];
    else if (c.size() == 2 && c[0] == QLatin1String("lavoro")) p.lavoro = c[1];
    else if (c.size() == 3 && c[0] == QLatin1String("esito")) {
      p.decisore = c[1];
      p.segno = c[2];
    } else if (c.size() == 2) {
      p.mosse.push_back({c[0], c[1]});  // a list written before the tags
    }
  }
  if (f.error() != QFile::NoError) return false;
  const QString base = QFileInfo(lista).absolutePath();
  std::vector<QString*> percorsi{&p.lavoro, &p.decisore};
  for (QString& n : p.nuovi) percorsi.push_back(&n);
  for (Spostamento& m : p.mosse) {
    percorsi.push_back(&m.da);
    percorsi.push_back(&m.a);
  }
  QStringList interi;
  for (const QString* x : percorsi)
    if (!x->isEmpty() && !QDir::isRelativePath(*x)) interi << QDir::cleanPath(*x);
  QString vecchia = interi.isEmpty() ? QString() : cartella_comune(interi);
  if (!vecchia.isEmpty() && QFileInfo(vecchia).isDir()) vecchia.clear();  // still there: as written
  for (QString* x : percorsi) {
    if (x->isEmpty()) continue;
    if (QDir::isRelativePath(*x)) {
      *x = QDir::cleanPath(base + '/' + *x);
    } else {
      *x = QDir::cleanPath(*x);
      if (!vecchia.isEmpty() && x->startsWith(vecchia + '/')) *x = base + x->mid(vecchia.size());
    }
  }
  return true;
}

enum class Esito { Fatto, NonFatto, Ignoto };

// Whether the registration of `p` committed: its mark is in its database.
// A database that is not there holds no mark; one that does not read leaves
// the question open. The file is opened as a station opens it, so a commit
// cut short in it is played back or rolled back first.
Esito esito_registrato(const Piano& p) {
  if (!QFileInfo(p.decisore).isFile()) return Esito::NonFatto;
  imposta_cartella_vfs(QFileInfo(p.decisore).absolutePath());
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(nome_per_sqlite(p.decisore).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, vfs_tarvo());
  Esito esito = Esito::Ignoto;
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, attesa_turno());
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &st,
                            nullptr);
    bool tabella = false;
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(st, 1, TABELLA_ESITI, -1, SQLITE_STATIC);
      rc = sqlite3_step(st);
      tabella = rc == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
    }
    sqlite3_finalize(st);
    st = nullptr;
    if (rc == SQLITE_ROW && !tabella) {
      esito = Esito::NonFatto;
    } else if (rc == SQLITE_ROW) {
      rc = sqlite3_prepare_v2(db, QString("SELECT 1 FROM \"%1\" WHERE segno = ?1").arg(TABELLA_ESITI).toUtf8().constData(),
                              -1, &st, nullptr);
      if (rc == SQLITE_OK) {
        const QByteArray s = p.segno.toUtf8();
        sqlite3_bind_text(st, 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) esito = Esito::Fatto;
        else if (rc == SQLITE_DONE) esito = Esito::NonFatto;
      }
      sqlite3_finalize(st);
    }
  }
  sqlite3_close_v2(db);
  return esito;
}

// Takes exclusively the presence byte of every database of the plan that is
// there, outside its working folder, into `presenze`; false when a station
// has one open.
bool libere(const Piano& p, std::vector<std::unique_ptr<FileBlocchi>>& presenze) {
  QStringList file = p.nuovi;
  for (const Spostamento& m : p.mosse) file << m.da << m.a;
  file.removeDuplicates();
  for (const QString& f : file) {
    if (!e_database(f) || !QFileInfo(f).isFile() || (!p.lavoro.isEmpty() && f.startsWith(p.lavoro + '/')))
      continue;
    auto b = std::make_unique<FileBlocchi>();
    if (b->apri(f + ".lck") != OK || b->blocca(BYTE_PRESENZA) != OK) return false;
    presenze.push_back(std::move(b));
  }
  return true;
}

// Whether a move of the plan after the `i`-th (`dopo`) or before it puts a
// file at `file`.
bool messo_da_altra(const Piano& p, size_t i, const QString& file, bool dopo) {
  for (size_t j = 0; j < p.mosse.size(); ++j)
    if ((dopo ? j > i : j < i) && p.mosse[j].a == file) return true;
  return false;
}
bool tolto_da_altra(const Piano& p, size_t i, const QString& file, bool dopo) {
  for (size_t j = 0; j < p.mosse.size(); ++j)
    if ((dopo ? j > i : j < i) && p.mosse[j].da == file) return true;
  return false;
}

// Whether every file of the plan stands where the way chosen puts it: none
// is left where a move should have taken it from (that move failed), and,
// undone, no file made is left. A file in neither place is past helping
// and does not hold the list.
bool al_posto(const Piano& p, bool fatto) {
  for (size_t i = 0; i < p.mosse.size(); ++i) {
    const Spostamento& m = p.mosse[i];
    if (fatto) {
      if (!QFileInfo::exists(m.da) || messo_da_altra(p, i, m.da, true)) continue;
      // The journal of a database the operation put in place is that file's.
      if (e_giornale(m.da) && messo_da_altra(p, i, m.da.chopped(8), true)) continue;
      return false;
    }
    if (QFileInfo::exists(m.a) && !tolto_da_altra(p, i, m.a, false)) return false;
  }
  if (!fatto)
    for (const QString& n : p.nuovi)
      if (QFileInfo::exists(n)) return false;
  return true;
}

// Lists this process leaves behind: the work folders they name (kept for
// them), and the call that tells the user.
QStringList cartelle_trattenute;
std::function<void()> avviso_sospesa;

// Ends the plan of the list `lista` one way or the other: done (every move
// not made is made, in order, then the files moved aside removed) or undone
// (every move made put back, from the last, each database with its journal,
// and the files it made removed), then the folders synced and, once every
// file stands where that way puts it, the list removed. A move that fails
// stops it there: the list stays for the next try. The way is the
// registration's when one decides, else `fatto`. When the registration's
// outcome cannot be read, the station that ran it (`nostra`) goes by
// `fatto`, what its commit answered; for a list left by another, nothing is
// touched and the result is false, as it is while a station has one of its
// databases open. True when the list went.
bool concludi(const QString& lista, const Piano& p, const QString& cartella_dati, bool fatto, bool nostra) {
  // Another station's: none of its databases may be open anywhere (a
  // station running meanwhile), or a move would pull a file from under it.
  std::vector<std::unique_ptr<FileBlocchi>> presenze;
  if (!nostra && !libere(p, presenze)) return false;
  if (!p.decisore.isEmpty()) {
    const Esito e = esito_registrato(p);
    if (e == Esito::Ignoto && !nostra) return false;
    if (e != Esito::Ignoto) fatto = e == Esito::Fatto;
  }
  const std::vector<Spostamento>& mosse = p.mosse;
  bool ok = true;
  if (fatto) {
    for (size_t i = 0; ok && i < mosse.size(); ++i) {
      const Spostamento& m = mosse[i];
      if (!QFileInfo::exists(m.da)) continue;  // made
      if (QFileInfo::exists(m.a)) {
        // Made, and the old name came back with a cut: it goes.
        if (stesso_file(m.da, m.a)) ok = togli_file(m.da) && sincronizza_cartella(cartella_del_file(m.da));
        continue;
      }
      ok = muovi(m.da, m.a);
    }
  } else {
    for (size_t i = mosse.size(); ok && i-- > 0;) {
      const Spostamento& m = mosse[i];
      if (!QFileInfo::exists(m.a)) continue;  // not made, or back already
      // With the later moves put back, a file where this one came from is
      // its own: the move was not made (or a cut left it two names).
      if (QFileInfo::exists(m.da)) {
        if (stesso_file(m.da, m.a)) ok = togli_file(m.a) && sincronizza_cartella(cartella_del_file(m.a));
        continue;
      }
      // A database goes back with its journal (one made since it moved in:
      // it must not stay beside the file that comes back), unless a later
      // move of the plan takes that journal.
      const QString giornale = m.a + "-journal";
      if (e_database(m.a) && QFileInfo::exists(giornale) && !tolto_da_altra(p, i, giornale, true)) {
        if (QFileInfo::exists(m.da + "-journal")) ok = togli_file(m.da + "-journal");
        ok = ok && muovi(giornale, m.da + "-journal");
      }
      ok = ok && muovi(m.a, m.da);
    }
    for (const QString& n : p.nuovi) {
      if (!ok) break;
      // A journal never outlives its file.
      QFile::remove(n + "-journal");
      togli_file(n);
      QFile::remove(n + ".lck");
    }
  }
  sincronizza_cartelle(cartelle_del_piano(p, cartella_dati));
  if (!ok || !al_posto(p, fatto)) {
    if (nostra) {
      if (!p.lavoro.isEmpty()) cartelle_trattenute << p.lavoro;
      if (avviso_sospesa) avviso_sospesa();
    }
    return false;
  }
  passo();
  togli_file(lista);
  sincronizza_cartella(cartella_del_file(lista));
  if (fatto && !p.lavoro.isEmpty())
    for (const Spostamento& m : mosse)
      if (m.a.startsWith(p.lavoro + '/') && QFileInfo::exists(m.a)) {
        passo();
        togli_file(m.a);
      }
  return true;
}

}  // namespace

void fallisci_spostamento(int n, int volte) {
  spostamento_fallito = n;
  spostamenti_falliti = std::max(1, volte);
  spostamenti_contati = 0;
}
void interrompi_spostamento(int n) { spostamento_interrotto = n; }
void avviso_operazione_sospesa(std::function<void()> avviso) { avviso_sospesa = std::move(avviso); }

Status copia_database(const QString& origine, const QString& destinazione, const QStringList& tabelle,
                      const QStringList& escluse) {
  if (!QFileInfo(origine).isFile()) return SISTEMA;
  if (QFileInfo::exists(destinazione)) return SISTEMA;
  // The database's turn: no station writes while the copy reads.
  FileBlocchi turno;
  if (turno.apri(origine + ".lck", true) != OK) return SISTEMA;
  if (const int16_t t = turno.blocca_in_coda(BYTE_TURNO, attesa_turno()); t != OK)
    return t == BLOCCATO ? OCCUPATO : SISTEMA;
  Status esito = OK;
  {
    ConnessioneFile da(origine, false);
    ConnessioneFile verso(destinazione, true);
    if (!da.aperta() || !verso.aperta()) {
      esito = SISTEMA;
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
  if (esito != OK) {
    QFile::remove(destinazione);
    QFile::remove(destinazione + "-journal");
  }
  QFile::remove(destinazione + ".lck");
  return esito;
}

Status verifica_database(const QString& percorso, QString* problema) {
  auto rifiuta = [&](const QString& p) {
    if (problema) *problema = p;
    return DISCO;
  };
  if (!QFileInfo(percorso).isFile()) return rifiuta(QStringLiteral("file mancante"));
  QFile f(percorso);
  if (!f.open(QIODevice::ReadOnly) || !f.read(16).startsWith("SQLite format 3"))
    return rifiuta(QStringLiteral("non è un archivio"));
  f.close();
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

Status unisci_database(const QString& origine, const QString& sostituti, const QString& destinazione,
                       const QStringList& esclusi) {
  if (origine.isEmpty() || sostituisce_tutto(origine, sostituti, esclusi)) {
    if (!QFile::copy(sostituti, destinazione)) return SISTEMA;
    return OK;
  }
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
  QFile::remove(destinazione + ".lck");
  QFile::remove(sostituti + ".lck");
  if (rc != SQLITE_OK) {
    QFile::remove(destinazione);
    QFile::remove(destinazione + "-journal");
    return stato_sqlite(rc == SQLITE_MISMATCH ? SQLITE_ERROR : rc);
  }
  return OK;
}

namespace {

// The lists of this process's own operations under way, each with the
// bytes it was written with: its station keeps working on the folder.
std::vector<std::pair<QString, QByteArray>> elenchi_nostri;

QByteArray contenuto_di(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool elenco_nostro(const QString& lista) {
  const QString l = QFileInfo(lista).absoluteFilePath();
  for (const auto& [nome, byte] : elenchi_nostri)
    if (nome == l) return contenuto_di(lista) == byte;
  return false;
}

void lascia_elenco(const QString& lista) {
  const QString l = QFileInfo(lista).absoluteFilePath();
  std::erase_if(elenchi_nostri, [&](const auto& e) { return e.first == l; });
}

std::function<void()> hook_blocco_elenco;

enum class Pendente { Nessuna, Conclusa, Resta };

// One try at the list of `cartella_dati` left by another station: its lock
// taken within `limite_ms`, then the list ended.
Pendente prova_a_concludere(const QString& cartella_dati, int limite_ms) {
  const QString lista = QDir(cartella_dati).filePath(ELENCO_SPOSTAMENTI);
  if (!QFileInfo::exists(lista)) return Pendente::Nessuna;
  FileBlocchi in_corso;
  if (in_corso.apri(lista + ".lck", true) != OK || in_corso.blocca_in_coda(0, std::max(0, limite_ms)) != OK)
    return Pendente::Resta;
  if (hook_blocco_elenco) std::exchange(hook_blocco_elenco, {})();
  if (!QFileInfo::exists(lista)) return Pendente::Nessuna;  // ended meanwhile
  Piano p;
  return leggi_piano(lista, p) && concludi(lista, p, cartella_dati, false, false) ? Pendente::Conclusa
                                                                                  : Pendente::Resta;
}

}  // namespace

struct SostituzioneInDueTempi::Stato {
  std::vector<Sostituzione> elenco;
  QString cartella_dati, cartella_lavoro, lista;
  std::vector<std::unique_ptr<FileBlocchi>> presenze;
  FileBlocchi in_corso;
  Piano piano;
  QStringList da_fare;  // the files the operation will make
  bool scritta = false;  // the list is on disk and not ended yet
  bool pronta = false;   // every move made
  // Ends the list one way; the list is no more this process's to keep
  // working on once it went.
  bool concludi_elenco(bool fatto) {
    scritta = false;
    const bool finito = concludi(lista, piano, cartella_dati, fatto, true);
    if (finito) lascia_elenco(lista);
    return finito;
  }
};

SostituzioneInDueTempi::SostituzioneInDueTempi(std::vector<Sostituzione> elenco, QString cartella_dati,
                                               QString cartella_lavoro)
    : s_(std::make_unique<Stato>()) {
  s_->elenco = std::move(elenco);
  s_->cartella_dati = std::move(cartella_dati);
  s_->cartella_lavoro = std::move(cartella_lavoro);
  s_->lista = QDir(s_->cartella_dati).absoluteFilePath(ELENCO_SPOSTAMENTI);
}

SostituzioneInDueTempi::~SostituzioneInDueTempi() {
  if (s_->scritta) s_->concludi_elenco(false);
}

void SostituzioneInDueTempi::file_nuovi(const QStringList& file) { s_->da_fare = file; }

void SostituzioneInDueTempi::decisa_da(const QString& database) {
  s_->piano.decisore = QFileInfo(database).absoluteFilePath();
  auto* g = QRandomGenerator::system();
  s_->piano.segno = QString("%1%2").arg(g->generate64(), 16, 16, QChar('0')).arg(g->generate64(), 16, 16, QChar('0'));
}

Status SostituzioneInDueTempi::segna(Handle h) {
  if (s_->piano.segno.isEmpty()) return SISTEMA;
  // The names of the files made are on disk before the commit that keeps
  // them: a power cut must not leave a company named with no files.
  sincronizza_cartelle(cartelle_del_piano(s_->piano, s_->cartella_dati));
  return segna_esito(h, s_->piano.segno);
}

Status SostituzioneInDueTempi::prepara() {
  Stato& st = *s_;
  // Held while the list lives, so a station starting meanwhile does not take
  // it for the list of an operation cut short. A list there now is one: its
  // station is gone, and it is ended before this one begins.
  if (st.in_corso.apri(st.lista + ".lck", true) != OK || st.in_corso.blocca_in_coda(0, attesa_turno()) != OK)
    return OCCUPATO;
  if (QFileInfo::exists(st.lista)) {
    Piano vecchio;
    if (!leggi_piano(st.lista, vecchio) || !concludi(st.lista, vecchio, st.cartella_dati, false, false)) return SISTEMA;
  }
  // Another station there: nothing moves.
  for (const Sostituzione& s : st.elenco) {
    if (!e_database(s.destinazione)) continue;
    auto p = std::make_unique<FileBlocchi>();
    if (p->apri(s.destinazione + ".lck", true) != OK) return SISTEMA;
    if (p->blocca(BYTE_PRESENZA) != OK) return IN_USO;
    st.presenze.push_back(std::move(p));
  }
  // The moves, in order: each live file (and a database's journal) aside,
  // then the new file (and its journal) in.
  Piano& piano = st.piano;
  piano.lavoro = st.cartella_lavoro.isEmpty() ? QString() : QFileInfo(st.cartella_lavoro).absoluteFilePath();
  auto intero = [](const QString& f) { return QDir::cleanPath(QFileInfo(f).absoluteFilePath()); };
  int n = 0;
  for (const Sostituzione& s : st.elenco) {
    const QString destinazione = intero(s.destinazione);
    const QString accanto =
        QDir(piano.lavoro).filePath(QString("vecchio%1-").arg(++n) + QFileInfo(s.destinazione).fileName());
    if (QFileInfo::exists(destinazione)) piano.mosse.push_back({destinazione, accanto});
    if (QFileInfo::exists(destinazione + "-journal"))
      piano.mosse.push_back({destinazione + "-journal", accanto + "-journal"});
    if (s.nuovo.isEmpty()) continue;
    piano.mosse.push_back({intero(s.nuovo), destinazione});
    if (QFileInfo::exists(s.nuovo + "-journal"))
      piano.mosse.push_back({intero(s.nuovo) + "-journal", destinazione + "-journal"});
  }
  // Only a file not there yet is the operation's to remove again.
  for (const QString& f : st.da_fare)
    if (!QFileInfo::exists(f)) piano.nuovi << intero(f);
  passo();
  if (!scrivi_piano(st.lista, piano)) return SISTEMA;
  lascia_elenco(st.lista);
  elenchi_nostri.emplace_back(st.lista, contenuto_di(st.lista));
  nota_cambio(QStringLiteral("nuovo"), st.lista);
  for (const QString& f : piano.nuovi) nota_cambio(QStringLiteral("nuovo"), f);
  sincronizza_cartella(cartella_del_file(st.lista));
  st.scritta = true;
  for (size_t fatte = 0; fatte < piano.mosse.size(); ++fatte) {
    if (spostamento_interrotto > 0 && int(fatte) + 1 == spostamento_interrotto) {
      spostamento_interrotto = 0;
      st.scritta = false;
      lascia_elenco(st.lista);
      return SISTEMA;  // as a crash leaves it
    }
    passo();
    if (!muovi(piano.mosse[fatte].da, piano.mosse[fatte].a)) return SISTEMA;  // the destructor puts back the moves made
  }
  sincronizza_cartelle(cartelle_del_piano(piano, st.cartella_dati));
  st.pronta = true;
  return OK;
}

bool SostituzioneInDueTempi::conferma() {
  Stato& st = *s_;
  if (!st.pronta) return false;
  st.pronta = false;
  passo();  // the registration committed, nothing ended yet
  return st.concludi_elenco(true);
}

Status sostituisci_insieme(const std::vector<Sostituzione>& elenco, const QString& cartella_dati,
                           const QString& cartella_lavoro) {
  SostituzioneInDueTempi s(elenco, cartella_dati, cartella_lavoro);
  const Status esito = s.prepara();
  if (esito == OK) s.conferma();
  return esito;
}

bool attendi_operazioni_concluse(const QString& cartella_dati) {
  const QString lista = QDir(cartella_dati).filePath(ELENCO_SPOSTAMENTI);
  QDeadlineTimer scadenza(attesa_turno());
  for (;;) {
    if (elenco_nostro(lista)) return true;
    if (prova_a_concludere(cartella_dati, int(scadenza.remainingTime())) != Pendente::Resta) return true;
    if (scadenza.hasExpired()) return false;
    QThread::msleep(quint64(std::min<qint64>(100, scadenza.remainingTime())));
  }
}

bool annulla_sostituzioni_interrotte(const QString& cartella_dati) {
  return prova_a_concludere(cartella_dati, 0) == Pendente::Conclusa;
}

namespace {
// The lock file inside a work folder, held by its operation.
constexpr char NOME_BLOCCO_LAVORO[] = ".in-uso-tarvo";
// The byte of the presence file held by the station that cleans the work
// folders (byte 0 is the stations' presence).
constexpr uint64_t BYTE_PULIZIA = 1;
}  // namespace

struct CartellaLavoro::Stato {
  QTemporaryDir cartella;
  FileBlocchi blocco;  // closed before the folder goes
  bool valida = false;
  explicit Stato(const QString& modello) : cartella(modello) {}
};

CartellaLavoro::CartellaLavoro(const QString& modello) : s_(std::make_unique<Stato>(modello)) {
  s_->valida = s_->cartella.isValid() &&
               s_->blocco.apri(QDir(s_->cartella.path()).filePath(QLatin1String(NOME_BLOCCO_LAVORO))) == OK &&
               s_->blocco.blocca(0) == OK;
}

CartellaLavoro::~CartellaLavoro() {
  if (!s_->cartella.isValid()) return;
  const QString c = QDir::cleanPath(QFileInfo(s_->cartella.path()).absoluteFilePath());
  for (const QString& t : cartelle_trattenute)
    if (t == c || t.startsWith(c + '/')) s_->cartella.setAutoRemove(false);
}

bool CartellaLavoro::valida() const { return s_->valida; }
QString CartellaLavoro::percorso() const { return s_->cartella.path(); }

bool rimuovi_cartelle_di_lavoro(const QString& cartella_dati, const QStringList& modelli) {
  const QDir dir(cartella_dati);
  const QStringList avanzi = dir.entryList(modelli, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  if (avanzi.isEmpty()) return false;
  // Not while a list waits: the folders it names hold its files.
  if (QFileInfo::exists(dir.filePath(ELENCO_SPOSTAMENTI))) return false;
  // One station cleans at a time (byte 1 of the presence file): two removing
  // the same folder at once would each leave what the other took first.
  FileBlocchi pulizia;
  if (pulizia.apri(dir.filePath(QLatin1String(NOME_PRESENZA))) != OK || pulizia.blocca(BYTE_PULIZIA) != OK)
    return false;
  bool tolte = false;
  for (const QString& nome : avanzi) {
    const QString cartella = dir.filePath(nome);
    const QString blocco = QDir(cartella).filePath(QLatin1String(NOME_BLOCCO_LAVORO));
    FileBlocchi suo, presenza;
    if (QFileInfo::exists(blocco)) {
      if (suo.apri(blocco) != OK || suo.blocca(0) != OK) continue;  // its operation runs
    } else if (presenza.apri(dir.filePath(QLatin1String(NOME_PRESENZA))) != OK || presenza.blocca(0) != OK) {
      // Made by an older version, or being made: only with no station connected.
      continue;
    }
    tolte = QDir(cartella).removeRecursively() || tolte;
  }
  if (tolte) sincronizza_cartella(cartella_dati);
  return tolte;
}

void al_blocco_elenco(std::function<void()> f) { hook_blocco_elenco = std::move(f); }

void simula_taglio(const QString& lista) {
  lista_taglio = lista;
  cambi_pendenti.clear();
  file_sincronizzati.clear();
  copie_tolte = 0;
}

void termina_al_passo(int n) {
  passo_terminale = n;
  passi_contati = 0;
}

void ferma_al_passo(int n, std::function<void()> f) {
  passo_fermo = n;
  al_passo_fermo = std::move(f);
  passi_contati = 0;
}

}  // namespace vmx
