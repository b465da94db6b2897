// The record manager's contract: finds, misses and positioning, both ends,
// duplicates in primary-key order, empty keys left out, put modes, walks
// that survive changes, and the life of an archive.
#include <gtest/gtest.h>

#include <functional>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <unistd.h>

#include "platform/base/file_intero.h"
#include "platform/recman/blocchi.h"
#include "platform/recman/indici.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/vfs.h"
#include "platform/recman/vmx.h"
#include "support/ordine_precedente.h"
#include "support/scripted.h"

using namespace vmx;

namespace {

// name (key 1, 30 wide), description, code (key 3, 8 wide), amount, three counters
const char* const CAMPI = "x30$,$,x8$,#,A3%";

QByteArray rec(const QString& nome, const QString& codice, double importo = 0, const QString& descr = "d") {
  RecordWriter w;
  w.testo(nome);
  w.testo(descr);
  w.testo(codice);
  w.reale(importo);
  for (int i = 0; i < 3; ++i) w.intero16(int16_t(i));
  return w.dati();
}

// The archive "2013ABmc" made in the folder `dir` with one record, "1"
// ("uno"), written and every handle closed. For ASSERT_NO_FATAL_FAILURE.
void archivio_con_un_record(const QString& dir) {
  Handle h = 0;
  ASSERT_EQ(VmxCreate(dir + "2013ABmc", 8, 0, 0, 0, "x8$ $"), OK);
  ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, h, QString()), OK);
  ASSERT_EQ(VmxPut(h, "1", rec("uno", "1"), PUT_AGGIUNGI), OK);
  chiudi_tutto();
}

struct Letto {
  Status st = -1;
  QString trovata, primaria;
  QByteArray record;
};

class Archivio : public ::testing::Test {
 protected:
  void SetUp() override {
    base = cartella.percorso() + "2013ABmc";
    ASSERT_EQ(VmxCreate(base, 8, 0, 0, 0, CAMPI), OK);
    ASSERT_EQ(VmxOpen(base, 0, 3, h, "chiave"), OK);
  }
  void TearDown() override { chiudi_tutto(); }

  Letto get(int chiave, int modo, const QString& cercato = QString()) {
    Letto l;
    l.st = VmxGet(h, chiave, modo, cercato, l.trovata, l.primaria, l.record);
    return l;
  }
  // Primary keys met walking key `chiave` from the current position.
  QStringList cammina(int chiave, int modo) {
    QStringList out;
    for (Letto l = get(chiave, modo); l.st == OK; l = get(chiave, modo)) out << l.primaria;
    return out;
  }
  void popola() {
    ASSERT_EQ(VmxPut(h, "00000004", rec("Verdi", "C1"), PUT_AGGIUNGI), OK);
    ASSERT_EQ(VmxPut(h, "00000001", rec("Rossi", "C1"), PUT_AGGIUNGI), OK);
    ASSERT_EQ(VmxPut(h, "00000003", rec("Rossi", ""), PUT_AGGIUNGI), OK);
    ASSERT_EQ(VmxPut(h, "00000002", rec("Bianchi", "C2"), PUT_AGGIUNGI), OK);
    ASSERT_EQ(VmxPut(h, "00000005", rec("", "C3   "), PUT_AGGIUNGI), OK);
  }

  tarvo::test::CartellaDati cartella;
  QString base;
  Handle h = 0;
};

TEST(Codifica, ValoriTornanoInOrdineEVuotiOltreLaFine) {
  RecordWriter w;
  w.testo("Società à €");
  w.reale(-1234.565);
  w.intero16(-7);
  w.intero32(2000000000);
  w.testo("");
  RecordReader r(w.dati());
  EXPECT_EQ(r.testo(), QString("Società à €"));
  EXPECT_EQ(r.reale(), -1234.565);
  EXPECT_EQ(r.intero16(), -7);
  EXPECT_EQ(r.intero32(), 2000000000);
  EXPECT_EQ(r.testo(), QString());
  // Fields added at the end of a field list read empty from older records.
  EXPECT_EQ(r.testo(), QString());
  EXPECT_EQ(r.reale(), 0.0);
  EXPECT_TRUE(r.valido());
  RecordReader vuoto{QByteArray()};
  EXPECT_EQ(vuoto.intero32(), 0);
  EXPECT_TRUE(vuoto.valido());
  // The same texts as their stored bytes.
  RecordReader b(w.dati());
  EXPECT_EQ(b.testo_utf8(), QByteArrayView("Società à €"));
  b.reale();
  b.intero16();
  b.intero32();
  EXPECT_TRUE(b.testo_utf8().isEmpty());
  EXPECT_TRUE(b.testo_utf8().isEmpty());
  EXPECT_TRUE(b.valido());
  RecordReader numero(w.dati().mid(0, 2) + QByteArray("R", 1));
  EXPECT_TRUE(numero.testo_utf8().isEmpty());
  EXPECT_FALSE(numero.valido());
}

TEST(Codifica, TipoSbagliatoOByteEstraneiRendonoInvalido) {
  RecordWriter w;
  w.reale(5);
  w.testo("dopo");
  RecordReader r(w.dati());
  EXPECT_EQ(r.testo(), QString());
  EXPECT_FALSE(r.valido());
  EXPECT_EQ(r.testo(), QString());  // nothing more after a mismatch

  for (const QByteArray& rotto : {QByteArray("xyz"), QByteArray("V\x01T\x09" "abc", 7),
                                  QByteArray("V\x01R\x01\x02", 5)}) {
    RecordReader b(rotto);
    b.testo();
    b.reale();
    EXPECT_FALSE(b.valido()) << rotto.toHex().constData();
  }
  // The reader keeps its own copy: a temporary array may go.
  RecordReader t(RecordWriter().dati() + QByteArray("T\x02ok", 4));
  EXPECT_EQ(t.testo(), QString("ok"));
}

TEST(NomiArchivio, PortanoAlDatabaseDelloScopo) {
  struct Caso {
    const char* base;
    const char* database;
    const char* tabella;
    Ambito ambito;
  } casi[] = {
      {"/dati/2013ABmc", "2013AB.db", "mc", Ambito::AziendaAnno},
      {"/dati/2013abMC", "2013AB.db", "mc", Ambito::AziendaAnno},
      {"C:\\tarvo\\dati\\2013ZZtemppc", "2013ZZ.db", "temppc", Ambito::AziendaAnno},
      {"/dati/ABax", "AB.db", "ax", Ambito::Azienda},
      {"/dati/dx", "comune.db", "dx", Ambito::Comune},
      {"/dati/dataz", "comune.db", "dataz", Ambito::Comune},
      {"/dati/modulo2c", "comune.db", "modulo2c", Ambito::Comune},
  };
  for (const Caso& c : casi) {
    NomeArchivio n;
    ASSERT_TRUE(mappa_nome(c.base, n)) << c.base;
    EXPECT_EQ(n.database, c.database) << c.base;
    EXPECT_EQ(n.tabella, c.tabella) << c.base;
    EXPECT_EQ(n.ambito, c.ambito) << c.base;
  }
  NomeArchivio n;
  EXPECT_TRUE(mappa_nome("C:\\dati\\2013ABmc", n));
  EXPECT_EQ(n.cartella, "C:\\dati\\");
  for (const char* rifiutato : {"/dati/", "/dati/AB", "/dati/m\"c", "/dati/x;drop", "/dati/a b"})
    EXPECT_FALSE(mappa_nome(rifiutato, n)) << rifiutato;
}

TEST_F(Archivio, CamminateNelleChiaviConDoppiEVuoti) {
  popola();
  // Key 0 in primary order; key 1 by name, equal names by primary key, the
  // empty name left out; key 3 the same with trailing blanks ignored.
  struct Caso {
    int chiave;
    QStringList avanti;
  } casi[] = {
      {0, {"00000001", "00000002", "00000003", "00000004", "00000005"}},
      {1, {"00000002", "00000001", "00000003", "00000004"}},
      {3, {"00000001", "00000004", "00000002", "00000005"}},
  };
  for (const Caso& c : casi) {
    ASSERT_EQ(VmxBOF(h, c.chiave), OK);
    EXPECT_EQ(cammina(c.chiave, GET_SUCCESSIVO), c.avanti) << "chiave " << c.chiave;
    // Past the end the position stays on the last record.
    EXPECT_EQ(get(c.chiave, GET_SUCCESSIVO).st, FINE);
    QStringList indietro = c.avanti;
    std::reverse(indietro.begin(), indietro.end());
    indietro.removeFirst();
    EXPECT_EQ(cammina(c.chiave, GET_PRECEDENTE), indietro) << "chiave " << c.chiave;
    EXPECT_EQ(get(c.chiave, GET_PRECEDENTE).st, FINE);
    EXPECT_EQ(get(c.chiave, GET_SUCCESSIVO).primaria, c.avanti.value(1));
  }
  ASSERT_EQ(VmxBOF(h, 1), OK);
  EXPECT_EQ(get(1, GET_PRECEDENTE).st, FINE);
  EXPECT_EQ(get(1, GET_SUCCESSIVO).primaria, "00000002");
}

TEST_F(Archivio, RicercheEsatteEPosizioneDopoUnaMancata) {
  popola();
  const QString rossi30 = QString("Rossi").leftJustified(30);
  struct Caso {
    int chiave;
    QString cercato;
    Status st;
    QString primaria;    // found, or after the miss:
    QString successivo;  // mode 2 from there ("" = FINE)
    QString precedente;  // mode 4 from there ("" = FINE)
  } casi[] = {
      {1, "Rossi", OK, "00000001", "00000003", "00000002"},
      {1, rossi30, OK, "00000001", "00000003", "00000002"},  // padded as a pick-list hands it back
      {1, "Neri", NON_TROVATO, "", "00000001", "00000002"},
      {1, "Zeta", NON_TROVATO, "", "", "00000004"},
      {1, "Abate", NON_TROVATO, "", "00000002", ""},
      {1, "rossi", OK, "00000001", "00000003", "00000002"},   // case does not count
      {1, "ROSSI ", OK, "00000001", "00000003", "00000002"},
      {1, "", NON_TROVATO, "", "00000002", ""},               // empty names are not listed
      {3, "C1", OK, "00000001", "00000004", ""},
      {3, "", NON_TROVATO, "", "00000001", ""},
      {0, "00000003", OK, "00000003", "00000004", "00000002"},
      {0, "00000003 ", NON_TROVATO, "", "00000004", "00000003"},  // the primary key is exact
      {0, "0000000", NON_TROVATO, "", "00000001", ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(QString("chiave %1 '%2'").arg(c.chiave).arg(c.cercato).toStdString());
    for (int passo : {GET_SUCCESSIVO, GET_PRECEDENTE}) {
      Letto l = get(c.chiave, GET_UGUALE, c.cercato);
      ASSERT_EQ(l.st, c.st);
      if (c.st == OK) {
        EXPECT_EQ(l.primaria, c.primaria);
      }
      const QString atteso = passo == GET_SUCCESSIVO ? c.successivo : c.precedente;
      Letto dopo = get(c.chiave, passo, "ignorato");
      if (atteso.isEmpty()) {
        EXPECT_EQ(dopo.st, FINE);
      } else {
        EXPECT_EQ(dopo.st, OK);
        EXPECT_EQ(dopo.primaria, atteso);
      }
    }
  }
}

// Names of a key are in order without regard to case, accented letters
// included and next to their plain letter; names equal but for case are one
// name, in primary-key order; the primary key stays exact.
TEST_F(Archivio, NomiInOrdineSenzaRiguardoAlleMaiuscole) {
  const char* nomi[][2] = {{"00000001", "Zeta"},     {"00000002", "abete"}, {"00000003", "ÈRBA"},
                           {"00000004", "erbaccia"}, {"00000005", "Erba"},  {"00000006", "ROSSI"},
                           {"00000007", "rossi"},    {"00000008", "èrba"},  {"00000009", "Über"},
                           {"00000010", "uva"},      {"00000011", "Abete"}};
  for (const auto& n : nomi) ASSERT_EQ(VmxPut(h, n[0], rec(QString::fromUtf8(n[1]), "x"), PUT_AGGIUNGI), OK);
  const QStringList attesi = {"00000002", "00000011", "00000005", "00000003", "00000008", "00000004",
                              "00000006", "00000007", "00000009", "00000010", "00000001"};
  ASSERT_EQ(VmxBOF(h, 1), OK);
  EXPECT_EQ(cammina(1, GET_SUCCESSIVO), attesi);
  // Their forms, made from the text or from its bytes, trailing blanks
  // aside, put them in the same order.
  std::vector<std::pair<QByteArray, QString>> forme;
  for (const auto& n : nomi) {
    const QByteArray utf8 = QByteArray(n[1]) + "  ";
    QByteArray altra;
    const QByteArray forma = forma_chiave_utf8(utf8, altra).toByteArray();
    EXPECT_EQ(forma, forma_chiave(QString::fromUtf8(utf8)).toUtf8()) << n[1];
    forme.emplace_back(forma, QString::fromLatin1(n[0]));
  }
  std::sort(forme.begin(), forme.end());
  QStringList ordinati;
  for (const auto& f : forme) ordinati << f.second;
  EXPECT_EQ(ordinati, attesi);
  QByteArray altra;
  EXPECT_EQ(forma_chiave_utf8("abete", altra), QByteArrayView("abete"));
  EXPECT_TRUE(altra.isEmpty());  // its own form, not copied
  struct Caso {
    const char* cercato;
    Status st;
    const char* primaria;   // found, or the next after a miss
    const char* trovata;    // the name as stored
  } casi[] = {
      {"Rossi", OK, "00000006", "ROSSI"},
      {"èRBA", OK, "00000003", "ÈRBA"},
      {"ERBA", OK, "00000005", "Erba"},
      {"ros", NON_TROVATO, "00000006", "ROSSI"},
      {"Erbacce", NON_TROVATO, "00000004", "erbaccia"},
      {"ub", NON_TROVATO, "00000009", "Über"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.cercato);
    Letto l = get(1, GET_UGUALE, QString::fromUtf8(c.cercato));
    ASSERT_EQ(l.st, c.st);
    if (c.st != OK) l = get(1, GET_SUCCESSIVO);
    EXPECT_EQ(l.primaria, c.primaria);
    EXPECT_EQ(l.trovata, QString::fromUtf8(c.trovata));
  }
  EXPECT_EQ(get(0, GET_UGUALE, "0000000A").st, NON_TROVATO);
}

// A folder made when the names kept their case in order is reordered when
// first opened, once, and then works like a new one.
TEST_F(Archivio, UnFileDelVecchioOrdineVieneRiordinato) {
  for (const auto& n : {std::pair{"00000001", "Zeta"}, {"00000002", "abete"}, {"00000003", "ROSSI"}})
    ASSERT_EQ(VmxPut(h, n.first, rec(n.second, "C"), PUT_AGGIUNGI), OK);
  chiudi_tutto();
  // As the old order stored them: the names as written, version 0 (written
  // through the file layer, which keeps the pages' checksums).
  sqlite3* db = nullptr;
  const QByteArray file = (cartella.percorso() + "2013AB.db").toUtf8();
  ASSERT_EQ(sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, vfs_tarvo()), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE mc SET c1 = CASE k WHEN '00000001' THEN 'Zeta' WHEN '00000002' THEN 'abete' "
                             "ELSE 'ROSSI' END, c3 = 'C'; PRAGMA user_version = 0",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  ASSERT_EQ(VmxOpen(base, 0, 3, h, QString()), OK);
  ASSERT_EQ(VmxBOF(h, 1), OK);
  EXPECT_EQ(cammina(1, GET_SUCCESSIVO), QStringList({"00000002", "00000003", "00000001"}));
  EXPECT_EQ(get(1, GET_UGUALE, "rossi").primaria, "00000003");
  EXPECT_EQ(get(3, GET_UGUALE, "c").st, OK);
  chiudi_tutto();
  ASSERT_EQ(sqlite3_open(file.constData(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 1);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// The form a key's values compare in, asked of the handle, is the one its
// reads use: in a file kept in its earlier order (an own key holding
// "ROSSI" and "rossi", which the current order would make one) the value as
// written, trailing blanks aside, so the two stay two; in a file of the
// current order, and for a handle not open, without regard to case.
TEST_F(Archivio, LaFormaDiUnaChiaveSegueLOrdineDelFile) {
  const std::vector<ChiavePropria> dichiarate = chiavi_proprie();
  const auto ripristina = qScopeGuard([&] { imposta_chiavi_proprie(dichiarate); });
  imposta_chiavi_proprie({{"mc", 1}});
  ASSERT_EQ(VmxPut(h, "00000001", rec("ROSSI", "C"), PUT_AGGIUNGI), OK);
  ASSERT_EQ(VmxPut(h, "00000002", rec("rossi", "C"), PUT_AGGIUNGI), OK);
  EXPECT_EQ(forma_chiave(h, "ROSSI  "), "rossi");
  chiudi_tutto();
  ASSERT_TRUE(tarvo::test::al_ordine_precedente_come_scritti(cartella.percorso() + "2013AB.db"));
  ASSERT_EQ(VmxOpen(base, 0, 3, h, "chiave"), OK);
  ASSERT_EQ(prendi_chiavi_uguali().size(), 1u) << "kept in its earlier order";
  EXPECT_EQ(forma_chiave(h, "ROSSI  "), "ROSSI");
  EXPECT_EQ(forma_chiave(h, "rossi"), "rossi");
  EXPECT_EQ(get(1, GET_UGUALE, "ROSSI  ").primaria, "00000001");
  EXPECT_EQ(get(1, GET_UGUALE, "rossi").primaria, "00000002");
  ASSERT_EQ(VmxClose(h), OK);
  EXPECT_EQ(forma_chiave(h, "ROSSI"), "rossi");
}

TEST_F(Archivio, LaLetturaRendeRecordChiaveTrovataEPrimaria) {
  ASSERT_EQ(VmxPut(h, "00000007", rec("Gialli   ", "Z9", 12.5, "nota"), PUT_AGGIUNGI), OK);
  Letto l = get(1, GET_UGUALE, "Gialli");
  ASSERT_EQ(l.st, OK);
  EXPECT_EQ(l.trovata, "Gialli   ");  // the field as the record holds it
  EXPECT_EQ(l.primaria, "00000007");
  RecordReader r(l.record);
  EXPECT_EQ(r.testo(), "Gialli   ");
  EXPECT_EQ(r.testo(), "nota");
  EXPECT_EQ(r.testo(), "Z9");
  EXPECT_EQ(r.reale(), 12.5);
  EXPECT_TRUE(r.valido());
  EXPECT_EQ(get(0, GET_UGUALE, "00000007").trovata, "00000007");

  // A failed call leaves the outputs alone.
  Letto m = l;
  m.st = VmxGet(h, 1, GET_UGUALE, "Nessuno", m.trovata, m.primaria, m.record);
  EXPECT_EQ(m.st, NON_TROVATO);
  EXPECT_EQ(m.primaria, "00000007");
  // Keys that are not indexed: a plain text, an array, a number past the list.
  for (int k : {2, 4, 5, 6, -1}) {
    EXPECT_EQ(get(k, GET_UGUALE, "x").st, CHIAVE_ERRATA) << k;
    EXPECT_EQ(VmxBOF(h, k), CHIAVE_ERRATA) << k;
  }
}

// A walk hands each row into the same variables of its caller, rows short
// and long, keys plain and accented; what the caller kept of an earlier row
// stays as it was.
TEST_F(Archivio, UnaCamminataRiempieLeSueVariabiliELeCopieRestano) {
  const std::vector<std::pair<QString, QString>> righe = {
      {"00000001", "Rossi Mario e figli, ingrosso"}, {"00000002", "Bo"},
      {QString::fromUtf8("0000000è"), QString::fromUtf8("Società")}, {"00000010", "Verdi"}};
  for (const auto& [primaria, nome] : righe) ASSERT_EQ(VmxPut(h, primaria, rec(nome, "C1"), PUT_AGGIUNGI), OK);
  ASSERT_EQ(VmxBOF(h, 0), OK);
  QString trovata, primaria;
  QByteArray record;
  std::vector<Letto> tenuti;
  while (VmxGet(h, 0, GET_SUCCESSIVO, QString(), trovata, primaria, record) == OK)
    tenuti.push_back(Letto{OK, trovata, primaria, record});
  ASSERT_EQ(tenuti.size(), righe.size());
  for (size_t i = 0; i < righe.size(); ++i) {
    EXPECT_EQ(tenuti[i].primaria, righe[i].first) << i;
    EXPECT_EQ(tenuti[i].trovata, righe[i].first) << i;
    EXPECT_EQ(RecordReader(tenuti[i].record).testo(), righe[i].second) << i;
  }
}

TEST_F(Archivio, ModiDiScritturaEControlliDelleChiavi) {
  ASSERT_EQ(VmxPut(h, "00000001", rec("Rossi", "C1", 1), PUT_AGGIUNGI), OK);
  EXPECT_EQ(VmxPut(h, "00000001", rec("Altro", "C9", 2), PUT_AGGIUNGI), DOPPIO);
  EXPECT_EQ(VmxPut(h, "00000002", rec("Altro", "C9", 2), PUT_RISCRIVI), NON_TROVATO);
  EXPECT_EQ(get(0, GET_UGUALE, "00000002").st, NON_TROVATO);
  EXPECT_EQ(get(1, GET_UGUALE, "Altro").st, NON_TROVATO);

  // A rewrite moves the record in its keys.
  ASSERT_EQ(VmxPut(h, "00000001", rec("Neri", "C1", 3), PUT_RISCRIVI), OK);
  EXPECT_EQ(get(1, GET_UGUALE, "Rossi").st, NON_TROVATO);
  EXPECT_EQ(get(1, GET_UGUALE, "Neri").primaria, "00000001");
  // A rewrite that leaves every key as it orders (a name only upper-cased)
  // changes the record, found by each key as before.
  ASSERT_EQ(VmxPut(h, "00000001", rec("NERI", "C1", 7), PUT_RISCRIVI), OK);
  for (const auto& [k, v] : {std::pair{1, "neri"}, std::pair{3, "C1"}}) {
    const Letto n = get(k, GET_UGUALE, v);
    ASSERT_EQ(n.st, OK) << k;
    RecordReader lettore(n.record);
    EXPECT_EQ(lettore.testo(), "NERI") << k;
    lettore.testo(), lettore.testo();
    EXPECT_EQ(lettore.reale(), 7.0) << k;
  }
  // Mode 0 adds, then replaces.
  ASSERT_EQ(VmxPut(h, "00000002", rec("Blu", "", 4), PUT_SOSTITUISCI), OK);
  ASSERT_EQ(VmxPut(h, "00000002", rec("Viola", "C5", 5), PUT_SOSTITUISCI), OK);
  EXPECT_EQ(get(1, GET_UGUALE, "Blu").st, NON_TROVATO);
  Letto l = get(3, GET_UGUALE, "C5");
  ASSERT_EQ(l.st, OK);
  RecordReader r(l.record);
  r.testo(), r.testo(), r.testo();
  EXPECT_EQ(r.reale(), 5.0);

  // A trailing blank makes another primary key.
  ASSERT_EQ(VmxPut(h, "0000001 ", rec("Spazio", ""), PUT_AGGIUNGI), OK);
  ASSERT_EQ(VmxPut(h, "0000001", rec("Senza", ""), PUT_AGGIUNGI), OK);
  EXPECT_EQ(get(0, GET_UGUALE, "0000001 ").trovata, "0000001 ");
  EXPECT_EQ(get(1, GET_UGUALE, "Senza").primaria, "0000001");

  // Widths: the primary key up to its length, "xN$" up to N once trailing
  // blanks go; refused writes leave nothing.
  struct Caso {
    QString primaria, nome;
    Status st;
  } casi[] = {
      {"123456789", "Lungo", CHIAVE_ERRATA},
      {"00000010", QString(31, 'n'), CHIAVE_ERRATA},
      {"00000011", QString(30, 'n') + "     ", OK},
      {"00000012", QString(30, QChar(0x00E8)), OK},  // 30 characters, 60 bytes
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(VmxPut(h, c.primaria, rec(c.nome, ""), PUT_SOSTITUISCI), c.st) << c.primaria.toStdString();
    EXPECT_EQ(get(0, GET_UGUALE, c.primaria).st, c.st == OK ? OK : NON_TROVATO);
  }
  // Records that do not decode up to the last key field.
  RecordWriter numeri;
  numeri.reale(1);
  EXPECT_EQ(VmxPut(h, "00000020", numeri.dati(), PUT_AGGIUNGI), RECORD_ERRATO);
  EXPECT_EQ(VmxPut(h, "00000021", QByteArray("rotto"), PUT_AGGIUNGI), RECORD_ERRATO);
  EXPECT_EQ(get(0, GET_UGUALE, "00000020").st, NON_TROVATO);
  // A record shorter than the field list is fine: its keys are empty.
  RecordWriter corto;
  corto.testo("Solo nome");
  EXPECT_EQ(VmxPut(h, "00000022", corto.dati(), PUT_AGGIUNGI), OK);
  EXPECT_EQ(get(1, GET_UGUALE, "Solo nome").primaria, "00000022");
  EXPECT_EQ(VmxPut(h, "00000023", QByteArray(), PUT_AGGIUNGI), OK);  // all values empty
  EXPECT_EQ(get(0, GET_UGUALE, "00000023").st, OK);
  EXPECT_EQ(VmxPut(h, "00000024", rec("x", ""), 3), SISTEMA);
}

TEST_F(Archivio, CamminateSopravvivonoAModificheECancellazioni) {
  popola();
  ASSERT_EQ(get(1, GET_UGUALE, "Rossi").primaria, "00000001");
  // Delete the record the cursor stands on: the walk goes on from its place.
  ASSERT_EQ(VmxDelete(h, "00000001"), OK);
  EXPECT_EQ(get(1, GET_SUCCESSIVO).primaria, "00000003");
  // Insert ahead of the cursor, then rewrite a record behind it to ahead.
  ASSERT_EQ(VmxPut(h, "00000000", rec("Rossi", ""), PUT_AGGIUNGI), OK);  // before (Rossi, 00000003)
  ASSERT_EQ(VmxPut(h, "00000006", rec("Rosso", ""), PUT_AGGIUNGI), OK);
  ASSERT_EQ(VmxPut(h, "00000002", rec("Tassi", "C2"), PUT_RISCRIVI), OK);
  EXPECT_EQ(cammina(1, GET_SUCCESSIVO), QStringList({"00000006", "00000002", "00000004"}));
  EXPECT_EQ(VmxDelete(h, "00000099"), NON_TROVATO);

  // Deleting every record while walking key 0.
  ASSERT_EQ(VmxBOF(h, 0), OK);
  int cancellati = 0;
  for (Letto l = get(0, GET_SUCCESSIVO); l.st == OK; l = get(0, GET_SUCCESSIVO)) {
    ASSERT_EQ(VmxDelete(h, l.primaria), OK);
    ++cancellati;
  }
  EXPECT_EQ(cancellati, 6);
  ASSERT_EQ(VmxBOF(h, 0), OK);
  EXPECT_EQ(get(0, GET_SUCCESSIVO).st, FINE);
}

TEST_F(Archivio, PassoInUnAltraChiaveParteDalRecordCorrente) {
  popola();
  ASSERT_EQ(get(0, GET_UGUALE, "00000001").st, OK);
  EXPECT_EQ(get(1, GET_SUCCESSIVO).primaria, "00000003");  // Rossi 1 -> Rossi 3
  ASSERT_EQ(get(0, GET_UGUALE, "00000005").st, OK);         // empty name: not in key 1
  EXPECT_EQ(get(1, GET_SUCCESSIVO).primaria, "00000002");   // from before the first
}

// The cursor stands on a row in the middle of a read ahead: whatever comes
// next (a step in another key or the other way, a restriction set, a
// delete) starts from that row.
TEST_F(Archivio, PassoDaMetaDiUnaLetturaAnticipata) {
  popola();
  struct Caso {
    const char* cosa;
    int chiave;  // walked two steps from the start
    std::function<void()> poi;
    int chiave_dopo, modo_dopo;
    QString attesa;
  } casi[] = {
      {"other key", 1, [] {}, 3, GET_SUCCESSIVO, "00000004"},
      {"back", 1, [] {}, 1, GET_PRECEDENTE, "00000002"},
      {"from key 0", 0, [] {}, 1, GET_SUCCESSIVO, "00000001"},
      {"restricted", 1, [&] { ASSERT_EQ(imposta_filtro_primo_campo(h, QString("Verdi")), OK); }, 1, GET_SUCCESSIVO,
       "00000004"},
      {"deleted ahead", 1, [&] { ASSERT_EQ(VmxDelete(h, "00000003"), OK); }, 1, GET_SUCCESSIVO, "00000004"},
  };
  for (const Caso& c : casi) {
    ASSERT_EQ(VmxBOF(h, c.chiave), OK);
    ASSERT_EQ(get(c.chiave, GET_SUCCESSIVO).st, OK);
    ASSERT_EQ(get(c.chiave, GET_SUCCESSIVO).st, OK);
    c.poi();
    EXPECT_EQ(get(c.chiave_dopo, c.modo_dopo).primaria, c.attesa) << c.cosa;
    ASSERT_EQ(imposta_filtro_primo_campo(h, std::nullopt), OK);
  }
}

// A walk restricted on the first field meets only the rows that carry the
// value (in any key, both ways, across reads ahead), plus any row whose
// first field does not decode; keyed reads are not restricted.
TEST_F(Archivio, CamminataRistrettaSulPrimoCampo) {
  popola();
  ASSERT_EQ(imposta_filtro_primo_campo(h, QString("Rossi")), OK);
  ASSERT_EQ(VmxBOF(h, 0), OK);
  EXPECT_EQ(cammina(0, GET_SUCCESSIVO), QStringList({"00000001", "00000003"}));
  EXPECT_EQ(cammina(0, GET_PRECEDENTE), QStringList({"00000001"}));
  ASSERT_EQ(VmxBOF(h, 3), OK);
  EXPECT_EQ(cammina(3, GET_SUCCESSIVO), QStringList({"00000001"}));  // Rossi with no code is not in key 3
  EXPECT_EQ(get(0, GET_UGUALE, "00000002").primaria, "00000002");
  ASSERT_EQ(imposta_filtro_primo_campo(h, std::nullopt), OK);
  ASSERT_EQ(VmxBOF(h, 0), OK);
  EXPECT_EQ(cammina(0, GET_SUCCESSIVO).size(), 5);
  EXPECT_EQ(imposta_filtro_primo_campo(9999, QString("x")), HANDLE_ERRATO);

  // An archive with no key takes any record: months, empty ones, broken ones.
  const QString mesi = cartella.percorso() + "2013ABiv";
  ASSERT_EQ(VmxCreate(mesi, 8, 0, 0, 0, "$,#"), OK);
  Handle m = 0;
  ASSERT_EQ(VmxOpen(mesi, 0, 3, m, "chiave"), OK);
  QStringList attese;
  for (int i = 0; i < 300; ++i) {
    RecordWriter w;
    w.testo(i % 3 ? "02" : "01");
    w.reale(i);
    const QString k = QString::number(i).rightJustified(8, '0');
    ASSERT_EQ(VmxPut(m, k, w.dati(), PUT_AGGIUNGI), OK);
    if (i % 3 == 0) attese << k;
  }
  RecordWriter numero;
  numero.reale(1);
  ASSERT_EQ(VmxPut(m, "00000500", numero.dati(), PUT_AGGIUNGI), OK);        // first field not a text
  ASSERT_EQ(VmxPut(m, "00000501", QByteArray("rotto"), PUT_AGGIUNGI), OK);  // not a record
  ASSERT_EQ(VmxPut(m, "00000502", QByteArray(), PUT_AGGIUNGI), OK);         // every field empty
  attese << "00000500" << "00000501";
  ASSERT_EQ(imposta_filtro_primo_campo(m, QString("01")), OK);
  ASSERT_EQ(VmxBOF(m, 0), OK);
  QStringList lette;
  QString trovata, primaria;
  QByteArray dati;
  while (VmxGet(m, 0, GET_SUCCESSIVO, QString(), trovata, primaria, dati) == OK) lette << primaria;
  EXPECT_EQ(lette, attese);
  ASSERT_EQ(imposta_filtro_primo_campo(m, QString("")), OK);
  ASSERT_EQ(VmxBOF(m, 0), OK);
  lette.clear();
  while (VmxGet(m, 0, GET_SUCCESSIVO, QString(), trovata, primaria, dati) == OK) lette << primaria;
  EXPECT_EQ(lette, QStringList({"00000500", "00000501", "00000502"}));
}

TEST_F(Archivio, DueHandleVedonoLeScrittureDellAltro) {
  Handle h2 = 0;
  ASSERT_EQ(VmxOpen(base, 0, 3, h2, QString()), OK);
  EXPECT_NE(h2, h);
  ASSERT_EQ(VmxPut(h2, "00000001", rec("Rossi", "C1"), PUT_AGGIUNGI), OK);
  EXPECT_EQ(get(1, GET_UGUALE, "Rossi").primaria, "00000001");
  ASSERT_EQ(VmxClose(h2), OK);
  EXPECT_EQ(VmxClose(h2), HANDLE_ERRATO);
  QString a, b;
  QByteArray r;
  EXPECT_EQ(VmxGet(h2, 0, GET_SUCCESSIVO, "", a, b, r), HANDLE_ERRATO);
  EXPECT_EQ(VmxPut(h2, "1", rec("x", ""), PUT_AGGIUNGI), HANDLE_ERRATO);
  EXPECT_EQ(get(0, GET_UGUALE, "00000001").st, OK);  // the first handle is untouched
}

TEST_F(Archivio, DatiRestanoDopoLaChiusuraENomiSenzaMaiuscole) {
  popola();
  ASSERT_EQ(VmxFlush(h), OK);
  chiudi_tutto();
  Handle h2 = 0;
  ASSERT_EQ(VmxOpen(cartella.percorso() + "2013abMC", 0, 3, h2, QString()), OK);
  QString t, p;
  QByteArray r;
  ASSERT_EQ(VmxGet(h2, 1, GET_UGUALE, "Verdi", t, p, r), OK);
  EXPECT_EQ(p, "00000004");
  // A new handle stands before the first record in key 0.
  ASSERT_EQ(VmxOpen(base, 0, 3, h2, QString()), OK);
  ASSERT_EQ(VmxGet(h2, 0, GET_SUCCESSIVO, "", t, p, r), OK);
  EXPECT_EQ(p, "00000001");
}

// Only a file that is not there is a missing archive (SISTEMA, which a
// caller takes for "never made"): a check of the file that fails is a disk
// error, for the open and for the index check alike.
TEST(VitaArchivio, UnControlloDelFileCheFallisceNonEUnArchivioMancante) {
  using tarvo::ChiamataSistema;
  tarvo::test::CartellaDati cartella;
  const QString dir = cartella.percorso();
  ASSERT_EQ(VmxCreate(dir + "2013ABmc", 8, 0, 0, 0, "x8$ $"), OK);
  chiudi_tutto();
  Handle h = 0;
  for (int codice : {EIO, EACCES}) {
    SCOPED_TRACE(codice);
    tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, codice, "/2013AB.db", 1, 0);
    EXPECT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, h, QString()), DISCO);
    QString problema;
    EXPECT_EQ(verifica_archivio(dir + "2013ABmc", &problema), DISCO);
    EXPECT_TRUE(problema.contains("2013AB.db")) << problema.toStdString();
    tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, 0);
  }
  ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, h, QString()), OK);
  ASSERT_EQ(VmxClose(h), OK);
  EXPECT_EQ(VmxOpen(dir + "2013ABxx", 0, 3, h, QString()), SISTEMA);  // in a file that is there
  EXPECT_EQ(VmxOpen(dir + "2014ABmc", 0, 3, h, QString()), SISTEMA);  // in one that is not
}

// A database file of 0 bytes, or a folder in its place, is there and holds
// no archive: a damaged archive (DISCO), its file and reason in the layer's
// log, never an archive missing that a caller would make over it. Control
// rows: a database lacking the archive, and no file, are missing (SISTEMA).
TEST(VitaArchivio, UnFileVuotoOUnaCartellaAlPostoDelFileSonoUnArchivioDanneggiato) {
  struct Caso {
    const char* nome;
    std::function<void(const QString& file)> prepara;
    Status atteso;
    const char* motivo;
  };
  const Caso casi[] = {
      {"0 byte",
       [](const QString& f) {
         QFile file(f);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
       },
       DISCO, "è vuoto (0 byte)"},
      {"una cartella", [](const QString& f) { ASSERT_TRUE(QDir().mkdir(f)); }, DISCO, "al suo posto c'è una cartella"},
      {"un archivio senza la tabella",
       [](const QString& f) { ASSERT_EQ(VmxCreate(f.chopped(3) + "xx", 8, 0, 0, 0, "x8$ $"), OK); }, SISTEMA, nullptr},
      {"nessun file", [](const QString&) {}, SISTEMA, nullptr},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    tarvo::test::CartellaDati cartella;
    const QString dir = cartella.percorso();
    c.prepara(dir + "2013AB.db");
    chiudi_tutto();
    Handle h = 0;
    EXPECT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, h, QString()), c.atteso);
    const QString avvisi = prendi_avvisi().join('\n');
    if (c.motivo) {
      EXPECT_TRUE(avvisi.contains(QDir::toNativeSeparators(dir + "2013AB.db"))) << avvisi.toStdString();
      EXPECT_TRUE(avvisi.contains(QString::fromUtf8(c.motivo))) << avvisi.toStdString();
      EXPECT_EQ(VmxKill(dir + "2013ABmc"), DISCO);
    } else {
      EXPECT_TRUE(avvisi.isEmpty()) << avvisi.toStdString();
    }
    chiudi_tutto();
  }
}

// A creation that fails leaves no file of 0 bytes behind, which a later
// open would tell damaged: the name can be created again.
TEST(VitaArchivio, UnaCreazioneCheFallisceNonLasciaUnFileVuoto) {
  tarvo::test::CartellaDati cartella;
  const QString dir = cartella.percorso();
  simula_disco_pieno_archivi(true);
  EXPECT_EQ(VmxCreate(dir + "2013ABmc", 8, 0, 0, 0, "x8$ $"), DISCO_PIENO);
  simula_disco_pieno_archivi(false);
  chiudi_tutto();
  Handle h = 0;
  EXPECT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, h, QString()), SISTEMA);
  EXPECT_FALSE(QFileInfo::exists(dir + "2013AB.db"));
  ASSERT_EQ(VmxCreate(dir + "2013ABmc", 8, 0, 0, 0, "x8$ $"), OK);
  chiudi_tutto();
}

TEST(VitaArchivio, CreazioneApertureEliminazione) {
  tarvo::test::CartellaDati cartella;
  const QString dir = cartella.percorso();
  Handle h = 0;
  // Opening a missing archive creates nothing.
  EXPECT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, h, QString()), SISTEMA);
  EXPECT_TRUE(QDir(dir).entryList(QDir::Files | QDir::Hidden).isEmpty());
  EXPECT_EQ(VmxKill(dir + "2013ABmc"), SISTEMA);
  EXPECT_EQ(VmxCreate(dir + "2013ABmc", 8, 0, 0, 0, "x8$ ( $"), RECORD_ERRATO);
  EXPECT_EQ(VmxCreate(dir + "2013ABmc", 0, 0, 0, 0, "$"), CHIAVE_ERRATA);
  EXPECT_EQ(VmxCreate(dir + "2013AB", 8, 0, 0, 0, "$"), NOME_ERRATO);

  ASSERT_EQ(VmxCreate(dir + "2013ABmc", 8, 0, 0, 0, "x8$ $"), OK);
  ASSERT_EQ(VmxCreate(dir + "2013ABiv", 8, 0, 0, 0, "$"), OK);
  ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, h, QString()), OK);
  RecordWriter w;
  w.testo("k");
  ASSERT_EQ(VmxPut(h, "1", w.dati(), PUT_AGGIUNGI), OK);
  // Creating it again keeps the data, also with another field list.
  EXPECT_EQ(VmxCreate(dir + "2013ABMC", 8, 0, 0, 0, "$"), ESISTE);
  QString t, p;
  QByteArray r;
  EXPECT_EQ(VmxGet(h, 1, GET_UGUALE, "k", t, p, r), OK);

  EXPECT_EQ(VmxKill(dir + "2013ABmc"), IN_USO);
  ASSERT_EQ(VmxClose(h), OK);
  ASSERT_EQ(VmxKill(dir + "2013ABmc"), OK);
  EXPECT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, h, QString()), SISTEMA);
  EXPECT_TRUE(QFileInfo::exists(dir + "2013AB.db"));  // "iv" is still there
  ASSERT_EQ(VmxKill(dir + "2013ABiv"), OK);
  EXPECT_FALSE(QFileInfo::exists(dir + "2013AB.db"));
  // Its journal, kept after the commits, goes with it.
  EXPECT_FALSE(QFileInfo::exists(dir + "2013AB.db-journal"));
  // A killed archive can be created again, empty.
  ASSERT_EQ(VmxCreate(dir + "2013ABmc", 8, 0, 0, 0, "x8$ $"), OK);
  ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, h, QString()), OK);
  EXPECT_EQ(VmxGet(h, 0, GET_SUCCESSIVO, "", t, p, r), FINE);
  chiudi_tutto();
}

// The last archive's file goes with its journal, the journal first: a
// journal that does not go keeps its file (it never outlives it, to meet a
// new file of the same name), and either removal that fails is answered.
// The name can be created again all the same.
TEST(VitaArchivio, UnaRimozioneNonRiuscitaNonLasciaIlGiornaleSenzaIlSuoFile) {
  using tarvo::ChiamataSistema;
  struct Caso {
    const char* nome;
    const char* fine;
    Status atteso;
    bool file, giornale;
  };
  const Caso casi[] = {
      {"nulla che fallisce", nullptr, OK, false, false},
      {"il giornale non si rimuove", "/2013AB.db-journal", DISCO, true, true},
      {"il file non si rimuove", "/2013AB.db", DISCO, true, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    tarvo::test::CartellaDati cartella;
    const QString dir = cartella.percorso();
    ASSERT_EQ(VmxCreate(dir + "2013ABmc", 8, 0, 0, 0, "x8$ $"), OK);
    ASSERT_TRUE(QFileInfo::exists(dir + "2013AB.db-journal"));
    if (c.fine) tarvo::simula_guasto_sistema(ChiamataSistema::Rimuovi, EIO, c.fine, 1, 1);
    EXPECT_EQ(VmxKill(dir + "2013ABmc"), c.atteso);
    tarvo::simula_guasto_sistema(ChiamataSistema::Rimuovi, 0);
    EXPECT_EQ(QFileInfo::exists(dir + "2013AB.db"), c.file);
    EXPECT_EQ(QFileInfo::exists(dir + "2013AB.db-journal"), c.giornale);
    Handle h = 0;
    EXPECT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, h, QString()), SISTEMA);
    ASSERT_EQ(VmxCreate(dir + "2013ABmc", 8, 0, 0, 0, "x8$ $"), OK);
    ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, h, QString()), OK);
    QString t, p;
    QByteArray r;
    EXPECT_EQ(VmxGet(h, 0, GET_SUCCESSIVO, "", t, p, r), FINE);
    chiudi_tutto();
  }
}

// An attach that fails keeps no connection: the next open, in another
// folder, makes its own there, with the folder's presence file, the
// station's entry and the connection file in that folder, and nothing of
// this station's stays in the folder of the failure. One case for each way
// the attach can fail after the connection was made (the database's
// presence byte held by another station past the wait; a new database that
// SQLite cannot make, the disk full), beside an open that goes through.
TEST(VitaArchivio, UnAttaccoNonRiuscitoNonLasciaLaConnessioneAdAltreCartelle) {
  using tarvo::ChiamataSistema;
  enum class Guasto { Nessuno, PresenzaTenuta, DiscoPieno };
  struct Caso {
    const char* nome;
    Guasto guasto;
    Status primo;
  };
  const Caso casi[] = {
      {"nulla che fallisce", Guasto::Nessuno, OK},
      {"presenza tenuta da un'altra stazione", Guasto::PresenzaTenuta, OCCUPATO},
      {"il nuovo database non si fa: disco pieno", Guasto::DiscoPieno, DISCO_PIENO},
  };
  auto del_programma = [](const QString& dir, const char* filtro) {
    return QDir(dir).entryList({filtro}, QDir::Files | QDir::Hidden);
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    tarvo::test::CartellaDati prima, seconda;
    const QString a = prima.percorso(), b = seconda.percorso();
    ASSERT_NO_FATAL_FAILURE(archivio_con_un_record(a));
    ASSERT_NO_FATAL_FAILURE(archivio_con_un_record(b));
    // The second folder as one this station has not yet been in.
    ASSERT_TRUE(QFile::remove(b + ".presenze-tarvo"));
    ASSERT_TRUE(del_programma(b, ".postazione-*").isEmpty());

    FileBlocchi altra;
    const int attesa = attesa_turno();
    const auto ripristina = qScopeGuard([&] {
      tarvo::simula_guasto_sistema(ChiamataSistema::Crea, 0);
      imposta_attesa_turno(attesa);
    });
    if (c.guasto == Guasto::PresenzaTenuta) {
      ASSERT_EQ(altra.apri(a + "2013AB.db.lck"), OK);
      ASSERT_EQ(altra.blocca(BYTE_PRESENZA), OK);
      imposta_attesa_turno(50);
    }
    Handle h = 0;
    if (c.guasto == Guasto::DiscoPieno) {
      // The new year's file is not made (its lock file is).
      tarvo::simula_guasto_sistema(ChiamataSistema::Crea, ENOSPC, "/2014AB.db", 1, 0);
      EXPECT_EQ(VmxCreate(a + "2014ABmc", 8, 0, 0, 0, "x8$ $"), c.primo);
      tarvo::simula_guasto_sistema(ChiamataSistema::Crea, 0);
      EXPECT_FALSE(QFile::exists(a + "2014AB.db"));
    } else {
      EXPECT_EQ(VmxOpen(a + "2013ABmc", 0, 3, h, QString()), c.primo);
    }
    if (c.primo == OK) {
      EXPECT_FALSE(del_programma(a, ".tarvo-*.conn").isEmpty());
      ASSERT_EQ(VmxClose(h), OK);
    }
    // Nothing of this station's stays in the first folder.
    EXPECT_TRUE(del_programma(a, ".tarvo-*.conn").isEmpty());
    EXPECT_TRUE(del_programma(a, ".postazione-*").isEmpty());

    Handle hb = 0;
    ASSERT_EQ(VmxOpen(b + "2013ABmc", 0, 3, hb, QString()), OK);
    EXPECT_TRUE(QFile::exists(b + ".presenze-tarvo"));
    EXPECT_EQ(del_programma(b, ".postazione-*").size(), 1);
    EXPECT_EQ(del_programma(b, ".tarvo-*.conn").size(), 1);
    EXPECT_TRUE(del_programma(a, ".tarvo-*.conn").isEmpty());
    QString t, p;
    QByteArray r;
    EXPECT_EQ(VmxGet(hb, 0, GET_UGUALE, "1", t, p, r), OK);
    chiudi_tutto();
    altra.chiudi();
  }
}

// A database's mark (byte 0 of its lock file) tells the other stations
// whether a hot journal can be there. A station whose lock file is there but
// does not open takes no write reservation, so it never writes a journal the
// others could skip: its writes are refused as a disk error while its reads
// go on. An open that failed once is tried again at the next write.
TEST(VitaArchivio, SenzaIlSegnoApertoUnaStazioneNonScrive) {
  using tarvo::ChiamataSistema;
  struct Caso {
    const char* nome;
    int volte;  // of the lock file's opens that fail (0: every one)
    Status scrittura;
  };
  const Caso casi[] = {
      {"l'apertura fallisce una volta", 1, OK},
      {"l'apertura fallisce sempre", 0, DISCO},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    tarvo::test::CartellaDati cartella;
    const QString dir = cartella.percorso();
    Handle h = 0;
    ASSERT_NO_FATAL_FAILURE(archivio_con_un_record(dir));
    // The second open of the lock file: the mark's (the first is the presence's).
    tarvo::simula_guasto_sistema(ChiamataSistema::Apri, EIO, "/2013AB.db.lck", 2, c.volte);
    ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, h, QString()), OK);
    QString t, p;
    QByteArray r;
    EXPECT_EQ(VmxGet(h, 0, GET_UGUALE, "1", t, p, r), OK);
    EXPECT_EQ(VmxPut(h, "2", rec("due", "2"), PUT_AGGIUNGI), c.scrittura);
    tarvo::simula_guasto_sistema(ChiamataSistema::Apri, 0);
    // With the lock file open again the write goes through, the mark
    // written and set back to clean.
    ASSERT_EQ(VmxPut(h, "3", rec("tre", "3"), PUT_AGGIUNGI), OK);
    chiudi_tutto();
    QFile lck(dir + "2013AB.db.lck");
    ASSERT_TRUE(lck.open(QIODevice::ReadOnly));
    EXPECT_EQ(lck.read(1), QByteArray("P"));
    ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, h, QString()), OK);
    EXPECT_EQ(VmxGet(h, 0, GET_UGUALE, "2", t, p, r), c.scrittura == OK ? OK : NON_TROVATO);
    EXPECT_EQ(VmxGet(h, 0, GET_UGUALE, "3", t, p, r), OK);
    chiudi_tutto();
  }
}

// A station holds the presence byte of every database it has open (byte
// 2^62 + 1 of its lock file, shared), so that no other station removes it,
// restores a backup over it or converts it meanwhile: each of them first
// takes that byte exclusively. A lock file that does not open (a disk
// error, too many files open, a permission refused in a folder the station
// may write in) refuses the open and tells why: the database is never
// attached without its presence, and nothing is written to it.
TEST(VitaArchivio, UnFileDeiBlocchiCheNonSiApreRifiutaLApertura) {
  using tarvo::ChiamataSistema;
  struct Caso {
    const char* nome;
    int errore;  // of the lock file's first open (0: none fails)
    Status apertura;
  };
  const Caso casi[] = {
      {"nulla che fallisce", 0, OK},
      {"errore del disco", EIO, DISCO},
      {"troppi file aperti", EMFILE, TROPPI_FILE},
      {"permesso negato in una cartella scrivibile", EACCES, DISCO},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    tarvo::test::CartellaDati cartella;
    const QString dir = cartella.percorso();
    Handle h = 0;
    ASSERT_NO_FATAL_FAILURE(archivio_con_un_record(dir));
    // A copy of the year, as a restore would put it in place.
    ASSERT_TRUE(QDir().mkpath(dir + "nuovi"));
    ASSERT_TRUE(QDir().mkpath(dir + "lavoro"));
    ASSERT_TRUE(QFile::copy(dir + "2013AB.db", dir + "nuovi/2013AB.db"));
    if (c.errore) tarvo::simula_guasto_sistema(ChiamataSistema::Apri, c.errore, "/2013AB.db.lck", 1, 1);
    h = 0;
    const Status aperto = VmxOpen(dir + "2013ABmc", 0, 3, h, QString());
    tarvo::simula_guasto_sistema(ChiamataSistema::Apri, 0);
    EXPECT_EQ(aperto, c.apertura);
    const Status scritto = VmxPut(h, "2", rec("due", "2"), PUT_AGGIUNGI);
    // Another station's removal or restore of the year.
    const Status ripristino = sostituisci_insieme({{dir + "nuovi/2013AB.db", dir + "2013AB.db"}}, dir, dir + "lavoro");
    if (c.apertura == OK) {
      EXPECT_EQ(scritto, OK);
      EXPECT_EQ(ripristino, IN_USO);
    } else {
      EXPECT_EQ(scritto, HANDLE_ERRATO);
      EXPECT_EQ(ripristino, OK);  // no station has the year open
    }
    chiudi_tutto();
    // What the first station was told written is there.
    ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, h, QString()), OK);
    QString t, p;
    QByteArray r;
    EXPECT_EQ(VmxGet(h, 0, GET_UGUALE, "1", t, p, r), OK);
    EXPECT_EQ(VmxGet(h, 0, GET_UGUALE, "2", t, p, r), c.apertura == OK ? OK : NON_TROVATO);
    chiudi_tutto();
  }
}

// Only in a folder the station may not write in (mounted read only) does a
// database open without its lock file: it is read, and every write to it is
// refused. (Its connection is beside a database of a folder it may write
// in.) Only where the test may mount (root).
TEST(VitaArchivio, InUnaCartellaDiSolaLetturaSiLeggeENonSiScrive) {
  tarvo::test::CartellaDati cartella, altra;
  const QString dir = cartella.percorso();
  Handle h = 0, comune = 0;
  ASSERT_NO_FATAL_FAILURE(archivio_con_un_record(dir));
  ASSERT_EQ(VmxCreate(altra.percorso() + "ABax", 8, 0, 0, 0, "x8$ $"), OK);
  tarvo::test::CartellaDati vie;
  const QString sola_lettura = vie.percorso() + "sola-lettura";
  ASSERT_TRUE(QDir().mkpath(sola_lettura));
  if (::geteuid() != 0 || QProcess::execute("mount", {"--bind", QDir::cleanPath(dir), sola_lettura}) != 0)
    GTEST_SKIP() << "no mount here (needs root)";
  const auto smonta = qScopeGuard([&] {
    chiudi_tutto();
    QProcess::execute("umount", {sola_lettura});
  });
  ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,ro,bind", sola_lettura}), 0);
  ASSERT_EQ(VmxOpen(altra.percorso() + "ABax", 0, 3, comune, QString()), OK);
  ASSERT_EQ(VmxOpen(sola_lettura + "/2013ABmc", 0, 3, h, QString()), OK);
  QString t, p;
  QByteArray r;
  EXPECT_EQ(VmxGet(h, 0, GET_UGUALE, "1", t, p, r), OK);
  EXPECT_EQ(VmxPut(h, "2", rec("due", "2"), PUT_AGGIUNGI), SOLA_LETTURA);
  EXPECT_EQ(VmxPut(comune, "2", rec("due", "2"), PUT_AGGIUNGI), OK);
}

// Whether a database has a hot journal to play back is asked of the file
// layer: a check of the journal that cannot tell (a disk that does not
// read, a permission refused) fails the read as a disk error, never taken
// for "no journal" (a journal left by a station that died would be skipped).
TEST(VitaArchivio, UnGiornaleCheNonSiPuoControllareNonEUnGiornaleAssente) {
  using tarvo::ChiamataSistema;
  for (int codice : {0, EIO, EACCES}) {
    SCOPED_TRACE(codice);
    tarvo::test::CartellaDati cartella;
    const QString dir = cartella.percorso();
    Handle h = 0;
    ASSERT_NO_FATAL_FAILURE(archivio_con_un_record(dir));
    if (codice) tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, codice, "/2013AB.db-journal", 1, 0);
    QString t, p;
    QByteArray r;
    Status letto = VmxOpen(dir + "2013ABmc", 0, 3, h, QString());
    if (letto == OK) letto = VmxGet(h, 0, GET_UGUALE, "1", t, p, r);
    tarvo::simula_guasto_sistema(ChiamataSistema::Controlla, 0);
    EXPECT_EQ(letto, codice ? DISCO : OK);
    chiudi_tutto();
    ASSERT_EQ(VmxOpen(dir + "2013ABmc", 0, 3, h, QString()), OK);
    EXPECT_EQ(VmxGet(h, 0, GET_UGUALE, "1", t, p, r), OK);
    chiudi_tutto();
  }
}

TEST(VitaArchivio, OgniScopoHaIlSuoFile) {
  tarvo::test::CartellaDati cartella;
  const QString dir = cartella.percorso();
  for (const char* n : {"2013ABmc", "ABax", "dx", "2014ABmc"}) ASSERT_EQ(VmxCreate(dir + n, 10, 0, 0, 0, "$"), OK) << n;
  chiudi_tutto();
  QStringList file = QDir(dir).entryList({"*.db"}, QDir::Files);
  file.sort();
  EXPECT_EQ(file, QStringList({"2013AB.db", "2014AB.db", "AB.db", "comune.db"}));
  // The connection's own file goes with it.
  EXPECT_TRUE(QDir(dir).entryList({".tarvo-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST(VitaArchivio, TroppiDatabaseInUso) {
  tarvo::test::CartellaDati cartella;
  // Each company is a database of its own; open handles keep theirs attached.
  std::vector<Handle> aperti;
  Status st = OK;
  QString base;
  for (int i = 0; i < 200 && st == OK; ++i) {
    base = cartella.percorso() + QString("%1%2ax").arg(QChar('A' + i / 26)).arg(QChar('A' + i % 26));
    st = VmxCreate(base, 5, 0, 0, 0, "$");
    Handle h = 0;
    if (st == OK) st = VmxOpen(base, 0, 3, h, QString());
    if (st == OK) aperti.push_back(h);
  }
  EXPECT_EQ(st, TROPPI_FILE);
  ASSERT_GT(aperti.size(), 2u);
  // Closing one makes room again.
  ASSERT_EQ(VmxClose(aperti.back()), OK);
  Handle h = 0;
  ASSERT_EQ(VmxCreate(base, 5, 0, 0, 0, "$"), OK);
  EXPECT_EQ(VmxOpen(base, 0, 3, h, QString()), OK);
  chiudi_tutto();
}

}  // namespace
