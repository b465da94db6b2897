#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "platform/recman/postazioni.h"
#include "platform/recman/vmx.h"
#include "support/disco_pieno.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

using test::CartellaDati;
using test::MessaggiScriptati;
using test::OrologioFisso;

const QString titolo_generale = QStringLiteral("Errore durante operazione sugli archivi");

QByteArray leggi(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

class Segnalazioni : public ::testing::Test {
 protected:
  void SetUp() override {
    anno_lavoro = QStringLiteral("2013");
    cod_azienda = QStringLiteral("AB");
    data_oggi = QStringLiteral("05/03/2013");
  }
  QString log() const { return dir.percorso() + QStringLiteral("2013AB--.isx"); }

  CartellaDati dir;
  MessaggiScriptati msg;
  OrologioFisso ora{QDateTime(QDate(2013, 3, 5), QTime(9, 7, 3))};
};

TEST_F(Segnalazioni, StatoZeroNonFaNulla) {
  stato_archivio = 0;
  riga_log = QStringLiteral("precedente");
  segnala_errore_archivio(2, 5, 25);
  EXPECT_EQ(msg.beeps, 0);
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_FALSE(QFile::exists(log()));
  EXPECT_EQ(riga_log, QStringLiteral("precedente"));
}

// Per status: the box of its own (text, title) if any, whether the general
// box follows; every nonzero status beeps once and logs once.
TEST_F(Segnalazioni, BoxPerStato) {
  struct Caso {
    int16_t stato;
    const char* box_proprio;  // nullptr: none
    const char* titolo_proprio;
    bool generale;
  };
  const Caso casi[] = {
      {12, "OUT OF MEMORY", "", true},       {11, "DISCO PIENO", "Errore", true},
      {13, "ERRORE DOS", "Errore", true},    {14, "ERRORE DISCO", "Errore", true},
      {18, "TROPPI FILE APERTI", "Errore", true}, {4, nullptr, nullptr, false},
      {1, nullptr, nullptr, true},           {2, nullptr, nullptr, true},
      {103, nullptr, nullptr, true},         {-1, nullptr, nullptr, true},
      // our own statuses: each number names one status only
      {vmx::NOME_ERRATO, "NOME ARCHIVIO ERRATO", "Errore", true},
      {vmx::IMPORTO_ERRATO, "IMPORTO NON VALIDO O FUORI DAI LIMITI", "Errore", true},
      {vmx::NON_NOMINATO, nullptr, nullptr, true},
  };
  int voci = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.stato);
    msg.mostrati.clear();
    msg.beeps = 0;
    stato_archivio = c.stato;
    segnala_errore_archivio(5, 8, 77);
    ++voci;
    EXPECT_EQ(msg.beeps, 1);
    size_t i = 0;
    if (c.box_proprio) {
      ASSERT_GT(msg.mostrati.size(), i);
      EXPECT_EQ(msg.mostrati[i].testo, QString::fromLatin1(c.box_proprio));
      EXPECT_EQ(msg.mostrati[i].stile, 16);
      EXPECT_EQ(msg.mostrati[i].titolo, QString::fromLatin1(c.titolo_proprio));
      ++i;
    }
    if (c.generale) {
      ASSERT_GT(msg.mostrati.size(), i);
      EXPECT_EQ(msg.mostrati[i].stile, 48);
      EXPECT_EQ(msg.mostrati[i].titolo, titolo_generale);
      EXPECT_TRUE(msg.mostrati[i].testo.startsWith(QStringLiteral("Errore: ")));
      ++i;
    }
    EXPECT_EQ(msg.mostrati.size(), i);
    EXPECT_EQ(leggi(log()).count("---------------\r\n"), 2 * voci);
  }
}

// The record manager's last failure, when it has the status told, adds its
// file (a line of the general box and of the log) and its cause: in place
// of "ERRORE DOS" or "ERRORE DISCO" when the cause is not the disk's (a
// right refused, a folder or a disk only read, a file moved, no room),
// after the general box's lines when it is (a disk error, a damaged file),
// and in the read-only box as its remedy. A last failure of another status
// belongs to another call: nothing of it is told.
TEST_F(Segnalazioni, IlFileEIlMotivoDellUltimoGuasto) {
  const QString file = dir.percorso() + QStringLiteral("2014AB.db");
  const QString nativo = QDir::toNativeSeparators(file);
  const QString cartella = QDir::toNativeSeparators(QDir(dir.percorso()).absolutePath());
  struct Caso {
    const char* nome;
    int16_t stato;
    vmx::Dettaglio dettaglio;
    QString primo;     // the first box
    QString generale;  // a line of the general box besides Errore...Posizione (empty: none)
  };
  const Caso casi[] = {
      {"rights of the file (mode 0000)", vmx::DISCO, {vmx::DISCO, file, vmx::Causa::DirittiFile},
       QStringLiteral("I diritti del file ") + nativo, QStringLiteral("File: ") + nativo},
      {"a folder only read, at the open", vmx::DISCO, {vmx::DISCO, file, vmx::Causa::CartellaSolaLettura},
       QStringLiteral("Questa postazione non può scrivere nella cartella ") + cartella, QStringLiteral("File: ") + nativo},
      {"a disk error", vmx::DISCO, {vmx::DISCO, file, vmx::Causa::ErroreDisco}, QStringLiteral("ERRORE DISCO"),
       QStringLiteral("Il disco non ha letto o scritto il file ") + nativo},
      {"a lock file's error, cause unknown", vmx::DISCO, {vmx::DISCO, file, vmx::Causa::Ignota},
       QStringLiteral("ERRORE DISCO"), QStringLiteral("File: ") + nativo},
      {"no room", vmx::DISCO_PIENO, {vmx::DISCO_PIENO, file, vmx::Causa::DiscoPieno}, QStringLiteral("DISCO PIENO"),
       QStringLiteral("Lo spazio libero sul disco del file ") + nativo},
      {"a file moved before a write", vmx::SOLA_LETTURA, {vmx::SOLA_LETTURA, file, vmx::Causa::FileSpostato},
       QStringLiteral("Il file ") + nativo + QStringLiteral(" è stato spostato o sostituito"),
       QStringLiteral("File: ") + nativo},
      {"a folder only read, at a commit", vmx::SOLA_LETTURA,
       {vmx::SOLA_LETTURA, file, vmx::Causa::CartellaSolaLettura},
       QStringLiteral("Da questa postazione l'archivio del file ") + nativo, cartella},
      {"the rights of the file, at a write", vmx::SOLA_LETTURA, {vmx::SOLA_LETTURA, file, vmx::Causa::DirittiFile},
       QStringLiteral("Da questa postazione l'archivio del file ") + nativo, QStringLiteral("File: ") + nativo},
      {"a failure of another call", vmx::DISCO, {vmx::SOLA_LETTURA, file, vmx::Causa::DirittiFile},
       QStringLiteral("ERRORE DISCO"), QString()},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    vmx::imposta_dettaglio(c.dettaglio);
    stato_archivio = c.stato;
    segnala_errore_archivio(4, 1, 77);
    ASSERT_EQ(msg.mostrati.size(), 2u);
    EXPECT_TRUE(msg.mostrati[0].testo.startsWith(c.primo)) << msg.mostrati[0].testo.toStdString();
    const QString generale = msg.mostrati[1].testo;
    EXPECT_EQ(msg.mostrati[1].titolo, titolo_generale);
    if (c.generale.isEmpty()) {
      EXPECT_FALSE(generale.contains(QStringLiteral("File:"))) << generale.toStdString();
      EXPECT_FALSE(riga_log.contains(QStringLiteral("File:")));
    } else {
      EXPECT_TRUE(msg.mostrati[0].testo.contains(c.generale) || generale.contains(c.generale))
          << generale.toStdString();
      EXPECT_TRUE(riga_log.contains(QStringLiteral("File: ") + nativo)) << riga_log.toStdString();
    }
    // Told once: taken by the report.
    EXPECT_EQ(vmx::prendi_dettaglio().stato, vmx::OK);
  }
  // A text of its own for a caller's box: never a bare number.
  EXPECT_EQ(testo_stato_archivio(vmx::DISCO, {}), QStringLiteral("ERRORE DISCO"));
  EXPECT_TRUE(testo_stato_archivio(vmx::SOLA_LETTURA, {vmx::SOLA_LETTURA, file, vmx::Causa::DirittiFile})
                  .contains(nativo));
  EXPECT_TRUE(testo_stato_archivio(vmx::OCCUPATO, {}).startsWith(QStringLiteral("Archivi occupati")));
}

// Locks that keep no station apart: a box of their own names the cause and
// the remedy (a share that keeps file locks), never a path to check; the
// general box follows.
TEST_F(Segnalazioni, BlocchiCheNonTengonoSeparateLePostazioni) {
  struct Caso {
    int16_t stato;
    const char* causa;
  };
  const Caso casi[] = {
      {vmx::BLOCCHI_NON_CONDIVISI, "non passano da una postazione all'altra"},
      {vmx::POSTAZIONE_INCERTA, "attendere qualche minuto e riprovare"},
      {vmx::BLOCCHI_RIFIUTATI, "non concede i blocchi dei file"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.stato);
    msg.mostrati.clear();
    stato_archivio = c.stato;
    segnala_errore_archivio(2, 8, 77);
    ASSERT_EQ(msg.mostrati.size(), 2u);
    EXPECT_EQ(msg.mostrati[0].stile, 16);
    EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("Errore"));
    EXPECT_TRUE(msg.mostrati[0].testo.contains(QString::fromUtf8(c.causa))) << msg.mostrati[0].testo.toStdString();
    EXPECT_TRUE(msg.mostrati[0].testo.contains(QStringLiteral("SMB con i blocchi di byte attivi, NFS con il locking")));
    EXPECT_FALSE(msg.mostrati[0].testo.contains(QStringLiteral("percorso")));
    EXPECT_EQ(msg.mostrati[1].titolo, titolo_generale);
  }
}

// Once the user did not say that a silent station is off, the refusal says
// what holds then: the wait is over, the folder stays closed until that
// station is known to be off, and how to go on; it names the station.
TEST_F(Segnalazioni, RifiutoDopoCheLaPostazioneNonRisultaSpenta) {
  const QString voce = dir.percorso() + QStringLiteral(".postazione-altropc");
  {
    QFile f(voce);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QString adesso = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    f.write(QStringLiteral("macchina\tALTRO-PC\nidentita\t\nprocesso\t77\navvio_processo\t\ninizio\t%1\n"
                           "aggiornata\t%1\n")
                .arg(adesso)
                .toUtf8());
    ASSERT_TRUE(f.flush());
    // Ten minutes and a half: the folder's clock, read from a file made
    // afterwards, may lag the process's by a tick of its own.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-630), QFileDevice::FileModificationTime));
  }
  int chieste = 0;
  vmx::imposta_domanda_postazione([&chieste](const QString&) {
    ++chieste;
    return false;
  });
  EXPECT_EQ(vmx::controlla_postazioni(dir.percorso()), vmx::POSTAZIONE_INCERTA);
  vmx::imposta_domanda_postazione({});
  vmx::chiudi_tutto();
  EXPECT_EQ(chieste, 1);
  const QString testo = testo_postazione_non_spenta();
  for (const char* parte : {"(ALTRO-PC, processo 77", "ultimo segno di vita 10 minuti fa",
                            "non si può usare", "rispondere Sì alla domanda",
                            "SMB con i blocchi di byte attivi, NFS con il locking"})
    EXPECT_TRUE(testo.contains(QString::fromUtf8(parte))) << parte << "\n" << testo.toStdString();
  EXPECT_FALSE(testo.contains(QStringLiteral("attendere"))) << testo.toStdString();
  EXPECT_TRUE(QFile::exists(voce));
}

TEST_F(Segnalazioni, TestoDelBoxGenerale) {
  struct Caso {
    int16_t stato, operazione, archivio, posizione;
    const char* testo;
  };
  const Caso casi[] = {
      {13, 2, 5, 25, "Errore:  13\rOperazione: apertura file\rArchivio: iva vendite\rPosizione:  25"},
      {2, 1, 52, 4339, "Errore:  2\rOperazione: creazione archivi\rArchivio: DX\rPosizione:  4339"},
      {-5, 7, 1, 29767,
       "Errore: -5\rOperazione: cancellazione archivi\rArchivio: piano conti\rPosizione:  29767"},
      // Unknown operation and a number without a name leave the lines bare.
      {14, 9, 40, 1, "Errore:  14\rOperazione: \rArchivio: \rPosizione:  1"},
      {14, 0, 38, 48, "Errore:  14\rOperazione: \rArchivio: \rPosizione:  48"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    msg.mostrati.clear();
    stato_archivio = c.stato;
    segnala_errore_archivio(c.operazione, c.archivio, c.posizione);
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.back().testo, QString::fromLatin1(c.testo));
  }
}

TEST_F(Segnalazioni, VoceDiLogInQuattroRigheCrLf) {
  stato_archivio = 4;
  segnala_errore_archivio(5, 12, 301);
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(leggi(log()),
            QByteArray("---------------\r\n"
                       "05/03/2013 09:07:03\r\n"
                       "Errore:  4 Operazione: lettura dati Archivio: documenti Posizione:  301\r\n"
                       "---------------\r\n"));

  // Later entries are appended; other writers set riga_log themselves.
  riga_log = QStringLiteral("Cancellato articolo magazzino ARTÈ01");
  scrivi_log();
  const QByteArray tutto = leggi(log());
  EXPECT_TRUE(tutto.endsWith("---------------\r\n05/03/2013 09:07:03\r\n"
                             "Cancellato articolo magazzino ART\xC3\x88" "01\r\n---------------\r\n"));
  EXPECT_EQ(tutto.count("\r\n"), 8);
}

TEST_F(Segnalazioni, FileDiLogSecondoAziendaEAnno) {
  // Before the company choice year and company are empty: the log lies
  // directly in the data folder.
  anno_lavoro.clear();
  cod_azienda.clear();
  EXPECT_EQ(nome_file_log(), dir.percorso() + QStringLiteral("--.isx"));
  stato_archivio = 13;
  segnala_errore_archivio(2, 3, 1);
  EXPECT_TRUE(QFile::exists(dir.percorso() + QStringLiteral("--.isx")));

  anno_lavoro = QStringLiteral("2014");
  cod_azienda = QStringLiteral("ZZ");
  segnala_errore_archivio(2, 8, 27);
  EXPECT_TRUE(QFile::exists(dir.percorso() + QStringLiteral("2014ZZ--.isx")));
  EXPECT_EQ(leggi(dir.percorso() + QStringLiteral("--.isx")).count("\r\n"), 4);
}

// With no data folder (no company open, or a context emptied) the entry goes
// nowhere: never into the folder the program was started from.
TEST_F(Segnalazioni, SenzaCartellaDatiNessunLog) {
  QTemporaryDir corrente;
  const QString prima = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(corrente.path()));
  dir_dati.clear();
  anno_lavoro.clear();
  cod_azienda.clear();
  stato_archivio = 103;
  segnala_errore_archivio(3, 48, 1293);
  riga_log = QStringLiteral("Effettuato ripristino dati (con dataz) ");
  scrivi_log();
  const QStringList lasciati = QDir(corrente.path()).entryList(QDir::Files | QDir::Hidden);
  QDir::setCurrent(prima);
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_EQ(msg.mostrati.size(), 1u);  // the box still tells the user
  EXPECT_TRUE(lasciati.isEmpty()) << lasciati.join(' ').toStdString();
}

TEST_F(Segnalazioni, LogImpossibileNonFermaIBox) {
  dir_dati = dir.percorso() + QStringLiteral("manca/");
  stato_archivio = 11;
  segnala_errore_archivio(4, 8, 60);
  EXPECT_EQ(msg.beeps, 1);
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("DISCO PIENO"));
  EXPECT_FALSE(QDir(dir.percorso() + QStringLiteral("manca")).exists());
  EXPECT_EQ(riga_log,
            QStringLiteral("Errore:  11 Operazione: registrazione dati Archivio: mov. contabili "
                           "Posizione:  60"));
}

// A disk with no room for the entry: the boxes tell the user, and the log
// stays as it was: no empty file made for it, no part of the entry added
// to one already there.
TEST_F(Segnalazioni, LogSuDiscoPienoNonLasciaFileVuotoNeRigheMozze) {
  for (const qint64 byte : {qint64(0), qint64(20)}) {
    SCOPED_TRACE(byte);
    QFile::remove(log());
    msg.mostrati.clear();
    {
      test::DiscoPieno pieno(byte, QStringLiteral("--.isx"));
      stato_archivio = 11;
      segnala_errore_archivio(4, 8, 60);
    }
    EXPECT_EQ(msg.mostrati.size(), 2u);
    EXPECT_FALSE(QFile::exists(log()));
    EXPECT_EQ(test::nomi_nella_cartella(dir.percorso()).filter(QStringLiteral(".isx")), QStringList{});
  }
  stato_archivio = 4;
  segnala_errore_archivio(5, 12, 301);
  const QByteArray prima = leggi(log());
  ASSERT_EQ(prima.count("\r\n"), 4);
  for (const qint64 byte : {qint64(0), qint64(20)}) {
    test::DiscoPieno pieno(byte, QStringLiteral("--.isx"));
    stato_archivio = 11;
    segnala_errore_archivio(4, 8, 60);
  }
  EXPECT_EQ(leggi(log()), prima);
  segnala_errore_archivio(4, 8, 60);
  EXPECT_EQ(leggi(log()).count("\r\n"), 8);
}

// A page of an archive damaged on disk (16 bytes inverted in each page past
// the first): the read that meets it fails, and the record manager's line
// naming the page and the file goes with the first failure told, whatever
// its status, in the box and in the log; none is left for the next error,
// and a call with no failure takes it too.
class PaginaDanneggiata : public Segnalazioni {
 protected:
  // Damages the archive and reads it: answers the failed read's status.
  vmx::Status leggi_archivio_danneggiato() {
    vmx::chiudi_tutto();
    QFile::remove(dir.percorso() + QStringLiteral("2013AB.db"));
    const QString base = dir.percorso() + QStringLiteral("2013ABzz");
    EXPECT_EQ(vmx::VmxCreate(base, 8, 0, 0, 0, "$"), vmx::OK);
    vmx::Handle h = 0;
    EXPECT_EQ(vmx::VmxOpen(base, 0, 3, h, QString()), vmx::OK);
    for (int i = 0; i < 200; ++i) {
      vmx::RecordWriter w;
      w.testo(QString(300, QChar('a' + i % 26)));
      EXPECT_EQ(vmx::VmxPut(h, QString::number(i).rightJustified(8, '0'), w.dati(), vmx::PUT_AGGIUNGI), vmx::OK);
    }
    vmx::chiudi_tutto();
    QFile f(dir.percorso() + QStringLiteral("2013AB.db"));
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray testata = f.read(100);
    const int n = (uchar(testata[16]) << 8 | uchar(testata[17])) == 1 ? 65536 : (uchar(testata[16]) << 8 | uchar(testata[17]));
    for (qint64 o = n + n / 2; o + 16 < f.size(); o += n) {
      f.seek(o);
      QByteArray b = f.read(16);
      for (char& c : b) c = char(~c);
      f.seek(o);
      f.write(b);
    }
    f.close();
    vmx::Status st = vmx::VmxOpen(base, 0, 3, h, QString());
    if (st != vmx::OK) return st;
    QString chiave, primaria;
    QByteArray record;
    st = vmx::VmxBOF(h, 0);
    while (st == vmx::OK) st = vmx::VmxGet(h, 0, vmx::GET_SUCCESSIVO, QString(), chiave, primaria, record);
    return st;
  }
  void TearDown() override { vmx::chiudi_tutto(); }
};

TEST_F(PaginaDanneggiata, IlDannoEDettoConLaSuaPrimaSegnalazioneSottoQualsiasiStato) {
  for (const int16_t stato : {int16_t(vmx::DISCO), int16_t(vmx::SISTEMA)}) {
    SCOPED_TRACE(stato);
    QFile::remove(log());
    msg.mostrati.clear();
    ASSERT_EQ(leggi_archivio_danneggiato(), vmx::DISCO);
    // Told under another status (a caller's own), the damage still shows.
    stato_archivio = stato;
    segnala_errore_archivio(OP_REGISTRAZIONE, 1, 77);
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_TRUE(msg.mostrati.back().testo.contains(QStringLiteral("danneggiata"))) << msg.mostrati.back().testo.toStdString();
    EXPECT_TRUE(msg.mostrati.back().testo.contains(QStringLiteral("2013AB.db")));
    EXPECT_TRUE(leggi(log()).contains("danneggiata"));
    // The next, unrelated error says nothing of it.
    msg.mostrati.clear();
    stato_archivio = vmx::DISCO;
    segnala_errore_archivio(OP_LETTURA, 12, 78);
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_FALSE(msg.mostrati.back().testo.contains(QStringLiteral("danneggiata")));
    EXPECT_EQ(leggi(log()).count("danneggiata"), 1);
  }
  // A call with no failure takes the lines too (logged, not shown).
  QFile::remove(log());
  msg.mostrati.clear();
  ASSERT_EQ(leggi_archivio_danneggiato(), vmx::DISCO);
  EXPECT_TRUE(esito_archivio(vmx::OK, OP_LETTURA, 1, 79));
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_TRUE(leggi(log()).contains("danneggiata"));
  EXPECT_TRUE(vmx::prendi_avvisi().isEmpty());
}

}  // namespace
}  // namespace tarvo
