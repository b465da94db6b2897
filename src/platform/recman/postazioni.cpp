#include "platform/recman/postazioni.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <chrono>
#include <memory>
#include <set>

#include "platform/recman/blocchi.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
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

struct Voce {
  QString macchina, identita, avvio_processo;
  qint64 processo = 0;
  QDateTime inizio, aggiornata;
  bool letta = false;
};

QString identita_macchina() { return QString::fromLatin1(QSysInfo::machineUniqueId().toHex()); }

qint64 processo_corrente() {
#ifdef _WIN32
  return qint64(GetCurrentProcessId());
#else
  return qint64(::getpid());
#endif
}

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
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return {};
  const QByteArray t = stat.readAll();
  const int fine_nome = t.lastIndexOf(')');
  if (fine_nome < 0) return {};
  // The fields after the name, from the state (the third); the start time
  // is the twenty-second.
  const QList<QByteArray> campi = t.mid(fine_nome + 2).split(' ');
  if (campi.size() < 20) return {};
  QFile boot(QStringLiteral("/proc/sys/kernel/random/boot_id"));
  const QByteArray avvio = boot.open(QIODevice::ReadOnly) ? boot.readAll().trimmed() : QByteArray();
  return QString::fromLatin1(avvio + ':' + campi[19]);
#endif
}

// Whether process `pid` of this machine still runs, and is the one that
// started at `avvio` (when both are known).
bool processo_vivo(qint64 pid, const QString& avvio) {
  if (pid <= 0) return false;
#ifdef _WIN32
  HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
  if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD codice = 0;
  const bool vivo = GetExitCodeProcess(h, &codice) && codice == STILL_ACTIVE;
  CloseHandle(h);
  if (!vivo) return false;
#else
  if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return false;
#endif
  const QString ora = avvio_del_processo(pid);
  return avvio.isEmpty() || ora.isEmpty() || ora == avvio;
}

QString testo_voce(const Voce& v) {
  return QStringLiteral("macchina\t%1\nidentita\t%2\nprocesso\t%3\navvio_processo\t%4\ninizio\t%5\naggiornata\t%6\n")
      .arg(v.macchina, v.identita)
      .arg(v.processo)
      .arg(v.avvio_processo, v.inizio.toString(Qt::ISODateWithMs), v.aggiornata.toString(Qt::ISODateWithMs));
}

// An entry as it reads; a text cut short or unreadable reads as not read,
// its time the file's.
Voce leggi_voce(const QString& file) {
  Voce v;
  QFile f(file);
  if (f.open(QIODevice::ReadOnly)) {
    for (const QByteArray& riga : f.readAll().split('\n')) {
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
  }
  v.letta = !v.macchina.isEmpty() && v.processo > 0 && v.aggiornata.isValid();
  if (!v.aggiornata.isValid()) v.aggiornata = QFileInfo(file).lastModified();
  return v;
}

bool stessa_macchina(const Voce& v) {
  if (v.macchina != QSysInfo::machineHostName()) return false;
  const QString io = identita_macchina();
  return v.identita.isEmpty() || io.isEmpty() || v.identita == io;
}

QString descrizione(const Voce& v) {
  if (!v.letta) return QStringLiteral("una postazione che non si è potuta identificare");
  return QStringLiteral("%1, processo %2, al lavoro dal %3")
      .arg(v.macchina)
      .arg(v.processo)
      .arg(v.inizio.toLocalTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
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
  Status fermata = OK;           // the status every write gets once this station stopped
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

bool scrivi_voce(const QString& file, const Voce& v) {
  QFile f(file);
  if (!f.open(QIODevice::ReadWrite)) return false;
  const QByteArray testo = testo_voce(v).toUtf8();
  return f.write(testo) == testo.size() && f.resize(testo.size()) && f.flush();
}

// Looks at every entry of `dir` but `propria`: removes those of stations
// that ended (and entries left half made); OK when every other one is of a
// station at work whose lock reaches this one.
Status esamina(const QString& dir, const QString& propria) {
  const QDir d(dir);
  const QDateTime adesso = QDateTime::currentDateTimeUtc();
  const QDateTime scadenza = adesso.addSecs(-POSTAZIONE_SCADUTA);
  for (const QString& nome :
       d.entryList({QLatin1String(PREFISSO_VOCE_NUOVA) + '*'}, QDir::Files | QDir::Hidden | QDir::System)) {
    const QString file = dir + nome;
    if (file == propria || QFileInfo(file).lastModified().toUTC() > scadenza) continue;
    FileBlocchi b;
    if (b.apri(file, false, true) == OK && b.blocca(BYTE_VIVA) == OK) QFile::remove(file);
  }
  Propria& p = P();
  for (const QString& nome : d.entryList({QLatin1String(PREFISSO_VOCE) + '*'}, QDir::Files | QDir::Hidden | QDir::System)) {
    const QString file = dir + nome;
    if (file == propria) continue;
    FileBlocchi b;
    // Gone meanwhile: its station closed.
    if (b.apri(file, false, true) != OK) continue;
    const Status st = b.blocca(BYTE_VIVA);
    if (st == BLOCCATO) {
      p.viste_vive.insert(file);
      continue;
    }
    if (st != OK) return st;
    // Its lock is free: the station ended, or its locks do not reach this one.
    const Voce v = leggi_voce(file);
    const bool vista = p.viste_vive.count(file) > 0;
    const bool scaduta = v.aggiornata.toUTC() < scadenza;
    const bool propria_macchina = v.letta && stessa_macchina(v);
    // One this process left (an earlier connection's that would not go) is
    // of a station that ended too.
    const bool nostra = propria_macchina && v.processo == processo_corrente() &&
                        v.avvio_processo == avvio_del_processo(v.processo);
    if (vista || scaduta || nostra || (propria_macchina && !processo_vivo(v.processo, v.avvio_processo))) {
      p.viste_vive.erase(file);
      QFile::remove(file);
      continue;
    }
    conflitto() = descrizione(v);
    return propria_macchina ? BLOCCHI_NON_CONDIVISI : POSTAZIONE_INCERTA;
  }
  return OK;
}

void togli_propria() {
  Propria& p = P();
  // The entry goes before its lock: no station finds it with its lock free.
  if (!p.file.isEmpty()) QFile::remove(p.file);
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
    // there either, and needs no entry.
    if (st != DISCO_PIENO && !QFileInfo(p.cartella).isWritable()) return OK;
    return st;
  }
  if (const Status st = blocco->blocca(BYTE_VIVA); st != OK) {
    blocco.reset();
    QFile::remove(nuova);
    return st == BLOCCATO ? SISTEMA : st;
  }
  Voce v;
  v.macchina = QSysInfo::machineHostName();
  v.identita = identita_macchina();
  v.processo = processo_corrente();
  v.avvio_processo = avvio_del_processo(v.processo);
  v.inizio = v.aggiornata = QDateTime::currentDateTimeUtc();
  v.letta = true;
  if (!scrivi_voce(nuova, v) || !QFile::rename(nuova, file)) {
    blocco.reset();
    QFile::remove(nuova);
    return DISCO_PIENO;
  }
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
}

void rinnova_postazione() {
  Propria& p = P();
  if (p.file.isEmpty() || p.fermata != OK) return;
  const auto adesso = std::chrono::steady_clock::now();
  if (adesso - p.rinnovata < std::chrono::seconds(POSTAZIONE_RINNOVO)) return;
  p.rinnovata = adesso;
  // Removed by another station, which took this one for ended: it is not
  // made again here (the next turn to write stops).
  if (!QFileInfo::exists(p.file)) return;
  p.voce.aggiornata = QDateTime::currentDateTimeUtc();
  // A refresh that fails is tried again a minute later: the entry only
  // ages meanwhile.
  static_cast<void>(scrivi_voce(p.file, p.voce));
}

Status postazione_in_regola() {
  Propria& p = P();
  if (p.fermata != OK) return p.fermata;
  if (p.file.isEmpty()) return OK;
  if (!QFileInfo::exists(p.file)) {
    conflitto() = QStringLiteral("una postazione che ha preso questa per chiusa");
    p.fermata = BLOCCHI_NON_CONDIVISI;
    return p.fermata;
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
  for (const QString& nome :
       QDir(dir).entryList({QLatin1String(PREFISSO_VOCE) + '*'}, QDir::Files | QDir::Hidden | QDir::System))
    if (dir + nome != p.file) return true;
  return false;
}

QString postazione_in_conflitto() { return conflitto(); }

void guarda_postazioni_subito() { P().guarda_subito = true; }

}  // namespace vmx
