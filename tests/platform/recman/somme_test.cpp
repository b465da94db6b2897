// Pages of the database files carry a checksum: a damaged page is reported
// as a disk error on the first read that meets it, never handed out as
// records; a file made before checksums is converted, whole, when first
// opened alone, and a crash in the middle of the conversion leaves the old
// file or the new one.
#include <gtest/gtest.h>

#include <cerrno>

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QVariant>
#include <QtEndian>
#include <map>

#include "platform/recman/blocchi.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vfs.h"
#include "platform/base/file_intero.h"
#include "platform/recman/vmx.h"
#include "support/scripted.h"

using namespace vmx;

namespace {

// A journal line: number (key 1), description, account (key 3).
constexpr char CAMPI_SOMME[] = "x8$ $ x5$";

QByteArray riga_somme(int i, int lunghezza = 60) {
  RecordWriter w;
  w.testo(QString("%1").arg(i, 8, 10, QChar('0')));
  w.testo(QString("Riga %1 ").arg(i).leftJustified(lunghezza, QChar('a' + i % 26)));
  w.testo(QString("Conto%1").arg(i % 37).left(5));
  return w.dati();
}

struct LettoSomme {
  QString primaria;
  QByteArray record;
  bool operator==(const LettoSomme& o) const { return primaria == o.primaria && record == o.record; }
};

// Walks key `chiave` from the start: the records read, and the status that
// ended the walk (FINE when it reached the end).
std::pair<std::vector<LettoSomme>, Status> cammina_somme(Handle h, int chiave) {
  std::vector<LettoSomme> out;
  QString trovata, primaria;
  QByteArray record;
  if (Status st = VmxBOF(h, chiave); st != OK) return {out, st};
  Status st;
  while ((st = VmxGet(h, chiave, GET_SUCCESSIVO, QString(), trovata, primaria, record)) == OK)
    out.push_back({primaria, record});
  return {out, st};
}

// One query of a plain SQLite connection on a file (the file layer is not
// involved: it reads the pages as they are on disk).
QVariant valore_sql(const QString& file, const QString& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  QVariant v;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    v = sqlite3_column_type(st, 0) == SQLITE_INTEGER ? QVariant(sqlite3_column_int64(st, 0))
                                                      : QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return v;
}

QByteArray leggi_file(const QString& file, qint64 da, int n) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly) || !f.seek(da)) return {};
  return f.read(n);
}

void rovina(const QString& file, qint64 da, int n) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.seek(da));
  QByteArray b = f.read(n);
  for (char& c : b) c = char(~c);
  ASSERT_TRUE(f.seek(da));
  ASSERT_EQ(f.write(b), n);
}

constexpr int PAGINA = 4096;

// A company-year file with enough rows for several pages of the table and of
// its index, one record long enough to spill over two overflow pages, and
// free pages left by a deletion.
class PagineDanneggiate : public ::testing::Test {
 protected:
  void SetUp() override {
    base = cartella.percorso() + "2013ABmc";
    file = cartella.percorso() + "2013AB.db";
    ASSERT_EQ(VmxCreate(base, 8, 0, 0, 0, CAMPI_SOMME), OK);
    Handle h = 0;
    ASSERT_EQ(VmxOpen(base, 0, 3, h, QString()), OK);
    ASSERT_EQ(VmxCreate(cartella.percorso() + "2013ABzz", 8, 0, 0, 0, "$"), OK);
    Handle zz = 0;
    ASSERT_EQ(VmxOpen(cartella.percorso() + "2013ABzz", 0, 3, zz, QString()), OK);
    {
      Registrazione r{h, zz};
      for (int i = 0; i < 1500; ++i) ASSERT_EQ(VmxPut(h, QString("%1").arg(i, 8, 10, QChar('0')), riga_somme(i), PUT_AGGIUNGI), OK);
      ASSERT_EQ(VmxPut(h, "00000700", riga_somme(700, 9000), PUT_SOSTITUISCI), OK);
      for (int i = 0; i < 400; ++i) ASSERT_EQ(VmxPut(zz, QString::number(i), riga_somme(i, 200), PUT_AGGIUNGI), OK);
      ASSERT_EQ(r.commit(), OK);
    }
    {
      Registrazione r{zz};
      for (int i = 0; i < 400; ++i) ASSERT_EQ(VmxDelete(zz, QString::number(i)), OK);
      ASSERT_EQ(r.commit(), OK);
    }
    per_chiave[0] = cammina_somme(h, 0).first;
    per_chiave[3] = cammina_somme(h, 3).first;
    chiudi_tutto();
    prendi_avvisi();
  }
  void TearDown() override { chiudi_tutto(); }

  // A page of the archive's table or index: (number, cells).
  std::pair<int, int> pagina(const QString& nome, const QString& tipo, int quale) {
    QString sql = QString("SELECT pageno, ncell FROM dbstat WHERE name = '%1' AND pagetype = '%2' "
                                "ORDER BY pageno LIMIT 1 OFFSET %3").arg(nome, tipo).arg(quale);
    const int n = valore_sql(file, sql).toInt();
    const int celle = valore_sql(file, sql.replace("pageno, ncell", "ncell")).toInt();
    return {n, celle};
  }

  tarvo::test::CartellaDati cartella;
  QString base, file;
  std::map<int, std::vector<LettoSomme>> per_chiave;
};

TEST_F(PagineDanneggiate, OgniDannoCheCambiaUnRecordEUnErroreDiDiscoAllaPrimaLettura) {
  ASSERT_EQ(uchar(leggi_file(file, 20, 1)[0]), 8);  // made with the reserved bytes
  ASSERT_EQ(valore_sql(file, "PRAGMA integrity_check").toString(), "ok");
  ASSERT_GT(valore_sql(file, "PRAGMA freelist_count").toInt(), 2);
  const auto [foglia, celle] = pagina("mc", "leaf", 3);
  const int indice = pagina("mc_c3", "leaf", 2).first;
  const int traboccante = pagina("mc", "overflow", 0).first;
  // The first free page is a trunk listing leaves: the second entry is one.
  const qint64 tronco = qFromBigEndian<quint32>(leggi_file(file, 32, 4).constData());
  const qint64 libera = qFromBigEndian<quint32>(leggi_file(file, (tronco - 1) * PAGINA + 12, 4).constData());
  ASSERT_GT(foglia, 1);
  ASSERT_GT(indice, 1);
  ASSERT_GT(traboccante, 1);
  ASSERT_GT(libera, 1);
  const auto inizio = [](qint64 p) { return (p - 1) * PAGINA; };

  struct Caso {
    const char* nome;
    qint64 dove;
    int quanti;
    qint64 pagina;     // reported in the log; 0: no effect
    bool chiave0, chiave3;  // the walk by that key meets it
  } casi[] = {
      {"testata del file", 28, 8, 1, true, true},
      {"byte della riserva nella testata", 20, 1, 1, true, true},
      {"area dei puntatori", inizio(foglia) + 8, 4, foglia, true, true},
      {"contenuto di una cella", inizio(foglia) + PAGINA - 8 - 30, 3, foglia, true, true},
      // Unused bytes of a page in use are covered by its checksum too.
      {"spazio libero di una pagina in uso", inizio(foglia) + 8 + 2 * celle + 16, 2, foglia, true, true},
      {"pagina di overflow", inizio(traboccante) + 100, 1, traboccante, true, true},
      {"pagina dell'indice", inizio(indice) + PAGINA - 8 - 12, 2, indice, false, true},
      {"pagina libera", inizio(libera) + 200, 16, 0, false, false},
      {"somma di controllo", inizio(foglia) + PAGINA - 4, 1, foglia, true, true},
  };
  const QByteArray intatto = leggi_file(file, 0, 1 << 30);
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      ASSERT_EQ(f.write(intatto), intatto.size());
    }
    rovina(file, c.dove, c.quanti);
    Handle h = 0;
    const Status aperto = VmxOpen(base, 0, 3, h, QString());
    if (c.pagina == 1) {
      EXPECT_EQ(aperto, DISCO);
    } else {
      ASSERT_EQ(aperto, OK);
      for (int chiave : {0, 3}) {
        SCOPED_TRACE(chiave);
        const bool incontra = chiave == 0 ? c.chiave0 : c.chiave3;
        const auto [letti, fine] = cammina_somme(h, chiave);
        const std::vector<LettoSomme>& attesi = per_chiave[chiave];
        EXPECT_EQ(fine, incontra ? DISCO : FINE);
        ASSERT_LE(letti.size(), attesi.size());
        if (incontra) {
          EXPECT_LT(letti.size(), attesi.size());
        }
        // What was handed out is what was written, in its order.
        EXPECT_TRUE(std::equal(letti.begin(), letti.end(), attesi.begin()));
      }
    }
    const QStringList avvisi = prendi_avvisi();
    if (c.pagina) {
      ASSERT_FALSE(avvisi.isEmpty());
      EXPECT_TRUE(avvisi[0].startsWith(QString("Pagina %1 del file ").arg(c.pagina))) << avvisi[0].toStdString();
      EXPECT_TRUE(avvisi[0].contains(file)) << avvisi[0].toStdString();
    } else {
      EXPECT_TRUE(avvisi.isEmpty()) << avvisi.join('\n').toStdString();
      // The free page is used again by the next writes, which heal it.
      Handle zz = 0;
      ASSERT_EQ(VmxOpen(cartella.percorso() + "2013ABzz", 0, 3, zz, QString()), OK);
      {
        Registrazione r{zz};
        for (int i = 0; i < 400; ++i) ASSERT_EQ(VmxPut(zz, QString::number(i), riga_somme(i, 200), PUT_AGGIUNGI), OK);
        ASSERT_EQ(r.commit(), OK);
      }
      EXPECT_EQ(cammina_somme(zz, 0).first.size(), 400u);
      chiudi_tutto();
      EXPECT_EQ(valore_sql(file, "PRAGMA integrity_check").toString(), "ok");
    }
    chiudi_tutto();
  }
}

// A file of the old key order whose catalogue cannot be read at its first
// open: the open answers the damage and the file stays unmarked, nothing
// rewritten; mended, the next open reorders every table in one go and each
// record is found by its key again.
TEST(RiordinoDanneggiato, UnCatalogoIlleggibileNonSegnaIlFileRiordinato) {
  tarvo::test::CartellaDati cartella;
  const QString base = cartella.percorso() + "2013ABmc";
  const QString file = cartella.percorso() + "2013AB.db";
  const QStringList conti{"Zeta", "abete", "ROSSI", "bianc", "Verdi", "alfa", "GAMMA", "delta"};
  auto primaria = [](int i) { return QString("%1").arg(i + 1, 8, 10, QChar('0')); };
  ASSERT_EQ(VmxCreate(base, 8, 0, 0, 0, CAMPI_SOMME), OK);
  Handle h = 0;
  ASSERT_EQ(VmxOpen(base, 0, 3, h, QString()), OK);
  for (int i = 0; i < conti.size(); ++i) {
    RecordWriter w;
    w.testo(primaria(i));
    w.testo("Riga");
    w.testo(conti[i]);
    ASSERT_EQ(VmxPut(h, primaria(i), w.dati(), PUT_AGGIUNGI), OK);
  }
  chiudi_tutto();
  // As the old order stored them: the names as written, version 0 (written
  // through the file layer, which keeps the pages' checksums).
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, vfs_tarvo()), SQLITE_OK);
    QString sql = "UPDATE mc SET c3 = CASE k ";
    for (int i = 0; i < conti.size(); ++i) sql += QString("WHEN '%1' THEN '%2' ").arg(primaria(i), conti[i]);
    sql += "END; PRAGMA user_version = 0";
    ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  const int catalogo = valore_sql(file, "SELECT pageno FROM dbstat WHERE name = '_archivi' ORDER BY pageno LIMIT 1").toInt();
  ASSERT_GT(catalogo, 1);
  const qint64 inizio = qint64(catalogo - 1) * PAGINA;
  const QByteArray intatta = leggi_file(file, inizio, PAGINA);
  ASSERT_EQ(intatta.size(), PAGINA);
  rovina(file, inizio + PAGINA / 2, 4);

  EXPECT_EQ(VmxOpen(base, 0, 3, h, QString()), DISCO);
  const QStringList avvisi = prendi_avvisi();
  chiudi_tutto();
  ASSERT_FALSE(avvisi.isEmpty());
  EXPECT_TRUE(avvisi[0].startsWith(QString("Pagina %1 del file ").arg(catalogo))) << avvisi[0].toStdString();
  EXPECT_EQ(valore_sql(file, "PRAGMA user_version").toInt(), 0);
  EXPECT_EQ(valore_sql(file, "SELECT count(*) FROM mc WHERE c3 = 'abete'").toInt(), 1) << "nothing rewritten";

  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(inizio));
    ASSERT_EQ(f.write(intatta), PAGINA);
  }
  ASSERT_EQ(VmxOpen(base, 0, 3, h, QString()), OK);
  for (int i = 0; i < conti.size(); ++i) {
    SCOPED_TRACE(conti[i].toStdString());
    QString trovata, letta;
    QByteArray record;
    EXPECT_EQ(VmxGet(h, 3, GET_UGUALE, conti[i].toLower(), trovata, letta, record), OK);
    EXPECT_EQ(letta, primaria(i));
  }
  chiudi_tutto();
  EXPECT_EQ(valore_sql(file, "PRAGMA user_version").toInt(), 1);
  EXPECT_TRUE(prendi_avvisi().isEmpty());
}

// A file cut short in the middle of its first page: the page is damaged,
// not read as zeros (which would make the archive look missing).
TEST_F(PagineDanneggiate, UnFileTroncatoAMetaPaginaEDanneggiato) {
  ASSERT_EQ(QFileInfo(file).size() % PAGINA, 0);
  ASSERT_TRUE(QFile::resize(file, PAGINA / 2));
  Handle h = 0;
  EXPECT_EQ(VmxOpen(base, 0, 3, h, QString()), DISCO);
  EXPECT_EQ(VmxCreate(base, 8, 0, 0, 0, CAMPI_SOMME), DISCO);
  const QStringList avvisi = prendi_avvisi();
  ASSERT_FALSE(avvisi.isEmpty());
  EXPECT_TRUE(avvisi[0].startsWith("Pagina 1 del file ")) << avvisi[0].toStdString();
}

// Rewrites `file` as a file made before page checksums: the same tables,
// indexes, rows and order version, pages without reserved bytes.
void togli_somme(const QString& file) {
  const QString vecchio = file + ".vecchio";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(vecchio.toUtf8().constData(), &db), SQLITE_OK);
  auto esegui = [&](const QString& sql) {
    ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sql.toStdString();
  };
  esegui(QString("ATTACH DATABASE '%1' AS origine").arg(file));
  esegui("BEGIN");
  std::vector<QString> ddl, tabelle;
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT type, name, sql FROM origine.sqlite_master WHERE sql IS NOT NULL ORDER BY type DESC",
                               -1, &st, nullptr),
            SQLITE_OK);
  while (sqlite3_step(st) == SQLITE_ROW) {
    ddl.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))));
    if (QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "table")
      tabelle.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
  }
  sqlite3_finalize(st);
  for (const QString& sql : ddl) esegui(sql);
  for (const QString& t : tabelle) esegui(QString("INSERT INTO main.\"%1\" SELECT * FROM origine.\"%1\"").arg(t));
  esegui("PRAGMA main.user_version = 1");
  esegui("COMMIT");
  esegui("DETACH DATABASE origine");
  sqlite3_close(db);
  ASSERT_TRUE(QFile::remove(file));
  ASSERT_TRUE(QFile::rename(vecchio, file));
}

// An archive with names whose order is not the bytes' order, and a key of
// its own on them.
class Conversione : public ::testing::Test {
 protected:
  void SetUp() override {
    base = cartella.percorso() + "2013ABmc";
    file = cartella.percorso() + "2013AB.db";
    ASSERT_EQ(VmxCreate(base, 8, 0, 0, 0, "x8$ $ x20$"), OK);
    Handle h = 0;
    ASSERT_EQ(VmxOpen(base, 0, 3, h, QString()), OK);
    const char* nomi[] = {"Zeta", "abete", "Èrba", "erba", "ROSSI", "rossi", "erbaccia", "Über"};
    Registrazione r{h};
    for (int i = 0; i < 2000; ++i) {
      RecordWriter w;
      w.testo(QString("%1").arg(i, 8, 10, QChar('0')));
      w.testo(QString("Riga %1").arg(i).repeated(i % 7 + 1));
      w.testo(QString::fromUtf8(nomi[i % 8]) + QString::number(i % 3));
      ASSERT_EQ(VmxPut(h, QString("%1").arg(i * 7 % 2000, 8, 10, QChar('0')), w.dati(), PUT_AGGIUNGI), OK);
    }
    ASSERT_EQ(r.commit(), OK);
    for (int k : {0, 3}) attesi[k] = cammina_somme(h, k).first;
    chiudi_tutto();
    togli_somme(file);
    ASSERT_EQ(uchar(leggi_file(file, 20, 1)[0]), 0);
  }
  void TearDown() override { chiudi_tutto(); }
  // Opens the archive (which converts the file) and checks it whole.
  void verifica_convertito() {
    Handle h = 0;
    ASSERT_EQ(VmxOpen(base, 0, 3, h, QString()), OK);
    for (int k : {0, 3}) {
      const auto [letti, fine] = cammina_somme(h, k);
      EXPECT_EQ(fine, FINE);
      EXPECT_TRUE(letti == attesi[k]) << "chiave " << k;
    }
    chiudi_tutto();
    EXPECT_EQ(uchar(leggi_file(file, 20, 1)[0]), 8);
    EXPECT_EQ(valore_sql(file, "PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(valore_sql(file, "PRAGMA user_version").toInt(), 1);
    EXPECT_FALSE(QFileInfo::exists(file + ".nuovo"));
    EXPECT_FALSE(QFileInfo::exists(file + "-journal"));
  }
  tarvo::test::CartellaDati cartella;
  QString base, file;
  std::map<int, std::vector<LettoSomme>> attesi;
};

// The first open converts the file: every record, in every key's order, in
// a file whose pages carry checksums, which then catch a damage.
TEST_F(Conversione, IlPrimoAccessoConverteIlFileSenzaPerdereNulla) {
  verifica_convertito();
  const int foglia = valore_sql(file, "SELECT pageno FROM dbstat WHERE name = 'mc' AND pagetype = 'leaf' LIMIT 1").toInt();
  ASSERT_GT(foglia, 1);
  rovina(file, (foglia - 1) * PAGINA + 2000, 1);
  Handle h = 0;
  ASSERT_EQ(VmxOpen(base, 0, 3, h, QString()), OK);
  EXPECT_EQ(cammina_somme(h, 0).second, DISCO);
}

// While another station has the file open it is not replaced under it: the
// open works on the old file (reads and writes), and the next open that
// finds no other station converts it.
TEST_F(Conversione, NonSiConverteMentreUnAltraStazioneLoTieneAperto) {
  FileBlocchi altra;
  ASSERT_EQ(altra.apri(file + ".lck"), OK);
  ASSERT_EQ(altra.blocca(BYTE_PRESENZA, true), OK);
  Handle h = 0;
  ASSERT_EQ(VmxOpen(base, 0, 3, h, QString()), OK);
  EXPECT_EQ(uchar(leggi_file(file, 20, 1)[0]), 0);
  EXPECT_TRUE(cammina_somme(h, 3).first == attesi[3]);
  QString t, p;
  QByteArray r;
  ASSERT_EQ(VmxGet(h, 0, GET_UGUALE, "00000005", t, p, r), OK);
  ASSERT_EQ(VmxPut(h, "00000005", r, PUT_RISCRIVI), OK);
  chiudi_tutto();
  altra.chiudi();
  verifica_convertito();
}

// The old file's journal must never meet the converted file: when it does
// not go, nothing is replaced and the old file keeps working; a later open
// converts it.
TEST_F(Conversione, UnGiornaleCheNonSiRimuoveLasciaIlFileVecchio) {
  if (!QFileInfo::exists(file + "-journal")) {
    QFile g(file + "-journal");
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    ASSERT_EQ(g.write(QByteArray(28, '\0')), 28);
  }
  tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Rimuovi, EIO, "/2013AB.db-journal", 1, 1);
  Handle h = 0;
  ASSERT_EQ(VmxOpen(base, 0, 3, h, QString()), OK);
  tarvo::simula_guasto_sistema(tarvo::ChiamataSistema::Rimuovi, 0);
  EXPECT_TRUE(cammina_somme(h, 3).first == attesi[3]);
  chiudi_tutto();
  EXPECT_EQ(uchar(leggi_file(file, 20, 1)[0]), 0);
  EXPECT_TRUE(QFileInfo::exists(file + "-journal"));
  EXPECT_FALSE(QFileInfo::exists(file + ".nuovo"));
  verifica_convertito();
}

// A station killed while it writes the converted copy leaves the old file
// whole and in place; the next open converts it. One that gets through
// leaves the new file whole.
TEST_F(Conversione, UnaStazioneUccisaDuranteLaConversioneLasciaUnFileIntero) {
  for (int scrittura : {1, 7, 30, 1000000}) {
    SCOPED_TRACE(scrittura);
    QProcess p;
    p.start(CRASH_HELPER, {cartella.percorso(), QString::number(scrittura), "converti"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const bool completa = p.readAllStandardOutput().trimmed() == "completa";
    EXPECT_EQ(completa, scrittura == 1000000) << p.readAllStandardError().toStdString();
    if (!completa) {
      EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
      EXPECT_EQ(uchar(leggi_file(file, 20, 1)[0]), 0);
      EXPECT_EQ(valore_sql(file, "PRAGMA integrity_check").toString(), "ok");
      EXPECT_EQ(valore_sql(file, "SELECT count(*) FROM mc").toInt(), 2000);
    }
    verifica_convertito();
    if (!completa) {
      chiudi_tutto();
      togli_somme(file);
    }
  }
}

}  // namespace
