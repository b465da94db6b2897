// Record locks within one process and across processes; transactions over
// several scope databases; failure injection.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <cstdio>

#include "platform/recman/registrazione.h"
#include "platform/recman/vfs.h"
#include "platform/recman/vmx.h"
#include "support/scripted.h"

using namespace vmx;

namespace {

QByteArray rec(const QString& nome) {
  RecordWriter w;
  w.testo(nome);
  w.reale(1);
  return w.dati();
}

class Blocchi : public ::testing::Test {
 protected:
  void SetUp() override {
    base = cartella.percorso() + "2013ABpr";
    ASSERT_EQ(VmxCreate(base, 10, 0, 0, 0, "x10$ #"), OK);
    ASSERT_EQ(VmxOpen(base, 0, 3, h1, QString()), OK);
    ASSERT_EQ(VmxOpen(base, 0, 3, h2, QString()), OK);
  }
  void TearDown() override { chiudi_tutto(); }
  tarvo::test::CartellaDati cartella;
  QString base;
  Handle h1 = 0, h2 = 0;
};

TEST_F(Blocchi, UnHandleEscludeGliAltriFinoAlloSblocco) {
  ASSERT_EQ(VmxLock(h1, "mc"), OK);  // keys that do not exist can be locked
  EXPECT_EQ(VmxLock(h1, "mc"), OK);  // again by the holder
  EXPECT_EQ(VmxLock(h2, "mc"), BLOCCATO);
  EXPECT_EQ(VmxLock(h2, "mc "), OK);  // another key
  EXPECT_EQ(VmxLock(h2, "xx"), OK);
  EXPECT_EQ(VmxLock(h1, "xx"), BLOCCATO);
  ASSERT_EQ(VmxUnlock(h1, "mc"), OK);
  EXPECT_EQ(VmxLock(h2, "mc"), OK);
  EXPECT_EQ(VmxLock(h1, "mc"), BLOCCATO);
  // Closing releases every lock of the handle.
  ASSERT_EQ(VmxClose(h2), OK);
  EXPECT_EQ(VmxLock(h1, "mc"), OK);
  EXPECT_EQ(VmxLock(h1, "xx"), OK);
  EXPECT_EQ(VmxUnlock(h1, "mai preso"), OK);
  EXPECT_EQ(VmxLock(h2, "mc"), HANDLE_ERRATO);
}

// Letting go of many keys at once: those named are free for the other
// handle, every other lock of the handle stays, whether the named ones were
// all it held or not.
TEST_F(Blocchi, SbloccaTutteLasciaSoloLeChiaviNominate) {
  struct Caso {
    const char* nome;
    std::vector<QString> prese, lasciate, restano;
  };
  const Caso casi[] = {
      {"tutte quelle prese", {"a1", "a2", "a3"}, {"a1", "a2", "a3"}, {}},
      {"con una mai presa", {"a1", "a2"}, {"a2", "a1", "mai"}, {}},
      {"altre restano", {"a1", "a2", "mc"}, {"a1", "a2"}, {"mc"}},
      {"nessuna", {"mc"}, {}, {"mc"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    for (const QString& k : c.prese) ASSERT_EQ(VmxLock(h1, k), OK);
    ASSERT_EQ(sblocca_tutte(h1, c.lasciate), OK);
    for (const QString& k : c.prese) {
      const bool resta = std::find(c.restano.begin(), c.restano.end(), k) != c.restano.end();
      EXPECT_EQ(VmxLock(h2, k), resta ? BLOCCATO : OK) << k.toStdString();
      ASSERT_EQ(VmxUnlock(h2, k), OK);
    }
    // What stays is still the holder's: locking it again is OK, and its
    // unlock frees it.
    for (const QString& k : c.restano) {
      EXPECT_EQ(VmxLock(h1, k), OK);
      ASSERT_EQ(VmxUnlock(h1, k), OK);
      EXPECT_EQ(VmxLock(h2, k), OK);
      ASSERT_EQ(VmxUnlock(h2, k), OK);
    }
  }
  EXPECT_EQ(sblocca_tutte(0, {"a1"}), HANDLE_ERRATO);
}

TEST_F(Blocchi, LoStessoCodiceInUnAltroArchivioNonEBloccato) {
  ASSERT_EQ(VmxCreate(cartella.percorso() + "2013ABpc", 5, 0, 0, 0, "$"), OK);
  Handle pc = 0;
  ASSERT_EQ(VmxOpen(cartella.percorso() + "2013ABpc", 0, 3, pc, QString()), OK);
  ASSERT_EQ(VmxLock(h1, "00001"), OK);
  EXPECT_EQ(VmxLock(pc, "00001"), OK);
}

TEST_F(Blocchi, AttesaLimitataRestituisceBloccato) {
  ASSERT_EQ(VmxLock(h1, "mc"), OK);
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(blocca_con_attesa(h2, "mc", 150), BLOCCATO);
  EXPECT_GE(t.elapsed(), 150);
  EXPECT_LT(t.elapsed(), 2000);
  ASSERT_EQ(VmxUnlock(h1, "mc"), OK);
  EXPECT_EQ(blocca_con_attesa(h2, "mc", 150), OK);
}

// A second process holds the lock; it goes with its unlock, its close and
// its death.
TEST_F(Blocchi, TraProcessi) {
  for (const char* fine : {"sblocca", "chiudi", "uccidi"}) {
    SCOPED_TRACE(fine);
    QProcess p;
    p.start(LOCK_HELPER, {base, "mc"});
    ASSERT_TRUE(p.waitForStarted(5000));
    ASSERT_TRUE(p.waitForReadyRead(10000)) << p.readAllStandardError().toStdString();
    ASSERT_EQ(p.readLine().trimmed(), "pronto");
    EXPECT_EQ(VmxLock(h1, "mc"), BLOCCATO);
    EXPECT_EQ(VmxLock(h1, "xx"), OK);
    if (QByteArray(fine) == "uccidi") {
      p.kill();
      ASSERT_TRUE(p.waitForFinished(5000));
    } else {
      p.write(QByteArray(fine) + "\n");
      ASSERT_TRUE(p.waitForReadyRead(10000));
      ASSERT_EQ(p.readLine().trimmed(), "fatto");
    }
    EXPECT_EQ(VmxLock(h1, "mc"), OK);
    ASSERT_EQ(VmxUnlock(h1, "mc"), OK);
    ASSERT_EQ(VmxUnlock(h1, "xx"), OK);
    p.closeWriteChannel();
    p.waitForFinished(5000);
  }
}

// A station that lets a key go and asks for it again at once, over and over,
// does not keep out another station waiting for it: the waiting one gets the
// key at the next release, long before its limit.
TEST_F(Blocchi, ChiAttendeNonRestaFuori) {
  ASSERT_EQ(blocca_con_attesa(h1, "mc", 1000), OK);
  QProcess p;
  p.start(LOCK_HELPER, {base, "mc", "attendi"});
  ASSERT_TRUE(p.waitForStarted(5000));
  ASSERT_TRUE(p.waitForReadyRead(10000)) << p.readAllStandardError().toStdString();
  ASSERT_EQ(p.readLine().trimmed(), "in attesa");
  QElapsedTimer t;
  t.start();
  QByteArray detto;
  // Each round holds the key 20 ms, then lets it go and asks again.
  while (detto.isEmpty() && t.elapsed() < 5000) {
    if (p.canReadLine() || p.waitForReadyRead(20)) detto = p.readLine().trimmed();
    ASSERT_EQ(VmxUnlock(h1, "mc"), OK);
    ASSERT_EQ(blocca_con_attesa(h1, "mc", 10000), OK);
  }
  EXPECT_EQ(detto, "preso");
  ASSERT_EQ(VmxUnlock(h1, "mc"), OK);
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(10000));
}

// Two scope databases, two archives: a registration writes both.
class Transazioni : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString dir = cartella.percorso();
    ASSERT_EQ(VmxCreate(dir + "2013ABmc", 8, 0, 0, 0, "x10$ #"), OK);
    ASSERT_EQ(VmxCreate(dir + "ABax", 8, 0, 0, 0, "x10$ #"), OK);
    ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, mc, QString()), OK);
    ASSERT_EQ(VmxOpen(dir + "ABax", 0, 3, ax, QString()), OK);
  }
  void TearDown() override { chiudi_tutto(); }
  bool c_e(Handle h, const QString& k) {
    QString t, p;
    QByteArray r;
    return VmxGet(h, 0, GET_UGUALE, k, t, p, r) == OK;
  }
  // Writes one record in each archive, then commits when asked.
  Status registra(const QString& k, bool conferma) {
    Registrazione t{mc, ax};
    if (t.stato() != OK) return t.stato();
    if (Status st = VmxPut(mc, k, rec("mc"), PUT_AGGIUNGI); st != OK) return st;
    if (Status st = VmxPut(ax, k, rec("ax"), PUT_AGGIUNGI); st != OK) return st;
    return conferma ? t.commit() : OK;
  }
  tarvo::test::CartellaDati cartella;
  Handle mc = 0, ax = 0;
};

TEST_F(Transazioni, ConfermaORinunciaValgonoPerTuttiIFile) {
  EXPECT_EQ(registra("1", false), OK);
  EXPECT_FALSE(c_e(mc, "1"));
  EXPECT_FALSE(c_e(ax, "1"));
  EXPECT_EQ(registra("2", true), OK);
  EXPECT_TRUE(c_e(mc, "2"));
  EXPECT_TRUE(c_e(ax, "2"));
  // What was committed survives the connection.
  chiudi_tutto();
  ASSERT_EQ(VmxOpen(cartella.percorso() + "2013ABmc", 0, 3, mc, QString()), OK);
  ASSERT_EQ(VmxOpen(cartella.percorso() + "ABax", 0, 3, ax, QString()), OK);
  EXPECT_TRUE(c_e(mc, "2"));
  EXPECT_TRUE(c_e(ax, "2"));
}

// A registration larger than a reduced page cache: SQLite writes pages to
// the files before the end (through the checksum layer, after the journal),
// and the rollback and the commit must still be whole in both databases.
TEST_F(Transazioni, OltreUnaCacheRidottaConfermaORinunciaRestanoInteri) {
  ASSERT_EQ(registra("prima", true), OK);
  const QString lungo(900, QLatin1Char('x'));
  auto grande = [&](bool conferma) {
    Registrazione t{mc, ax};
    const CacheRidotta cache({mc, ax, 0}, 64);
    for (int i = 0; i < 2000; ++i) {
      const QString k = QString::number(i);
      RecordWriter w;  // the key field, then a long text past the listed fields
      w.testo(k);
      w.reale(1);
      w.testo(lungo);
      if (VmxPut(mc, k, w.dati(), PUT_AGGIUNGI) != OK || VmxPut(ax, k, w.dati(), PUT_AGGIUNGI) != OK) return false;
    }
    return !conferma || t.commit() == OK;
  };
  for (bool conferma : {false, true}) {
    SCOPED_TRACE(conferma);
    ASSERT_TRUE(grande(conferma));
    chiudi_tutto();
    ASSERT_EQ(VmxOpen(cartella.percorso() + "2013ABmc", 0, 3, mc, QString()), OK);
    ASSERT_EQ(VmxOpen(cartella.percorso() + "ABax", 0, 3, ax, QString()), OK);
    EXPECT_TRUE(c_e(mc, "prima"));
    EXPECT_TRUE(c_e(ax, "prima"));
    for (const char* k : {"0", "999", "1999"}) {
      EXPECT_EQ(c_e(mc, k), conferma) << k;
      EXPECT_EQ(c_e(ax, k), conferma) << k;
    }
  }
  // Every page of both files still checks.
  int n = 0;
  QString t, p;
  QByteArray r;
  for (Status st = VmxBOF(mc, 0); st == OK && VmxGet(mc, 0, GET_SUCCESSIVO, QString(), t, p, r) == OK;) ++n;
  EXPECT_EQ(n, 2001);
}

TEST_F(Transazioni, UnGuastoAMetaNonLasciaNulla) {
  struct Caso {
    const char* operazione;
    const char* tabella;
    Status stato;
  } casi[] = {
      {"VmxPut", "ax", DISCO_PIENO},
      {"VmxPut", "", DISCO},  // the first put of all
      {"commit", "", DISCO},
      {"Transazione", "", OCCUPATO},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.operazione);
    guasto_simulato(c.operazione, c.tabella, c.stato);
    EXPECT_EQ(registra("3", true), c.stato);
    EXPECT_FALSE(c_e(mc, "3"));
    EXPECT_FALSE(c_e(ax, "3"));
  }
  // One shot: the next registration goes through.
  EXPECT_EQ(registra("3", true), OK);
  EXPECT_TRUE(c_e(ax, "3"));
}

// Another program puts an older copy of a database file at its name (a
// backup put back by hand, a folder synchronised from elsewhere), or moves
// the file away, while a registration over two databases is being written:
// at the commit's first write of that file (when the other database may
// have been written already), before the registration begins, or between
// its begin and its first write. Nothing is registered in either database;
// the refusal names the file; the file now at the name is the copy byte for
// byte, with no journal beside it to be played into it (also once opened
// again), and the file moved away holds what it held; later registrations
// on the connection are refused until the databases are opened again, then
// they go through. Beside them, nothing replaced: the registration is there.
TEST_F(Transazioni, UnFileSostituitoMentreSiRegistraNonRiceveNulla) {
  enum class Quando { mai, prima, dopo_inizio, prima_scrittura };
  struct Caso {
    const char* nome;
    const char* file;  // the database file replaced or moved
    Quando quando;
    bool sposta;  // moved away rather than replaced
  };
  const Caso casi[] = {
      {"nothing replaced", "2013AB.db", Quando::mai, false},
      {"the year's file replaced at the commit's first write", "2013AB.db", Quando::prima_scrittura, false},
      {"the company's file replaced at the commit's first write", "AB.db", Quando::prima_scrittura, false},
      {"the company's file moved away at the commit's first write", "AB.db", Quando::prima_scrittura, true},
      {"the year's file replaced before the begin", "2013AB.db", Quando::prima, false},
      {"the company's file replaced after the begin", "AB.db", Quando::dopo_inizio, false},
  };
  const QString dir = cartella.percorso();
  auto apri = [&] {
    return VmxOpen(dir + "2013ABmc", 0, 3, mc, QString()) == OK && VmxOpen(dir + "ABax", 0, 3, ax, QString()) == OK;
  };
  auto leggi = [](const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("illeggibile");
  };
  // Whether a journal that SQLite would play back stands beside `file`.
  auto giornale_caldo = [&](const QString& file) {
    const QByteArray g = QFile::exists(file + "-journal") ? leggi(file + "-journal") : QByteArray();
    return !g.isEmpty() && g[0] != 0;
  };
  int n = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const QString k = QString::number(++n);
    const QString file = dir + c.file;
    const Handle* sostituito = QString(c.file) == "AB.db" ? &ax : &mc;
    const Handle* altro = sostituito == &ax ? &mc : &ax;
    ASSERT_EQ(registra("vecchio" + k, true), OK);
    const QByteArray copia = leggi(file);
    ASSERT_EQ(registra("nuovo" + k, true), OK);
    bool fatto = false;
    auto sostituisci = [&] {
      fatto = true;
      if (c.sposta) {
        ASSERT_EQ(std::rename(file.toUtf8().constData(), (file + ".spostato").toUtf8().constData()), 0);
        return;
      }
      QFile f(file + ".copia");
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      ASSERT_EQ(f.write(copia), copia.size());
      f.close();
      ASSERT_EQ(std::rename((file + ".copia").toUtf8().constData(), file.toUtf8().constData()), 0);
    };
    if (c.quando == Quando::prima) sostituisci();
    if (c.quando == Quando::prima_scrittura) ferma_alla_scrittura("/" + QString(c.file), 1, sostituisci);
    prendi_avvisi();
    const Status st = [&] {
      Registrazione t{mc, ax};
      if (t.stato() != OK) return t.stato();
      if (c.quando == Quando::dopo_inizio) sostituisci();
      if (Status e = VmxPut(mc, "k" + k, rec("mc"), PUT_AGGIUNGI); e != OK) return e;
      if (Status e = VmxPut(ax, "k" + k, rec("ax"), PUT_AGGIUNGI); e != OK) return e;
      return t.commit();
    }();
    ferma_alla_scrittura(QString(), 0, {});
    const QStringList avvisi = prendi_avvisi();
    if (c.quando == Quando::mai) {
      EXPECT_EQ(st, OK);
      EXPECT_TRUE(c_e(mc, "k" + k));
      EXPECT_TRUE(c_e(ax, "k" + k));
      EXPECT_TRUE(avvisi.isEmpty()) << avvisi.join('\n').toStdString();
      continue;
    }
    EXPECT_TRUE(fatto);
    EXPECT_EQ(st, FILE_SOSTITUITO);
    EXPECT_TRUE(avvisi.filter(file + " è stato sostituito").size() == 1) << avvisi.join('\n').toStdString();
    EXPECT_FALSE(c_e(*altro, "k" + k));
    // Until the databases are opened again, a registration that writes the
    // replaced one is refused, and writes the other one neither.
    EXPECT_EQ(registra("dopo" + k, true), FILE_SOSTITUITO);
    EXPECT_EQ(prendi_avvisi().filter(file + " è stato sostituito").size(), 1);
    EXPECT_FALSE(c_e(*altro, "dopo" + k));
    EXPECT_FALSE(giornale_caldo(file));
    chiudi_tutto();
    if (c.sposta) {
      EXPECT_FALSE(QFile::exists(file));
      EXPECT_FALSE(giornale_caldo(file));
      ASSERT_EQ(std::rename((file + ".spostato").toUtf8().constData(), file.toUtf8().constData()), 0);
    } else {
      EXPECT_TRUE(leggi(file) == copia);
    }
    ASSERT_TRUE(apri());
    for (const Handle* h : {&mc, &ax}) {
      EXPECT_FALSE(c_e(*h, "k" + k));
      EXPECT_FALSE(c_e(*h, "dopo" + k));
      EXPECT_TRUE(c_e(*h, "vecchio" + k));
      EXPECT_EQ(c_e(*h, "nuovo" + k), h == altro || c.sposta);
    }
    chiudi_tutto();
    if (!c.sposta) {
      EXPECT_TRUE(leggi(file) == copia);
    }
    ASSERT_TRUE(apri());
    EXPECT_EQ(registra("ancora" + k, true), OK);
    EXPECT_TRUE(c_e(mc, "ancora" + k));
    EXPECT_TRUE(c_e(ax, "ancora" + k));
  }
}

// A registration larger than a reduced page cache, the year's file replaced
// by a copy after its begin: SQLite writes pages into the open file before
// the commit (the file it journaled them from, no longer at the name). Then
// the commit is refused at its sync, or the registration is given up (its
// rollback then refused at its truncation of that file, which leaves SQLite
// to finish it at its next read). Either way the journal is played back
// into that same file, its own, and the copy at the name is never written
// and never finds a journal to take for its own; nothing of the
// registration is in either database.
TEST_F(Transazioni, UnaRegistrazioneOltreLaCacheSuUnFileSostituitoFinisceNelSuoFile) {
  const QString dir = cartella.percorso(), file = dir + "2013AB.db";
  auto leggi = [](const QString& f) {
    QFile q(f);
    return q.open(QIODevice::ReadOnly) ? q.readAll() : QByteArray();
  };
  int n = 0;
  for (const bool conferma : {true, false}) {
    SCOPED_TRACE(conferma ? "committed" : "given up");
    const QString k = QString::number(++n);
    ASSERT_EQ(registra("vecchio" + k, true), OK);
    const QByteArray copia = leggi(file);
    prendi_avvisi();
    const QString lungo(900, QLatin1Char('x'));
    const Status st = [&] {
      Registrazione t{mc, ax};
      if (t.stato() != OK) return t.stato();
      const CacheRidotta cache({mc, ax, 0}, 64);
      for (int i = 0; i < 2000; ++i) {
        if (i == 10) {  // its journals begun, nothing of it in the files yet
          QFile f(file + ".copia");
          if (!f.open(QIODevice::WriteOnly) || f.write(copia) != copia.size()) return SISTEMA;
          f.close();
          if (std::rename((file + ".copia").toUtf8().constData(), file.toUtf8().constData()) != 0) return SISTEMA;
        }
        RecordWriter w;
        w.testo(k + "-" + QString::number(i));
        w.reale(1);
        w.testo(lungo);
        if (Status e = VmxPut(mc, k + "-" + QString::number(i), w.dati(), PUT_AGGIUNGI); e != OK) return e;
        if (Status e = VmxPut(ax, k + "-" + QString::number(i), w.dati(), PUT_AGGIUNGI); e != OK) return e;
      }
      return conferma ? t.commit() : OK;
    }();
    EXPECT_EQ(st, conferma ? FILE_SOSTITUITO : OK);
    // The rollback done, the file at the name is the copy and no journal
    // beside it holds anything to play back.
    EXPECT_FALSE(c_e(ax, k + "-0"));
    const bool letto = c_e(mc, "vecchio" + k);
    const QByteArray g = leggi(file + "-journal");
    EXPECT_FALSE(!g.isEmpty() && g[0] != 0);
    EXPECT_TRUE(leggi(file) == copia);
    const QStringList avvisi = prendi_avvisi();
    EXPECT_FALSE(avvisi.filter(file + " è stato sostituito").isEmpty()) << letto;
    chiudi_tutto();
    EXPECT_TRUE(leggi(file) == copia);
    ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, mc, QString()), OK);
    ASSERT_EQ(VmxOpen(dir + "ABax", 0, 3, ax, QString()), OK);
    for (const Handle* h : {&mc, &ax}) {
      EXPECT_TRUE(c_e(*h, "vecchio" + k));
      EXPECT_FALSE(c_e(*h, k + "-0"));
      EXPECT_FALSE(c_e(*h, k + "-1999"));
    }
  }
}

TEST_F(Transazioni, GuastoDopoAlcuneChiamate) {
  guasto_simulato("VmxPut", "MC", DISCO, 2);
  EXPECT_EQ(VmxPut(ax, "a", rec("x"), PUT_AGGIUNGI), OK);  // another table does not count
  EXPECT_EQ(VmxPut(mc, "a", rec("x"), PUT_AGGIUNGI), OK);
  EXPECT_EQ(VmxPut(mc, "b", rec("x"), PUT_AGGIUNGI), OK);
  EXPECT_EQ(VmxPut(mc, "c", rec("x"), PUT_AGGIUNGI), DISCO);
  EXPECT_FALSE(c_e(mc, "c"));
  EXPECT_EQ(VmxPut(mc, "c", rec("x"), PUT_AGGIUNGI), OK);
  guasto_simulato("VmxGet", "", SISTEMA);
  nessun_guasto();
  EXPECT_TRUE(c_e(mc, "c"));
}

TEST_F(Transazioni, AnnidateDiventanoSavepoint) {
  {
    Registrazione esterna{mc, ax};
    ASSERT_EQ(esterna.stato(), OK);
    ASSERT_EQ(VmxPut(mc, "1", rec("esterno"), PUT_AGGIUNGI), OK);
    {
      Registrazione interna{ax};
      ASSERT_EQ(interna.stato(), OK);
      ASSERT_EQ(VmxPut(ax, "1", rec("interno"), PUT_AGGIUNGI), OK);
    }  // the inner one rolls back alone
    {
      Transazione interna;
      ASSERT_EQ(VmxPut(ax, "2", rec("interno"), PUT_AGGIUNGI), OK);
      ASSERT_EQ(interna.commit(), OK);
    }
    EXPECT_TRUE(c_e(mc, "1"));
    EXPECT_FALSE(c_e(ax, "1"));
    ASSERT_EQ(esterna.commit(), OK);
    EXPECT_EQ(esterna.commit(), SISTEMA);  // once only
  }
  EXPECT_TRUE(c_e(mc, "1"));
  EXPECT_TRUE(c_e(ax, "2"));
  {
    Registrazione esterna{mc};
    Transazione interna;
    ASSERT_EQ(VmxPut(mc, "5", rec("x"), PUT_AGGIUNGI), OK);
    ASSERT_EQ(interna.commit(), OK);
  }  // the outer one rolls back what the inner one released
  EXPECT_FALSE(c_e(mc, "5"));
}

TEST_F(Transazioni, NessunFileSiAttaccaDentroUnaTransazione) {
  const QString dir = cartella.percorso();
  ASSERT_EQ(VmxCreate(dir + "dx", 50, 0, 0, 0, "$"), OK);  // comune.db, not attached now
  Handle dx = 0, mc2 = 0;
  {
    Registrazione t{mc};
    EXPECT_EQ(VmxOpen(dir + "dx", 0, 3, dx, QString()), IN_TRANSAZIONE);
    EXPECT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, mc2, QString()), OK);  // already attached
    ASSERT_EQ(VmxClose(mc), OK);
    ASSERT_EQ(VmxClose(ax), OK);  // AB.db stays attached until the end
    ASSERT_EQ(VmxPut(mc2, "9", rec("x"), PUT_AGGIUNGI), OK);
    ASSERT_EQ(t.commit(), OK);
  }
  EXPECT_EQ(VmxOpen(dir + "dx", 0, 3, dx, QString()), OK);
  EXPECT_TRUE(c_e(mc2, "9"));
}

TEST_F(Transazioni, UnAltroProcessoVedeSubitoLeScritture) {
  // A put outside a transaction is committed at once: a fresh connection
  // (what another station has) reads it without any flush.
  ASSERT_EQ(VmxPut(mc, "1", rec("subito"), PUT_AGGIUNGI), OK);
  QProcess p;
  p.start("sqlite3", {cartella.percorso() + "2013AB.db", "SELECT k FROM mc"});
  if (!p.waitForStarted(5000)) GTEST_SKIP() << "sqlite3 shell not installed";
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.readAllStandardOutput().trimmed(), "1");
}

// Whether another connection could begin writing the file right now.
bool libero(const QString& file) {
  sqlite3* altra = nullptr;
  EXPECT_EQ(sqlite3_open(file.toUtf8().constData(), &altra), SQLITE_OK);
  const bool ok = sqlite3_exec(altra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_exec(altra, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(altra);
  return ok;
}

// A registration holds the databases of the archives it names from its
// begin and writes only those: opening and reading never reserve, so another
// station can still write the others, and a write to one of them is refused
// (its turn, taken now, could invert with another station's registration).
TEST_F(Transazioni, RiservaSoloIFileCheNominaEScriveSoloQuelli) {
  const QString dir = cartella.percorso();
  ASSERT_EQ(VmxCreate(dir + "dx", 50, 0, 0, 0, "$"), OK);
  Handle dx = 0;
  ASSERT_EQ(VmxOpen(dir + "dx", 0, 3, dx, QString()), OK);  // comune.db attached
  ASSERT_EQ(VmxPut(ax, "0", rec("ax"), PUT_AGGIUNGI), OK);
  {
    Registrazione r{mc};
    ASSERT_EQ(r.stato(), OK);
    EXPECT_FALSE(libero(dir + "2013AB.db"));
    EXPECT_TRUE(libero(dir + "AB.db"));
    EXPECT_TRUE(c_e(ax, "0"));  // a read leaves AB.db free
    Handle dx2 = 0;
    EXPECT_EQ(VmxOpen(dir + "dx", 0, 3, dx2, QString()), OK);  // so does an open
    EXPECT_TRUE(libero(dir + "AB.db"));
    EXPECT_TRUE(libero(dir + "comune.db"));
    ASSERT_EQ(VmxPut(mc, "1", rec("mc"), PUT_AGGIUNGI), OK);
    EXPECT_EQ(VmxPut(ax, "1", rec("ax"), PUT_AGGIUNGI), NON_NOMINATO);
    EXPECT_TRUE(libero(dir + "AB.db"));
    EXPECT_TRUE(libero(dir + "comune.db"));
    ASSERT_EQ(r.commit(), OK);
  }
  EXPECT_TRUE(libero(dir + "2013AB.db"));
  EXPECT_TRUE(libero(dir + "AB.db"));
  EXPECT_TRUE(c_e(mc, "1"));
  EXPECT_FALSE(c_e(ax, "1"));
  // A handle that is not open: nothing begins, nothing stays held.
  {
    Registrazione r{mc, Handle(999)};
    EXPECT_EQ(r.stato(), HANDLE_ERRATO);
    EXPECT_EQ(r.commit(), HANDLE_ERRATO);
  }
  EXPECT_TRUE(libero(dir + "2013AB.db"));
  EXPECT_EQ(registra("2", true), OK);
}

// Inside a transaction every write goes to a database its outermost begin
// named: a write anywhere else (after a read, or not), and a savepoint that
// names another database, are refused in every build, and the other database
// stays free for the other stations. What was named still commits.
TEST_F(Transazioni, UnaScritturaSuUnFileNonNominatoERifiutata) {
  const QString dir = cartella.percorso();
  ASSERT_EQ(VmxPut(ax, "0", rec("ax"), PUT_AGGIUNGI), OK);
  ASSERT_EQ(VmxCreate(dir + "ABzz", 8, 0, 0, 0, "$"), OK);
  struct Caso {
    const char* nome;
    bool nomina_mc;
    std::function<Status()> scrittura;
  } casi[] = {
      {"una transazione che non nomina nulla legge e poi scrive", false,
       [&] { return c_e(ax, "0") ? VmxPut(ax, "1", rec("ax"), PUT_AGGIUNGI) : SISTEMA; }},
      {"put", true, [&] { return VmxPut(ax, "1", rec("ax"), PUT_SOSTITUISCI); }},
      {"delete", true, [&] { return VmxDelete(ax, "0"); }},
      {"create", true, [&] { return VmxCreate(dir + "ABnuovo", 8, 0, 0, 0, "$"); }},
      {"kill", true, [&] { return VmxKill(dir + "ABzz"); }},
      {"savepoint", true, [&] {
         Registrazione interna{mc, ax};
         return interna.stato();
       }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    {
      std::unique_ptr<Transazione> t =
          c.nomina_mc ? std::make_unique<Transazione>(std::vector<Handle>{mc}) : std::make_unique<Transazione>();
      ASSERT_EQ(t->stato(), OK);
      if (c.nomina_mc) {
        ASSERT_EQ(VmxPut(mc, "1", rec("mc"), PUT_SOSTITUISCI), OK);
      }
      EXPECT_EQ(c.scrittura(), NON_NOMINATO);
      EXPECT_TRUE(libero(dir + "AB.db"));
      ASSERT_EQ(t->commit(), OK);
    }
    EXPECT_EQ(c_e(mc, "1"), c.nomina_mc);
    EXPECT_TRUE(c_e(ax, "0"));
    EXPECT_FALSE(c_e(ax, "1"));
    ASSERT_EQ(VmxDelete(mc, "1"), c.nomina_mc ? OK : NON_TROVATO);
  }
  Handle h = 0;
  EXPECT_EQ(VmxOpen(dir + "ABnuovo", 0, 3, h, QString()), SISTEMA);
  EXPECT_EQ(VmxOpen(dir + "ABzz", 0, 3, h, QString()), OK);
}

// Another station in the middle of a registration holds its turn on the
// database: a registration here, and a write outside one, wait for it; past
// the turn limit they give OCCUPATO holding nothing, and once the other
// station commits they go through after it.
TEST_F(Transazioni, LaSecondaStazioneAttendeIlSuoTurno) {
  QProcess p;
  p.start(LOCK_HELPER, {cartella.percorso() + "2013ABmc", "altro", "registra"});
  ASSERT_TRUE(p.waitForStarted(5000));
  ASSERT_TRUE(p.waitForReadyRead(10000)) << p.readAllStandardError().toStdString();
  ASSERT_EQ(p.readLine().trimmed(), "pronto");
  const int prima = attesa_turno();
  imposta_attesa_turno(300);
  QElapsedTimer tempo;
  tempo.start();
  {
    Registrazione r{mc, ax};
    EXPECT_EQ(r.stato(), OCCUPATO);
  }
  EXPECT_GE(tempo.elapsed(), 300);
  EXPECT_LT(tempo.elapsed(), 5000);
  EXPECT_TRUE(libero(cartella.percorso() + "AB.db"));  // its turn was let go
  EXPECT_EQ(VmxPut(mc, "1", rec("fuori"), PUT_AGGIUNGI), OCCUPATO);
  EXPECT_FALSE(c_e(mc, "altro"));  // reading does not wait, and sees only commits
  imposta_attesa_turno(prima);
  p.write("conferma\n");
  ASSERT_TRUE(p.waitForBytesWritten(5000));
  {
    Registrazione r{mc, ax};
    ASSERT_EQ(r.stato(), OK);
    EXPECT_TRUE(c_e(mc, "altro"));  // the other station committed before our turn came
    ASSERT_EQ(VmxPut(mc, "1", rec("dopo"), PUT_AGGIUNGI), OK);
    ASSERT_EQ(r.commit(), OK);
  }
  ASSERT_TRUE(p.waitForReadyRead(10000));
  EXPECT_EQ(p.readLine().trimmed(), "fatto");
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(5000));
  EXPECT_TRUE(c_e(mc, "1"));
}

// A station that keeps a database busy makes a registration that names it
// wait up to the busy timeout at its begin and then fail with OCCUPATO,
// holding nothing and writing nothing.
TEST_F(Transazioni, FileOccupatoDaUnAltraStazione) {
  sqlite3* altra = nullptr;
  ASSERT_EQ(sqlite3_open((cartella.percorso() + "AB.db").toUtf8().constData(), &altra), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(altra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    QElapsedTimer tempo;
    tempo.start();
    Registrazione t{mc, ax};
    EXPECT_EQ(t.stato(), OCCUPATO);
    EXPECT_GE(tempo.elapsed(), 9000);
  }
  EXPECT_TRUE(libero(cartella.percorso() + "2013AB.db"));  // nothing stays held
  sqlite3_exec(altra, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(altra);
  EXPECT_FALSE(c_e(mc, "1"));
  EXPECT_FALSE(c_e(ax, "1"));
}

// A process that closed everything in one data folder starts afresh in the
// next, even when the first one is gone.
TEST(Connessione, SeguiLaCartellaInUso) {
  {
    tarvo::test::CartellaDati prima;
    Handle h = 0;
    ASSERT_EQ(VmxCreate(prima.percorso() + "ABax", 5, 0, 0, 0, "$"), OK);
    ASSERT_EQ(VmxOpen(prima.percorso() + "ABax", 0, 3, h, QString()), OK);
    ASSERT_EQ(VmxClose(h), OK);
  }
  tarvo::test::CartellaDati seconda;
  const QString dir = seconda.percorso();
  Handle mc = 0, ax = 0;
  ASSERT_EQ(VmxCreate(dir + "2013ABmc", 8, 0, 0, 0, "$"), OK);
  ASSERT_EQ(VmxCreate(dir + "ABax", 8, 0, 0, 0, "$"), OK);
  ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, mc, QString()), OK);
  ASSERT_EQ(VmxOpen(dir + "ABax", 0, 3, ax, QString()), OK);
  {
    Registrazione t{mc, ax};
    ASSERT_EQ(VmxPut(mc, "1", rec("a"), PUT_AGGIUNGI), OK);
    ASSERT_EQ(VmxPut(ax, "1", rec("b"), PUT_AGGIUNGI), OK);
    EXPECT_EQ(t.commit(), OK);
  }
  chiudi_tutto();
}

// Another station's commit, made through a connection of its own, shows up
// in a walk at once after a lock and otherwise within moments.
TEST_F(Transazioni, UnaCamminataVedeLeScrittureDiUnAltraStazione) {
  for (const char* k : {"1", "2", "3", "4", "5", "6"}) ASSERT_EQ(VmxPut(mc, k, rec(QString("n") + k), PUT_AGGIUNGI), OK);
  // Another station writes through the same file layer (its pages carry checksums).
  sqlite3* altra = nullptr;
  ASSERT_EQ(sqlite3_open_v2((cartella.percorso() + "2013AB.db").toUtf8().constData(), &altra, SQLITE_OPEN_READWRITE,
                            vfs_tarvo()),
            SQLITE_OK);
  sqlite3_busy_timeout(altra, 5000);
  auto scrivi = [&](const char* sql) { ASSERT_EQ(sqlite3_exec(altra, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; };
  auto passo = [&] {
    QString t, p;
    QByteArray x;
    return VmxGet(mc, 0, GET_SUCCESSIVO, "", t, p, x) == OK ? p : QString("FINE");
  };
  ASSERT_EQ(VmxBOF(mc, 0), OK);
  EXPECT_EQ(passo(), "1");
  EXPECT_EQ(passo(), "2");
  scrivi("DELETE FROM mc WHERE k = '3'");
  ASSERT_EQ(VmxLock(mc, "mc"), OK);
  EXPECT_EQ(passo(), "4");
  scrivi("DELETE FROM mc WHERE k = '5'");
  QThread::msleep(120);
  EXPECT_EQ(passo(), "6");
  sqlite3_close(altra);
}

}  // namespace
