// Reads in bounded read transactions: a long report reads in batches, each
// under one shared lock, and another station's registration made meanwhile
// goes through after at most one batch; whatever this process does besides
// reading ends the batch first.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <functional>

#include "platform/recman/lettura.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"
#include "support/scripted.h"

using namespace vmx;

namespace {

QByteArray record_lotti(const QString& nome) {
  RecordWriter w;
  w.testo(nome);
  w.reale(1);
  return w.dati();
}

class Lotti : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString dir = cartella.percorso();
    ASSERT_EQ(VmxCreate(dir + "2013ABmc", 8, 0, 0, 0, "x10$ #"), OK);
    ASSERT_EQ(VmxCreate(dir + "ABax", 8, 0, 0, 0, "x10$ #"), OK);
    ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, mc, QString()), OK);
    ASSERT_EQ(VmxOpen(dir + "ABax", 0, 3, ax, QString()), OK);
    Registrazione r{mc, ax};
    for (int i = 0; i < 400; ++i)
      ASSERT_EQ(VmxPut(mc, QString::number(100000 + i), record_lotti(QString("riga %1").arg(i)), PUT_AGGIUNGI), OK);
    ASSERT_EQ(VmxPut(ax, "1", record_lotti("ax"), PUT_AGGIUNGI), OK);
    ASSERT_EQ(r.commit(), OK);
  }
  void TearDown() override { chiudi_tutto(); }
  Status passo(Handle h, QString& primaria) {
    QString t;
    QByteArray r;
    return VmxGet(h, 0, GET_SUCCESSIVO, QString(), t, primaria, r);
  }
  bool c_e(Handle h, const QString& k) {
    QString t, p;
    QByteArray r;
    return VmxGet(h, 0, GET_UGUALE, k, t, p, r) == OK;
  }
  tarvo::test::CartellaDati cartella;
  Handle mc = 0, ax = 0;
};

// A report of 400 rows, 5 ms each, read in batches of 20 rows (about 100
// ms): another station registers on the same database while it runs. Its
// registration is neither refused nor lost, and waits about one batch, not
// the two seconds of the report; the report reads every row.
TEST_F(Lotti, UnaRegistrazioneDurante_unReportAttendeAlPiuUnLotto) {
  QProcess p;
  p.start(LOCK_HELPER, {cartella.percorso() + "2013ABmc", "altra", "scrivi"});
  ASSERT_TRUE(p.waitForStarted(5000));
  ASSERT_TRUE(p.waitForReadyRead(10000)) << p.readAllStandardError().toStdString();
  ASSERT_EQ(p.readLine().trimmed(), "pronto");
  QElapsedTimer report;
  report.start();
  int righe = 0;
  bool sempre_in_lotto = true;
  {
    LetturaALotti lotto(20, 100000);
    ASSERT_EQ(VmxBOF(mc, 0), OK);
    QString k;
    while (passo(mc, k) == OK) {
      if (k == "altra") continue;
      ++righe;
      sempre_in_lotto = sempre_in_lotto && lotto_aperto();
      if (righe == 5) {
        p.write("vai\n");
        ASSERT_TRUE(p.waitForBytesWritten(5000));
      }
      QThread::msleep(5);
      lotto.riga();
    }
  }
  const qint64 durata = report.elapsed();
  EXPECT_FALSE(lotto_aperto());
  ASSERT_TRUE(p.waitForReadyRead(20000));
  const QList<QByteArray> esito = p.readLine().trimmed().split(' ');
  ASSERT_EQ(esito.size(), 2);
  EXPECT_EQ(esito[0].toInt(), OK);
  const int attesa = esito[1].toInt();
  EXPECT_TRUE(p.waitForFinished(5000));
  EXPECT_EQ(righe, 400);
  EXPECT_TRUE(sempre_in_lotto);  // every row was read in a batch's transaction
  EXPECT_GE(durata, 2000);
  EXPECT_LT(attesa, durata / 2) << "the registration waited for the report, not for one batch";
  EXPECT_TRUE(c_e(mc, "altra"));
}

// Whatever else this process does while a batch is open ends the batch
// first and works as outside one; the next read opens another batch.
TEST_F(Lotti, OgniAltraOperazioneChiudeIlLottoPrima) {
  const QString dir = cartella.percorso();
  ASSERT_EQ(VmxCreate(dir + "xyz", 8, 0, 0, 0, "x10$"), OK);  // in a file of its own
  struct Caso {
    const char* nome;
    std::function<Status()> fai;
  };
  Handle zz = 0;
  const std::vector<Caso> casi = {
      {"registrazione",
       [&] {
         Registrazione r{mc};
         if (r.stato() != OK) return r.stato();
         if (Status st = VmxPut(mc, "reg", record_lotti("r"), PUT_SOSTITUISCI); st != OK) return st;
         return r.commit();
       }},
      {"scrittura fuori da una registrazione", [&] { return VmxPut(ax, "2", record_lotti("fuori"), PUT_SOSTITUISCI); }},
      {"cancellazione", [&] { return VmxDelete(ax, "2"); }},
      {"apertura di un archivio di un altro file", [&] { return VmxOpen(dir + "xyz", 0, 3, zz, QString()); }},
      {"chiusura dell'ultimo handle di un file", [&] { return VmxClose(zz); }},
      {"creazione di un archivio", [&] { return VmxCreate(dir + "ABnuovo", 8, 0, 0, 0, "x10$"); }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    LetturaALotti lotto;
    QString k;
    ASSERT_EQ(VmxBOF(mc, 0), OK);
    ASSERT_EQ(passo(mc, k), OK);
    ASSERT_TRUE(lotto_aperto());
    EXPECT_EQ(c.fai(), OK);
    EXPECT_FALSE(lotto_aperto());
    EXPECT_TRUE(c_e(ax, "1"));
    EXPECT_TRUE(lotto_aperto());
  }
  EXPECT_TRUE(c_e(mc, "reg"));
  EXPECT_FALSE(lotto_aperto());
  // Inside a registration the batch opens nothing: its reads are the registration's.
  {
    Registrazione r{mc};
    LetturaALotti lotto;
    EXPECT_TRUE(c_e(mc, "reg"));
    EXPECT_FALSE(lotto_aperto());
    EXPECT_EQ(r.commit(), OK);
  }
}

// A batch ends after its rows or its time, whichever comes first, and
// nested objects share the outermost one's batch.
TEST_F(Lotti, UnLottoFinisceDopoLeSueRigheOIlSuoTempo) {
  {
    LetturaALotti lotto(3, 100000);
    LetturaALotti interno(1000, 1);
    ASSERT_EQ(VmxBOF(mc, 0), OK);
    QString k;
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(passo(mc, k), OK);
      interno.riga();
      EXPECT_TRUE(lotto_aperto());
    }
    ASSERT_EQ(passo(mc, k), OK);
    lotto.riga();
    EXPECT_FALSE(lotto_aperto());
  }
  {
    LetturaALotti lotto(100000, 30);
    ASSERT_EQ(VmxBOF(mc, 0), OK);
    QString k;
    ASSERT_EQ(passo(mc, k), OK);
    lotto.riga();
    EXPECT_TRUE(lotto_aperto());
    QThread::msleep(40);
    lotto.riga();
    EXPECT_FALSE(lotto_aperto());
    ASSERT_EQ(passo(mc, k), OK);
    lotto.pausa();
    EXPECT_FALSE(lotto_aperto());
  }
}

}  // namespace
