// A station killed in the middle of a commit over two databases: whoever
// opens the folder next, from its own path or from a copy elsewhere, finds
// the registration wholly there or wholly absent, and every file sound.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QProcess>

#include "platform/recman/vmx.h"
#include "support/scripted.h"

using namespace vmx;

namespace {

int conta(Handle h) {
  int n = 0;
  QString t, p;
  QByteArray r;
  VmxBOF(h, 0);
  while (VmxGet(h, 0, GET_SUCCESSIVO, "", t, p, r) == OK) ++n;
  return n;
}

QString integrita(const QString& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  QString esito = "non letto";
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    esito = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return esito;
}

// Copies a folder as a restore would, the files dated an hour back (the
// crash was not just now).
void copia(const QString& da, const QString& a) {
  for (const QString& f : QDir(da).entryList(QDir::Files | QDir::Hidden)) {
    QFile::copy(da + f, a + f);
    QFile copia(a + f);
    if (copia.open(QIODevice::ReadWrite))
      copia.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
  }
}

// Leftovers of the dead station: its connection file, journals, super-journals.
QStringList avanzi(const QString& dir) {
  return QDir(dir).entryList({".tarvo-*", "*-journal", "*-mj*"}, QDir::Files | QDir::Hidden);
}

TEST(Recupero, UnaRegistrazioneInterrottaSiAnnullaDaQualunquePercorso) {
  constexpr int PRIMA = 40, DOPO = PRIMA + 300;
  for (int scrittura : {1, 2, 3, 5, 1000000}) {
    SCOPED_TRACE(scrittura);
    tarvo::test::CartellaDati origine, altrove;
    const QString dir = origine.percorso();
    Handle ax = 0, mc = 0;
    ASSERT_EQ(VmxCreate(dir + "ABax", 8, 0, 0, 0, "x20$ #"), OK);
    ASSERT_EQ(VmxCreate(dir + "2013ABmc", 8, 0, 0, 0, "x20$ #"), OK);
    ASSERT_EQ(VmxOpen(dir + "ABax", 0, 3, ax, QString()), OK);
    ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, mc, QString()), OK);
    for (int i = 0; i < PRIMA; ++i) {
      RecordWriter w;
      w.testo(QString("vecchio %1").arg(i));
      w.reale(i);
      ASSERT_EQ(VmxPut(ax, QString("v%1").arg(i), w.dati(), PUT_AGGIUNGI), OK);
      ASSERT_EQ(VmxPut(mc, QString("v%1").arg(i), w.dati(), PUT_AGGIUNGI), OK);
    }
    chiudi_tutto();

    QProcess p;
    p.start(CRASH_HELPER, {dir, QString::number(scrittura)});
    ASSERT_TRUE(p.waitForFinished(30000));
    const bool completa = p.readAllStandardOutput().trimmed() == "completa";
    EXPECT_EQ(completa, scrittura == 1000000) << p.readAllStandardError().toStdString();
    if (!completa) {
      EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    }

    // The folder moved, or restored elsewhere after the crash: the old path
    // is gone.
    copia(dir, altrove.percorso());
    for (const QString& f : QDir(dir).entryList(QDir::Files | QDir::Hidden)) QFile::remove(dir + f);
    const QString nuovo = altrove.percorso();
    ASSERT_EQ(VmxOpen(nuovo + "2013ABmc", 0, 3, mc, QString()), OK);
    ASSERT_EQ(VmxOpen(nuovo + "ABax", 0, 3, ax, QString()), OK);
    const int atteso = completa ? DOPO : PRIMA;
    EXPECT_EQ(conta(mc), atteso);
    EXPECT_EQ(conta(ax), atteso);
    chiudi_tutto();
    EXPECT_EQ(integrita(nuovo + "2013AB.db"), "ok");
    EXPECT_EQ(integrita(nuovo + "AB.db"), "ok");
    // The next station to open the folder clears what the dead one left.
    ASSERT_EQ(VmxOpen(nuovo + "ABax", 0, 3, ax, QString()), OK);
    chiudi_tutto();
    EXPECT_EQ(avanzi(nuovo), QStringList());
  }
}

}  // namespace

namespace {

// A closed archive's handle is never given to the next open: the stale one
// finds nothing.
TEST(Handle, UnHandleChiusoNonRaggiungeUnAltroArchivio) {
  tarvo::test::CartellaDati dir;
  ASSERT_EQ(VmxCreate(dir.percorso() + "ABax", 8, 0, 0, 0, "x20$"), OK);
  ASSERT_EQ(VmxCreate(dir.percorso() + "ABnx", 8, 0, 0, 0, "x20$"), OK);
  Handle vecchio = 0, nuovo = 0;
  ASSERT_EQ(VmxOpen(dir.percorso() + "ABax", 0, 3, vecchio, QString()), OK);
  ASSERT_EQ(VmxClose(vecchio), OK);
  ASSERT_EQ(VmxOpen(dir.percorso() + "ABnx", 0, 3, nuovo, QString()), OK);
  EXPECT_NE(nuovo, vecchio);
  RecordWriter w;
  w.testo("x");
  EXPECT_EQ(VmxPut(vecchio, "1", w.dati(), PUT_AGGIUNGI), HANDLE_ERRATO);
  EXPECT_EQ(VmxClose(vecchio), HANDLE_ERRATO);
  chiudi_tutto();
  Handle dopo = 0;
  ASSERT_EQ(VmxOpen(dir.percorso() + "ABax", 0, 3, dopo, QString()), OK);
  EXPECT_NE(dopo, vecchio);
  EXPECT_NE(dopo, nuovo);
  chiudi_tutto();
}

// Bytes flipped in the catalogue's page: the open reports a disk error, and
// the open-or-create path does not take the archive for a missing one.
TEST(Danni, UnCatalogoDanneggiatoNonSembraUnArchivioMancante) {
  tarvo::test::CartellaDati dir;
  const QString base = dir.percorso() + "2013ABpc";
  Handle h = 0;
  ASSERT_EQ(VmxCreate(base, 8, 0, 0, 0, "x30$ #"), OK);
  chiudi_tutto();
  QFile f(dir.percorso() + "2013AB.db");
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.seek(4096 + 8));
  QByteArray b = f.read(16);
  for (char& c : b) c = char(~c);
  ASSERT_TRUE(f.seek(4096 + 8));
  f.write(b);
  f.close();
  EXPECT_EQ(VmxOpen(base, 0, 3, h, QString()), DISCO);
  EXPECT_EQ(VmxCreate(base, 8, 0, 0, 0, "x30$ #"), DISCO);
  chiudi_tutto();
}

}  // namespace
