// A station killed in the middle of a commit over two databases: whoever
// opens the folder next, from its own path or from a copy elsewhere, finds
// the registration wholly there or wholly absent, and every file sound.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QtEndian>
#include <cstdio>
#include <tuple>

#include "platform/base/file_intero.h"
#include "platform/recman/indici.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vfs.h"
#include "platform/recman/vmx.h"
#include "support/giornale_caldo.h"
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

// Whether a journal holds something to play back (SQLite's test: not empty,
// first byte not zero). Journals are kept after their commit with nothing in
// them to play back.
bool caldo(const QString& giornale) {
  QFile f(giornale);
  char primo = 0;
  return f.open(QIODevice::ReadOnly) && f.size() > 0 && f.read(&primo, 1) == 1 && primo != 0;
}

// Both archives hold `atteso` records and both files pass the integrity
// check (every archive closed on the way).
void entrambi_interi(const QString& dir, Handle ax, Handle mc, int atteso) {
  EXPECT_EQ(conta(mc), atteso);
  EXPECT_EQ(conta(ax), atteso);
  chiudi_tutto();
  EXPECT_EQ(integrita(dir + "2013AB.db"), "ok");
  EXPECT_EQ(integrita(dir + "AB.db"), "ok");
}

// Leftovers of the dead station: its connection file, super-journals, and
// journals that still hold something to play back.
QStringList avanzi(const QString& dir) {
  QStringList out = QDir(dir).entryList({".tarvo-*", "*-mj*"}, QDir::Files | QDir::Hidden);
  for (const QString& g : QDir(dir).entryList({"*-journal"}, QDir::Files | QDir::Hidden))
    if (caldo(dir + g)) out << g;
  return out;
}

// Records each archive holds before the helper registers, and after.
constexpr int PRIMA = 40, DOPO = PRIMA + 300;

// The two scope databases of the helper's registration, in `dir`: each
// archive with PRIMA records, left open on `ax` and `mc`.
void due_archivi(const QString& dir, Handle& ax, Handle& mc) {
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
}

// Killed at a write to the company-and-year file, or to its journal (the
// journal's header, its pages, the super-journal's name at its end).
TEST(Recupero, UnaRegistrazioneInterrottaSiAnnullaDaQualunquePercorso) {
  struct Punto {
    int scrittura;
    bool giornale;
  };
  for (const Punto punto : {Punto{1, false}, Punto{2, false}, Punto{3, false}, Punto{5, false}, Punto{1, true},
                            Punto{3, true}, Punto{8, true}, Punto{12, true}, Punto{16, true}, Punto{1000000, false}}) {
    const int scrittura = punto.scrittura;
    SCOPED_TRACE(QString("%1%2").arg(scrittura).arg(punto.giornale ? " (giornale)" : "").toStdString());
    tarvo::test::CartellaDati origine, altrove;
    const QString dir = origine.percorso();
    Handle ax = 0, mc = 0;
    due_archivi(dir, ax, mc);
    ASSERT_FALSE(HasFatalFailure());
    chiudi_tutto();

    QProcess p;
    QStringList argomenti{dir, QString::number(scrittura)};
    if (punto.giornale) argomenti << "giornale";
    p.start(CRASH_HELPER, argomenti);
    ASSERT_TRUE(p.waitForFinished(30000));
    const bool completa = p.readAllStandardOutput().trimmed() == "completa";
    // The journal's writes are counted by SQLite's layout: a point past the
    // last one lets the registration through, which must then be whole.
    if (!punto.giornale) {
      EXPECT_EQ(completa, scrittura == 1000000) << p.readAllStandardError().toStdString();
    }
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
    entrambi_interi(nuovo, ax, mc, atteso);
    // The next station to open the folder clears what the dead one left.
    ASSERT_EQ(VmxOpen(nuovo + "ABax", 0, 3, ax, QString()), OK);
    chiudi_tutto();
    EXPECT_EQ(avanzi(nuovo), QStringList());
  }
}

// Writes that fail, wherever they fall in the commit (the files may not grow
// past a limit): the registration answers a failure and leaves nothing, or
// answers success and is wholly there. No failed write is taken for done.
TEST(Recupero, UnaScritturaFallitaNonVienePresaPerFatta) {
  int fallite = 0, complete = 0;
  for (long limite = 4096; limite <= 98304; limite += 4096) {
    SCOPED_TRACE(limite);
    tarvo::test::CartellaDati cartella;
    const QString dir = cartella.percorso();
    Handle ax = 0, mc = 0;
    due_archivi(dir, ax, mc);
    ASSERT_FALSE(HasFatalFailure());
    chiudi_tutto();

    QProcess p;
    p.start(CRASH_HELPER, {dir, QString::number(limite), "limite"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QByteArray detto = p.readAllStandardOutput().trimmed();
    ASSERT_TRUE(detto == "completa" || detto == "fallita") << p.readAllStandardError().toStdString();
    (detto == "completa" ? complete : fallite)++;

    ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, mc, QString()), OK);
    ASSERT_EQ(VmxOpen(dir + "ABax", 0, 3, ax, QString()), OK);
    const int atteso = detto == "completa" ? DOPO : PRIMA;
    entrambi_interi(dir, ax, mc, atteso);
  }
  // The limits reach both ends: commits refused and commits through.
  EXPECT_GT(fallite, 0);
  EXPECT_GT(complete, 0);
}

// A station that keeps the folder open and reads on while another station
// dies in the middle of a commit: its next read plays the dead station's
// journal back (the journal's state is not taken from before the crash), and
// a registration that got through is seen whole.
TEST(Recupero, UnaStazioneApertaVedeAnnullataLaRegistrazioneDiUnaStazioneMorta) {
  struct Punto {
    int scrittura;
    bool giornale;
  };
  for (const Punto punto : {Punto{1, false}, Punto{3, false}, Punto{3, true}, Punto{12, true},
                            Punto{1000000, false}}) {
    SCOPED_TRACE(QString("%1%2").arg(punto.scrittura).arg(punto.giornale ? " (giornale)" : "").toStdString());
    tarvo::test::CartellaDati cartella;
    const QString dir = cartella.percorso();
    Handle ax = 0, mc = 0;
    due_archivi(dir, ax, mc);
    ASSERT_FALSE(HasFatalFailure());
    // Read after those commits: this station has seen the journals at rest.
    EXPECT_EQ(conta(mc), PRIMA);
    EXPECT_EQ(conta(ax), PRIMA);

    QProcess p;
    QStringList argomenti{dir, QString::number(punto.scrittura)};
    if (punto.giornale) argomenti << "giornale";
    p.start(CRASH_HELPER, argomenti);
    ASSERT_TRUE(p.waitForFinished(30000));
    const bool completa = p.readAllStandardOutput().trimmed() == "completa";
    if (!punto.giornale) {
      EXPECT_EQ(completa, punto.scrittura == 1000000);
    }

    const int atteso = completa ? DOPO : PRIMA;
    entrambi_interi(dir, ax, mc, atteso);
  }
}

// The bytes of a file, to show it untouched.
QByteArray contenuto(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A station keeps the folder open while another program puts a copy of the
// company-and-year file at its name; a second station opens the copy and
// dies in the middle of a commit, part of it written there and its journal
// left hot beside it. The first station's next read of that file is refused
// as a file replaced: that journal belongs to the copy, and is neither
// played back into the file the first station still holds nor spent, and
// the copy is left as the dead station left it. A fresh open of the copy
// plays the journal back and finds it whole. Beside it, nothing replaced:
// the read plays the dead station's journal back into the one file.
TEST(Recupero, IlGiornaleDelFileAlSuoNomeNonSiRiproduceInUnFileSostituito) {
  for (const bool sostituito : {false, true}) {
    SCOPED_TRACE(sostituito ? "replaced by a copy" : "nothing replaced");
    tarvo::test::CartellaDati cartella;
    const QString dir = cartella.percorso(), file = dir + "2013AB.db";
    Handle ax = 0, mc = 0;
    due_archivi(dir, ax, mc);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(conta(mc), PRIMA);
    if (sostituito) {
      ASSERT_TRUE(QFile::copy(file, file + ".copia"));
      ASSERT_EQ(std::rename((file + ".copia").toUtf8().constData(), file.toUtf8().constData()), 0);
    }
    const QByteArray prima = contenuto(file);
    ASSERT_TRUE(tarvo::test::stazione_uccisa(CRASH_HELPER, {dir, "3"}));
    const QByteArray scritto = contenuto(file), giornale = contenuto(file + "-journal");
    ASSERT_TRUE(caldo(file + "-journal"));
    ASSERT_FALSE(scritto == prima);  // the dead station wrote part of its registration there
    prendi_avvisi();
    QString t, p;
    QByteArray r;
    const Status letto = VmxGet(mc, 0, GET_UGUALE, "v1", t, p, r);
    if (sostituito) {
      EXPECT_EQ(letto, FILE_SOSTITUITO);
      EXPECT_EQ(prendi_avvisi().filter(file + " è stato sostituito").size(), 1);
      EXPECT_EQ(VmxGet(mc, 0, GET_UGUALE, "v2", t, p, r), FILE_SOSTITUITO);
      EXPECT_TRUE(contenuto(file) == scritto);
      EXPECT_TRUE(contenuto(file + "-journal") == giornale);
    } else {
      EXPECT_EQ(letto, OK);
      EXPECT_FALSE(caldo(file + "-journal"));
    }
    chiudi_tutto();
    ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, mc, QString()), OK);
    ASSERT_EQ(VmxOpen(dir + "ABax", 0, 3, ax, QString()), OK);
    EXPECT_FALSE(caldo(file + "-journal"));
    entrambi_interi(dir, ax, mc, PRIMA);
  }
}

// A database this station may only read (its read-write open refused, as a
// file's rights refuse it), beside a station killed in its commit that left
// a hot journal in it, or not; and the control rows where the station may
// write. Only a file not there is an archive missing: a file this station
// may only read opens for reading and refuses every write; one whose hot
// journal it cannot roll back is refused whole, the file and the journal
// left as they are for a station that can.
TEST(Recupero, UnFileSoloDaLeggereNonEMaiUnArchivioMancante) {
  for (const tarvo::test::CasoSolaLettura& c : tarvo::test::CASI_SOLA_LETTURA) {
    SCOPED_TRACE(c.nome);
    tarvo::test::CartellaDati cartella;
    const QString dir = cartella.percorso();
    Handle ax = 0, mc = 0;
    due_archivi(dir, ax, mc);
    ASSERT_FALSE(HasFatalFailure());
    chiudi_tutto();
    if (c.giornale_caldo) {
      ASSERT_TRUE(tarvo::test::stazione_uccisa(CRASH_HELPER, {dir, "1"}));
      ASSERT_TRUE(caldo(dir + "2013AB.db-journal"));
    }
    const QByteArray file = contenuto(dir + "2013AB.db"), giornale = contenuto(dir + "2013AB.db-journal");
    if (c.sola_lettura) simula_sola_lettura("/2013AB.db");
    const Status aperto = VmxOpen(dir + "2013ABmc", 0, 3, mc, QString());
    if (c.sola_lettura && c.giornale_caldo) {
      EXPECT_EQ(aperto, GIORNALE_SOSPESO);
      EXPECT_EQ(VmxKill(dir + "2013ABmc"), GIORNALE_SOSPESO);
      EXPECT_EQ(VmxCreate(dir + "2013ABzz", 8, 0, 0, 0, "x20$ #"), GIORNALE_SOSPESO);
    } else {
      ASSERT_EQ(aperto, OK);
      EXPECT_EQ(conta(mc), PRIMA);
      RecordWriter w;
      w.testo("nuovo");
      w.reale(1);
      const Status scritto = VmxPut(mc, "n1", w.dati(), PUT_AGGIUNGI);
      Status registrato = OK;
      {
        Registrazione r{mc};
        registrato = r.stato();
      }
      const Status creato = VmxCreate(dir + "2013ABzz", 8, 0, 0, 0, "x20$ #");
      EXPECT_EQ(scritto, c.sola_lettura ? SOLA_LETTURA : OK);
      EXPECT_EQ(registrato, c.sola_lettura ? SOLA_LETTURA : OK);
      EXPECT_EQ(creato, c.sola_lettura ? SOLA_LETTURA : OK);
      EXPECT_EQ(VmxClose(mc), OK);
    }
    chiudi_tutto();
    if (c.sola_lettura) {
      // Nothing of it was changed from here.
      EXPECT_EQ(contenuto(dir + "2013AB.db"), file);
      EXPECT_EQ(contenuto(dir + "2013AB.db-journal"), giornale);
    }
    // Given its rights back, the file opens, the dead station's registration
    // rolled back.
    simula_sola_lettura(QString());
    ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, mc, QString()), OK);
    EXPECT_EQ(conta(mc), PRIMA + (c.sola_lettura ? 0 : 1));
    EXPECT_FALSE(caldo(dir + "2013AB.db-journal"));
    chiudi_tutto();
    EXPECT_EQ(integrita(dir + "2013AB.db"), "ok");
  }
  // The control: a file not there is the one archive missing.
  tarvo::test::CartellaDati vuota;
  Handle h = 0;
  EXPECT_EQ(VmxOpen(vuota.percorso() + "2013ABmc", 0, 3, h, QString()), SISTEMA);
}

// The index check and rebuild of a file this station may only read, with
// or without a hot journal a killed station left, and the control rows
// where it may write: a file that can be written is checked and rebuilt
// (its hot journal rolled back); one this station may only read is told as
// such, never as a damaged file nor in SQLite's words, and the failure kept
// names the file.
TEST(Recupero, GliIndiciDiUnFileSoloDaLeggereDiconoPerche) {
  struct Atteso {
    Status verifica, ricostruzione;
  };
  const Atteso attesi[] = {{OK, OK}, {OK, OK}, {OK, SOLA_LETTURA}, {GIORNALE_SOSPESO, GIORNALE_SOSPESO}};
  int i = 0;
  for (const tarvo::test::CasoSolaLettura& c : tarvo::test::CASI_SOLA_LETTURA) {
    SCOPED_TRACE(c.nome);
    const Atteso& atteso = attesi[i++];
    tarvo::test::CartellaDati cartella;
    const QString dir = cartella.percorso();
    Handle ax = 0, mc = 0;
    due_archivi(dir, ax, mc);
    ASSERT_FALSE(HasFatalFailure());
    chiudi_tutto();
    if (c.giornale_caldo) {
      ASSERT_TRUE(tarvo::test::stazione_uccisa(CRASH_HELPER, {dir, "1"}));
    }
    if (c.sola_lettura) simula_sola_lettura("/2013AB.db");
    QString verifica, ricostruzione;
    EXPECT_EQ(verifica_archivio(dir + "2013ABmc", &verifica), atteso.verifica) << verifica.toStdString();
    const Dettaglio dopo_verifica = prendi_dettaglio();
    EXPECT_EQ(ricostruisci_indici(dir + "2013ABmc", &ricostruzione), atteso.ricostruzione)
        << ricostruzione.toStdString();
    const Dettaglio dopo_ricostruzione = prendi_dettaglio();
    simula_sola_lettura(QString());
    for (const auto& [stato, problema, dettaglio] :
         {std::tuple{atteso.verifica, verifica, dopo_verifica},
          std::tuple{atteso.ricostruzione, ricostruzione, dopo_ricostruzione}}) {
      if (stato == OK) continue;
      EXPECT_FALSE(problema.contains("readonly") || problema.contains("database")) << problema.toStdString();
      EXPECT_TRUE(problema.contains(stato == GIORNALE_SOSPESO ? "rimasta a metà" : "si può solo leggere"))
          << problema.toStdString();
      EXPECT_EQ(dettaglio.stato, stato);
      EXPECT_EQ(dettaglio.file, dir + "2013AB.db");
    }
    chiudi_tutto();
  }
}

// A super-journal of a dead station is kept only while a journal it lists is
// hot and names it at its end: such a journal still needs it to be rolled
// back. Journals kept after their commit, cut to nothing, or hot for another
// commit let it go with its connection file.
TEST(Recupero, UnSuperGiornaleRestaSoloFinCheUnGiornaleCaldoLoNomina) {
  const QString conn = ".tarvo-00000000000000aa.conn";
  const QString mj = conn + "-mj0A1B2C3D";
  // A journal header (its magic and page count), a page, and at its end the
  // super-journal record SQLite writes: page number, name, length, checksum,
  // magic.
  const QByteArray magia = QByteArray::fromHex("d9d505f920a163d7");
  auto giornale_caldo = [&](const QString& nome_super) {
    QByteArray g = magia + QByteArray::fromHex("00000001") + QByteArray(512 - 12, '\x07');
    const QByteArray nome = ("/tarvo-dati/" + nome_super).toUtf8();
    quint32 somma = 0;
    for (char c : nome) somma += quint32(int(c));
    auto be = [](quint32 v) {
      QByteArray b(4, '\0');
      qToBigEndian(v, b.data());
      return b;
    };
    return g + be(0x40000001) + nome + be(quint32(nome.size())) + be(somma) + magia;
  };
  struct Caso {
    const char* nome;
    QByteArray giornale;
    bool resta;
  };
  const Caso casi[] = {
      {"tenuto dopo il commit", QByteArray(28, '\0') + QByteArray(4000, '\x05'), false},
      {"tagliato a zero", QByteArray(), false},
      {"caldo per un altro commit", giornale_caldo(conn + "-mj99999999"), false},
      {"caldo senza super-giornale", magia + QByteArray(600, '\x01'), false},
      {"caldo e lo nomina", giornale_caldo(mj), true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    tarvo::test::CartellaDati cartella;
    const QString dir = cartella.percorso();
    auto scrivi = [&](const QString& nome, const QByteArray& dati) {
      QFile f(dir + nome);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(dati);
      f.close();
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    };
    // The dead station's commit named two journals of files no one opens here.
    scrivi(conn, QByteArray());
    scrivi(mj, "/tarvo-dati/2099ZZ.db-journal" + QByteArray(1, '\0') + "/tarvo-dati/2098ZZ.db-journal" +
                   QByteArray(1, '\0'));
    scrivi("2099ZZ.db-journal", c.giornale);
    scrivi("2098ZZ.db-journal", QByteArray(28, '\0'));
    Handle h = 0;
    ASSERT_EQ(VmxCreate(dir + "ABax", 8, 0, 0, 0, "x20$"), OK);
    ASSERT_EQ(VmxOpen(dir + "ABax", 0, 3, h, QString()), OK);
    chiudi_tutto();
    EXPECT_EQ(QFileInfo::exists(dir + mj), c.resta);
    EXPECT_EQ(QFileInfo::exists(dir + conn), c.resta);
  }
}

// The next station's clean-up of the dead one's connection keeps whatever it
// could not list, check or read: a super-journal a hot journal still needs
// is never removed for want of an answer, so the registration cut in the
// middle of its commit is rolled back in both databases. Once nothing fails,
// a later clean-up clears what the dead station left.
TEST(Recupero, LaPuliziaDiUnaStazioneMortaTieneCioCheNonHaPotutoLeggere) {
  using tarvo::ChiamataSistema;
  enum class Bersaglio { Nessuno, SuperGiornale, Giornali, Cartella };
  struct Caso {
    const char* nome;
    ChiamataSistema chiamata;
    Bersaglio bersaglio;
    int n;
  };
  const Caso casi[] = {
      {"nulla che fallisce", ChiamataSistema::Controlla, Bersaglio::Nessuno, 1},
      {"tipo del super-giornale nell'elenco", ChiamataSistema::Controlla, Bersaglio::SuperGiornale, 1},
      {"apertura del super-giornale", ChiamataSistema::Apri, Bersaglio::SuperGiornale, 1},
      {"lettura del super-giornale", ChiamataSistema::Leggi, Bersaglio::SuperGiornale, 1},
      {"controllo di un giornale", ChiamataSistema::Controlla, Bersaglio::Giornali, 1},
      {"apertura di un giornale", ChiamataSistema::Apri, Bersaglio::Giornali, 1},
      // The folder is listed by the station's own entry too: whichever
      // listing fails, the outcome is sound (an open refused is tried again).
      {"primo elenco della cartella", ChiamataSistema::Elenca, Bersaglio::Cartella, 1},
      {"secondo elenco della cartella", ChiamataSistema::Elenca, Bersaglio::Cartella, 2},
      {"terzo elenco della cartella", ChiamataSistema::Elenca, Bersaglio::Cartella, 3},
      {"quarto elenco della cartella", ChiamataSistema::Elenca, Bersaglio::Cartella, 4},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    tarvo::test::CartellaDati cartella;
    const QString dir = cartella.percorso();
    Handle ax = 0, mc = 0;
    due_archivi(dir, ax, mc);
    ASSERT_FALSE(HasFatalFailure());
    chiudi_tutto();
    // Killed at the first write to the company-and-year file: the company's
    // file holds the new records, both journals are hot and name the
    // super-journal.
    QProcess p;
    p.start(CRASH_HELPER, {dir, "1"});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitStatus(), QProcess::CrashExit);
    const QStringList conn = QDir(dir).entryList({".tarvo-*.conn"}, QDir::Files | QDir::Hidden);
    const QStringList mj = QDir(dir).entryList({"*-mj*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(conn.size(), 1);
    ASSERT_EQ(mj.size(), 1);
    {
      QFile f(dir + conn.first());
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    QString fine;
    switch (c.bersaglio) {
      case Bersaglio::Nessuno: break;
      case Bersaglio::SuperGiornale: fine = "/" + mj.first(); break;
      case Bersaglio::Giornali: fine = "AB.db-journal"; break;  // both of them
      case Bersaglio::Cartella: fine = dir; break;
    }
    if (c.bersaglio != Bersaglio::Nessuno) tarvo::simula_guasto_sistema(c.chiamata, EIO, fine, c.n, 1);
    const Status prima_apertura = VmxOpen(dir + "ABax", 0, 3, ax, QString());
    tarvo::simula_guasto_sistema(c.chiamata, 0);
    if (prima_apertura != OK) {
      EXPECT_EQ(c.bersaglio, Bersaglio::Cartella) << prima_apertura;
      ASSERT_EQ(VmxOpen(dir + "ABax", 0, 3, ax, QString()), OK);
    }
    // Its journals still hot at the clean-up, the dead station's files stay.
    EXPECT_TRUE(QFileInfo::exists(dir + conn.first()));
    EXPECT_TRUE(QFileInfo::exists(dir + mj.first()));
    ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, mc, QString()), OK);
    entrambi_interi(dir, ax, mc, PRIMA);
    ASSERT_EQ(VmxOpen(dir + "ABax", 0, 3, ax, QString()), OK);
    chiudi_tutto();
    EXPECT_EQ(avanzi(dir), QStringList());
  }
}

// A dead station's connection file whose age cannot be read is not taken
// for an old one: it stays, with its super-journal, even with no journal
// needing it; read again, it goes.
TEST(Recupero, UnaConnessioneDiCuiNonSiLeggeLEtaResta) {
  using tarvo::ChiamataSistema;
  tarvo::test::CartellaDati cartella;
  const QString dir = cartella.percorso();
  const QString conn = ".tarvo-00000000000000bb.conn";
  const QString mj = conn + "-mj0A1B2C3D";
  Handle h = 0;
  ASSERT_EQ(VmxCreate(dir + "ABax", 8, 0, 0, 0, "x20$"), OK);
  chiudi_tutto();
  for (const QString& nome : {conn, mj}) {
    QFile f(dir + nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
  }
  // The first check of the connection file is the listing's, the second its
  // age.
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, EIO, "/" + conn, n, 1);
    ASSERT_EQ(VmxOpen(dir + "ABax", 0, 3, h, QString()), OK);
    tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, 0);
    chiudi_tutto();
    EXPECT_TRUE(QFileInfo::exists(dir + conn));
    EXPECT_TRUE(QFileInfo::exists(dir + mj));
  }
  ASSERT_EQ(VmxOpen(dir + "ABax", 0, 3, h, QString()), OK);
  chiudi_tutto();
  EXPECT_FALSE(QFileInfo::exists(dir + conn));
  EXPECT_FALSE(QFileInfo::exists(dir + mj));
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
