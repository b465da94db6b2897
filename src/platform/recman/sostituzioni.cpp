#include "platform/recman/sostituzioni.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include "platform/base/file_aperto.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_recman.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/blocchi.h"
#include "platform/recman/postazioni.h"
#include "platform/recman/pulizia.h"
#include "platform/recman/vfs.h"

#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#else
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX  // std::min and std::max, not the system's macros
#endif
#include <windows.h>
#endif

namespace vmx {
namespace {

int spostamento_interrotto = 0;

constexpr const char* ELENCO_SPOSTAMENTI = NOME_ELENCO_OPERAZIONI;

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

// A removal, noted (with a hard link kept) when the hook is armed.
tarvo::EsitoRimozione togli(const QString& file) {
#ifndef _WIN32
  if (!lista_taglio.isEmpty() && tarvo::controlla_voce(file) == tarvo::Presenza::File) {
    const QString copia = QString("%1.%2").arg(lista_taglio).arg(++copie_tolte);
    if (tarvo::collega_file(file, copia)) nota_cambio(QStringLiteral("tolto"), file, copia);
  }
#endif
  return tarvo::rimuovi_file(file);
}
// True when the file is gone (removed, or not there); false when it is, or
// may be, still there.
bool togli_file(const QString& file) { return togli(file) != tarvo::EsitoRimozione::Fallito; }

// The probes: a file made in a folder and removed again, to see whether
// the folder can be written and where else it shows.
constexpr char PREFISSO_SONDA[] = ".sonda-tarvo-";
constexpr int TENTATIVI_SONDA = 3;  // fresh names tried in one folder

// Test hooks: probes that cannot be made, and the call at each probe made.
int sonde_fallite = 0;
tarvo::GuastoScrittura guasto_sonde_fallite = tarvo::GuastoScrittura::Altro;
QString cartella_sonde_fallite;
std::function<void(const QString&)> hook_sonda;

// One probe made in the folder `in` under a fresh name (never over a file
// that is there): `file` is its path. Nessuno when made, else why not.
tarvo::GuastoScrittura crea_sonda(const QString& in, QString& file) {
  auto* g = QRandomGenerator::system();
  file = QDir(in).filePath(QLatin1String(PREFISSO_SONDA) + QString("%1").arg(g->generate64(), 16, 16, QChar('0')));
  if (sonde_fallite > 0 && (cartella_sonde_fallite.isEmpty() ||
                            QDir::cleanPath(QFileInfo(in).absoluteFilePath()) == cartella_sonde_fallite)) {
    --sonde_fallite;
    return guasto_sonde_fallite;
  }
  tarvo::FileAperto f;
  int errore = 0;
  if (f.apri(file, tarvo::ModoApertura::CreaNuovo, &errore) != tarvo::EsitoAperturaFile::Aperto)
    return tarvo::guasto_di_errore(errore);
  if (!f.chiudi(&errore)) return tarvo::guasto_di_errore(errore);
  return tarvo::GuastoScrittura::Nessuno;
}

// What one probe made in a folder told.
struct Sonda {
  tarvo::GuastoScrittura guasto = tarvo::GuastoScrittura::Nessuno;  // Nessuno: it was made
  bool vista = false;                                                // it showed in the other folder
};

// A probe made in the folder `in`, looked for in the folder `altrove` (when
// given) while it is there, then removed (a removal that fails leaves it to
// a later start). A probe that cannot be made, or that is gone from `in`
// before it was removed (what was seen of it tells nothing), is tried again
// under a fresh name, up to TENTATIVI_SONDA names.
Sonda prova_sonda(const QString& in, const QString& altrove = {}) {
  Sonda out;
  for (int i = 0; i < TENTATIVI_SONDA; ++i) {
    QString file;
    out.guasto = crea_sonda(in, file);
    if (out.guasto != tarvo::GuastoScrittura::Nessuno) continue;
    if (altrove.isEmpty()) {
      (void)tarvo::rimuovi_file(file);  // ammesso: a probe that stays goes once it is old
      return out;
    }
    if (hook_sonda) hook_sonda(file);
    // A check that fails tells nothing, as a probe gone does: never "not
    // seen there".
    const tarvo::Presenza vista = tarvo::controlla_percorso(QDir(altrove).filePath(QFileInfo(file).fileName()));
    const tarvo::Presenza rimasta = tarvo::controlla_percorso(file);
    out.vista = vista != tarvo::Presenza::Assente;
    (void)tarvo::rimuovi_file(file);  // ammesso: a probe that stays goes once it is old
    if (rimasta != tarvo::Presenza::Assente && rimasta != tarvo::Presenza::Fallito &&
        vista != tarvo::Presenza::Fallito)
      return out;
    out.guasto = tarvo::GuastoScrittura::Altro;
    out.vista = false;
  }
  return out;
}

// Whether the folder `in` can be written: a probe can be made there.
bool con_sonda(const QString& in) { return prova_sonda(in).guasto == tarvo::GuastoScrittura::Nessuno; }

// The probes in `cartella` left older than ETA_SONDA_LASCIATA_S (no station
// still compares with them). A folder that cannot be listed, or a probe
// whose age cannot be read, gives none of them: what stays goes later.
QStringList sonde_vecchie(const QString& cartella) {
  static const QRegularExpression nome(QStringLiteral("^\\.sonda-tarvo-[0-9a-f]{16}$"));
  const QDateTime limite = QDateTime::currentDateTimeUtc().addSecs(-ETA_SONDA_LASCIATA_S);
  QStringList nomi, out;
  if (!tarvo::elenca_cartella(cartella, nomi, {QLatin1String(PREFISSO_SONDA) + '*'}, tarvo::VociCartella::File))
    return out;
  const QDir dir(cartella);
  for (const QString& n : nomi) {
    if (!nome.match(n).hasMatch()) continue;
    tarvo::DatiPercorso dati;
    if (tarvo::controlla_percorso(dir.filePath(n), dati) == tarvo::Presenza::File && dati.modificato.isValid() &&
        dati.modificato < limite)
      out << QDir::cleanPath(dir.absoluteFilePath(n));
  }
  return out;
}

}  // namespace

void scrivi_cambi_non_durevoli() {
  if (lista_taglio.isEmpty()) return;
  QString testo;
  for (const CambioNome& c : cambi_pendenti) {
    testo += c.tipo + '\t' + c.file + '\t' + c.altro;
    // A move: which of its two folders a sync made durable since.
    if (c.tipo == QLatin1String("sposta"))
      testo += QStringLiteral("\t%1\t%2")
                   .arg(int(!c.cartelle.contains(cartella_del_file(c.file))))
                   .arg(int(!c.cartelle.contains(cartella_del_file(c.altro))));
    testo += '\n';
  }
  // A test hook's list, written just before the process is killed.
  tarvo::FileAperto f;
  if (f.apri(lista_taglio, tarvo::ModoApertura::Sostituisci) != tarvo::EsitoAperturaFile::Aperto) return;
  (void)f.scrivi(testo.toUtf8());  // ammesso: a test hook's own list, read back by the test
  (void)f.chiudi();                // ammesso: as above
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

[[nodiscard]] bool sincronizza_cartella(const QString& cartella) {
  const bool ok = tarvo::sincronizza_cartella_su_disco(cartella);
#ifndef _WIN32
  if (ok && !lista_taglio.isEmpty()) {
    const QString c = QDir::cleanPath(QFileInfo(cartella).absoluteFilePath());
    for (CambioNome& m : cambi_pendenti)
      // A file to make is durable only when the sync comes after it is made.
      if (m.tipo != QLatin1String("nuovo") || tarvo::controlla_voce(m.file) != tarvo::Presenza::Assente)
        m.cartelle.removeAll(c);
    std::erase_if(cambi_pendenti, [](const CambioNome& m) { return m.cartelle.isEmpty(); });
    // Under a simulated power cut, the moment after each folder's sync is
    // a point the cut may come at too.
    passo();
  }
#endif
  return ok;
}

}  // namespace

bool sincronizza_file(const QString& file) {
  const bool ok = tarvo::sincronizza_file_su_disco(file);
  if (ok && !lista_taglio.isEmpty()) file_sincronizzati << QFileInfo(file).absoluteFilePath();
  return ok;
}

namespace {

// Test hook: the moves that fail, counted from the hook's setting.
int spostamento_fallito = 0;
int spostamenti_falliti = 0;
int spostamenti_contati = 0;

// Test hook: a folder that stands for another disk.
QString cartella_altro_disco;

bool dentro(const QString& file, const QString& cartella) {
  return QDir::cleanPath(QFileInfo(file).absoluteFilePath()).startsWith(cartella + '/');
}

// `da` renamed to `a` by the system's own rename, which never copies: a
// rename across disks fails (Qt's rename would fall back to a copy and a
// removal, the copy never synced), and so does one onto a name that holds
// a file.
bool rinomina(const QString& da, const QString& a) {
  if (!cartella_altro_disco.isEmpty() && dentro(da, cartella_altro_disco) != dentro(a, cartella_altro_disco)) {
    errno = EXDEV;
    return false;
  }
  int errore = 0;
  if (tarvo::rinomina_se_libero(da, a, &errore)) return true;
  errno = errore;
  return false;
}

// One move of an operation: the file synced, renamed, then the folder it
// went into synced before the one it left, so that at any cut it stands in
// one of the two. False when it did not move, or when a folder would not
// sync after it (the file may then stand at either name after a cut: every
// ending looks where each file stands).
[[nodiscard]] bool muovi(const QString& da, const QString& a) {
  if (spostamento_fallito > 0 && ++spostamenti_contati >= spostamento_fallito) {
    if (spostamenti_contati + 1 >= spostamento_fallito + spostamenti_falliti) spostamento_fallito = 0;
    return false;
  }
  if (!sincronizza_file(da) || !rinomina(da, a)) return false;
  nota_cambio(QStringLiteral("sposta"), da, a);
  if (!lista_taglio.isEmpty() && !file_sincronizzati.removeAll(QFileInfo(da).absoluteFilePath()))
    nota_cambio(QStringLiteral("contenuto"), a);
  const QString verso = cartella_del_file(a), via = cartella_del_file(da);
  return sincronizza_cartella(verso) && (via == verso || sincronizza_cartella(via));
}

// What the system knows a file or folder by: its device and inode (on
// Windows its volume and file id), and how many names it has. An empty `id`
// when it cannot be read.
struct Identita {
  QString id;
  quint64 nomi = 0;
};
Identita identita_di(const QString& percorso) {
  Identita out;
  if (!tarvo::identita_file(percorso, out.id, out.nomi)) return {};
  return out;
}

// Whether `a` and `b` name one file or folder, as the system tells them.
bool stesso_oggetto(const QString& a, const QString& b) {
  if (QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath()))
    return true;
  const QString ia = identita_di(a).id;
  return !ia.isEmpty() && ia == identita_di(b).id;
}

// Whether `a` and `b` are two names of one file: a move that a power cut
// made durable in the folder it went into and not in the one it left. One
// of the two names is then removed, so it takes both the system's word that
// they are one file and a file with more than one name (a share whose
// server repeats file ids must not cost a live file).
bool stesso_file(const QString& a, const QString& b) {
  const Identita ia = identita_di(a);
  return !ia.id.isEmpty() && ia.nomi > 1 && ia.id == identita_di(b).id;
}

// Makes the folder `cartella` durable whole, from the inside out: the bytes
// of each file, each subfolder with what it holds, then the folder itself.
// Under a simulated power cut each entry is noted first as a name not
// durable yet, the folder's own name among them.
// The entries of `cartella`: its files (a link followed to one) and its
// subfolders (never through a link), whole paths. False when the folder
// could not be listed, or an entry checked.
[[nodiscard]] bool voci_di(const QString& cartella, QStringList& file, QStringList& sottocartelle) {
  file.clear();
  sottocartelle.clear();
  QStringList nomi;
  if (!tarvo::elenca_cartella(cartella, nomi)) return false;
  const QDir d(cartella);
  for (const QString& nome : nomi) {
    const QString voce = QDir::cleanPath(d.absoluteFilePath(nome));
    tarvo::DatiPercorso dati;
    const tarvo::Presenza p = tarvo::controlla_voce(voce, &dati);
    if (p == tarvo::Presenza::Fallito) return false;
    if (p == tarvo::Presenza::Assente) continue;  // gone meanwhile
    if (dati.cartella && !dati.collegamento) {
      sottocartelle << voce;
      continue;
    }
    if (p == tarvo::Presenza::File || (dati.collegamento && tarvo::controlla_percorso(voce) == tarvo::Presenza::File))
      file << voce;
  }
  return true;
}

void nota_cartella_fatta(const QString& cartella) {
  nota_cambio(QStringLiteral("nuovo"), cartella);
  QStringList file, sottocartelle;
  // A test hook: a folder it cannot list notes nothing more (the sync that
  // follows fails on it too).
  if (!voci_di(cartella, file, sottocartelle)) return;
  for (const QString& f : file) nota_cambio(QStringLiteral("nuovo"), f);
  for (const QString& c : sottocartelle) nota_cartella_fatta(c);
}
// A folder that cannot be listed whole is never durable: what it holds
// was not synced.
[[nodiscard]] bool rendi_durevole(const QString& cartella) {
  QStringList file, sottocartelle;
  if (!voci_di(cartella, file, sottocartelle)) return false;
  bool ok = true;
  for (const QString& f : file) ok = sincronizza_file(f) && ok;
  for (const QString& c : sottocartelle) ok = rendi_durevole(c) && ok;
  return sincronizza_cartella(cartella) && ok;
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
// registration commits in and the mark it writes there; `fatta` once the
// operation is done past recall (its outcome written into the list before
// anything it names is removed). Paths are whole.
struct Piano {
  std::vector<Spostamento> mosse;
  QStringList nuovi;
  QString lavoro, decisore, segno;
  bool fatta = false;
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

// Every folder synced, even after one that fails; true when all were.
[[nodiscard]] bool sincronizza_cartelle(const QStringList& cartelle) {
  bool ok = true;
  for (const QString& c : cartelle) ok = sincronizza_cartella(c) && ok;
  return ok;
}

// The list names every file relative to the folder it lies in: each station
// may reach the data folder by a path (a mount point, a drive letter) of
// its own. Its last line, "fine\t<checksum of every byte before it>", says
// that it is whole; it is written through the one writer of whole files, so
// a full disk leaves no list, never a cut one.
QByteArray somma_piano(const QByteArray& corpo) {
  return QCryptographicHash::hash(corpo, QCryptographicHash::Sha1).toHex();
}

tarvo::GuastoScrittura guasto_elenco = tarvo::GuastoScrittura::Nessuno;  // of the last list written
// Whether the outcome of the last list ended could not be written for want
// of room.
bool esito_senza_spazio = false;

// The list as it will say done, written beside the list before its first
// move and put in its place by one rename when the operation is done.
QString lista_fatta(const QString& lista) { return lista + QStringLiteral("-fatto"); }

// The list `p` as it says done (`fatta`) or as it is, at `file`, which
// lies beside `lista`.
bool scrivi_piano(const QString& file, const Piano& p, bool fatta = false, tarvo::GuastoScrittura* guasto = nullptr,
                  QByteArray* scritto = nullptr) {
  const QDir base(QFileInfo(file).absolutePath());
  QString testo;
  if (!p.lavoro.isEmpty()) testo += "lavoro\t" + base.relativeFilePath(p.lavoro) + '\n';
  if (!p.decisore.isEmpty()) testo += "esito\t" + base.relativeFilePath(p.decisore) + '\t' + p.segno + '\n';
  if (p.fatta || fatta) testo += QStringLiteral("concluso\tfatto\n");
  for (const QString& n : p.nuovi) testo += "nuovo\t" + base.relativeFilePath(n) + '\n';
  for (const Spostamento& m : p.mosse)
    testo += "sposta\t" + base.relativeFilePath(m.da) + '\t' + base.relativeFilePath(m.a) + '\n';
  const QByteArray corpo = testo.toUtf8();
  const QByteArray tutto = corpo + "fine\t" + somma_piano(corpo) + '\n';
  const bool ok = tarvo::scrivi_file_intero(file, tutto, &guasto_elenco);
  if (guasto) *guasto = guasto_elenco;
  if (ok && scritto) *scritto = tutto;
  return ok;
}

// What a read of a list found.
enum class LetturaPiano {
  Letto,       // read whole
  NonIntero,   // not there, or read but not whole (cut, a byte changed)
  Illeggibile  // it is there (or could not be checked) and could not be read
};

// NonIntero when the list does not read whole (it is then left where it
// is, and ended by what its folder shows: ricupera_senza_elenco);
// Illeggibile when it could not be read at all: what it says is not known,
// so nothing is taken from it. Its paths come back whole, against the
// folder the list lies in.
LetturaPiano leggi_piano(const QString& lista, Piano& p) {
  QByteArray tutto;
  switch (tarvo::leggi_file(lista, tutto)) {
    case tarvo::EsitoLetturaFile::Letto:
      break;
    case tarvo::EsitoLetturaFile::Assente:
      return LetturaPiano::NonIntero;
    case tarvo::EsitoLetturaFile::Fallito:
      return LetturaPiano::Illeggibile;
  }
  // Whole only when its last line checks what stands before it: an empty
  // list, or one cut short, is never taken for one with nothing to do.
  const qsizetype fine = tutto.lastIndexOf("fine\t");
  if (fine < 0 || (fine > 0 && tutto[fine - 1] != '\n') ||
      tutto.mid(fine) != "fine\t" + somma_piano(tutto.left(fine)) + '\n')
    return LetturaPiano::NonIntero;
  for (const QByteArray& r : tutto.left(fine).split('\n')) {
    if (r.isEmpty()) continue;
    const QStringList c = QString::fromUtf8(r).split('\t');
    if (c.size() == 3 && c[0] == QLatin1String("sposta")) p.mosse.push_back({c[1], c[2]});
    else if (c.size() == 2 && c[0] == QLatin1String("nuovo")) p.nuovi << c[1];
    else if (c.size() == 2 && c[0] == QLatin1String("lavoro")) p.lavoro = c[1];
    else if (c.size() == 2 && c[0] == QLatin1String("concluso")) p.fatta = c[1] == QLatin1String("fatto");
    else if (c.size() == 3 && c[0] == QLatin1String("esito")) {
      p.decisore = c[1];
      p.segno = c[2];
    } else {
      return LetturaPiano::NonIntero;
    }
  }
  const QString base = QFileInfo(lista).absolutePath();
  std::vector<QString*> percorsi{&p.lavoro, &p.decisore};
  for (QString& n : p.nuovi) percorsi.push_back(&n);
  for (Spostamento& m : p.mosse) {
    percorsi.push_back(&m.da);
    percorsi.push_back(&m.a);
  }
  for (QString* x : percorsi)
    if (!x->isEmpty()) *x = QDir::cleanPath(QDir::isRelativePath(*x) ? base + '/' + *x : *x);
  return LetturaPiano::Letto;
}

enum class Esito { Fatto, NonFatto, Ignoto };

// The deciding database whose last read was refused because this station
// may only read it and a registration was left half done in it (empty when
// the last read was not): the ending that stops on it names that reason.
QString decisore_in_sola_lettura;

// Whether the registration of `p` committed: its mark is in its database.
// A database that is not there holds no mark; one that does not read, or
// whose check fails, leaves the question open (never "not committed"). The
// file is opened as a station opens it, so a commit cut short in it is
// played back or rolled back first.
Esito esito_registrato(const Piano& p) {
  switch (tarvo::controlla_percorso(p.decisore)) {
    case tarvo::Presenza::Fallito:
      return Esito::Ignoto;
    case tarvo::Presenza::Assente:
    case tarvo::Presenza::Altro:
      return Esito::NonFatto;
    case tarvo::Presenza::File:
      break;
  }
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
  if (esito == Esito::Ignoto && (rc & 0xFF) == SQLITE_READONLY) decisore_in_sola_lettura = p.decisore;
  else decisore_in_sola_lettura.clear();
  return esito;
}

// Takes exclusively the presence byte of every database of the plan that is
// there, outside its working folder, into `presenze`; false when a station
// has one open, or when a database's check fails (`ignoto` names it: one
// not known to be free is never taken for one not there).
bool libere(const Piano& p, std::vector<std::unique_ptr<FileBlocchi>>& presenze, QString& ignoto) {
  QStringList file = p.nuovi;
  for (const Spostamento& m : p.mosse) file << m.da << m.a;
  file.removeDuplicates();
  for (const QString& f : file) {
    if (!e_database(f) || (!p.lavoro.isEmpty() && f.startsWith(p.lavoro + '/'))) continue;
    const tarvo::Presenza presenza = tarvo::controlla_percorso(f);
    if (presenza == tarvo::Presenza::Fallito) {
      ignoto = f;
      return false;
    }
    if (presenza != tarvo::Presenza::File) continue;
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

// The first file of the plan that does not stand where the way chosen puts
// it: one left where a move should have taken it from (that move failed),
// or, undone, a file made that is still there. Empty when every file is in
// place. A file in neither place is past helping and does not hold the
// list. A file whose check fails (not "no such file") is not known to be in
// place: it holds the list.
bool c_e_o_ignoto(const QString& file) { return tarvo::controlla_percorso(file) != tarvo::Presenza::Assente; }
// Whether `file` is known to be there (a check that fails: not known).
bool c_e_sicuro(const QString& file) {
  const tarvo::Presenza p = tarvo::controlla_percorso(file);
  return p == tarvo::Presenza::File || p == tarvo::Presenza::Altro;
}
// The same, naming in `ignoto` the first file whose check failed.
bool c_e_o_ignoto(const QString& file, QString& ignoto) {
  const tarvo::Presenza p = tarvo::controlla_percorso(file);
  if (p == tarvo::Presenza::Fallito && ignoto.isEmpty()) ignoto = file;
  return p != tarvo::Presenza::Assente;
}
QString fuori_posto(const Piano& p, bool fatto) {
  for (size_t i = 0; i < p.mosse.size(); ++i) {
    const Spostamento& m = p.mosse[i];
    if (fatto) {
      if (!c_e_o_ignoto(m.da) || messo_da_altra(p, i, m.da, true)) continue;
      // The journal of a database the operation put in place is that file's.
      if (e_giornale(m.da) && messo_da_altra(p, i, m.da.chopped(8), true)) continue;
      return m.da;
    }
    if (c_e_o_ignoto(m.a) && !tolto_da_altra(p, i, m.a, false)) return m.a;
  }
  if (!fatto)
    for (const QString& n : p.nuovi)
      if (c_e_o_ignoto(n)) return n;
  return {};
}

// Whether the name a move of the plan (the `i`-th) put its file at still
// holds its earlier occupant: an earlier move was to take that file aside
// and its place aside is empty, so that move, and this one after it, were
// never made (the file where this one came from was lost with a cut). A
// place aside whose check fails is named in `ignoto`: the caller stops.
bool occupante_rimasto(const Piano& p, size_t i, QString& ignoto) {
  for (size_t j = 0; j < i; ++j) {
    if (p.mosse[j].da != p.mosse[i].a) continue;
    const tarvo::Presenza accanto = tarvo::controlla_percorso(p.mosse[j].a);
    if (accanto == tarvo::Presenza::Fallito) ignoto = p.mosse[j].a;
    if (accanto == tarvo::Presenza::Assente) return true;
  }
  return false;
}

// Lists this process leaves behind: the work folders they name (kept for
// them), and the call that tells the user.
QStringList cartelle_trattenute;
std::function<void(bool)> avviso_sospesa;
std::function<void(const QString&)> avviso_conservati;

// The lock file inside a work folder, held by its operation.
constexpr char NOME_BLOCCO_LAVORO[] = ".in-uso-tarvo";

// Removes the work folder `cartella` of an operation that is over: only when
// it has its lock file and that lock can be taken (its operation is gone).
// The lock file is closed before the folder goes (a folder whose file is
// open cannot go on every system), and the folder it lay in is synced.
bool togli_cartella_lavoro(const QString& cartella) {
  const QString blocco = QDir(cartella).filePath(QLatin1String(NOME_BLOCCO_LAVORO));
  // Not there, or not known to be there: it stays.
  if (const tarvo::Presenza p = tarvo::controlla_percorso(blocco);
      p == tarvo::Presenza::Assente || p == tarvo::Presenza::Fallito)
    return false;
  {
    FileBlocchi suo;
    if (suo.apri(blocco, false, true) != OK || suo.blocca(0) != OK) return false;  // its operation runs
  }
  if (!tarvo::rimuovi_albero(cartella)) return false;
  // Gone in any case: one that a cut brings back is a leftover a later
  // clean-up takes.
  (void)sincronizza_cartella(cartella_del_file(cartella));
  return true;
}

// Test hook: the removals of an ending (its list, its files moved aside)
// of a file whose name ends so that still fail.
QString rimozione_fallita;
int rimozioni_fallite = 0;

// A removal of an ending: the list, or a file moved aside.
bool togli_alla_fine(const QString& file) {
  if (rimozioni_fallite > 0 && file.endsWith(rimozione_fallita)) {
    --rimozioni_fallite;
    return false;
  }
  return togli_file(file);
}

// How the ending of a list went.
enum class Fine {
  Conclusa,  // the list went
  Occupata,  // a station has one of its databases open: nothing touched
  Ferma,     // a file did not move, or the deciding database did not read
};

// The work folders of operations gone in `cartella`: its hidden folders,
// but those whose work folder lock is held. False, `fermo` naming it, when
// the folder could not be listed or one of them checked: a work folder not
// seen would keep the files it holds aside.
bool cartelle_di_lavoro_lasciate(const QString& cartella, QStringList& out, QString& fermo) {
  out.clear();
  const QDir dir(cartella);
  QStringList nomi;
  if (!tarvo::elenca_cartella(cartella, nomi)) {
    fermo = cartella;
    return false;
  }
  for (const QString& nome : nomi) {
    if (!nome.startsWith('.')) continue;  // every work folder's name begins so
    const QString c = QFileInfo(dir.filePath(nome)).absoluteFilePath();
    tarvo::DatiPercorso dati;
    const tarvo::Presenza presenza = tarvo::controlla_voce(c, &dati);
    if (presenza == tarvo::Presenza::Fallito) {
      fermo = c;
      return false;
    }
    if (presenza != tarvo::Presenza::Altro || !dati.cartella || dati.collegamento) continue;
    const QString blocco = QDir(c).filePath(QLatin1String(NOME_BLOCCO_LAVORO));
    // One without its lock file (an older version's) holds no running
    // operation either: the list's lock is this ending's.
    const tarvo::Presenza suo_blocco = tarvo::controlla_percorso(blocco);
    if (suo_blocco == tarvo::Presenza::Fallito) {
      fermo = blocco;
      return false;
    }
    FileBlocchi suo;
    if (suo_blocco == tarvo::Presenza::Assente || (suo.apri(blocco, false, true) == OK && suo.blocca(0) == OK))
      out << c;
  }
  return true;
}

Fine concludi(const QString& lista, const Piano& p, const QString& cartella_dati, bool fatto, bool nostra,
              QString* fermo = nullptr, bool* fatta = nullptr, QString* controllo = nullptr);
QString nuova_cartella_conservati(const QString& cartella, FileBlocchi& segno, Status& guasto);
bool togli_cartella_conservati_vuota(const QString& cartella, FileBlocchi& segno);

// A list of `cartella` that does not read whole (a disk that filled up as an
// older version wrote it, or a damaged one). The list as it would have said
// done, written whole beside it before it, holds the same plan: when it
// reads whole, the operation is ended by that plan as the list would have
// ended it (concludi). Its outcome was never recorded (that list was never
// put in its place), so it is undone unless the registration it names
// committed. Without it, what the list says is not known, so
// nothing is taken as made or ended by it. Every file that a work folder of
// an operation gone holds as moved aside ("vecchio<n>-<name>", a database's
// journal with it) goes back to its name where that name is free. A work
// folder that still holds a file moved aside (its name taken meanwhile) is
// never removed: it is kept, with the list, under a name no clean-up
// touches, and named to the user (avviso_file_conservati). Then the list
// goes. Ferma, the file named, when a move or a removal fails: the list
// stays.
Fine ricupera_senza_elenco(const QString& cartella, const QString& lista, QString* fermo) {
  switch (Piano gemello; leggi_piano(lista_fatta(lista), gemello)) {
    case LetturaPiano::Letto:
      gemello.fatta = false;
      return concludi(lista, gemello, cartella, false, false, fermo, nullptr);
    case LetturaPiano::Illeggibile:
      // What it says is not known: nothing is ended without it.
      if (fermo) *fermo = lista_fatta(lista);
      return Fine::Ferma;
    case LetturaPiano::NonIntero:
      break;
  }
  const QRegularExpression accanto(QStringLiteral("^vecchio[0-9]+-(.+)$"));
  // A folder not listed, or a file whose check fails, stops the ending
  // with the file named: nothing is taken for not there.
  QString ignoto;
  auto fermata = [&](const QString& file) {
    if (fermo) *fermo = file;
    return Fine::Ferma;
  };
  auto presente = [&](const QString& file) { return c_e_o_ignoto(file, ignoto); };
  // Whether the name `file` is taken (a link that leads nowhere holds it).
  auto preso = [&](const QString& file) {
    const tarvo::Presenza p = tarvo::controlla_voce(file);
    if (p == tarvo::Presenza::Fallito && ignoto.isEmpty()) ignoto = file;
    return p != tarvo::Presenza::Assente;
  };
  QStringList lasciate;
  if (!cartelle_di_lavoro_lasciate(cartella, lasciate, ignoto)) return fermata(ignoto);
  for (const QString& lavoro : lasciate) {
    const QDir w(lavoro);
    QStringList file;
    if (!tarvo::elenca_cartella(lavoro, file)) return fermata(lavoro);
    bool resta = false;
    for (const QString& f : file) {
      const QRegularExpressionMatch m = accanto.match(f);
      if (!m.hasMatch() || e_giornale(f)) continue;
      const QString nome = QDir(cartella).filePath(m.captured(1));
      if (presente(nome) || preso(nome)) {
        if (!ignoto.isEmpty()) return fermata(ignoto);
        resta = true;
        continue;
      }
      const QString giornale = w.filePath(f + "-journal");
      const bool giornale_da_muovere = presente(giornale) && !presente(nome + "-journal");
      if (!ignoto.isEmpty()) return fermata(ignoto);
      if (giornale_da_muovere && !muovi(giornale, nome + "-journal")) {
        if (fermo) *fermo = giornale;
        return Fine::Ferma;
      }
      if (!muovi(w.filePath(f), nome)) {
        if (fermo) *fermo = w.filePath(f);
        return Fine::Ferma;
      }
    }
    // Journals whose file stays aside stay with it.
    // (One that cannot be checked stays too.)
    for (const QString& f : file)
      if (accanto.match(f).hasMatch() && e_giornale(f) && presente(w.filePath(f))) resta = true;
    ignoto.clear();
    if (!resta) continue;
    const QString nome = QDir(cartella).filePath(
        QStringLiteral("File conservati %1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"))));
    if (!rinomina(lavoro, nome) || !sincronizza_cartella(cartella)) {
      if (fermo) *fermo = lavoro;
      return Fine::Ferma;
    }
    if (avviso_conservati) avviso_conservati(nome);
    // The list goes with what it could not end, for whoever looks into it.
    const bool lista_c_e = presente(lista);
    if (!ignoto.isEmpty()) return fermata(ignoto);
    if (lista_c_e && rinomina(lista, QDir(nome).filePath(QLatin1String(ELENCO_SPOSTAMENTI))) &&
        !(sincronizza_cartella(nome) && sincronizza_cartella(cartella))) {
      if (fermo) *fermo = nome;
      return Fine::Ferma;
    }
  }
  if (const QString gemella = lista_fatta(lista); presente(gemella) && (!ignoto.isEmpty() || !togli_alla_fine(gemella)))
    return fermata(ignoto.isEmpty() ? gemella : ignoto);
  if (presente(lista)) {
    if (!ignoto.isEmpty()) return fermata(ignoto);
    passo();
    if (!togli_alla_fine(lista)) {
      if (fermo) *fermo = lista;
      return Fine::Ferma;
    }
    // The list is gone: one that a cut brings back finds every file where
    // this ending put it, and ends the same way.
    (void)sincronizza_cartella(cartella);
  }
  return Fine::Conclusa;
}

// Ends the plan of the list `lista` one way or the other: done (every move
// not made is made, in order; then, the outcome written into the list and
// synced, the files moved aside removed) or undone (every move made put
// back, from the last, each database with its journal, and the files it
// made removed), then the folders synced and, once every file stands where
// that way puts it, the list removed. A move or a removal that fails stops
// it there: the list stays for the next try, and `fermo` names the file.
// The way is done for a list that says so, else the registration's when one
// decides, else `fatto`. When the registration's outcome cannot be read,
// or its database checked, nothing is touched, whoever's the list (Ferma,
// the database named: the next ending reads it again), and nothing either
// while a station has one of its
// databases open (Occupata). `fatta` tells whether the operation is done
// past recall: its list says so now, or the registration that decides it
// committed. A list left by another that went
// takes its work folder with it.
Fine concludi(const QString& lista, const Piano& p, const QString& cartella_dati, bool fatto, bool nostra,
              QString* fermo, bool* fatta, QString* controllo) {
  // Another station's: none of its databases may be open anywhere (a
  // station running meanwhile), or a move would pull a file from under it.
  // A database whose check fails may be open: nothing is touched, the file
  // named.
  std::vector<std::unique_ptr<FileBlocchi>> presenze;
  if (QString ignoto; !nostra && !libere(p, presenze, ignoto)) {
    if (ignoto.isEmpty()) return Fine::Occupata;
    if (fermo) *fermo = ignoto;
    return Fine::Ferma;
  }
  if (fatta) *fatta = p.fatta;
  bool esito_ignoto = false;
  if (p.fatta) {
    fatto = true;  // done past recall: never undone
  } else if (!p.decisore.isEmpty()) {
    const Esito e = esito_registrato(p);
    esito_ignoto = e == Esito::Ignoto;
    if (!esito_ignoto) fatto = e == Esito::Fatto;
    // Its registration committed: every later ending ends it done.
    if (fatta && e == Esito::Fatto) *fatta = true;
  }
  // Whether the list left will end as done: it says so, or the
  // registration that decides it committed.
  bool segnata = p.fatta;
  auto ferma = [&](const QString& file) {
    if (nostra) {
      if (!p.lavoro.isEmpty()) cartelle_trattenute << p.lavoro;
      // The station is told how the next ending will end it: done when its
      // list says so or its registration decides it, else undone.
      if (avviso_sospesa) avviso_sospesa(fatto && (segnata || !p.decisore.isEmpty()));
    }
    if (fermo) *fermo = file;
    return Fine::Ferma;
  };
  // The outcome of its registration could not be read (its database's
  // check or read failed): whatever its commit answered, nothing is moved
  // or removed, and the list stays for the next ending, which reads it
  // again.
  if (esito_ignoto) {
    if (controllo) *controllo = p.decisore;
    return ferma(p.decisore);
  }
  const std::vector<Spostamento>& mosse = p.mosse;
  bool ok = true;
  QString non_mosso;
  // Whether `file` is there. A check that fails (not "no such file") stops
  // the ending as a move that failed does, the file named: the list stays
  // for the next ending, no file taken for one not there.
  QString non_controllato;
  auto presente = [&](const QString& file) {
    const bool c_e = c_e_o_ignoto(file, non_controllato);
    if (!non_controllato.isEmpty() && ok) {
      ok = false;
      non_mosso = non_controllato;
      if (controllo) *controllo = non_controllato;
    }
    return c_e;
  };
  // A list that says done was written once every move was made and synced:
  // what is left is the removals (a file moved aside may be gone already,
  // and its name must not take the file put in its place again).
  if (fatto && !p.fatta) {
    for (size_t i = 0; ok && i < mosse.size(); ++i) {
      const Spostamento& m = mosse[i];
      if (!presente(m.da) || !ok) continue;  // made
      if (presente(m.a)) {
        if (!ok) continue;
        // Made, and the old name came back with a cut: it goes.
        if (stesso_file(m.da, m.a)) ok = togli_file(m.da) && sincronizza_cartella(cartella_del_file(m.da));
        if (!ok) non_mosso = m.da;
        continue;
      }
      ok = muovi(m.da, m.a);
      if (!ok) non_mosso = m.da;
    }
  } else if (!fatto) {
    for (size_t i = mosse.size(); ok && i-- > 0;) {
      const Spostamento& m = mosse[i];
      if (!presente(m.a) || !ok) continue;  // not made, or back already
      // With the later moves put back, a file where this one came from is
      // its own: the move was not made (or a cut left it two names).
      if (presente(m.da)) {
        if (!ok) continue;
        if (stesso_file(m.da, m.a)) ok = togli_file(m.a) && sincronizza_cartella(cartella_del_file(m.a));
        if (!ok) non_mosso = m.a;
        continue;
      }
      // Only a file that this move put there goes back.
      QString ignoto;
      const bool rimasto = occupante_rimasto(p, i, ignoto);
      if (!ignoto.isEmpty()) {
        ok = false;
        non_mosso = ignoto;
        continue;
      }
      if (rimasto) continue;
      // A database goes back with its journal (one made since it moved in:
      // it must not stay beside the file that comes back), unless a later
      // move of the plan takes that journal.
      const QString giornale = m.a + "-journal";
      if (e_database(m.a) && presente(giornale) && ok && !tolto_da_altra(p, i, giornale, true)) {
        if (presente(m.da + "-journal") && ok) ok = togli_file(m.da + "-journal");
        ok = ok && muovi(giornale, m.da + "-journal");
      }
      ok = ok && muovi(m.a, m.da);
      if (!ok) non_mosso = m.a;
    }
    for (const QString& n : p.nuovi) {
      if (!ok) break;
      // A journal never outlives its file: one that would not go keeps its
      // file, and the list, for the next ending.
      for (const QString& f : {n + "-journal", n}) {
        if (togli_file(f)) continue;
        ok = false;
        non_mosso = f;
        break;
      }
      // ammesso: a lock file left beside no database holds nothing.
      if (ok) (void)tarvo::rimuovi_file(n + ".lck");
    }
  }
  // Every move durable before the outcome is written (a list that says
  // done is never made again) and before the list goes: a folder that
  // would not sync stops it there, as a move that failed does.
  if (ok && !sincronizza_cartelle(cartelle_del_piano(p, cartella_dati))) {
    ok = false;
    non_mosso = lista;
  }
  if (ok && !p.fatta) non_mosso = fuori_posto(p, fatto);
  if (!ok || !non_mosso.isEmpty()) return ferma(non_mosso);
  // Done: that is written into the list before anything it names goes, so
  // that no later ending, of any station, takes it for one to undo. The
  // list that says so was written beside it before the first move, so that
  // putting it in place takes no room on the disk.
  if (fatto && !p.fatta) {
    const QString gemella = lista_fatta(lista);
    const tarvo::Presenza presenza_gemella = tarvo::controlla_percorso(gemella);
    // Not known to be there or not: neither is put in its place.
    if (presenza_gemella == tarvo::Presenza::Fallito) return ferma(gemella);
    const bool c_e = presenza_gemella != tarvo::Presenza::Assente;
    bool durevole = false;
    if (c_e ? tarvo::sostituisci_nome(gemella, lista) : scrivi_piano(lista, p, true))
      durevole = sincronizza_cartella(cartella_del_file(lista));
    else
      esito_senza_spazio = (c_e ? tarvo::guasto_ultima_chiamata() : guasto_elenco) == tarvo::GuastoScrittura::DiscoPieno;
    // The list as it stands says what is decided (a write that failed at
    // its folder's sync may have put it in place all the same).
    Piano letto;
    const LetturaPiano lettura = leggi_piano(lista, letto);
    // Not read back: what stands is not known unless it was made durable
    // whole; the next ending reads it.
    if (lettura == LetturaPiano::Illeggibile && !durevole) return ferma(lista);
    segnata = lettura == LetturaPiano::Illeggibile || (lettura == LetturaPiano::Letto && letto.fatta);
    // An outcome written whose folder would not sync may not be on the disk
    // yet: nothing moved aside goes before it is, the list stays for the
    // next ending, which ends it the way it then says.
    if (segnata && !durevole) {
      if (fatta) *fatta = true;  // as the list says: the next ending ends it done
      return ferma(lista);
    }
    if (!segnata) {
      // Decided by a registration (whose mark the next ending reads
      // again), or another station's: it stays for the next ending.
      if (!p.decisore.isEmpty() || !nostra) return ferma(lista);
      // Nothing else decides it: it is undone now, and reported not made.
      return concludi(lista, p, cartella_dati, false, nostra, fermo, fatta, controllo);
    }
    if (fatta) *fatta = true;
  }
  if (fatto && !p.lavoro.isEmpty()) {
    // What was moved aside and is no file (a folder that stood at a file's
    // name, as an earlier version of the program moved aside) is never
    // removed, nor left in the work folder, which goes whole: it is moved,
    // under the name it stood at, into a new folder of kept files of the
    // folder, whose record (held until then) names it to the user at the
    // next start or company choice (file_conservati_da_nominare). A cut
    // before the move leaves that folder empty, and a start removes it; one
    // after finds nothing aside, as the list still says done.
    FileBlocchi segno_conservati;
    QString conservati;
    for (const Spostamento& m : mosse) {
      if (!m.a.startsWith(p.lavoro + '/')) continue;
      const tarvo::Presenza accanto = tarvo::controlla_percorso(m.a);
      if (accanto == tarvo::Presenza::Assente) continue;
      if (accanto == tarvo::Presenza::Fallito) return ferma(m.a);
      if (accanto == tarvo::Presenza::Altro) {
        Status guasto = SISTEMA;
        if (conservati.isEmpty()) conservati = nuova_cartella_conservati(cartella_dati, segno_conservati, guasto);
        if (conservati.isEmpty()) return ferma(m.a);
        passo();
        if (muovi(m.a, QDir(conservati).filePath(QFileInfo(m.da).fileName()))) continue;
        // Nothing moved into it: no empty folder stays (one holding a file
        // already moved stays, named at the next start).
        (void)togli_cartella_conservati_vuota(conservati, segno_conservati);  // ammesso: one left goes at the next start
        return ferma(m.a);
      }
      passo();
      if (!togli_alla_fine(m.a)) return ferma(m.a);
    }
    // Removals only: a file a cut brings back is removed by the next
    // ending, as the list still says done.
    if (!sincronizza_cartella(p.lavoro)) return ferma(lista);
  }
  // The list as it would have said done goes before the list (an undone
  // one, or one done without it).
  if (const QString gemella = lista_fatta(lista);
      tarvo::controlla_percorso(gemella) != tarvo::Presenza::Assente && !togli_alla_fine(gemella))
    return ferma(gemella);
  passo();
  // A list that stays is not ended, whatever was done before it.
  if (!togli_alla_fine(lista)) return ferma(lista);
  // The list is gone: one that a cut brings back finds every file where this
  // ending put it, and ends the same way.
  (void)sincronizza_cartella(cartella_del_file(lista));
  // ammesso: a work folder that stays is a leftover the start-up clean-up takes.
  if (!nostra && !p.lavoro.isEmpty()) (void)togli_cartella_lavoro(p.lavoro);
  return Fine::Conclusa;
}

// Ends the list `lista` left by a station gone: by its plan when it reads
// whole, else by what its folder shows (ricupera_senza_elenco); one that
// cannot be read at all stays, named.
Fine concludi_lasciata(const QString& lista, const QString& cartella_dati, QString* fermo) {
  Piano p;
  switch (leggi_piano(lista, p)) {
    case LetturaPiano::Letto:
      return concludi(lista, p, cartella_dati, false, false, fermo);
    case LetturaPiano::NonIntero:
      break;
    case LetturaPiano::Illeggibile:
      if (fermo) *fermo = lista;
      return Fine::Ferma;
  }
  return ricupera_senza_elenco(cartella_dati, lista, fermo);
}

}  // namespace

void fallisci_spostamento(int n, int volte) {
  spostamento_fallito = n;
  spostamenti_falliti = std::max(1, volte);
  spostamenti_contati = 0;
}
void interrompi_spostamento(int n) { spostamento_interrotto = n; }
void fallisci_rimozione(const QString& fine, int volte) {
  rimozione_fallita = fine;
  rimozioni_fallite = fine.isEmpty() ? 0 : volte;
}
void avviso_operazione_sospesa(std::function<void(bool)> avviso) { avviso_sospesa = std::move(avviso); }
void avviso_file_conservati(std::function<void(const QString&)> avviso) { avviso_conservati = std::move(avviso); }

namespace {

// The lists of this process's own operations under way, each with the
// bytes it was written with: its station keeps working on the folder.
std::vector<std::pair<QString, QByteArray>> elenchi_nostri;

// A list that cannot be read is not known to be ours: the ending that
// follows reads it, and names it.
bool elenco_nostro(const QString& lista) {
  for (const auto& [nome, byte] : elenchi_nostri) {
    if (!stesso_oggetto(nome, lista)) continue;
    QByteArray ora;
    return tarvo::leggi_file(lista, ora) == tarvo::EsitoLetturaFile::Letto && ora == byte;
  }
  return false;
}

void lascia_elenco(const QString& lista) {
  const QString l = QFileInfo(lista).absoluteFilePath();
  std::erase_if(elenchi_nostri, [&](const auto& e) { return e.first == l; });
}

std::function<void()> hook_blocco_elenco;

// The folders whose operations' lock this process holds (its own operations
// under way there).
QStringList blocchi_nostri;

// One try at the list of `cartella_dati` left by another station: its lock
// taken within `limite_ms`, then the list ended. Nessuna when there is none
// (or it ended meanwhile); AltraPostazione while another station runs the
// operation or has one of its databases open.
OperazioniPendenti prova_a_concludere(const QString& cartella_dati, int limite_ms) {
  const QString lista = QDir(cartella_dati).filePath(ELENCO_SPOSTAMENTI);
  // A list that cannot be checked is never taken for none: the folder is
  // not opened, the list named.
  const tarvo::Presenza presenza = tarvo::controlla_percorso(lista);
  if (presenza == tarvo::Presenza::Fallito) return {Pendenza::FileFermo, lista};
  // No list yet, and another station's operation holds the folder (it is
  // about to write its list, or moving its files): not a folder to open.
  if (presenza == tarvo::Presenza::Assente) {
    if (operazione_in_corso(cartella_dati)) return {Pendenza::AltraPostazione, {}};
    // The list as it would say done, of an operation cut before its list
    // was written, and the temporary files of lists cut while they were
    // written, go once no operation runs there.
    // A folder that cannot be listed keeps them for a later start.
    QStringList avanzi;
    if (tarvo::elenca_cartella(cartella_dati, avanzi,
                               {QLatin1String(ELENCO_SPOSTAMENTI) + "-fatto", "." + QLatin1String(ELENCO_SPOSTAMENTI) + "*.nuovo"},
                               tarvo::VociCartella::File) &&
        !avanzi.isEmpty()) {
      FileBlocchi in_corso;
      bool tolti = false;
      if (in_corso.apri(lista + ".lck", false, true) == OK && in_corso.blocca(0) == OK &&
          tarvo::controlla_percorso(lista) == tarvo::Presenza::Assente)
        for (const QString& f : avanzi) tolti = togli_file(QDir(cartella_dati).filePath(f)) || tolti;
      // Leftovers that a cut brings back go again at the next start.
      if (tolti) (void)sincronizza_cartella(cartella_dati);
    }
    return {};
  }
  FileBlocchi in_corso;
  if (in_corso.apri(lista + ".lck", true) != OK)
    return con_sonda(cartella_dati) ? OperazioniPendenti{Pendenza::FileFermo, lista + ".lck"}
                                    : OperazioniPendenti{Pendenza::NonScrivibile, cartella_dati};
  if (in_corso.blocca_in_coda(0, std::max(0, limite_ms)) != OK) return {Pendenza::AltraPostazione, {}};
  if (hook_blocco_elenco) std::exchange(hook_blocco_elenco, {})();
  switch (tarvo::controlla_percorso(lista)) {
    case tarvo::Presenza::Assente:
      return {};  // ended meanwhile
    case tarvo::Presenza::Fallito:
      return {Pendenza::FileFermo, lista};
    default:
      break;
  }
  // Its lock taken, but a station at work out of reach of this one's locks
  // may be running it: not this station's to end.
  if (controlla_postazioni(cartella_dati) != OK) return {Pendenza::AltraPostazione, {}};
  QString fermo;
  switch (concludi_lasciata(lista, cartella_dati, &fermo)) {
    case Fine::Conclusa:
      return {};
    case Fine::Occupata:
      return {Pendenza::AltraPostazione, {}};
    case Fine::Ferma:
      break;
  }
  // A folder that refuses every change is named as such, and so is a
  // deciding database that this station may only read, holding a
  // registration left half done.
  const QString file = fermo.isEmpty() ? lista : fermo;
  if (!decisore_in_sola_lettura.isEmpty() && file == decisore_in_sola_lettura) return {Pendenza::SolaLettura, file};
  const QString cartella = cartella_del_file(file);
  if (!con_sonda(cartella)) return {Pendenza::NonScrivibile, cartella};
  return {Pendenza::FileFermo, file};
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
  bool fatta = false;    // done past recall, its list ended or not
  bool senza_spazio = false;  // its outcome could not be written for want of room
  QString non_controllato;    // the file whose check stopped it, before its first move or at its ending
  // Ends the list one way. Whether it went or not, it is no more this
  // process's to keep working on: a list it could not end holds this
  // station out of the folder as it holds every other.
  bool concludi_elenco(bool fatto) {
    scritta = false;
    bool registrata = false;
    const bool finito =
        concludi(lista, piano, cartella_dati, fatto, true, nullptr, &registrata, &non_controllato) == Fine::Conclusa;
    fatta = registrata;
    lascia_elenco(lista);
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
  blocchi_nostri.removeOne(s_->lista + ".lck");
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
  if (!sincronizza_cartelle(cartelle_del_piano(s_->piano, s_->cartella_dati))) return SISTEMA;
  return segna_esito(h, s_->piano.segno);
}

Status SostituzioneInDueTempi::prepara() {
  Stato& st = *s_;
  // Held while the list lives, so a station starting meanwhile does not take
  // it for the list of an operation cut short. A list there now is one: its
  // station is gone, and it is ended before this one begins.
  // A lock file that cannot be made (no room for it) is no other station's.
  if (const Status e = st.in_corso.apri(st.lista + ".lck", true); e != OK) return e == DISCO_PIENO ? e : SISTEMA;
  if (st.in_corso.blocca_in_coda(0, attesa_turno()) != OK) return OCCUPATO;
  blocchi_nostri << st.lista + ".lck";
  // A list there that cannot be checked is never written over.
  if (const tarvo::Presenza lista = tarvo::controlla_percorso(st.lista); lista == tarvo::Presenza::Fallito) {
    st.non_controllato = st.lista;
    return SISTEMA;
  } else if (lista != tarvo::Presenza::Assente) {
    if (concludi_lasciata(st.lista, st.cartella_dati, nullptr) != Fine::Conclusa) return SISTEMA;
  }
  // A station at work in the folder whose locks do not reach this one's
  // would not be seen holding its files below: nothing moves.
  if (const Status e = controlla_postazioni(st.cartella_dati); e != OK) return e;
  // Another station there: nothing moves.
  for (const Sostituzione& s : st.elenco) {
    if (!e_database(s.destinazione)) continue;
    auto p = std::make_unique<FileBlocchi>();
    if (const Status e = p->apri(s.destinazione + ".lck", true); e != OK) return e == DISCO_PIENO ? e : SISTEMA;
    if (const Status e = p->blocca(BYTE_PRESENZA); e != OK) return e == BLOCCATO ? IN_USO : e;
    st.presenze.push_back(std::move(p));
  }
  // The moves, in order: each live file (and a database's journal) aside,
  // then the new file (and its journal) in.
  Piano& piano = st.piano;
  piano.lavoro = st.cartella_lavoro.isEmpty() ? QString() : QFileInfo(st.cartella_lavoro).absoluteFilePath();
  auto intero = [](const QString& f) { return QDir::cleanPath(QFileInfo(f).absoluteFilePath()); };
  // A file whose check fails is never planned as one not there (a live
  // file left in place, a journal left beside a new file, a file taken for
  // one the operation makes and removes again): nothing moves.
  QString ignoto;
  auto c_e = [&ignoto](const QString& f) { return c_e_o_ignoto(f, ignoto); };
  int n = 0;
  // The names an earlier entry moves away (a live file kept under a name
  // of its own): nothing stands there to be put aside.
  QStringList via;
  for (const Sostituzione& s : st.elenco) {
    const QString destinazione = intero(s.destinazione);
    const QString accanto =
        QDir(piano.lavoro).filePath(QString("vecchio%1-").arg(++n) + QFileInfo(s.destinazione).fileName());
    if (!via.contains(destinazione) && c_e(destinazione)) piano.mosse.push_back({destinazione, accanto});
    if (!via.contains(destinazione + "-journal") && c_e(destinazione + "-journal"))
      piano.mosse.push_back({destinazione + "-journal", accanto + "-journal"});
    if (s.nuovo.isEmpty()) continue;
    piano.mosse.push_back({intero(s.nuovo), destinazione});
    via << intero(s.nuovo) << intero(s.nuovo) + "-journal";
    if (c_e(s.nuovo + "-journal"))
      piano.mosse.push_back({intero(s.nuovo) + "-journal", destinazione + "-journal"});
  }
  // Only a file not there yet is the operation's to remove again.
  for (const QString& f : st.da_fare)
    if (!c_e(f)) piano.nuovi << intero(f);
  if (!ignoto.isEmpty()) {
    st.non_controllato = ignoto;
    return SISTEMA;
  }
  // The list is the last thing made durable before the first move: the
  // work folder whole (its files, its subfolders, itself, and its name in
  // the folder it lies in), and each file to move in from elsewhere, so no
  // cut leaves a list whose moves come from names that are not there.
  // A sync that fails for want of room (a file system that needs room to
  // make it durable) is a full disk.
  auto guasto_sync = [] {
    return tarvo::guasto_ultima_chiamata() == tarvo::GuastoScrittura::DiscoPieno ? DISCO_PIENO : SISTEMA;
  };
  // A work folder whose check fails is not known to be durable: nothing
  // moves.
  const tarvo::Risposta lavoro_c_e =
      piano.lavoro.isEmpty() ? tarvo::Risposta::No : tarvo::e_cartella(piano.lavoro);
  if (lavoro_c_e == tarvo::Risposta::Fallita) {
    st.non_controllato = piano.lavoro;
    return SISTEMA;
  }
  if (lavoro_c_e == tarvo::Risposta::Si) {
    nota_cartella_fatta(piano.lavoro);
    errno = 0;
    if (!rendi_durevole(piano.lavoro) || !sincronizza_cartella(cartella_del_file(piano.lavoro))) return guasto_sync();
  }
  for (const Spostamento& m : piano.mosse) {
    // One whose place cannot be checked is synced as well.
    if ((!piano.lavoro.isEmpty() && m.da.startsWith(piano.lavoro + '/')) || c_e_sicuro(m.a)) continue;
    errno = 0;
    if (!sincronizza_file(m.da) || !sincronizza_cartella(cartella_del_file(m.da))) return guasto_sync();
  }
  passo();
  // A list that could not be written whole: nothing moved, nothing to end
  // (a list that stands all the same, its folder's sync refused, goes).
  // The list as it will say done first, then the list: a list always has
  // it beside it.
  QByteArray scritta;
  if (tarvo::GuastoScrittura guasto{}; !scrivi_piano(lista_fatta(st.lista), piano, true, &guasto) ||
                                       !scrivi_piano(st.lista, piano, false, &guasto, &scritta)) {
    for (const QString& f : {st.lista, lista_fatta(st.lista)})
      // Nothing moved: a list that a cut brings back, or that would not go,
      // is ended as undone.
      if (togli(f) == tarvo::EsitoRimozione::Rimosso) (void)sincronizza_cartella(cartella_del_file(f));
    return guasto == tarvo::GuastoScrittura::DiscoPieno ? DISCO_PIENO : SISTEMA;
  }
  lascia_elenco(st.lista);
  elenchi_nostri.emplace_back(st.lista, scritta);
  nota_cambio(QStringLiteral("nuovo"), lista_fatta(st.lista));
  nota_cambio(QStringLiteral("nuovo"), st.lista);
  for (const QString& f : piano.nuovi) nota_cambio(QStringLiteral("nuovo"), f);
  st.scritta = true;
  // The list durable before the first move; else it is ended as undone.
  if (!sincronizza_cartella(cartella_del_file(st.lista))) return guasto_sync();
  for (size_t fatte = 0; fatte < piano.mosse.size(); ++fatte) {
    if (spostamento_interrotto > 0 && int(fatte) + 1 == spostamento_interrotto) {
      spostamento_interrotto = 0;
      st.scritta = false;
      lascia_elenco(st.lista);
      return SISTEMA;  // as a crash leaves it
    }
    passo();
    errno = 0;
    // The destructor puts back the moves made; a move that found no room
    // (a folder that could not grow) is a full disk.
    if (!muovi(piano.mosse[fatte].da, piano.mosse[fatte].a))
      return tarvo::guasto_ultima_chiamata() == tarvo::GuastoScrittura::DiscoPieno ? DISCO_PIENO : SISTEMA;
  }
  // Every move durable before the registration that decides it (the
  // destructor puts them back otherwise).
  if (!sincronizza_cartelle(cartelle_del_piano(piano, st.cartella_dati))) return SISTEMA;
  st.pronta = true;
  return OK;
}

bool SostituzioneInDueTempi::conferma() {
  Stato& st = *s_;
  if (!st.pronta) return false;
  st.pronta = false;
  passo();  // the registration committed, nothing ended yet
  esito_senza_spazio = false;
  // Ended, and done: a list whose outcome could not be written is undone.
  const bool finita = st.concludi_elenco(true) && st.fatta;
  st.senza_spazio = esito_senza_spazio;
  return finita;
}

bool SostituzioneInDueTempi::senza_spazio() const { return s_->senza_spazio; }

QString SostituzioneInDueTempi::non_controllato() const { return s_->non_controllato; }

bool SostituzioneInDueTempi::fatta() const { return s_->fatta; }

Status sostituisci_insieme(const std::vector<Sostituzione>& elenco, const QString& cartella_dati,
                           const QString& cartella_lavoro, bool* fatta, QString* non_controllato) {
  SostituzioneInDueTempi s(elenco, cartella_dati, cartella_lavoro);
  Status esito = s.prepara();
  if (esito == OK && !s.conferma())
    // Undone, or left pending, as its outcome could not be written.
    esito = !s.fatta() && s.senza_spazio() ? DISCO_PIENO : SISTEMA;
  if (fatta) *fatta = s.fatta();
  if (non_controllato && esito != OK) *non_controllato = s.non_controllato();
  return esito;
}

bool elenco_pendente(const QString& cartella) {
  // One that cannot be checked is pending: the company choice ends it, or
  // names it, first.
  return tarvo::controlla_percorso(QDir(cartella).filePath(ELENCO_SPOSTAMENTI)) != tarvo::Presenza::Assente;
}

OperazioniPendenti attendi_operazioni_concluse(const QString& cartella_dati) {
  const QString lista = QDir(cartella_dati).filePath(ELENCO_SPOSTAMENTI);
  QDeadlineTimer scadenza(attesa_turno());
  for (;;) {
    if (elenco_nostro(lista)) return {};
    const OperazioniPendenti esito = prova_a_concludere(cartella_dati, int(scadenza.remainingTime()));
    // A file that does not move is not waited for: the user is asked.
    if (esito.pendenza != Pendenza::AltraPostazione || scadenza.hasExpired()) return esito;
    QThread::msleep(quint64(std::min<qint64>(100, scadenza.remainingTime())));
  }
}

bool annulla_sostituzioni_interrotte(const QString& cartella_dati) {
  return elenco_pendente(cartella_dati) && prova_a_concludere(cartella_dati, 0).concluse();
}

namespace {

// A new folder "File conservati <date and time>" in `cartella` (a number
// after it when that name is taken) holding its record, held through
// `segno`, all made durable; empty when it could not be made (`guasto`
// says why). No clean-up removes it while it holds more than its record.
QString nuova_cartella_conservati(const QString& cartella, FileBlocchi& segno, Status& guasto) {
  const QString base = QDir(cartella).filePath(
      QStringLiteral("File conservati %1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"))));
  auto senza_spazio = [] {
    return tarvo::guasto_ultima_chiamata() == tarvo::GuastoScrittura::DiscoPieno ? DISCO_PIENO : SISTEMA;
  };
  guasto = SISTEMA;
  for (int n = 1; n < 100; ++n) {
    const QString nome = n == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(n);
    // Only a name known to be free.
    if (const tarvo::Presenza p = tarvo::controlla_voce(nome); p == tarvo::Presenza::Fallito)
      return {};
    else if (p != tarvo::Presenza::Assente)
      continue;
    int errore = 0;
    if (!tarvo::crea_cartella_nuova(nome, &errore)) {
      guasto = tarvo::guasto_di_errore(errore) == tarvo::GuastoScrittura::DiscoPieno ? DISCO_PIENO : SISTEMA;
      return {};
    }
    nota_cambio(QStringLiteral("nuovo"), nome);
    // The record first, then the folder's name: at any cut the folder is
    // either not there or there with its record.
    const QString record = QDir(nome).filePath(QLatin1String(NOME_DA_NOMINARE));
    // A folder that stays with its record goes at the next start
    // (file_conservati_da_nominare).
    auto togli_fatta = [&] {
      segno.chiudi();
      if (tarvo::rimuovi_file(record) != tarvo::EsitoRimozione::Fallito)
        (void)tarvo::rimuovi_cartella(nome);  // ammesso: an empty folder holds nothing of anyone's
    };
    if (const Status e = segno.apri(record); e != OK || segno.blocca(0) != OK) {
      guasto = e == DISCO_PIENO ? DISCO_PIENO : SISTEMA;
      togli_fatta();
      return {};
    }
    errno = 0;
    if (!sincronizza_cartella(nome) || !sincronizza_cartella(cartella)) {
      guasto = senza_spazio();
      togli_fatta();
      return {};
    }
    return nome;
  }
  return {};
}

// A folder of kept files that holds nothing but its record goes, the
// record first, and the folder it lies in is synced.
// One that cannot be listed stays.
bool togli_cartella_conservati_vuota(const QString& cartella, FileBlocchi& segno) {
  const QDir d(cartella);
  QStringList voci;
  if (!tarvo::elenca_cartella(cartella, voci) || voci != QStringList{QLatin1String(NOME_DA_NOMINARE)}) return false;
  segno.chiudi();
  if (!togli_file(d.filePath(QLatin1String(NOME_DA_NOMINARE))) ||
      tarvo::rimuovi_cartella(cartella) == tarvo::EsitoRimozione::Fallito)
    return false;
  // A folder that a cut brings back holds its record: the next start takes
  // it again.
  (void)sincronizza_cartella(cartella_del_file(cartella));
  return true;
}

// Test hook: every folder folds letter case.
bool piega_simulata = false;
// What each folder probed told, by what the system knows the folder by.
std::map<QString, bool> pieghe_sondate;

}  // namespace

bool piega_maiuscole(const QString& cartella) {
  if (piega_simulata) return true;
  // What the system knows the folder by, and the kind of its file system:
  // a disk mounted anew may be numbered as an earlier one was.
  QString id = identita_di(cartella).id;
  if (QString tipo; !id.isEmpty()) id = tarvo::tipo_di_disco(cartella, tipo) ? id + '\t' + tipo : QString();
  if (const auto it = pieghe_sondate.find(id); !id.isEmpty() && it != pieghe_sondate.end()) return it->second;
  for (int i = 0; i < TENTATIVI_SONDA; ++i) {
    QString file;
    if (crea_sonda(cartella, file) != tarvo::GuastoScrittura::Nessuno) continue;
    // The probe's name in capitals shows it (a fresh name: no other file
    // has it).
    const tarvo::Presenza maiuscola =
        tarvo::controlla_percorso(QDir(cartella).filePath(QFileInfo(file).fileName().toUpper()));
    const tarvo::Presenza rimasta = tarvo::controlla_percorso(file);
    const bool piega = maiuscola != tarvo::Presenza::Assente;
    (void)tarvo::rimuovi_file(file);  // ammesso: a probe that stays goes once it is old
    // Gone meanwhile, or a check that failed: it tells nothing.
    if (rimasta == tarvo::Presenza::Assente || rimasta == tarvo::Presenza::Fallito ||
        maiuscola == tarvo::Presenza::Fallito)
      continue;
    if (!id.isEmpty()) pieghe_sondate[id] = piega;
    return piega;
  }
  return true;
}

namespace {

}  // namespace

bool nomi_come_la_cartella(const QString& file, QStringList& out, QString* non_controllato) {
  out.clear();
  const QString cartella = QFileInfo(file).absolutePath(), nome_file = QFileInfo(file).fileName();
  auto fallito = [&](const QString& testo) {
    out.clear();
    if (non_controllato) *non_controllato = testo;
    return false;
  };
  if (!piega_maiuscole(cartella)) {
    const tarvo::Presenza p = tarvo::controlla_percorso(file);
    if (p == tarvo::Presenza::Fallito) return fallito(tarvo::testo_controllo_fallito(file));
    if (p != tarvo::Presenza::Assente) out << file;
    return true;
  }
  QStringList nomi;
  if (!tarvo::elenca_cartella(cartella, nomi)) return fallito(tarvo::testo_elenco_fallito(cartella));
  const QDir d(cartella);
  for (const QString& nome : nomi) {
    if (nome.compare(nome_file, Qt::CaseInsensitive) != 0) continue;
    const tarvo::Presenza p = tarvo::controlla_percorso(d.filePath(nome));
    if (p == tarvo::Presenza::Fallito) return fallito(tarvo::testo_controllo_fallito(d.filePath(nome)));
    if (p == tarvo::Presenza::File) out << d.filePath(nome);
  }
  return true;
}

namespace {
// The names under which the folder holds `file` (file_come_la_cartella).
bool nomi_nella_cartella(const QString& file, QStringList& out) { return nomi_come_la_cartella(file, out); }
}  // namespace

QStringList file_come_la_cartella(const QString& file) {
  QStringList out;
  // What could not be checked is never "none there".
  if (!nomi_nella_cartella(file, out)) return {file};
  return out;
}

void simula_piega_maiuscole(bool piega) {
  piega_simulata = piega;
  pieghe_sondate.clear();
}

FileConservati conserva_file_estranei(const QString& cartella_dati, const QStringList& file,
                                      const std::function<bool(const QString&)>& estraneo) {
  FileConservati out;
  // Each file under the names the folder takes for it, its journal first:
  // none is left beside the name for a new file to take as its own. A name
  // that could not be checked, or a folder not listed, is never "none
  // there": nothing is kept aside, and SISTEMA.
  bool controllati = true;
  auto presenti = [&controllati](const QString& f) {
    QStringList giornale, nomi;
    if (!nomi_nella_cartella(f + "-journal", giornale) || !nomi_nella_cartella(f, nomi)) controllati = false;
    return giornale + nomi;
  };
  const bool nessuno =
      std::all_of(file.begin(), file.end(), [&](const QString& f) { return presenti(f).isEmpty(); });
  if (!controllati) {
    out.stato = SISTEMA;
    return out;
  }
  if (nessuno) return out;
  const QString lista = QDir(cartella_dati).absoluteFilePath(ELENCO_SPOSTAMENTI);
  // Under the lock of the folder's operations: the files of one under way
  // (made, its registration not committed yet) are never taken.
  FileBlocchi in_corso;
  if (const Status e = in_corso.apri(lista + ".lck", true); e != OK) {
    out.stato = e == DISCO_PIENO ? DISCO_PIENO : OCCUPATO;
    return out;
  }
  if (in_corso.blocca_in_coda(0, attesa_turno()) != OK) {
    out.stato = OCCUPATO;
    return out;
  }
  if (const tarvo::Presenza p = tarvo::controlla_percorso(lista); p == tarvo::Presenza::Fallito) {
    out.stato = SISTEMA;
    return out;
  } else if (p != tarvo::Presenza::Assente) {
    if (concludi_lasciata(lista, cartella_dati, nullptr) != Fine::Conclusa) {
      out.stato = SISTEMA;
      return out;
    }
  }
  auto segno = std::make_shared<FileBlocchi>();
  // Nothing moved: no folder stays.
  auto fine = [&](Status stato) {
    out.stato = stato;
    if (!out.cartella.isEmpty() && out.file.isEmpty() && togli_cartella_conservati_vuota(out.cartella, *segno))
      out.cartella.clear();
    if (!out.cartella.isEmpty()) out.segno = segno;
    return out;
  };
  for (const QString& f : file) {
    const QStringList nomi = presenti(f);
    if (!controllati) return fine(SISTEMA);
    if (nomi.isEmpty() || !estraneo(f)) continue;
    // A database a station has open is not taken from under it.
    std::vector<std::unique_ptr<FileBlocchi>> presenze;
    bool aperto = false;
    for (const QString& n : nomi) {
      if (!e_database(n)) continue;
      auto p = std::make_unique<FileBlocchi>();
      aperto = aperto || p->apri(n + ".lck") != OK || p->blocca(BYTE_PRESENZA) != OK;
      presenze.push_back(std::move(p));
    }
    if (aperto) continue;
    if (out.cartella.isEmpty()) {
      Status guasto = SISTEMA;
      out.cartella = nuova_cartella_conservati(cartella_dati, *segno, guasto);
      if (out.cartella.isEmpty()) return fine(guasto);
    }
    for (const QString& voluto : {f + "-journal", f}) {
      QStringList qui;
      if (!nomi_nella_cartella(voluto, qui)) return fine(SISTEMA);
      for (const QString& x : qui) {
        // Kept under its own name. Where the program's name reaches this one
        // file, it goes by that name: a name looked up before (the test of
        // what is no committed registration's) may stay known to the system
        // as the file's for a moment after it went by another (a FUSE
        // mount), and the file made under it next would fail.
        const tarvo::Presenza col_nome = tarvo::controlla_percorso(voluto);
        const QString da = qui.size() == 1 && col_nome != tarvo::Presenza::Assente ? voluto : x;
        const tarvo::Presenza presenza = da == voluto ? col_nome : tarvo::controlla_percorso(da);
        if (col_nome == tarvo::Presenza::Fallito || presenza == tarvo::Presenza::Fallito) return fine(SISTEMA);
        if (presenza == tarvo::Presenza::Assente) continue;
        passo();
        errno = 0;
        const QString verso = QDir(out.cartella).filePath(QFileInfo(x).fileName());
        if (!muovi(da, verso)) {
          const Status guasto =
              tarvo::guasto_ultima_chiamata() == tarvo::GuastoScrittura::DiscoPieno ? DISCO_PIENO : SISTEMA;
          // Moved all the same (a folder that would not sync after it): it is
          // named with the others, so the user finds it. One that cannot be
          // told is named too: a name too many, never a file lost.
          if (tarvo::controlla_percorso(verso) != tarvo::Presenza::Assente && !c_e_sicuro(da))
            out.file << QFileInfo(x).fileName();
          return fine(guasto);
        }
        out.file << QFileInfo(x).fileName();
      }
    }
  }
  return fine(OK);
}

void file_conservati_nominati(FileConservati& c) {
  if (c.segno) c.segno->chiudi();
  c.segno.reset();
  if (c.cartella.isEmpty()) return;
  const QString record = QDir(c.cartella).filePath(QLatin1String(NOME_DA_NOMINARE));
  // A record that a cut brings back names the files again at the next
  // start: twice, never none.
  if (togli(record) == tarvo::EsitoRimozione::Rimosso) (void)sincronizza_cartella(c.cartella);
}

std::vector<FileConservati> file_conservati_da_nominare(const QString& cartella_dati) {
  std::vector<FileConservati> out;
  const QDir dir(cartella_dati);
  // A folder that cannot be listed, or a record that cannot be checked, is
  // named at a later start.
  QStringList nomi, cartelle;
  if (!tarvo::elenca_cartella(cartella_dati, nomi, {QStringLiteral("File conservati*")}, tarvo::VociCartella::Cartelle))
    return out;
  for (const QString& c : nomi)
    if (tarvo::controlla_percorso(QDir(dir.filePath(c)).filePath(QLatin1String(NOME_DA_NOMINARE))) ==
        tarvo::Presenza::File)
      cartelle << dir.filePath(c);
  if (cartelle.isEmpty()) return out;
  // No station moves files into one of them meanwhile.
  FileBlocchi in_corso;
  if (in_corso.apri(dir.absoluteFilePath(ELENCO_SPOSTAMENTI) + ".lck", true) != OK ||
      in_corso.blocca_in_coda(0, attesa_turno()) != OK)
    return out;
  for (const QString& c : cartelle) {
    auto segno = std::make_shared<FileBlocchi>();
    // Held: the station that moved them names them.
    if (segno->apri(QDir(c).filePath(QLatin1String(NOME_DA_NOMINARE)), false, true) != OK || segno->blocca(0) != OK)
      continue;
    if (togli_cartella_conservati_vuota(c, *segno)) continue;
    QStringList file;
    if (!tarvo::elenca_cartella(c, file)) continue;  // named at a later start, whole
    file.removeAll(QLatin1String(NOME_DA_NOMINARE));
    if (file.isEmpty()) continue;  // the record would not go: a later start tries again
    FileConservati f;
    f.cartella = c;
    f.file = file;
    f.segno = segno;
    out.push_back(std::move(f));
  }
  return out;
}

bool operazione_in_corso(const QString& cartella) {
  const QString blocco = QDir(cartella).absoluteFilePath(ELENCO_SPOSTAMENTI) + QStringLiteral(".lck");
  // A lock that cannot be checked may be an operation's at work.
  const tarvo::Presenza presenza = tarvo::controlla_percorso(blocco);
  if (presenza == tarvo::Presenza::Fallito) return true;
  if (presenza == tarvo::Presenza::Assente ||
      std::any_of(blocchi_nostri.begin(), blocchi_nostri.end(), [&](const QString& b) { return stesso_oggetto(b, blocco); }))
    return false;
  FileBlocchi in_corso;
  return in_corso.apri(blocco) == OK && in_corso.blocca(0) == BLOCCATO;
}

namespace {
// The byte of the presence file held by the station that cleans the work
// folders (byte 0 is the stations' presence).
constexpr uint64_t BYTE_PULIZIA = 1;

// The marks of the operations in folders of the user's: files of the data
// folder named so, each "postazione\t<host>", "cartella\t<folder>",
// "identita\t<what the system knows the folder by>" and a "blocco\t<name>"
// for each lock file the folder held before the operation. The operation
// holds a byte of its mark (BYTE_PRESENZA) from before it writes it until it
// removes it, so no start takes a running operation's mark for one left.
constexpr char PREFISSO_SEGNO[] = ".sostituzioni-altrove-";

QString postazione() { return QSysInfo::machineHostName(); }

// A mark as it reads; `letto` false when it could not be read (it is
// there, or could not be checked): nothing is taken from it.
struct SegnoLetto {
  QString postazione, cartella, identita;
  QStringList blocchi;
  bool letto = true;
};

SegnoLetto leggi_segno_altrove(const QString& segno) {
  SegnoLetto out;
  QByteArray byte;
  switch (tarvo::leggi_file(segno, byte)) {
    case tarvo::EsitoLetturaFile::Letto:
      break;
    case tarvo::EsitoLetturaFile::Assente:
      return out;  // gone meanwhile: it says nothing
    case tarvo::EsitoLetturaFile::Fallito:
      out.letto = false;
      return out;
  }
  for (const QString& riga : QString::fromUtf8(byte).split('\n')) {
    const qsizetype tab = riga.indexOf('\t');
    if (tab < 0) continue;
    const QString chiave = riga.left(tab), valore = riga.mid(tab + 1);
    if (chiave == QLatin1String("postazione")) out.postazione = valore;
    else if (chiave == QLatin1String("cartella")) out.cartella = valore;
    else if (chiave == QLatin1String("identita")) out.identita = valore;
    else if (chiave == QLatin1String("blocco")) out.blocchi << valore;
  }
  return out;
}

// Whether `cartella` is the folder a mark names, and not an empty mount
// point or another folder now at its path: the system knows it by the same
// identity; or, should the system number the disk anew (a removable disk
// attached again), it holds a list or a work folder of `modelli`, which an
// empty mount point or a folder of another's does not.
// A folder that cannot be checked or listed is not known to be it: the
// mark stays for a later start.
bool e_la_cartella_del_segno(const SegnoLetto& s, const QStringList& modelli) {
  const QString& cartella = s.cartella;
  if (tarvo::e_cartella(cartella) != tarvo::Risposta::Si) return false;
  if (s.identita.isEmpty() || identita_di(cartella).id == s.identita) return true;
  QStringList lavori;
  return elenco_pendente(cartella) ||
         (tarvo::elenca_cartella(cartella, lavori, modelli, tarvo::VociCartella::Cartelle) && !lavori.isEmpty());
}

// The lock files ("*.lck", hidden ones included) of `cartella`. False when
// the folder could not be listed.
[[nodiscard]] bool file_blocco(const QString& cartella, QStringList& blocchi) {
  return tarvo::elenca_cartella(cartella, blocchi, {QStringLiteral("*.lck")}, tarvo::VociCartella::File);
}

// The lock files of `cartella` that are not among `prima` go, each only when
// no process holds any byte of it; then the folder is synced. The record
// manager takes its locks on files beside the databases an operation
// replaces: in a folder of the user's they are the operation's. False when
// one stays (held, or its removal failed): the mark that names them stays
// for a later start.
bool togli_blocchi_non_suoi(const QString& cartella, const QStringList& prima) {
  bool tolti = false, tutti = true;
  QStringList blocchi;
  if (!file_blocco(cartella, blocchi)) return false;  // not known to be gone
  for (const QString& b : blocchi) {
    if (prima.contains(b)) continue;
    bool libero = false;
    {
      FileBlocchi intero;
      libero = intero.apri(QDir(cartella).filePath(b), false, true) == OK && intero.blocca_intero() == OK;
    }
    if (libero && togli_alla_fine(QDir(cartella).filePath(b))) tolti = true;
    else if (tarvo::controlla_voce(QDir(cartella).filePath(b)) != tarvo::Presenza::Assente) tutti = false;
  }
  // Their going durable before the mark that names them goes.
  if (tolti && !sincronizza_cartella(cartella)) tutti = false;
  return tutti;
}

// The mark goes, its lock let go first, and the data folder synced.
void togli_segno(const QString& segno, FileBlocchi& blocco, const QString& cartella_dati) {
  blocco.chiudi();
  // ammesso: a mark that would not go is ended again at the next start.
  (void)togli_file(segno);
  // The mark is gone: one that a cut brings back is ended again at the next
  // start, its folder's work already done.
  (void)sincronizza_cartella(cartella_dati);
}

}  // namespace

ConfrontoCartelle stessa_cartella(const QString& a, const QString& b) {
  if (stesso_oggetto(a, b)) return {Cartelle::Stessa, {}, {}};
  // A folder that cannot be checked cannot be told from the other; a name
  // that is not a folder is another.
  bool cartelle = true;
  for (const QString& c : {a, b}) {
    const tarvo::Risposta r = tarvo::e_cartella(c);
    if (r == tarvo::Risposta::Fallita)
      return {Cartelle::Indistinguibili, QDir::cleanPath(QFileInfo(c).absoluteFilePath()), tarvo::GuastoScrittura::Altro};
    cartelle = cartelle && r == tarvo::Risposta::Si;
  }
  if (!cartelle) return {};
  // Probes of earlier comparisons whose removal failed, old enough to be
  // nobody's now.
  for (const QString& c : {a, b})
    for (const QString& f : sonde_vecchie(c))
      (void)tarvo::rimuovi_file(f);  // ammesso: a probe that stays goes at a later comparison or start
  // A probe made in one that does not show in the other tells two folders;
  // both shown tell one; a folder with no probe leaves it untold.
  ConfrontoCartelle incerto;
  for (const auto& [in, altrove] : {std::pair{a, b}, std::pair{b, a}}) {
    const Sonda s = prova_sonda(in, altrove);
    if (s.guasto == tarvo::GuastoScrittura::Nessuno) {
      if (!s.vista) return {Cartelle::Diverse, {}, {}};
    } else if (incerto.esito != Cartelle::Indistinguibili) {
      incerto = {Cartelle::Indistinguibili, QDir::cleanPath(QFileInfo(in).absoluteFilePath()), s.guasto};
    }
  }
  return incerto.esito == Cartelle::Indistinguibili ? incerto : ConfrontoCartelle{Cartelle::Stessa, {}, {}};
}

bool rimuovi_sonde_lasciate(const QString& cartella_dati) {
  if (sonde_vecchie(cartella_dati).isEmpty()) return false;
  // One station cleans at a time.
  FileBlocchi pulizia;
  const QDir dir(cartella_dati);
  if (pulizia.apri(dir.filePath(QLatin1String(NOME_PRESENZA))) != OK || pulizia.blocca(BYTE_PULIZIA) != OK)
    return false;
  bool tolte = false;
  for (const QString& f : sonde_vecchie(cartella_dati))
    tolte = tarvo::rimuovi_file(f) == tarvo::EsitoRimozione::Rimosso || tolte;
  // Probes that a cut brings back go again at a later start.
  if (tolte) (void)sincronizza_cartella(cartella_dati);
  return tolte;
}

struct SegnoAltrove::Stato {
  QString segno, cartella, cartella_dati, lavoro;
  QStringList blocchi_prima;
  FileBlocchi blocco;  // held while the operation runs
  Status esito = OK;
};

SegnoAltrove::SegnoAltrove(const QString& cartella_dati, const QString& cartella) : s_(std::make_unique<Stato>()) {
  Stato& st = *s_;
  st.cartella = QDir::cleanPath(QFileInfo(cartella).absoluteFilePath());
  st.cartella_dati = QDir::cleanPath(QFileInfo(cartella_dati).absoluteFilePath());
  // The lock files there before are the folder's own: a folder that cannot
  // be listed would have them taken for the operation's, and removed.
  if (!file_blocco(st.cartella, st.blocchi_prima)) {
    st.esito = SISTEMA;
    return;
  }
  auto* g = QRandomGenerator::system();
  const QString nome = QDir(st.cartella_dati).absoluteFilePath(
      QLatin1String(PREFISSO_SEGNO) + QString("%1").arg(g->generate64(), 16, 16, QChar('0')));
  // Held before it says anything: a start that finds it meanwhile leaves it.
  st.esito = st.blocco.apri(nome);
  if (st.esito != OK || st.blocco.blocca(BYTE_PRESENZA) != OK) {
    if (st.esito != DISCO_PIENO) st.esito = SISTEMA;
    st.blocco.chiudi();
    (void)tarvo::rimuovi_file(nome);  // ammesso: a mark that says nothing goes at the next start
    return;
  }
  nota_cambio(QStringLiteral("nuovo"), nome);
  QString testo = "postazione\t" + postazione() + "\ncartella\t" + st.cartella + "\nidentita\t" +
                  identita_di(st.cartella).id + "\n";
  for (const QString& b : st.blocchi_prima) testo += "blocco\t" + b + "\n";
  int errore = 0;
  bool scritto = false;
  {
    tarvo::FileAperto f;
    scritto = f.apri(nome, tarvo::ModoApertura::Sostituisci, &errore) == tarvo::EsitoAperturaFile::Aperto &&
              f.scrivi(testo.toUtf8(), &errore);
    scritto = f.aperto() && f.chiudi(scritto ? &errore : nullptr) && scritto;
  }
  if (!scritto && tarvo::guasto_di_errore(errore) == tarvo::GuastoScrittura::DiscoPieno) st.esito = DISCO_PIENO;
  if (!scritto || !sincronizza_file(nome) || !sincronizza_cartella(st.cartella_dati)) {
    if (st.esito != DISCO_PIENO) st.esito = SISTEMA;
    st.blocco.chiudi();
    (void)tarvo::rimuovi_file(nome);  // ammesso: a mark its operation never used goes at the next start
    return;
  }
  st.segno = nome;
}

void SegnoAltrove::lavoro(const QString& cartella) { s_->lavoro = cartella; }

SegnoAltrove::~SegnoAltrove() {
  Stato& st = *s_;
  // A list pending there, or the work folder still there (it would not go):
  // the next start ends them, then the mark.
  if (st.segno.isEmpty() || elenco_pendente(st.cartella) ||
      (!st.lavoro.isEmpty() && tarvo::controlla_percorso(st.lavoro) != tarvo::Presenza::Assente))
    return;
  // Nothing of the operation stays in the user's folder, then the mark goes:
  // a lock file that stays keeps it, for the next start.
  if (togli_blocchi_non_suoi(st.cartella, st.blocchi_prima)) togli_segno(st.segno, st.blocco, st.cartella_dati);
}

bool SegnoAltrove::valido() const { return !s_->segno.isEmpty(); }
Status SegnoAltrove::esito() const { return valido() ? OK : s_->esito == DISCO_PIENO ? DISCO_PIENO : SISTEMA; }

void concludi_operazioni_altrove(const QString& cartella_dati, const QStringList& modelli) {
  const QDir dir(cartella_dati);
  // Marks that cannot be listed, or read, stay for a later start.
  QStringList segni;
  if (!tarvo::elenca_cartella(cartella_dati, segni, {QLatin1String(PREFISSO_SEGNO) + '*'}, tarvo::VociCartella::File))
    return;
  for (const QString& nome : segni) {
    const QString segno = dir.filePath(nome);
    // Another station's: it is that station's to end.
    if (const SegnoLetto prima = leggi_segno_altrove(segno);
        !prima.letto || (!prima.postazione.isEmpty() && prima.postazione != postazione()))
      continue;
    // Its operation still runs (another start of this station's, or this
    // process's own): it is left alone.
    FileBlocchi blocco;
    if (blocco.apri(segno, false, true) != OK || blocco.blocca(BYTE_PRESENZA) != OK) continue;
    const SegnoLetto s = leggi_segno_altrove(segno);
    if (!s.letto) continue;
    // Cut before it said anything: its operation made nothing yet.
    if (s.postazione.isEmpty() && s.cartella.isEmpty()) {
      togli_segno(segno, blocco, cartella_dati);
      continue;
    }
    if (s.postazione != postazione() || s.cartella.isEmpty()) continue;
    // A folder this station cannot reach now, or another one at its path.
    if (!e_la_cartella_del_segno(s, modelli)) continue;
    const QString& cartella = s.cartella;
    QStringList blocchi_ora;
    if (!file_blocco(cartella, blocchi_ora)) continue;
    if (!prova_a_concludere(cartella, 0).concluse()) {
      // The lock files this ending made go again; the operation's stay with
      // its mark for the next start.
      (void)togli_blocchi_non_suoi(cartella, blocchi_ora);  // ammesso: the mark stays in any case
      continue;
    }
    // Its work folders go before its mark: a cut between them leaves a mark
    // that the next start ends. Its lock file too may be lost with a cut: no
    // station works in a folder of the user's, so a work folder without one
    // goes as well.
    const QDir altrove(cartella);
    bool tolte = false;
    QStringList lavori;
    if (!tarvo::elenca_cartella(cartella, lavori, modelli, tarvo::VociCartella::Cartelle)) continue;
    for (const QString& c : lavori) {
      const QString lavoro = altrove.filePath(c);
      if (togli_cartella_lavoro(lavoro)) continue;
      // Only one known to have no lock file (a lock that cannot be checked
      // may be held).
      if (tarvo::controlla_percorso(QDir(lavoro).filePath(QLatin1String(NOME_BLOCCO_LAVORO))) ==
          tarvo::Presenza::Assente)
        tolte = tarvo::rimuovi_albero(lavoro) || tolte;
    }
    // Their going durable before the mark goes; else the mark stays.
    if (tolte && !sincronizza_cartella(cartella)) continue;
    // A mark of an older version names no lock files: those there before
    // this ending stay.
    const bool blocchi_tolti = togli_blocchi_non_suoi(cartella, s.identita.isEmpty() ? blocchi_ora : s.blocchi);
    if (!sincronizza_cartella(cartella)) continue;
    // A work folder or a lock file that would not go keeps the mark, for a
    // later start.
    if (!blocchi_tolti || !tarvo::elenca_cartella(cartella, lavori, modelli, tarvo::VociCartella::Cartelle) ||
        !lavori.isEmpty())
      continue;
    togli_segno(segno, blocco, cartella_dati);
  }
}

struct CartellaLavoro::Stato {
  QString cartella;    // empty when it could not be made
  FileBlocchi blocco;  // closed before the folder goes
  bool valida = false;
  Status esito = OK;
};

CartellaLavoro::CartellaLavoro(const QString& modello) : s_(std::make_unique<Stato>()) {
  Stato& st = *s_;
  // `modello` with its last six letters ("XXXXXX") random, or six random
  // letters after it; a name already there is tried again under another.
  static const char lettere[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString base = modello;
  if (base.endsWith(QLatin1String("XXXXXX"))) base.chop(6);
  auto* g = QRandomGenerator::global();
  int errore = 0;
  for (int i = 0; i < 100 && st.cartella.isEmpty(); ++i) {
    QString nome = base;
    for (int k = 0; k < 6; ++k) nome += QLatin1Char(lettere[g->bounded(int(sizeof lettere) - 1)]);
    if (tarvo::crea_cartella_nuova(nome, &errore)) {
      st.cartella = nome;
      break;
    }
#ifdef _WIN32
    if (errore != ERROR_ALREADY_EXISTS && errore != ERROR_FILE_EXISTS) break;
#else
    if (errore != EEXIST) break;
#endif
  }
  if (st.cartella.isEmpty()) {
    st.esito = tarvo::guasto_di_errore(errore) == tarvo::GuastoScrittura::DiscoPieno ? DISCO_PIENO : SISTEMA;
    return;
  }
  st.esito = st.blocco.apri(QDir(st.cartella).filePath(QLatin1String(NOME_BLOCCO_LAVORO)));
  if (st.esito == OK && st.blocco.blocca(0) != OK) st.esito = SISTEMA;
  st.valida = st.esito == OK;
}

CartellaLavoro::~CartellaLavoro() {
  if (s_->cartella.isEmpty()) return;
  const QString c = QDir::cleanPath(QFileInfo(s_->cartella).absoluteFilePath());
  for (const QString& t : cartelle_trattenute)
    if (t.startsWith(c + '/') || stesso_oggetto(t, c)) return;  // kept for its list
  // Its lock file closed first, then the folder, and its going made durable
  // before whatever comes after it (the mark of a folder of the user's).
  s_->blocco.chiudi();
  // A folder that a cut brings back is a leftover the next clean-up takes.
  if (tarvo::rimuovi_albero(s_->cartella)) (void)sincronizza_cartella(cartella_del_file(c));
}

bool CartellaLavoro::valida() const { return s_->valida; }
Status CartellaLavoro::esito() const { return s_->esito == OK || s_->esito == DISCO_PIENO ? s_->esito : SISTEMA; }
QString CartellaLavoro::percorso() const { return s_->cartella; }

bool rimuovi_cartelle_di_lavoro(const QString& cartella_dati, const QStringList& modelli) {
  const QDir dir(cartella_dati);
  // A folder that cannot be listed keeps them for a later start.
  QStringList avanzi;
  if (!tarvo::elenca_cartella(cartella_dati, avanzi, modelli, tarvo::VociCartella::Cartelle) || avanzi.isEmpty())
    return false;
  // Not while a list waits: the folders it names hold its files (nor while
  // one cannot be checked).
  if (tarvo::controlla_percorso(dir.filePath(ELENCO_SPOSTAMENTI)) != tarvo::Presenza::Assente) return false;
  // One station cleans at a time (byte 1 of the presence file): two removing
  // the same folder at once would each leave what the other took first.
  FileBlocchi pulizia;
  if (pulizia.apri(dir.filePath(QLatin1String(NOME_PRESENZA))) != OK || pulizia.blocca(BYTE_PULIZIA) != OK)
    return false;
  bool tolte = false;
  for (const QString& nome : avanzi) {
    const QString cartella = dir.filePath(nome);
    const tarvo::Presenza suo_blocco =
        tarvo::controlla_percorso(QDir(cartella).filePath(QLatin1String(NOME_BLOCCO_LAVORO)));
    if (suo_blocco == tarvo::Presenza::Fallito) continue;  // it may be held: it stays
    if (suo_blocco != tarvo::Presenza::Assente) {
      tolte = togli_cartella_lavoro(cartella) || tolte;
      continue;
    }
    // Made by an older version, or being made: only with no station connected.
    FileBlocchi presenza;
    if (presenza.apri(dir.filePath(QLatin1String(NOME_PRESENZA))) != OK || presenza.blocca(0) != OK) continue;
    tolte = tarvo::rimuovi_albero(cartella) || tolte;
  }
  // Leftovers that a cut brings back go again at a later start.
  if (tolte) (void)sincronizza_cartella(cartella_dati);
  return tolte;
}

void al_blocco_elenco(std::function<void()> f) { hook_blocco_elenco = std::move(f); }

void fallisci_sonda(int volte, tarvo::GuastoScrittura guasto, const QString& cartella) {
  sonde_fallite = std::max(0, volte);
  guasto_sonde_fallite = guasto;
  cartella_sonde_fallite = cartella.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(cartella).absoluteFilePath());
}

void alla_sonda(std::function<void(const QString&)> f) { hook_sonda = std::move(f); }

void altro_disco(const QString& cartella) {
  cartella_altro_disco = cartella.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(cartella).absoluteFilePath());
}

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