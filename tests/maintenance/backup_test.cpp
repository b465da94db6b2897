#include <cerrno>
// The backup: the names of its entries, the checks of the file name, what goes
// into the zip (common archives, whole folder), the zip replaced only when
// asked and only once whole, "BK.DAT" and the log, and the zip over several
// removable disks.
#include <zip.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <array>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "ambiente_manutenzione.h"
#include "dischi_prova.h"
#include "core/archivi/segnalazioni.h"
#include "maintenance/backup.h"
#include "maintenance/zip_backup.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/copie.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/vfs.h"
#include "support/disco_piccolo.h"
#include "support/disco_pieno.h"
#include "support/giornale_caldo.h"
#include "support/non_archivio.h"

namespace tarvo::test {
namespace {

// The entry names of a zip, in order.
QStringList voci_zip(const QString& percorso) {
  QStringList out;
  int e = 0;
  zip_t* z = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY, &e);
  if (!z) return {"(non apribile)"};
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) out << QString::fromUtf8(zip_get_name(z, i, 0));
  zip_discard(z);
  return out;
}

QString leggi_testo(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString("(mancante)");
}

TEST(PercorsoInZip, TheDataFolderLessItsRootWithSlashes) {
  struct Caso {
    const char* cartella;
    const char* voce;
  };
  for (const Caso& c : {Caso{"C:\\Contab\\Dati\\", "Contab/Dati/"}, Caso{"c:/Contab/Dati", "Contab/Dati/"},
                        Caso{"D:\\", ""}, Caso{"/home/anna/Tarvo/", "home/anna/Tarvo/"},
                        Caso{"/home/anna/Tarvo", "home/anna/Tarvo/"}, Caso{"\\\\server\\quota\\Dati\\", "Dati/"},
                        Caso{"//server/quota/Dati/Tarvo/", "Dati/Tarvo/"}, Caso{"/", ""}}) {
    EXPECT_EQ(percorso_in_zip(QString::fromUtf8(c.cartella)), QString::fromUtf8(c.voce)) << c.cartella;
  }
}

TEST(NomeBackup, EveryRefusedCharacterAndTheProposedName) {
  for (const char* c : {".", "\"", "*", "?", "<", ">", "/", "|", "\\", ":", "\t", "\x01", "\x7f"})
    EXPECT_FALSE(nome_backup_valido(QString("Backup") + QString::fromLatin1(c) + "x")) << int(c[0]);
  EXPECT_TRUE(nome_backup_valido("Backup archivi Rossi srl 2025 (copia) - è"));
  EXPECT_TRUE(testo_nome_rifiutato().startsWith(
      "Nel nome del file di backup non è possibile utilizzare i seguenti caratteri:  . * ? < > / | \\ : \""));
  EXPECT_EQ(nome_backup_proposto("Rossi S.r.l.", "2025"), "Backup archivi Rossi Srl 2025");
  EXPECT_EQ(nome_backup_proposto("A/B: \"C\"", "2013", true), "Backup AB C 2013");
}

TEST_F(Manutenzione, TheEntriesOfEachKindOfBackup) {
  QFile(dir_dati + "2025" + codice + "BK.DAT").open(QIODevice::WriteOnly);
  auto nomi = [](const std::vector<VoceBackup>& v) {
    QStringList out;
    for (const auto& x : v) out << x.nome + (x.tabelle.isEmpty() ? "" : "[" + x.tabelle.join(",") + "]") +
                                       (x.escluse.isEmpty() ? "" : "-" + x.escluse.join(","));
    return out;
  };
  const QString y = "2025" + codice;
  EXPECT_EQ(nomi(voci_backup(dir_dati, "2025", codice, false, false).voci),
            QStringList({y + ".db", y + "BK.DAT", codice + ".db-ssmod"}));
  EXPECT_EQ(nomi(voci_backup(dir_dati, "2025", codice, true, false).voci),
            QStringList({y + ".db", y + "BK.DAT", codice + ".db-ssmod", "comune.db[gg,civa,cpag,param,dataz,nn,parnot]"}));
  EXPECT_EQ(nomi(voci_backup(dir_dati, "2024", codice, false, false).voci), QStringList({codice + ".db-ssmod"}));
  // The whole folder: every scope database and every log, whatever check2.
  riga_log = "prova";
  scrivi_log();
  QFile(dir_dati + "appunti.txt").open(QIODevice::WriteOnly);
  for (bool comuni : {false, true})
    EXPECT_EQ(nomi(voci_backup(dir_dati, "2025", codice, comuni, true).voci),
              QStringList({y + "--.isx", y + ".db", codice + ".db", "comune.db"}));
}

class BackupZip : public Manutenzione {
 protected:
  void SetUp() override {
    Manutenzione::SetUp();
    conto("00100", "Affitti passivi", 12.5);
    destinazione = QDir(cartella_zip.path()).absolutePath();
  }
  RichiestaBackup richiesta(const QString& nome = "Backup prova") {
    RichiestaBackup r;
    r.azienda = "Prova srl";
    r.anno = "2025";
    r.nome = nome;
    r.cartella = destinazione;
    return r;
  }
  // A backup over removable disks, of the company's own files.
  RichiestaBackup su_dischi() {
    RichiestaBackup r = richiesta();
    r.comuni = false;
    r.multivolume = true;
    return r;
  }
  // The size of the zip of `r` made in one piece on the real folder (a
  // single disk).
  qint64 zip_in_un_pezzo(const RichiestaBackup& r) {
    EXPECT_EQ(esegui_backup(r).esito, EsitoBackup::Fatto);
    return QFileInfo(destinazione + "/Backup prova.zip").size();
  }
  QString bk_dat() const { return dir_dati + "2025" + codice + "BK.DAT"; }
  QTemporaryDir cartella_zip;
  QString destinazione;
};

TEST_F(BackupZip, TheZipHoldsTheFilesUnderTheFolderPathAndDatesTheYear) {
  RichiestaBackup r = richiesta();
  std::vector<int> avanzamenti;
  const RisultatoBackup esito = esegui_backup(r, [&](int v) { avanzamenti.push_back(v); });
  ASSERT_EQ(esito.esito, EsitoBackup::Fatto);
  const QString zip = destinazione + "/Backup prova.zip";
  EXPECT_EQ(esito.file_zip, zip);
  const QString p = percorso_in_zip(dir_dati);
  EXPECT_EQ(voci_zip(zip), QStringList({p + "2025" + codice + ".db", p + codice + ".db", p + "comune.db"}));
  ASSERT_FALSE(avanzamenti.empty());
  EXPECT_EQ(avanzamenti.back(), 100);
  EXPECT_TRUE(mostrato("Operazione effettuata"));
  EXPECT_EQ(leggi_testo(dir_dati + "2025" + codice + "BK.DAT"), "15/12/2025\r\n");
  EXPECT_TRUE(leggi_testo(dir_dati + "2025" + codice + "--.isx").contains("Effettuato backup Prova srl"));
  EXPECT_EQ(nome_conto("00100"), "Affitti passivi") << "standing archives still open";
  EXPECT_FALSE(QFile::exists(zip + ".tmp"));
  // The zip's common database keeps only its seven archives.
  ContenutoZip c = leggi_zip_backup(zip, p);
  ASSERT_TRUE(c.valido) << c.motivo.toStdString();
  QTemporaryDir estratti;
  QString motivo;
  ASSERT_TRUE(estrai_voci(zip, c.voci, estratti.path(), motivo, {}));
  vmx::Handle h = 0;
  EXPECT_EQ(vmx::VmxOpen(estratti.path() + "/dataz", 0, 3, h, QString()), vmx::OK);
  vmx::VmxClose(h);
  h = 0;
  EXPECT_EQ(vmx::VmxOpen(estratti.path() + "/modulo", 0, 3, h, QString()), vmx::SISTEMA);
  EXPECT_EQ(vmx::VmxOpen(dir_dati + "modulo", 0, 3, h, QString()), vmx::OK) << "there in the live file";
  vmx::VmxClose(h);
}

TEST_F(BackupZip, AnExistingZipIsReplacedOnlyWhenAskedAndOnlyOnceWhole) {
  const QString zip = destinazione + "/Backup prova.zip";
  QFile f(zip);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("vecchio");
  f.close();
  msg.rispondi(RISPOSTA_NO);
  EXPECT_EQ(esegui_backup(richiesta()).esito, EsitoBackup::Rinunciato);
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati[0].testo, "Il file " + QDir::toNativeSeparators(zip) + " esiste già. Sostituirlo?");
  EXPECT_EQ(msg.mostrati[0].stile, 292);
  EXPECT_EQ(leggi_testo(zip), "vecchio");
  // A copy that fails: the old zip stays, no BK.DAT.
  msg.mostrati.clear();
  msg.rispondi(RISPOSTA_SI);
  vmx::fallisci_spostamento(0);
  QFile::setPermissions(dir_dati + "comune.db", QFileDevice::WriteOwner);  // unreadable
  const RisultatoBackup fallito = esegui_backup(richiesta());
  QFile::setPermissions(dir_dati + "comune.db", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (fallito.esito == EsitoBackup::NonFatto) {
    EXPECT_EQ(leggi_testo(zip), "vecchio");
    EXPECT_TRUE(mostrato("Il backup non è stato effettuato"));
    EXPECT_FALSE(QFile::exists(dir_dati + "2025" + codice + "BK.DAT"));
  }
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(esegui_backup(richiesta()).esito, EsitoBackup::Fatto);
  EXPECT_TRUE(voci_zip(zip).contains(percorso_in_zip(dir_dati) + "2025" + codice + ".db"));
}

// A folder that does not sync once the zip is renamed over its name (the
// earlier zip, when there was one, already replaced): the backup tells what
// is on the disk, the new zip in place and not confirmed, never "not done";
// "BK.DAT" and the log as they were. For the CD the zip in "Temp" goes on to
// the disc. The control row, the folder sound, is done and dated.
TEST_F(BackupZip, AZipWhoseFolderDoesNotSyncIsToldInPlaceAndNotConfirmed) {
  const QString zip = destinazione + "/Backup prova.zip";
  const QString p = percorso_in_zip(dir_dati);
  struct Caso {
    const char* nome;
    bool prima;     // an earlier zip there
    bool guasto;    // the folder's sync fails
    bool cd;
    const char* testo;  // the message of the zip not confirmed, empty for none
  };
  const QString sostituito = "Il file di backup " + QDir::toNativeSeparators(zip) +
                             " è stato scritto al posto di quello precedente, ma la sua registrazione sul disco "
                             "non è stata confermata. La data dell'ultimo backup non è stata aggiornata.";
  const QString nuovo = "Il file di backup " + QDir::toNativeSeparators(zip) +
                        " è stato scritto, ma la sua registrazione sul disco non è stata confermata. La data "
                        "dell'ultimo backup non è stata aggiornata.";
  const Caso casi[] = {
      {"over the earlier zip", true, true, false, "sostituito"},
      {"no earlier zip", false, true, false, "nuovo"},
      {"for the CD", false, true, true, ""},
      {"control", true, false, false, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const QString cartella = c.cd ? dir_dati + "Temp" : destinazione;
    const QString file = c.cd ? cartella + "/Backup prova.zip" : zip;
    (void)QFile::remove(file);
    if (c.prima) {
      ASSERT_TRUE(scrivi_file_intero(file, "backup di ieri"));
    }
    ASSERT_TRUE(scrivi_file_intero(bk_dat(), "01/12/2025\r\n"));
    msg.mostrati.clear();
    msg.beeps = 0;
    msg.rispondi(RISPOSTA_SI);
    RichiestaBackup r = richiesta();
    r.cd = c.cd;
    if (c.guasto) simula_guasto_sistema(ChiamataSistema::Sincronizza, EIO, cartella);
    const RisultatoBackup esito = esegui_backup(r);
    simula_guasto_sistema(ChiamataSistema::Sincronizza, 0);
    // The new zip stands under the name, whole, nothing beside it.
    EXPECT_TRUE(voci_zip(file).contains(p + "2025" + codice + ".db"));
    EXPECT_EQ(esito.file_zip, file);
    EXPECT_TRUE(nomi_nella_cartella(cartella).contains("Backup prova.zip"));
    EXPECT_FALSE(QFile::exists(file + ".tmp"));
    EXPECT_FALSE(mostrato("Il backup non è stato effettuato"));
    EXPECT_FALSE(mostrato("Non è possibile scrivere il file"));
    EXPECT_FALSE(mostrato("L'operazione di compressione file non è stata effettuata. La scrittura su disco non "
                          "sarà effettuata."));
    const QString testo = QString::fromUtf8(c.testo);
    if (testo.isEmpty()) {
      EXPECT_EQ(esito.esito, EsitoBackup::Fatto);
      if (!c.cd) {
        EXPECT_TRUE(mostrato("Operazione effettuata"));
        EXPECT_EQ(leggi_testo(bk_dat()), "15/12/2025\r\n");
      }
      continue;
    }
    EXPECT_EQ(esito.esito, EsitoBackup::NonConfermato);
    EXPECT_TRUE(mostrato(testo == "sostituito" ? sostituito : nuovo));
    EXPECT_EQ(msg.beeps, 1);
    EXPECT_FALSE(mostrato("Operazione effettuata"));
    EXPECT_EQ(leggi_testo(bk_dat()), "01/12/2025\r\n");
    EXPECT_FALSE(leggi_testo(dir_dati + "2025" + codice + "--.isx").contains("Effettuato backup"));
  }
}

// A backup killed while libzip writes leaves libzip's whole temporary zip,
// "<name>.zip.tmp." and six letters or digits, beside the zip (made here by
// a process killed in the middle of the zip, where the system can fork one;
// by hand, in libzip's form on either system, everywhere). The next backup
// of that name removes it, and only it: other names, another backup's, a
// folder of that form stay. A leftover that does not go stops the backup,
// naming it with the system's reason, the earlier zip and "BK.DAT" as they
// were.
TEST_F(BackupZip, TheZipLeftByAKilledBackupIsRemovedByTheNext) {
  const QString zip = destinazione + "/Backup prova.zip";
  ASSERT_TRUE(scrivi_file_intero(zip, "backup di ieri"));
  QStringList lasciati;
#ifndef _WIN32
  {
    // A file that takes libzip a while, written by a process killed as
    // soon as libzip reports progress.
    const QString dati = dir_dati + "Temp/dati.bin";
    QByteArray byte;
    for (int i = 0; i < 20000; ++i) byte += QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Sha1);
    ASSERT_TRUE(scrivi_file_intero(dati, byte));
    const pid_t figlio = ::fork();
    if (figlio == 0) {
      (void)scrivi_zip(zip + ".tmp", {{dati, "dati.bin"}}, [](int) { ::_exit(0); });
      ::_exit(1);
    }
    ASSERT_GT(figlio, 0);
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    (void)QFile::remove(dati);
    lasciati = nomi_nella_cartella(destinazione).filter(QRegularExpression("^Backup prova\\.zip\\.tmp\\.[0-9A-Za-z]{6}$"));
    ASSERT_EQ(lasciati.size(), 1) << nomi_nella_cartella(destinazione).join(", ").toStdString();
  }
#endif
  // By hand, as libzip names them on each system.
  for (const QString& n : {QString("Backup prova.zip.tmp.a1b2c3"), QString("Backup prova.zip.tmp.0badf00d")}) {
    ASSERT_TRUE(scrivi_file_intero(destinazione + "/" + n, "zip a metà"));
    lasciati << n;
  }
  const QStringList restano = {"Altro backup.zip.tmp.a1b2c3", "Backup prova.zip.tmp.a1b2c", "Backup prova.zip.tmp.appunti",
                               "Backup prova.zip.tmp.a1b2c3.txt", "Backup prova.zip.tmpa1b2c3"};
  for (const QString& n : restano) ASSERT_TRUE(scrivi_file_intero(destinazione + "/" + n, "del utente"));
  ASSERT_TRUE(QDir(destinazione).mkdir("Backup prova.zip.tmp.q1w2e3"));
  // A leftover that does not go: named, nothing replaced or dated.
  ASSERT_TRUE(scrivi_file_intero(bk_dat(), "01/12/2025\r\n"));
  msg.rispondi(RISPOSTA_SI);
  simula_guasto_sistema(ChiamataSistema::Rimuovi, EACCES, "/" + lasciati.last(), 1, 0);
  RisultatoBackup esito = esegui_backup(richiesta());
  simula_guasto_sistema(ChiamataSistema::Rimuovi, 0);
  EXPECT_EQ(esito.esito, EsitoBackup::NonFatto);
  EXPECT_TRUE(mostrato("Non è stato possibile rimuovere il file " +
                       QDir::toNativeSeparators(destinazione + "/" + lasciati.last()) +
                       ", lasciato da un backup interrotto (" + testo_errore_sistema(EACCES) + ")."));
  EXPECT_TRUE(mostrato("Il backup non è stato effettuato"));
  EXPECT_FALSE(mostrato("Operazione effettuata"));
  EXPECT_EQ(leggi_testo(zip), "backup di ieri");
  EXPECT_EQ(leggi_testo(bk_dat()), "01/12/2025\r\n");
  EXPECT_TRUE(QFile::exists(destinazione + "/" + lasciati.last()));
  // Then removed, and only they.
  msg.mostrati.clear();
  msg.rispondi(RISPOSTA_SI);
  esito = esegui_backup(richiesta());
  EXPECT_EQ(esito.esito, EsitoBackup::Fatto);
  EXPECT_TRUE(voci_zip(zip).contains(percorso_in_zip(dir_dati) + "2025" + codice + ".db"));
  QStringList attesi = restano;
  attesi << "Backup prova.zip" << "Backup prova.zip.tmp.q1w2e3";
  attesi.sort();
  EXPECT_EQ(nomi_nella_cartella(destinazione), attesi);
  for (const QString& n : restano) EXPECT_EQ(leggi_testo(destinazione + "/" + n), "del utente") << n.toStdString();
}

// A disk with no room for the zip as it is put in place over the earlier
// one: told as a full disk, the earlier zip byte for byte and nothing left
// beside it, nothing dated. With room, it is replaced.
TEST_F(BackupZip, AZipTheDiskCannotHoldAsItIsPutInPlaceIsToldAFullDisk) {
  const QString zip = destinazione + "/Backup prova.zip";
  ASSERT_TRUE(scrivi_file_intero(zip, "vecchio"));
  msg.rispondi(RISPOSTA_SI);
  test::verifica_disco_pieno(zip, [&] { return esegui_backup(richiesta()).esito == EsitoBackup::Fatto; });
  EXPECT_TRUE(mostrato("Lo spazio libero su disco non è sufficiente per il backup."));
  EXPECT_TRUE(mostrato("Il backup non è stato effettuato"));
  EXPECT_FALSE(mostrato("Operazione effettuata"));
  EXPECT_FALSE(QFile::exists(bk_dat()));
  msg.mostrati.clear();
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(esegui_backup(richiesta()).esito, EsitoBackup::Fatto);
  EXPECT_TRUE(voci_zip(zip).contains(percorso_in_zip(dir_dati) + "2025" + codice + ".db"));
  EXPECT_EQ(leggi_testo(bk_dat()), "15/12/2025\r\n");
}

TEST_F(BackupZip, ChecksRefuseBeforeAnythingIsWritten) {
  struct Caso {
    QString azienda, anno, nome;
    bool messaggio;
  };
  for (const Caso& c : {Caso{"", "2025", "b", false}, Caso{"Prova srl", "", "b", false},
                        Caso{"Prova srl", "2025", "", false}, Caso{"Prova srl", "2025", "b.zip", true},
                        Caso{"Prova srl", "2025", "C:b", true}, Caso{"Prova srl", "2025", "a\\b", true}}) {
    SCOPED_TRACE(c.nome.toStdString());
    msg.mostrati.clear();
    msg.beeps = 0;
    RichiestaBackup r = richiesta(c.nome);
    r.azienda = c.azienda;
    r.anno = c.anno;
    EXPECT_EQ(esegui_backup(r).esito, EsitoBackup::Rifiutato);
    EXPECT_EQ(msg.beeps, 1);
    EXPECT_EQ(msg.mostrati.size(), c.messaggio ? 1u : 0u);
    if (c.messaggio) {
      EXPECT_EQ(msg.mostrati[0].testo, testo_nome_rifiutato());
    }
  }
  EXPECT_TRUE(QDir(destinazione).entryList(QDir::Files).isEmpty());
}

TEST_F(BackupZip, TheWholeFolderDatesEveryYearZipped) {
  RichiestaBackup r = richiesta(NOME_BACKUP_CARTELLA);
  r.tutta = true;
  ASSERT_EQ(esegui_backup(r).esito, EsitoBackup::Fatto);
  const QString p = percorso_in_zip(dir_dati);
  const QStringList voci = voci_zip(destinazione + "/" + NOME_BACKUP_CARTELLA + ".zip");
  EXPECT_TRUE(voci.contains(p + "comune.db"));
  EXPECT_TRUE(voci.contains(p + codice + ".db"));
  EXPECT_EQ(leggi_testo(dir_dati + "2025" + codice + "BK.DAT"), "15/12/2025\r\n");
}

// A "BK.DAT" the disk cannot hold keeps its earlier date and the caller is
// told; the other years are still dated.
TEST_F(BackupZip, ABackupDateTheDiskCannotHoldKeepsTheEarlierOne) {
  const QString anno = "2025" + codice;
  ASSERT_TRUE(registra_backup("Prova srl", {anno, "2024" + codice}));
  data_oggi = "16/12/2025";
  test::verifica_disco_pieno(dir_dati + anno + "BK.DAT",
                             [&] { return registra_backup("Prova srl", {anno, "2024" + codice}); });
  EXPECT_EQ(leggi_testo(dir_dati + anno + "BK.DAT"), "15/12/2025\r\n");
  EXPECT_EQ(leggi_testo(dir_dati + "2024" + codice + "BK.DAT"), "16/12/2025\r\n");
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().testo,
            testo_scrittura_fallita(dir_dati + anno + "BK.DAT", GuastoScrittura::DiscoPieno));
}

// A file of the backup whose check fails (a disk that does not read, a
// permission refused) is never left out as if it were not there: the backup
// stops naming it, in both modes, and the last backup's date stays. Only "no
// such file" leaves a file out.
TEST_F(BackupZip, AFileThatCannotBeCheckedStopsTheBackupNamingIt) {
  const QString anno = "2025" + codice;
  const QString bk = dir_dati + anno + "BK.DAT";
  {
    QFile f(bk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("01/12/2025\r\n");
  }
  for (bool tutta : {false, true})
    for (const QString& nome : {anno + ".db", codice + ".db", QString("comune.db"), anno + "BK.DAT"})
      for (int codice_errore : {EIO, EACCES}) {
        SCOPED_TRACE((nome + (tutta ? " tutta " : " scelti ") + QString::number(codice_errore)).toStdString());
        msg.mostrati.clear();
        msg.beeps = 0;
        RichiestaBackup r = richiesta(tutta ? QString(NOME_BACKUP_CARTELLA) : QString("Backup prova"));
        r.tutta = tutta;
        simula_guasto_sistema(ChiamataSistema::Controlla, codice_errore, "/" + nome, 1, 0);
        const RisultatoBackup esito = esegui_backup(r);
        simula_guasto_sistema(ChiamataSistema::Controlla, 0);
        EXPECT_EQ(esito.esito, EsitoBackup::NonFatto);
        EXPECT_TRUE(mostrato(testo_controllo_fallito(dir_dati + nome)));
        EXPECT_TRUE(mostrato("Il backup non è stato effettuato"));
        EXPECT_FALSE(mostrato("Operazione effettuata"));
        EXPECT_EQ(msg.beeps, 1);
        EXPECT_EQ(leggi_testo(bk), "01/12/2025\r\n");
        EXPECT_TRUE(QDir(destinazione).entryList(QDir::Files).isEmpty());
      }
  // A data folder that cannot be listed stops the whole-folder backup.
  msg.mostrati.clear();
  RichiestaBackup r = richiesta(NOME_BACKUP_CARTELLA);
  r.tutta = true;
  simula_guasto_sistema(ChiamataSistema::Elenca, EIO, dir_dati);
  EXPECT_EQ(esegui_backup(r).esito, EsitoBackup::NonFatto);
  simula_guasto_sistema(ChiamataSistema::Elenca, 0);
  EXPECT_TRUE(mostrato(testo_elenco_fallito(dir_dati)));
  EXPECT_FALSE(mostrato("Operazione effettuata"));
  EXPECT_EQ(leggi_testo(bk), "01/12/2025\r\n");
  EXPECT_FALSE(leggi_testo(dir_dati + anno + "--.isx").contains("Effettuato backup"));
  // "No such file" is a file not there: the backup is made without it.
  msg.mostrati.clear();
  simula_guasto_sistema(ChiamataSistema::Controlla, ENOENT, "/" + anno + "BK.DAT", 1, 0);
  const RisultatoBackup senza = esegui_backup(richiesta());
  simula_guasto_sistema(ChiamataSistema::Controlla, 0);
  ASSERT_EQ(senza.esito, EsitoBackup::Fatto);
  EXPECT_FALSE(voci_zip(senza.file_zip).contains(percorso_in_zip(dir_dati) + anno + "BK.DAT"));
  EXPECT_TRUE(voci_zip(senza.file_zip).contains(percorso_in_zip(dir_dati) + anno + ".db"));
  EXPECT_EQ(leggi_testo(bk), "15/12/2025\r\n");
}

// A year's database of 0 bytes, or a folder in its place, is a database
// lost: the backup stops naming it, never zips the year as an empty one or
// leaves it out, told "Operazione effettuata". Gone, the backup is made (the
// control row).
TEST_F(BackupZip, AYearFileOfZeroBytesOrAFolderStopsTheBackupNamingIt) {
  const QString vuoto = dir_dati + "2024" + codice + ".db";
  for (const test::CasoNonArchivio& c : test::CASI_NON_ARCHIVIO) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(test::metti_non_archivio(c, vuoto));
    for (bool tutta : {false, true}) {
      SCOPED_TRACE(tutta ? "whole folder" : "the year");
      msg.mostrati.clear();
      RichiestaBackup r = richiesta(tutta ? QString(NOME_BACKUP_CARTELLA) : QString("Backup prova"));
      r.anno = "2024";
      r.tutta = tutta;
      EXPECT_EQ(esegui_backup(r).esito, EsitoBackup::NonFatto);
      EXPECT_TRUE(mostrato("Il file " + QDir::toNativeSeparators(vuoto) + " non è un archivio leggibile: " +
                           QString::fromUtf8(c.motivo) + "."));
      EXPECT_TRUE(mostrato("Il backup non è stato effettuato"));
      EXPECT_FALSE(mostrato("Operazione effettuata"));
      EXPECT_TRUE(QDir(destinazione).entryList(QDir::Files).isEmpty());
    }
    ASSERT_TRUE(test::togli_non_archivio(c, vuoto));
  }
  msg.mostrati.clear();
  EXPECT_EQ(esegui_backup(richiesta()).esito, EsitoBackup::Fatto);
  EXPECT_TRUE(mostrato("Operazione effettuata"));
}

// A destination folder not there is made; one that cannot be made is told,
// naming it with the system's reason, and nothing is dated. The control row,
// with nothing failed, makes it and the backup in it.
TEST_F(BackupZip, ADestinationFolderThatCannotBeMadeIsTold) {
  const QString bk = bk_dat();
  const QString nuova = destinazione + "/nuova/cartella";
  for (const bool guasto : {true, false}) {
    SCOPED_TRACE(guasto ? "not made" : "control");
    msg.mostrati.clear();
    RichiestaBackup r = richiesta();
    r.cartella = nuova;
    if (guasto) simula_guasto_sistema(ChiamataSistema::Crea, EIO, "/cartella", 1, 0);
    const RisultatoBackup esito = esegui_backup(r);
    simula_guasto_sistema(ChiamataSistema::Crea, 0);
    if (!guasto) {
      EXPECT_EQ(esito.esito, EsitoBackup::Fatto);
      EXPECT_TRUE(voci_zip(nuova + "/Backup prova.zip").contains(percorso_in_zip(dir_dati) + "2025" + codice + ".db"));
      EXPECT_EQ(leggi_testo(bk), "15/12/2025\r\n");
      continue;
    }
    EXPECT_EQ(esito.esito, EsitoBackup::NonFatto);
    EXPECT_TRUE(mostrato("Non è possibile creare la cartella " + QDir::toNativeSeparators(nuova) + " (" +
                         testo_errore_sistema(EIO) + ")."));
    EXPECT_TRUE(mostrato("Il backup non è stato effettuato"));
    EXPECT_FALSE(mostrato("Operazione effettuata"));
    EXPECT_FALSE(QFile::exists(nuova));
    EXPECT_FALSE(QFile::exists(bk));
  }
}

// A zip of that name that cannot be checked is not replaced unasked.
TEST_F(BackupZip, AZipThatCannotBeCheckedIsNotReplaced) {
  simula_guasto_sistema(ChiamataSistema::Controlla, EIO, "/Backup prova.zip", 1, 0);
  const RisultatoBackup esito = esegui_backup(richiesta());
  simula_guasto_sistema(ChiamataSistema::Controlla, 0);
  EXPECT_EQ(esito.esito, EsitoBackup::NonFatto);
  EXPECT_TRUE(mostrato(testo_controllo_fallito(destinazione + "/Backup prova.zip")));
  EXPECT_FALSE(mostrato("Operazione effettuata"));
  EXPECT_FALSE(QFile::exists(dir_dati + "2025" + codice + "BK.DAT"));
}

// The zip libzip wrote is read back through the file layer before it is put
// in place: one whose size or any one read fails there (the first, the
// second, ... until none is left to fail) is not put in place, the earlier
// zip stays, "BK.DAT" keeps its date and no temporary file is left. The last
// row, where the call to fail comes no more, is the control: replaced.
TEST_F(BackupZip, AZipThatDoesNotReadBackIsNotPutInPlace) {
  const QString zip = destinazione + "/Backup prova.zip";
  const QString bk = dir_dati + "2025" + codice + "BK.DAT";
  ASSERT_TRUE(scrivi_file_intero(zip, "vecchio"));
  for (const ChiamataSistema chiamata : {ChiamataSistema::Dimensione, ChiamataSistema::Leggi}) {
    bool fatto = false;
    for (int n = 1; !fatto; ++n) {
      ASSERT_LT(n, 500) << "the backup never done";
      SCOPED_TRACE((chiamata == ChiamataSistema::Dimensione ? "size " : "read ") + std::to_string(n));
      ASSERT_TRUE(scrivi_file_intero(bk, "01/12/2025\r\n"));
      ASSERT_TRUE(scrivi_file_intero(zip, "vecchio"));
      msg.mostrati.clear();
      msg.rispondi(RISPOSTA_SI);
      simula_guasto_sistema(chiamata, EIO, "/Backup prova.zip.tmp", n, 1);
      const RisultatoBackup esito = esegui_backup(richiesta());
      simula_guasto_sistema(chiamata, 0);
      EXPECT_EQ(nomi_nella_cartella(destinazione), QStringList{"Backup prova.zip"});
      if (esito.esito == EsitoBackup::Fatto) {
        fatto = true;
        // Sized once by the check, and read whole: every entry's bytes, not
        // its end record alone.
        EXPECT_GT(n, chiamata == ChiamataSistema::Dimensione ? 1 : 8);
        EXPECT_TRUE(voci_zip(zip).contains(percorso_in_zip(dir_dati) + "2025" + codice + ".db"));
        EXPECT_EQ(leggi_testo(bk), "15/12/2025\r\n");
        continue;
      }
      EXPECT_EQ(esito.esito, EsitoBackup::NonFatto);
      EXPECT_TRUE(mostrato("Non è possibile leggere il file") || mostrato("Non è possibile scrivere il file"));
      EXPECT_TRUE(mostrato("Il backup non è stato effettuato"));
      EXPECT_FALSE(mostrato("Operazione effettuata"));
      EXPECT_EQ(leggi_testo(zip), "vecchio");
      EXPECT_EQ(leggi_testo(bk), "01/12/2025\r\n");
    }
  }
}

TEST_F(BackupZip, OverRemovableDisksEachDiskIsAskedForAndAnnullaStops) {
  const RichiestaBackup r = su_dischi();
  QTemporaryDir tutto;
  const qint64 dimensione = zip_in_un_pezzo(r);
  ASSERT_GT(dimensione, 100);
  {
    DischiProva dischi(tutto.path(), dimensione / 2 - 10);
    msg.mostrati.clear();
    msg.rispondi(RISPOSTA_OK);
    msg.rispondi(RISPOSTA_OK);
    ASSERT_EQ(esegui_backup(r).esito, EsitoBackup::Fatto);
    ASSERT_GE(msg.mostrati.size(), 2u);
    EXPECT_EQ(msg.mostrati[0].testo, "Inserire il disco numero 2");
    EXPECT_EQ(msg.mostrati[1].testo, "Inserire il disco numero 3");
    EXPECT_TRUE(QFile::exists(tutto.path() + "/disco1/Backup prova.zip"));
    EXPECT_TRUE(QFile::exists(tutto.path() + "/disco2/Backup prova.z02"));
    EXPECT_TRUE(QFile::exists(tutto.path() + "/disco3/Backup prova.z03"));
  }
  {
    QTemporaryDir altri;
    DischiProva dischi(altri.path(), dimensione / 2 - 10);
    msg.mostrati.clear();
    msg.rispondi(2);  // Annulla
    EXPECT_EQ(esegui_backup(r).esito, EsitoBackup::Annullato);
    EXPECT_TRUE(mostrato("Il backup è stato annullato"));
  }
}

// Over removable disks, a disk that says it has room and has less (it
// fills mid-piece): the backup is told not done, the earlier backup on that
// disk stays byte for byte with nothing beside it, no piece is left under
// the final name, and "BK.DAT" keeps its date. The disk fills through the
// layer's hook, or disk 2 is a real small file system that says it has room
// for a piece and has half of it. The control rows, with room on every
// disk, replace the earlier pieces when asked.
TEST_F(BackupZip, OverRemovableDisksADiskThatFillsMidPieceKeepsItsEarlierBackup) {
  // Accounts of names that do not pack, for pieces of several blocks.
  for (int i = 0; i < 300; ++i)
    conto(QString("%1").arg(1000 + i, 5, 10, QChar('0')),
          QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Sha1).toBase64().left(26));
  const RichiestaBackup r = su_dischi();
  const QString bk = bk_dat();
  const qint64 dimensione = zip_in_un_pezzo(r);
  ASSERT_GT(dimensione, 100);
  const qint64 pezzo = dimensione / 2 - 10;
  DiscoPiccolo piccolo(1 << 20);
  struct Caso {
    const char* nome;
    const char* pieno;  // the piece whose disk the hook fills, empty for none
    int guasto;         // the disk that fails (0 the first), -1 for none
    bool piccolo;       // disk 2 is the small file system
  };
  bool lasciati = false;
  for (const Caso& c : {Caso{"disk 1", "/Backup prova.zip", 0, false}, Caso{"disk 2", "/Backup prova.z02", 1, false},
                        Caso{"control", "", -1, false}, Caso{"disk 2 a small disk that fills", "", 1, true},
                        Caso{"control, disk 2 a small disk with room", "", -1, true}}) {
    SCOPED_TRACE(c.nome);
    if (c.piccolo && !piccolo.montato()) {
      lasciati = true;
      continue;
    }
    QTemporaryDir tutto;
    DischiProva dischi(tutto.path(), pezzo);
    if (c.piccolo) {
      piccolo.svuota();
      dischi.metti_su(2, piccolo.cartella());
    }
    const QStringList pezzi = {dischi.cartella(1, {}) + "/Backup prova.zip",
                               dischi.cartella(2, {}) + "/Backup prova.z02",
                               dischi.cartella(3, {}) + "/Backup prova.z03"};
    for (int d = 0; d < 3; ++d)
      ASSERT_TRUE(scrivi_file_intero(pezzi[d], "backup di ieri " + QByteArray::number(d + 1)));
    ASSERT_TRUE(scrivi_file_intero(bk, "01/12/2025\r\n"));
    const bool riempito = c.piccolo && c.guasto == 1;
    if (riempito) {
      // Room for half a piece, of several blocks.
      ASSERT_GT(pezzo, 4 * piccolo.blocco());
      ASSERT_TRUE(piccolo.lascia_libero(pezzo / 2)) << piccolo.libero();
    }
    msg.mostrati.clear();
    msg.risposte.clear();
    // Each disk already holds its piece: replace it, then the next disk.
    for (int risposta : {RISPOSTA_SI, RISPOSTA_OK, RISPOSTA_SI, RISPOSTA_OK, RISPOSTA_SI}) msg.rispondi(risposta);
    RisultatoBackup esito;
    {
      DiscoPieno pieno(QString(c.pieno).isEmpty() ? -1 : dimensione / 4, QString::fromUtf8(c.pieno));
      esito = esegui_backup(r);
    }
    if (c.guasto < 0) {
      EXPECT_EQ(esito.esito, EsitoBackup::Fatto);
      EXPECT_TRUE(mostrato("Operazione effettuata"));
      for (int d = 0; d < 3; ++d) {
        const QString& file = pezzi[d];
        EXPECT_FALSE(leggi_testo(file).startsWith("backup di ieri")) << d;
        EXPECT_EQ(nomi_nella_cartella(QFileInfo(file).absolutePath()), QStringList{QFileInfo(file).fileName()});
      }
      EXPECT_EQ(leggi_testo(bk), "15/12/2025\r\n");
      continue;
    }
    EXPECT_EQ(esito.esito, EsitoBackup::NonFatto);
    EXPECT_TRUE(mostrato("Non è possibile scrivere il file"));
    EXPECT_TRUE(mostrato("Il backup non è stato effettuato"));
    EXPECT_FALSE(mostrato("Operazione effettuata"));
    const QString& file = pezzi[c.guasto];
    EXPECT_EQ(leggi_testo(file), "backup di ieri " + QString::number(c.guasto + 1));
    QStringList nomi{QFileInfo(file).fileName()};
    if (riempito) nomi << DiscoPiccolo::RIEMPIMENTO;
    EXPECT_EQ(nomi_nella_cartella(QFileInfo(file).absolutePath()), nomi);
    EXPECT_EQ(leggi_testo(pezzi[2]), "backup di ieri 3") << "never reached";
    EXPECT_EQ(leggi_testo(bk), "01/12/2025\r\n");
  }
  if (lasciati) GTEST_SKIP() << "the rows on a small disk left out: " << piccolo.motivo();
}

// A disk that already holds a piece of that name is asked about, as the
// one-piece backup asks: kept on the first disk, nothing is written; kept
// on a later one, the backup is cancelled there, that disk's earlier piece
// as it was and "BK.DAT" undated.
TEST_F(BackupZip, OverRemovableDisksAPieceAlreadyThereIsAskedAbout) {
  const RichiestaBackup r = su_dischi();
  const QString bk = bk_dat();
  const qint64 dimensione = zip_in_un_pezzo(r);
  ASSERT_GT(dimensione, 100);
  {
    QFile f(bk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("01/12/2025\r\n");
  }
  QTemporaryDir tutto;
  DischiProva dischi(tutto.path(), dimensione / 2 - 10);
  const QString primo = dischi.cartella(1, {}) + "/Backup prova.zip";
  const QString secondo = dischi.cartella(2, {}) + "/Backup prova.z02";
  for (const QString& file : {primo, secondo}) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("vecchio");
  }
  // The first disk's piece kept.
  msg.mostrati.clear();
  msg.rispondi(RISPOSTA_NO);
  EXPECT_EQ(esegui_backup(r).esito, EsitoBackup::Rinunciato);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Il file " + QDir::toNativeSeparators(primo) + " esiste già. Sostituirlo?");
  EXPECT_EQ(msg.mostrati[0].stile, 292);
  EXPECT_EQ(leggi_testo(primo), "vecchio");
  EXPECT_EQ(nomi_nella_cartella(dischi.cartella(1, {})), QStringList{"Backup prova.zip"});
  EXPECT_EQ(leggi_testo(bk), "01/12/2025\r\n");
  // The second disk's piece kept: cancelled there.
  msg.mostrati.clear();
  for (int risposta : {RISPOSTA_SI, RISPOSTA_OK, RISPOSTA_NO}) msg.rispondi(risposta);
  EXPECT_EQ(esegui_backup(r).esito, EsitoBackup::Annullato);
  EXPECT_TRUE(mostrato("Il file " + QDir::toNativeSeparators(secondo) + " esiste già. Sostituirlo?"));
  EXPECT_TRUE(mostrato("Il backup è stato annullato"));
  EXPECT_FALSE(mostrato("Operazione effettuata"));
  EXPECT_EQ(leggi_testo(secondo), "vecchio");
  EXPECT_EQ(leggi_testo(bk), "01/12/2025\r\n");
  // Both replaced when the user says so.
  msg.mostrati.clear();
  for (int risposta : {RISPOSTA_SI, RISPOSTA_OK, RISPOSTA_SI, RISPOSTA_OK}) msg.rispondi(risposta);
  EXPECT_EQ(esegui_backup(r).esito, EsitoBackup::Fatto);
  EXPECT_NE(leggi_testo(secondo), "vecchio");
  EXPECT_EQ(leggi_testo(bk), "15/12/2025\r\n");
}

// Over removable disks each piece replaces the earlier one of its disk as
// it goes (the disks are swapped one at a time, and a disk full of the
// earlier backup has no room for the new piece beside it). A backup that
// stops after a piece is in place tells, at the stop, which disks hold
// pieces of a backup not completed, and on which of them the earlier
// backup's piece was replaced: that backup is no longer whole. The disk
// where it stopped keeps its earlier piece (or, when only its folder did
// not sync, holds the new one and is named); nothing is dated. A stop before
// any piece is in place names no disk; the control row is done.
TEST_F(BackupZip, OverRemovableDisksAStopAfterAPieceNamesTheDisksWritten) {
  const RichiestaBackup r = su_dischi();
  const QString bk = bk_dat();
  const qint64 dimensione = zip_in_un_pezzo(r);
  ASSERT_GT(dimensione, 100);
  const QString nessuno;
  struct Caso {
    const char* nome;
    std::array<bool, 3> prima;  // the disks holding a piece of an earlier backup
    ChiamataSistema chiamata;   // the call that fails, on the disk `disco`
    int disco;                  // 0 for none
    bool annulla;               // Annulla when disk `disco` is asked for
    QString atteso;             // the message of the disks written
    int nuovi;                  // the disks left holding a new piece
  };
  const Caso casi[] = {
      {"disk 2's piece not renamed", {true, true, true}, ChiamataSistema::Rinomina, 2, false,
       "Il disco 1 contiene una parte di questo backup, che non è stato completato e non si può ripristinare. Sul "
       "disco 1 la parte del backup precedente è stata sostituita: il backup precedente non è più integro e non si "
       "può ripristinare.",
       1},
      {"disk 3's piece not renamed", {true, true, true}, ChiamataSistema::Rinomina, 3, false,
       "I dischi 1 e 2 contengono parti di questo backup, che non è stato completato e non si può ripristinare. "
       "Sui dischi 1 e 2 le parti del backup precedente sono state sostituite: il backup precedente non è più "
       "integro e non si può ripristinare.",
       2},
      {"disk 2's folder not synced", {true, true, false}, ChiamataSistema::Sincronizza, 2, false,
       "I dischi 1 e 2 contengono parti di questo backup, che non è stato completato e non si può ripristinare. "
       "Sui dischi 1 e 2 le parti del backup precedente sono state sostituite: il backup precedente non è più "
       "integro e non si può ripristinare.",
       2},
      {"Annulla at disk 3, an earlier piece on disk 2 only", {false, true, true}, ChiamataSistema::Rinomina, 3, true,
       "I dischi 1 e 2 contengono parti di questo backup, che non è stato completato e non si può ripristinare. "
       "Sul disco 2 la parte del backup precedente è stata sostituita: il backup precedente non è più integro e "
       "non si può ripristinare.",
       2},
      {"no earlier backup, disk 2's piece not renamed", {false, false, false}, ChiamataSistema::Rinomina, 2, false,
       "Il disco 1 contiene una parte di questo backup, che non è stato completato e non si può ripristinare.", 1},
      {"disk 1's piece not renamed", {true, true, true}, ChiamataSistema::Rinomina, 1, false, nessuno, 0},
      {"control", {true, true, true}, ChiamataSistema::Rinomina, 0, false, nessuno, 3},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir tutto;
    DischiProva dischi(tutto.path(), dimensione / 2 - 10);
    QStringList pezzi;
    for (int d = 1; d <= 3; ++d) {
      pezzi << dischi.cartella(d, {}) + (d == 1 ? "/Backup prova.zip" : QString("/Backup prova.z0%1").arg(d));
      if (c.prima[d - 1]) {
        ASSERT_TRUE(scrivi_file_intero(pezzi.back(), "backup di ieri"));
      }
    }
    ASSERT_TRUE(scrivi_file_intero(bk, "01/12/2025\r\n"));
    msg.mostrati.clear();
    msg.risposte.clear();
    // Each disk asked for (OK, or Annulla at the disk of the row), each
    // earlier piece replaced (Sì).
    for (int d = 1; d <= 3; ++d) {
      if (d > 1) msg.rispondi(c.annulla && d == c.disco ? 2 : RISPOSTA_OK);
      if (c.annulla && d == c.disco) break;
      if (c.prima[d - 1]) msg.rispondi(RISPOSTA_SI);
    }
    if (c.disco > 0 && !c.annulla) {
      const QString fine = c.chiamata == ChiamataSistema::Rinomina ? "/" + QFileInfo(pezzi[c.disco - 1]).fileName()
                                                                   : QString("/disco%1").arg(c.disco);
      simula_guasto_sistema(c.chiamata, EIO, fine);
    }
    const RisultatoBackup esito = esegui_backup(r);
    simula_guasto_sistema(c.chiamata, 0);
    for (int d = 1; d <= 3; ++d) {
      const bool nuovo = d <= c.nuovi;
      const QByteArray byte = byte_del_file(pezzi[d - 1]);
      if (nuovo) {
        EXPECT_NE(byte, "backup di ieri") << d;
        EXPECT_FALSE(byte.isEmpty()) << d;
      } else {
        EXPECT_EQ(byte, c.prima[d - 1] ? QByteArray("backup di ieri") : QByteArray()) << d;
      }
      if (nuovo || c.prima[d - 1]) {
        EXPECT_EQ(nomi_nella_cartella(dischi.cartella(d, {})), QStringList{QFileInfo(pezzi[d - 1]).fileName()}) << d;
      }
    }
    if (c.disco == 0) {
      EXPECT_EQ(esito.esito, EsitoBackup::Fatto);
      EXPECT_TRUE(mostrato("Operazione effettuata"));
      EXPECT_EQ(leggi_testo(bk), "15/12/2025\r\n");
      EXPECT_FALSE(std::any_of(msg.mostrati.begin(), msg.mostrati.end(),
                               [](const auto& m) { return m.testo.contains("questo backup"); }));
      continue;
    }
    EXPECT_EQ(esito.esito, c.annulla ? EsitoBackup::Annullato : EsitoBackup::NonFatto);
    EXPECT_TRUE(mostrato(c.annulla ? "Il backup è stato annullato" : "Non è possibile scrivere il file"));
    EXPECT_FALSE(mostrato("Operazione effettuata"));
    EXPECT_EQ(leggi_testo(bk), "01/12/2025\r\n");
    if (c.atteso.isEmpty()) {
      EXPECT_FALSE(std::any_of(msg.mostrati.begin(), msg.mostrati.end(),
                               [](const auto& m) { return m.testo.contains("questo backup"); }));
      continue;
    }
    // Told at the stop, after its own text and before the outcome.
    int dove = -1, zip = -1, esito_mostrato = -1;
    for (int i = 0; i < int(msg.mostrati.size()); ++i) {
      const QString& t = msg.mostrati[size_t(i)].testo;
      if (t == c.atteso) dove = i;
      if (t == "Non è possibile scrivere il file" || t == "Il backup è stato annullato") zip = i;
      if (t == "Il backup non è stato effettuato") esito_mostrato = i;
    }
    ASSERT_GE(dove, 0);
    EXPECT_EQ(msg.mostrati[size_t(dove)].stile, 48);
    EXPECT_EQ(msg.mostrati[size_t(dove)].titolo, "Attenzione");
    EXPECT_EQ(dove, zip + 1);
    if (!c.annulla) {
      EXPECT_EQ(esito_mostrato, dove + 1);
    }
  }
}

// The whole zip, checked and split over the disks, whose size or any one
// read fails (the first, the second, ... until none is left to fail): told
// not done, never a short zip on the first disk, "BK.DAT" undated. The last
// row, where the call to fail comes no more, is the control: done.
TEST_F(BackupZip, OverRemovableDisksAZipWhoseSizeOrReadFailsIsNotSplit) {
  const RichiestaBackup r = su_dischi();
  const QString bk = bk_dat();
  for (const ChiamataSistema chiamata : {ChiamataSistema::Dimensione, ChiamataSistema::Leggi}) {
    bool fatto = false;
    for (int n = 1; !fatto; ++n) {
      ASSERT_LT(n, 500) << "the backup never done";
      SCOPED_TRACE((chiamata == ChiamataSistema::Dimensione ? "size " : "read ") + std::to_string(n));
      QTemporaryDir tutto;
      DischiProva dischi(tutto.path(), 1 << 30);
      ASSERT_TRUE(scrivi_file_intero(bk, "01/12/2025\r\n"));
      msg.mostrati.clear();
      simula_guasto_sistema(chiamata, EIO, "/intero.zip", n, 1);
      const RisultatoBackup esito = esegui_backup(r);
      simula_guasto_sistema(chiamata, 0);
      if (esito.esito == EsitoBackup::Fatto) {
        fatto = true;
        // Sized once by the check and once by the split.
        EXPECT_GT(n, chiamata == ChiamataSistema::Dimensione ? 2 : 4) << "both the check and the split read it";
        EXPECT_EQ(leggi_testo(bk), "15/12/2025\r\n");
        const QByteArray pezzo = byte_del_file(dischi.cartella(1, {}) + "/Backup prova.zip");
        EXPECT_TRUE(pezzo.startsWith("PK\x07\x08"));
        EXPECT_GT(pezzo.size(), 100);
        continue;
      }
      EXPECT_EQ(esito.esito, EsitoBackup::NonFatto);
      EXPECT_TRUE(mostrato("Non è possibile leggere il file") || mostrato("Non è possibile scrivere il file"));
      EXPECT_TRUE(mostrato("Il backup non è stato effettuato"));
      EXPECT_FALSE(mostrato("Operazione effettuata"));
      EXPECT_TRUE(nomi_nella_cartella(dischi.cartella(1, {})).isEmpty());
      EXPECT_EQ(leggi_testo(bk), "01/12/2025\r\n");
    }
  }
}

// The year's file beside a station killed in its commit there (a hot
// journal), or not, this station allowed to write it or only to read it.
// Where it may write, the copy rolls the registration back as any open of
// the file does: the backup is done and its copy holds the year without the
// half-made registration. Only where it may only read the file and the
// registration is left half done is the backup refused, naming the file,
// the reason and the remedy.
TEST_F(BackupZip, AHotJournalIsRolledBackWhereTheStationMayWriteAndToldWhereItMayOnlyRead) {
  const QString nome = "2025" + codice + ".db";
  const QString live = dir_dati + nome;
  for (const CasoSolaLettura& c : CASI_SOLA_LETTURA) {
    SCOPED_TRACE(c.nome);
    if (c.giornale_caldo) {
      ASSERT_TRUE(stazione_uccisa(CRASH_HELPER, {dir_dati, "3", "archivio", "2025" + codice + "pr"}));
      ASSERT_TRUE(QFileInfo::exists(live + "-journal"));
    }
    if (c.sola_lettura) vmx::simula_sola_lettura("/" + nome);
    msg.mostrati.clear();
    const RisultatoBackup esito = esegui_backup(richiesta());
    vmx::simula_sola_lettura(QString());
    const QString zip = destinazione + "/Backup prova.zip";
    if (c.sola_lettura && c.giornale_caldo) {
      EXPECT_EQ(esito.esito, EsitoBackup::NonFatto);
      EXPECT_TRUE(mostrato("Non è possibile leggere il file " + QDir::toNativeSeparators(live) +
                           ": nel file è rimasta a metà una registrazione di una postazione che si è fermata, e "
                           "questa postazione, che può solo leggere il file, non la può annullare. Aprire prima il "
                           "programma su un'altra postazione che possa scrivere nel file, oppure ridare a questa "
                           "postazione i diritti di scrittura sul file."));
      EXPECT_TRUE(mostrato("Il backup non è stato effettuato"));
      EXPECT_FALSE(QFileInfo::exists(zip));
      EXPECT_TRUE(QFileInfo::exists(live + "-journal"));
      // Rolled back by a station that may write it (this one, its rights
      // given back), the case goes on from a year read whole.
      ASSERT_EQ(esegui_backup(richiesta()).esito, EsitoBackup::Fatto);
    } else {
      EXPECT_EQ(esito.esito, EsitoBackup::Fatto);
      EXPECT_FALSE(mostrato("Il backup non è stato effettuato"));
    }
    // The year in the zip: the account there, none of the killed station's
    // records.
    const ContenutoZip contenuto = leggi_zip_backup(zip, percorso_in_zip(dir_dati));
    ASSERT_TRUE(contenuto.valido) << contenuto.motivo.toStdString();
    std::vector<VoceLetta> anno;
    for (const VoceLetta& v : contenuto.voci)
      if (v.nome == nome) anno.push_back(v);
    ASSERT_EQ(anno.size(), 1u);
    QTemporaryDir estratti;
    QString motivo;
    ASSERT_TRUE(estrai_voci(zip, anno, estratti.path(), motivo, {})) << motivo.toStdString();
    const QString copia = estratti.path() + "/" + nome;
    EXPECT_EQ(vmx::verifica_database(copia), vmx::OK);
    vmx::Handle pr = 0, pc = 0;
    ASSERT_EQ(vmx::VmxOpen(estratti.path() + "/2025" + codice + "pr", 0, 3, pr, QString()), vmx::OK);
    ASSERT_EQ(vmx::VmxOpen(estratti.path() + "/2025" + codice + "pc", 0, 3, pc, QString()), vmx::OK);
    QString chiave, primaria;
    QByteArray record;
    EXPECT_EQ(vmx::VmxGet(pr, 0, vmx::GET_UGUALE, "z00000", chiave, primaria, record), vmx::NON_TROVATO);
    EXPECT_EQ(vmx::VmxGet(pc, 0, vmx::GET_UGUALE, "00100", chiave, primaria, record), vmx::OK);
    (void)vmx::VmxClose(pr);
    (void)vmx::VmxClose(pc);
    ASSERT_TRUE(QFile::remove(zip));
  }
}

}  // namespace
}  // namespace tarvo::test
