// Stations whose locks do not reach each other (two mounts of one share that
// each keep their own locks): a second process of the tests keeps its locks
// in a folder of its own (blocchi_privati), so neither sees the other's.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <memory>

#include "platform/base/file_intero.h"
#include "platform/recman/postazioni.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/vfs.h"
#include "platform/recman/vmx.h"
#include "support/scripted.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#endif

using namespace vmx;

namespace {

// SQLite's verdict on the database file `file`: "ok" when it is whole.
QByteArray esito_integrity_check(const QString& file) {
  sqlite3* db = nullptr;
  QByteArray esito;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      esito = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return esito;
}

// A station in a process of its own; with `apart` its locks reach no other
// process's.
class Stazione {
 public:
  // `opzioni`: the helper's options (another machine, a clock off, an answer
  // to the question).
  Stazione(const QString& base, const QString& apart, const QStringList& opzioni = {}) {
    QStringList argomenti{base};
    if (!apart.isEmpty()) argomenti << apart;
    p_.start(STATION_HELPER, argomenti + opzioni);
  }
  ~Stazione() {
    if (p_.state() == QProcess::NotRunning) return;
    p_.closeWriteChannel();
    if (!p_.waitForFinished(10000)) p_.kill();
  }
  // The next line it answers, as a status (-1 when none came); the
  // questions it was asked meanwhile go to `domande`.
  int risposta() {
    for (;;) {
      if (!p_.canReadLine() && !p_.waitForReadyRead(20000)) return -1;
      const QByteArray riga = p_.readLine().trimmed();
      if (!riga.startsWith("? ")) return riga.toInt();
      domande << QString::fromUtf8(riga.mid(2));
    }
  }
  int registra(const QString& chiave) {
    p_.write("registra " + chiave.toUtf8() + "\n");
    return risposta();
  }
  void uccidi() {
    p_.kill();
    p_.waitForFinished(5000);
  }
  void chiudi() {
    p_.closeWriteChannel();
    p_.waitForFinished(10000);
  }
  qint64 pid() const { return p_.processId(); }

  QStringList domande;

 private:
  QProcess p_;
};

// The file `file` last written `secondi` ago: the time gone by, as the
// folder's file system tells it.
void invecchia(const QString& file, qint64 secondi) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << file.toStdString();
  ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-secondi), QFileDevice::FileModificationTime));
}

class Postazioni : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = cartella.percorso();
    base = dir + "2013ABpr";
    ASSERT_EQ(VmxCreate(base, 10, 0, 0, 0, "x10$ #"), OK);
    chiudi_tutto();
  }
  void TearDown() override {
    imposta_domanda_postazione({});
    postazione_simulata(QString(), 0);
    avvio_sistema_illeggibile(false);
    chiudi_tutto();
  }
  Status apri() { return VmxOpen(base, 0, 3, h, QString()); }
  Status registra(const QString& k) {
    Registrazione t{h};
    if (t.stato() != OK) return t.stato();
    RecordWriter w;
    w.testo(k);
    if (Status st = VmxPut(h, k, w.dati(), PUT_AGGIUNGI); st != OK) return st;
    return t.commit();
  }
  bool c_e(const QString& k) {
    QString t, p;
    QByteArray r;
    return VmxGet(h, 0, GET_UGUALE, k, t, p, r) == OK;
  }
  QStringList voci() const { return QDir(dir).entryList({".postazione-*"}, QDir::Files | QDir::Hidden); }
  // An entry written by hand, as a station of `macchina` leaves it (the
  // times in its text are that station's clock's).
  void voce_a_mano(const QString& macchina, qint64 processo, const QDateTime& aggiornata) {
    QFile f(dir + ".postazione-amano");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("macchina\t%1\nidentita\t\nprocesso\t%2\navvio_processo\t\ninizio\t%3\naggiornata\t%3\n")
                .arg(macchina)
                .arg(processo)
                .arg(aggiornata.toString(Qt::ISODateWithMs))
                .toUtf8());
  }
  // The question of the start, answering `si`; the stations asked about are
  // kept in `chieste`.
  void rispondi(bool si) {
    imposta_domanda_postazione([this, si](const QString& postazione) {
      chieste << postazione;
      return si;
    });
  }
  QStringList chieste;
  tarvo::test::CartellaDati cartella;
  QTemporaryDir apart;
  QString dir, base;
  Handle h = 0;
};

// The stand-in for a share without locks is whole: a process that keeps its
// locks apart writes a database that another process holds exclusively
// through SQLite itself (no station entry there to stop it), as two mounts
// that keep their own locks would.
TEST_F(Postazioni, IBlocchiTenutiADisparteNonRaggiungonoSQLite) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir + "2013AB.db").toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    Stazione apart_stazione(base, apart.path());
    ASSERT_EQ(apart_stazione.risposta(), OK);
    EXPECT_EQ(apart_stazione.registra("scritta"), OK);
  }
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// Whoever comes second is refused, whichever of the two keeps its locks
// apart, and the one at work goes on writing: no registration told done is
// lost, and the refused one leaves nothing in the folder.
TEST_F(Postazioni, LaSecondaFuoriPortataERifiutata) {
  for (const bool prima_qui : {true, false}) {
    SCOPED_TRACE(prima_qui ? "this process first" : "the other process first");
    QStringList fatte;
    if (prima_qui) {
      ASSERT_EQ(apri(), OK);
      ASSERT_EQ(registra("qui1"), OK);
      fatte << "qui1";
      {
        Stazione altra(base, apart.path());
        EXPECT_EQ(altra.risposta(), BLOCCHI_NON_CONDIVISI);
      }
      EXPECT_EQ(voci().size(), 1);
      ASSERT_EQ(registra("qui2"), OK);
      fatte << "qui2";
    } else {
      Stazione altra(base, apart.path());
      ASSERT_EQ(altra.risposta(), OK);
      ASSERT_EQ(altra.registra("la1"), OK);
      fatte << "la1";
      EXPECT_EQ(apri(), BLOCCHI_NON_CONDIVISI);
      EXPECT_TRUE(postazione_in_conflitto().contains(QSysInfo::machineHostName()));
      ASSERT_EQ(altra.registra("la2"), OK);
      fatte << "la2";
      altra.chiudi();
      EXPECT_TRUE(voci().isEmpty());
      ASSERT_EQ(apri(), OK);
    }
    for (const QString& k : fatte) EXPECT_TRUE(c_e(k)) << k.toStdString();
    chiudi_tutto();
    EXPECT_TRUE(voci().isEmpty());
    EXPECT_EQ(esito_integrity_check(dir + "2013AB.db"), "ok");
  }
}

// A station already at work stops writing before its next registration when
// it finds a station out of reach of its locks: one that took it for ended
// (its entry aged while it did nothing, and the user there said it was off)
// and removed its entry, or a newcomer.
TEST_F(Postazioni, ChiTrovaUnaPostazioneFuoriPortataSiFerma) {
  for (const bool invecchiata : {true, false}) {
    SCOPED_TRACE(invecchiata ? "own entry aged and removed" : "a newcomer's entry");
    const QString n = invecchiata ? "1" : "2";
    ASSERT_EQ(apri(), OK);
    ASSERT_EQ(registra("prima" + n), OK);
    std::unique_ptr<Stazione> altra;
    if (invecchiata) {
      // Idle past the wait: the newcomer's user is asked and says it is off.
      const QStringList mie = voci();
      ASSERT_EQ(mie.size(), 1);
      invecchia(dir + mie.first(), 2 * POSTAZIONE_SCADUTA);
      altra = std::make_unique<Stazione>(base, apart.path(), QStringList{"--risposta=si"});
      ASSERT_EQ(altra->risposta(), OK);
      EXPECT_EQ(altra->domande.size(), 1);
      ASSERT_EQ(altra->registra("altra"), OK);
    } else {
#ifdef _WIN32
      GTEST_SKIP() << "the newcomer's process is a POSIX one here";
#else
      voce_a_mano(QSysInfo::machineHostName(), qint64(::getppid()), QDateTime::currentDateTimeUtc());
#endif
    }
    guarda_postazioni_subito();
    EXPECT_EQ(registra("dopo" + n), BLOCCHI_NON_CONDIVISI);
    EXPECT_EQ(registra("ancora" + n), BLOCCHI_NON_CONDIVISI);
    EXPECT_FALSE(c_e("dopo" + n));
    EXPECT_TRUE(c_e("prima" + n));
    if (altra) {
      EXPECT_TRUE(c_e("altra"));
      altra->chiudi();
    }
    QFile::remove(dir + ".postazione-amano");
    chiudi_tutto();
    EXPECT_EQ(esito_integrity_check(dir + "2013AB.db"), "ok");
    // A new start, with no other station there, works again.
    ASSERT_EQ(apri(), OK);
    EXPECT_EQ(registra("di nuovo" + n), OK);
    chiudi_tutto();
  }
}

// A station killed leaves its entry; the next start removes it and goes on,
// whether the killed one's locks reached this one or not.
TEST_F(Postazioni, UnaPostazioneUccisaNonBlocca) {
  for (const bool fuori_portata : {false, true}) {
    SCOPED_TRACE(fuori_portata ? "locks apart" : "locks shared");
    {
      Stazione altra(base, fuori_portata ? apart.path() : QString());
      ASSERT_EQ(altra.risposta(), OK);
      ASSERT_EQ(altra.registra(fuori_portata ? "uccisa2" : "uccisa1"), OK);
      altra.uccidi();
    }
    EXPECT_EQ(voci().size(), 1);
    ASSERT_EQ(apri(), OK);
    EXPECT_TRUE(c_e(fuori_portata ? "uccisa2" : "uccisa1"));
    EXPECT_EQ(registra(fuori_portata ? "dopo2" : "dopo1"), OK);
    EXPECT_EQ(voci().size(), 1);
    chiudi_tutto();
  }
}

#ifndef _WIN32
// A station of this machine at work whose locks do not reach this one, while
// this one cannot read the boot's identity: its process cannot be told the
// one that wrote the entry, nor another, so the entry stays and the start is
// refused as for a station whose state is unknown; the station goes on.
// A station killed is still told ended: no such process.
TEST_F(Postazioni, UnAvvioIlleggibileNonFaPrendereUnaPostazionePerFinita) {
  {
    Stazione altra(base, apart.path());
    ASSERT_EQ(altra.risposta(), OK);
    ASSERT_EQ(altra.registra("la1"), OK);
    const QStringList sue = voci();
    ASSERT_EQ(sue.size(), 1);
    avvio_sistema_illeggibile(true);
    EXPECT_EQ(apri(), POSTAZIONE_INCERTA);
    EXPECT_EQ(voci(), sue);
    EXPECT_TRUE(postazione_in_conflitto().contains(QSysInfo::machineHostName()));
    EXPECT_EQ(altra.registra("la2"), OK);
    chiudi_tutto();
    avvio_sistema_illeggibile(false);
    EXPECT_EQ(apri(), BLOCCHI_NON_CONDIVISI);
    chiudi_tutto();
    avvio_sistema_illeggibile(true);
    altra.uccidi();
  }
  EXPECT_EQ(apri(), OK);
  avvio_sistema_illeggibile(false);
  EXPECT_TRUE(c_e("la1"));
  EXPECT_TRUE(c_e("la2"));
  EXPECT_EQ(voci().size(), 1);
  chiudi_tutto();
}
#endif

// Entries of another machine whose lock is free cannot be told ended (a
// station that ended, or one out of reach): the start refuses, and says to
// wait. Their age is the folder's (the entry's file time against a file
// written there now), whatever the other machine's clock wrote in the text:
// only once past the wait is the user asked whether that station is off,
// once, and only a yes removes the entry.
TEST_F(Postazioni, VoceDiUnAltraMacchina) {
  enum Risposta { NESSUNA, SI, NO };
  struct Caso {
    const char* nome;
    qint64 testo_fa;  // the time its text shows, by its own clock
    qint64 file_fa;   // the time gone by since it was written
    Risposta risposta;
    Status atteso;
    bool chiesta;
  };
  const qint64 attesa = POSTAZIONE_SCADUTA;
  // Ten minutes and a half: the folder's clock, read from a file made
  // afterwards, may lag the process's by a tick of its own.
  const qint64 oltre = 2 * attesa + 30;
  const Caso casi[] = {
      {"fresh", 10, 10, SI, POSTAZIONE_INCERTA, false},
      {"fresh, its clock behind", 2 * attesa, 0, SI, POSTAZIONE_INCERTA, false},
      {"fresh, its clock a day ahead", -86400, 0, SI, POSTAZIONE_INCERTA, false},
      {"past the wait, nobody to ask", 0, oltre, NESSUNA, POSTAZIONE_INCERTA, false},
      {"past the wait, not off", 0, oltre, NO, POSTAZIONE_INCERTA, true},
      {"past the wait, its clock a day ahead, off", -86400, oltre, SI, OK, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    chieste.clear();
    voce_a_mano("ALTRO-PC-DI-PROVA", 4242, QDateTime::currentDateTimeUtc().addSecs(-c.testo_fa));
    invecchia(dir + ".postazione-amano", c.file_fa);
    if (c.risposta != NESSUNA) rispondi(c.risposta == SI);
    EXPECT_EQ(apri(), c.atteso);
    EXPECT_EQ(chieste.size(), c.chiesta ? 1 : 0) << chieste.join('|').toStdString();
    if (c.chiesta) {
      // The station named as the user knows it.
      EXPECT_TRUE(chieste.first().contains("ALTRO-PC-DI-PROVA, processo 4242, al lavoro dal"));
      EXPECT_TRUE(chieste.first().contains("ultimo segno di vita 10 minuti fa")) << chieste.first().toStdString();
    }
    if (c.atteso != OK) {
      EXPECT_TRUE(postazione_in_conflitto().contains("ALTRO-PC-DI-PROVA"));
      // Nothing of this station's is left in the folder.
      EXPECT_EQ(voci(), QStringList{".postazione-amano"});
      EXPECT_TRUE(QDir(dir).entryList({".tarvo-*.conn", ".sonda-tarvo-*"}, QDir::Files | QDir::Hidden).isEmpty());
      // Asked once: the next look refuses without asking again.
      EXPECT_EQ(apri(), c.atteso);
      EXPECT_EQ(chieste.size(), c.chiesta ? 1 : 0);
    } else {
      EXPECT_FALSE(QFile::exists(dir + ".postazione-amano"));
      EXPECT_EQ(registra("dopo"), OK);
    }
    imposta_domanda_postazione({});
    chiudi_tutto();
    QFile::remove(dir + ".postazione-amano");
  }
}

// Two machines whose clocks are far apart, whichever starts first: the one at
// work is never taken for ended by the newcomer, which is refused, and the
// first goes on; nothing told done is lost and the database stays whole.
TEST_F(Postazioni, OrologiLontaniNonFannoScadereUnaPostazioneAlLavoro) {
  struct Caso {
    bool prima_qui;
    qint64 scarto;  // the first station's clock against the newcomer's
  };
  int n = 0;
  for (const Caso& c : {Caso{true, -360}, Caso{true, 86400}, Caso{false, -360}, Caso{false, 86400}}) {
    SCOPED_TRACE(testing::Message() << (c.prima_qui ? "this process first" : "the other first") << ", clock "
                                    << c.scarto);
    const QString k = QString::number(++n);
    QStringList fatte;
    if (c.prima_qui) {
      postazione_simulata("ALTRO-PC-DI-PROVA", c.scarto);
      ASSERT_EQ(apri(), OK);
      ASSERT_EQ(registra("qui" + k), OK);
      fatte << "qui" + k;
      {
        Stazione altra(base, apart.path(), {"--risposta=si"});
        EXPECT_EQ(altra.risposta(), POSTAZIONE_INCERTA);
        EXPECT_TRUE(altra.domande.isEmpty());
      }
      guarda_postazioni_subito();
      ASSERT_EQ(registra("ancora" + k), OK);
      fatte << "ancora" + k;
    } else {
      Stazione altra(base, apart.path(), {"--macchina=ALTRO-PC-DI-PROVA", QString("--scarto=%1").arg(c.scarto)});
      ASSERT_EQ(altra.risposta(), OK);
      ASSERT_EQ(altra.registra("la" + k), OK);
      fatte << "la" + k;
      rispondi(true);
      EXPECT_EQ(apri(), POSTAZIONE_INCERTA);
      EXPECT_TRUE(chieste.isEmpty());
      imposta_domanda_postazione({});
      ASSERT_EQ(altra.registra("ancora" + k), OK);
      fatte << "ancora" + k;
      altra.chiudi();
      ASSERT_EQ(apri(), OK);
    }
    for (const QString& f : fatte) EXPECT_TRUE(c_e(f)) << f.toStdString();
    chiudi_tutto();
    postazione_simulata(QString(), 0);
    EXPECT_TRUE(voci().isEmpty());
    EXPECT_EQ(esito_integrity_check(dir + "2013AB.db"), "ok");
  }
}

// A station that stops in the middle of a commit, after its journal was made
// durable, for longer than the wait: the newcomer out of reach of its locks
// does not take it over by age; it asks, and a "no" refuses it. The first
// then finishes its commit: the registration is there and the database whole.
TEST_F(Postazioni, UnaPostazioneFermaDentroUnSalvataggioNonEScavalcata) {
  struct Caso {
    const char* macchina;  // this process's, as the newcomer reads it
    Status atteso;
  };
  int n = 0;
  for (const Caso& c : {Caso{"", BLOCCHI_NON_CONDIVISI}, Caso{"ALTRO-PC-DI-PROVA", POSTAZIONE_INCERTA}}) {
    SCOPED_TRACE(c.atteso);
    const QString k = QString("ferma%1").arg(++n);
    postazione_simulata(QString::fromLatin1(c.macchina), 0);
    ASSERT_EQ(apri(), OK);
    const QStringList mie = voci();
    ASSERT_EQ(mie.size(), 1);
    int arrivata = -1;
    QStringList domande;
    ferma_alla_scrittura("2013AB.db", 1, [&] {
      invecchia(dir + mie.first(), 2 * POSTAZIONE_SCADUTA);
      Stazione altra(base, apart.path(), {"--risposta=no"});
      arrivata = altra.risposta();
      domande = altra.domande;
    });
    EXPECT_EQ(registra(k), OK);
    EXPECT_EQ(arrivata, c.atteso);
    EXPECT_EQ(domande.size(), 1);
    EXPECT_EQ(voci(), mie);
    EXPECT_TRUE(c_e(k));
    chiudi_tutto();
    postazione_simulata(QString(), 0);
    EXPECT_EQ(esito_integrity_check(dir + "2013AB.db"), "ok");
    ASSERT_EQ(apri(), OK);
    EXPECT_TRUE(c_e(k));
    chiudi_tutto();
  }
}

// Entries of stations that ended go at once, with no question and no wait:
// one whose text is not whole (a power cut before it was durable), one of
// this machine whose process ended but was not reaped by its parent.
// An entry that is there but cannot be opened is not taken for one of a
// station that ended: the start is refused and the entry stays.
TEST_F(Postazioni, VociDiPostazioniFiniteENon) {
  struct Caso {
    const char* nome;
    QByteArray testo;
  };
  for (const Caso& c : {Caso{"empty", ""}, Caso{"cut short", "macchina\tALTRO-PC-DI-PROVA\nidentita\t\nproc"}}) {
    SCOPED_TRACE(c.nome);
    QFile f(dir + ".postazione-tagliata");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.testo);
    f.close();
    rispondi(false);
    EXPECT_EQ(apri(), OK);
    EXPECT_TRUE(chieste.isEmpty());
    EXPECT_FALSE(QFile::exists(dir + ".postazione-tagliata"));
    chiudi_tutto();
  }
#ifndef _WIN32
  {
    SCOPED_TRACE("a zombie of this machine");
    const pid_t figlio = ::fork();
    if (figlio == 0) ::_exit(0);
    ASSERT_GT(figlio, 0);
    // Once it ended it stays, unreaped, until waited for.
    siginfo_t fine{};
    ASSERT_EQ(::waitid(P_PID, id_t(figlio), &fine, WEXITED | WNOWAIT), 0);
    voce_a_mano(QSysInfo::machineHostName(), figlio, QDateTime::currentDateTimeUtc());
    rispondi(false);
    EXPECT_EQ(apri(), OK);
    EXPECT_TRUE(chieste.isEmpty());
    EXPECT_FALSE(QFile::exists(dir + ".postazione-amano"));
    chiudi_tutto();
    ::waitpid(figlio, nullptr, 0);
  }
  {
    SCOPED_TRACE("an entry that cannot be opened");
    // A socket stands for it: it is there, and no open of it succeeds.
    const QString presa = dir + ".postazione-presa";
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    const QByteArray nome = QFile::encodeName(presa);
    ASSERT_LT(size_t(nome.size()), sizeof(indirizzo.sun_path));
    std::memcpy(indirizzo.sun_path, nome.constData(), size_t(nome.size()));
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&indirizzo), sizeof(indirizzo)), 0);
    EXPECT_EQ(apri(), DISCO);
    EXPECT_TRUE(QFileInfo::exists(presa));
    EXPECT_TRUE(QDir(dir).entryList({".tarvo-*.conn"}, QDir::Files | QDir::Hidden).isEmpty());
    chiudi_tutto();
    ::close(s);
    QFile::remove(presa);
    EXPECT_EQ(apri(), OK);
  }
#endif
}

// Two stations through one mount work side by side, with no refusal.
TEST_F(Postazioni, DueStazioniSullaStessaMontatura) {
  ASSERT_EQ(apri(), OK);
  Stazione altra(base, QString());
  ASSERT_EQ(altra.risposta(), OK);
  for (int i = 0; i < 3; ++i) {
    guarda_postazioni_subito();
    ASSERT_EQ(registra(QString("qui%1").arg(i)), OK);
    ASSERT_EQ(altra.registra(QString("la%1").arg(i)), OK);
  }
  EXPECT_EQ(voci().size(), 2);
  altra.chiudi();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(c_e(QString("qui%1").arg(i)));
    EXPECT_TRUE(c_e(QString("la%1").arg(i)));
  }
}

// An operation on whole files (a restore, a duplication) with a station at
// work in the folder: refused as in use when its locks reach this one, as
// out of reach when they do not; nothing moves either way.
TEST_F(Postazioni, SostituzioneConUnaStazioneAlLavoro) {
  struct Caso {
    bool fuori_portata;
    Status atteso;
  };
  for (const Caso& c : {Caso{false, IN_USO}, Caso{true, BLOCCHI_NON_CONDIVISI}}) {
    SCOPED_TRACE(c.fuori_portata);
    Stazione altra(base, c.fuori_portata ? apart.path() : QString());
    ASSERT_EQ(altra.risposta(), OK);
    const QString n = c.fuori_portata ? "2" : "1";
    ASSERT_EQ(altra.registra("viva" + n), OK);
    const QString live = dir + "2013AB.db";
    ASSERT_TRUE(QFile::exists(live));
    QFile nuovo(dir + "nuovo.db");
    ASSERT_TRUE(nuovo.open(QIODevice::WriteOnly));
    nuovo.write("non un database");
    nuovo.close();
    QFile vecchio(live);
    ASSERT_TRUE(vecchio.open(QIODevice::ReadOnly));
    const QByteArray prima = vecchio.readAll();
    vecchio.close();
    EXPECT_EQ(sostituisci_insieme({{dir + "nuovo.db", live}}, dir, dir + "lavoro"), c.atteso);
    ASSERT_TRUE(vecchio.open(QIODevice::ReadOnly));
    EXPECT_EQ(vecchio.readAll(), prima);
    vecchio.close();
    EXPECT_TRUE(QFile::exists(dir + "nuovo.db"));
    EXPECT_EQ(altra.registra("ancora" + n), OK);
    QFile::remove(dir + "nuovo.db");
    chiudi_tutto();
  }
}

// A check of this station's own entry that cannot tell whether it is there
// refuses that write only, as a disk's failure, and the next write looks
// again; only an entry found gone (another station took this one for ended)
// stops the station's writes for good.
TEST_F(Postazioni, UnControlloDellaPropriaVoceCheFallisceNonFerma) {
  struct Caso {
    const char* nome;
    int errore;
    Status prima, poi;
  };
  for (const Caso& c : {Caso{"nothing failed", 0, OK, OK}, Caso{"the check fails", EIO, DISCO, OK},
                        Caso{"the entry is gone", ENOENT, BLOCCHI_NON_CONDIVISI, BLOCCHI_NON_CONDIVISI}}) {
    SCOPED_TRACE(c.nome);
    const QString k = QString::fromLatin1(c.nome).left(8);
    ASSERT_EQ(apri(), OK);
    ASSERT_EQ(registra(k + "0"), OK);
    const QStringList mie = voci();
    ASSERT_EQ(mie.size(), 1);
    if (c.errore) tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Controlla, c.errore, mie.first());
    EXPECT_EQ(registra(k + "1"), c.prima);
    tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Controlla, 0);
    EXPECT_EQ(registra(k + "2"), c.poi);
    EXPECT_EQ(c_e(k + "1"), c.prima == OK);
    EXPECT_EQ(c_e(k + "2"), c.poi == OK);
    EXPECT_EQ(voci(), mie);
    chiudi_tutto();
  }
}

// An entry of another machine past the wait whose read or whose time cannot
// be had is not taken for one that gave no sign of life: no question, the
// start refused as by a disk's failure, the entry kept. A half-made entry
// whose time cannot be read is not taken for an old one either.
TEST_F(Postazioni, UnaVoceCheNonSiLeggeNonEVecchia) {
  struct Caso {
    const char* nome;
    tarvo::ChiamataSistema chiamata;
    int errore;
    Status atteso;
  };
  const Caso casi[] = {
      {"nothing failed", tarvo::ChiamataSistema::Controlla, 0, OK},
      {"its time cannot be read", tarvo::ChiamataSistema::Controlla, EIO, DISCO},
      {"it cannot be read", tarvo::ChiamataSistema::Apri, EIO, DISCO},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    chieste.clear();
    voce_a_mano("ALTRO-PC-DI-PROVA", 4242, QDateTime::currentDateTimeUtc());
    invecchia(dir + ".postazione-amano", 2 * POSTAZIONE_SCADUTA);
    rispondi(true);
    if (c.errore) tarvo::simula_guasto_sistema(c.chiamata, c.errore, ".postazione-amano");
    EXPECT_EQ(apri(), c.atteso);
    tarvo::simula_guasto_sistema(c.chiamata, 0);
    EXPECT_EQ(chieste.size(), c.atteso == OK ? 1 : 0);
    EXPECT_EQ(QFile::exists(dir + ".postazione-amano"), c.atteso != OK);
    chiudi_tutto();
    QFile::remove(dir + ".postazione-amano");
  }
  for (const int errore : {0, EIO}) {
    SCOPED_TRACE(errore ? "a half-made entry whose time cannot be read" : "an old half-made entry");
    const QString nuova = dir + ".nuova-postazione-vecchia";
    QFile f(nuova);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    invecchia(nuova, 2 * POSTAZIONE_SCADUTA);
    if (errore) tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Controlla, errore, ".nuova-postazione-vecchia", 1, 0);
    EXPECT_EQ(apri(), OK);
    tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Controlla, 0);
    EXPECT_EQ(QFile::exists(nuova), errore != 0);
    chiudi_tutto();
    QFile::remove(nuova);
  }
}

// The folder's clock is read by writing a probe there. A probe that fails
// (a disk that fails, a full one) tells nothing of an entry's age: the
// station of another machine past the wait counts as one that may be at
// work, and the start waits for it without asking whether it is off.
TEST_F(Postazioni, UnOrologioDellaCartellaCheNonRispondeNonFaChiedere) {
  for (const int errore : {0, EIO, ENOSPC}) {
    SCOPED_TRACE(errore);
    chieste.clear();
    voce_a_mano("ALTRO-PC-DI-PROVA", 4242, QDateTime::currentDateTimeUtc());
    invecchia(dir + ".postazione-amano", 2 * POSTAZIONE_SCADUTA);
    rispondi(true);
    // The probe's write is the first of the open.
    if (errore) tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Scrivi, errore, QString(), 1, 1);
    EXPECT_EQ(apri(), errore ? POSTAZIONE_INCERTA : OK);
    tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Scrivi, 0);
    EXPECT_EQ(chieste.size(), errore ? 0 : 1);
    EXPECT_EQ(QFile::exists(dir + ".postazione-amano"), errore != 0);
    EXPECT_TRUE(QDir(dir).entryList({".sonda-tarvo-*"}, QDir::Files | QDir::Hidden).isEmpty());
    chiudi_tutto();
    QFile::remove(dir + ".postazione-amano");
  }
}

// This station's own entry that cannot be written, or not given its name,
// is told for what the disk said: a full disk as a full disk, any other
// failure as a disk's failure (the open refused, never taken for a missing
// archive), and no entry of it is left in the folder.
TEST_F(Postazioni, UnaVoceCheNonSiScriveEDettaPerCioCheDisseIlDisco) {
  using tarvo::ChiamataSistema;
  struct Caso {
    ChiamataSistema chiamata;
    int errore;
    Status atteso;
  };
  // With no other station there, the entry's text is the open's first
  // write, and its name the open's first rename.
  for (const Caso& c : {Caso{ChiamataSistema::Scrivi, 0, OK}, Caso{ChiamataSistema::Scrivi, ENOSPC, DISCO_PIENO},
                        Caso{ChiamataSistema::Scrivi, EIO, DISCO}, Caso{ChiamataSistema::Scrivi, EACCES, DISCO},
                        Caso{ChiamataSistema::Rinomina, ENOSPC, DISCO_PIENO},
                        Caso{ChiamataSistema::Rinomina, EIO, DISCO}}) {
    SCOPED_TRACE(testing::Message() << int(c.chiamata) << ' ' << c.errore);
    if (c.errore) tarvo::simula_guasto_sistema(c.chiamata, c.errore, QString(), 1, 1);
    EXPECT_EQ(apri(), c.atteso);
    tarvo::simula_guasto_sistema(c.chiamata, 0);
    EXPECT_EQ(voci().size(), c.atteso == OK ? 1 : 0);
    EXPECT_TRUE(QDir(dir).entryList({".nuova-postazione-*"}, QDir::Files | QDir::Hidden).isEmpty());
    chiudi_tutto();
  }
}

// The lock file of this station's own entry that does not open in a folder
// it may write in is told as what failed (a disk's failure, too many files
// open, a full disk), never as SISTEMA, which an open reads as an archive
// not there.
TEST_F(Postazioni, UnBloccoDellaVoceCheNonSiApreNonEUnArchivioAssente) {
  struct Caso {
    int errore;
    Status atteso;
  };
  for (const Caso& c : {Caso{0, OK}, Caso{EIO, DISCO}, Caso{EMFILE, TROPPI_FILE}, Caso{ENOSPC, DISCO_PIENO}}) {
    SCOPED_TRACE(c.errore);
    // With no other station there, the entry's lock file is the first open.
    if (c.errore) tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Apri, c.errore, QString(), 1, 1);
    EXPECT_EQ(entra_in_cartella(dir), c.atteso);
    tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Apri, 0);
    EXPECT_EQ(voci().size(), c.atteso == OK ? 1 : 0);
    esci_dalla_cartella();
  }
}

// The folder's presence file that does not open when a connection opens
// there is told as what failed, never as SISTEMA: the open of an archive
// that is there would read it as one not there.
TEST_F(Postazioni, UnaPresenzaCheNonSiApreNonEUnArchivioAssente) {
  struct Caso {
    int errore;
    Status atteso;
  };
  for (const Caso& c : {Caso{0, OK}, Caso{EIO, DISCO}, Caso{EMFILE, TROPPI_FILE}, Caso{ENOSPC, DISCO_PIENO}}) {
    SCOPED_TRACE(c.errore);
    if (c.errore) tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Apri, c.errore, QStringLiteral(".presenze-tarvo"), 1, 1);
    EXPECT_EQ(apri(), c.atteso);
    tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Apri, 0);
    chiudi_tutto();
  }
}

// Whether another station is in the folder, asked at the clean end before
// its lock files go: a listing that fails, the first or the second, is never
// "no other station".
TEST_F(Postazioni, UnElencoCheFallisceNonEDiNessunaPostazione) {
  for (const int n : {0, 1, 2}) {
    SCOPED_TRACE(n);
    if (n) tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Elenca, EIO, QString(), n);
    EXPECT_EQ(altre_postazioni(dir), n != 0);
    tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Elenca, 0);
  }
}

}  // namespace

namespace {

// A folder mounted through a user-space file system made here (bindfs),
// unmounted again at the end.
class MontaturaFuse {
 public:
  explicit MontaturaFuse(const QString& sotto) : punto_(QDir(sotto).filePath("montatura")), sotto_(QDir(sotto).filePath("vera")) {
    QDir().mkpath(punto_);
    QDir().mkpath(sotto_);
    QProcess p;
    p.start("bindfs", {sotto_, punto_});
    montata_ = p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  // Whatever a failed test left open there, the mount goes (lazily, once
  // the last file closes).
  ~MontaturaFuse() {
    chiudi_tutto();
    if (montata_) QProcess::execute("fusermount", {"-u", "-z", punto_});
  }
  bool montata() const { return montata_; }
  QString punto() const { return punto_; }

 private:
  QString punto_, sotto_;
  bool montata_ = false;
};

// Through one mount whose file system refuses the rename that may not
// replace (as sshfs does; bindfs here), where locks reach: two stations work
// side by side, each entry keeping its lock under its final name.
TEST(PostazioniMontature, UnaMontaturaCheRifiutaLaRinominaEsclusiva) {
#ifdef _WIN32
  GTEST_SKIP() << "a POSIX mount";
#else
  QTemporaryDir prova;
  ASSERT_TRUE(prova.isValid());
  MontaturaFuse m(prova.path());
  if (!m.montata()) GTEST_SKIP() << "no user-space file system can be mounted here (bindfs, /dev/fuse)";
  {
    // The file system is the one meant: it refuses the no-replace rename.
    const QByteArray a = QFile::encodeName(m.punto() + "/a"), b = QFile::encodeName(m.punto() + "/b");
    QFile f(QString::fromUtf8(a));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    errno = 0;
    EXPECT_NE(::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE), 0);
    EXPECT_EQ(errno, EINVAL);
    QFile::remove(QString::fromUtf8(a));
  }
  const QString base = m.punto() + "/2013ABpr";
  ASSERT_EQ(VmxCreate(base, 10, 0, 0, 0, "x10$ #"), OK);
  chiudi_tutto();
  Handle h = 0;
  ASSERT_EQ(VmxOpen(base, 0, 3, h, QString()), OK);
  {
    Stazione altra(base, QString());
    ASSERT_EQ(altra.risposta(), OK);
    for (int i = 0; i < 3; ++i) {
      guarda_postazioni_subito();
      Registrazione t{h};
      RecordWriter w;
      w.testo("qui");
      ASSERT_EQ(t.stato(), OK);
      ASSERT_EQ(VmxPut(h, QString("qui%1").arg(i), w.dati(), PUT_AGGIUNGI), OK);
      ASSERT_EQ(t.commit(), OK);
      ASSERT_EQ(altra.registra(QString("la%1").arg(i)), OK);
    }
    EXPECT_EQ(QDir(m.punto()).entryList({".postazione-*"}, QDir::Files | QDir::Hidden).size(), 2);
    altra.chiudi();
  }
  QString t, p;
  QByteArray r;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(VmxGet(h, 0, GET_UGUALE, QString("qui%1").arg(i), t, p, r), OK);
    EXPECT_EQ(VmxGet(h, 0, GET_UGUALE, QString("la%1").arg(i), t, p, r), OK);
  }
  chiudi_tutto();
#endif
}

// Through two real mounts of one folder (TARVO_PROVA_MONTATURE="<first>:<second>",
// e.g. two sshfs or NFS mounts made by root): the station through the second
// mount is refused when the locks do not cross them; when they do, both work
// and nothing is lost.
TEST(PostazioniMontature, DueMontatureDiUnaCartella) {
  const QStringList montature = qEnvironmentVariable("TARVO_PROVA_MONTATURE").split(':', Qt::SkipEmptyParts);
  if (montature.size() != 2)
    GTEST_SKIP() << "no two mounts of one folder here (TARVO_PROVA_MONTATURE=<first>:<second> names them)";
  QTemporaryDir prova(QDir(montature[0]).filePath("tarvo-montature-XXXXXX"));
  ASSERT_TRUE(prova.isValid());
  const QString nome = QFileInfo(prova.path()).fileName();
  const QString base = prova.path() + "/2013ABpr";
  ASSERT_EQ(VmxCreate(base, 10, 0, 0, 0, "x10$ #"), OK);
  Handle h = 0;
  ASSERT_EQ(VmxOpen(base, 0, 3, h, QString()), OK);
  Stazione altra(QDir(montature[1]).filePath(nome) + "/2013ABpr", QString());
  const int aperta = altra.risposta();
  EXPECT_TRUE(aperta == OK || aperta == BLOCCHI_NON_CONDIVISI) << aperta;
  for (int i = 0; i < 20 && aperta == OK; ++i) {
    Registrazione t{h};
    RecordWriter w;
    w.testo("qui");
    ASSERT_EQ(t.stato(), OK);
    ASSERT_EQ(VmxPut(h, QString("qui%1").arg(i), w.dati(), PUT_AGGIUNGI), OK);
    ASSERT_EQ(t.commit(), OK);
    ASSERT_EQ(altra.registra(QString("la%1").arg(i)), OK);
  }
  altra.chiudi();
  QString t, p;
  QByteArray r;
  for (int i = 0; i < 20 && aperta == OK; ++i) {
    EXPECT_EQ(VmxGet(h, 0, GET_UGUALE, QString("qui%1").arg(i), t, p, r), OK);
    EXPECT_EQ(VmxGet(h, 0, GET_UGUALE, QString("la%1").arg(i), t, p, r), OK);
  }
  chiudi_tutto();
}

}  // namespace
