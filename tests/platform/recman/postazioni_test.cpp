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
#include <memory>

#include "platform/recman/postazioni.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/vmx.h"
#include "support/scripted.h"

#ifndef _WIN32
#include <unistd.h>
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
  Stazione(const QString& base, const QString& apart) {
    QStringList argomenti{base};
    if (!apart.isEmpty()) argomenti << apart;
    p_.start(STATION_HELPER, argomenti);
  }
  ~Stazione() {
    if (p_.state() == QProcess::NotRunning) return;
    p_.closeWriteChannel();
    if (!p_.waitForFinished(10000)) p_.kill();
  }
  // The next line it answers, as a status (-1 when none came).
  int risposta() {
    if (!p_.canReadLine() && !p_.waitForReadyRead(20000)) return -1;
    return p_.readLine().trimmed().toInt();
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

 private:
  QProcess p_;
};

class Postazioni : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = cartella.percorso();
    base = dir + "2013ABpr";
    ASSERT_EQ(VmxCreate(base, 10, 0, 0, 0, "x10$ #"), OK);
    chiudi_tutto();
  }
  void TearDown() override { chiudi_tutto(); }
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
  // An entry written by hand, as a station of `macchina` leaves it.
  void voce_a_mano(const QString& macchina, qint64 processo, const QDateTime& aggiornata) {
    QFile f(dir + ".postazione-amano");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("macchina\t%1\nidentita\t\nprocesso\t%2\navvio_processo\t\ninizio\t%3\naggiornata\t%3\n")
                .arg(macchina)
                .arg(processo)
                .arg(aggiornata.toString(Qt::ISODateWithMs))
                .toUtf8());
  }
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
// (its entry aged while it did nothing) and removed its entry, or a newcomer.
TEST_F(Postazioni, ChiTrovaUnaPostazioneFuoriPortataSiFerma) {
  for (const bool invecchiata : {true, false}) {
    SCOPED_TRACE(invecchiata ? "own entry aged and removed" : "a newcomer's entry");
    const QString n = invecchiata ? "1" : "2";
    ASSERT_EQ(apri(), OK);
    ASSERT_EQ(registra("prima" + n), OK);
    std::unique_ptr<Stazione> altra;
    if (invecchiata) {
      const QStringList mie = voci();
      ASSERT_EQ(mie.size(), 1);
      QFile f(dir + mie.first());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      QByteArray testo = f.readAll();
      f.close();
      const QByteArray vecchia = QDateTime::currentDateTimeUtc().addSecs(-2 * POSTAZIONE_SCADUTA).toString(Qt::ISODateWithMs).toUtf8();
      const int i = testo.indexOf("aggiornata\t");
      testo = testo.left(i) + "aggiornata\t" + vecchia + "\n";
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(testo);
      f.close();
      altra = std::make_unique<Stazione>(base, apart.path());
      ASSERT_EQ(altra->risposta(), OK);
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

// Entries of another machine whose lock is free: one refreshed lately cannot
// be told (a station that ended just now, or one out of reach) and the start
// says to wait; a stale one is of a station that ended and goes.
TEST_F(Postazioni, VoceDiUnAltraMacchina) {
  struct Caso {
    int secondi_fa;
    Status atteso;
  };
  for (const Caso& c : {Caso{10, POSTAZIONE_INCERTA}, Caso{2 * POSTAZIONE_SCADUTA, OK}}) {
    SCOPED_TRACE(c.secondi_fa);
    voce_a_mano("ALTRO-PC-DI-PROVA", 4242, QDateTime::currentDateTimeUtc().addSecs(-c.secondi_fa));
    EXPECT_EQ(apri(), c.atteso);
    if (c.atteso != OK) {
      EXPECT_TRUE(postazione_in_conflitto().contains("ALTRO-PC-DI-PROVA"));
      // Nothing of this station's is left in the folder.
      EXPECT_EQ(voci(), QStringList{".postazione-amano"});
      EXPECT_TRUE(QDir(dir).entryList({".tarvo-*.conn"}, QDir::Files | QDir::Hidden).isEmpty());
    } else {
      EXPECT_FALSE(QFile::exists(dir + ".postazione-amano"));
    }
    chiudi_tutto();
    QFile::remove(dir + ".postazione-amano");
  }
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

}  // namespace

namespace {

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
