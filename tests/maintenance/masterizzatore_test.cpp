// Writing to CD: the speeds listed, the texts of the writer's errors, the
// checks before a backup to CD, and xorriso writing a file that reads back.
#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "maintenance/masterizzatore.h"
#include "support/scripted.h"

namespace tarvo::test {
namespace {

// Joins each label with its number, so one comparison checks the texts, the values and their order
// together.
QStringList testi_velocita(int massima) {
  QStringList out;
  for (const auto& [testo, v] : elenco_velocita(massima)) out << testo + "=" + QString::number(v);
  return out;
}

TEST(Masterizzatore, TheSpeedsOfAWriter) {
  // The expected lists go down by four while the speed is above 4, then to 2 and 1: 10, 6, 2, 1.
  // From 5 the step lands on 1 at once, so no 2 is listed.
  EXPECT_EQ(testi_velocita(48), QStringList({"48x=48", "44x=44", "40x=40", "36x=36", "32x=32", "28x=28", "24x=24",
                                             "20x=20", "16x=16", "12x=12", "8x=8", "4x=4", "2x=2", "1x=1"}));
  EXPECT_EQ(testi_velocita(10), QStringList({"10x=10", "6x=6", "2x=2", "1x=1"}));
  EXPECT_EQ(testi_velocita(5), QStringList({"5x=5", "1x=1"}));
  EXPECT_EQ(testi_velocita(3), QStringList({"3x=3", "2x=2", "1x=1"}));
  // A maximum of zero or less still gives one entry to choose, with the value 0.
  EXPECT_EQ(testi_velocita(0), QStringList({"Default=0"}));
  EXPECT_EQ(testi_velocita(-1), QStringList({"Default=0"}));
}

TEST(Masterizzatore, TheTextsOfAFailedWriting) {
  // With 3 as first argument the second picks the text and is shown in brackets; of the codes
  // tried here only 1051 adds the extended text, while 1002 drops it.
  EXPECT_EQ(testo_errore_scrittura_cd(3, 1051, "Errore del dispositivo"),
            "An unknown device error has occurred (1051).\r\nExtended Error Data - Errore del dispositivo");
  EXPECT_EQ(testo_errore_scrittura_cd(3, 1002, "x"), "The drive is not ready (1002).");
  // A code without a text keeps its number after an empty text, hence the leading space.
  EXPECT_EQ(testo_errore_scrittura_cd(3, 999, "x"), " (999).");
  EXPECT_EQ(testo_errore_cd(1000), "No additional error data was reported (1000).");
  EXPECT_EQ(testo_errore_cd(1053), "A seek command was interrupted by another command (1053).");
  EXPECT_EQ(testo_errore_cd(1054), " (1054).");
  // The other first arguments give a fixed sentence without a number, and an unknown one such as 9
  // a general text.
  EXPECT_EQ(testo_errore_scrittura_cd(0, 0, ""),
            "The read buffer could not be initialized...check your memory/disc resources.");
  EXPECT_EQ(testo_errore_scrittura_cd(2, 0, ""), "A file error was encountered while writing the disc.");
  EXPECT_EQ(testo_errore_scrittura_cd(5, 0, ""),
            "Tracks have been added the disc image with an invalid format...Please try again.");
  EXPECT_EQ(testo_errore_scrittura_cd(9, 0, ""), "Unknown writing error.");
  // 40 letters are cut to 32, the room ISO 9660 gives a volume identifier.
  EXPECT_EQ(etichetta_volume(QString(40, 'A')).size(), 32);
}

// A writer that answers from its fields.
class MasterizzatoreScriptato : public MasterizzatoreCd {
 public:
  int numero() override { return int(nomi.size()); }
  // The fields are parted by '|'; an index out of range gives a single empty field.
  QStringList descrizione(int i) override { return nomi.value(i).split('|'); }
  bool scegli(int i) override { return i >= 0 && i < nomi.size(); }
  int velocita_massima() override { return 0; }
  bool disco_scrivibile() override { return disco; }
  bool avvia(const QString&, const QString&, const QString&, int, const Eventi&) override { return false; }
  QString errore_esteso() override { return {}; }
  QStringList nomi;
  bool disco = true;
};

TEST(Masterizzatore, TheChecksBeforeABackupToCd) {
  MessaggiScriptati msg;
  MasterizzatoreScriptato m;
  EXPECT_TRUE(elenco_masterizzatori(m).isEmpty());
  EXPECT_FALSE(controlla_masterizzatore(m, -1));
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Non esiste, o non è stato selezionato, un masterizzatore supportato");
  EXPECT_EQ(msg.mostrati[0].stile, 64);
  EXPECT_EQ(msg.mostrati[0].titolo, "Tarvo 7 Cont. Dumeria PMI");
  m.nomi = {"/dev/sr0|HL-DT-ST|DVDRAM"};
  // The first field goes before the colon, the others follow it parted by spaces.
  EXPECT_EQ(elenco_masterizzatori(m), QStringList({"/dev/sr0: HL-DT-ST DVDRAM"}));
  m.disco = false;
  EXPECT_FALSE(controlla_masterizzatore(m, 0));
  EXPECT_EQ(msg.mostrati.back().testo, "Inserire un CD registrabile prima di proseguire");
  m.disco = true;
  EXPECT_TRUE(controlla_masterizzatore(m, 0));
  // Still the two boxes of the failed checks: one that passes shows nothing.
  EXPECT_EQ(msg.mostrati.size(), 2u);
}

TEST(Masterizzatore, XorrisoWritesTheZipOnAnImageThatReadsBack) {
  if (QStandardPaths::findExecutable("xorriso").isEmpty()) GTEST_SKIP() << "xorriso is not installed";
  QTemporaryDir d;
  QFile zip(d.path() + "/prova.zip");
  ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
  // 100000 bytes fill 48 sectors of 2048 and part of another, so padding left in the file read
  // back would show too.
  zip.write(QByteArray(100000, 'z'));
  zip.close();
  // The "stdio:" prefix makes xorriso treat an ordinary file as its drive.
  auto m = masterizzatore_su_file("stdio:" + d.path() + "/disco.iso");
  bool finito = false, fallito = false;
  QEventLoop attesa;
  MasterizzatoreCd::Eventi eventi;
  eventi.completato = [&] {
    finito = true;
    attesa.quit();
  };
  // A failure must end the wait as well, or the loop would run until the timer.
  eventi.errore = [&](int, int) {
    fallito = true;
    attesa.quit();
  };
  ASSERT_TRUE(m->avvia(zip.fileName(), "/Backup prova.zip", etichetta_volume("BACKUP"), 0, eventi));
  // If neither event comes, the loop ends after 60 seconds with `finito` still false, and the
  // check after it fails.
  QTimer::singleShot(60000, &attesa, &QEventLoop::quit);
  attesa.exec();
  ASSERT_TRUE(finito) << m->errore_esteso().toStdString();
  EXPECT_FALSE(fallito);
  QProcess p;
  // A separate xorriso process reads the image; "-osirrox on" is needed because extracting to disk
  // is off by default.
  p.start(QStandardPaths::findExecutable("xorriso"),
          {"-indev", "stdio:" + d.path() + "/disco.iso", "-osirrox", "on", "-extract", "/Backup prova.zip",
           d.path() + "/letto.zip"});
  ASSERT_TRUE(p.waitForFinished(60000));
  QFile letto(d.path() + "/letto.zip");
  ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
  EXPECT_EQ(letto.readAll(), QByteArray(100000, 'z'));
}

}  // namespace
}  // namespace tarvo::test
