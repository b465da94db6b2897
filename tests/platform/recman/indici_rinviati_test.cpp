// Secondary-key indexes set aside inside a registration (rinvia_indici): the
// same writes leave the same records and key orders as row by row, and a
// failure while writing or while building the indexes again leaves the
// archive and its indexes as they were.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/recman/indici.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"
#include "support/righe_sqlite.h"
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

// The raw copy into an empty archive (trasferisci_record) and the rewrite of
// every record in place (riscrivi_tutti): together they leave the rows and
// key orders that the same records added one by one leave, SQLite's transfer
// is what runs, archives that do not match are refused, and a failure leaves
// the target as it was.

// The change the rewrite makes: the number to 0 (the record shrinks or stays
// as it is), and for the rows named "Zeta" a new value of key 4, so those
// rows change key.
bool azzera(const QByteArray& letto, QByteArray& nuovo) {
  RecordReader r(letto);
  const QString a = r.testo(), b = r.testo();
  r.reale();
  const QString c = r.testo();
  if (!r.valido()) return false;
  nuovo = riga(a, b, 0, a == "Zeta" ? QStringLiteral("Nuovo") : c);
  return true;
}

class Trasferimento : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = cartella.percorso();
    for (const QString& b : {dir + "2013ABpr", dir + "2013CDpr", dir + "2013EFpr"})
      ASSERT_EQ(VmxCreate(b, 10, 0, 0, 0, CAMPI_RINVIATI), OK);
    apri();
    Registrazione r{sorgente};
    ASSERT_EQ(r.stato(), OK);
    for (int i = 0; i < 300; ++i)
      ASSERT_EQ(VmxPut(sorgente, QString("n%1").arg(i * 7 % 300, 4, 10, QChar('0')),
                       riga(NOMI_RINVIATI[i % NOMI_RINVIATI.size()],
                                         NOMI_RINVIATI[(i * 3) % NOMI_RINVIATI.size()] + QString::number(i % 4),
                                         i % 3 ? i : 0, NOMI_RINVIATI[(i * 5) % NOMI_RINVIATI.size()]),
                       PUT_AGGIUNGI),
                OK);
    ASSERT_EQ(r.commit(), OK);
  }
  void TearDown() override {
    nessun_guasto();
    chiudi_tutto();
  }
  void apri() {
    ASSERT_EQ(VmxOpen(dir + "2013ABpr", 0, 3, sorgente, QString()), OK);
    ASSERT_EQ(VmxOpen(dir + "2013CDpr", 0, 3, trasferito, QString()), OK);
    ASSERT_EQ(VmxOpen(dir + "2013EFpr", 0, 3, aggiunto, QString()), OK);
  }
  // The transfer and the rewrite in one registration.
  Status trasferisci(bool& fatto) {
    Registrazione r{trasferito};
    Status st = r.stato();
    if (st == OK) st = trasferisci_record(sorgente, trasferito, fatto);
    if (st == OK) st = riscrivi_tutti(trasferito, azzera);
    return st == OK ? r.commit() : st;
  }
  // The table's rows as stored, and SQLite's check, of one file.
  QStringList righe(const QString& file) {
    return tarvo::test::righe_sqlite(file, "SELECT * FROM pr ORDER BY k") + tarvo::test::righe_sqlite(file, "PRAGMA integrity_check");
  }
  tarvo::test::CartellaDati cartella;
  QString dir;
  Handle sorgente = 0, trasferito = 0, aggiunto = 0;
};

TEST_F(Trasferimento, LasciaLeRigheEGliOrdiniDelleAggiunteUnaAUna) {
  {
    Registrazione r{aggiunto};
    ASSERT_EQ(r.stato(), OK);
    VmxBOF(sorgente, 0);
    QString t, p;
    QByteArray letto, nuovo;
    while (VmxGet(sorgente, 0, GET_SUCCESSIVO, QString(), t, p, letto) == OK) {
      ASSERT_TRUE(azzera(letto, nuovo));
      ASSERT_EQ(VmxPut(aggiunto, p, nuovo, PUT_AGGIUNGI), OK);
    }
    ASSERT_EQ(r.commit(), OK);
  }
  bool fatto = false;
  ASSERT_EQ(trasferisci(fatto), OK);
  EXPECT_TRUE(fatto);
  const QStringList percorsi_trasferiti = camminate(trasferito);
  EXPECT_EQ(percorsi_trasferiti, camminate(aggiunto));
  EXPECT_TRUE(percorsi_trasferiti.contains("chiave 0 modo 2"));
  EXPECT_GT(percorsi_trasferiti.filter(QRegularExpression("^Nuovo\\|")).size(), 30);  // the rows that changed key
  chiudi_tutto();
  const QStringList attese = righe(dir + "2013EF.db");
  EXPECT_EQ(attese.size(), 301);
  EXPECT_EQ(attese.last(), "6f6b");  // "ok"
  EXPECT_EQ(righe(dir + "2013CD.db"), attese);
  QString problema;
  EXPECT_EQ(verifica_archivio(dir + "2013CDpr", &problema), OK) << problema.toStdString();
}

// SQLite compiles the copy between two archives of the same form as its
// transfer: rows read and written whole (RowData), never made from columns.
TEST_F(Trasferimento, SQLiteLoFaComeTrasferimento) {
  chiudi_tutto();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir + "2013AB.db").toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, qPrintable(QString("ATTACH '%1' AS cd").arg(dir + "2013CD.db")), nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "EXPLAIN INSERT INTO cd.pr SELECT * FROM main.pr", -1, &st, nullptr), SQLITE_OK);
  QStringList codici;
  while (sqlite3_step(st) == SQLITE_ROW) codici << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_TRUE(codici.contains("RowData")) << codici.join(' ').toStdString();
}

TEST_F(Trasferimento, RifiutaCiòCheNonCombaciaSenzaScrivere) {
  bool fatto = true;
  EXPECT_EQ(trasferisci_record(sorgente, trasferito, fatto), SISTEMA);  // outside a registration
  {
    Registrazione r{trasferito};
    ASSERT_EQ(r.stato(), OK);
    EXPECT_EQ(trasferisci_record(trasferito, trasferito, fatto), OK);  // the same archive
    EXPECT_FALSE(fatto);
    ASSERT_EQ(imposta_filtro_primo_campo(sorgente, QStringLiteral("erba")), OK);
    EXPECT_EQ(trasferisci_record(sorgente, trasferito, fatto), OK);
    EXPECT_FALSE(fatto);
    ASSERT_EQ(imposta_filtro_primo_campo(sorgente, std::nullopt), OK);
    ASSERT_EQ(VmxPut(trasferito, "z", riga("a", "b", 1, "c"), PUT_AGGIUNGI), OK);  // not empty
    EXPECT_EQ(trasferisci_record(sorgente, trasferito, fatto), OK);
    EXPECT_FALSE(fatto);
  }
  // Another field list, another key length.
  for (const auto& [lunghezza, campi] : {std::pair{10, QStringLiteral("x10$ x20$ # x8$ $")}, std::pair{12, CAMPI_RINVIATI}}) {
    chiudi_tutto();
    ASSERT_EQ(VmxKill(dir + "2013CDpr"), OK);
    ASSERT_EQ(VmxCreate(dir + "2013CDpr", lunghezza, 0, 0, 0, campi), OK);
    apri();
    Registrazione r{trasferito};
    ASSERT_EQ(r.stato(), OK);
    EXPECT_EQ(trasferisci_record(sorgente, trasferito, fatto), OK);
    EXPECT_FALSE(fatto);
  }
  int64_t n = -1;
  EXPECT_EQ(conta_record(trasferito, 10, n), OK);
  EXPECT_EQ(n, 0);
}

TEST_F(Trasferimento, UnGuastoLasciaLaDestinazioneComePrima) {
  chiudi_tutto();
  const QStringList prima = righe(dir + "2013CD.db");
  apri();
  struct Caso {
    const char* operazione;
    int dopo;
  };
  for (const Caso& c : {Caso{"trasferisci_record", 0}, Caso{"riscrivi_tutti", 0}, Caso{"VmxPut", 3}, Caso{"commit", 0}}) {
    SCOPED_TRACE(c.operazione);
    guasto_simulato(c.operazione, QString(), DISCO, c.dopo);
    bool fatto = false;
    EXPECT_EQ(trasferisci(fatto), DISCO);
    nessun_guasto();
    chiudi_tutto();
    EXPECT_EQ(righe(dir + "2013CD.db"), prima);
    apri();
  }
  // A record that the change refuses halfway through the rewrite.
  int visti = 0;
  {
    Registrazione r{trasferito};
    ASSERT_EQ(r.stato(), OK);
    bool fatto = false;
    ASSERT_EQ(trasferisci_record(sorgente, trasferito, fatto), OK);
    EXPECT_EQ(riscrivi_tutti(trasferito, [&](const QByteArray& letto, QByteArray& nuovo) {
                return ++visti < 150 && azzera(letto, nuovo);
              }),
              RECORD_ERRATO);
  }
  EXPECT_EQ(visti, 150);
  chiudi_tutto();
  EXPECT_EQ(righe(dir + "2013CD.db"), prima);
}

// The records a copy chooses, added past those the target holds
// (aggiungi_nuovi): the rows and key orders that the same records put one by
// one with PUT_AGGIUNGI leave, with the target's indexes in place or set
// aside; a failure, or a record the choice refuses, leaves the target as it
// was.
Scelta scegli_nuovi(const QByteArray& letto, QByteArray& nuovo) {
  RecordReader r(letto);
  if (r.testo() == QLatin1String("abete")) return Scelta::Salta;
  return azzera(letto, nuovo) ? Scelta::Aggiungi : Scelta::Errato;
}

TEST_F(Trasferimento, AggiungeIScelti) {
  for (const bool rinvia : {false, true}) {
    SCOPED_TRACE(rinvia);
    // Each target holds records of its own, under keys the source has too.
    for (const Handle h : {trasferito, aggiunto}) {
      Registrazione r{h};
      ASSERT_EQ(r.stato(), OK);
      for (int i = 0; i < 20; ++i)
        ASSERT_EQ(VmxPut(h, QString("n%1").arg(i * 13 % 300, 4, 10, QChar('0')), riga("Proprio", "x", i, "y"),
                         PUT_SOSTITUISCI),
                  OK);
      ASSERT_EQ(r.commit(), OK);
    }
    {
      Registrazione r{aggiunto};
      ASSERT_EQ(r.stato(), OK);
      VmxBOF(sorgente, 0);
      QString t, p;
      QByteArray letto, nuovo;
      while (VmxGet(sorgente, 0, GET_SUCCESSIVO, QString(), t, p, letto) == OK) {
        const Scelta scelta = scegli_nuovi(letto, nuovo);
        ASSERT_NE(scelta, Scelta::Errato);
        if (scelta == Scelta::Salta) continue;
        const Status st = VmxPut(aggiunto, p, nuovo, PUT_AGGIUNGI);
        ASSERT_TRUE(st == OK || st == DOPPIO) << st;
      }
      ASSERT_EQ(r.commit(), OK);
    }
    chiudi_tutto();
    const QStringList prima = righe(dir + "2013CD.db");
    apri();
    for (const char* guasto : {"aggiungi_nuovi", "VmxPut"}) {
      Registrazione r{trasferito};
      ASSERT_EQ(r.stato(), OK);
      if (rinvia) {
        ASSERT_EQ(rinvia_indici(trasferito), OK);
      }
      guasto_simulato(guasto, QString(), DISCO);
      bool fatto = false;
      EXPECT_EQ(aggiungi_nuovi(sorgente, trasferito, scegli_nuovi, fatto), DISCO) << guasto;
      nessun_guasto();
    }
    {
      int visti = 0;
      Registrazione r{trasferito};
      ASSERT_EQ(r.stato(), OK);
      bool fatto = false;
      EXPECT_EQ(aggiungi_nuovi(sorgente, trasferito,
                               [&](const QByteArray& letto, QByteArray& nuovo) {
                                 return ++visti < 150 ? scegli_nuovi(letto, nuovo) : Scelta::Errato;
                               },
                               fatto),
                RECORD_ERRATO);
      EXPECT_EQ(visti, 150);
    }
    chiudi_tutto();
    EXPECT_EQ(righe(dir + "2013CD.db"), prima);
    apri();
    {
      Registrazione r{trasferito};
      ASSERT_EQ(r.stato(), OK);
      if (rinvia) {
        ASSERT_EQ(rinvia_indici(trasferito), OK);
      }
      bool fatto = false;
      ASSERT_EQ(aggiungi_nuovi(sorgente, trasferito, scegli_nuovi, fatto), OK);
      EXPECT_TRUE(fatto);
      ASSERT_EQ(r.commit(), OK);
    }
    const QStringList percorsi = camminate(trasferito);
    EXPECT_EQ(percorsi, camminate(aggiunto));
    EXPECT_GT(percorsi.filter(QRegularExpression("^Nuovo\\|")).size(), 20);  // the rows that changed key
    EXPECT_GT(percorsi.filter(QRegularExpression("^Proprio\\|")).size(), 20);  // the target's own
    chiudi_tutto();
    const QStringList attese = righe(dir + "2013EF.db");
    EXPECT_EQ(attese.last(), "6f6b");  // "ok"
    EXPECT_EQ(righe(dir + "2013CD.db"), attese);
    // Both targets made anew for the next round.
    for (const QString& b : {dir + "2013CDpr", dir + "2013EFpr"}) {
      ASSERT_EQ(VmxKill(b), OK);
      ASSERT_EQ(VmxCreate(b, 10, 0, 0, 0, CAMPI_RINVIATI), OK);
    }
    apri();
  }
}

// Archives that do not match, the same archive, a restricted source: left
// to the caller, nothing written.
TEST_F(Trasferimento, AggiungereRifiutaCiòCheNonCombacia) {
  bool fatto = true;
  EXPECT_EQ(aggiungi_nuovi(sorgente, trasferito, scegli_nuovi, fatto), SISTEMA);  // outside a registration
  {
    Registrazione r{trasferito};
    ASSERT_EQ(r.stato(), OK);
    EXPECT_EQ(aggiungi_nuovi(trasferito, trasferito, scegli_nuovi, fatto), OK);
    EXPECT_FALSE(fatto);
    ASSERT_EQ(imposta_filtro_primo_campo(sorgente, QStringLiteral("erba")), OK);
    EXPECT_EQ(aggiungi_nuovi(sorgente, trasferito, scegli_nuovi, fatto), OK);
    EXPECT_FALSE(fatto);
    ASSERT_EQ(imposta_filtro_primo_campo(sorgente, std::nullopt), OK);
  }
  chiudi_tutto();
  ASSERT_EQ(VmxKill(dir + "2013CDpr"), OK);
  ASSERT_EQ(VmxCreate(dir + "2013CDpr", 10, 0, 0, 0, QStringLiteral("x10$ x20$ # x8$ $")), OK);
  apri();
  Registrazione r{trasferito};
  ASSERT_EQ(r.stato(), OK);
  EXPECT_EQ(aggiungi_nuovi(sorgente, trasferito, scegli_nuovi, fatto), OK);
  EXPECT_FALSE(fatto);
  int64_t n = -1;
  EXPECT_EQ(conta_record(trasferito, 10, n), OK);
  EXPECT_EQ(n, 0);
}

}  // namespace
