#include "platform/recman/postazioni.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <algorithm>
#include <chrono>
#include <memory>
#include <set>

#include "platform/base/file_aperto.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_recman.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/blocchi.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#endif

namespace vmx {

namespace {

constexpr char PREFISSO_VOCE[] = ".postazione-";
// An entry is written under this name, its lock taken, then renamed: no
// station ever finds an entry with no lock or no text.
constexpr char PREFISSO_VOCE_NUOVA[] = ".nuova-postazione-";
// The byte of an entry that its station holds: far past its text, which
// must stay writable on systems whose locks bar the bytes they cover.
constexpr uint64_t BYTE_VIVA = 1ULL << 40;
// A look at the other stations' entries, at most this often while writing.
constexpr auto INTERVALLO_SGUARDO = std::chrono::seconds(2);
// The file a station writes to read the folder's clock: the probes' prefix,
// so that one left by a station killed on the way goes with theirs.
constexpr char PREFISSO_OROLOGIO[] = ".sonda-tarvo-";

struct Voce {
  QString macchina, identita, avvio_processo;
  qint64 processo = 0;
  QDateTime inizio, aggiornata;
  bool leggibile = false;  // its file could be read (whatever its text)
  bool letta = false;      // and its text is whole
  bool assente = false;    // it was gone when it was read
};

// Test hook: the machine and the clock's offset this process's entries show.
QString& macchina_simulata() {
  static QString m;
  return m;
}
qint64 scarto_simulato = 0;
// Test hook: the boot's identity cannot be read.
bool avvio_illeggibile = false;

QString nome_macchina() {
  return macchina_simulata().isEmpty() ? QSysInfo::machineHostName() : macchina_simulata();
}

QDateTime adesso_per_voce() { return QDateTime::currentDateTimeUtc().addSecs(scarto_simulato); }

QString identita_macchina() { return QString::fromLatin1(QSysInfo::machineUniqueId().toHex()); }

qint64 processo_corrente() {
#ifdef _WIN32
  return qint64(GetCurrentProcessId());
#else
  return qint64(::getpid());
#endif
}

#ifndef _WIN32
// What /proc tells of process `pid`: its state letter and when it started
// (the boot's id and the start in clock ticks); `letto` false where it
// cannot be read.
struct StatoProcesso {
  bool letto = false;
  char stato = 0;
  QString avvio;
};

StatoProcesso stato_del_processo(qint64 pid) {
  StatoProcesso out;
  QByteArray t;
  if (tarvo::leggi_file(QStringLiteral("/proc/%1/stat").arg(pid), t) != tarvo::EsitoLetturaFile::Letto) return out;
  const int fine_nome = t.lastIndexOf(')');
  if (fine_nome < 0) return out;
  // The fields after the name, from the state (the third); the start time
  // is the twenty-second.
  const QList<QByteArray> campi = t.mid(fine_nome + 2).split(' ');
  if (campi.size() < 20 || campi[0].isEmpty()) return out;
  // Where the boot's identity cannot be read, the start shows only the
  // clock ticks (":ticks"), which say nothing of the boot.
  QByteArray avvio;
  if (avvio_illeggibile ||
      tarvo::leggi_file(QStringLiteral("/proc/sys/kernel/random/boot_id"), avvio) != tarvo::EsitoLetturaFile::Letto)
    avvio.clear();
  avvio = avvio.trimmed();
  out.letto = true;
  out.stato = campi[0][0];
  out.avvio = QString::fromLatin1(avvio + ':' + campi[19]);
  return out;
}
#endif

// What tells a process from a later one given the same number: when it
// started, as the system counts. Empty where it cannot be read.
QString avvio_del_processo(qint64 pid) {
#ifdef _WIN32
  HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
  if (!h) return {};
  FILETIME creato{}, fine{}, nucleo{}, utente{};
  const bool ok = GetProcessTimes(h, &creato, &fine, &nucleo, &utente);
  CloseHandle(h);
  if (!ok) return {};
  return QString::number((quint64(creato.dwHighDateTime) << 32) | creato.dwLowDateTime);
#else
  return stato_del_processo(pid).avvio;
#endif
}

// What the system tells of a process of this machine: ended, still at work,
// or nothing sure (a check that failed for another reason than "no such
// process", a start that cannot be compared whole).
enum class Processo { Finito, Vivo, Ignoto };

// Whether the process that started at `ora` is the one that started at
// `avvio` (both as avvio_del_processo gives them, `avvio` non-empty).
Processo stesso_avvio(const QString& avvio, const QString& ora) {
  if (ora.isEmpty()) return Processo::Ignoto;
#ifdef _WIN32
  return ora == avvio ? Processo::Vivo : Processo::Finito;
#else
  // "boot:ticks". Other ticks are another process, whatever the boot (the
  // one of `avvio` would still have its own); the same ticks tell the same
  // process only within the same boot, which must be known on both sides.
  const qsizetype a = avvio.lastIndexOf(QLatin1Char(':')), o = ora.lastIndexOf(QLatin1Char(':'));
  if (a < 0 || o < 0) return ora == avvio ? Processo::Vivo : Processo::Finito;
  if (QStringView(avvio).mid(a + 1) != QStringView(ora).mid(o + 1)) return Processo::Finito;
  if (a == 0 || o == 0) return Processo::Ignoto;
  return QStringView(avvio).left(a) == QStringView(ora).left(o) ? Processo::Vivo : Processo::Finito;
#endif
}

// Whether process `pid` of this machine still runs, and is the one that
// started at `avvio` (when that is known). One that ended and waits to be
// reaped by its parent (a zombie) runs no more: it holds no file, writes
// nothing. Only "no such process" or another start tells it ended.
Processo processo_vivo(qint64 pid, const QString& avvio) {
  if (pid <= 0) return Processo::Finito;
#ifdef _WIN32
  HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
  if (!h) {
    const DWORD e = GetLastError();
    if (e == ERROR_INVALID_PARAMETER) return Processo::Finito;  // no such process
    if (e == ERROR_ACCESS_DENIED) return Processo::Vivo;        // there, of another user
    return Processo::Ignoto;
  }
  DWORD codice = 0;
  const bool letto = GetExitCodeProcess(h, &codice);
  CloseHandle(h);
  if (!letto) return Processo::Ignoto;
  if (codice != STILL_ACTIVE) return Processo::Finito;
  if (avvio.isEmpty()) return Processo::Vivo;
  return stesso_avvio(avvio, avvio_del_processo(pid));
#else
  if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return Processo::Finito;
  const StatoProcesso p = stato_del_processo(pid);
  if (p.letto && (p.stato == 'Z' || p.stato == 'X')) return Processo::Finito;
  if (avvio.isEmpty()) return Processo::Vivo;
  return stesso_avvio(avvio, p.avvio);
#endif
}

QString testo_voce(const Voce& v) {
  return QStringLiteral("macchina\t%1\nidentita\t%2\nprocesso\t%3\navvio_processo\t%4\ninizio\t%5\naggiornata\t%6\n")
      .arg(v.macchina, v.identita)
      .arg(v.processo)
      .arg(v.avvio_processo, v.inizio.toString(Qt::ISODateWithMs), v.aggiornata.toString(Qt::ISODateWithMs));
}

// An entry as it reads: `leggibile` when its file could be read, `letta`
// when its text is whole; `assente` when it was not there to be read.
Voce leggi_voce(const QString& file) {
  Voce v;
  QByteArray testo;
  switch (tarvo::leggi_file(file, testo)) {
    case tarvo::EsitoLetturaFile::Assente:
      v.assente = true;
      return v;
    case tarvo::EsitoLetturaFile::Fallito:
      return v;
    case tarvo::EsitoLetturaFile::Letto:
      break;
  }
  v.leggibile = true;
  for (const QByteArray& riga : testo.split('\n')) {
    const int tab = riga.indexOf('\t');
    if (tab < 0) continue;
    const QByteArray chiave = riga.left(tab);
    const QString valore = QString::fromUtf8(riga.mid(tab + 1));
    if (chiave == "macchina") v.macchina = valore;
    if (chiave == "identita") v.identita = valore;
    if (chiave == "processo") v.processo = valore.toLongLong();
    if (chiave == "avvio_processo") v.avvio_processo = valore;
    if (chiave == "inizio") v.inizio = QDateTime::fromString(valore, Qt::ISODateWithMs);
    if (chiave == "aggiornata") v.aggiornata = QDateTime::fromString(valore, Qt::ISODateWithMs);
  }
  v.letta = !v.macchina.isEmpty() && v.processo > 0 && v.inizio.isValid() && v.aggiornata.isValid();
  return v;
}

bool stessa_macchina(const Voce& v) {
  if (v.macchina != nome_macchina()) return false;
  const QString io = identita_macchina();
  return v.identita.isEmpty() || io.isEmpty() || v.identita == io;
}

// How long ago, for the user: "meno di un minuto fa", "7 minuti fa", ...
QString tempo_fa(qint64 secondi) {
  if (secondi < 60) return QStringLiteral("meno di un minuto fa");
  const qint64 minuti = secondi / 60;
  if (minuti < 2) return QStringLiteral("un minuto fa");
  if (minuti < 120) return QStringLiteral("%1 minuti fa").arg(minuti);
  const qint64 ore = minuti / 60;
  if (ore < 48) return QStringLiteral("%1 ore fa").arg(ore);
  return QStringLiteral("%1 giorni fa").arg(ore / 24);
}

// How long ago an entry was last written, by the folder's clock.
struct Eta {
  enum class Stato {
    Nota,     // `secondi`
    Ignota,   // the folder's clock cannot be read there (a folder this station may not write in)
    Incerta,  // the folder's clock did not answer (a probe refused by a failing or full disk): the
              // entry may be young, so its station counts as one at work
    Fallita,  // a file's time could not be read: nothing is told of the entry's age
  };
  Stato stato = Stato::Ignota;
  qint64 secondi = 0;
  QDateTime scritta;  // the entry's own file time (UTC), when it was read
};

// The station of an entry as the user knows it: its machine, its process,
// since when it works (its own clock's time) and when it last wrote its
// entry (by the folder's clock; when that cannot be told, the file's time).
QString descrizione(const Voce& v, const Eta& eta) {
  const QString formato = QStringLiteral("dd/MM/yyyy hh:mm");
  const QString ultimo = eta.stato == Eta::Stato::Nota ? tempo_fa(eta.secondi)
                                                        : QStringLiteral("il ") + eta.scritta.toLocalTime().toString(formato);
  return QStringLiteral("%1, processo %2, al lavoro dal %3, ultimo segno di vita %4")
      .arg(v.macchina)
      .arg(v.processo)
      .arg(v.inizio.toLocalTime().toString(formato), ultimo);
}

// This station's entry while it has a connection.
struct Propria {
  QString cartella;  // absolute, with a trailing separator
  QString file;      // empty while there is none
  std::unique_ptr<FileBlocchi> blocco;
  Voce voce;
  std::chrono::steady_clock::time_point rinnovata, sguardo;
  bool guarda_subito = false;
  std::set<QString> viste_vive;  // entries whose lock was seen held: stations at work, locks reaching
  std::set<QString> finite;      // entries of stations known ended that would not go: removed at the next look
  Status fermata = OK;           // the status every write gets once this station stopped
  DomandaPostazione domanda;     // what the start asks of a station that gives no sign of life
  std::set<QString> chieste;     // entries asked about
};

Propria& P() {
  static Propria p;
  return p;
}

QString& conflitto() {
  static QString c;
  return c;
}

QString con_separatore(const QString& cartella) {
  QString dir = QDir::cleanPath(QFileInfo(cartella).absoluteFilePath());
  if (!dir.endsWith('/')) dir += '/';
  return dir;
}

// The entry's text, written over what is there (a refresh writes a text of
// the same length, so a station that reads meanwhile finds it whole). A
// refresh (`rinnovo`) never makes again an entry that is not there. On a
// failure `errore`, when given, holds the system's code.
bool scrivi_voce(const QString& file, const Voce& v, bool rinnovo, int* errore = nullptr) {
  tarvo::FileAperto f;
  if (f.apri(file, rinnovo ? tarvo::ModoApertura::Scrittura : tarvo::ModoApertura::Crea, errore) !=
      tarvo::EsitoAperturaFile::Aperto)
    return false;
  const QByteArray testo = testo_voce(v).toUtf8();
  return f.scrivi(testo, errore) && f.ridimensiona(testo.size(), errore) && f.chiudi(errore);
}

// `da` renamed `a` by the system's own rename, which moves the file itself
// (never a link and a removal: through a network mount the link can be
// another file, whose lock is free), so the lock its station holds stays on
// it under the new name. The name is new (random), and a name there, or
// one that cannot be checked, is never renamed onto (rinomina_se_libero).
// OK, or DISCO_PIENO / DISCO: a disk's failure, never SISTEMA, which an
// open reads as an archive not there.
Status rinomina_voce(const QString& da, const QString& a) {
  int errore = 0;
  if (tarvo::rinomina_se_libero(da, a, &errore)) return OK;
  return tarvo::guasto_di_errore(errore) == tarvo::GuastoScrittura::DiscoPieno ? DISCO_PIENO : DISCO;
}

// What a reading of the folder's clock found.
enum class Orologio {
  Letto,        // the time
  SolaLettura,  // no probe can be written there: the folder refuses this station's writes
  Incerto,      // a probe could not be made, written or closed for another reason (a disk that fails, a full one)
  Fallito,      // a probe was written and its time could not be read
};

// The folder's own clock: the time its file system gives a file written in
// it now (a probe, removed again), in UTC. Entries are aged against it, so
// that a station's clock, set wrong, never makes another's entry look old
// or new.
Orologio ora_della_cartella(const QString& dir, QDateTime& ora) {
  ora = {};
  const QString sonda = dir + QLatin1String(PREFISSO_OROLOGIO) +
                        QString("%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QChar('0'));
  bool scritta = false;
  {
    tarvo::FileAperto f;
    switch (f.apri(sonda, tarvo::ModoApertura::CreaNuovo)) {
      case tarvo::EsitoAperturaFile::Aperto:
        break;
      case tarvo::EsitoAperturaFile::Assente:
        return Orologio::Incerto;
      case tarvo::EsitoAperturaFile::Fallito:
        // Only a folder this station may not write in has no clock to read;
        // a probe refused for any other reason tells nothing.
        return tarvo::scrivibile(dir) == tarvo::Risposta::No ? Orologio::SolaLettura : Orologio::Incerto;
    }
    scritta = f.scrivi("t", 1);
    scritta = f.chiudi() && scritta;
  }
  tarvo::DatiPercorso dati;
  const tarvo::Presenza p = scritta ? tarvo::controlla_percorso(sonda, dati) : tarvo::Presenza::Assente;
  // One that would not go is removed with the probes left at the next start.
  (void)tarvo::rimuovi_file(sonda);
  if (!scritta) return Orologio::Incerto;
  if (p != tarvo::Presenza::File || !dati.modificato.isValid()) return Orologio::Fallito;
  ora = dati.modificato;
  return Orologio::Letto;
}

// The age of `file` by the folder's clock `ora` (read as `orologio` tells).
Eta eta_file(const QString& file, const QDateTime& ora, Orologio orologio) {
  Eta e;
  if (orologio == Orologio::Fallito) {
    e.stato = Eta::Stato::Fallita;
    return e;
  }
  tarvo::DatiPercorso dati;
  if (tarvo::controlla_percorso(file, dati) != tarvo::Presenza::File || !dati.modificato.isValid()) {
    e.stato = Eta::Stato::Fallita;
    return e;
  }
  e.scritta = dati.modificato;
  if (orologio == Orologio::Incerto) {
    e.stato = Eta::Stato::Incerta;
    return e;
  }
  if (orologio != Orologio::Letto) return e;  // Ignota
  e.stato = Eta::Stato::Nota;
  e.secondi = std::max<qint64>(0, dati.modificato.secsTo(ora));
  return e;
}

// Removes the entry of a station that ended. One that would not go is still
// known ended at the next look, which tries again.
void togli_finita(Propria& p, const QString& file) {
  p.viste_vive.erase(file);
  if (tarvo::rimuovi_file(file) == tarvo::EsitoRimozione::Fallito) p.finite.insert(file);
  else p.finite.erase(file);
}

// Looks at every entry of `dir` but `propria`: removes those of stations
// that ended (and entries left half made); OK when every other one is of a
// station at work whose lock reaches this one.
Status esamina(const QString& dir, const QString& propria) {
  // The folder's clock is read only when an entry's age matters.
  QDateTime ora;
  bool ora_letta = false;
  Orologio orologio = Orologio::Incerto;
  auto eta = [&](const QString& file) {
    if (!ora_letta) {
      orologio = ora_della_cartella(dir, ora);
      ora_letta = true;
    }
    return eta_file(file, ora, orologio);
  };
  Propria& p = P();
  // A listing that fails is never "no other station".
  QStringList voci;
  if (!tarvo::elenca_cartella(dir, voci)) {
    conflitto() = QStringLiteral("una cartella %1 che non si può leggere").arg(QDir::toNativeSeparators(dir));
    return SISTEMA;
  }
  for (const QString& nome : voci) {
    if (!nome.startsWith(QLatin1String(PREFISSO_VOCE_NUOVA), Qt::CaseInsensitive)) continue;
    const QString file = dir + nome;
    if (file == propria) continue;
    // One left by a station killed on the way goes once it is known old
    // (one whose age cannot be told stays) and its lock is free. Its age
    // comes first: a station making its entry locks the file just after
    // making it, and a look at a young one's lock in between would take
    // the lock from under it.
    if (const Eta e = eta(file); e.stato != Eta::Stato::Nota || e.secondi < POSTAZIONE_SCADUTA) continue;
    FileBlocchi b;
    if (b.apri(file, false, true) != OK || b.blocca(BYTE_VIVA) != OK) continue;
    (void)tarvo::rimuovi_file(file);  // one that would not go is tried again at the next look
  }
  for (const QString& nome : voci) {
    if (!nome.startsWith(QLatin1String(PREFISSO_VOCE), Qt::CaseInsensitive)) continue;
    const QString file = dir + nome;
    if (file == propria) continue;
    FileBlocchi b;
    if (b.apri(file, false, true) != OK) {
      // Gone meanwhile: its station closed (one that cannot be checked is
      // not known gone).
      if (tarvo::controlla_percorso(file) == tarvo::Presenza::Assente) continue;
      // There, but not to be looked at: nothing tells that its station ended.
      conflitto() = QStringLiteral("una postazione la cui voce %1 non si può aprire").arg(QDir::toNativeSeparators(file));
      return SISTEMA;
    }
    const Status st = b.blocca(BYTE_VIVA);
    if (st == BLOCCATO) {
      p.viste_vive.insert(file);
      p.finite.erase(file);
      continue;
    }
    if (st != OK) return st;
    // Its lock is free: the station ended, or its locks do not reach this one.
    const Voce v = leggi_voce(file);
    if (v.assente) continue;  // gone meanwhile: its station closed
    const auto illeggibile = [&] {
      conflitto() = QStringLiteral("una postazione la cui voce %1 non si può leggere").arg(QDir::toNativeSeparators(file));
      return SISTEMA;
    };
    if (!v.leggibile) return illeggibile();
    const bool vista = p.viste_vive.count(file) > 0 || p.finite.count(file) > 0;
    const bool propria_macchina = v.letta && stessa_macchina(v);
    // One this process left (an earlier connection's that would not go) is
    // of a station that ended too.
    const bool nostra = propria_macchina && v.processo == processo_corrente() &&
                        v.avvio_processo == avvio_del_processo(v.processo);
    const Processo processo =
        propria_macchina && !vista && !nostra ? processo_vivo(v.processo, v.avvio_processo) : Processo::Vivo;
    // A text not whole: every entry is durable, text and all, before it
    // takes its name, so only a station cut before that (a power cut) leaves
    // one.
    if (vista || !v.letta || nostra || (propria_macchina && processo == Processo::Finito)) {
      togli_finita(p, file);
      continue;
    }
    // A station that cannot be told ended: never taken over by age. Once it
    // gave no sign of life for the wait, the user may say it is off. An age
    // that could not be read is not an old one, and one the folder's clock
    // could not tell is as a young one: the start waits.
    const Eta e = eta(file);
    if (e.stato == Eta::Stato::Fallita) return illeggibile();
    conflitto() = descrizione(v, e);
    const bool oltre_attesa = e.stato == Eta::Stato::Ignota || e.secondi >= POSTAZIONE_SCADUTA;
    if (oltre_attesa && p.domanda && p.chieste.insert(file).second && p.domanda(conflitto())) {
      togli_finita(p, file);
      continue;
    }
    // A process of this machine that cannot be told ended or at work is as
    // a station of another machine whose state is unknown.
    return propria_macchina && processo == Processo::Vivo ? BLOCCHI_NON_CONDIVISI : POSTAZIONE_INCERTA;
  }
  return OK;
}

void togli_propria() {
  Propria& p = P();
  // The entry goes before its lock: no station finds it with its lock free.
  // One that would not go is of a station that ended once its lock is let
  // go: this machine's stations remove it (its process gone), another's ask.
  if (!p.file.isEmpty()) (void)tarvo::rimuovi_file(p.file);
  p.blocco.reset();
  p.file.clear();
}

}  // namespace

Status entra_in_cartella(const QString& cartella) {
  Propria& p = P();
  togli_propria();
  p.cartella = con_separatore(cartella);
  p.viste_vive.clear();
  if (const Status st = esamina(p.cartella, QString()); st != OK) return st;
  auto* g = QRandomGenerator::global();
  const QString codice = QString("%1").arg(g->generate64(), 16, 16, QChar('0'));
  const QString nuova = p.cartella + QLatin1String(PREFISSO_VOCE_NUOVA) + codice;
  const QString file = p.cartella + QLatin1String(PREFISSO_VOCE) + codice;
  auto blocco = std::make_unique<FileBlocchi>();
  if (const Status st = blocco->apri(nuova); st != OK) {
    // A folder this station cannot write (read only): it writes nothing
    // there either, and needs no entry. One whose right to write cannot be
    // checked is not known read only: refused, as the failed make.
    if (st == DISCO_PIENO) return st;
    switch (tarvo::scrivibile(p.cartella)) {
      case tarvo::Risposta::No:
        return OK;
      case tarvo::Risposta::Fallita:
        conflitto() = QStringLiteral("una cartella %1 di cui non si può sapere se sia scrivibile")
                          .arg(QDir::toNativeSeparators(p.cartella));
        return SISTEMA;
      case tarvo::Risposta::Si:
        break;
    }
    // A disk's failure, never SISTEMA: an open reads that as an archive not
    // there.
    return st == SISTEMA ? DISCO : st;
  }
  // One half made that would not go is removed by the next look once old.
  const auto togli_nuova = [&] { (void)tarvo::rimuovi_file(nuova); };
  if (const Status st = blocco->blocca(BYTE_VIVA); st != OK) {
    blocco.reset();
    togli_nuova();
    return st == BLOCCATO ? SISTEMA : st;
  }
  Voce v;
  v.macchina = nome_macchina();
  v.identita = identita_macchina();
  v.processo = processo_corrente();
  v.avvio_processo = avvio_del_processo(v.processo);
  v.inizio = v.aggiornata = adesso_per_voce();
  v.letta = true;
  // The text is made durable before the entry has its name, and the name
  // after it: a power cut leaves the entry whole or not there (or the one
  // being made, which no station takes for an entry). Where a sync fails
  // the entry stands all the same: one a cut leaves without its whole text
  // is taken for a station that ended, and a name a cut undoes is of a
  // station that ended with it.
  // Told for what the disk said: no room, or a disk's failure (never a
  // full disk it did not say, nor an archive not there).
  if (int errore = 0; !scrivi_voce(nuova, v, false, &errore)) {
    blocco.reset();
    togli_nuova();
    return tarvo::guasto_di_errore(errore) == tarvo::GuastoScrittura::DiscoPieno ? DISCO_PIENO : DISCO;
  }
  (void)tarvo::sincronizza_file_su_disco(nuova);  // see above
  if (const Status st = rinomina_voce(nuova, file); st != OK) {
    blocco.reset();
    togli_nuova();
    return st;
  }
  (void)tarvo::sincronizza_cartella_su_disco(p.cartella);  // see above
  p.file = file;
  p.blocco = std::move(blocco);
  p.voce = v;
  p.rinnovata = p.sguardo = std::chrono::steady_clock::now();
  p.guarda_subito = false;
  // Two stations that came at once each find the other now.
  if (const Status st = esamina(p.cartella, p.file); st != OK) {
    togli_propria();
    return st;
  }
  return OK;
}

void esci_dalla_cartella() {
  togli_propria();
  P().viste_vive.clear();
}

void azzera_postazione() {
  esci_dalla_cartella();
  P().fermata = OK;
  P().chieste.clear();
  P().finite.clear();
}

void rinnova_postazione() {
  Propria& p = P();
  if (p.file.isEmpty() || p.fermata != OK) return;
  const auto adesso = std::chrono::steady_clock::now();
  if (adesso - p.rinnovata < std::chrono::seconds(POSTAZIONE_RINNOVO)) return;
  p.rinnovata = adesso;
  // Removed by another station, which took this one for ended: it is not
  // made again here (the next turn to write stops). One that cannot be
  // checked is not written either: the next refresh tries again.
  if (tarvo::controlla_percorso(p.file) != tarvo::Presenza::File) return;
  p.voce.aggiornata = adesso_per_voce();
  // A refresh that fails is tried again a minute later: the entry only
  // ages meanwhile.
  static_cast<void>(scrivi_voce(p.file, p.voce, true));
}

Status postazione_in_regola() {
  Propria& p = P();
  if (p.fermata != OK) return p.fermata;
  if (p.file.isEmpty()) return OK;
  switch (tarvo::controlla_percorso(p.file)) {
    case tarvo::Presenza::Assente:
      conflitto() = QStringLiteral("una postazione che ha preso questa per chiusa");
      p.fermata = BLOCCHI_NON_CONDIVISI;
      return p.fermata;
    case tarvo::Presenza::Fallito:
      // Whether its entry is still there cannot be told: this write is
      // refused as a disk's failure, and the next one looks again.
      return DISCO;
    case tarvo::Presenza::File:
    case tarvo::Presenza::Altro:
      break;
  }
  const auto adesso = std::chrono::steady_clock::now();
  if (p.guarda_subito || adesso - p.sguardo >= INTERVALLO_SGUARDO) {
    p.guarda_subito = false;
    p.sguardo = adesso;
    const Status st = esamina(p.cartella, p.file);
    if (st == BLOCCHI_NON_CONDIVISI || st == POSTAZIONE_INCERTA) {
      p.fermata = BLOCCHI_NON_CONDIVISI;
      return p.fermata;
    }
    if (st != OK) return st;
  }
  rinnova_postazione();
  return OK;
}

Status controlla_postazioni(const QString& cartella) {
  const QString dir = con_separatore(cartella);
  const Propria& p = P();
  return esamina(dir, dir == p.cartella ? p.file : QString());
}

bool altre_postazioni(const QString& cartella) {
  const QString dir = con_separatore(cartella);
  if (controlla_postazioni(dir) != OK) return true;
  const Propria& p = P();
  // A folder that cannot be listed may hold one.
  QStringList voci;
  if (!tarvo::elenca_cartella(dir, voci, {QLatin1String(PREFISSO_VOCE) + '*'}, tarvo::VociCartella::Tutte)) return true;
  for (const QString& nome : voci)
    if (dir + nome != p.file) return true;
  return false;
}

QString postazione_in_conflitto() { return conflitto(); }

void guarda_postazioni_subito() { P().guarda_subito = true; }

void imposta_domanda_postazione(DomandaPostazione domanda) { P().domanda = std::move(domanda); }

void postazione_simulata(const QString& macchina, qint64 scarto_s) {
  macchina_simulata() = macchina;
  scarto_simulato = scarto_s;
}

void avvio_sistema_illeggibile(bool si) { avvio_illeggibile = si; }

}  // namespace vmx
