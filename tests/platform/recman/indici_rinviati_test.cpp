// Secondary-key indexes set aside inside a registration (rinvia_indici): the
// same writes leave the same records and key orders as row by row, and a
// failure while writing or while building the indexes again leaves the
// archive and its indexes as they were.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QStringList>
#include <functional>
#include <vector>

#include "platform/recman/indici.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"
#include "support/scripted.h"

using namespace vmx;

namespace {

// Keys 1, 2 and 4; a primary key of 10.
const QString CAMPI_RINVIATI = QStringLiteral("x10$ x20$ # x8$");

QByteArray riga(const QString& a, const QString& b, double n, const QString& c) {
  RecordWriter w;
  w.testo(a);
  w.testo(b);
  w.reale(n);
  w.testo(c);
  return w.dati();
}

// Names with accents, letter case and blanks that differ, empty values.
const QStringList NOMI_RINVIATI = {"erba", "Èrba", "ERBA", "abete", "Zeta", "", "rossi ", "Rossi", "àncora", "ancora"};

// The writes of one registration: adds, replaces that move keys, rewrites,
// deletes, a refused duplicate.
Status scritture(Handle h) {
  for (int i = 0; i < 300; ++i) {
    const QString k = QString("n%1").arg(i * 7 % 300, 4, 10, QChar('0'));
    const Status st = VmxPut(h, k, riga(NOMI_RINVIATI[i % NOMI_RINVIATI.size()], NOMI_RINVIATI[(i * 3) % NOMI_RINVIATI.size()] + QString::number(i % 4), i,
                                        NOMI_RINVIATI[(i * 5) % NOMI_RINVIATI.size()]),
                             PUT_AGGIUNGI);
    if (st != OK) return st;
  }
  if (VmxPut(h, "n0007", riga("x", "y", 0, "z"), PUT_AGGIUNGI) != DOPPIO) return SISTEMA;
  for (int i = 0; i < 40; ++i)
    if (Status st = VmxPut(h, QString("v%1").arg(i, 3, 10, QChar('0')), riga("mosso", NOMI_RINVIATI[i % NOMI_RINVIATI.size()], -i, ""),
                           PUT_SOSTITUISCI);
        st != OK)
      return st;
  for (int i = 0; i < 300; i += 11)
    if (Status st = VmxPut(h, QString("n%1").arg(i, 4, 10, QChar('0')), riga("riscritto", "", i, "Ω"), PUT_RISCRIVI);
        st != OK)
      return st;
  for (int i = 0; i < 300; i += 13)
    if (Status st = VmxDelete(h, QString("n%1").arg(i, 4, 10, QChar('0'))); st != OK) return st;
  return OK;
}

// The rows the archive held before the registration.
void prima(Handle h) {
  Registrazione r{h};
  ASSERT_EQ(r.stato(), OK);
  for (int i = 0; i < 40; ++i)
    ASSERT_EQ(VmxPut(h, QString("v%1").arg(i, 3, 10, QChar('0')), riga(NOMI_RINVIATI[i % NOMI_RINVIATI.size()], "prima", i, "p"),
                     PUT_AGGIUNGI),
              OK);
  ASSERT_EQ(r.commit(), OK);
}

// Every key walked forward and back: key found, primary key, record.
QStringList camminate(Handle h) {
  QStringList out;
  for (int chiave : {0, 1, 2, 4})
    for (int modo : {GET_SUCCESSIVO, GET_PRECEDENTE}) {
      out << QString("chiave %1 modo %2").arg(chiave).arg(modo);
      VmxBOF(h, chiave);
      QString t, p;
      QByteArray r;
      if (modo == GET_PRECEDENTE)
        while (VmxGet(h, chiave, GET_SUCCESSIVO, QString(), t, p, r) == OK) {
        }
      Status st;
      while ((st = VmxGet(h, chiave, modo, QString(), t, p, r)) == OK) out << t + "|" + p + "|" + r.toHex();
      out << QString("fine %1").arg(st);
    }
  return out;
}

// The schema of a database file (its tables' and indexes' texts) and SQLite's
// integrity check, on a connection of its own: every handle closed first.
QStringList schema(const QString& file) {
  QStringList out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return {"non aperto"};
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    QStringList r;
    for (int i = 0; i < 4; ++i) r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    out << r.join('|');
  }
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

class IndiciRinviati : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = cartella.percorso();
    // The same archive in two companies' files: one written row by row, the
    // other with its indexes set aside.
    for (const QString& b : {dir + "2013ABpr", dir + "2013CDpr"}) ASSERT_EQ(VmxCreate(b, 10, 0, 0, 0, CAMPI_RINVIATI), OK);
    apri();
    prima(riga_per_riga);
    prima(rinviato);
  }
  void TearDown() override {
    nessun_guasto();
    chiudi_tutto();
  }
  void apri() {
    ASSERT_EQ(VmxOpen(dir + "2013ABpr", 0, 3, riga_per_riga, QString()), OK);
    ASSERT_EQ(VmxOpen(dir + "2013CDpr", 0, 3, rinviato, QString()), OK);
  }
  // Closes everything and gives the two files' schemas and checks.
  std::pair<QStringList, QStringList> schemi() {
    chiudi_tutto();
    auto s = std::make_pair(schema(dir + "2013AB.db"), schema(dir + "2013CD.db"));
    apri();
    return s;
  }
  void uguali_e_integri() {
    const auto [a, b] = schemi();  // before any read could build an index
    EXPECT_EQ(camminate(rinviato), camminate(riga_per_riga));
    EXPECT_EQ(b, a);
    EXPECT_TRUE(a.contains("index|pr_c1|pr|CREATE INDEX \"pr_c1\" ON \"pr\" (c1, k) WHERE c1 <> ''")) << a.join('\n').toStdString();
    EXPECT_EQ(b.last(), "ok");
    QString problema;
    EXPECT_EQ(verifica_archivio(dir + "2013CDpr", &problema), OK) << problema.toStdString();
  }
  // The reference: the writes made row by row.
  void riferimento() {
    Registrazione r{riga_per_riga};
    ASSERT_EQ(r.stato(), OK);
    ASSERT_EQ(scritture(riga_per_riga), OK);
    ASSERT_EQ(r.commit(), OK);
  }
  tarvo::test::CartellaDati cartella;
  QString dir;
  Handle riga_per_riga = 0, rinviato = 0;
};

TEST_F(IndiciRinviati, LeStesseScrittureDannoGliStessiRecordEOrdini) {
  const QStringList vuoto = camminate(rinviato);  // statements prepared before the indexes go
  riferimento();
  {
    Registrazione r{rinviato};
    ASSERT_EQ(r.stato(), OK);
    ASSERT_EQ(rinvia_indici(rinviato), OK);
    ASSERT_EQ(rinvia_indici(rinviato), OK);  // again: nothing more
    ASSERT_EQ(scritture(rinviato), OK);
    // Reads by the primary key do not bring the indexes back.
    QString t, p;
    QByteArray rec;
    EXPECT_EQ(VmxGet(rinviato, 0, GET_UGUALE, "n0007", t, p, rec), OK);
    ASSERT_EQ(r.commit(), OK);
  }
  uguali_e_integri();
  EXPECT_NE(camminate(rinviato), vuoto);
}

// A read through a secondary key inside the registration builds the indexes
// again first and finds what a row-by-row registration finds; the writes
// after it go through them.
TEST_F(IndiciRinviati, UnaLetturaPerChiaveSecondariaLiRicostruisce) {
  Handle altro = 0;
  ASSERT_EQ(VmxOpen(dir + "2013CDpr", 0, 3, altro, QString()), OK);
  riferimento();
  {
    Registrazione r{rinviato};
    ASSERT_EQ(r.stato(), OK);
    ASSERT_EQ(rinvia_indici(rinviato), OK);
    ASSERT_EQ(VmxPut(rinviato, "n0001", riga("Èrba", "b", 1, "c"), PUT_AGGIUNGI), OK);
    QString t, p;
    QByteArray rec;
    ASSERT_EQ(VmxGet(altro, 1, GET_UGUALE, "èRBA", t, p, rec), OK);  // another handle of the archive
    EXPECT_EQ(p, "n0001");
    ASSERT_EQ(VmxDelete(rinviato, "n0001"), OK);
    ASSERT_EQ(scritture(rinviato), OK);
    ASSERT_EQ(r.commit(), OK);
  }
  uguali_e_integri();
}

// A failure anywhere leaves the archive, its records and its indexes exactly
// as before: while writing, at the set-aside itself, while building the
// indexes again (before the first, after some), at the commit after them.
TEST_F(IndiciRinviati, UnGuastoLasciaArchivioEIndiciComePrima) {
  const QStringList camminate_prima = camminate(rinviato);
  const auto schemi_prima = schemi();
  struct Caso {
    const char* operazione;
    int dopo;
  };
  for (const Caso& c : {Caso{"VmxPut", 150}, Caso{"VmxDelete", 5}, Caso{"rinvia_indici", 0}, Caso{"ricrea_indici", 0},
                        Caso{"ricrea_indici", 2}, Caso{"commit", 0}}) {
    SCOPED_TRACE(c.operazione + QString(" dopo %1").arg(c.dopo).toStdString());
    {
      Registrazione r{rinviato};
      ASSERT_EQ(r.stato(), OK);
      guasto_simulato(c.operazione, QString(), DISCO, c.dopo);
      Status st = rinvia_indici(rinviato);
      if (st == OK) st = scritture(rinviato);
      if (st == OK) st = r.commit();
      EXPECT_EQ(st, DISCO);
    }
    nessun_guasto();
    EXPECT_EQ(camminate(rinviato), camminate_prima);
    EXPECT_EQ(schemi(), schemi_prima);
  }
  EXPECT_EQ(schemi_prima.second.last(), "ok");
}

// A commit that failed while building the indexes never lets the
// registration through without them: a second commit builds what is missing.
TEST_F(IndiciRinviati, UnaSecondaConfermaCostruisceQuelliMancanti) {
  riferimento();
  {
    Registrazione r{rinviato};
    ASSERT_EQ(r.stato(), OK);
    ASSERT_EQ(rinvia_indici(rinviato), OK);
    ASSERT_EQ(scritture(rinviato), OK);
    guasto_simulato("ricrea_indici", "pr", DISCO, 1);
    ASSERT_EQ(r.commit(), DISCO);
    ASSERT_EQ(r.commit(), OK);
  }
  uguali_e_integri();
}

// Set aside by an outer registration, they outlive the rollback of an inner
// one and are built at the outer commit; set aside by an inner one, its
// rollback brings them back and its commit builds them.
TEST_F(IndiciRinviati, RegistrazioniAnnidate) {
  {
    Registrazione r{riga_per_riga};
    ASSERT_EQ(r.stato(), OK);
    ASSERT_EQ(VmxPut(riga_per_riga, "fuori", riga("a", "b", 1, "c"), PUT_AGGIUNGI), OK);
    ASSERT_EQ(scritture(riga_per_riga), OK);
    ASSERT_EQ(r.commit(), OK);
  }
  {
    Registrazione r{rinviato};
    ASSERT_EQ(r.stato(), OK);
    ASSERT_EQ(rinvia_indici(rinviato), OK);
    {
      Registrazione dentro{rinviato};
      ASSERT_EQ(dentro.stato(), OK);
      ASSERT_EQ(VmxPut(rinviato, "annullato", riga("x", "y", 2, "z"), PUT_AGGIUNGI), OK);
    }
    ASSERT_EQ(VmxPut(rinviato, "fuori", riga("a", "b", 1, "c"), PUT_AGGIUNGI), OK);
    {
      Registrazione dentro{rinviato};
      ASSERT_EQ(dentro.stato(), OK);
      ASSERT_EQ(scritture(rinviato), OK);
      ASSERT_EQ(dentro.commit(), OK);
    }
    ASSERT_EQ(r.commit(), OK);
  }
  uguali_e_integri();
  ASSERT_EQ(VmxPut(riga_per_riga, "dentro", riga("x", "y", 2, "z"), PUT_AGGIUNGI), OK);
  {
    Registrazione r{rinviato};
    ASSERT_EQ(r.stato(), OK);
    {
      Registrazione dentro{rinviato};
      ASSERT_EQ(dentro.stato(), OK);
      ASSERT_EQ(rinvia_indici(rinviato), OK);
      ASSERT_EQ(VmxPut(rinviato, "annullato", riga("x", "y", 2, "z"), PUT_AGGIUNGI), OK);
    }
    {
      Registrazione dentro{rinviato};
      ASSERT_EQ(dentro.stato(), OK);
      ASSERT_EQ(rinvia_indici(rinviato), OK);
      ASSERT_EQ(VmxPut(rinviato, "dentro", riga("x", "y", 2, "z"), PUT_AGGIUNGI), OK);
      ASSERT_EQ(dentro.commit(), OK);
    }
    ASSERT_EQ(r.commit(), OK);
  }
  uguali_e_integri();
}

TEST_F(IndiciRinviati, SoloDentroUnaRegistrazioneCheNominaIlFile) {
  EXPECT_EQ(rinvia_indici(rinviato), SISTEMA);
  EXPECT_EQ(rinvia_indici(0), HANDLE_ERRATO);
  {
    Registrazione r{riga_per_riga};
    ASSERT_EQ(r.stato(), OK);
    EXPECT_EQ(rinvia_indici(rinviato), NON_NOMINATO);
  }
  int64_t n = -1;
  EXPECT_EQ(conta_record(rinviato, 1000, n), OK);
  EXPECT_EQ(n, 40);
  EXPECT_EQ(conta_record(rinviato, 7, n), OK);
  EXPECT_EQ(n, 7);
  const auto [a, b] = schemi();
  EXPECT_EQ(b, a);
}

}  // namespace
