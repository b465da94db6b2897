#include <cerrno>
// Whole database files: the copy made in the database's turn (whole or some
// archives), the check that finds a damaged page, the merge archive by
// archive, and the replacement of several files all or nothing, also when a
// move fails, a crash cuts it short, or another station has a file open.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <unistd.h>

#include <map>
#include <memory>

#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/blocchi.h"
#include "platform/recman/copie.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/postazioni.h"
#include "platform/recman/pulizia.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"
#include "support/ordine_precedente.h"
#include "support/pagina_danneggiata.h"
#include "support/righe_sqlite.h"
#include "support/scripted.h"

using namespace vmx;

namespace {

QByteArray record_copia(const QString& testo) {
  RecordWriter w;
  w.testo(testo);
  w.testo(testo + " descrizione");
  return w.dati();
}

// Every record of archive `base`, by primary key (empty when it does not open).
std::map<QString, QByteArray> records_copia(const QString& base) {
  std::map<QString, QByteArray> out;
  Handle h = 0;
  if (VmxOpen(base, 0, 3, h, QString()) != OK) return out;
  QString k, p;
  QByteArray r;
  while (VmxGet(h, 0, GET_SUCCESSIVO, QString(), k, p, r) == OK) out[p] = r;
  VmxClose(h);
  return out;
}

void scrivi_copia(const QString& base, int da, int a, const QString& prefisso = "r") {
  if (VmxCreate(base, 8, 0, 0, 0, "x8$ $") != OK) {
    // exists already
  }
  Handle h = 0;
  ASSERT_EQ(VmxOpen(base, 0, 3, h, QString()), OK);
  {
    Registrazione reg{h};
    for (int i = da; i < a; ++i)
      ASSERT_EQ(VmxPut(h, QString("%1").arg(i, 6, 10, QChar('0')), record_copia(prefisso + QString::number(i)),
                       PUT_SOSTITUISCI),
                OK);
    ASSERT_EQ(reg.commit(), OK);
  }
  VmxClose(h);
}

QByteArray impronta(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return "mancante";
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QByteArray impronta_di(const QByteArray& byte) { return QCryptographicHash::hash(byte, QCryptographicHash::Sha256); }

class CopieDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = cartella.percorso();
    scrivi_copia(dir + "2013ABmc", 0, 3000);
    scrivi_copia(dir + "2013ABpc", 0, 50, "conto");
    scrivi_copia(dir + "2013ABxx", 0, 10, "doc");
    chiudi_tutto();
    ASSERT_TRUE(QDir().mkpath(dir + "lavoro"));
  }
  void TearDown() override { chiudi_tutto(); }
  tarvo::test::CartellaDati cartella;
  QString dir;
};

TEST_F(CopieDatabase, TheCopyHoldsEveryRecordOrOnlyTheArchivesAsked) {
  const auto mc = records_copia(dir + "2013ABmc");
  ASSERT_EQ(mc.size(), 3000u);
  ASSERT_EQ(copia_database(dir + "2013AB.db", dir + "lavoro/2013AB.db"), OK);
  QString pb;
  EXPECT_EQ(verifica_database(dir + "lavoro/2013AB.db", &pb), OK) << pb.toStdString();
  EXPECT_EQ(records_copia(dir + "lavoro/2013ABmc"), mc);
  EXPECT_EQ(records_copia(dir + "lavoro/2013ABpc").size(), 50u);

  ASSERT_EQ(copia_database(dir + "2013AB.db", dir + "lavoro/parte/2013AB.db", {"pc", "xx"}), SISTEMA)
      << "no folder, no copy";
  ASSERT_TRUE(QDir().mkpath(dir + "lavoro/parte"));
  ASSERT_EQ(copia_database(dir + "2013AB.db", dir + "lavoro/parte/2013AB.db", {"pc", "xx"}, {"xx"}), OK);
  Handle h = 0;
  EXPECT_EQ(VmxOpen(dir + "lavoro/parte/2013ABmc", 0, 3, h, QString()), SISTEMA);
  EXPECT_EQ(VmxOpen(dir + "lavoro/parte/2013ABxx", 0, 3, h, QString()), SISTEMA);
  EXPECT_EQ(records_copia(dir + "lavoro/parte/2013ABpc").size(), 50u);
  // A copy never overwrites a file.
  EXPECT_EQ(copia_database(dir + "2013AB.db", dir + "lavoro/2013AB.db"), SISTEMA);
}

// A whole copy of a database (a restored year with no live file, or one the
// backup replaces whole) reads its source until the system says end of
// file, every byte of the size the open file had: a size or a read that
// fails (the last one, that would say the end, among them) is a disk error,
// and nothing is put at the destination.
TEST_F(CopieDatabase, AWholeCopyWhoseSourceDoesNotSizeOrReadIsNotDone) {
  using tarvo::ChiamataSistema;
  struct Caso {
    const char* nome;
    ChiamataSistema chiamata;
    int errore;  // 0: nothing fails
    int n;       // the call that fails, from 1
    Status esito;
  };
  const Caso casi[] = {
      {"nulla che fallisce", ChiamataSistema::Dimensione, 0, 1, OK},
      {"dimensione", ChiamataSistema::Dimensione, EIO, 1, DISCO},
      {"prima lettura", ChiamataSistema::Leggi, EIO, 1, DISCO},
      {"lettura della fine", ChiamataSistema::Leggi, EIO, 2, DISCO},
  };
  const QString sorgente = dir + "2013AB.db";
  const QByteArray prima = impronta(sorgente);
  ASSERT_LT(QFileInfo(sorgente).size(), 1 << 20) << "one read holds the file, the second says the end";
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const QString copia = dir + "lavoro/" + c.nome + ".db";
    if (c.errore) tarvo::simula_guasto_sistema(c.chiamata, c.errore, "/2013AB.db", c.n, 1);
    const Status esito = unisci_database(QString(), sorgente, copia);
    tarvo::simula_guasto_sistema(c.chiamata, 0);
    EXPECT_EQ(esito, c.esito);
    EXPECT_EQ(impronta(copia), c.esito == OK ? prima : QByteArray("mancante"));
    // No temporary file of a copy not done stays.
    const QStringList lasciati = QDir(dir + "lavoro").entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(lasciati, c.esito == OK ? QStringList{QString(c.nome) + ".db"} : QStringList{});
    QFile::remove(copia);
  }
  EXPECT_EQ(impronta(sorgente), prima);
}

TEST_F(CopieDatabase, AFlippedPageFailsTheCheckAndTheCopy) {
  const QString file = dir + "2013AB.db";
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.seek(4096 * 5 + 200));
  QByteArray b = f.read(16);
  for (char& c : b) c = char(~c);
  ASSERT_TRUE(f.seek(4096 * 5 + 200));
  f.write(b);
  f.close();
  QString problema;
  EXPECT_EQ(verifica_database(file, &problema), DISCO);
  EXPECT_FALSE(problema.isEmpty());
  EXPECT_EQ(copia_database(file, dir + "lavoro/2013AB.db"), DISCO);
  EXPECT_FALSE(QFile::exists(dir + "lavoro/2013AB.db"));
  prendi_avvisi();

  QFile testo(dir + "lavoro/testo.db");
  ASSERT_TRUE(testo.open(QIODevice::WriteOnly));
  testo.write("non sono un archivio\n");
  testo.close();
  EXPECT_EQ(verifica_database(dir + "lavoro/testo.db", &problema), DISCO);
}

// A source whose check or open fails is a disk error with the system's
// words, never a missing file: the copy and the check refuse it as such,
// and a file that is not there is still told as missing.
TEST_F(CopieDatabase, ASourceThatCannotBeCheckedOrOpenedIsADiskErrorNotAMissingFile) {
  using tarvo::ChiamataSistema;
  const QString file = dir + "2013AB.db";
  struct Caso {
    const char* nome;
    ChiamataSistema chiamata;
    Status copia;
  };
  const Caso casi[] = {
      {"controllo", ChiamataSistema::Controlla, DISCO},
      {"apertura", ChiamataSistema::Apri, OK},  // the copy reads through SQLite
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const QString copia = dir + "lavoro/" + c.nome + ".db";
    tarvo::simula_guasto_sistema(c.chiamata, EIO, "/2013AB.db", 1, 0);
    QString problema;
    EXPECT_EQ(verifica_database(file, &problema), DISCO);
    const Status copiato = copia_database(file, copia);
    tarvo::simula_guasto_sistema(c.chiamata, 0);
    EXPECT_EQ(problema, tarvo::testo_errore_sistema(EIO));
    EXPECT_EQ(copiato, c.copia);
    EXPECT_EQ(QFile::exists(copia), c.copia == OK);
  }
  QString problema;
  EXPECT_EQ(verifica_database(dir + "2099AB.db", &problema), DISCO);
  EXPECT_EQ(problema, "file mancante");
  EXPECT_EQ(copia_database(dir + "2099AB.db", dir + "lavoro/2099AB.db"), SISTEMA);
}

TEST_F(CopieDatabase, TheCopyWaitsForTheTurnOfAStationRegistering) {
  QProcess p;
  p.start(LOCK_HELPER, {dir + "2013ABpc", "000001", "registra"});
  ASSERT_TRUE(p.waitForStarted(5000));
  ASSERT_TRUE(p.waitForReadyRead(10000)) << p.readAllStandardError().toStdString();
  ASSERT_EQ(p.readLine().trimmed(), "pronto");
  imposta_attesa_turno(300);
  EXPECT_EQ(copia_database(dir + "2013AB.db", dir + "lavoro/2013AB.db"), OCCUPATO);
  EXPECT_FALSE(QFile::exists(dir + "lavoro/2013AB.db"));
  imposta_attesa_turno(30000);
  p.write("conferma\n");
  ASSERT_TRUE(p.waitForReadyRead(10000));
  EXPECT_EQ(p.readLine().trimmed(), "fatto");
  ASSERT_EQ(copia_database(dir + "2013AB.db", dir + "lavoro/2013AB.db"), OK);
  EXPECT_EQ(records_copia(dir + "lavoro/2013ABpc").size(), 50u);
  p.closeWriteChannel();
  p.waitForFinished(5000);
}

TEST_F(CopieDatabase, TheMergeReplacesOnlyTheArchivesOfTheOtherFile) {
  ASSERT_TRUE(QDir().mkpath(dir + "altro"));
  scrivi_copia(dir + "altro/2013ABpc", 0, 5, "nuovo");
  scrivi_copia(dir + "altro/2013ABxx", 0, 2, "nuovo");
  chiudi_tutto();
  ASSERT_EQ(unisci_database(dir + "2013AB.db", dir + "altro/2013AB.db", dir + "lavoro/2013AB.db", {"xx"}), OK);
  EXPECT_EQ(records_copia(dir + "lavoro/2013ABpc"), records_copia(dir + "altro/2013ABpc"));
  EXPECT_EQ(records_copia(dir + "lavoro/2013ABxx").size(), 10u) << "kept";
  EXPECT_EQ(records_copia(dir + "lavoro/2013ABmc").size(), 3000u) << "not in the other file";
  chiudi_tutto();
  EXPECT_EQ(verifica_database(dir + "lavoro/2013AB.db"), OK);
}

// The other file holding every archive of the live one (with or without
// more): the merge gives each from the other file, unless it is excluded,
// and an excluded archive of the other file never comes in.
TEST_F(CopieDatabase, TheMergeOfAFileWithEveryArchiveTakesThemAllButTheExcluded) {
  ASSERT_TRUE(QDir().mkpath(dir + "altro"));
  scrivi_copia(dir + "altro/2013ABmc", 0, 4, "nuovo");
  scrivi_copia(dir + "altro/2013ABpc", 0, 5, "nuovo");
  scrivi_copia(dir + "altro/2013ABxx", 0, 2, "nuovo");
  scrivi_copia(dir + "altro/2013ABzz", 0, 3, "nuovo");
  chiudi_tutto();
  struct Caso {
    QStringList esclusi;
    size_t mc, pc, xx, zz;  // records of each archive after the merge (0: not there)
  };
  const Caso casi[] = {
      {{}, 4, 5, 2, 3},
      {{"xx"}, 4, 5, 10, 3},
      {{"zz"}, 4, 5, 2, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.esclusi.join(",").toStdString());
    QFile::remove(dir + "lavoro/2013AB.db");
    ASSERT_EQ(unisci_database(dir + "2013AB.db", dir + "altro/2013AB.db", dir + "lavoro/2013AB.db", c.esclusi), OK);
    EXPECT_EQ(records_copia(dir + "lavoro/2013ABmc").size(), c.mc);
    EXPECT_EQ(records_copia(dir + "lavoro/2013ABpc"), records_copia(dir + "altro/2013ABpc"));
    EXPECT_EQ(records_copia(dir + "lavoro/2013ABxx").size(), c.xx);
    EXPECT_EQ(records_copia(dir + "lavoro/2013ABzz").size(), c.zz);
    chiudi_tutto();
    EXPECT_EQ(verifica_database(dir + "lavoro/2013AB.db"), OK);
  }
}

// Names under a key of their own (field 2): letters of both cases and
// accents, which the current key order folds.
void scrivi_nomi(const QString& base, const QStringList& nomi) {
  ASSERT_EQ(VmxCreate(base, 8, 0, 0, 0, "x8$ x20$"), OK);
  Handle h = 0;
  ASSERT_EQ(VmxOpen(base, 0, 3, h, QString()), OK);
  {
    Registrazione reg{h};
    for (int i = 0; i < nomi.size(); ++i) {
      const QString codice = QString("%1").arg(i + 1, 8, 10, QChar('0'));
      RecordWriter w;
      w.testo(codice);
      w.testo(nomi[i]);
      ASSERT_EQ(VmxPut(h, codice, w.dati(), PUT_AGGIUNGI), OK);
    }
    ASSERT_EQ(reg.commit(), OK);
  }
  VmxClose(h);
}

// A file of the earlier key order, the backup's or the live one (a backup
// made before that order, a company not opened since), merged over a live
// file, or rebuilt over a damaged one: the new file is of the current
// order, each archive's key columns as a file made now holds them (brought
// once, never twice), and the damaged file's archives that read are carried.
// The control rows: both files of the current order.
TEST_F(CopieDatabase, AFileOfTheEarlierKeyOrderIsMergedOrRebuiltInTheCurrentOne) {
  const QStringList nomi_vivi{"Zeta", "abete", "ROSSI", "Èrba", "erbaccia", "Über"};
  const QStringList nomi_backup{"Verdi", "bianchi", "ÉCOLE", "gamma"};
  ASSERT_NO_FATAL_FAILURE(scrivi_nomi(dir + "2013ABan", nomi_vivi));  // only in the live file: kept
  ASSERT_NO_FATAL_FAILURE(scrivi_nomi(dir + "2013ABcl", nomi_vivi));  // the backup's takes its place
  ASSERT_TRUE(QDir().mkpath(dir + "altro"));
  ASSERT_NO_FATAL_FAILURE(scrivi_nomi(dir + "altro/2013ABcl", nomi_backup));
  scrivi_copia(dir + "altro/2013ABpc", 0, 5, "nuovo");
  chiudi_tutto();
  using tarvo::test::righe_sqlite;
  const char* sql_an = "SELECT k, c1, c2, r FROM an ORDER BY k";
  const char* sql_cl = "SELECT k, c1, c2, r FROM cl ORDER BY k";
  const QStringList an = righe_sqlite(dir + "2013AB.db", sql_an);
  const QStringList cl = righe_sqlite(dir + "altro/2013AB.db", sql_cl);
  ASSERT_EQ(an.size(), nomi_vivi.size());
  ASSERT_EQ(cl.size(), nomi_backup.size());
  // Each file of either order.
  const QString cartelle[] = {dir + "correnti/", dir + "precedenti/"};
  for (const QString& c : cartelle) {
    ASSERT_TRUE(QDir().mkpath(c));
    ASSERT_TRUE(QFile::copy(dir + "2013AB.db", c + "vivo.db"));
    ASSERT_TRUE(QFile::copy(dir + "altro/2013AB.db", c + "backup.db"));
  }
  for (const char* f : {"vivo.db", "backup.db"}) ASSERT_TRUE(tarvo::test::al_ordine_precedente(cartelle[1] + f)) << f;
  ASSERT_NE(righe_sqlite(cartelle[1] + "vivo.db", sql_an), an);
  auto versione = [](const QString& file) {
    return QByteArray::fromHex(righe_sqlite(file, "PRAGMA user_version").value(0).toLatin1());
  };
  ASSERT_EQ(versione(cartelle[1] + "backup.db"), "0");
  struct Caso {
    const char* nome;
    bool vivo_precedente, backup_precedente;
    bool senza_vivo, danneggiato;
  };
  const Caso casi[] = {
      {"both current (control)", false, false, false, false},
      {"backup of the earlier order", false, true, false, false},
      {"live file of the earlier order", true, false, false, false},
      {"both of the earlier order", true, true, false, false},
      {"no live file, backup of the earlier order", false, true, true, false},
      {"damaged live file, both current (control)", false, false, false, true},
      {"damaged live file, backup of the earlier order", false, true, false, true},
      {"damaged live file of the earlier order", true, false, false, true},
      {"damaged live file and backup of the earlier order", true, true, false, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const QString vivo = dir + "vivo/2013AB.db", backup = dir + "backup/2013AB.db", nuovo = dir + "lavoro/2013AB.db";
    for (const QString& f : {vivo, backup, nuovo}) {
      ASSERT_TRUE(rimuovi_database(f));
      ASSERT_TRUE(QDir().mkpath(QFileInfo(f).path()));
    }
    ASSERT_TRUE(QFile::copy(cartelle[c.vivo_precedente] + "vivo.db", vivo));
    ASSERT_TRUE(QFile::copy(cartelle[c.backup_precedente] + "backup.db", backup));
    if (c.danneggiato) {
      ASSERT_NO_FATAL_FAILURE(tarvo::test::danneggia_pagina_di(vivo, "mc"));
      Ricostruzione r;
      ASSERT_EQ(ricostruisci_database(vivo, backup, nuovo, {}, r), OK);
      EXPECT_EQ(r.portati, QStringList({"an", "xx"}));
      EXPECT_EQ(r.non_letti, QStringList({"mc"}));
      EXPECT_EQ(r.dal_backup, QStringList({"cl", "pc"}));
    } else {
      ASSERT_EQ(unisci_database(c.senza_vivo ? QString() : vivo, backup, nuovo), OK);
    }
    prendi_avvisi();
    // As the file was left, before the record manager opens it.
    EXPECT_EQ(versione(nuovo), "1");
    EXPECT_EQ(righe_sqlite(nuovo, sql_cl), cl);
    if (!c.senza_vivo) {
      EXPECT_EQ(righe_sqlite(nuovo, sql_an), an);
    }
    EXPECT_EQ(verifica_database(nuovo), OK);
    // Found by its name in other letters.
    Handle h = 0;
    QString trovata, primaria;
    QByteArray record;
    ASSERT_EQ(VmxOpen(dir + "lavoro/2013ABcl", 0, 3, h, QString()), OK);
    EXPECT_EQ(VmxGet(h, 2, GET_UGUALE, "école", trovata, primaria, record), OK);
    EXPECT_EQ(primaria, "00000003");
    VmxClose(h);
    if (!c.senza_vivo) {
      ASSERT_EQ(VmxOpen(dir + "lavoro/2013ABan", 0, 3, h, QString()), OK);
      EXPECT_EQ(VmxGet(h, 2, GET_UGUALE, "ÈRBA", trovata, primaria, record), OK);
      EXPECT_EQ(primaria, "00000004");
      VmxClose(h);
    }
    chiudi_tutto();
  }
}

// An open archive of a file kept in its earlier key order names its groups
// of records that the current order would make one up to the bound asked,
// or every one; a failed look adds nothing.
TEST_F(CopieDatabase, AnArchiveKeptInTheEarlierOrderNamesItsRecordsUpToTheBoundOrAll) {
  const std::vector<ChiavePropria> dichiarate = chiavi_proprie();
  const auto ripristina = qScopeGuard([&] { imposta_chiavi_proprie(dichiarate); });
  imposta_chiavi_proprie({{"cl", 2}});
  QStringList nomi;
  auto nome = [](const char* lettera, size_t i) { return QString("%1%2").arg(lettera).arg(i, 2, 10, QChar('0')); };
  for (size_t i = 0; i < size_t(GRUPPI_PER_CHIAVE + 5); ++i) nomi << nome("n", i) << nome("N", i);
  ASSERT_NO_FATAL_FAILURE(scrivi_nomi(dir + "2013ABcl", nomi));
  chiudi_tutto();
  ASSERT_TRUE(tarvo::test::al_ordine_precedente_come_scritti(dir + "2013AB.db"));
  Handle h = 0;
  ASSERT_EQ(VmxOpen(dir + "2013ABcl", 0, 3, h, QString()), OK);
  ASSERT_TRUE(in_ordine_precedente(h));
  struct Caso {
    const char* nome;
    int gruppi;
    size_t attesi;
  } casi[] = {{"up to the bound", GRUPPI_PER_CHIAVE, size_t(GRUPPI_PER_CHIAVE)},
              {"every group", 0, size_t(GRUPPI_PER_CHIAVE + 5)},
              {"fewer", 3, 3u}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    std::vector<ChiaviUguali> trovate;
    ASSERT_EQ(chiavi_uguali_archivio(h, trovate, c.gruppi), OK);
    ASSERT_EQ(trovate.size(), c.attesi);
    for (size_t i = 0; i < trovate.size(); ++i)
      EXPECT_EQ(trovate[i].valori, QStringList({nome("N", i), nome("n", i)}));
  }
  std::vector<ChiaviUguali> trovate;
  guasto_simulato("chiavi_uguali_archivio", "cl", DISCO);
  EXPECT_EQ(chiavi_uguali_archivio(h, trovate, 0), DISCO);
  EXPECT_TRUE(trovate.empty());
  VmxClose(h);
  EXPECT_EQ(chiavi_uguali_archivio(h, trovate), HANDLE_ERRATO);
  EXPECT_FALSE(in_ordine_precedente(h));
}

// A key the program holds as one record's own (a company's name, a code),
// in a file of the earlier key order, holding values that differ only in
// letter case ("a1", "A1"; "Èrba", "èrba"): in that order two records, in
// the current one they would be one. Nothing is rewritten. Opened, the file
// keeps working in its earlier order, each record found by its own value,
// and the records are named once; after one is renamed, the next start
// converts it. A merge or a rebuild that would take such an archive, from
// the backup or from the live file, builds nothing and names the records
// with the file that holds them; every file stays as it was. The backup's
// file taken whole (no live file, or a live one of its order whose every
// archive it replaces) comes in kept in its earlier order, byte for byte,
// each record found by its own value, its records named. The control
// rows: values that differ in more (a value with an accent and one without
// are two in the current order too), and a key that admits equal values,
// whose "Rossi" and "ROSSI" become one freely.
TEST_F(CopieDatabase, AnOwnKeyWhoseValuesTheCurrentOrderWouldMakeOneStopsTheRewrite) {
  const std::vector<ChiavePropria> dichiarate = chiavi_proprie();
  const auto ripristina = qScopeGuard([&] { imposta_chiavi_proprie(dichiarate); });
  imposta_chiavi_proprie({{"cl", 2}});
  using tarvo::test::righe_sqlite;
  auto versione = [](const QString& file) {
    return QByteArray::fromHex(righe_sqlite(file, "PRAGMA user_version").value(0).toLatin1());
  };
  // The live file of SetUp ("mc", "pc", "xx") with the archives `cl` of
  // the names given and "an" (its key admits equal values), in `cartella`.
  auto file_con = [&](const QString& cartella, const QStringList& nomi, bool precedente) {
    ASSERT_TRUE(QDir().mkpath(cartella));
    ASSERT_TRUE(QFile::copy(dir + "2013AB.db", cartella + "2013AB.db"));
    if (!nomi.isEmpty()) {
      ASSERT_NO_FATAL_FAILURE(scrivi_nomi(cartella + "2013ABcl", nomi));
      ASSERT_NO_FATAL_FAILURE(scrivi_nomi(cartella + "2013ABan", {"Rossi", "ROSSI"}));
    }
    chiudi_tutto();
    if (precedente) {
      ASSERT_TRUE(tarvo::test::al_ordine_precedente_come_scritti(cartella + "2013AB.db"));
    }
  };
  struct Nomi {
    const char* nome;
    QStringList nomi;
    QStringList uguali;   // the values named, in their order; empty: none
    QStringList primarie;
    const char* cercato;  // found, in the earlier order, as written only
    const char* trovato;  // its primary key
  };
  const Nomi casi[] = {
      {"codes in other letters", {"a1", "A1", "b2"}, {"A1", "a1"}, {"00000002", "00000001"}, "A1", "00000002"},
      {"accented names in other letters", {"Èrba", "erba", "èrba"}, {"Èrba", "èrba"}, {"00000001", "00000003"}, "èrba",
       "00000003"},
      {"values that differ in more (control)", {"a1", "b1", "Èrba", "erba"}, {}, {}, "A1", "00000001"},
  };
  int n = 0;
  for (const Nomi& c : casi) {
    SCOPED_TRACE(c.nome);
    const QString base = dir + QString("caso%1/").arg(n++);
    const QString precedente = base + "precedente/", corrente = base + "corrente/", senza = base + "senza/";
    ASSERT_NO_FATAL_FAILURE(file_con(precedente, c.nomi, true));
    ASSERT_NO_FATAL_FAILURE(file_con(corrente, {"x1", "y1"}, false));
    ASSERT_NO_FATAL_FAILURE(file_con(senza, {}, false));
    const bool uguali = !c.uguali.isEmpty();

    // Opened: the file keeps its order while the records stay; named once.
    {
      const QString aperto = base + "aperto/";
      ASSERT_TRUE(QDir().mkpath(aperto));
      ASSERT_TRUE(QFile::copy(precedente + "2013AB.db", aperto + "2013AB.db"));
      for (int volta = 0; volta < 2; ++volta) {
        Handle h = 0;
        ASSERT_EQ(VmxOpen(aperto + "2013ABcl", 0, 3, h, QString()), OK);
        QString trovata, primaria;
        QByteArray record;
        EXPECT_EQ(VmxGet(h, 2, GET_UGUALE, c.cercato, trovata, primaria, record), OK);
        EXPECT_EQ(primaria, c.trovato);
        if (uguali) {
          // The other value of the group is another record.
          const int altro = c.uguali.indexOf(trovata) == 0 ? 1 : 0;
          EXPECT_EQ(VmxGet(h, 2, GET_UGUALE, c.uguali[altro], trovata, primaria, record), OK);
          EXPECT_EQ(primaria, c.primarie[altro]);
        }
        // Asked of the open archive, at each open: the same records, while
        // the file keeps its order.
        EXPECT_EQ(in_ordine_precedente(h), uguali);
        std::vector<ChiaviUguali> trovate;
        EXPECT_EQ(chiavi_uguali_archivio(h, trovate), OK);
        ASSERT_EQ(trovate.size(), uguali ? 1u : 0u);
        if (uguali) {
          EXPECT_EQ(trovate[0].file, aperto + "2013AB.db");
          EXPECT_EQ(trovate[0].tabella, "cl");
          EXPECT_EQ(trovate[0].chiave, 2);
          EXPECT_EQ(trovate[0].valori, c.uguali);
          EXPECT_EQ(trovate[0].primarie, c.primarie);
        }
        VmxClose(h);
        const std::vector<ChiaviUguali> dette = prendi_chiavi_uguali();
        if (uguali && volta == 0) {
          ASSERT_EQ(dette.size(), 1u);
          EXPECT_EQ(dette[0].file, aperto + "2013AB.db");
          EXPECT_EQ(dette[0].tabella, "cl");
          EXPECT_EQ(dette[0].chiave, 2);
          EXPECT_EQ(dette[0].valori, c.uguali);
          EXPECT_EQ(dette[0].primarie, c.primarie);
        } else {
          EXPECT_TRUE(dette.empty());
        }
        EXPECT_EQ(versione(aperto + "2013AB.db"), uguali ? "0" : "1");
      }
      if (uguali) {
        // One of them renamed: the next start converts the file.
        Handle h = 0;
        ASSERT_EQ(VmxOpen(aperto + "2013ABcl", 0, 3, h, QString()), OK);
        RecordWriter w;
        w.testo(c.primarie[0]);
        w.testo(c.uguali[0] + " bis");
        ASSERT_EQ(VmxPut(h, c.primarie[0], w.dati(), PUT_RISCRIVI), OK);
        VmxClose(h);
        chiudi_tutto();
        ASSERT_EQ(VmxOpen(aperto + "2013ABcl", 0, 3, h, QString()), OK);
        QString trovata, primaria;
        QByteArray record;
        EXPECT_EQ(VmxGet(h, 2, GET_UGUALE, c.uguali[1].toUpper(), trovata, primaria, record), OK);
        EXPECT_EQ(primaria, c.primarie[1]);
        EXPECT_EQ(VmxGet(h, 2, GET_UGUALE, c.uguali[0] + " BIS", trovata, primaria, record), OK);
        EXPECT_EQ(primaria, c.primarie[0]);
        VmxClose(h);
        EXPECT_TRUE(prendi_chiavi_uguali().empty());
        EXPECT_EQ(versione(aperto + "2013AB.db"), "1");
      }
      chiudi_tutto();
    }

    // Built from it: a merge or a rebuild. Where the current order would
    // make the records of either file one, the new file is kept in the
    // earlier order, each record found by its own value, the records named
    // with the file they came from; an archive taken from a file of the
    // current order (the live file's "an", left out of the backup's) comes
    // back to the earlier order, its values as written ("ROSSI" no longer
    // finds "Rossi").
    enum class Chi { Nessuno, Vivo, Backup };  // whose records are kept apart
    struct Via {
      const char* nome;
      const QString* vivo;  // null: no live file
      const QString* backup;
      bool danneggiato;
      Chi chi;
      bool intero;           // the backup's file as it is
      QStringList esclusi;   // kept from the live file
    };
    const Via vie[] = {
        {"the backup's, no live file", nullptr, &precedente, false, Chi::Backup, true, {}},
        {"the backup's over a live file of its order, each archive replaced", &precedente, &precedente, false,
         Chi::Backup, true, {}},
        {"the backup's over a live file of the current order, each archive replaced", &corrente, &precedente, false,
         Chi::Backup, true, {}},
        {"the backup's merged into a live file of the current order", &corrente, &precedente, false, Chi::Backup,
         false, {"an"}},
        {"the live file's, kept by the merge", &precedente, &senza, false, Chi::Vivo, false, {}},
        {"the live file's, replaced by the backup's (control)", &precedente, &corrente, false, Chi::Nessuno, false,
         {}},
        {"the backup's over a damaged live file", &corrente, &precedente, true, Chi::Backup, false, {}},
        {"the backup's over a damaged live file of the current order, an archive carried", &corrente, &precedente,
         true, Chi::Backup, false, {"an"}},
        {"the damaged live file's, carried", &precedente, &senza, true, Chi::Vivo, false, {}},
    };
    for (const Via& v : vie) {
      SCOPED_TRACE(v.nome);
      const QString vivo = base + "vivo/2013AB.db", backup = base + "backup/2013AB.db",
                    nuovo = base + "lavoro/2013AB.db";
      for (const QString& f : {vivo, backup, nuovo}) {
        ASSERT_TRUE(rimuovi_database(f));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(f).path()));
      }
      if (v.vivo) {
        ASSERT_TRUE(QFile::copy(*v.vivo + "2013AB.db", vivo));
      }
      ASSERT_TRUE(QFile::copy(*v.backup + "2013AB.db", backup));
      if (v.danneggiato) {
        ASSERT_NO_FATAL_FAILURE(tarvo::test::danneggia_pagina_di(vivo, "mc"));
      }
      const QByteArray impronte[] = {impronta(vivo), impronta(backup)};
      std::vector<ChiaviUguali> tenute;
      Status st = OK;
      if (v.danneggiato) {
        Ricostruzione r;
        st = ricostruisci_database(vivo, backup, nuovo, v.esclusi, r, {}, &tenute);
      } else {
        st = unisci_database(v.vivo ? vivo : QString(), backup, nuovo, v.esclusi, nullptr, &tenute);
      }
      EXPECT_EQ(impronta(vivo), impronte[0]);
      EXPECT_EQ(impronta(backup), impronte[1]);
      ASSERT_EQ(st, OK);
      EXPECT_EQ(verifica_database(nuovo), OK);
      const bool tenuto = uguali && v.chi != Chi::Nessuno;
      EXPECT_EQ(versione(nuovo), tenuto ? "0" : "1");
      if (!tenuto) {
        EXPECT_TRUE(tenute.empty());
        prendi_avvisi();
        continue;
      }
      if (v.intero) {
        EXPECT_EQ(impronta(nuovo), impronte[1]) << "the backup's file as it is";
      }
      ASSERT_EQ(tenute.size(), 1u);
      EXPECT_EQ(tenute[0].file, v.chi == Chi::Vivo ? vivo : backup);
      EXPECT_EQ(tenute[0].tabella, "cl");
      EXPECT_EQ(tenute[0].chiave, 2);
      EXPECT_EQ(tenute[0].valori, c.uguali);
      EXPECT_EQ(tenute[0].primarie, c.primarie);
      // Opened, each record is found by its own value.
      Handle h = 0;
      ASSERT_EQ(VmxOpen(base + "lavoro/2013ABcl", 0, 3, h, QString()), OK);
      for (int i = 0; i < int(c.uguali.size()); ++i) {
        QString trovata, primaria;
        QByteArray record;
        EXPECT_EQ(VmxGet(h, 2, GET_UGUALE, c.uguali[i], trovata, primaria, record), OK);
        EXPECT_EQ(primaria, c.primarie[i]) << c.uguali[i].toStdString();
      }
      VmxClose(h);
      if (v.esclusi.contains("an")) {
        // The live file's "an", of the current order, as written now.
        ASSERT_EQ(VmxOpen(base + "lavoro/2013ABan", 0, 3, h, QString()), OK);
        QString trovata, primaria;
        QByteArray record;
        EXPECT_EQ(VmxGet(h, 2, GET_UGUALE, "ROSSI", trovata, primaria, record), OK);
        EXPECT_EQ(primaria, "00000002");
        EXPECT_EQ(VmxGet(h, 2, GET_UGUALE, "Rossi", trovata, primaria, record), OK);
        EXPECT_EQ(primaria, "00000001");
        EXPECT_EQ(VmxGet(h, 2, GET_UGUALE, "rossi", trovata, primaria, record), NON_TROVATO);
        VmxClose(h);
      }
      chiudi_tutto();
      prendi_avvisi();
    }
  }
}

// A file of the earlier key order that another station keeps working on in
// that order (its rewrite would make two records one there) is not
// rewritten under it once one of the two is renamed here and the file opened
// again: both stations go on finding its keys as written; when the other
// station has let the file go, the next open rewrites it. The control: with
// no other station on the file, the open after the rename rewrites it.
TEST_F(CopieDatabase, AFileIsNeverRewrittenToTheCurrentOrderUnderAStationWorkingInTheEarlierOne) {
  const std::vector<ChiavePropria> dichiarate = chiavi_proprie();
  const auto ripristina = qScopeGuard([&] { imposta_chiavi_proprie(dichiarate); });
  imposta_chiavi_proprie({{"cl", 2}});
  auto versione = [](const QString& file) {
    return QByteArray::fromHex(tarvo::test::righe_sqlite(file, "PRAGMA user_version").value(0).toLatin1());
  };
  // The record of `base` whose key 2 is `nome`: its primary key, or the status.
  auto primaria_di = [](Handle h, const QString& nome) {
    QString trovata, primaria;
    QByteArray record;
    const Status st = VmxGet(h, 2, GET_UGUALE, nome, trovata, primaria, record);
    return st == OK ? primaria : QString::number(st);
  };
  for (const bool altra : {true, false}) {
    SCOPED_TRACE(altra ? "another station on the file" : "no other station (control)");
    const QString cartella = dir + (altra ? "con/" : "senza/");
    ASSERT_TRUE(QDir().mkpath(cartella));
    ASSERT_TRUE(QFile::copy(dir + "2013AB.db", cartella + "2013AB.db"));
    ASSERT_NO_FATAL_FAILURE(scrivi_nomi(cartella + "2013ABcl", {"a1", "A1", "b2"}));
    chiudi_tutto();
    ASSERT_TRUE(tarvo::test::al_ordine_precedente_come_scritti(cartella + "2013AB.db"));
    QProcess stazione;
    if (altra) {
      stazione.start(STATION_HELPER, {cartella + "2013ABcl", "--propria=cl:2"});
      ASSERT_TRUE(stazione.waitForStarted(5000));
      ASSERT_TRUE(stazione.waitForReadyRead(20000)) << stazione.readAllStandardError().toStdString();
      ASSERT_EQ(stazione.readLine().trimmed(), "0") << "opened, in the earlier order";
    }
    // Here too the two records keep the file in its order; one is renamed.
    Handle h = 0;
    ASSERT_EQ(VmxOpen(cartella + "2013ABcl", 0, 3, h, QString()), OK);
    EXPECT_EQ(prendi_chiavi_uguali().size(), 1u);
    RecordWriter w;
    w.testo("00000002");
    w.testo("A1 bis");
    ASSERT_EQ(VmxPut(h, "00000002", w.dati(), PUT_RISCRIVI), OK);
    VmxClose(h);
    chiudi_tutto();
    ASSERT_EQ(VmxOpen(cartella + "2013ABcl", 0, 3, h, QString()), OK);
    EXPECT_TRUE(prendi_chiavi_uguali().empty());
    EXPECT_EQ(versione(cartella + "2013AB.db"), altra ? "0" : "1");
    // The keys found as this station takes them: as written in the earlier
    // order, without regard to letter case in the current one.
    EXPECT_EQ(primaria_di(h, "a1"), "00000001");
    EXPECT_EQ(primaria_di(h, "A1 bis"), "00000002");
    EXPECT_EQ(primaria_di(h, "A1 BIS"), altra ? QString::number(NON_TROVATO) : QString("00000002"));
    VmxClose(h);
    chiudi_tutto();
    if (!altra) continue;
    // The other station gone: the next open rewrites the file.
    stazione.closeWriteChannel();
    ASSERT_TRUE(stazione.waitForFinished(10000));
    ASSERT_EQ(VmxOpen(cartella + "2013ABcl", 0, 3, h, QString()), OK);
    EXPECT_EQ(versione(cartella + "2013AB.db"), "1");
    EXPECT_EQ(primaria_di(h, "A1 BIS"), "00000002");
    EXPECT_EQ(primaria_di(h, "B2"), "00000003");
    VmxClose(h);
    chiudi_tutto();
  }
}

class SostituzioniDatabase : public CopieDatabase {
 protected:
  void SetUp() override {
    CopieDatabase::SetUp();
    ASSERT_TRUE(QDir().mkpath(dir + "nuovi"));
    scrivi_copia(dir + "nuovi/2013ABpc", 0, 7, "nuovo");
    scrivi_copia(dir + "nuovi/ABax", 0, 3, "nuovo");
    QFile bk(dir + "nuovi/2013ABBK.DAT");
    ASSERT_TRUE(bk.open(QIODevice::WriteOnly));
    bk.write("01/02/2013\r\n");
    bk.close();
    chiudi_tutto();
    QFile::remove(dir + "nuovi/2013AB.db.lck");
    QFile::remove(dir + "nuovi/AB.db.lck");
    for (const char* f : {"2013AB.db", "AB.db", "2013ABBK.DAT"}) nuovi[f] = impronta(dir + "nuovi/" + f);
    vecchi = stato();
  }
  std::vector<Sostituzione> elenco() {
    std::vector<Sostituzione> e;
    for (const char* f : {"2013AB.db", "AB.db", "2013ABBK.DAT"}) e.push_back({dir + "nuovi/" + f, dir + f});
    return e;
  }
  std::map<QString, QByteArray> stato(const QString& cartella = {}) {
    std::map<QString, QByteArray> s;
    for (const char* f : {"2013AB.db", "AB.db", "2013ABBK.DAT", "2013AB.db-journal"})
      s[f] = impronta((cartella.isEmpty() ? dir : cartella) + f);
    return s;
  }
  // The list of moves left, one line a move.
  QStringList lista() {
    QFile f(dir + ".sostituzioni-tarvo");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                       : QStringList();
  }
  // One try at ending a list left, with no wait for a station.
  static OperazioniPendenti prova_una_volta(const QString& cartella) {
    imposta_attesa_turno(0);
    const OperazioniPendenti p = attendi_operazioni_concluse(cartella);
    imposta_attesa_turno(30000);
    return p;
  }
  std::map<QString, QByteArray> nuovi, vecchi;
};

TEST_F(SostituzioniDatabase, AllFilesGoInPlaceAndTheOldOnesGo) {
  ASSERT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), OK);
  for (const char* f : {"2013AB.db", "AB.db", "2013ABBK.DAT"}) EXPECT_EQ(impronta(dir + f), nuovi[f]) << f;
  EXPECT_EQ(records_copia(dir + "2013ABpc").size(), 7u);
  EXPECT_EQ(records_copia(dir + "ABax").size(), 3u);
  EXPECT_EQ(QDir(dir + "lavoro").entryList(QDir::Files).size(), 0);
  EXPECT_FALSE(annulla_sostituzioni_interrotte(dir)) << "no list left";
}

TEST_F(SostituzioniDatabase, AFailedMoveOrACrashLeavesEveryFileAsItWas) {
  // Moves: the year file and its journal aside, the new year file in; the
  // new company file in; the new BK.DAT in.
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    fallisci_spostamento(n);
    EXPECT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), SISTEMA);
    EXPECT_EQ(stato(), vecchi);
    EXPECT_FALSE(annulla_sostituzioni_interrotte(dir));
    interrompi_spostamento(n);
    EXPECT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), SISTEMA);
    EXPECT_TRUE(annulla_sostituzioni_interrotte(dir));
    EXPECT_EQ(stato(), vecchi);
  }
  fallisci_spostamento(0);
  interrompi_spostamento(0);
  EXPECT_EQ(records_copia(dir + "2013ABpc").size(), 50u);
}

TEST_F(SostituzioniDatabase, AReplacementCutShortWaitsWhileAStationHoldsOneOfItsDatabases) {
  // Cut short after the year file went aside; a station then opened the new
  // file put in its place: moving it back now would pull it from under it.
  interrompi_spostamento(4);
  ASSERT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), SISTEMA);
  interrompi_spostamento(0);
  const auto interrotta = stato();
  Handle h = 0;
  ASSERT_EQ(VmxOpen(dir + "2013ABpc", 0, 3, h, QString()), OK);
  EXPECT_FALSE(annulla_sostituzioni_interrotte(dir));
  EXPECT_EQ(stato(), interrotta);
  // Nor does the next replacement go over its list.
  EXPECT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), SISTEMA);
  EXPECT_EQ(stato(), interrotta);
  VmxClose(h);
  chiudi_tutto();
  // The station gone, the next replacement ends that list first (undone,
  // its files back where they were), then makes its own.
  ASSERT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), OK);
  for (const char* f : {"2013AB.db", "AB.db", "2013ABBK.DAT"}) EXPECT_EQ(impronta(dir + f), nuovi[f]) << f;
  EXPECT_FALSE(annulla_sostituzioni_interrotte(dir)) << "no list left";
}

TEST_F(SostituzioniDatabase, AnotherStationHoldingADatabaseStopsItAll) {
  QProcess p;
  p.start(LOCK_HELPER, {dir + "2013ABmc", "000001"});
  ASSERT_TRUE(p.waitForStarted(5000));
  ASSERT_TRUE(p.waitForReadyRead(10000)) << p.readAllStandardError().toStdString();
  ASSERT_EQ(p.readLine().trimmed(), "pronto");
  EXPECT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), IN_USO);
  EXPECT_EQ(stato(), vecchi);
  p.closeWriteChannel();
  p.kill();
  p.waitForFinished(5000);
  // A handle of this process too.
  Handle h = 0;
  ASSERT_EQ(VmxOpen(dir + "ABax", 0, 3, h, QString()), SISTEMA);
  ASSERT_EQ(VmxOpen(dir + "2013ABpc", 0, 3, h, QString()), OK);
  EXPECT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), IN_USO);
  VmxClose(h);
  EXPECT_EQ(stato(), vecchi);
}

// The list names its files relative to the folder it lies in: cut short,
// it ends the same when the next start reaches the folder by another path
// (another mount point, another drive letter).
TEST_F(SostituzioniDatabase, AListEndsTheSameWhateverPathReachesItsFolder) {
  interrompi_spostamento(4);
  ASSERT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), SISTEMA);
  interrompi_spostamento(0);
  for (const QString& riga : lista()) EXPECT_FALSE(riga.contains(dir)) << riga.toStdString();
  const QString altra = QDir::cleanPath(dir) + "-altra/";
  ASSERT_TRUE(QDir().rename(dir, altra));
  EXPECT_TRUE(annulla_sostituzioni_interrotte(altra));
  EXPECT_EQ(stato(altra), vecchi);
  EXPECT_FALSE(QFile::exists(altra + ".sostituzioni-tarvo"));
  ASSERT_TRUE(QDir().rename(altra, dir));
}

// A list that does not read whole (left empty or cut by a disk that filled
// up as an older version wrote it, or without its closing line), with no
// whole list as it would have said done beside it (an older version wrote
// none), is never taken for one with nothing to do: each file its work
// folder holds moved aside goes back to its name where that name is free,
// and a work folder that keeps one (its name taken meanwhile) is kept,
// named to the user, never removed.
TEST_F(SostituzioniDatabase, AListThatDoesNotReadWholeLosesNoFileMovedAside) {
  // A work folder as the operations name theirs: hidden.
  const QString lavoro = dir + ".lavoro";
  ASSERT_TRUE(QDir().mkpath(lavoro));
  QStringList conservate;
  avviso_file_conservati([&](const QString& c) { conservate << c; });
  struct Caso {
    const char* nome;
    int mosse;             // moves made before the list was cut
    QByteArray contenuto;  // what the list holds
  };
  const Caso casi[] = {
      {"empty, one file aside", 1, ""},
      {"empty, file and journal aside", 2, ""},
      {"cut in a line", 2, "lavoro\t.lavoro\nsposta\t2013AB.db\t.lavoro/vecchio1-2013A"},
      {"whole lines, no end", 2, "lavoro\t.lavoro\nsposta\t2013AB.db\t.lavoro/vecchio1-2013AB.db\n"},
      {"a wrong checksum", 2, "lavoro\t.lavoro\nfine\t0123\n"},
      {"the new file in its place", 3, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    conservate.clear();
    interrompi_spostamento(c.mosse + 1);
    ASSERT_EQ(sostituisci_insieme(elenco(), dir, lavoro), SISTEMA);
    interrompi_spostamento(0);
    ASSERT_TRUE(QFile::exists(lavoro + "/vecchio1-2013AB.db"));
    for (const char* l : {".sostituzioni-tarvo", ".sostituzioni-tarvo-fatto"}) {
      QFile f(dir + l);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(f.write(c.contenuto), c.contenuto.size());
    }
    // Its work folder as an operation gone leaves it: its lock file there.
    { FileBlocchi b; ASSERT_EQ(b.apri(lavoro + "/.in-uso-tarvo"), OK); }
    EXPECT_TRUE(attendi_operazioni_concluse(dir).concluse());
    EXPECT_FALSE(elenco_pendente(dir));
    if (c.mosse < 3) {
      EXPECT_EQ(stato(), vecchi);
      EXPECT_TRUE(conservate.isEmpty());
      EXPECT_TRUE(QDir(lavoro).entryList({"vecchio*"}, QDir::Files).isEmpty());
      continue;
    }
    // The year file's name holds the new file: the old one is kept.
    ASSERT_EQ(conservate.size(), 1);
    EXPECT_TRUE(QFileInfo(conservate[0]).fileName().startsWith("File conservati ")) << conservate[0].toStdString();
    EXPECT_EQ(impronta(conservate[0] + "/vecchio1-2013AB.db"), vecchi["2013AB.db"]);
    EXPECT_EQ(impronta(dir + "2013AB.db"), nuovi["2013AB.db"]);
    EXPECT_TRUE(QFile::exists(conservate[0] + "/.sostituzioni-tarvo"));
    rimuovi_cartelle_di_lavoro(dir, {".ripristino-*", ".lavoro"});
    EXPECT_TRUE(QFileInfo::exists(conservate[0] + "/vecchio1-2013AB.db"));
  }
  avviso_file_conservati({});
}

// A list cut or with a byte changed, beside the list as it would have said
// done, whole (written first, with the same plan): that plan ends it as the
// list would have. Its outcome was never recorded, and no registration
// decides it: undone, every move put back, at whatever move it stopped,
// nothing kept aside, both lists gone.
TEST_F(SostituzioniDatabase, AListThatDoesNotReadWholeIsEndedByTheWholeListThatSaysDone) {
  QStringList conservate;
  avviso_file_conservati([&](const QString& c) { conservate << c; });
  for (int mosse = 0; mosse <= 5; ++mosse) {
    for (const bool tagliata : {true, false}) {
      SCOPED_TRACE(std::to_string(mosse) + (tagliata ? " moves, cut" : " moves, a byte changed"));
      conservate.clear();
      // A work folder as the operations make theirs (it goes with the list).
      ASSERT_TRUE(QDir().mkpath(dir + ".lavoro"));
      { FileBlocchi b; ASSERT_EQ(b.apri(dir + ".lavoro/.in-uso-tarvo"), OK); }
      interrompi_spostamento(mosse + 1);
      ASSERT_EQ(sostituisci_insieme(elenco(), dir, dir + ".lavoro"), SISTEMA);
      interrompi_spostamento(0);
      QFile f(dir + ".sostituzioni-tarvo");
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      QByteArray testo = f.readAll();
      ASSERT_GT(testo.size(), 20);
      if (tagliata) testo.chop(testo.size() / 2);
      else testo[testo.indexOf("sposta") + 8] = char(testo[testo.indexOf("sposta") + 8] ^ 0x20);
      ASSERT_TRUE(f.resize(0));
      ASSERT_TRUE(f.seek(0));
      ASSERT_EQ(f.write(testo), testo.size());
      f.close();
      ASSERT_TRUE(QFile::exists(dir + ".sostituzioni-tarvo-fatto"));
      EXPECT_TRUE(attendi_operazioni_concluse(dir).concluse());
      EXPECT_EQ(stato(), vecchi);
      for (const char* n : {"2013AB.db", "AB.db", "2013ABBK.DAT"}) EXPECT_EQ(impronta(dir + "nuovi/" + n), nuovi[n]) << n;
      EXPECT_TRUE(conservate.isEmpty());
      EXPECT_FALSE(QFile::exists(dir + ".sostituzioni-tarvo"));
      EXPECT_FALSE(QFile::exists(dir + ".sostituzioni-tarvo-fatto"));
    }
  }
  avviso_file_conservati({});
}

// Files no committed registration owns are kept, never removed: each that
// the caller's test confirms (under the lock of the folder's operations,
// after a list left there is ended) goes, its journal first, into a new
// "File conservati" folder; the others, and one a station has open, stay.
TEST_F(SostituzioniDatabase, FilesNoRegistrationOwnsAreMovedAsideAndKept) {
  ASSERT_TRUE(QFile::copy(dir + "nuovi/2013AB.db", dir + "2014AB.db"));
  ASSERT_TRUE(QFile::copy(dir + "nuovi/AB.db", dir + "AC.db"));
  for (const char* g : {"2014AB.db-journal", "AD.db-journal"}) {
    QFile giornale(dir + g);
    ASSERT_TRUE(giornale.open(QIODevice::WriteOnly));
    giornale.close();
  }
  // A list cut short waits: it is ended first.
  ASSERT_TRUE(QDir().mkpath(dir + ".lavoro"));
  interrompi_spostamento(3);
  ASSERT_EQ(sostituisci_insieme(elenco(), dir, dir + ".lavoro"), SISTEMA);
  interrompi_spostamento(0);
  QStringList chiesti;
  const FileConservati c = conserva_file_estranei(
      dir, {dir + "2014AB.db", dir + "AC.db", dir + "AD.db", dir + "AE.db"}, [&](const QString& f) {
        chiesti << QFileInfo(f).fileName();
        EXPECT_FALSE(elenco_pendente(dir));
        return f != dir + "AC.db";
      });
  EXPECT_EQ(c.stato, OK);
  EXPECT_EQ(stato(), vecchi);
  EXPECT_EQ(chiesti, (QStringList{"2014AB.db", "AC.db", "AD.db"}));
  ASSERT_TRUE(QFileInfo(c.cartella).fileName().startsWith("File conservati ")) << c.cartella.toStdString();
  EXPECT_EQ(c.file, (QStringList{"2014AB.db-journal", "2014AB.db", "AD.db-journal"}));
  EXPECT_EQ(impronta(c.cartella + "/2014AB.db"), nuovi["2013AB.db"]);
  EXPECT_TRUE(QFile::exists(c.cartella + "/AD.db-journal"));
  EXPECT_FALSE(QFile::exists(dir + "2014AB.db"));
  EXPECT_FALSE(QFile::exists(dir + "2014AB.db-journal"));
  EXPECT_TRUE(QFile::exists(dir + "AC.db"));
  // A database open here stays, and no folder is made.
  Handle h = 0;
  ASSERT_EQ(VmxOpen(dir + "ACax", 0, 3, h, QString()), OK);
  const FileConservati aperto = conserva_file_estranei(dir, {dir + "AC.db"}, [](const QString&) { return true; });
  VmxClose(h);
  EXPECT_EQ(aperto.stato, OK);
  EXPECT_TRUE(aperto.cartella.isEmpty());
  EXPECT_TRUE(QFile::exists(dir + "AC.db"));
  // Another one, the same second, gets a folder of its own.
  const FileConservati altra = conserva_file_estranei(dir, {dir + "AC.db"}, [](const QString&) { return true; });
  EXPECT_EQ(altra.file, QStringList{"AC.db"});
  EXPECT_NE(altra.cartella, c.cartella);
  EXPECT_EQ(impronta(altra.cartella + "/AC.db"), nuovi["AB.db"]);
  // No clean-up takes them.
  rimuovi_cartelle_di_lavoro(dir, {".lavoro", ".ripristino-*", ".duplicazione-*"});
  EXPECT_TRUE(QFile::exists(c.cartella + "/2014AB.db"));
  EXPECT_TRUE(QFile::exists(altra.cartella + "/AC.db"));
}

// A move aside that fails leaves no folder of kept files holding nothing:
// one that finds no room says the disk is full. After one file moved, that
// one stays kept; left unnamed (the station stopped before it told the
// user), the next start finds it with its record, once, and not while
// another start is naming it.
TEST_F(SostituzioniDatabase, AMoveAsideThatFailsLeavesNoEmptyFolderAndAFileMovedIsFoundUnnamed) {
  ASSERT_TRUE(QFile::copy(dir + "nuovi/2013AB.db", dir + "2014AB.db"));
  ASSERT_TRUE(QFile::copy(dir + "nuovi/AB.db", dir + "AC.db"));
  const auto guasto = qScopeGuard([] { tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Rinomina, 0); });
  auto conservati = [&] { return QDir(dir).entryList({"File conservati*"}, QDir::Dirs); };
  auto tutti = [](const QString&) { return true; };
  tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Rinomina, ENOSPC, "2014AB.db");
  FileConservati c = conserva_file_estranei(dir, {dir + "2014AB.db", dir + "AC.db"}, tutti);
  EXPECT_EQ(c.stato, DISCO_PIENO);
  EXPECT_TRUE(c.file.isEmpty());
  EXPECT_TRUE(conservati().isEmpty());
  EXPECT_TRUE(QFile::exists(dir + "2014AB.db"));
  tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Rinomina, EIO, "AC.db");
  c = conserva_file_estranei(dir, {dir + "2014AB.db", dir + "AC.db"}, tutti);
  EXPECT_EQ(c.stato, SISTEMA);
  EXPECT_EQ(c.file, QStringList{"2014AB.db"});
  ASSERT_EQ(conservati().size(), 1);
  EXPECT_TRUE(file_conservati_da_nominare(dir).empty()) << "held by the station that moved it";
  c = {};  // the station gone before it named it
  std::vector<FileConservati> lasciati = file_conservati_da_nominare(dir);
  ASSERT_EQ(lasciati.size(), 1u);
  EXPECT_EQ(QDir(lasciati[0].cartella).dirName(), conservati()[0]);
  EXPECT_EQ(lasciati[0].file, QStringList{"2014AB.db"});
  EXPECT_TRUE(file_conservati_da_nominare(dir).empty()) << "being named";
  file_conservati_nominati(lasciati[0]);
  EXPECT_TRUE(file_conservati_da_nominare(dir).empty());
  EXPECT_EQ(impronta(dir + conservati()[0] + "/2014AB.db"), nuovi["2013AB.db"]);
  EXPECT_TRUE(QFile::exists(dir + "AC.db"));
}

// A cut right after the list, with the new files' names never made durable:
// undone, a name whose occupant was never moved aside keeps it (no live
// file is taken for a file moved in and pulled away).
TEST_F(SostituzioniDatabase, AnUndoPutsBackOnlyWhatAMovePutThere) {
  interrompi_spostamento(1);
  ASSERT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), SISTEMA);
  interrompi_spostamento(0);
  for (const char* f : {"2013AB.db", "AB.db", "2013ABBK.DAT"}) ASSERT_TRUE(QFile::remove(dir + "nuovi/" + f)) << f;
  EXPECT_TRUE(annulla_sostituzioni_interrotte(dir));
  EXPECT_EQ(stato(), vecchi);
  EXPECT_TRUE(QDir(dir + "nuovi").entryList({"*.db", "*.DAT"}, QDir::Files).isEmpty());
  EXPECT_TRUE(lista().isEmpty());
}

// A replacement in a folder of the user's, cut short: the mark in the data
// folder lets the next start of this station end its list there, and the
// work folder and the lock files of the operation killed there go, those
// the folder held before stay. While that folder cannot be reached, or an
// empty folder stands at its path (the mount point of a disk not attached),
// nothing waits and the mark stays; the mark of an operation under way
// stays too.
TEST_F(SostituzioniDatabase, AListInAFolderOfTheUsersIsEndedThroughTheMarkInTheDataFolder) {
  QTemporaryDir cartella_dati;
  const QString dati = cartella_dati.path() + "/";
  auto segni = [&] { return QDir(dati).entryList({".sostituzioni-altrove-*"}, QDir::Files | QDir::Hidden); };
  QFile suo(dir + "suo.lck");
  ASSERT_TRUE(suo.open(QIODevice::WriteOnly));
  suo.close();
  {
    SegnoAltrove segno(dati, dir);
    ASSERT_TRUE(segno.valido());
    ASSERT_EQ(segni().size(), 1);
    // A start meanwhile (another of this station's) leaves the mark alone.
    concludi_operazioni_altrove(dati, {".ripristino-*"});
    ASSERT_EQ(segni().size(), 1);
    interrompi_spostamento(4);
    ASSERT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), SISTEMA);
    interrompi_spostamento(0);
  }
  ASSERT_EQ(segni().size(), 1) << "kept for the list left there";
  ASSERT_TRUE(QFileInfo::exists(dir + ".sostituzioni-tarvo.lck"));
  ASSERT_TRUE(QDir().mkpath(dir + ".ripristino-abc123"));
  QFile blocco(dir + ".ripristino-abc123/.in-uso-tarvo");
  ASSERT_TRUE(blocco.open(QIODevice::WriteOnly));
  blocco.close();
  const QString via = QDir::cleanPath(dir) + "-staccata/";
  ASSERT_TRUE(QDir().rename(dir, via));
  concludi_operazioni_altrove(dati, {".ripristino-*"});
  EXPECT_EQ(segni().size(), 1);
  // An empty folder at its path is another folder.
  ASSERT_TRUE(QDir().mkpath(dir));
  concludi_operazioni_altrove(dati, {".ripristino-*"});
  EXPECT_EQ(segni().size(), 1);
  EXPECT_TRUE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
  ASSERT_TRUE(QDir().rmdir(dir));
  ASSERT_TRUE(QDir().rename(via, dir));
  {
    // A work folder that will not go now (here: its lock held) keeps the
    // mark, once the list is ended.
    FileBlocchi tenuta;
    ASSERT_EQ(tenuta.apri(dir + ".ripristino-abc123/.in-uso-tarvo"), OK);
    ASSERT_EQ(tenuta.blocca(0), OK);
    concludi_operazioni_altrove(dati, {".ripristino-*"});
    EXPECT_TRUE(lista().isEmpty());
    EXPECT_EQ(segni().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(dir + ".ripristino-abc123"));
  }
  concludi_operazioni_altrove(dati, {".ripristino-*"});
  EXPECT_EQ(stato(), vecchi);
  EXPECT_TRUE(lista().isEmpty());
  EXPECT_TRUE(segni().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(dir + ".ripristino-abc123"));
  EXPECT_FALSE(QFileInfo::exists(dir + ".sostituzioni-tarvo.lck"));
  EXPECT_TRUE(QFileInfo::exists(dir + "suo.lck"));
  // With no list left there, a mark goes with its operation.
  { SegnoAltrove segno(dati, dir); }
  EXPECT_TRUE(segni().isEmpty());
}

// A lock file the operation made in a folder of the user's that will not
// go once (a program holds it a moment): the mark stays, and the next start
// removes it, then the mark.
TEST_F(SostituzioniDatabase, ALockFileThatWouldNotGoKeepsTheMarkForTheNextStart) {
  QTemporaryDir cartella_dati;
  const QString dati = cartella_dati.path() + "/";
  auto segni = [&] { return QDir(dati).entryList({".sostituzioni-altrove-*"}, QDir::Files | QDir::Hidden); };
  // The folder holds no lock file before: those there after are the
  // operation's.
  for (const QString& f : QDir(dir).entryList({"*.lck"}, QDir::Files | QDir::Hidden)) ASSERT_TRUE(QFile::remove(dir + f));
  fallisci_rimozione("2013AB.db.lck", 1);
  {
    SegnoAltrove segno(dati, dir);
    ASSERT_TRUE(segno.valido());
    ASSERT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), OK);
    chiudi_tutto();
    ASSERT_TRUE(QFileInfo::exists(dir + "2013AB.db.lck"));
  }
  EXPECT_TRUE(QFileInfo::exists(dir + "2013AB.db.lck"));
  EXPECT_EQ(segni().size(), 1);
  concludi_operazioni_altrove(dati, {".ripristino-*"});
  fallisci_rimozione({});
  EXPECT_FALSE(QFileInfo::exists(dir + "2013AB.db.lck"));
  EXPECT_TRUE(segni().isEmpty());
}

// The outcome of a replacement that no registration decides cannot be
// written into its list (the disk filled up and the list as it says done is
// not there): the replacement is undone now, reported not done, and the
// station is not told of a completion to come.
TEST_F(SostituzioniDatabase, AnOutcomeThatCannotBeWrittenUndoesTheReplacementNow) {
  int avvisi = 0;
  avviso_operazione_sospesa([&avvisi](bool) { ++avvisi; });
  {
    SostituzioneInDueTempi via(elenco(), dir, dir + "lavoro");
    ASSERT_EQ(via.prepara(), OK);
    ASSERT_TRUE(QFile::remove(dir + ".sostituzioni-tarvo-fatto"));
    tarvo::simula_disco_pieno(0, ".sostituzioni-tarvo");
    EXPECT_FALSE(via.conferma());
    tarvo::simula_disco_pieno(-1);
    EXPECT_FALSE(via.fatta());
  }
  EXPECT_EQ(avvisi, 0);
  EXPECT_FALSE(elenco_pendente(dir));
  EXPECT_EQ(stato(), vecchi);
  avviso_operazione_sospesa({});
}

// A list pending in a folder that cannot be written (mounted read-only):
// the start names the folder as one that cannot be written, not a file held
// by a program. Only where the test may mount (root).
TEST_F(SostituzioniDatabase, APendingListInAFolderThatCannotBeWrittenNamesTheFolder) {
  interrompi_spostamento(4);
  ASSERT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), SISTEMA);
  interrompi_spostamento(0);
  QFile::remove(dir + ".sostituzioni-tarvo.lck");
  QTemporaryDir vie;
  const QString sola_lettura = vie.path() + "/sola-lettura";
  ASSERT_TRUE(QDir().mkpath(sola_lettura));
  if (::geteuid() != 0 || QProcess::execute("mount", {"--bind", QDir::cleanPath(dir), sola_lettura}) != 0)
    GTEST_SKIP() << "no mount here (needs root)";
  const auto smonta = qScopeGuard([&] { QProcess::execute("umount", {sola_lettura}); });
  ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,ro,bind", sola_lettura}), 0);
  const OperazioniPendenti pendenti = attendi_operazioni_concluse(sola_lettura);
  EXPECT_EQ(pendenti.pendenza, Pendenza::NonScrivibile);
  EXPECT_EQ(stessa_cartella(pendenti.file, sola_lettura).esito, Cartelle::Stessa) << pendenti.file.toStdString();
  EXPECT_TRUE(elenco_pendente(dir));
}

// A check that fails (a disk that does not read, a permission refused) is
// never taken for a file that is not there: a list the start looks for is
// pending and named; a replacement that cannot check a live file, its
// journal or a list left moves nothing; an ending that cannot check a file
// stays pending and ends once the check works.
TEST_F(SostituzioniDatabase, AFileThatCannotBeCheckedIsNeverTakenForOneNotThere) {
  using tarvo::ChiamataSistema;
  for (int codice : {EIO, EACCES}) {
    SCOPED_TRACE(codice);
    tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, codice, "/.sostituzioni-tarvo", 1, 0);
    EXPECT_TRUE(elenco_pendente(dir));
    const OperazioniPendenti pendenti = attendi_operazioni_concluse(dir);
    tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, 0);
    EXPECT_EQ(pendenti.pendenza, Pendenza::FileFermo);
    EXPECT_EQ(QDir::cleanPath(pendenti.file), QDir::cleanPath(dir + ".sostituzioni-tarvo"));
    EXPECT_FALSE(elenco_pendente(dir));
    for (const char* f : {"/2013AB.db", "/2013AB.db-journal", "/.sostituzioni-tarvo"}) {
      SCOPED_TRACE(f);
      tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, codice, f, 1, 0);
      EXPECT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), SISTEMA);
      tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, 0);
      EXPECT_EQ(stato(), vecchi);
      EXPECT_TRUE(lista().isEmpty());
    }
    // Cut after the new year file went in: undoing it checks it first.
    interrompi_spostamento(4);
    ASSERT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), SISTEMA);
    interrompi_spostamento(0);
    ASSERT_FALSE(lista().isEmpty());
    tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, codice, "/2013AB.db", 1, 0);
    EXPECT_FALSE(annulla_sostituzioni_interrotte(dir));
    tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, 0);
    EXPECT_FALSE(lista().isEmpty());
    EXPECT_TRUE(annulla_sostituzioni_interrotte(dir));
    EXPECT_EQ(stato(), vecchi);
    EXPECT_TRUE(lista().isEmpty());
  }
}

// A replacement decided by a registration that committed: its ending reads
// the outcome from the mark in the deciding database. While that database
// cannot be checked, no ending (this station's, nor a later one's) takes
// the registration for one not made: nothing moves back, nothing moved
// aside is removed, the list stays; once the check works again the next
// ending completes it as done.
class EsitoNonLetto : public SostituzioniDatabase, public ::testing::WithParamInterface<bool> {};

TEST_P(EsitoNonLetto, LeavesTheWorkWholeAndTheListPending) {
  using tarvo::ChiamataSistema;
  const bool guasto = GetParam();
  bool avviso = false;
  avviso_operazione_sospesa([&avviso](bool fatto) { avviso = fatto; });
  // The registration that decides it, in a database of its own (as the
  // company list decides a duplication).
  scrivi_copia(dir + "ZZdc", 0, 2, "elenco");
  chiudi_tutto();
  {
    SostituzioneInDueTempi via(elenco(), dir, dir + "lavoro");
    via.decisa_da(dir + "ZZ.db");
    ASSERT_EQ(via.prepara(), OK);
    Handle h = 0;
    ASSERT_EQ(VmxOpen(dir + "ZZdc", 0, 3, h, QString()), OK);
    {
      Registrazione reg{h};
      ASSERT_EQ(VmxPut(h, "000009", record_copia("reg"), PUT_SOSTITUISCI), OK);
      ASSERT_EQ(via.segna(h), OK);
      ASSERT_EQ(reg.commit(), OK);
    }
    VmxClose(h);
    if (guasto) tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, EIO, "/ZZ.db", 1, 0);
    EXPECT_EQ(via.conferma(), !guasto);
    EXPECT_EQ(via.fatta(), !guasto);
  }
  const QStringList accanto = QDir(dir + "lavoro").entryList({"vecchio*"}, QDir::Files);
  if (guasto) {
    EXPECT_TRUE(avviso) << "told it will be completed";
    EXPECT_TRUE(elenco_pendente(dir));
    EXPECT_FALSE(accanto.isEmpty()) << "nothing moved aside removed";
    // A later ending, its check failing still: stopped, the database named.
    const OperazioniPendenti pendenti = attendi_operazioni_concluse(dir);
    tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, 0);
    EXPECT_EQ(pendenti.pendenza, Pendenza::FileFermo);
    EXPECT_EQ(QDir::cleanPath(pendenti.file), QDir::cleanPath(dir + "ZZ.db"));
    EXPECT_EQ(QDir(dir + "lavoro").entryList({"vecchio*"}, QDir::Files), accanto);
    EXPECT_TRUE(attendi_operazioni_concluse(dir).concluse());
  }
  EXPECT_FALSE(elenco_pendente(dir));
  for (const char* f : {"2013AB.db", "AB.db", "2013ABBK.DAT"}) EXPECT_EQ(impronta(dir + f), nuovi[f]) << f;
  EXPECT_EQ(records_copia(dir + "ZZdc").size(), 3u) << "the registration kept";
  EXPECT_TRUE(QDir(dir + "lavoro").entryList({"vecchio*"}, QDir::Files).isEmpty());
  avviso_operazione_sospesa({});
}

INSTANTIATE_TEST_SUITE_P(Decisore, EsitoNonLetto, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& i) {
  return std::string(i.param ? "ItsCheckFails" : "NothingFails");
});

// A list left by a station gone names a database whose check fails (this
// station may have it open): it is not ended, nothing moves, the list stays
// and the start names the database; with the check working, it waits while
// the database is open here and ends once it is closed.
TEST_F(SostituzioniDatabase, AListLeftIsNotEndedWhileADatabaseItNamesCannotBeChecked) {
  using tarvo::ChiamataSistema;
  interrompi_spostamento(4);
  ASSERT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), SISTEMA);
  interrompi_spostamento(0);
  const auto interrotta = stato();
  ASSERT_NE(interrotta, vecchi);
  struct Caso {
    const char* nome;
    bool aperto, guasto, concluso;
  };
  const Caso casi[] = {
      {"open here, its check failing", true, true, false},
      {"its check failing", false, true, false},
      {"open here", true, false, false},
      {"nothing open, nothing failing", false, false, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Handle h = 0;
    if (c.aperto) {
      ASSERT_EQ(VmxOpen(dir + "2013ABpc", 0, 3, h, QString()), OK);
    }
    if (c.guasto) tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, EIO, "/2013AB.db", 1, 0);
    const OperazioniPendenti p = prova_una_volta(dir);
    tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, 0);
    if (h) VmxClose(h);
    chiudi_tutto();
    EXPECT_EQ(p.concluse(), c.concluso);
    if (c.guasto) {
      EXPECT_EQ(p.pendenza, Pendenza::FileFermo);
      EXPECT_EQ(QDir::cleanPath(p.file), QDir::cleanPath(dir + "2013AB.db"));
    }
    EXPECT_EQ(stato(), c.concluso ? vecchi : interrotta);
    EXPECT_EQ(elenco_pendente(dir), !c.concluso);
  }
}

// A list left that cannot be read at all is never ended by what its folder
// shows, as one that reads but not whole is: it stays, named; read again,
// it is ended by its plan.
TEST_F(SostituzioniDatabase, AListThatCannotBeReadStaysNamed) {
  interrompi_spostamento(4);
  ASSERT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), SISTEMA);
  interrompi_spostamento(0);
  const auto interrotta = stato();
  for (const char* lista : {"/.sostituzioni-tarvo", "/.sostituzioni-tarvo-fatto"}) {
    SCOPED_TRACE(lista);
    // The list as it would say done is read only when the list is not whole.
    if (QString(lista).endsWith("-fatto")) {
      QFile f(dir + ".sostituzioni-tarvo");
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Apri, EIO, lista, 1, 0);
    const OperazioniPendenti p = attendi_operazioni_concluse(dir);
    tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Apri, 0);
    EXPECT_EQ(p.pendenza, Pendenza::FileFermo);
    EXPECT_EQ(QDir::cleanPath(p.file), QDir::cleanPath(dir + lista));
    EXPECT_EQ(stato(), interrotta);
    EXPECT_TRUE(elenco_pendente(dir));
  }
  EXPECT_TRUE(attendi_operazioni_concluse(dir).concluse());
  EXPECT_EQ(stato(), vecchi);
}

// A mark of an operation in a folder of the user's that cannot be read is
// never taken for one cut before it said anything: it stays; read, it goes.
TEST_F(CopieDatabase, AMarkThatCannotBeReadStays) {
  QTemporaryDir cartella_dati;
  const QString segno = cartella_dati.path() + "/.sostituzioni-altrove-00112233445566aa";
  QFile f(segno);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  for (const bool guasto : {true, false}) {
    SCOPED_TRACE(guasto);
    if (guasto) tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Apri, EIO, segno, 1, 0);
    concludi_operazioni_altrove(cartella_dati.path(), {".ripristino-*"});
    tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Apri, 0);
    EXPECT_EQ(QFile::exists(segno), guasto);
  }
}

// A work folder that cannot be listed whole is never taken for durable: the
// replacement moves nothing and writes no list.
TEST_F(SostituzioniDatabase, AWorkFolderThatCannotBeListedMovesNothing) {
  for (const bool guasto : {true, false}) {
    SCOPED_TRACE(guasto);
    if (guasto) tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Elenca, EIO, QDir::cleanPath(dir + "lavoro"), 1, 0);
    const Status esito = sostituisci_insieme(elenco(), dir, dir + "lavoro");
    tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Elenca, 0);
    EXPECT_EQ(esito, guasto ? SISTEMA : OK);
    EXPECT_TRUE(lista().isEmpty());
    EXPECT_FALSE(elenco_pendente(dir));
    if (guasto) {
      EXPECT_EQ(stato(), vecchi);
    }
  }
  for (const char* f : {"2013AB.db", "AB.db", "2013ABBK.DAT"}) EXPECT_EQ(impronta(dir + f), nuovi[f]) << f;
}

// A folder that cannot be checked or listed is never "another folder" nor
// "no other station there".
TEST_F(CopieDatabase, AFolderThatCannotBeCheckedOrListedIsNeverTakenForAnother) {
  using tarvo::ChiamataSistema;
  QTemporaryDir altra;
  const QString cartella_dati = QDir::cleanPath(dir);
  tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, EIO, dir, 1, 0);
  const ConfrontoCartelle confronto = stessa_cartella(altra.path(), dir);
  tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, 0);
  EXPECT_EQ(confronto.esito, Cartelle::Indistinguibili);
  EXPECT_EQ(confronto.cartella, cartella_dati);
  EXPECT_EQ(stessa_cartella(altra.path(), dir).esito, Cartelle::Diverse);
  tarvo::simula_guasto_sistema(ChiamataSistema::Elenca, EACCES, dir, 1, 0);
  EXPECT_EQ(controlla_postazioni(dir), SISTEMA);
  tarvo::simula_guasto_sistema(ChiamataSistema::Elenca, 0);
  EXPECT_TRUE(postazione_in_conflitto().contains(QDir::toNativeSeparators(dir))) << postazione_in_conflitto().toStdString();
  EXPECT_EQ(controlla_postazioni(dir), OK);
}

// A file left in a slot whose check fails, or a folder that cannot be
// listed, is never taken for a free slot: nothing is kept aside, and the
// caller is refused.
TEST_F(SostituzioniDatabase, AFileLeftThatCannotBeCheckedIsNeverTakenForAFreeSlot) {
  using tarvo::ChiamataSistema;
  ASSERT_TRUE(QFile::copy(dir + "nuovi/2013AB.db", dir + "2014AB.db"));
  for (bool piega : {false, true}) {
    SCOPED_TRACE(piega);
    simula_piega_maiuscole(piega);
    if (piega) tarvo::simula_guasto_sistema(ChiamataSistema::Elenca, EIO, QDir::cleanPath(dir), 1, 0);
    else tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, EIO, "/2014AB.db", 1, 0);
    EXPECT_EQ(file_come_la_cartella(dir + "2014AB.db"), QStringList{dir + "2014AB.db"});
    const FileConservati c = conserva_file_estranei(dir, {dir + "2014AB.db"}, [](const QString&) { return true; });
    tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, 0);
    EXPECT_EQ(c.stato, SISTEMA);
    EXPECT_TRUE(c.cartella.isEmpty());
    EXPECT_TRUE(QFile::exists(dir + "2014AB.db"));
  }
  simula_piega_maiuscole(false);
}

// One folder by two names is one folder; two folders are two.
TEST_F(CopieDatabase, AFolderIsKnownByWhatItIsNotByItsPath) {
  QTemporaryDir altra;
  const QString link = altra.path() + "/collegamento";
  ASSERT_TRUE(QFile::link(QDir::cleanPath(dir), link));
  EXPECT_EQ(stessa_cartella(link, dir).esito, Cartelle::Stessa);
  EXPECT_EQ(stessa_cartella(dir + "/./", dir).esito, Cartelle::Stessa);
  EXPECT_EQ(stessa_cartella(altra.path(), dir).esito, Cartelle::Diverse);
  EXPECT_EQ(stessa_cartella(altra.path() + "/manca", dir).esito, Cartelle::Diverse);
  EXPECT_TRUE(QDir(dir).entryList({".sonda-tarvo-*"}, QDir::Files | QDir::Hidden).isEmpty());
  EXPECT_TRUE(QDir(altra.path()).entryList({".sonda-tarvo-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// Two folders the system numbers apart, the test showing a probe made in
// one in the other (as a pass-through mount shows both ways, and an overlay
// over the data folder only from it), while probes cannot be made under
// some names: one folder only when both probes showed; a folder where no
// probe could be made leaves it untold, unless the other probe already
// tells two folders; a probe that fails under one name is made under
// another.
TEST_F(CopieDatabase, TwoNamesAreOneFolderOnlyWhenAProbeMadeUnderEachShowsUnderTheOther) {
  using tarvo::GuastoScrittura;
  QTemporaryDir altra;
  const QString a = QDir::cleanPath(altra.path()), b = QDir::cleanPath(dir);
  struct Caso {
    const char* nome;
    bool da_a_in_b, da_b_in_a;  // where the test shows a probe
    int fallite;                // probes that cannot be made...
    QString dove;               // ...in this folder (any when empty)
    GuastoScrittura guasto;
    Cartelle esito;
    QString cartella_incerta;
  };
  const std::vector<Caso> casi{
      {"both ways", true, true, 0, {}, GuastoScrittura::Nessuno, Cartelle::Stessa, {}},
      {"from the second only (an overlay over it)", false, true, 0, {}, GuastoScrittura::Nessuno, Cartelle::Diverse,
       {}},
      {"from the first only", true, false, 0, {}, GuastoScrittura::Nessuno, Cartelle::Diverse, {}},
      {"neither way", false, false, 0, {}, GuastoScrittura::Nessuno, Cartelle::Diverse, {}},
      {"first name fails", true, true, 1, {}, GuastoScrittura::Altro, Cartelle::Stessa, {}},
      {"two names fail in the first", true, true, 2, a, GuastoScrittura::DiscoPieno, Cartelle::Stessa, {}},
      {"none in the first", true, true, 3, a, GuastoScrittura::DiscoPieno, Cartelle::Indistinguibili, a},
      {"none in the second", true, true, 3, b, GuastoScrittura::NonScrivibile, Cartelle::Indistinguibili, b},
      {"none anywhere", true, true, 1000, {}, GuastoScrittura::DiscoPieno, Cartelle::Indistinguibili, a},
      {"none anywhere, nothing shows", false, false, 1000, {}, GuastoScrittura::Altro, Cartelle::Indistinguibili, a},
      {"none in the first, the second's unseen", true, false, 3, a, GuastoScrittura::DiscoPieno, Cartelle::Diverse, {}},
      {"none in the second, the first's shows", true, false, 3, b, GuastoScrittura::DiscoPieno,
       Cartelle::Indistinguibili, b},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QStringList sonde, mostrate;
    alla_sonda([&](const QString& file) {
      sonde << file;
      const QString in = QFileInfo(file).absolutePath();
      if ((in == a && c.da_a_in_b) || (in == b && c.da_b_in_a)) {
        const QString copia = QDir(in == a ? b : a).filePath(QFileInfo(file).fileName());
        ASSERT_TRUE(QFile::copy(file, copia));
        mostrate << copia;
      }
    });
    fallisci_sonda(c.fallite, c.guasto, c.dove);
    const ConfrontoCartelle r = stessa_cartella(a, b);
    fallisci_sonda(0);
    alla_sonda({});
    EXPECT_EQ(r.esito, c.esito);
    EXPECT_EQ(r.cartella, c.cartella_incerta);
    if (c.esito == Cartelle::Indistinguibili) {
      EXPECT_EQ(r.guasto, c.guasto);
    }
    // Each probe under a name of its own, and none left behind.
    EXPECT_EQ(QSet<QString>(sonde.begin(), sonde.end()).size(), sonde.size());
    for (const QString& m : mostrate) ASSERT_TRUE(QFile::remove(m));
    for (const QString& f : {a, b})
      EXPECT_TRUE(QDir(f).entryList({".sonda-tarvo-*"}, QDir::Files | QDir::Hidden).isEmpty()) << f.toStdString();
  }
}

// A probe whose removal failed goes at a later start once it is older than
// a station's comparison can be (by its file time), and at the next
// comparison in a folder of the user's; a fresh one stays, and so does a
// file that only looks like one.
TEST_F(CopieDatabase, AProbeLeftBehindGoesOnceItIsOld) {
  QTemporaryDir altra;
  auto sonda = [](const QString& cartella, const char* nome, qint64 eta_s) {
    const QString file = QDir(cartella).filePath(nome);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-eta_s), QFileDevice::FileModificationTime));
    return file;
  };
  for (const QString& cartella : {QDir::cleanPath(dir), QDir::cleanPath(altra.path())}) {
    SCOPED_TRACE(cartella.toStdString());
    const QString vecchia = sonda(cartella, ".sonda-tarvo-00112233445566aa", ETA_SONDA_LASCIATA_S + 60);
    const QString fresca = sonda(cartella, ".sonda-tarvo-00112233445566bb", ETA_SONDA_LASCIATA_S - 60);
    const QString simile = sonda(cartella, ".sonda-tarvo-vecchia", ETA_SONDA_LASCIATA_S + 60);
    if (cartella == QDir::cleanPath(dir)) {
      EXPECT_TRUE(rimuovi_sonde_lasciate(dir));
      EXPECT_FALSE(rimuovi_sonde_lasciate(dir)) << "nothing more to remove";
    } else {
      EXPECT_EQ(stessa_cartella(cartella, dir).esito, Cartelle::Diverse);
    }
    EXPECT_FALSE(QFileInfo::exists(vecchia));
    EXPECT_TRUE(QFileInfo::exists(fresca));
    EXPECT_TRUE(QFileInfo::exists(simile));
  }
}

// The outcome written into the list, its folder's sync fails: nothing moved
// aside goes before the outcome is on the disk. The list stays saying done,
// and the next ending, the folder sound again, completes it.
TEST_F(SostituzioniDatabase, AnOutcomeWhoseFolderDoesNotSyncRemovesNothingMovedAside) {
  int avvisi = 0;
  avviso_operazione_sospesa([&avvisi](bool fatto) { avvisi += fatto ? 1 : 100; });
  {
    SostituzioneInDueTempi via(elenco(), dir, dir + "lavoro");
    ASSERT_EQ(via.prepara(), OK);
    // The plan's folders synced first (the data folder among them), then
    // the outcome's: that second sync of the data folder fails, and every
    // one after it.
    tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Sincronizza, EIO, QDir::cleanPath(dir), 2, 0);
    EXPECT_FALSE(via.conferma());
    tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Sincronizza, 0);
    EXPECT_TRUE(via.fatta());
  }
  EXPECT_EQ(avvisi, 1);
  EXPECT_TRUE(lista().contains("concluso\tfatto")) << lista().join('|').toStdString();
  for (const char* f : {"2013AB.db", "AB.db", "2013ABBK.DAT"}) EXPECT_EQ(impronta(dir + f), nuovi[f]) << f;
  EXPECT_FALSE(QDir(dir + "lavoro").entryList(QDir::Files).filter("vecchio").isEmpty()) << "removed before the outcome was durable";
  EXPECT_TRUE(attendi_operazioni_concluse(dir).concluse());
  EXPECT_TRUE(lista().isEmpty());
  for (const char* f : {"2013AB.db", "AB.db", "2013ABBK.DAT"}) EXPECT_EQ(impronta(dir + f), nuovi[f]) << f;
  EXPECT_TRUE(QDir(dir + "lavoro").entryList(QDir::Files).filter("vecchio").isEmpty());
  avviso_operazione_sospesa({});
}

// A folder of the plan that will not sync after the moves: the outcome is
// not written (a list that says done is never made again), the operation is
// not done, and nothing is lost.
TEST_F(SostituzioniDatabase, MovesWhoseFolderDoesNotSyncAreNeverTakenForDone) {
  avviso_operazione_sospesa([](bool) {});
  {
    SostituzioneInDueTempi via(elenco(), dir, dir + "lavoro");
    ASSERT_EQ(via.prepara(), OK);
    tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Sincronizza, EIO, QDir::cleanPath(dir), 1, 1);
    EXPECT_FALSE(via.conferma());
    tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Sincronizza, 0);
    EXPECT_FALSE(lista().contains("concluso\tfatto"));
  }
  // Ended at the next try one way, whole: every file new or every file old.
  EXPECT_TRUE(attendi_operazioni_concluse(dir).concluse());
  EXPECT_TRUE(stato() == vecchi || (impronta(dir + "2013AB.db") == nuovi["2013AB.db"] &&
                                    impronta(dir + "AB.db") == nuovi["AB.db"]));
  avviso_operazione_sospesa({});
}

class ListaCheNonVa : public SostituzioniDatabase, public ::testing::WithParamInterface<const char*> {};

TEST_P(ListaCheNonVa, IsNotDoneAndTheNextEndingCompletesItAsDone) {
  int avvisi = 0;
  avviso_operazione_sospesa([&avvisi](bool) { ++avvisi; });
  fallisci_rimozione(GetParam(), 2);
  {
    SostituzioneInDueTempi via(elenco(), dir, dir + "lavoro");
    ASSERT_EQ(via.prepara(), OK);
    EXPECT_FALSE(via.conferma());
    EXPECT_TRUE(via.fatta());
  }
  EXPECT_EQ(avvisi, 1);
  EXPECT_TRUE(lista().contains("concluso\tfatto")) << lista().join('|').toStdString();
  for (const char* f : {"2013AB.db", "AB.db", "2013ABBK.DAT"}) EXPECT_EQ(impronta(dir + f), nuovi[f]) << f;
  const OperazioniPendenti ancora = attendi_operazioni_concluse(dir);
  EXPECT_EQ(ancora.pendenza, Pendenza::FileFermo);
  EXPECT_TRUE(ancora.file.endsWith(GetParam())) << ancora.file.toStdString();
  EXPECT_TRUE(attendi_operazioni_concluse(dir).concluse());
  EXPECT_TRUE(lista().isEmpty());
  for (const char* f : {"2013AB.db", "AB.db", "2013ABBK.DAT"}) EXPECT_EQ(impronta(dir + f), nuovi[f]) << f;
  EXPECT_TRUE(QDir(dir + "lavoro").entryList(QDir::Files).isEmpty());
  fallisci_rimozione({});
  avviso_operazione_sospesa({});
}

INSTANTIATE_TEST_SUITE_P(Rimozioni, ListaCheNonVa, ::testing::Values(".sostituzioni-tarvo", "vecchio1-2013AB.db"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           return std::string(i.index == 0 ? "TheList" : "AFileMovedAside");
                         });

// This process's own list that it could not end holds it out of the folder
// as it holds every other station: the start names the file that did not
// move and waits for nothing; once the file moves, the list ends.
TEST_F(SostituzioniDatabase, AListThisProcessCouldNotEndIsPendingForItTooNamingTheFile) {
  int avvisi = 0;
  avviso_operazione_sospesa([&avvisi](bool) { ++avvisi; });
  fallisci_spostamento(4, 2);
  EXPECT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), SISTEMA);
  EXPECT_EQ(avvisi, 1);
  EXPECT_TRUE(elenco_pendente(dir));
  fallisci_spostamento(1, 1000);
  QElapsedTimer t;
  t.start();
  const OperazioniPendenti pendenti = attendi_operazioni_concluse(dir);
  EXPECT_LT(t.elapsed(), attesa_turno()) << "no wait for a file that does not move";
  EXPECT_EQ(pendenti.pendenza, Pendenza::FileFermo);
  EXPECT_TRUE(pendenti.file.startsWith(dir)) << pendenti.file.toStdString();
  fallisci_spostamento(0);
  EXPECT_TRUE(attendi_operazioni_concluse(dir).concluse());
  EXPECT_EQ(stato(), vecchi);
  avviso_operazione_sospesa({});
}

// A folder holding a letter, where a file belongs; whether it is still there whole.
void metti_cartella(const QString& c) {
  ASSERT_TRUE(QDir().mkdir(c));
  QFile lettera(c + "/lettera.txt");
  ASSERT_TRUE(lettera.open(QIODevice::WriteOnly) && lettera.write("della cartella") == 14);
}
bool cartella_intera(const QString& c) {
  QFile lettera(c + "/lettera.txt");
  return lettera.open(QIODevice::ReadOnly) && lettera.readAll() == "della cartella";
}

// A folder at a name a replacement puts a file at is put aside as a file
// is, and never removed. Done, it goes whole into a folder of kept files
// under the name it stood at, whose record names it at the next start,
// once. With a move failing, the replacement is undone and the folder is
// back at its name, whole; the move into the kept folder failing leaves the
// list said done, with the folder aside, and the next ending keeps it.
TEST_F(SostituzioniDatabase, AFolderAtANameReplacedIsPutBackOrKeptNeverRemoved) {
  const QString cartella = dir + "2013ABBK.DAT";
  ASSERT_NO_FATAL_FAILURE(metti_cartella(cartella));
  auto tenuta_una_volta = [&] {
    for (const char* f : {"2013AB.db", "AB.db", "2013ABBK.DAT"}) EXPECT_EQ(impronta(dir + f), nuovi[f]) << f;
    std::vector<FileConservati> da_nominare = file_conservati_da_nominare(dir);
    ASSERT_EQ(da_nominare.size(), 1u);
    EXPECT_EQ(da_nominare[0].file, QStringList{"2013ABBK.DAT"});
    EXPECT_TRUE(cartella_intera(da_nominare[0].cartella + "/2013ABBK.DAT"));
    file_conservati_nominati(da_nominare[0]);
    EXPECT_TRUE(file_conservati_da_nominare(dir).empty()) << "named once";
    EXPECT_TRUE(cartella_intera(da_nominare[0].cartella + "/2013ABBK.DAT"));
  };
  for (int n = 1;; ++n) {
    SCOPED_TRACE("failed move " + std::to_string(n));
    ASSERT_LT(n, 20);
    fallisci_spostamento(n);
    const Status st = sostituisci_insieme(elenco(), dir, dir + "lavoro");
    fallisci_spostamento(0);
    EXPECT_EQ(st, SISTEMA);
    if (elenco_pendente(dir)) {
      // The last move, into the kept folder: every file in place, the
      // folder aside, no empty folder of kept files.
      const QStringList accanto = QDir(dir + "lavoro").entryList({"vecchio*-2013ABBK.DAT"}, QDir::Dirs);
      ASSERT_EQ(accanto.size(), 1);
      EXPECT_TRUE(cartella_intera(dir + "lavoro/" + accanto[0]));
      EXPECT_TRUE(QDir(dir).entryList({"File conservati*"}, QDir::Dirs).isEmpty());
      EXPECT_TRUE(attendi_operazioni_concluse(dir).concluse());
      EXPECT_FALSE(elenco_pendente(dir));
      tenuta_una_volta();
      break;
    }
    EXPECT_EQ(stato(), vecchi);
    EXPECT_TRUE(cartella_intera(cartella));
    EXPECT_TRUE(QDir(dir).entryList({"File conservati*"}, QDir::Dirs).isEmpty());
  }
}

TEST_F(SostituzioniDatabase, AFolderAtANameReplacedIsKeptWholeByTheReplacementItself) {
  ASSERT_NO_FATAL_FAILURE(metti_cartella(dir + "2013ABBK.DAT"));
  ASSERT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), OK);
  EXPECT_FALSE(elenco_pendente(dir));
  for (const char* f : {"2013AB.db", "AB.db", "2013ABBK.DAT"}) EXPECT_EQ(impronta(dir + f), nuovi[f]) << f;
  const QStringList conservate = QDir(dir).entryList({"File conservati*"}, QDir::Dirs);
  ASSERT_EQ(conservate.size(), 1);
  EXPECT_TRUE(cartella_intera(dir + conservate[0] + "/2013ABBK.DAT"));
  EXPECT_EQ(file_conservati_da_nominare(dir).size(), 1u) << "named at the next start";
}

// A move that fails while a list is ended leaves the list, and every file
// moved aside in its work folder, for the next try; that try ends it.
TEST_F(SostituzioniDatabase, AListWhoseMoveFailsStaysUntilEveryFileIsBack) {
  interrompi_spostamento(4);
  ASSERT_EQ(sostituisci_insieme(elenco(), dir, dir + "lavoro"), SISTEMA);
  interrompi_spostamento(0);
  const auto interrotta = stato();
  const QStringList accanto = QDir(dir + "lavoro").entryList(QDir::Files);
  ASSERT_FALSE(accanto.isEmpty());
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    fallisci_spostamento(n);
    EXPECT_FALSE(annulla_sostituzioni_interrotte(dir));
    EXPECT_FALSE(lista().isEmpty());
    // Each file stands in one place or the other.
    for (const char* f : {"2013AB.db", "2013AB.db-journal"})
      EXPECT_TRUE(QFile::exists(dir + f) || QFile::exists(dir + "lavoro/vecchio1-" + f) ||
                  QFile::exists(dir + "nuovi/" + f))
          << f;
  }
  fallisci_spostamento(0);
  EXPECT_TRUE(annulla_sostituzioni_interrotte(dir));
  EXPECT_EQ(stato(), vecchi);
  EXPECT_TRUE(lista().isEmpty());
  EXPECT_NE(interrotta, vecchi);
}

// A database put in place that made a journal of its own (a station wrote
// to it) takes that journal with it when the operation is undone: the old
// file's journal comes back beside the old file, never the new one's.
TEST_F(SostituzioniDatabase, AnUndoneFileTakesItsJournalAndTheOldOneComesBack) {
  QFile::remove(dir + "nuovi/2013AB.db-journal");
  {
    SostituzioneInDueTempi via(elenco(), dir, dir + "lavoro");
    ASSERT_EQ(via.prepara(), OK);
    ASSERT_FALSE(QFile::exists(dir + "2013AB.db-journal"));
    QFile nuovo(dir + "2013AB.db-journal");
    ASSERT_TRUE(nuovo.open(QIODevice::WriteOnly));
    nuovo.write("giornale del file nuovo");
  }
  EXPECT_EQ(stato(), vecchi);
  EXPECT_EQ(impronta(dir + "nuovi/2013AB.db-journal"), impronta_di("giornale del file nuovo"));
}

// The start-up cleanup removes a work folder only when it can take the
// folder's own lock: never while its operation holds it, even with no list
// written yet and no station connected (a restore between closing its
// archives and writing its list). A folder of an older version, without a
// lock file, goes only while no station is connected.
TEST_F(CopieDatabase, TheCleanupLeavesAWorkFolderWhoseOperationHoldsIt) {
  const QStringList modelli{".ripristino-*", ".backup-*"};
  auto viva = std::make_unique<CartellaLavoro>(dir + ".ripristino-XXXXXX");
  ASSERT_TRUE(viva->valida());
  const QString tenuta = viva->percorso();
  ASSERT_TRUE(QDir().mkpath(dir + ".backup-vecchia"));
  {
    // A station connected: the folder without a lock file stays too.
    FileBlocchi stazione;
    ASSERT_EQ(stazione.apri(dir + NOME_PRESENZA), OK);
    ASSERT_EQ(stazione.blocca(0, true), OK);
    EXPECT_FALSE(rimuovi_cartelle_di_lavoro(dir, modelli));
    EXPECT_TRUE(QDir(dir + ".backup-vecchia").exists());
  }
  EXPECT_TRUE(rimuovi_cartelle_di_lavoro(dir, modelli));
  EXPECT_FALSE(QDir(dir + ".backup-vecchia").exists());
  EXPECT_TRUE(QDir(tenuta).exists());
  // Its operation gone (the folder left as a kill leaves it), the lock is free.
  const QString lasciata = dir + ".ripristino-lasciata";
  ASSERT_TRUE(QDir().mkpath(lasciata));
  ASSERT_TRUE(QFile::copy(tenuta + "/.in-uso-tarvo", lasciata + "/.in-uso-tarvo"));
  EXPECT_TRUE(rimuovi_cartelle_di_lavoro(dir, modelli));
  EXPECT_FALSE(QDir(lasciata).exists());
  EXPECT_TRUE(QDir(tenuta).exists());
  viva.reset();
  EXPECT_FALSE(QDir(tenuta).exists());
}

}  // namespace
